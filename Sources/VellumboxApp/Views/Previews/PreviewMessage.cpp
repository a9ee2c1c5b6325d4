#include "VellumboxApp/Views/Previews/PreviewMessage.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

#include "MailCore/DateParser.h"
#include "MailCore/HTMLText.h"
#include "MailCore/ParsedMessage.h"
#include "VellumboxApp/Model/PreviewKind.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Views/Reading/MessageDetailView.h"

namespace vb {

namespace {

struct Texts {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)
};

std::string joined(const std::vector<MailAddress>& addresses) {
  std::string text;
  for (const MailAddress& address : addresses) text += (text.empty() ? "" : ", ") + address.formatted();
  return text;
}

bool isBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}

QLabel* selectable(const QString& text, QWidget* parent, int pointSize) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont font = label->font();
  font.setPointSize(pointSize);
  label->setFont(font);
  return label;
}

}  // namespace

std::string nestedMessageText(const ParsedMessage& message) {
  std::string plain = message.plainTextBody();
  if (!isBlank(plain)) return plain;
  if (const auto html = message.htmlBody()) return HTMLText::strip(*html);
  return "(no text content)";
}

QWidget* makeNestedMessagePreview(std::shared_ptr<const Bytes> data, QWidget* parent) {
  const ParsedMessage message(*data);
  auto* scroll = new QScrollArea(parent);
  scroll->setObjectName(QStringLiteral("NestedMessagePreview"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* page = new QWidget(scroll);
  QPalette paper = page->palette();
  paper.setColor(QPalette::Window, MessageDetailView::paper());
  paper.setColor(QPalette::WindowText, MessageDetailView::ink());
  paper.setColor(QPalette::Text, MessageDetailView::ink());
  page->setPalette(paper);
  page->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(18, 18, 18, 18);
  layout->setSpacing(12);

  auto* header = new QHBoxLayout;
  auto* title = new QLabel(Texts::tr("Attached message"), page);
  QFont caption = title->font();
  caption.setPointSizeF(caption.pointSizeF() * 0.9);
  title->setFont(caption);
  QPalette secondary = title->palette();
  secondary.setColor(QPalette::WindowText, MessageDetailView::inkSecondary());
  title->setPalette(secondary);
  header->addWidget(title);
  header->addStretch();
  auto* source = new QToolButton(page);
  source->setObjectName(QStringLiteral("sourceToggle"));
  source->setText(Texts::tr("Source"));
  source->setCheckable(true);
  header->addWidget(source);
  layout->addLayout(header);

  const std::string subject = message.subject();
  auto* subjectLabel = selectable(qtext(subject.empty() ? "(no subject)" : subject), page, 16);
  subjectLabel->setObjectName(QStringLiteral("nestedSubject"));
  QFont bold = subjectLabel->font();
  bold.setWeight(QFont::DemiBold);
  subjectLabel->setFont(bold);
  subjectLabel->setWordWrap(true);
  layout->addWidget(subjectLabel);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(2);
  const auto row = [&](const QString& label, const std::string& value) {
    if (value.empty()) return;
    auto* name = selectable(label, page, 11);
    name->setPalette(secondary);
    name->setAlignment(Qt::AlignRight | Qt::AlignTop);
    const int at = grid->rowCount();
    grid->addWidget(name, at, 0);
    auto* text = selectable(qtext(value), page, 11);
    text->setWordWrap(true);
    grid->addWidget(text, at, 1);
  };
  row(Texts::tr("From"), joined(message.from()));
  row(Texts::tr("To"), joined(message.to()));
  row(Texts::tr("Cc"), joined(message.cc()));
  if (const auto date = message.date())
    row(Texts::tr("Date"), MailDate::format(*date, MailDate::TimeZone::named(utf8(QString::fromUtf8(QTimeZone::systemTimeZoneId())))));
  row(Texts::tr("Message-ID"), message.messageID().value_or(""));
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);

  const auto attachments = message.attachments();
  if (!attachments.empty()) {
    std::string names;
    for (const AttachmentRef& attachment : attachments)
      if (attachment.filename) names += (names.empty() ? "" : ", ") + *attachment.filename;
    const std::string line = attachments.size() == 1 ? "One attachment: " + names
                                                     : std::to_string(attachments.size()) + " attachments: " + names;
    auto* attachmentLine = new QLabel(qtext(line), page);
    attachmentLine->setTextFormat(Qt::PlainText);
    attachmentLine->setObjectName(QStringLiteral("nestedAttachments"));
    attachmentLine->setFont(caption);
    attachmentLine->setPalette(secondary);
    attachmentLine->setWordWrap(true);
    layout->addWidget(attachmentLine);
  }

  auto* rule = new QFrame(page);
  rule->setFrameShape(QFrame::HLine);
  layout->addWidget(rule);
  auto* body = selectable(qtext(nestedMessageText(message)), page, 12);
  body->setObjectName(QStringLiteral("nestedBody"));
  body->setWordWrap(true);
  body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(body);
  layout->addStretch();
  QObject::connect(source, &QToolButton::toggled, body, [body, data, message](bool showSource) {
    if (showSource) {
      const std::string_view start = std::string_view(*data).substr(0, PreviewText::limit);
      body->setText(QString::fromUtf8(start.data(), static_cast<qsizetype>(start.size())));
      body->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
      QFont font = body->font();
      font.setPointSize(10);
      body->setFont(font);
    } else {
      body->setText(qtext(nestedMessageText(message)));
      QFont font = QLabel().font();
      font.setPointSize(12);
      body->setFont(font);
    }
  });
  scroll->setWidget(page);
  return scroll;
}

}  // namespace vb

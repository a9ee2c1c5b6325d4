#include "VellumboxApp/Views/Previews/PreviewMessage.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "VellumboxApp/Model/PreviewKind.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Views/Common/WrappedTextView.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Previews/SourceTextView.h"
#include "VellumboxApp/Views/Reading/MessageDetailView.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"

namespace vb {

namespace {

struct Texts {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)
};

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

QWidget* makeNestedMessagePreview(const NestedMessagePreview& message, QWidget* parent) {
  auto* scroll = new QScrollArea(parent);
  scroll->setObjectName(QStringLiteral("NestedMessagePreview"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* page = new QWidget(scroll);
  QPalette paper = page->palette();
  paper.setColor(QPalette::Window, MessageDetailView::paper());
  paper.setColor(QPalette::WindowText, MessageDetailView::ink());
  paper.setColor(QPalette::Text, MessageDetailView::ink());
  paper.setColor(QPalette::Base, MessageDetailView::paper());
  page->setPalette(paper);
  page->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(18, 18, 18, 18);
  layout->setSpacing(12);

  auto* header = new QHBoxLayout;
  auto* title = new QLabel(Texts::tr("Attached message"), page);
  const QFont caption = styledFont(title->font(), TextStyle::caption);
  title->setFont(caption);
  QPalette secondary = title->palette();
  secondary.setColor(QPalette::WindowText, MessageDetailView::inkSecondary());
  title->setPalette(secondary);
  header->addWidget(symbolLabel("envelope", MessageDetailView::inkSecondary(), 11, page));
  header->addWidget(title);
  header->addStretch();
  auto* sourceToggle = new QToolButton(page);
  sourceToggle->setObjectName(QStringLiteral("sourceToggle"));
  sourceToggle->setText(Texts::tr("Source"));
  sourceToggle->setCheckable(true);
  setControlSize(sourceToggle, ControlSize::small);
  header->addWidget(sourceToggle);
  layout->addLayout(header);

  // Whole, however long: a subject of many lines scrolls within a box of a few.
  auto* subject = new WrappedTextView(page);
  subject->setObjectName(QStringLiteral("nestedSubject"));
  QFont bold = subject->font();
  bold.setPointSize(16);
  bold.setWeight(QFont::DemiBold);
  subject->setFont(bold);
  subject->setText(qtext(message.subject));
  layout->addWidget(boundedTextBox(subject, 4, page));

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(2);
  const auto row = [&](const QString& label, const std::string& value) {
    if (value.empty()) return;
    auto* name = selectable(label, page, 11);
    QFont medium = name->font();
    medium.setWeight(QFont::Medium);
    name->setFont(medium);
    name->setPalette(secondary);
    name->setAlignment(Qt::AlignRight | Qt::AlignTop);
    const int at = grid->rowCount();
    grid->addWidget(name, at, 0);
    auto* text = selectable(qtext(value), page, 11);
    text->setWordWrap(true);
    grid->addWidget(text, at, 1);
  };
  row(Texts::tr("From"), message.from);
  row(Texts::tr("To"), message.to);
  row(Texts::tr("Cc"), message.cc);
  row(Texts::tr("Date"), message.date);
  row(Texts::tr("Message-ID"), message.messageID);
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);

  if (message.attachmentCount > 0) {
    const QString names = qtext(message.attachmentNames);
    const QString line =
        message.attachmentCount == 1
            ? Texts::tr("One attachment: %1").arg(names)
            : Texts::tr("%1 attachments: %2")
                  .arg(qtext(FormatterCache::shared().count(static_cast<std::int64_t>(message.attachmentCount))), names);
    auto* attachmentLine = new QLabel(line, page);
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
  // Whole, but only the lines in sight are laid out: a body of one long line costs a screenful.
  auto* body = new WrappedTextView(page);
  body->setObjectName(QStringLiteral("nestedBody"));
  QFont bodyFont = body->font();
  bodyFont.setPointSize(12);
  body->setFont(bodyFont);
  // Converted where the message was read; a preview made from a bare text converts it here.
  body->setText(message.shownText.isNull() ? qtext(message.text) : message.shownText);
  layout->addWidget(body);
  // The source is the start of what the message holds, when it holds more.
  auto* note = new QLabel(Texts::tr("Showing the first 512 KB"), page);
  note->setObjectName(QStringLiteral("nestedTextNote"));
  note->setFont(caption);
  note->setPalette(secondary);
  note->hide();
  layout->addWidget(note);
  // The source is never wrapped, and was split into lines where it was read: showing it,
  // scrolling it or resizing the preview lays out only what is in sight.
  auto* source = new SourceTextView(page);
  source->setLines(message.source);
  source->setMinimumHeight(160);
  source->hide();
  // The source takes the room below when it shows; otherwise the page keeps its parts at the top.
  layout->addWidget(source, 100);
  layout->addStretch(1);
  QObject::connect(sourceToggle, &QToolButton::toggled, page,
                   [body, note, source, sourceCut = message.sourceTruncated](bool showSource) {
                     body->setVisible(!showSource);
                     note->setVisible(showSource && sourceCut);
                     source->setVisible(showSource);
                   });
  scroll->setWidget(page);
  return scroll;
}

}  // namespace vb

/*
 * Stacks labels filled from the Branding values into a dialog that fits its content, and lets
 * showFor() keep a single box open. The credits arrive as plain text and pass through
 * creditsHTML() before they go into a rich-text label. A closed box is deleted, and the next
 * showFor() builds another.
 */
#include "VellumboxApp/Views/Window/AboutDialog.h"

#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Branding.h"

namespace vb {

namespace {

// The credits with the maker's web domain (only the domain) linked to its site.
QString creditsHTML() {
  // Escaped before the link goes in: afterwards the link's own tags would be turned into visible
  // text.
  const QString credits = qtext(Branding::credits()).toHtmlEscaped();
  const QString website = qtext(Branding::website);
  const qsizetype at = credits.indexOf(website);
  QString html = credits;
  // Only the first occurrence becomes a link; credits without the domain stay as they are.
  if (at >= 0)
    html.replace(at, website.size(),
                 QStringLiteral("<a href=\"%1\">%2</a>").arg(qtext(Branding::websiteURL), website));
  // Rich text treats a line break as a mere space, so each one has to become a tag.
  return html.replace(QStringLiteral("\n"), QStringLiteral("<br>"));
}

}  // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutDialog"));
  setWindowTitle(tr("About %1").arg(qtext(Branding::productName)));
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(8);
  layout->setContentsMargins(32, 24, 32, 20);

  auto* icon = new QLabel(this);
  icon->setPixmap(QIcon(QStringLiteral(":/vellumbox.svg")).pixmap(96, 96));
  icon->setAlignment(Qt::AlignCenter);
  layout->addWidget(icon);

  auto* name = new QLabel(qtext(Branding::productName), this);
  QFont nameFont = name->font();
  nameFont.setPointSizeF(nameFont.pointSizeF() * 1.4);
  nameFont.setBold(true);
  name->setFont(nameFont);
  name->setAlignment(Qt::AlignCenter);
  layout->addWidget(name);

  auto* version = new QLabel(
      tr("Version %1 (%2)").arg(qtext(Branding::version()), qtext(Branding::build())), this);
  version->setObjectName(QStringLiteral("version"));
  version->setAlignment(Qt::AlignCenter);
  version->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(version);

  auto* credits = new QLabel(creditsHTML(), this);
  credits->setObjectName(QStringLiteral("credits"));
  credits->setTextFormat(Qt::RichText);
  // Lets the label open the link itself; otherwise it would only emit linkActivated().
  credits->setOpenExternalLinks(true);
  credits->setWordWrap(true);
  credits->setAlignment(Qt::AlignCenter);
  credits->setMaximumWidth(340);
  QFont small = credits->font();
  small.setPointSizeF(small.pointSizeF() * 0.9);
  credits->setFont(small);
  credits->setForegroundRole(QPalette::PlaceholderText);
  layout->addWidget(credits, 0, Qt::AlignHCenter);

  auto* copyright = new QLabel(qtext(Branding::copyright()), this);
  copyright->setObjectName(QStringLiteral("copyright"));
  copyright->setFont(small);
  copyright->setAlignment(Qt::AlignCenter);
  layout->addWidget(copyright);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setText(tr("Close"));
  // Close has the reject role, so the button box reports it through rejected().
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // Keeps the dialog at the size its layout asks for and stops the user from resizing it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void AboutDialog::showFor(QWidget* parent) {
  // QPointer turns null when the box is deleted, which WA_DeleteOnClose brings about on closing.
  // The parent matters only when a box is created; one already open keeps its first parent.
  static QPointer<AboutDialog> shown;
  if (!shown) {
    shown = new AboutDialog(parent);
    shown->setAttribute(Qt::WA_DeleteOnClose);
  }
  shown->show();
  shown->raise();
  shown->activateWindow();
}

}  // namespace vb

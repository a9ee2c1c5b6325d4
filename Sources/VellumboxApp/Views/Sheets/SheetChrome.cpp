/*
 * Lays out the frame a sheet lives in, from top to bottom: title and subtitle, a content column
 * that starts out empty, and the row of buttons. The options are moved into the dialog first, and
 * the button handlers read them from there at the click, so the callbacks live as long as the
 * dialog. Cancelling ends in reject(), while confirming runs the sheet's callback and then closes
 * only if the options say so. The minimum height is settled on showing, when the content can be
 * measured.
 */
#include "VellumboxApp/Views/Sheets/SheetChrome.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace vb {

SheetChrome::SheetChrome(Options options, QWidget* parent) : QDialog(parent), options_(std::move(options)) {
  setObjectName(QStringLiteral("SheetChrome"));
  setWindowModality(Qt::WindowModal);
  setWindowTitle(options_.title);
  setFixedWidth(width);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(22, 22, 22, 22);
  column->setSpacing(16);

  auto* header = new QVBoxLayout();
  header->setSpacing(4);
  auto* title = new QLabel(options_.title, this);
  title->setObjectName(QStringLiteral("sheetTitle"));
  QFont titleFont = title->font();
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.35);
  titleFont.setWeight(QFont::DemiBold);
  title->setFont(titleFont);
  auto* subtitle = new QLabel(options_.subtitle, this);
  subtitle->setObjectName(QStringLiteral("sheetSubtitle"));
  subtitle->setWordWrap(true);
  subtitle->setForegroundRole(QPalette::PlaceholderText);
  QFont captionFont = subtitle->font();
  captionFont.setPointSizeF(captionFont.pointSizeF() * 0.9);
  subtitle->setFont(captionFont);
  header->addWidget(title);
  header->addWidget(subtitle);
  column->addLayout(header);

  content_ = new QVBoxLayout();
  content_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(content_, 1);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  // Without both a title and a callback back_ stays null, which is why setBackVisible tests it.
  if (!options_.backTitle.isEmpty() && options_.onBack) {
    back_ = new QPushButton(options_.backTitle, this);
    back_->setObjectName(QStringLiteral("back"));
    // Buttons in a dialog are auto-default at first and would take Return while focused; with this
    // off here and on Cancel, Return stays with confirm.
    back_->setAutoDefault(false);
    connect(back_, &QPushButton::clicked, this, [this] { options_.onBack(); });
    buttons->addWidget(back_);
  }
  auto* cancel = new QPushButton(tr("Cancel"), this);
  cancel->setObjectName(QStringLiteral("cancel"));
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Escape rejects any dialog; Ctrl+period is the other cancel key, as on the activity card.
  new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Period), this, this, &QDialog::reject);
  buttons->addWidget(cancel);
  confirm_ = new QPushButton(options_.confirmTitle, this);
  confirm_->setObjectName(QStringLiteral("confirm"));
  confirm_->setDefault(true);
  // The callback runs while the sheet is still open, so it comes before accept() hides the
  // controls.
  connect(confirm_, &QPushButton::clicked, this, [this] {
    if (options_.onConfirm) options_.onConfirm();
    if (options_.confirmDismisses) accept();
  });
  buttons->addWidget(confirm_);
  column->addLayout(buttons);
}

void SheetChrome::showEvent(QShowEvent* event) {
  // Wrapped texts count towards a window's height only through heightForWidth, which its
  // minimum size never asks: asked here, the row of buttons keeps its room under a subtitle
  // or a form that a longer language wraps onto more lines.
  if (QLayout* column = layout(); column && column->hasHeightForWidth()) {
    // The layout's figure includes its margins. Showing never shrinks the sheet: if 420 is needed,
    // one 380 high becomes 420 and one 500 high stays.
    const int needed = column->totalHeightForWidth(width);
    setMinimumHeight(needed);
    if (height() < needed) resize(width, needed);
  }
  QDialog::showEvent(event);
}

void SheetChrome::setConfirmDisabled(bool disabled) { confirm_->setEnabled(!disabled); }

void SheetChrome::setConfirmTitle(const QString& title) { confirm_->setText(title); }

void SheetChrome::setBackVisible(bool visible) {
  if (back_) back_->setVisible(visible);
}

}  // namespace vb

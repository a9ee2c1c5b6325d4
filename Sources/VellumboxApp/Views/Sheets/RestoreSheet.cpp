/*
 * Shows the restore choices held by AccountsModel and writes the user's picks back into it. Three
 * methods each redraw one part of the sheet from the model; the constructor runs them once all
 * widgets exist, and the model's signals run them again. Picking an account stores its name and
 * requests its mailboxes, and the answer arrives through signals that lead to showMailboxes().
 * Confirming calls commitRestore() without arguments, so the model must hold the choices by then.
 */
#include "VellumboxApp/Views/Sheets/RestoreSheet.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"

namespace vb {

namespace {

// The scale multiplies the label's own point size, so 0.85 turns 13 points into 11.05. Word wrap
// makes the label's height depend on its width, which showMailboxes() takes into account when it
// sizes the stack.
QLabel* note(const QString& text, qreal scale, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  label->setForegroundRole(QPalette::PlaceholderText);
  QFont font = label->font();
  font.setPointSizeF(font.pointSizeF() * scale);
  label->setFont(font);
  return label;
}

}  // namespace

// The confirm action captures the parameter, since the base class is constructed before model_.
RestoreSheet::RestoreSheet(AccountsModel& model, QWidget* parent)
    : SheetChrome({tr("Restore to the mail server"),
                   tr("The messages are appended to a mailbox on the server, with their original date. Mail programs "
                      "using the account will show them at the next refresh. Nothing in the archive changes."),
                   tr("Restore"), [&model] { model.commitRestore(); }, QString(), {}, true},
                  parent),
      model_(model) {
  setObjectName(QStringLiteral("RestoreSheet"));

  auto* chosen = new QGroupBox(this);
  auto* chosenForm = new QFormLayout(chosen);
  count_ = new QLabel(chosen);
  count_->setObjectName(QStringLiteral("messageCount"));
  count_->setFont(withMonospacedDigits(count_->font()));
  chosenForm->addRow(tr("Messages"), count_);
  account_ = new QComboBox(chosen);
  account_->setObjectName(QStringLiteral("account"));
  chosenForm->addRow(tr("Account"), account_);
  contentLayout()->addWidget(chosen);

  auto* mailboxBox = new QGroupBox(tr("Mailbox"), this);
  auto* mailboxLayout = new QVBoxLayout(mailboxBox);
  mailboxState_ = new QStackedWidget(mailboxBox);
  mailboxState_->setObjectName(QStringLiteral("mailboxState"));

  auto* listing = new QWidget(mailboxState_);
  listing->setObjectName(QStringLiteral("listing"));
  auto* listingRow = new QHBoxLayout(listing);
  listingRow->setSpacing(8);
  listingRow->addStretch(1);
  listingRow->addWidget(smallSpinner(listing));
  listingRow->addWidget(note(tr("Asking the server which mailboxes it has…"), 1.0, listing));
  listingRow->addStretch(1);

  auto* picker = new QWidget(mailboxState_);
  auto* pickerForm = new QFormLayout(picker);
  pickerForm->setContentsMargins(0, 0, 0, 0);
  mailbox_ = new QComboBox(picker);
  mailbox_->setObjectName(QStringLiteral("mailbox"));
  pickerForm->addRow(tr("Put them in"), mailbox_);

  QLabel* none = note(tr("No mailboxes yet. The server is asked when this opens; if nothing appeared, the sign-in for "
                         "this account no longer works."),
                      0.95, mailboxState_);
  none->setObjectName(QStringLiteral("noMailboxes"));

  // The order of these three calls fixes the page numbers that showMailboxes() uses: 0 while
  // listing, 1 for the picker, 2 for no mailboxes.
  mailboxState_->addWidget(listing);
  mailboxState_->addWidget(picker);
  mailboxState_->addWidget(none);
  mailboxLayout->addWidget(mailboxState_);
  contentLayout()->addWidget(mailboxBox);

  auto* notes = new QVBoxLayout();
  notes->setSpacing(6);
  notes->addWidget(note(tr("The copy is recorded where it lands, so the next collection leaves it alone. A server that "
                           "does not report the number it gave the message is the exception: then the copy comes back "
                           "on the next collection, and is recognised as the same message only if the server hands it "
                           "back exactly as it went in."),
                        0.85, this));
  notes->addWidget(note(tr("A restore is recorded in the audit chain for each message, with the server and the mailbox "
                           "it went to."),
                        0.85, this));
  notes->addWidget(note(tr("Messages the mailbox already holds (the same Message-ID, or the same size without one) are "
                           "left out: restored twice, they are there once."),
                        0.85, this));
  contentLayout()->addLayout(notes);

  showMessageCount();
  showAccounts();
  showMailboxes();
  // The mailboxes are redrawn too because showMailboxes() also decides whether confirming is
  // possible, and that depends on there being messages.
  connect(&model_, &AccountsModel::restoringMessagesChanged, this, [this] {
    showMessageCount();
    showMailboxes();
  });
  connect(&model_, &AccountsModel::accountsChanged, this, &RestoreSheet::showAccounts);
  connect(&model_, &AccountsModel::restoreAccountNameChanged, this, &RestoreSheet::showAccounts);
  connect(&model_, &AccountsModel::restoreMailboxesChanged, this, &RestoreSheet::showMailboxes);
  connect(&model_, &AccountsModel::restoreMailboxChanged, this, &RestoreSheet::showMailboxes);
  connect(&model_, &AccountsModel::isListingRestoreMailboxesChanged, this, &RestoreSheet::showMailboxes);
  // activated comes only from the user's own choice, so refilling the picker in showAccounts()
  // does not lead back here.
  connect(account_, &QComboBox::activated, this, [this](int index) {
    const QString chosenName = account_->itemData(index).toString();
    // Picking the current account again would only request the same list once more.
    if (chosenName == model_.restoreAccountName()) return;
    // The name has to be stored first, because loadRestoreMailboxes() takes no argument and is to
    // work for the new account.
    model_.setRestoreAccountName(chosenName);
    model_.loadRestoreMailboxes();
  });
  connect(mailbox_, &QComboBox::activated, this,
          [this](int index) { model_.setRestoreMailbox(mailbox_->itemData(index).toString()); });
  // Asked once the sheet is up, so that opening it never waits for the server.
  QTimer::singleShot(0, this, [this] { model_.loadRestoreMailboxes(); });
}

void RestoreSheet::showMessageCount() {
  count_->setText(qtext(FormatterCache::shared().count(static_cast<std::int64_t>(model_.restoringMessages().size()))));
}

void RestoreSheet::showAccounts() {
  // Clearing and refilling change the current index several times; the blocker keeps the picker
  // silent until the model's account is selected again.
  const QSignalBlocker quiet(account_);
  account_->clear();
  for (const AccountRow& account : model_.imapAccounts())
    account_->addItem(qtext(account.name), qtext(account.name));
  // A name that matches no account leaves the picker without a selection.
  account_->setCurrentIndex(account_->findData(model_.restoreAccountName()));
}

// Chooses the page, fits the stack to it, refills the picker and sets the confirm button, all from
// the model's present state, so it can run after any of the signals in whatever order they come.
void RestoreSheet::showMailboxes() {
  const std::vector<std::string>& mailboxes = model_.restoreMailboxes();
  // Listing takes precedence, so mailboxes already in the model do not bring up the picker while
  // the server is being asked.
  if (model_.isListingRestoreMailboxes())
    mailboxState_->setCurrentIndex(0);
  else
    mailboxState_->setCurrentIndex(mailboxes.empty() ? 2 : 1);
  // As tall as the state shown, not as the tallest of them.
  QWidget* shown = mailboxState_->currentWidget();
  // Before the first layout the stack may be narrower than it will be, and wrapped text measured
  // at that width would come out too tall. The sheet's width less 80 therefore serves as the lower
  // limit.
  const int width = std::max(mailboxState_->width(), SheetChrome::width - 80);
  // A page with wrapped text knows its height only for a given width; a page without such a
  // dependency answers with its size hint.
  mailboxState_->setFixedHeight(shown->hasHeightForWidth() ? shown->heightForWidth(width) : shown->sizeHint().height());
  const QSignalBlocker quiet(mailbox_);
  mailbox_->clear();
  for (const std::string& path : mailboxes) mailbox_->addItem(qtext(path), qtext(path));
  // findData() returns -1 for a mailbox that is not in the list, which leaves the picker without a
  // selection instead of on the first entry that addItem() selected.
  mailbox_->setCurrentIndex(mailbox_->findData(model_.restoreMailbox()));
  // Confirming needs at least one mailbox in the list and at least one message to restore.
  setConfirmDisabled(mailboxes.empty() || model_.restoringMessages().empty());
}

}  // namespace vb

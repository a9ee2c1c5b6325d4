#pragma once
// The sheet in which archived messages go back to a mailbox on an IMAP server: how many
// are chosen, which of the archive's IMAP accounts receives them, into which of its
// server's mailboxes, and what a restore does and does not change. Every field is the
// accounts model's (restoringMessages, restoreAccountName, restoreMailboxes, restoreMailbox,
// isListingRestoreMailboxes); "Restore" hands over to AccountsModel::commitRestore.
#include <QCoreApplication>

#include "VellumboxApp/Views/Sheets/SheetChrome.h"

class QComboBox;
class QLabel;
class QStackedWidget;

namespace vb {

class AccountsModel;

class RestoreSheet final : public SheetChrome {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  // Asks the model for the chosen account's mailboxes as it opens.
  RestoreSheet(AccountsModel& model, QWidget* parent);

 private:
  void showAccounts();
  void showMailboxes();
  void showMessageCount();

  AccountsModel& model_;
  QLabel* count_;
  QComboBox* account_;
  QStackedWidget* mailboxState_;
  QComboBox* mailbox_;
};

}  // namespace vb

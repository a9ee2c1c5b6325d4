#pragma once
// The account detail pane beside the account list: the selected account in four tabs,
// "Account Information" (state, label, address, provider, source), "Server Settings"
// (host, port, TLS and the saved sign-in), "Mailboxes" (which mailboxes and dates a
// collection takes) and "History" (what was collected). Edits go into a draft of the
// account (AccountDraftSession) and save themselves: Return in a field, the focus leaving
// a field, a switched toggle or a picked date, a removed mailbox entry. A draft is always
// saved to the account it was loaded for, also when the selection moves while a field is
// being edited.
#include <QCoreApplication>
#include <QWidget>
#include <optional>

#include "VellumboxApp/Model/AccountDraft.h"
#include "VellumboxApp/Model/AccountsModel.h"

class QCheckBox;
class QDateEdit;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;

namespace vb {

class ElidedLabel;
class MailboxListEditor;

class OrganisationModel;

class AccountDetailView final : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  enum class Tab { identity, signIn, mailboxes, history };

  // Counts each account's messages as `organisation` has them.
  AccountDetailView(AccountsModel& model, const OrganisationModel& organisation, QWidget* parent);
  ~AccountDetailView() override;

  Tab tab() const;
  void setTab(Tab tab);
  // The draft being edited and the account it belongs to.
  const AccountDraftSession& session() const { return session_; }

 private:
  QWidget* identityPage();
  QWidget* signInPage();
  QWidget* mailboxesPage();
  QWidget* historyPage();
  // Follows the model's selection and accounts: loads another account's draft, or takes
  // the newer row of the same account and leaves the draft as typed.
  void refresh();
  // The draft into the controls, without saving.
  void showDraft();
  // The parts that follow the model, not the draft: state, provider, source, sign-in, history.
  void showAccount();
  void showSignIn(std::optional<bool> providerSignIn);
  // The messages collections gave up on, with the way to ask for them again; hidden when none.
  void showGivenUp();
  // Writes the draft to the account it was loaded for.
  void save();
  // The draft's text field that holds the keyboard focus, if any.
  QWidget* focusedField() const;

  AccountsModel& model_;
  const OrganisationModel& organisation_;
  AccountDraftSession session_;
  // While the controls are rebuilt or refilled, focus changes and signals save nothing.
  bool quiet_ = false;
  // The model's accounts still list the archive shown before: nothing is shown from them.
  bool accountsOfOtherArchive_ = false;
  // Whether the shown account signs in at a provider; none until the keyring answered.
  std::optional<bool> providerSignIn_;
  QMetaObject::Connection focusWatch_;

  QStackedWidget* stack_;
  QWidget* empty_;
  QWidget* pane_;
  QTabBar* tabs_;
  QStackedWidget* pages_;

  QLabel* statusText_;
  QLabel* statusDot_;
  QLineEdit* label_;
  QLineEdit* address_;
  QFormLayout* identityForm_;
  QLabel* provider_;
  ElidedLabel* importedFrom_;

  QLineEdit* host_;
  QLineEdit* port_;
  QCheckBox* useTLS_;
  QLabel* signInNote_;
  QPushButton* signInAgain_;
  QPushButton* editConnection_;

  MailboxListEditor* include_;
  MailboxListEditor* exclude_;
  QCheckBox* sinceEnabled_;
  QDateEdit* since_;
  QCheckBox* beforeEnabled_;
  QDateEdit* before_;

  QLabel* messageCount_;
  QLabel* lastCollected_;
  QFormLayout* historyForm_;
  QWidget* givenUp_;
  QLabel* givenUpList_;
  QPushButton* askAgain_;
};

}  // namespace vb

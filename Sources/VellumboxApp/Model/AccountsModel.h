#pragma once
// The accounts of one archive window and collecting their mail: the archive's accounts (the
// session's, SessionAccounts.h, forwarded here) and the account prompts, collecting an
// account now, the saved sign-ins and the connection test, the collection schedule with
// this computer's timer, and the scheduled collection handed to the window. The window's
// model owns it for the window's life; it reaches the open archive, the window's activity,
// the status line and the error alert through its WindowContext, and every collection runs
// as the window's job.
//
// Every property notifies its readers through its change signal on every write. Secrets,
// OAuth sign-ins and the timer come from CollectionServices; every lookup, server session
// and archive write runs on the window's thread pool and hands its result back to the main
// thread, where it is dropped when the window shows another archive by then.
//
// One class over several files, each with the operations of one concern:
//   state                                            AccountsModel.cpp
//   account operations and the detail pane's save   AccountsModelAccounts.cpp
//   collecting now                                   AccountsModelCollection.cpp
//   saved sign-ins and the connection test           AccountsModelSignIns.cpp
//   the collection schedule                          AccountsModelSchedule.cpp
//   the scheduled collection inside the window       AccountsModelScheduledCollection.cpp
//   restoring messages to a server                   AccountsModelRestore.cpp
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Catalog/CatalogRows.h"
#include "ArchiveStore/Schedule/JobScheduler.h"
#include "ArchiveStore/Schedule/SyncSchedule.h"
#include "ArchiveStore/Search/AccountManagement.h"
#include "Foundation/Date.h"
#include "Foundation/LocalizedMessage.h"
#include "IMAPKit/IMAPConnectionReport.h"
#include "IMAPKit/IMAPValues.h"
#include "SyncEngine/SyncProgress.h"
#include "SyncEngine/SyncScope.h"
#include "SyncEngine/SyncSettings.h"
#include "VellumboxApp/Model/BackgroundWork.h"
#include "VellumboxApp/Model/WindowContext.h"

namespace vb {

// The account detail pane's editable copy of one account (AccountDraft.h).
struct AccountDraft;
class SessionAccounts;

class AccountsModel final : public QObject {
  Q_OBJECT

 public:
  // What the open archive records of its collection schedule and of its last scheduled run.
  struct ScheduleRecord {
    SyncSchedule schedule = SyncSchedule::defaultSchedule();
    std::optional<Date> lastRun;
    std::optional<Date> lastSuccess;
    // What the last run that failed wrote about its failure.
    std::optional<std::string> lastFailure;
  };

  Q_PROPERTY(std::vector<AccountRow> accounts READ accounts NOTIFY accountsChanged)
  Q_PROPERTY(std::vector<std::vector<AccountRow>> duplicateAccountGroups READ duplicateAccountGroups NOTIFY duplicateAccountGroupsChanged)
  Q_PROPERTY(std::optional<std::int64_t> selectedAccountID READ selectedAccountID WRITE setSelectedAccountID NOTIFY selectedAccountIDChanged)
  Q_PROPERTY(std::set<std::string> expiredSignIns READ expiredSignIns WRITE setExpiredSignIns NOTIFY expiredSignInsChanged)
  Q_PROPERTY(std::optional<AccountRow> renamingAccount READ renamingAccount WRITE setRenamingAccount NOTIFY renamingAccountChanged)
  Q_PROPERTY(QString renameAccountText READ renameAccountText WRITE setRenameAccountText NOTIFY renameAccountTextChanged)
  Q_PROPERTY(std::optional<AccountRow> removingAccount READ removingAccount WRITE setRemovingAccount NOTIFY removingAccountChanged)
  Q_PROPERTY(std::optional<AccountManagement::AccountRemoval> removalEffect READ removalEffect WRITE setRemovalEffect NOTIFY removalEffectChanged)
  Q_PROPERTY(std::optional<QString> editingAccountName READ editingAccountName WRITE setEditingAccountName NOTIFY editingAccountNameChanged)
  Q_PROPERTY(bool credentialsNeedGrant READ credentialsNeedGrant WRITE setCredentialsNeedGrant NOTIFY credentialsNeedGrantChanged)
  Q_PROPERTY(std::optional<JobScheduler::Status> agentStatus READ agentStatus WRITE setAgentStatus NOTIFY agentStatusChanged)
  Q_PROPERTY(std::optional<QString> agentCollectsAnotherCopy READ agentCollectsAnotherCopy WRITE setAgentCollectsAnotherCopy NOTIFY agentCollectsAnotherCopyChanged)
  Q_PROPERTY(std::optional<IMAPConnectionReport> connectionReport READ connectionReport WRITE setConnectionReport NOTIFY connectionReportChanged)
  Q_PROPERTY(bool isTestingConnection READ isTestingConnection WRITE setIsTestingConnection NOTIFY isTestingConnectionChanged)
  Q_PROPERTY(std::optional<ScheduleRecord> scheduleRecord READ scheduleRecord WRITE setScheduleRecord NOTIFY scheduleRecordChanged)
  Q_PROPERTY(std::vector<Catalog::GivenUpUID> givenUpMessages READ givenUpMessages WRITE setGivenUpMessages NOTIFY givenUpMessagesChanged)
  // Restoring messages to a server
  Q_PROPERTY(std::vector<MessageRow> restoringMessages READ restoringMessages WRITE setRestoringMessages NOTIFY restoringMessagesChanged)
  Q_PROPERTY(std::vector<std::string> restoreMailboxes READ restoreMailboxes WRITE setRestoreMailboxes NOTIFY restoreMailboxesChanged)
  Q_PROPERTY(QString restoreMailbox READ restoreMailbox WRITE setRestoreMailbox NOTIFY restoreMailboxChanged)
  Q_PROPERTY(QString restoreAccountName READ restoreAccountName WRITE setRestoreAccountName NOTIFY restoreAccountNameChanged)
  Q_PROPERTY(bool isListingRestoreMailboxes READ isListingRestoreMailboxes WRITE setIsListingRestoreMailboxes NOTIFY isListingRestoreMailboxesChanged)

 public:
  explicit AccountsModel(WindowContext& window);
  // A scheduled collection this window still runs no longer counts as running in this process.
  ~AccountsModel() override;
  AccountsModel(const AccountsModel&) = delete;
  AccountsModel& operator=(const AccountsModel&) = delete;

  // The window that shows this concern: its selection, status line, alert, sheets and activity.
  WindowContext& window() const { return window_; }

  // The archive's accounts and those among them that are one mailbox: the session's,
  // shared with every view of the archive (none while no archive is open).
  const std::vector<AccountRow>& accounts() const;
  const std::vector<std::vector<AccountRow>>& duplicateAccountGroups() const;
  const std::optional<std::int64_t>& selectedAccountID() const { return selectedAccountID_; }
  void setSelectedAccountID(std::optional<std::int64_t> value);
  const std::set<std::string>& expiredSignIns() const { return expiredSignIns_; }
  void setExpiredSignIns(std::set<std::string> value);
  const std::optional<AccountRow>& renamingAccount() const { return renamingAccount_; }
  void setRenamingAccount(std::optional<AccountRow> value);
  const QString& renameAccountText() const { return renameAccountText_; }
  void setRenameAccountText(QString value);
  const std::optional<AccountRow>& removingAccount() const { return removingAccount_; }
  void setRemovingAccount(std::optional<AccountRow> value);
  const std::optional<AccountManagement::AccountRemoval>& removalEffect() const { return removalEffect_; }
  void setRemovalEffect(std::optional<AccountManagement::AccountRemoval> value);
  const std::optional<QString>& editingAccountName() const { return editingAccountName_; }
  void setEditingAccountName(std::optional<QString> value);
  bool credentialsNeedGrant() const { return credentialsNeedGrant_; }
  void setCredentialsNeedGrant(bool value);
  const std::optional<JobScheduler::Status>& agentStatus() const { return agentStatus_; }
  void setAgentStatus(std::optional<JobScheduler::Status> value);
  const std::optional<QString>& agentCollectsAnotherCopy() const { return agentCollectsAnotherCopy_; }
  void setAgentCollectsAnotherCopy(std::optional<QString> value);
  const std::optional<IMAPConnectionReport>& connectionReport() const { return connectionReport_; }
  void setConnectionReport(std::optional<IMAPConnectionReport> value);
  bool isTestingConnection() const { return isTestingConnection_; }
  void setIsTestingConnection(bool value);
  // None while no archive is open and until loadScheduleRecord() has read it.
  const std::optional<ScheduleRecord>& scheduleRecord() const { return scheduleRecord_; }
  void setScheduleRecord(std::optional<ScheduleRecord> value);

  // The archive's IMAP accounts, in the order of accounts.
  std::vector<AccountRow> imapAccounts() const;
  // The name of the mail service the account's address belongs to, when it is a known one.
  static std::optional<LocalizedMessage> serviceName(const AccountRow& account);
  // ---- Collecting now (AccountsModelCollection.cpp).
  // Collects a saved account with its saved sign-in; opens the account sheet when it has
  // no usable settings or sign-in.
  void collect(const AccountRow& account);
  // Collects one account as the window's activity ("Syncing <name>"): every progress
  // report becomes the activity's detail ("INBOX — 1,234 stored · 2 already held · …" and
  // the run's latest remark on a second line), the result the status line ("Synced …"),
  // a failure the error alert, as is every message the run did not store, one line each
  // with its mailbox, UID and reason. Cancel stops the run at its next check; what was stored
  // stays. `settings` is the caller's copy; the engine records the account itself.
  void syncIMAP(const IMAPServer& server, const IMAPCredentials& credentials, const QString& accountName,
                const SyncScope& scope, const std::optional<SyncSettings>& settings);
  // The remarks of the current or last collection in this window, oldest first
  // ("INBOX: UIDVALIDITY changed (7 → 9), re-enumerating"); emptied when one starts.
  const std::vector<QString>& collectionNotes() const { return collectionNotes_; }
  // The messages of the selected account that collections gave up asking for (missed as
  // often as a message is asked for), by mailbox and UID; read again whenever the
  // selection or the accounts change. They stay listed until the user asks for them again.
  const std::vector<Catalog::GivenUpUID>& givenUpMessages() const { return givenUpMessages_; }
  void setGivenUpMessages(std::vector<Catalog::GivenUpUID> value);
  // "INBOX, UID 2 — last tried <date>", the mailbox's control characters made visible.
  static QString givenUpLine(const Catalog::GivenUpUID& message);
  void loadGivenUpMessages();
  // The next collection of the account asks the server again for every message listed in
  // givenUpMessages; the status line says how many, the alert why it could not.
  void askAgainForGivenUp(const AccountRow& account);

  // ---- Account operations (AccountsModelAccounts.cpp).
  // Opens the account sheet for a new account, or on a saved one.
  void beginAddAccount();
  void beginEditAccount(const AccountRow& account);
  // Shows the rename alert for the account (renamingAccount, renameAccountText).
  void beginRenameAccount(const AccountRow& account);
  // Renames renamingAccount to renameAccountText and closes the alert.
  void commitRenameAccount();
  // Renames directly (the detail pane's save): nothing for a blank or unchanged name.
  void renameAccount(const AccountRow& account, const QString& name);
  // Merges every group of accounts that are one login on one server into its oldest.
  void mergeDuplicateAccounts();
  // Prepares the removal confirmation: removingAccount and removalEffect.
  void beginRemoveAccount(const AccountRow& account);
  // Removes removingAccount with its saved password and sign-ins; its messages stay.
  void commitRemoveAccount();
  // Saves an account's edited connection and scope (no message changes).
  void updateAccount(const AccountRow& account, const SyncSettings& settings);
  // Saves the detail pane's draft to `account`, the account it was loaded for, in one archive
  // operation: the label by renameAccount's rules (nothing for a blank or unchanged one,
  // "Renamed the account to …" otherwise), everything else as complete settings by
  // updateAccount's. A failure shows in the error alert; the window's accounts reload.
  void saveAccountDraft(const AccountRow& account, const AccountDraft& draft);
  // Whether a provider sign-in is saved for the account's user name and can be read (the
  // keyring may ask), off the main thread; `done` runs on the main thread unless
  // `receiver` is gone by then. A sign-in that cannot be read counts as none.
  void checkProviderSignIn(const AccountRow& account, QObject* receiver, std::function<void(bool)> done);

  // ---- Saved sign-ins and the connection test (AccountsModelSignIns.cpp).
  // Whether an unattended run could read every saved sign-in (credentialsNeedGrant);
  // never prompts.
  void refreshCredentialReadability();
  // Reads every saved sign-in with the keyring allowed to ask, as the window's activity.
  void renewCredentialAccess();
  // Signs in again at the provider of the account's saved OAuth sign-in.
  void renewSignIn(const AccountRow& account);
  // Replaces expiredSignIns after asking each saved OAuth sign-in for fresh credentials.
  void checkProviderSignIns();
  // Signs in to the server and keeps what it found in connectionReport.
  void testConnection(const IMAPServer& server, const IMAPCredentials& credentials);
  void clearConnectionReport();

  // ---- The collection schedule (AccountsModelSchedule.cpp).
  // Stores the schedule in the archive and installs or removes the collection timer.
  void applySyncSchedule(const SyncSchedule& schedule);
  // Reads the timer's state into agentStatus and agentCollectsAnotherCopy, off the main thread.
  void refreshSyncAgentStatus();
  // Starts the archive's collection job now.
  void runScheduledCollectionNow();
  // Reads the open archive's schedule and run records into scheduleRecord, off the main
  // thread; only the newest read is shown.
  void loadScheduleRecord();

  // The scheduled collection inside the application, for a run handed over by the timer's
  // start (AccountsModelScheduledCollection.cpp): every account of the open archive collected
  // as the window's activity, the run recorded in the archive. Nothing for an archive open
  // for reading only, while a run of the same archive goes on in this process, or within
  // 60 seconds of the last one unless the user asked for it.
  void collectScheduled();
  // The window lets go of the archive: the scheduled collection it runs, cancelled with its
  // other work, no longer counts as running in this process.
  void dropScheduledCollection();

  // ---- Restoring to a server (AccountsModelRestore.cpp), to one of the archive's IMAP
  // accounts; every server session runs off the main thread and reports back in the status
  // line, the error alert or the window's activity.
  const std::vector<MessageRow>& restoringMessages() const { return restoringMessages_; }
  void setRestoringMessages(std::vector<MessageRow> value);
  const std::vector<std::string>& restoreMailboxes() const { return restoreMailboxes_; }
  void setRestoreMailboxes(std::vector<std::string> value);
  const QString& restoreMailbox() const { return restoreMailbox_; }
  void setRestoreMailbox(QString value);
  const QString& restoreAccountName() const { return restoreAccountName_; }
  void setRestoreAccountName(QString value);
  bool isListingRestoreMailboxes() const { return isListingRestoreMailboxes_; }
  void setIsListingRestoreMailboxes(bool value);
  // Opens the restore sheet for the messages (nothing for none).
  void beginRestore(const std::vector<MessageRow>& rows);
  // Lists the mailboxes of the chosen account's server into restoreMailboxes.
  void loadRestoreMailboxes();
  // Closes the sheet and appends restoringMessages to the chosen mailbox as the window's activity.
  void commitRestore();

 signals:
  void accountsChanged();
  void duplicateAccountGroupsChanged();
  void selectedAccountIDChanged();
  void expiredSignInsChanged();
  void renamingAccountChanged();
  void renameAccountTextChanged();
  void removingAccountChanged();
  void removalEffectChanged();
  void editingAccountNameChanged();
  void credentialsNeedGrantChanged();
  void agentStatusChanged();
  void agentCollectsAnotherCopyChanged();
  void connectionReportChanged();
  void isTestingConnectionChanged();
  void collectionNotesChanged();
  void scheduleRecordChanged();
  void givenUpMessagesChanged();
  void restoringMessagesChanged();
  void restoreMailboxesChanged();
  void restoreMailboxChanged();
  void restoreAccountNameChanged();
  void isListingRestoreMailboxesChanged();

 private:
  // Follows the accounts of the session the window now shows: as they land, keeps the
  // selected account while it is still there and asks the saved OAuth sign-ins whether
  // they expired.
  void followSession();
  // Keeps the selected account while it is still there, else selects the first or none.
  void keepSelectedAccount();
  // A progress report of the collection that runs as the activity `activityID`; dropped
  // once another activity has taken its place.
  void showCollectionProgress(const std::string& activityID, const SyncProgress& progress);
  // collectScheduled once the archive's schedule was found enabled.
  void collectScheduledNow();
  // The scheduled collection of the archive no longer runs in this process.
  static void forgetScheduledCollection(const QString& key);

  WindowContext& window_;
  QPointer<SessionAccounts> followed_;
  std::optional<std::int64_t> selectedAccountID_{};
  std::set<std::string> expiredSignIns_{};
  std::optional<AccountRow> renamingAccount_{};
  QString renameAccountText_{};
  std::optional<AccountRow> removingAccount_{};
  std::optional<AccountManagement::AccountRemoval> removalEffect_{};
  std::optional<QString> editingAccountName_{};
  bool credentialsNeedGrant_ = false;
  std::optional<JobScheduler::Status> agentStatus_{};
  std::optional<QString> agentCollectsAnotherCopy_{};
  std::optional<IMAPConnectionReport> connectionReport_{};
  bool isTestingConnection_ = false;
  std::optional<ScheduleRecord> scheduleRecord_{};
  RequestGeneration scheduleReads_;
  std::vector<QString> collectionNotes_;
  std::vector<Catalog::GivenUpUID> givenUpMessages_{};
  RequestGeneration givenUpReads_;
  // The archive (canonical path) whose scheduled collection this window runs, if any.
  std::optional<QString> scheduledCollectionKey_;
  // Restoring messages to a server; only the newest listing of mailboxes is shown.
  std::vector<MessageRow> restoringMessages_{};
  std::vector<std::string> restoreMailboxes_{};
  QString restoreMailbox_{};
  QString restoreAccountName_{};
  bool isListingRestoreMailboxes_ = false;
  RequestGeneration restoreListings_;
};

}  // namespace vb

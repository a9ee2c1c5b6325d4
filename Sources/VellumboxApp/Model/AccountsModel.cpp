// The accounts model's state: each write stores the value and notifies the readers; which
// accounts are IMAP accounts, and what follows a reload of the window's accounts.
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/MainThread.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "SyncEngine/SignIn/MailService.h"
#include "VellumboxApp/Model/ArchiveSession.h"
#include "VellumboxApp/Model/SessionAccounts.h"

namespace vb {

// Nothing is followed yet at this point: accounts() stays empty until the first archiveChanged
// arrives.
AccountsModel::AccountsModel(WindowContext& window) : window_(window) {
  connect(&window_, &WindowContext::archiveChanged, this, &AccountsModel::followSession);
}

void AccountsModel::followSession() {
  // Cuts every connection from the previous session's accounts to this model; otherwise a late
  // reload of the former archive would still move this window's selection. The tracked pointer is
  // null if that object is already destroyed, and its connections went with it.
  if (followed_) disconnect(followed_, nullptr, this, nullptr);
  followed_ = window_.session() ? &window_.session()->accounts() : nullptr;
  if (followed_) {
    connect(followed_, &SessionAccounts::accountsChanged, this, [this] {
      // Readers hear of the new list before the selection may move, so a reader of
      // selectedAccountIDChanged already had the signal for the matching rows. The explicit load
      // at the end covers a selection that stays the same, since only setSelectedAccountID() would
      // otherwise trigger it.
      emit accountsChanged();
      keepSelectedAccount();
      checkProviderSignIns();
      loadGivenUpMessages();
    });
    connect(followed_, &SessionAccounts::duplicateGroupsChanged, this, &AccountsModel::duplicateAccountGroupsChanged);
  }
  // Emitted even when no session is followed, so that readers drop the former archive's rows. The
  // selection is not checked here but when the followed accounts next report a change.
  emit accountsChanged();
  emit duplicateAccountGroupsChanged();
}

AccountsModel::~AccountsModel() { dropScheduledCollection(); }

void AccountsModel::dropScheduledCollection() {
  // The key is needed to release the entry, so it is reset only afterwards. Once it is empty, a
  // repeated call does nothing, which lets the destructor run this after an earlier drop.
  if (scheduledCollectionKey_) forgetScheduledCollection(*scheduledCollectionKey_);
  scheduledCollectionKey_.reset();
}

const std::vector<AccountRow>& AccountsModel::accounts() const {
  // The function returns a reference, so the empty list must outlive the call; a local one would
  // dangle. The other branch refers into the followed object, so callers should not keep the
  // result across a change of archive.
  static const std::vector<AccountRow> none;
  return followed_ ? followed_->accounts() : none;
}

const std::vector<std::vector<AccountRow>>& AccountsModel::duplicateAccountGroups() const {
  static const std::vector<std::vector<AccountRow>> none;
  return followed_ ? followed_->duplicateGroups() : none;
}

// Like the other setters here, this stores the value before it emits, so a slot reading the
// property back sees the new one. The given-up messages belong to the selected account and are
// therefore loaded again after each write.
void AccountsModel::setSelectedAccountID(std::optional<std::int64_t> value) {
  expectMainThread(*this);
  selectedAccountID_ = std::move(value);
  emit selectedAccountIDChanged();
  loadGivenUpMessages();
}

// The set is passed by value and moved into place, so a caller handing over a temporary causes no
// copy; the larger values below are taken the same way.
void AccountsModel::setExpiredSignIns(std::set<std::string> value) {
  expectMainThread(*this);
  expiredSignIns_ = std::move(value);
  emit expiredSignInsChanged();
}

void AccountsModel::setRenamingAccount(std::optional<AccountRow> value) {
  expectMainThread(*this);
  renamingAccount_ = std::move(value);
  emit renamingAccountChanged();
}

void AccountsModel::setRenameAccountText(QString value) {
  expectMainThread(*this);
  renameAccountText_ = std::move(value);
  emit renameAccountTextChanged();
}

void AccountsModel::setRemovingAccount(std::optional<AccountRow> value) {
  expectMainThread(*this);
  removingAccount_ = std::move(value);
  emit removingAccountChanged();
}

void AccountsModel::setRemovalEffect(std::optional<AccountManagement::AccountRemoval> value) {
  expectMainThread(*this);
  removalEffect_ = std::move(value);
  emit removalEffectChanged();
}

void AccountsModel::setEditingAccountName(std::optional<QString> value) {
  expectMainThread(*this);
  editingAccountName_ = std::move(value);
  emit editingAccountNameChanged();
}

void AccountsModel::setCredentialsNeedGrant(bool value) {
  expectMainThread(*this);
  credentialsNeedGrant_ = value;
  emit credentialsNeedGrantChanged();
}

void AccountsModel::setAgentStatus(std::optional<JobScheduler::Status> value) {
  expectMainThread(*this);
  agentStatus_ = std::move(value);
  emit agentStatusChanged();
}

void AccountsModel::setAgentCollectsAnotherCopy(std::optional<QString> value) {
  expectMainThread(*this);
  agentCollectsAnotherCopy_ = std::move(value);
  emit agentCollectsAnotherCopyChanged();
}

// An empty optional is stored and announced like a report, so readers of the signal have to handle
// both.
void AccountsModel::setConnectionReport(std::optional<IMAPConnectionReport> value) {
  expectMainThread(*this);
  connectionReport_ = std::move(value);
  emit connectionReportChanged();
}

void AccountsModel::setIsTestingConnection(bool value) {
  expectMainThread(*this);
  isTestingConnection_ = value;
  emit isTestingConnectionChanged();
}

void AccountsModel::setGivenUpMessages(std::vector<Catalog::GivenUpUID> value) {
  expectMainThread(*this);
  givenUpMessages_ = std::move(value);
  emit givenUpMessagesChanged();
}

void AccountsModel::setScheduleRecord(std::optional<ScheduleRecord> value) {
  expectMainThread(*this);
  scheduleRecord_ = std::move(value);
  emit scheduleRecordChanged();
}

std::vector<AccountRow> AccountsModel::imapAccounts() const {
  std::vector<AccountRow> imap;
  std::copy_if(accounts().begin(), accounts().end(), std::back_inserter(imap),
               [](const AccountRow& account) { return account.kind == "imap"; });
  return imap;
}

std::optional<LocalizedMessage> AccountsModel::serviceName(const AccountRow& account) {
  // A missing user name is looked up as an empty string.
  const std::optional<MailService> service = MailService::detected(account.username.value_or(""));
  return service ? std::optional<LocalizedMessage>(service->name()) : std::nullopt;
}

void AccountsModel::keepSelectedAccount() {
  const std::vector<AccountRow>& shown = accounts();
  // An unset selection counts as not there, so the first account is chosen as soon as a list
  // arrives.
  const bool accountStillThere =
      selectedAccountID_ && std::any_of(shown.begin(), shown.end(), [&](const AccountRow& account) {
        return account.id == *selectedAccountID_;
      });
  // With 7 selected and accounts 3 and 9 in the list, 3 becomes selected; with an empty list the
  // selection is cleared. The setter is skipped when the account is still present, which avoids a
  // needless change signal on each reload.
  if (!accountStillThere)
    setSelectedAccountID(shown.empty() ? std::nullopt : std::optional<std::int64_t>(shown.front().id));
}

}  // namespace vb

// The accounts model's state: each write stores the value and notifies the readers; which
// accounts are IMAP accounts, and what follows a reload of the window's accounts.
#include "VellumboxApp/Model/AccountsModel.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "SyncEngine/SignIn/MailService.h"

namespace vb {

AccountsModel::AccountsModel(AppModel& app) : app_(app) {}

AccountsModel::~AccountsModel() {
  if (scheduledCollectionKey_) forgetScheduledCollection(*scheduledCollectionKey_);
}

void AccountsModel::setAccounts(std::vector<AccountRow> value) {
  accounts_ = std::move(value);
  emit accountsChanged();
}

void AccountsModel::setDuplicateAccountGroups(std::vector<std::vector<AccountRow>> value) {
  duplicateAccountGroups_ = std::move(value);
  emit duplicateAccountGroupsChanged();
}

void AccountsModel::setSelectedAccountID(std::optional<std::int64_t> value) {
  selectedAccountID_ = std::move(value);
  emit selectedAccountIDChanged();
}

void AccountsModel::setExpiredSignIns(std::set<std::string> value) {
  expiredSignIns_ = std::move(value);
  emit expiredSignInsChanged();
}

void AccountsModel::setRenamingAccount(std::optional<AccountRow> value) {
  renamingAccount_ = std::move(value);
  emit renamingAccountChanged();
}

void AccountsModel::setRenameAccountText(QString value) {
  renameAccountText_ = std::move(value);
  emit renameAccountTextChanged();
}

void AccountsModel::setRemovingAccount(std::optional<AccountRow> value) {
  removingAccount_ = std::move(value);
  emit removingAccountChanged();
}

void AccountsModel::setRemovalEffect(std::optional<AccountManagement::AccountRemoval> value) {
  removalEffect_ = std::move(value);
  emit removalEffectChanged();
}

void AccountsModel::setEditingAccountName(std::optional<QString> value) {
  editingAccountName_ = std::move(value);
  emit editingAccountNameChanged();
}

void AccountsModel::setCredentialsNeedGrant(bool value) {
  credentialsNeedGrant_ = value;
  emit credentialsNeedGrantChanged();
}

void AccountsModel::setAgentStatus(std::optional<JobScheduler::Status> value) {
  agentStatus_ = std::move(value);
  emit agentStatusChanged();
}

void AccountsModel::setAgentCollectsAnotherCopy(std::optional<QString> value) {
  agentCollectsAnotherCopy_ = std::move(value);
  emit agentCollectsAnotherCopyChanged();
}

void AccountsModel::setConnectionReport(std::optional<IMAPConnectionReport> value) {
  connectionReport_ = std::move(value);
  emit connectionReportChanged();
}

void AccountsModel::setIsTestingConnection(bool value) {
  isTestingConnection_ = value;
  emit isTestingConnectionChanged();
}

void AccountsModel::setScheduleRecord(std::optional<ScheduleRecord> value) {
  scheduleRecord_ = std::move(value);
  emit scheduleRecordChanged();
}

std::vector<AccountRow> AccountsModel::imapAccounts() const {
  std::vector<AccountRow> imap;
  std::copy_if(accounts_.begin(), accounts_.end(), std::back_inserter(imap),
               [](const AccountRow& account) { return account.kind == "imap"; });
  return imap;
}

std::optional<LocalizedMessage> AccountsModel::serviceName(const AccountRow& account) {
  const std::optional<MailService> service = MailService::detected(account.username.value_or(""));
  return service ? std::optional<LocalizedMessage>(service->name()) : std::nullopt;
}

void AccountsModel::accountsReloaded() {
  const bool accountStillThere =
      selectedAccountID_ && std::any_of(accounts_.begin(), accounts_.end(), [&](const AccountRow& account) {
        return account.id == *selectedAccountID_;
      });
  if (!accountStillThere)
    setSelectedAccountID(accounts_.empty() ? std::nullopt : std::optional<std::int64_t>(accounts_.front().id));
  checkProviderSignIns();
}

}  // namespace vb

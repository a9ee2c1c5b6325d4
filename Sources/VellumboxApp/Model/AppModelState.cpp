// The window model's properties: each write stores the value and notifies the readers.
#include <utility>

#include "VellumboxApp/Model/AppModel.h"

namespace vb {

void AppModel::setArchiveName(QString value) {
  archiveName_ = std::move(value);
  emit archiveNameChanged();
}

void AppModel::setOpenedReadOnly(bool value) {
  openedReadOnly_ = value;
  emit openedReadOnlyChanged();
}

void AppModel::setLockNotice(std::optional<QString> value) {
  lockNotice_ = std::move(value);
  emit lockNoticeChanged();
}

void AppModel::setWantsAdditionalView(bool value) {
  wantsAdditionalView_ = value;
  emit wantsAdditionalViewChanged();
}

void AppModel::setStats(Catalog::Stats value) {
  stats_ = std::move(value);
  emit statsChanged();
}

void AppModel::setHeaderNames(std::vector<std::string> value) {
  headerNames_ = std::move(value);
  emit headerNamesChanged();
}

void AppModel::setFolders(std::vector<FolderRow> value) {
  folders_ = std::move(value);
  emit foldersChanged();
}

void AppModel::setAccounts(std::vector<AccountRow> value) {
  accounts_ = std::move(value);
  emit accountsChanged();
}

void AppModel::setDuplicateAccountGroups(std::vector<std::vector<AccountRow>> value) {
  duplicateAccountGroups_ = std::move(value);
  emit duplicateAccountGroupsChanged();
}

void AppModel::setSelectedAccountID(std::optional<std::int64_t> value) {
  selectedAccountID_ = std::move(value);
  emit selectedAccountIDChanged();
}

void AppModel::setExpiredSignIns(std::set<std::string> value) {
  expiredSignIns_ = std::move(value);
  emit expiredSignInsChanged();
}

void AppModel::setSelection(SidebarSelection value) {
  selection_ = std::move(value);
  emit selectionChanged();
}

void AppModel::setSelectedMessageIDs(std::set<std::int64_t> value) {
  const std::set<std::int64_t> previous = std::exchange(selectedMessageIDs_, std::move(value));
  emit selectedMessageIDsChanged();
  followSelection(previous);
}

void AppModel::setSelectedMessageID(std::optional<std::int64_t> value) {
  selectedMessageID_ = std::move(value);
  emit selectedMessageIDChanged();
}

void AppModel::setConfirmRebuildCatalog(bool value) {
  confirmRebuildCatalog_ = value;
  emit confirmRebuildCatalogChanged();
}

void AppModel::setRenamingAccount(std::optional<AccountRow> value) {
  renamingAccount_ = std::move(value);
  emit renamingAccountChanged();
}

void AppModel::setRenameAccountText(QString value) {
  renameAccountText_ = std::move(value);
  emit renameAccountTextChanged();
}

void AppModel::setRemovingAccount(std::optional<AccountRow> value) {
  removingAccount_ = std::move(value);
  emit removingAccountChanged();
}

void AppModel::setRemovalEffect(std::optional<AccountManagement::AccountRemoval> value) {
  removalEffect_ = std::move(value);
  emit removalEffectChanged();
}

void AppModel::setRestoringMessages(std::vector<MessageRow> value) {
  restoringMessages_ = std::move(value);
  emit restoringMessagesChanged();
}

void AppModel::setRestoreMailboxes(std::vector<std::string> value) {
  restoreMailboxes_ = std::move(value);
  emit restoreMailboxesChanged();
}

void AppModel::setRestoreMailbox(QString value) {
  restoreMailbox_ = std::move(value);
  emit restoreMailboxChanged();
}

void AppModel::setRestoreAccountName(QString value) {
  restoreAccountName_ = std::move(value);
  emit restoreAccountNameChanged();
}

void AppModel::setIsListingRestoreMailboxes(bool value) {
  isListingRestoreMailboxes_ = value;
  emit isListingRestoreMailboxesChanged();
}

void AppModel::setEditingAccountName(std::optional<QString> value) {
  editingAccountName_ = std::move(value);
  emit editingAccountNameChanged();
}

void AppModel::setCredentialsNeedGrant(bool value) {
  credentialsNeedGrant_ = value;
  emit credentialsNeedGrantChanged();
}

void AppModel::setAgentStatus(std::optional<JobScheduler::Status> value) {
  agentStatus_ = std::move(value);
  emit agentStatusChanged();
}

void AppModel::setAgentCollectsAnotherCopy(std::optional<QString> value) {
  agentCollectsAnotherCopy_ = std::move(value);
  emit agentCollectsAnotherCopyChanged();
}

void AppModel::setConnectionReport(std::optional<IMAPConnectionReport> value) {
  connectionReport_ = std::move(value);
  emit connectionReportChanged();
}

void AppModel::setIsTestingConnection(bool value) {
  isTestingConnection_ = value;
  emit isTestingConnectionChanged();
}

void AppModel::setSheet(std::optional<AppSheet> value) {
  sheet_ = std::move(value);
  emit sheetChanged();
}

void AppModel::setPolicySheetTab(std::optional<PolicySheetTab> value) {
  policySheetTab_ = std::move(value);
  emit policySheetTabChanged();
}

void AppModel::setActivity(std::optional<ActivityState> value) {
  activity_ = std::move(value);
  emit activityChanged();
}

void AppModel::setErrorMessage(std::optional<QString> value) {
  errorMessage_ = std::move(value);
  emit errorMessageChanged();
}

void AppModel::setErrorTitle(std::optional<QString> value) {
  errorTitle_ = std::move(value);
  emit errorTitleChanged();
}

void AppModel::setErrorHelpArticle(std::optional<QString> value) {
  errorHelpArticle_ = std::move(value);
  emit errorHelpArticleChanged();
}

void AppModel::setRebuildableArchive(std::optional<QString> value) {
  rebuildableArchive_ = std::move(value);
  emit rebuildableArchiveChanged();
}

void AppModel::setOpeningNotices(QStringList value) {
  openingNotices_ = std::move(value);
  emit openingNoticesChanged();
}

void AppModel::setStatusLine(QString value) {
  statusLine_ = std::move(value);
  emit statusLineChanged();
}

void AppModel::setPendingImportSource(std::optional<QString> value) {
  pendingImportSource_ = std::move(value);
  emit pendingImportSourceChanged();
}

}  // namespace vb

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
  ++statusLineVersion_;
  emit statusLineChanged();
}

void AppModel::setPendingImportSource(std::optional<QString> value) {
  pendingImportSource_ = std::move(value);
  emit pendingImportSourceChanged();
}

}  // namespace vb

// The window model's properties: each write stores the value and notifies the readers.
#include <utility>

#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ArchiveSession.h"
#include "VellumboxApp/Model/MainThread.h"

namespace vb {

// Checks the thread first and stores before it emits, so a slot connected directly already reads
// the new value. Nothing compares old and new: writing the same name again notifies again. The
// setters below that notify keep this order.
void AppModel::setArchiveName(QString value) {
  expectMainThread(*this);
  archiveName_ = std::move(value);
  emit archiveNameChanged();
}

void AppModel::setOpenedReadOnly(bool value) {
  expectMainThread(*this);
  openedReadOnly_ = value;
  emit openedReadOnlyChanged();
}

void AppModel::setLockNotice(std::optional<QString> value) {
  expectMainThread(*this);
  lockNotice_ = std::move(value);
  emit lockNoticeChanged();
}

void AppModel::setWantsAdditionalView(bool value) {
  expectMainThread(*this);
  wantsAdditionalView_ = value;
  emit wantsAdditionalViewChanged();
}

void AppModel::setSelection(SidebarSelection value) {
  expectMainThread(*this);
  selection_ = std::move(value);
  emit selectionChanged();
}

// Hands the former set to followSelection after the signal, so slots connected directly have run
// before the selection is followed.
void AppModel::setSelectedMessageIDs(std::set<std::int64_t> value) {
  expectMainThread(*this);
  // The exchange puts the new set in and yields the old one, which a plain assignment would lose:
  // going from {4, 7} to {7} passes {4, 7} on.
  const std::set<std::int64_t> previous = std::exchange(selectedMessageIDs_, std::move(value));
  emit selectedMessageIDsChanged();
  followSelection(previous);
}

// While this is empty, erasing and saving the selected message return at once. Both copy the
// number before their archive work starts, so a later selection does not redirect a job under way.
void AppModel::setSelectedMessageID(std::optional<std::int64_t> value) {
  expectMainThread(*this);
  selectedMessageID_ = std::move(value);
  emit selectedMessageIDChanged();
}

void AppModel::setConfirmRebuildCatalog(bool value) {
  expectMainThread(*this);
  confirmRebuildCatalog_ = value;
  emit confirmRebuildCatalogChanged();
}

void AppModel::setSheet(std::optional<AppSheet> value) {
  expectMainThread(*this);
  sheet_ = std::move(value);
  emit sheetChanged();
}

void AppModel::setPolicySheetTab(std::optional<PolicySheetTab> value) {
  expectMainThread(*this);
  policySheetTab_ = std::move(value);
  emit policySheetTabChanged();
}

void AppModel::setActivity(std::optional<ActivityState> value) {
  expectMainThread(*this);
  activity_ = std::move(value);
  emit activityChanged();
}

void AppModel::setErrorMessage(std::optional<QString> value) {
  expectMainThread(*this);
  errorMessage_ = std::move(value);
  emit errorMessageChanged();
}

void AppModel::setErrorTitle(std::optional<QString> value) {
  expectMainThread(*this);
  errorTitle_ = std::move(value);
  emit errorTitleChanged();
}

void AppModel::setErrorHelpArticle(std::optional<QString> value) {
  expectMainThread(*this);
  errorHelpArticle_ = std::move(value);
  emit errorHelpArticleChanged();
}

void AppModel::setErrorDetails(std::optional<QString> value) {
  expectMainThread(*this);
  errorDetails_ = std::move(value);
}

void AppModel::setRebuildableArchive(std::optional<QString> value) {
  expectMainThread(*this);
  rebuildableArchive_ = std::move(value);
  emit rebuildableArchiveChanged();
}

void AppModel::setOpeningNotices(QStringList value) {
  expectMainThread(*this);
  openingNotices_ = std::move(value);
  emit openingNoticesChanged();
}

void AppModel::setStatusLine(QString value) {
  expectMainThread(*this);
  statusLine_ = std::move(value);
  // Counts writes, not different texts, and before the signal so that slots see the new count.
  // refreshAllKeepingStatus notes it right after its own write: that write takes 8 to 9, 9 is
  // kept, and a later write makes it 10.
  ++statusLineVersion_;
  emit statusLineChanged();
}

}  // namespace vb

// The organisation model's state.
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/MainThread.h"

#include <utility>

#include "VellumboxApp/Model/ArchiveSession.h"

namespace vb {

OrganisationModel::OrganisationModel(WindowContext& window) : window_(window) {
  connect(&window_, &WindowContext::archiveChanged, this, &OrganisationModel::followSession);
}

void OrganisationModel::followSession() {
  disconnect(sessionTags_);
  if (const std::shared_ptr<ArchiveSession>& session = window_.session())
    sessionTags_ = connect(session.get(), &ArchiveSession::tagsChanged, this, &OrganisationModel::tagsChanged);
  emit tagsChanged();
}

void OrganisationModel::cancelFigures() {
  statsTask_.cancel();
  countTask_.cancel();
}

void OrganisationModel::setDiskUsage(std::optional<DiskUsage> value) {
  expectMainThread(*this);
  diskUsage_ = std::move(value);
  emit diskUsageChanged();
}

void OrganisationModel::setAttachmentTypes(std::vector<FileTypeBreakdown> value) {
  expectMainThread(*this);
  attachmentTypes_ = std::move(value);
  emit attachmentTypesChanged();
}

void OrganisationModel::setYearHistogram(std::vector<YearCount> value) {
  expectMainThread(*this);
  yearHistogram_ = std::move(value);
  emit yearHistogramChanged();
}

const std::vector<ArchiveTag>& OrganisationModel::tags() const {
  static const std::vector<ArchiveTag> none;
  return window_.session() ? window_.session()->tags() : none;
}

void OrganisationModel::setTags(std::vector<ArchiveTag> value) {
  expectMainThread(*this);
  if (const std::shared_ptr<ArchiveSession>& session = window_.session()) session->setTags(std::move(value));
}

void OrganisationModel::setSmartFolders(std::vector<SmartFolder> value) {
  expectMainThread(*this);
  smartFolders_ = std::move(value);
  emit smartFoldersChanged();
}

void OrganisationModel::setSmartFolderCounts(std::map<std::string, SmartFolderCount> value) {
  expectMainThread(*this);
  smartFolderCounts_ = std::move(value);
  emit smartFolderCountsChanged();
}

void OrganisationModel::setEditingSmartFolder(std::optional<SmartFolder> value) {
  expectMainThread(*this);
  editingSmartFolder_ = std::move(value);
  emit editingSmartFolderChanged();
}

void OrganisationModel::setSmartFolderSeed(std::optional<FilterNode> value) {
  expectMainThread(*this);
  smartFolderSeed_ = std::move(value);
  emit smartFolderSeedChanged();
}

void OrganisationModel::setAccountMessageCounts(std::map<std::int64_t, std::int64_t> value) {
  expectMainThread(*this);
  accountMessageCounts_ = std::move(value);
  emit accountMessageCountsChanged();
}

void OrganisationModel::setHeldMessageCount(std::int64_t value) {
  expectMainThread(*this);
  heldMessageCount_ = value;
  emit heldMessageCountChanged();
}

void OrganisationModel::setExpiredCount(std::int64_t value) {
  expectMainThread(*this);
  expiredCount_ = value;
  emit expiredCountChanged();
}

void OrganisationModel::setContactSummary(std::optional<Catalog::ContactSummary> value) {
  expectMainThread(*this);
  contactSummary_ = std::move(value);
  emit contactSummaryChanged();
}

void OrganisationModel::setContactFolders(std::vector<ContactFolder> value) {
  expectMainThread(*this);
  contactFolders_ = std::move(value);
  emit contactFoldersChanged();
}

void OrganisationModel::setTagsForSelection(std::vector<ArchiveTag> value) {
  expectMainThread(*this);
  tagsForSelection_ = std::move(value);
  emit tagsForSelectionChanged();
}

void OrganisationModel::setTaggingTargets(std::vector<MessageRow> value) {
  expectMainThread(*this);
  taggingTargets_ = std::move(value);
  emit taggingTargetsChanged();
}

void OrganisationModel::setConfirmDeleteTag(std::optional<ArchiveTag> value) {
  expectMainThread(*this);
  confirmDeleteTag_ = std::move(value);
  emit confirmDeleteTagChanged();
}

void OrganisationModel::setRenamingTag(std::optional<ArchiveTag> value) {
  expectMainThread(*this);
  renamingTag_ = std::move(value);
  emit renamingTagChanged();
}

void OrganisationModel::setRenameTagText(QString value) {
  expectMainThread(*this);
  renameTagText_ = std::move(value);
  emit renameTagTextChanged();
}

void OrganisationModel::setRenameTagColour(QString value) {
  expectMainThread(*this);
  renameTagColour_ = std::move(value);
  emit renameTagColourChanged();
}

void OrganisationModel::setNewTagName(QString value) {
  expectMainThread(*this);
  newTagName_ = std::move(value);
  emit newTagNameChanged();
}

void OrganisationModel::setNewTagColour(QString value) {
  expectMainThread(*this);
  newTagColour_ = std::move(value);
  emit newTagColourChanged();
}

}  // namespace vb

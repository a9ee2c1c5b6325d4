// The organisation model's state.
#include "VellumboxApp/Model/OrganisationModel.h"

#include <utility>

namespace vb {

OrganisationModel::OrganisationModel(AppModel& app) : app_(app) {}

void OrganisationModel::cancelFigures() {
  statsTask_.cancel();
  countTask_.cancel();
}

void OrganisationModel::setDiskUsage(std::optional<DiskUsage> value) {
  diskUsage_ = std::move(value);
  emit diskUsageChanged();
}

void OrganisationModel::setAttachmentTypes(std::vector<FileTypeBreakdown> value) {
  attachmentTypes_ = std::move(value);
  emit attachmentTypesChanged();
}

void OrganisationModel::setYearHistogram(std::vector<YearCount> value) {
  yearHistogram_ = std::move(value);
  emit yearHistogramChanged();
}

void OrganisationModel::setTags(std::vector<ArchiveTag> value) {
  tags_ = std::move(value);
  emit tagsChanged();
}

void OrganisationModel::setSmartFolders(std::vector<SmartFolder> value) {
  smartFolders_ = std::move(value);
  emit smartFoldersChanged();
}

void OrganisationModel::setSmartFolderCounts(std::map<std::string, SmartFolderCount> value) {
  smartFolderCounts_ = std::move(value);
  emit smartFolderCountsChanged();
}

void OrganisationModel::setEditingSmartFolder(std::optional<SmartFolder> value) {
  editingSmartFolder_ = std::move(value);
  emit editingSmartFolderChanged();
}

void OrganisationModel::setSmartFolderSeed(std::optional<FilterNode> value) {
  smartFolderSeed_ = std::move(value);
  emit smartFolderSeedChanged();
}

void OrganisationModel::setAccountMessageCounts(std::map<std::int64_t, std::int64_t> value) {
  accountMessageCounts_ = std::move(value);
  emit accountMessageCountsChanged();
}

void OrganisationModel::setHeldMessageCount(std::int64_t value) {
  heldMessageCount_ = value;
  emit heldMessageCountChanged();
}

void OrganisationModel::setExpiredCount(std::int64_t value) {
  expiredCount_ = value;
  emit expiredCountChanged();
}

void OrganisationModel::setContactSummary(std::optional<Catalog::ContactSummary> value) {
  contactSummary_ = std::move(value);
  emit contactSummaryChanged();
}

void OrganisationModel::setContactFolders(std::vector<ContactFolder> value) {
  contactFolders_ = std::move(value);
  emit contactFoldersChanged();
}

void OrganisationModel::setTagsForSelection(std::vector<ArchiveTag> value) {
  tagsForSelection_ = std::move(value);
  emit tagsForSelectionChanged();
}

void OrganisationModel::setTaggingTargets(std::vector<MessageRow> value) {
  taggingTargets_ = std::move(value);
  emit taggingTargetsChanged();
}

void OrganisationModel::setConfirmDeleteTag(std::optional<ArchiveTag> value) {
  confirmDeleteTag_ = std::move(value);
  emit confirmDeleteTagChanged();
}

void OrganisationModel::setRenamingTag(std::optional<ArchiveTag> value) {
  renamingTag_ = std::move(value);
  emit renamingTagChanged();
}

void OrganisationModel::setRenameTagText(QString value) {
  renameTagText_ = std::move(value);
  emit renameTagTextChanged();
}

void OrganisationModel::setRenameTagColour(QString value) {
  renameTagColour_ = std::move(value);
  emit renameTagColourChanged();
}

void OrganisationModel::setNewTagName(QString value) {
  newTagName_ = std::move(value);
  emit newTagNameChanged();
}

void OrganisationModel::setNewTagColour(QString value) {
  newTagColour_ = std::move(value);
  emit newTagColourChanged();
}

}  // namespace vb

// The organisation model's state.
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/MainThread.h"

#include <algorithm>
#include <utility>

#include "VellumboxApp/Model/ArchiveSession.h"
#include "VellumboxApp/Model/SearchModel.h"

namespace vb {

OrganisationModel::OrganisationModel(WindowContext& window, AccountsModel& accounts, SearchModel& search)
    : window_(window), accounts_(accounts), search_(search) {
  connect(&window_, &WindowContext::archiveChanged, this, &OrganisationModel::followSession);
}

void OrganisationModel::followSession() {
  if (followed_) disconnect(followed_, nullptr, this, nullptr);
  followed_ = window_.session().get();
  if (followed_) {
    // Only a list that landed can tell that the selection is gone: one that has not arrived
    // yet since the archive opened must not undo a selection made meanwhile.
    for (auto changed : {&ArchiveSession::tagsChanged, &ArchiveSession::smartFoldersChanged})
      connect(followed_, changed, this, &OrganisationModel::leaveVanishedSelection);
    connect(followed_, &ArchiveSession::tagsChanged, this, &OrganisationModel::tagsChanged);
    connect(followed_, &ArchiveSession::smartFoldersChanged, this, &OrganisationModel::smartFoldersChanged);
    connect(followed_, &ArchiveSession::smartFolderCountsChanged, this, &OrganisationModel::smartFolderCountsChanged);
    connect(followed_, &ArchiveSession::countersChanged, this, &OrganisationModel::countersChanged);
    connect(followed_, &ArchiveSession::totalsChanged, this, &OrganisationModel::yearHistogramChanged);
    connect(followed_, &ArchiveSession::diskFiguresChanged, this, &OrganisationModel::diskFiguresChanged);
  }
  emit yearHistogramChanged();
  diskFiguresChanged();
  emit tagsChanged();
  emit smartFoldersChanged();
  emit smartFolderCountsChanged();
  countersChanged();
}

void OrganisationModel::leaveVanishedSelection() {
  const SidebarSelection& selection = window_.selection();
  const ArchiveSession& session = *followed_;
  using Kind = SidebarSelection::Kind;
  const bool vanished =
      (selection.kind == Kind::tag &&
       std::none_of(session.tags().begin(), session.tags().end(),
                    [&](const ArchiveTag& tag) { return tag.id == selection.number; })) ||
      (selection.kind == Kind::smartFolder &&
       std::none_of(session.smartFolders().begin(), session.smartFolders().end(),
                    [&](const SmartFolder& folder) { return folder.id == selection.text; }));
  if (!vanished) return;
  window_.setSelection(SidebarSelection{});
  search_.reloadMessages();
}

void OrganisationModel::diskFiguresChanged() {
  emit diskUsageChanged();
  emit attachmentTypesChanged();
}

void OrganisationModel::countersChanged() {
  emit accountMessageCountsChanged();
  emit heldMessageCountChanged();
  emit expiredCountChanged();
}

const ArchiveSession::Counters& OrganisationModel::counters() const {
  static const ArchiveSession::Counters none;
  return window_.session() ? window_.session()->counters() : none;
}

void OrganisationModel::setCounters(ArchiveSession::Counters counters) {
  if (const std::shared_ptr<ArchiveSession>& session = window_.session())
    session->setCounters(std::move(counters), session->generations()->next());
}

void OrganisationModel::cancelFigures() {
  statsTask_.cancel();
  countTask_.cancel();
}

const ArchiveSession::DiskFigures& OrganisationModel::diskFigures() const {
  static const ArchiveSession::DiskFigures none;
  return window_.session() ? window_.session()->diskFigures() : none;
}

void OrganisationModel::setDiskFigures(ArchiveSession::DiskFigures figures) {
  if (const std::shared_ptr<ArchiveSession>& session = window_.session())
    session->setDiskFigures(std::move(figures), session->generations()->next());
}

void OrganisationModel::setDiskUsage(std::optional<DiskUsage> value) {
  expectMainThread(*this);
  ArchiveSession::DiskFigures changed = diskFigures();
  changed.usage = std::move(value);
  setDiskFigures(std::move(changed));
}

void OrganisationModel::setAttachmentTypes(std::vector<FileTypeBreakdown> value) {
  expectMainThread(*this);
  ArchiveSession::DiskFigures changed = diskFigures();
  changed.attachmentTypes = std::move(value);
  setDiskFigures(std::move(changed));
}

const std::vector<OrganisationModel::YearCount>& OrganisationModel::yearHistogram() const {
  static const std::vector<YearCount> none;
  return window_.session() ? window_.session()->totals().timeline : none;
}

void OrganisationModel::setYearHistogram(std::vector<YearCount> value) {
  expectMainThread(*this);
  const std::shared_ptr<ArchiveSession>& session = window_.session();
  if (!session) return;
  ArchiveSession::Totals changed = session->totals();
  changed.timeline = std::move(value);
  session->setTotals(std::move(changed), session->generations()->next());
}

const std::vector<ArchiveTag>& OrganisationModel::tags() const {
  static const std::vector<ArchiveTag> none;
  return window_.session() ? window_.session()->tags() : none;
}

void OrganisationModel::setTags(std::vector<ArchiveTag> value) {
  expectMainThread(*this);
  if (const std::shared_ptr<ArchiveSession>& session = window_.session())
    session->setTags(std::move(value), session->generations()->next());
}

const std::vector<SmartFolder>& OrganisationModel::smartFolders() const {
  static const std::vector<SmartFolder> none;
  return window_.session() ? window_.session()->smartFolders() : none;
}

void OrganisationModel::setSmartFolders(std::vector<SmartFolder> value) {
  expectMainThread(*this);
  if (const std::shared_ptr<ArchiveSession>& session = window_.session())
    session->setSmartFolders(std::move(value), session->generations()->next());
}

const std::map<std::string, SmartFolderCount>& OrganisationModel::smartFolderCounts() const {
  static const std::map<std::string, SmartFolderCount> none;
  return window_.session() ? window_.session()->smartFolderCounts() : none;
}

void OrganisationModel::setSmartFolderCounts(std::map<std::string, SmartFolderCount> value) {
  expectMainThread(*this);
  const std::shared_ptr<ArchiveSession>& session = window_.session();
  if (!session) return;
  const std::uint64_t generation = session->generations()->next();
  std::vector<std::string> dropped;
  for (const auto& [id, count] : session->smartFolderCounts())
    if (!value.contains(id)) dropped.push_back(id);
  for (const std::string& id : dropped) session->forgetSmartFolderCount(id, generation);
  session->setSmartFolderCounts(value, generation);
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
  ArchiveSession::Counters changed = counters();
  changed.perAccount = std::move(value);
  setCounters(std::move(changed));
}

void OrganisationModel::setHeldMessageCount(std::int64_t value) {
  expectMainThread(*this);
  ArchiveSession::Counters changed = counters();
  changed.heldMessages = value;
  setCounters(std::move(changed));
}

void OrganisationModel::setExpiredCount(std::int64_t value) {
  expectMainThread(*this);
  ArchiveSession::Counters changed = counters();
  changed.expiredMessages = value;
  setCounters(std::move(changed));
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

// The organisation model's state.
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/MainThread.h"

#include <algorithm>
#include <utility>

#include "VellumboxApp/Model/ArchiveSession.h"
#include "VellumboxApp/Model/SessionOrganisation.h"
#include "VellumboxApp/Model/SearchModel.h"

namespace vb {

// Only subscribes: followed_ is first set when the window next reports a changed archive.
OrganisationModel::OrganisationModel(WindowContext& window, AccountsModel& accounts, SearchModel& search)
    : window_(window), accounts_(accounts), search_(search) {
  connect(&window_, &WindowContext::archiveChanged, this, &OrganisationModel::followSession);
}

const SessionOrganisation& OrganisationModel::shared() const {
  return window_.session() ? window_.session()->organisation() : SessionOrganisation::none();
}

// Moves the connections from the former session's organisation to the current one, then announces
// every value, since another archive, or none, changes them all.
void OrganisationModel::followSession() {
  // The null signal and slot cut every connection from that object to this model, so it can no
  // longer report changes of an archive the window has left.
  if (followed_) disconnect(followed_, nullptr, this, nullptr);
  followed_ = window_.session() ? &window_.session()->organisation() : nullptr;
  if (followed_) {
    // Only a list that landed can tell that the selection is gone: one that has not arrived
    // yet since the archive opened must not undo a selection made meanwhile.
    for (auto changed : {&SessionOrganisation::tagsChanged, &SessionOrganisation::smartFoldersChanged})
      connect(followed_, changed, this, &OrganisationModel::leaveVanishedSelection);
    // Signals connected to signals are simply passed on; countersChanged, totalsChanged and
    // diskFiguresChanged are methods here that each raise several signals.
    connect(followed_, &SessionOrganisation::foldersChanged, this, &OrganisationModel::foldersChanged);
    connect(followed_, &SessionOrganisation::headerNamesChanged, this, &OrganisationModel::headerNamesChanged);
    // Connected after leaveVanishedSelection on purpose of order: Qt calls slots in the order of
    // connection, so a vanished selection is already reset when this signal reaches the views.
    connect(followed_, &SessionOrganisation::tagsChanged, this, &OrganisationModel::tagsChanged);
    connect(followed_, &SessionOrganisation::smartFoldersChanged, this, &OrganisationModel::smartFoldersChanged);
    connect(followed_, &SessionOrganisation::smartFolderCountsChanged, this,
            &OrganisationModel::smartFolderCountsChanged);
    connect(followed_, &SessionOrganisation::countersChanged, this, &OrganisationModel::countersChanged);
    connect(followed_, &SessionOrganisation::totalsChanged, this, &OrganisationModel::totalsChanged);
    connect(followed_, &SessionOrganisation::diskFiguresChanged, this, &OrganisationModel::diskFiguresChanged);
  }
  // The selection is not checked here, as the new session's lists may still be on their way.
  totalsChanged();
  diskFiguresChanged();
  emit foldersChanged();
  emit headerNamesChanged();
  emit tagsChanged();
  emit smartFoldersChanged();
  emit smartFolderCountsChanged();
  countersChanged();
}

// Runs only as a slot of followed_, which is why the pointer is used without a test. Do not call
// it while no archive is open.
void OrganisationModel::leaveVanishedSelection() {
  const SidebarSelection& selection = window_.selection();
  const SessionOrganisation& session = *followed_;
  using Kind = SidebarSelection::Kind;
  // Compared by id, so a renamed tag stays selected. With tag 7 selected and only tags 3 and 9
  // left, the selection has vanished; a selection of any other kind never counts as vanished.
  const bool vanished =
      (selection.kind == Kind::tag &&
       std::none_of(session.tags().begin(), session.tags().end(),
                    [&](const ArchiveTag& tag) { return tag.id == selection.number; })) ||
      (selection.kind == Kind::smartFolder &&
       std::none_of(session.smartFolders().begin(), session.smartFolders().end(),
                    [&](const SmartFolder& folder) { return folder.id == selection.text; }));
  if (!vanished) return;
  // The default selection must be in place before the messages are loaded again.
  window_.setSelection(SidebarSelection{});
  search_.reloadMessages();
}

// The session reports its totals as one change; it is split here into the signals of the values
// drawn from them.
void OrganisationModel::totalsChanged() {
  emit statsChanged();
  emit yearHistogramChanged();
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

// Does nothing without an open archive.
void OrganisationModel::refreshSmartFolderCounts(bool force) {
  if (followed_) followed_->refreshSmartFolderCounts(force);
}

// This and the setters below share one pattern. The thread check comes before the write, and the
// new value is stored before the signal, so a slot that reads the model sees it. The signal goes
// out even when the value is equal to the old one, so a slot that sets the same property again
// would call itself without end.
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

// Stored and announced apart from the contact's folders: a slot of this signal may still see the
// folders of the previous contact.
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

// Taken by value and moved in, so a caller may pass a list that came from this model.
void OrganisationModel::setTaggingTargets(std::vector<MessageRow> value) {
  expectMainThread(*this);
  taggingTargets_ = std::move(value);
  emit taggingTargetsChanged();
}

// Only records the tag waiting for confirmation; nothing is deleted here.
void OrganisationModel::setConfirmDeleteTag(std::optional<ArchiveTag> value) {
  expectMainThread(*this);
  confirmDeleteTag_ = std::move(value);
  emit confirmDeleteTagChanged();
}

// Does not touch the text and colour of the rename, which have to be set through their own
// setters.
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

// Independent of the new tag's name: clearing one leaves the other as it was.
void OrganisationModel::setNewTagColour(QString value) {
  expectMainThread(*this);
  newTagColour_ = std::move(value);
  emit newTagColourChanged();
}

}  // namespace vb

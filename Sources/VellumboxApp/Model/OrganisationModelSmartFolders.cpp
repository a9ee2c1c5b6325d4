// Smart folders in the window: the editor sheet, saving, duplicating and deleting through
// the archive (which journals each change), and the count of one folder.
#include <algorithm>

#include "ArchiveStore/Search/ArchiveOrganisation.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/SessionOrganisation.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

namespace {

// The folder as the archive returned it from saving, with the list read right after.
struct SavedFolder {
  SmartFolder saved;
  Stamped<std::vector<SmartFolder>> folders;
};

// Called after the write within the same background work, so the list already includes the change.
Stamped<std::vector<SmartFolder>> smartFoldersOrNone(const ArchiveReader& reader,
                                                     ArchiveSession::Generations& generations) {
  return stampedRead(generations, [&] { return reader.catalog().smartFolders(); });
}

// Lands the folders a change read, and forgets the count of the folder it saved or deleted.
void landSmartFolders(WindowContext& window, const Stamped<std::vector<SmartFolder>>& folders, const std::string& changed) {
  // List and forgotten count land under the same generation. The references captured here are good
  // only while this call runs.
  landRead(window, folders, [&window, &changed](const auto& value, std::uint64_t generation) {
    window.session()->organisation().setSmartFolders(value, generation);
    window.session()->organisation().forgetSmartFolderCount(changed, generation);
  });
}

// The count of `folder` counted now, under a generation taken as the count starts.
Stamped<SmartFolderCount> freshCount(MailArchive& archive, const ArchiveReader& reader,
                                     ArchiveSession::Generations& generations, const SmartFolder& folder) {
  return generations.stamp(
      [&] { return ArchiveOrganisation(archive, reader.catalog()).smartFolderCount(folder, false, true); });
}

// A filter of a single condition under a fresh id, such as tag equal to "Urgent", for the editor
// to start from.
FilterNode seedRule(FilterField field, const std::string& value) {
  return FilterCondition{UUID::random(), field, FilterOperator::isEqual, value};
}

}  // namespace

std::string OrganisationModel::countText(const SmartFolderCount& count) {
  return FormatterCache::shared().count(count.count) + (count.isExact ? "" : "+");
}

// The selection keeps only the folder's id, which is looked up in the session's current list.
// Nothing comes back for another kind of selection or for an id no longer listed. The result is a
// copy, so it outlives a change of that list.
std::optional<SmartFolder> OrganisationModel::selectedSmartFolder() const {
  if (window_.selection().kind != SidebarSelection::Kind::smartFolder) return std::nullopt;
  for (const SmartFolder& folder : smartFolders())
    if (folder.id == window_.selection().text) return folder;
  return std::nullopt;
}

// Clears both the edited folder and the seed before the sheet opens, so nothing from an earlier
// use of the editor carries over.
void OrganisationModel::newSmartFolder() {
  setEditingSmartFolder(std::nullopt);
  setSmartFolderSeed(std::nullopt);
  window_.setSheet(AppSheet::smartFolder);
}

// The rule names the account by its name, not its id. The seed is in place before the sheet opens.
void OrganisationModel::newSmartFolderSeededWithAccount(const std::string& accountName) {
  setEditingSmartFolder(std::nullopt);
  setSmartFolderSeed(seedRule(FilterField::account, accountName));
  window_.setSheet(AppSheet::smartFolder);
}

void OrganisationModel::newSmartFolderSeededWithTag(const std::string& tagName) {
  setEditingSmartFolder(std::nullopt);
  setSmartFolderSeed(seedRule(FilterField::tag, tagName));
  window_.setSheet(AppSheet::smartFolder);
}

void OrganisationModel::editSmartFolder(const SmartFolder& folder) {
  setEditingSmartFolder(folder);
  window_.setSheet(AppSheet::smartFolder);
}

void OrganisationModel::duplicateSmartFolder(const SmartFolder& folder) {
  SmartFolder copy = folder;
  // The new id keeps the save from addressing the original folder.
  copy.id = UUID::random().uuidString();
  const std::vector<SmartFolder>& folders = smartFolders();
  const auto taken = [&](const std::string& name) {
    return std::any_of(folders.begin(), folders.end(),
                       [&](const SmartFolder& existing) { return existing.name == name; });
  };
  copy.name = folder.name + " copy";
  // Names are compared exactly. With "Bills copy" and "Bills copy 2" taken, a copy of "Bills"
  // becomes "Bills copy 3". The loop ends because the list is finite.
  for (int number = 2; taken(copy.name); ++number) copy.name = folder.name + " copy " + std::to_string(number);
  // The number of folders serves as the position: 4 folders give 4, which is last when positions
  // run from 0 without gaps.
  copy.position = static_cast<std::int64_t>(folders.size());
  saveSmartFolder(copy);
}

QString OrganisationModel::noUsableRulesMessage() { return qtext(localised(SmartFolderError::noUsableRules())); }

// The save and the list read after it run in the background. On success the list lands first, then
// the count starts, the new folder is selected and its messages are loaded; the confirmation comes
// last.
void OrganisationModel::saveSmartFolder(const SmartFolder& folder) {
  if (!window_.archive()) return;
  writeToArchive(
      window_, filledText(VB_TRANSLATE("Vellumbox", "Saving the smart folder “%@”…"), {folder.name}),
      [folder, generations = sharedStateGenerations(window_)](MailArchive& archive, const ArchiveReader& reader) {
        // Everything that follows uses the folder returned here, not the one passed in. If saving
        // throws, the list is not read and the failure reaches the alert below.
        SavedFolder result{ArchiveOrganisation(archive).saveSmartFolder(folder), {}};
        result.folders = smartFoldersOrNone(reader, *generations);
        return result;
      },
      [this](const BackgroundOutcome<SavedFolder>& outcome) {
        if (alertedFailure(window_, outcome)) return;
        // Copied because the count and the reload finish after this outcome is gone.
        const SmartFolder saved = outcome.value->saved;
        const Stamped<std::vector<SmartFolder>>& folders = outcome.value->folders;
        // Must come before the selection below: selectedSmartFolder finds the folder only in the
        // landed list, and a selected folder missing from that list sends the window to All Mail.
        landSmartFolders(window_, folders, saved.id);
        // The sidebar's count comes at once: the confirmation below waits for the folder's
        // list, and a list the window asks for meanwhile (the sidebar answering the new
        // selection, say) replaces that reload and drops what was to follow it.
        runOnArchive(
            window_,
            [saved, generations = sharedStateGenerations(window_)](MailArchive& archive, const ArchiveReader& reader) {
              return freshCount(archive, reader, *generations, saved);
            },
            [this, id = saved.id](const BackgroundOutcome<Stamped<SmartFolderCount>>& outcome) {
              // A failed count is passed over quietly, since the folder itself has been saved.
              if (!outcome.succeeded()) return;
              window_.session()->organisation().setSmartFolderCounts({{id, outcome.value->value}}, outcome.value->generation);
            },
            ReadConnection::figures);
        window_.setSelection(SidebarSelection::smartFolder(saved.id));
        // The count's status text, when it arrives, replaces the confirmation.
        search_.reloadMessagesThen([this, saved] {
          window_.setStatusLine(filledText(VB_TRANSLATE("Vellumbox", "Saved smart folder “%@”"), {saved.name}));
          refreshSmartFolderCount(saved);
        });
      });
}

void OrganisationModel::deleteSmartFolder(const SmartFolder& folder) {
  if (!window_.archive()) return;
  writeToArchive(
      window_, filledText(VB_TRANSLATE("Vellumbox", "Deleting the smart folder “%@”…"), {folder.name}),
      [id = folder.id, generations = sharedStateGenerations(window_)](MailArchive& archive,
                                                                      const ArchiveReader& reader) {
        ArchiveOrganisation(archive).deleteSmartFolder(id);
        return smartFoldersOrNone(reader, *generations);
      },
      [this, id = folder.id](const BackgroundOutcome<Stamped<std::vector<SmartFolder>>>& outcome) {
        if (alertedFailure(window_, outcome)) return;
        // A window that showed the folder goes to All Mail and lists it as the folder
        // vanishes; any other lists its view afresh.
        const bool shown = window_.selection() == SidebarSelection::smartFolder(id);
        // Landing the list can move the selection away from the deleted folder, so `shown` has to
        // be worked out before this call.
        landSmartFolders(window_, *outcome.value, id);
        if (!shown) search_.reloadMessages();
      });
}

// Counts one folder, shares the result with every view through the session and tells it in this
// window's status line. A failed count leaves the status line alone.
void OrganisationModel::refreshSmartFolderCount(const SmartFolder& folder) {
  if (!window_.archive()) return;
  runOnArchive(
      window_,
      [folder, generations = sharedStateGenerations(window_)](MailArchive& archive, const ArchiveReader& reader) {
        return freshCount(archive, reader, *generations, folder);
      },
      [this, folder](const BackgroundOutcome<Stamped<SmartFolderCount>>& outcome) {
        if (!outcome.succeeded()) return;
        const SmartFolderCount& count = outcome.value->value;
        window_.session()->organisation().setSmartFolderCounts({{folder.id, count}}, outcome.value->generation);
        // Only a count of 1 takes the singular; 0 reads "Bills: 0 messages". The plural uses
        // countText, so a capped count keeps its "+".
        const std::string text =
            count.count == 1
                ? LocalizedMessage::fill(translated(VB_TRANSLATE("Vellumbox", "%@: one message")), {folder.name})
                : LocalizedMessage::fill(translated(VB_TRANSLATE("Vellumbox", "%@: %@ messages")),
                                         {folder.name, countText(count)});
        window_.setStatusLine(qtext(text));
      },
      ReadConnection::figures);
}

}  // namespace vb

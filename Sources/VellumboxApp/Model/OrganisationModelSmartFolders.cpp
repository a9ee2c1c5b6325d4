// Smart folders in the window: the editor sheet, saving, duplicating and deleting through
// the archive (which journals each change), and the count of one folder.
#include <algorithm>

#include "ArchiveStore/Search/ArchiveOrganisation.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

namespace {

struct SavedFolder {
  SmartFolder saved;
  std::vector<SmartFolder> folders;
};

std::vector<SmartFolder> smartFoldersOrNone(const ArchiveReader& reader) {
  try {
    return reader.catalog().smartFolders();
  } catch (const std::exception&) {
    return {};
  }
}

FilterNode seedRule(FilterField field, const std::string& value) {
  return FilterCondition{UUID::random(), field, FilterOperator::isEqual, value};
}

std::string countLabel(const SmartFolderCount& count) {
  return std::to_string(count.count) + (count.isExact ? "" : "+");
}

}  // namespace

std::optional<SmartFolder> OrganisationModel::selectedSmartFolder() const {
  if (window_.selection().kind != SidebarSelection::Kind::smartFolder) return std::nullopt;
  for (const SmartFolder& folder : smartFolders_)
    if (folder.id == window_.selection().text) return folder;
  return std::nullopt;
}

void OrganisationModel::newSmartFolder() {
  setEditingSmartFolder(std::nullopt);
  setSmartFolderSeed(std::nullopt);
  window_.setSheet(AppSheet::smartFolder);
}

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
  copy.id = UUID::random().uuidString();
  const auto taken = [&](const std::string& name) {
    return std::any_of(smartFolders_.begin(), smartFolders_.end(),
                       [&](const SmartFolder& existing) { return existing.name == name; });
  };
  copy.name = folder.name + " copy";
  for (int number = 2; taken(copy.name); ++number) copy.name = folder.name + " copy " + std::to_string(number);
  copy.position = static_cast<std::int64_t>(smartFolders_.size());
  saveSmartFolder(copy);
}

QString OrganisationModel::noUsableRulesMessage() { return qtext(localised(SmartFolderError::noUsableRules())); }

void OrganisationModel::saveSmartFolder(const SmartFolder& folder) {
  if (!window_.archive()) return;
  runOnArchive(
      window_,
      [folder](MailArchive& archive, const ArchiveReader& reader) {
        SavedFolder result{ArchiveOrganisation(archive).saveSmartFolder(folder), {}};
        result.folders = smartFoldersOrNone(reader);
        return result;
      },
      [this](const BackgroundOutcome<SavedFolder>& outcome) {
        try {
          outcome.get();
        } catch (const std::exception& error) {
          window_.setErrorMessage(qtext(localised(error)));
          return;
        }
        const SmartFolder saved = outcome.value->saved;
        setSmartFolders(outcome.value->folders);
        std::map<std::string, SmartFolderCount> counts = smartFolderCounts_;
        counts.erase(saved.id);
        setSmartFolderCounts(std::move(counts));
        // The sidebar's count comes at once: the confirmation below waits for the folder's
        // list, and a list the window asks for meanwhile (the sidebar answering the new
        // selection, say) replaces that reload and drops what was to follow it.
        runFiguresOnArchive(
            window_,
            [saved](MailArchive& archive, const ArchiveReader& reader) {
              return ArchiveOrganisation(archive, reader.catalog()).smartFolderCount(saved, false, true);
            },
            [this, id = saved.id](const BackgroundOutcome<SmartFolderCount>& outcome) {
              if (!outcome.succeeded()) return;
              std::map<std::string, SmartFolderCount> counted = smartFolderCounts_;
              counted[id] = *outcome.value;
              setSmartFolderCounts(std::move(counted));
            });
        window_.setSelection(SidebarSelection::smartFolder(saved.id));
        // The count's status text, when it arrives, replaces the confirmation.
        window_.search().reloadMessagesThen([this, saved] {
          window_.setStatusLine(filledText(VB_TRANSLATE("Vellumbox", "Saved smart folder “%@”"), {saved.name}));
          refreshSmartFolderCount(saved);
        });
      });
}

void OrganisationModel::deleteSmartFolder(const SmartFolder& folder) {
  if (!window_.archive()) return;
  runOnArchive(
      window_,
      [id = folder.id](MailArchive& archive, const ArchiveReader& reader) {
        ArchiveOrganisation(archive).deleteSmartFolder(id);
        return smartFoldersOrNone(reader);
      },
      [this, id = folder.id](const BackgroundOutcome<std::vector<SmartFolder>>& outcome) {
        try {
          outcome.get();
        } catch (const std::exception& error) {
          window_.setErrorMessage(qtext(localised(error)));
          return;
        }
        setSmartFolders(*outcome.value);
        std::map<std::string, SmartFolderCount> counts = smartFolderCounts_;
        counts.erase(id);
        setSmartFolderCounts(std::move(counts));
        if (window_.selection() == SidebarSelection::smartFolder(id)) window_.setSelection(SidebarSelection{});
        window_.search().reloadMessages();
      });
}

void OrganisationModel::refreshSmartFolderCount(const SmartFolder& folder) {
  if (!window_.archive()) return;
  runFiguresOnArchive(
      window_,
      [folder](MailArchive& archive, const ArchiveReader& reader) {
        return ArchiveOrganisation(archive, reader.catalog()).smartFolderCount(folder, false, true);
      },
      [this, folder](const BackgroundOutcome<SmartFolderCount>& outcome) {
        if (!outcome.succeeded()) return;
        const SmartFolderCount& count = *outcome.value;
        std::map<std::string, SmartFolderCount> counts = smartFolderCounts_;
        counts[folder.id] = count;
        setSmartFolderCounts(std::move(counts));
        const std::string text =
            count.count == 1
                ? LocalizedMessage::fill(translated(VB_TRANSLATE("Vellumbox", "%@: one message")), {folder.name})
                : LocalizedMessage::fill(translated(VB_TRANSLATE("Vellumbox", "%@: %@ messages")),
                                         {folder.name, countLabel(count)});
        window_.setStatusLine(qtext(text));
      });
}

}  // namespace vb

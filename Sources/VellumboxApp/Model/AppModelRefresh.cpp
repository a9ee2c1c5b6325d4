// Reloading what the window shows of its archive: the sidebar's lists are read in the
// background on the window's read connection, a read that fails leaving its list as it was
// and saying why in the error alert; the message list and the slow figures follow once
// they are shown. What a write in another window of the archive changed is reloaded too.
#include <QTimer>
#include <algorithm>
#include <optional>
#include <utility>

#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Search/AccountManagement.h"
#include "Foundation/Log.h"
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ArchiveSession.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Support/BootTiming.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

namespace {

// The sidebar's lists as one reload read them; a list whose read failed is absent, and the
// window keeps what it showed of it.
struct SidebarLists {
  std::optional<std::vector<FolderRow>> folders;
  std::optional<std::vector<AccountRow>> accounts;
  std::optional<std::vector<LegalHold>> holds;
  std::optional<std::vector<SmartFolder>> smartFolders;
  std::optional<std::vector<std::vector<AccountRow>>> duplicateAccountGroups;
  std::optional<std::vector<ArchiveTag>> tags;
  std::optional<std::vector<std::string>> headerNames;
  ArchiveSession::Settings settings;
  // Why the first list that could not be read failed.
  std::optional<std::string> failure;
  // Of the lists the views of the archive share.
  std::uint64_t generation = 0;

  template <class Value, class Read>
  void read(std::optional<Value>& list, const char* timingName, Read read) {
    try {
      list = BootTiming::measure(timingName, read);
    } catch (const std::exception& error) {
      log::error("app", std::string("Reading ") + timingName + " failed: " + error.what());
      if (!failure) failure = localised(error);
    }
  }
};

SidebarLists readSidebarLists(const MailArchive& archive, const ArchiveReader& reader,
                              ArchiveSession::Generations& generations) {
  const Catalog& catalog = reader.catalog();
  SidebarLists lists;
  lists.generation = generations.next();
  lists.read(lists.folders, "folders", [&] { return catalog.folders(std::nullopt); });
  lists.read(lists.accounts, "accounts", [&] { return catalog.accounts(); });
  lists.read(lists.holds, "holds", [&] { return catalog.holds(false); });
  lists.read(lists.smartFolders, "smartFolders", [&] { return catalog.smartFolders(); });
  if (lists.accounts)
    lists.read(lists.duplicateAccountGroups, "duplicateAccounts",
               [&] { return AccountManagement::duplicateAccounts(*lists.accounts); });
  lists.read(lists.tags, "tags", [&] { return catalog.tags(); });
  lists.read(lists.headerNames, "headerNames", [&] { return catalog.headerNames(300); });
  lists.settings = ArchiveSession::Settings::readFrom(archive, reader);
  return lists;
}

}  // namespace

void AppModel::refreshAllKeepingStatus(QString status) {
  setStatusLine(status);
  keptStatusLineVersion_ = statusLineVersion_;
  refreshAllThen([this, status = std::move(status), kept = ++keptStatuses_] {
    if (keptStatuses_ == kept) setStatusLine(status);
  });
}

void AppModel::refreshAllThen(std::function<void()> then) { reloadShown(std::move(then), false); }

void AppModel::reloadShown(std::function<void()> then, bool keepRows) {
  if (!archive_ || !session_) return;
  const unsigned long long generation = sidebarReloads_.next();
  runOnArchive(
      *this,
      [generations = session_->generations()](MailArchive& archive, const ArchiveReader& reader) {
        return readSidebarLists(archive, reader, *generations);
      },
      [this, generation, keepRows, then = std::move(then)](BackgroundOutcome<SidebarLists> outcome) mutable {
        if (!sidebarReloads_.isCurrent(generation)) return;
        if (alertedFailure(*this, outcome)) return;
        SidebarLists& lists = *outcome.value;
        if (lists.folders) setFolders(std::move(*lists.folders));
        if (lists.accounts) session_->setAccounts(std::move(*lists.accounts), lists.generation);
        if (lists.holds) session_->setHolds(std::move(*lists.holds), lists.generation);
        if (lists.smartFolders) session_->setSmartFolders(std::move(*lists.smartFolders), lists.generation);
        if (lists.duplicateAccountGroups)
          session_->setDuplicateAccountGroups(std::move(*lists.duplicateAccountGroups), lists.generation);
        if (lists.tags) session_->setTags(std::move(*lists.tags), lists.generation);
        if (lists.headerNames) setHeaderNames(std::move(*lists.headerNames));
        session_->setSettings(std::move(lists.settings));
        if (lists.failure) setErrorMessage(qtext(*lists.failure));
        accounts_->accountsReloaded();
        refreshLists(std::move(then), keepRows);
        BootTiming::mark("refreshAll done");
      });
}

void AppModel::showChange(const ArchiveChange& change, const QObject* origin) {
  // Content erased leaves every window at once, the one that erased it too.
  if (!change.erased.empty()) {
    reading_->forgetErased(change.erased);
    search_->dropErased(change.erased);
  }
  if (change.notes) reading_->notesChangedOn(change.messages);
  if (origin == this) return;
  pendingChange_.merge(change);
  if (changeReloadQueued_) return;
  changeReloadQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    changeReloadQueued_ = false;
    reloadChanged();
  });
}

void AppModel::reloadChanged() {
  const ArchiveChange change = std::exchange(pendingChange_, ArchiveChange{});
  if (!session_ || change.empty()) return;
  // The rows of single messages alone changed: the list and the shown message are read
  // again, not the sidebar.
  if (!change.anyMessage && !change.organisation && !change.counts && change.erased.empty()) {
    search_->reloadShownRows();
    return;
  }
  reloadShown({}, true);
}

void AppModel::reloadSettings() {
  runOnArchive(
      *this,
      [](MailArchive& archive, const ArchiveReader& reader) { return ArchiveSession::Settings::readFrom(archive, reader); },
      [this](BackgroundOutcome<ArchiveSession::Settings> outcome) {
        if (outcome.value && session_) session_->setSettings(std::move(*outcome.value));
      });
}

void AppModel::refreshLists(std::function<void()> then, bool keepRows) {
  if (!archive_) return;
  organisation_->loadStatsAndTimeline();
  organisation_->loadCachedSmartFolderCounts();
  if (keepRows)
    search_->reloadShownRows(std::move(then));
  else
    search_->reloadMessagesThen(std::move(then));
  organisation_->refreshCounters();
  organisation_->refreshDiskUsage();
}

}  // namespace vb

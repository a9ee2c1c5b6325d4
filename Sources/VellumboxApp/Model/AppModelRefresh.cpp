// Reloading what the window shows of its archive: the sidebar's lists are read in the
// background on the window's read connection, a read that fails leaving its list empty;
// the message list and the slow figures follow once they are shown.
#include <algorithm>

#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Search/AccountManagement.h"
#include "Foundation/Log.h"
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ArchiveSession.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Support/BootTiming.h"

namespace vb {

namespace {

template <class Value, class Read>
Value readOrEmpty(const char* timingName, Read read) {
  try {
    return BootTiming::measure(timingName, read);
  } catch (const std::exception& error) {
    log::error("app", std::string("Reading ") + timingName + " failed: " + error.what());
    return Value{};
  }
}

struct SidebarLists {
  std::vector<FolderRow> folders;
  std::vector<AccountRow> accounts;
  std::vector<LegalHold> holds;
  std::vector<SmartFolder> smartFolders;
  std::vector<std::vector<AccountRow>> duplicateAccountGroups;
  std::vector<ArchiveTag> tags;
  std::vector<std::string> headerNames;
  ArchiveSession::Settings settings;
  // Of the lists the views of the archive share.
  std::uint64_t generation = 0;
};

SidebarLists readSidebarLists(const MailArchive& archive, const ArchiveReader& reader,
                              ArchiveSession::Generations& generations) {
  const Catalog& catalog = reader.catalog();
  SidebarLists lists;
  lists.generation = generations.next();
  lists.folders = readOrEmpty<std::vector<FolderRow>>("folders", [&] { return catalog.folders(std::nullopt); });
  lists.accounts = readOrEmpty<std::vector<AccountRow>>("accounts", [&] { return catalog.accounts(); });
  lists.holds = readOrEmpty<std::vector<LegalHold>>("holds", [&] { return catalog.holds(false); });
  lists.smartFolders = readOrEmpty<std::vector<SmartFolder>>("smartFolders", [&] { return catalog.smartFolders(); });
  lists.duplicateAccountGroups = readOrEmpty<std::vector<std::vector<AccountRow>>>(
      "duplicateAccounts", [&] { return AccountManagement::duplicateAccounts(lists.accounts); });
  lists.tags = readOrEmpty<std::vector<ArchiveTag>>("tags", [&] { return catalog.tags(); });
  lists.headerNames = readOrEmpty<std::vector<std::string>>("headerNames", [&] { return catalog.headerNames(300); });
  lists.settings = ArchiveSession::Settings::readFrom(archive, reader);
  return lists;
}

}  // namespace

void AppModel::refreshAll() { refreshAllThen({}); }

void AppModel::refreshAllKeepingStatus(QString status) {
  setStatusLine(status);
  keptStatusLineVersion_ = statusLineVersion_;
  refreshAllThen([this, status = std::move(status), kept = ++keptStatuses_] {
    if (keptStatuses_ == kept) setStatusLine(status);
  });
}

void AppModel::refreshAllThen(std::function<void()> then) {
  if (!archive_ || !session_) return;
  const unsigned long long generation = sidebarReloads_.next();
  runOnArchive(
      *this,
      [generations = session_->generations()](MailArchive& archive, const ArchiveReader& reader) {
        return readSidebarLists(archive, reader, *generations);
      },
      [this, generation, then = std::move(then)](BackgroundOutcome<SidebarLists> outcome) mutable {
        if (!sidebarReloads_.isCurrent(generation) || !outcome.value) return;
        SidebarLists& lists = *outcome.value;
        setFolders(std::move(lists.folders));
        session_->setAccounts(std::move(lists.accounts), lists.generation);
        session_->setHolds(std::move(lists.holds), lists.generation);
        session_->setSmartFolders(std::move(lists.smartFolders), lists.generation);
        session_->setDuplicateAccountGroups(std::move(lists.duplicateAccountGroups), lists.generation);
        session_->setTags(std::move(lists.tags), lists.generation);
        setHeaderNames(std::move(lists.headerNames));
        session_->setSettings(std::move(lists.settings));
        accounts_->accountsReloaded();
        refreshLists(std::move(then));
        BootTiming::mark("refreshAll done");
      });
}

void AppModel::reloadSettings() {
  runOnArchive(
      *this,
      [](MailArchive& archive, const ArchiveReader& reader) { return ArchiveSession::Settings::readFrom(archive, reader); },
      [this](BackgroundOutcome<ArchiveSession::Settings> outcome) {
        if (outcome.value && session_) session_->setSettings(std::move(*outcome.value));
      });
}

void AppModel::refreshLists(std::function<void()> then) {
  if (!archive_) return;
  organisation_->loadStatsAndTimeline();
  organisation_->loadCachedSmartFolderCounts();
  search_->reloadMessagesThen(std::move(then));
  organisation_->refreshCounters();
  organisation_->refreshDiskUsage();
}

}  // namespace vb

#include "VellumboxApp/Model/ArchiveSession.h"


#include <exception>
#include <string>
#include <utility>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/ArchiveReader.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Foundation/Log.h"
#include "VellumboxApp/Model/MainThread.h"
#include "VellumboxApp/Model/QtText.h"

namespace vb {

namespace {

template <class Value, class Read>
void readInto(Value& value, const char* what, Read read) {
  try {
    value = read();
  } catch (const std::exception& error) {
    log::error("app", std::string("Reading ") + what + " failed: " + error.what());
  }
}

}  // namespace

void ArchiveChange::merge(const ArchiveChange& other) {
  messages.insert(other.messages.begin(), other.messages.end());
  erased.insert(other.erased.begin(), other.erased.end());
  anyMessage = anyMessage || other.anyMessage;
  organisation = organisation || other.organisation;
  counts = counts || other.counts;
  notes = notes || other.notes;
}

ArchiveSession::Readers ArchiveSession::Readers::of(MailArchive& archive) {
  return Readers{std::make_shared<const ArchiveReader>(archive), std::make_shared<const ArchiveReader>(archive)};
}

ArchiveSession::Settings ArchiveSession::Settings::readFrom(const MailArchive& archive, const ArchiveReader& reader) {
  const Catalog& catalog = reader.catalog();
  const auto stored = [&](const char* key) { return qtext(catalog.metaValue(key).value_or("")); };
  Settings settings;
  settings.manifest = archive.manifest();
  settings.folder = archive.folder();
  readInto(settings.imagePolicy, "the sender-picture policy", [&] { return MailArchive::senderImagePolicy(catalog); });
  readInto(settings.schedule, "the collection schedule", [&] { return MailArchive::syncSchedule(catalog); });
  readInto(settings.duplicateCopyPath, "the duplicate copy", [&] { return stored("duplicate_copy_path"); });
  readInto(settings.secondCopyLocation, "the second copy", [&] { return stored("second_copy_location"); });
  readInto(settings.procedureDocument, "the procedure", [&] { return stored("verfahrensdokumentation"); });
  return settings;
}

ArchiveSession::ArchiveSession(std::shared_ptr<MailArchive> archive, Readers readers, Settings settings)
    : archive_(std::move(archive)), readers_(std::move(readers)), settings_(std::move(settings)) {}

ArchiveSession::~ArchiveSession() { readers_ = Readers{}; }

void ArchiveSession::renewReaders(Readers readers) {
  expectMainThread(*this);
  readers_ = std::move(readers);
  emit readersRenewed();
}

void ArchiveSession::setSettings(Settings settings) {
  expectMainThread(*this);
  settings_ = std::move(settings);
  emit settingsChanged();
}

void ArchiveSession::setHolds(std::vector<LegalHold> holds, std::uint64_t generation) {
  expectMainThread(*this);
  if (holds_.land(std::move(holds), generation)) emit holdsChanged();
}

void ArchiveSession::setTags(std::vector<ArchiveTag> tags, std::uint64_t generation) {
  expectMainThread(*this);
  if (tags_.land(std::move(tags), generation)) emit tagsChanged();
}

void ArchiveSession::setSmartFolders(std::vector<SmartFolder> folders, std::uint64_t generation) {
  expectMainThread(*this);
  if (smartFolders_.land(std::move(folders), generation)) emit smartFoldersChanged();
}

void ArchiveSession::setSmartFolderCounts(const std::map<std::string, SmartFolderCount>& counts,
                                          std::uint64_t generation) {
  expectMainThread(*this);
  bool changed = false;
  for (const auto& [id, count] : counts) {
    std::uint64_t& landed = smartFolderCountGenerations_[id];
    if (generation < landed) continue;
    landed = generation;
    smartFolderCounts_[id] = count;
    changed = true;
  }
  if (changed) emit smartFolderCountsChanged();
}

void ArchiveSession::forgetSmartFolderCount(const std::string& id, std::uint64_t generation) {
  expectMainThread(*this);
  std::uint64_t& landed = smartFolderCountGenerations_[id];
  if (generation < landed) return;
  landed = generation;
  if (smartFolderCounts_.erase(id) != 0) emit smartFolderCountsChanged();
}

void ArchiveSession::setTotals(Totals totals, std::uint64_t generation) {
  expectMainThread(*this);
  if (totals_.land(std::move(totals), generation)) emit totalsChanged();
}

void ArchiveSession::setDiskFigures(DiskFigures figures, std::uint64_t generation) {
  expectMainThread(*this);
  if (diskFigures_.land(std::move(figures), generation)) emit diskFiguresChanged();
}

void ArchiveSession::setCounters(Counters counters, std::uint64_t generation) {
  expectMainThread(*this);
  if (counters_.land(std::move(counters), generation)) emit countersChanged();
}

void ArchiveSession::setAccounts(std::vector<AccountRow> accounts, std::uint64_t generation) {
  expectMainThread(*this);
  if (accounts_.land(std::move(accounts), generation)) emit accountsChanged();
}

void ArchiveSession::setDuplicateAccountGroups(std::vector<std::vector<AccountRow>> groups,
                                               std::uint64_t generation) {
  expectMainThread(*this);
  if (duplicateAccountGroups_.land(std::move(groups), generation)) emit duplicateAccountGroupsChanged();
}

void ArchiveSession::setJournalLength(std::int64_t length) {
  expectMainThread(*this);
  if (length <= journalLength_) return;
  journalLength_ = length;
  emit journalGrew();
}

void ArchiveSession::announce(const ArchiveChange& change, const QObject* origin) {
  expectMainThread(*this);
  if (!change.empty()) emit changed(change, origin);
}

}  // namespace vb

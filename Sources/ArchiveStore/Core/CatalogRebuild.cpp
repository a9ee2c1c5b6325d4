// Rebuilding the catalog from the packs: every pack's recovery index is read twice (blob
// lines, then message lines), each message is rebuilt from its record, checked against
// its digest and written back as catalog rows, and what only the journal knows (legal
// holds, notes, organisation) is replayed afterwards.
//
// What the rebuild keeps that a naive one would lose:
//   - messages keep the catalog ids they had (the recovery line, or the journal's
//     "message.ingested" entry, names it), so content keys and the erasure register,
//     both kept under message ids, still belong to their messages;
//   - dictionaries keep the numbers their file names carry, which the records cite;
//   - the new catalog is built beside the old one and swapped in only when complete, so
//     that a failure or a kill at any stage leaves a whole catalog in place (the next open
//     finishes a swap that was under way, or removes an unfinished new catalog);
//   - the old catalog's connection is closed before its files are moved aside;
//   - commits wait while the rebuild runs (the writer mutex is held throughout);
//   - a record left by a commit that failed after its recovery line was written never
//     takes the id or the place of a message that was stored: see abandonedRecords.
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <system_error>
#include <tuple>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/CatalogRebuildError.h"
#include "ArchiveStore/Core/CatalogRebuild.h"
#include "ArchiveStore/Core/DictionaryState.h"
#include "ArchiveStore/Core/PreparedMessage.h"
#include "ArchiveStore/Search/ArchiveOrganisation.h"
#include "ArchiveStore/Storage/ContentKeyStore.h"
#include "ArchiveStore/Storage/DictionaryTrainer.h"
#include "ArchiveStore/Storage/PackStore.h"
#include "ArchiveStore/Storage/RecoveryIndex.h"
#include "ArchiveStore/Storage/SolidBlock.h"
#include "Foundation/ErrorLine.h"
#include "Foundation/ProgressThrottle.h"
#include "Foundation/SQLiteDatabase.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/ISO8601.h"
#include "Foundation/FileIO.h"
#include "Foundation/Log.h"
#include "Foundation/SHA256.h"
#include "Foundation/StrictNumber.h"
#include "Foundation/TestPoint.h"
#include "MailCore/TransferEncoding.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace fs = std::filesystem;

namespace {

// A setting kept in the meta table whose journal entries carry its value in a detail.
struct JournalledSetting {
  AuditAction action;
  const char* subject;
  const char* detail;
  const char* key;
};
constexpr std::array journalledSettings{
    JournalledSetting{AuditAction::policyChanged, "organisational", "second_copy", "second_copy_location"},
    JournalledSetting{AuditAction::policyChanged, "organisational", "procedure", "verfahrensdokumentation"},
    JournalledSetting{AuditAction::policyChanged, "organisational", "timestamp_authority", "timestamp_authority"},
    JournalledSetting{AuditAction::integrityVerified, "periodic-control", "at", "last_control_at"},
    JournalledSetting{AuditAction::integrityVerified, "periodic-control", "by", "last_control_by"},
    JournalledSetting{AuditAction::policyChanged, "duplicate_copy", "path", "duplicate_copy_path"},
    JournalledSetting{AuditAction::policyChanged, "external-content", "encoded", "sender_image_policy"},
};
// What a duplicate-copy entry names when the path was cleared.
constexpr std::string_view clearedDuplicateCopyPath = "(cleared)";

constexpr std::int64_t progressEveryLines = 500;

// The entries of a folder whose extension is exactly `extension` (".pack"), sorted by
// file name. A folder that cannot be listed gives none.
std::vector<fs::path> listed(const fs::path& folder, const std::string& extension) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == extension) out.push_back(it->path());
  std::stable_sort(out.begin(), out.end(),
                   [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
  return out;
}

// The pack files, and the packs that are missing while their recovery index is there:
// their lines still name the messages they held. Sorted by file name.
std::vector<fs::path> listedPacks(const fs::path& folder) {
  std::vector<fs::path> packs = listed(folder, ".pack");
  for (const fs::path& index : listed(folder, ".idx")) {
    fs::path pack = index;
    pack.replace_extension(".pack");
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(pack, ec)) && !ec) packs.push_back(pack);
  }
  std::stable_sort(packs.begin(), packs.end(),
                   [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
  return packs;
}

// The number in a file name's stem ("00000002" of "00000002.pack"), when it is one.
std::optional<std::int64_t> stemNumber(const fs::path& file) {
  return parseInteger<std::int64_t>(file.stem().string());
}

// The pack ids of the listed packs: the name's number, else the previous id + 1.
std::vector<std::int64_t> packIDs(const std::vector<fs::path>& packs) {
  std::vector<std::int64_t> ids;
  std::int64_t previous = 0;
  for (const fs::path& p : packs) {
    std::int64_t id = stemNumber(p).value_or(previous + 1);
    ids.push_back(id);
    previous = id;
  }
  return ids;
}

}  // namespace

MessageFlagSet CatalogRebuild::flagSet(std::string_view text) {
  MessageFlagSet flags;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t space = text.find(' ', start);
    if (space == std::string_view::npos) space = text.size();
    std::string_view word = text.substr(start, space - start);
    if (!word.empty())
      if (auto flag = messageFlagFromRaw(word)) flags.insert(*flag);
    start = space + 1;
  }
  return flags;
}

namespace {

// "2026-03-05T14-07-09Z": the ISO 8601 time with its colons replaced.
std::string brokenStamp(Date at) {
  std::string stamp = iso8601::formatWholeSeconds(at);
  std::replace(stamp.begin(), stamp.end(), ':', '-');
  return stamp;
}

const std::array<std::string, 3> catalogSuffixes{"", "-wal", "-shm"};

// One message line that names an id: where its record is, and a fingerprint of its digest.
struct NamedLine {
  std::uint64_t digest = 0;
  std::int64_t id = 0;
  std::size_t pack = 0;  // position of the pack in the listing
  std::int64_t packID = 0;
  std::int64_t offset = 0;
};

std::uint64_t digestKey(const std::string& hash) { return std::hash<std::string>{}(hash); }

// (pack id, offset, id) of a record that a line names under an id it does not own.
using AbandonedRecord = std::tuple<std::int64_t, std::int64_t, std::int64_t>;

// The records whose lines name an id that belongs to another message.
//
// An id comes round again when the commit that had it failed after its record and line
// were written, or its batch rolled back (archives written before such ids were kept
// out of use): the catalog hands out the lowest free id above its rows. The message
// whose line names an id last, in pack order, is then the one that owns it; ids only
// grow over the packs and offsets in between. Lines of one message under one id (a
// second mailbox, a record written twice) all belong together.
//
// A message whose first attempt failed can also be stored again under a later id, so
// that one digest owns two ids. The journal's "message.ingested" entry, written only for
// a commit that succeeded, names the id that counts; `ingestedIDs` gives it for each
// digest fingerprint asked for that has one.
std::set<AbandonedRecord> abandonedRecords(
    std::vector<NamedLine> lines,
    const std::function<std::map<std::uint64_t, std::int64_t>(const std::set<std::uint64_t>&)>& ingestedIDs) {
  std::stable_sort(lines.begin(), lines.end(), [](const NamedLine& a, const NamedLine& b) {
    return std::make_tuple(a.id, a.pack, a.offset) < std::make_tuple(b.id, b.pack, b.offset);
  });
  // Each id's lines are now together; the owner's is the group's last.
  auto groupEnd = [&](std::size_t begin) {
    std::size_t end = begin;
    while (end < lines.size() && lines[end].id == lines[begin].id) ++end;
    return end;
  };
  std::vector<std::pair<std::uint64_t, std::int64_t>> owned;  // (digest, id), one per id
  for (std::size_t begin = 0; begin < lines.size(); begin = groupEnd(begin))
    owned.emplace_back(lines[groupEnd(begin) - 1].digest, lines[begin].id);

  std::map<std::uint64_t, std::set<std::int64_t>> idsOf;  // digests owning several ids
  {
    std::vector<std::pair<std::uint64_t, std::int64_t>> byDigest = owned;
    std::sort(byDigest.begin(), byDigest.end());
    for (std::size_t k = 1; k < byDigest.size(); ++k)
      if (byDigest[k].first == byDigest[k - 1].first) {
        idsOf[byDigest[k].first].insert(byDigest[k - 1].second);
        idsOf[byDigest[k].first].insert(byDigest[k].second);
      }
  }
  std::set<std::pair<std::uint64_t, std::int64_t>> losers;
  if (!idsOf.empty()) {
    std::set<std::uint64_t> contested;
    for (const auto& entry : idsOf) contested.insert(entry.first);
    const std::map<std::uint64_t, std::int64_t> ingested = ingestedIDs(contested);
    for (const auto& [digest, ids] : idsOf) {
      auto it = ingested.find(digest);
      // Without the journal's word every id stays; the first line in pack order wins.
      if (it == ingested.end() || !ids.count(it->second)) continue;
      for (std::int64_t id : ids)
        if (id != it->second) losers.emplace(digest, id);
    }
  }

  std::set<AbandonedRecord> abandoned;
  std::size_t group = 0;
  for (std::size_t begin = 0; begin < lines.size(); begin = groupEnd(begin), ++group)
    for (std::size_t k = begin, end = groupEnd(begin); k < end; ++k)
      if (lines[k].digest != owned[group].first || losers.count({lines[k].digest, lines[k].id}))
        abandoned.emplace(lines[k].packID, lines[k].offset, lines[k].id);
  return abandoned;
}

// The renames reach the disk; a folder that cannot be synchronised is no reason to leave
// the archive without a catalog.
void syncFolder(const fs::path& folder) noexcept {
  try {
    fileio::fsyncDirectory(folder);
  } catch (const std::exception& e) {
    log::warning("archive", std::string("could not synchronise the archive folder: ") + e.what());
  }
}

}  // namespace

std::string CatalogRebuild::freeStamp(const fs::path& folder, const std::string& prefix, Date at) {
  Date stampTime = at;
  std::string stamp;
  for (int attempt = 0;; ++attempt) {
    stamp = brokenStamp(stampTime);
    bool free = true;
    for (const std::string& suffix : catalogSuffixes) {
      std::error_code ec;
      if (fs::exists(fs::symlink_status(folder / (prefix + stamp + suffix), ec))) free = false;
    }
    if (free || attempt >= 3600) break;
    stampTime = Date{stampTime.secondsSince1970 + 1};
  }
  return stamp;
}

namespace {

// The new catalog while it is built, and once it is complete and closed, waiting for the
// swap. Until the swap the old catalog stays in place and in use.
constexpr const char* rebuildingName = "catalog.sqlite.rebuilding";
constexpr const char* rebuiltName = "catalog.sqlite.rebuilt";

bool isPresent(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Removes an unfinished new catalog and its side files; whether there was one.
bool removeUnfinishedCatalog(const fs::path& folder) {
  bool found = false;
  for (const std::string& suffix : catalogSuffixes) {
    const fs::path file = folder / (rebuildingName + suffix);
    if (!isPresent(file)) continue;
    found = true;
    std::error_code ec;
    fs::remove(file, ec);
    if (ec) throw CatalogRebuildError::newCatalogNotCreated("cannot remove " + file.filename().string() + ": " + ec.message());
  }
  if (found) syncFolder(folder);
  return found;
}

// Puts the complete new catalog in the place of the old one, which stays beside it as
// "catalog.sqlite.broken-<stamp>" with its side files. No connection may be open on either.
// "catalog.sqlite" names the old catalog or the new one at every moment: the old main file
// is linked to its broken name (moved, where the file system has no hard links), its side
// files follow, and one rename puts the new one over it. A kill on the way leaves the new
// catalog under its waiting name, and the next open does the swap again.
void swapInRebuiltCatalog(const fs::path& folder, Date startedAt) {
  const fs::path current = folder / "catalog.sqlite";
  const std::string broken = "catalog.sqlite.broken-" + CatalogRebuild::freeStamp(folder, "catalog.sqlite.broken-", startedAt);
  if (isPresent(current) && ::link(current.c_str(), (folder / broken).c_str()) != 0) {
    std::string error;
    if (!fileio::renameWithoutReplacing(current, folder / broken, error))
      throw CatalogRebuildError::oldCatalogNotMoved("catalog.sqlite: " + error);
  }
  for (const std::string suffix : {"-wal", "-shm"}) {
    if (!isPresent(current.string() + suffix)) continue;
    std::string error;
    if (!fileio::renameWithoutReplacing(current.string() + suffix, folder / (broken + suffix), error))
      throw CatalogRebuildError::oldCatalogNotMoved("catalog.sqlite" + suffix + ": " + error);
  }
  testpoint::reach("rebuild.old-catalog-aside");
  if (::rename((folder / rebuiltName).c_str(), current.c_str()) != 0)
    throw CatalogRebuildError::oldCatalogNotMoved(std::string("catalog.sqlite: ") + std::strerror(errno));
  syncFolder(folder);
}

// A rebuild stopped by a full disk, in one line: the old catalog was never touched.
fileio::IOError outOfSpace(const std::exception& error) {
  log::error("archive", std::string("the catalog rebuild ran out of space: ") + error.what());
  return fileio::IOError("the catalog was not rebuilt; the archive keeps the catalog it had", ENOSPC);
}

// The note of a record or line that could not be restored: the failure's own message.
MailArchive::RebuildProgress::Note skippedNote(const std::exception& error) {
  const auto* translatable = dynamic_cast<const TranslatableError*>(&error);
  return {MailArchive::RebuildProgress::NoteKind::recordSkipped,
          translatable ? translatable->message() : LocalizedMessage("%@", error.what())};
}

}  // namespace

// Rebuilding

CatalogRebuild::Progress CatalogRebuild::run(const ProgressCallback& callback, const CancellationToken& cancel) {
  if (archive_.readOnly_) throw ArchiveError::readOnly();
  // Commits, flushes and seals wait until the rebuild is done.
  std::unique_lock writer(archive_.writerMutex_);
  archive_.writerMutex_.assertHeld();
  // A running import keeps its log row, mailbox ids and checkpointer on the catalog until
  // it has ended, also between its batches: replacing the catalog under it would leave it
  // writing rows that no longer exist through a connection that is gone. The rebuild waits
  // for it (letting go of the writer meanwhile); imports that would begin wait for the rebuild.
  // A cancel ends the wait too: an import can take hours.
  if (archive_.importsRunning_ > 0) {
    ++archive_.rebuildsWaiting_;
    testpoint::reach("rebuild.waiting-for-imports");
    while (!archive_.importsChanged_.wait_for(writer, std::chrono::milliseconds(100), [&] {
      archive_.writerMutex_.assertHeld();
      return archive_.importsRunning_ == 0 || cancel.isCancelled();
    })) {
    }
    --archive_.rebuildsWaiting_;
    archive_.importsChanged_.notify_all();
    cancel.throwIfCancelled();
  }

  Progress progress;
  auto report = [&] {
    progress.attachments = attachmentRows_;
    if (callback) callback(progress);
  };

  const std::vector<fs::path> packFiles = listedPacks(archive_.packsFolder());
  const std::vector<std::int64_t> ids = packIDs(packFiles);
  progress.packsTotal = static_cast<std::int64_t>(packFiles.size());
  report();

  // Queued solid-block members exist only as rows of the old catalog: they are written
  // out first, or the rebuild does not start. Pack bytes and recovery lines reach the
  // disk, so the indexes read below are complete.
  archive_.flushSolidBlockLocked();
  archive_.synchronizeStorageLocked();
  archive_.closeRecoveryIndexLocked();
  archive_.packs_->flush();
  archive_.packs_->invalidateCache();

  cancel.throwIfCancelled();
  // A damaged erasure register is built anew before the rebuild reads it: what it said is
  // in the journal and the catalog in use. So is one a key store's repair at this opening
  // copied only in part.
  if ((archive_.keyStoreRepair_ && !archive_.erasureRegisterRebuiltAtOpen_) ||
      !archive_.keys_->erasureRegisterIsWhole())
    registerRebuilt_ = archive_.repairErasureRegisterLocked(*archive_.catalog_);
  // The old catalog's dictionaries are the intact copies of damaged dictionary files.
  saveDictionariesOf(*archive_.catalog_);
  saveMetaOf(*archive_.catalog_);
  saveStateOf(*archive_.catalog_);
  // The rebuild takes the journal as it is, but lets no mail go on entries the opening
  // would not act on: past a break, another copy's, or beyond what its seals and the old
  // catalog's marker hold (JournalGround.h).
  {
    const Catalog* replaced = replacedCatalog();
    const std::optional<MailArchive::JournalMarker> marker =
        replaced ? MailArchive::journalMarker(*replaced) : std::nullopt;
    MailArchive::JournalAssessment assessed = archive_.assessJournal(marker);
    ground_ = assessed.ground;
    if (assessed.shortfall) setAsideBecause_ = assessed.shortfall->summary();
    else if (assessed.reading.brokenAt)
      setAsideBecause_ = "its chain does not verify from entry " + std::to_string(*assessed.reading.brokenAt);
    for (const ChainSeal& seal : archive_.sealsTheJournalLacks(assessed.reading, assessed.reading.seals))
      sealsGivenUp_.push_back(seal);
  }
  const Date startedAt = Date::now();
  // The new catalog is built beside the old one, which serves until the swap: a failure or
  // a kill before it leaves the archive with the catalog it had.
  std::unique_ptr<Catalog> building = createBuildingCatalog();
  AuditEntry::Details finished;
  try {
    archive_.journal_->append(AuditAction::policyChanged, std::string("catalog"),
                              {{"action", "rebuild started"}, {"packs", std::to_string(progress.packsTotal)}});
    testpoint::reach("rebuild.started");
    finished = restoreInto(*building, packFiles, ids, progress, report, cancel);
    archive_.noteSealsLeftBehind(finished);
    if (const std::optional<std::string> aside = ground_.setAsideText())
      finished[JournalGround::setAsideKey] = *aside;
    completeBuildingCatalog(std::move(building));
  } catch (const std::exception& e) {
    building.reset();
    try {
      removeUnfinishedCatalog(archive_.folder_);
      std::error_code ec;
      fs::remove(archive_.folder_ / rebuiltName, ec);
    } catch (const std::exception& removal) {
      log::warning("archive", std::string("the unfinished new catalog could not be removed: ") + removal.what());
    }
    // A cancel and a refusal journal their own end.
    const auto* refused = dynamic_cast<const CatalogRebuildError*>(&e);
    if (!dynamic_cast<const OperationCancelled*>(&e) &&
        !(refused && refused->kind() == CatalogRebuildError::Kind::noContentKeys))
      journalFailure(isNoSpaceError(e) ? std::string("the disk is full") : errorLine(e));
    if (isNoSpaceError(e)) throw outOfSpace(e);
    throw;
  }
  testpoint::reach("rebuild.built");
  installRebuiltCatalog(startedAt);
  testpoint::reach("rebuild.swapped");
  // The new catalog's search index has this build's layout: the manifest says so at once,
  // so that an earlier version no longer writes rows of its own layout into it.
  archive_.raiseFormatVersionWithSearchIndex();
  // An erasure finished by the rebuild also reaches the old catalog just set aside.
  if (std::any_of(progress.remarks.begin(), progress.remarks.end(),
                  [](const Progress::Note& note) {
                    return note.kind == Progress::NoteKind::erasureCompleted ||
                           note.kind == Progress::NoteKind::erasureApplied;
                  }))
    archive_.reachKeptCopiesLocked(finished);

  activateRestoredDictionary();
  archive_.appendablePackIDLocked();
  archive_.journal_->append(AuditAction::policyChanged, std::string("catalog"), finished);
  // Seals it names as left behind count only under a seal of the archive's key over the
  // entry that names them: sealed now, so that a line written by hand cannot say as much.
  if (finished.count(JournalFacts::sealsLeftBehindKey)) {
    try {
      archive_.sealAfterRebuildLocked();
    } catch (const std::exception& e) {
      log::warning("archive", std::string("the rebuild's entry could not be sealed: ") + e.what());
    }
  }
  try {
    archive_.catalog_->db().run("DELETE FROM meta WHERE key = ?", {std::string(unjournalledEndKey)});
  } catch (const std::exception& e) {
    // The next open would journal the end a second time; the catalog is complete either way.
    log::warning("archive", std::string("the rebuild's end could not be marked as journalled: ") + e.what());
  }
  return progress;
}

AuditEntry::Details CatalogRebuild::restoreInto(Catalog& catalog, const std::vector<fs::path>& packFiles,
                                                const std::vector<std::int64_t>& ids, Progress& progress,
                                                const std::function<void()>& report,
                                                const CancellationToken& cancel) {
  catalog.setMeta(rebuiltAtKey, iso8601::formatWholeSeconds(Date::now()));

  // Dictionaries, under the numbers their file names carry.
  std::int64_t dictionaries = restoreDictionaryRows(catalog, progress);
  progress.note = {Progress::NoteKind::dictionariesRestored, LocalizedMessage("%@ dictionaries restored", dictionaries)};
  report();

  // Ids the messages had before: from the lines that carry them, and from the journal
  // for lines written without. No new id takes one the journal names.
  readJournalledIngests();
  RebuildIDs known;
  if (!ingests_.empty()) known.highest = ingests_.back().id;
  std::unordered_set<std::string> withoutID;
  std::vector<NamedLine> namedLines;
  std::set<NamedRecord> namedRecords;

  unnamedBlobs_ = {&ids, &namedRecords, std::nullopt};
  struct ForgetSearch {
    UnnamedBlobSearch& search;
    ~ForgetSearch() { search = {}; }
  } forgetSearch{unnamedBlobs_};

  // Whether a blob's record could not be read: a message citing a missing blob is then
  // one that cannot be read, and keeps its row.
  bool blobsUnreadable = false;

  // First pass: the blobs, so that a message may cite a blob of a later pack.
  for (std::size_t i = 0; i < packFiles.size(); ++i) {
    const std::int64_t packID = ids[i];
    catalog.db().run("INSERT OR IGNORE INTO pack(id, name, created_at) VALUES(?, ?, ?)",
                     {packID, Catalog::packFileName(packID), Date::now().secondsSince1970});
    catalog.beginBatch();
    try {
      RecoveryIndex::read(packFiles[i], [&](const RecoveryIndex::Entry& entry) {
        if (entry.kind == RecoveryIndex::Kind::message) {
          if (entry.messageID && *entry.messageID > 0) {
            known.highest = std::max(known.highest, *entry.messageID);
            namedLines.push_back({digestKey(entry.hash), *entry.messageID, i, packID, entry.offset});
          } else {
            withoutID.insert(entry.hash);
          }
          return;
        }
        namedRecords.emplace(packID, entry.offset, -1);
        PackStore::RawRecord raw;
        try {
          raw = archive_.packs_->read(PackLocation{packID, entry.offset, 0, 0});
        } catch (const std::exception& e) {
          ++progress.skipped;
          ++skippedBlobLines_;
          if (readFailure(e)) blobsUnreadable = true;
          return;
        }
        // A blob stored twice (its first catalog row was lost to a crash before the
        // commit) keeps its first readable record.
        if (catalog.blob(entry.hash)) return;
        const PackLocation location{packID, entry.offset,
                                    PackStore::headerSize + static_cast<std::int64_t>(raw.payload.size()),
                                    raw.originalLength};
        catalog.insertBlob(entry.hash, entry.contentHash, location, raw.flags.rawValue, raw.dictionaryID,
                           entry.recipe, entry.encodedSize);
        ++progress.blobs;
      });
      catalog.commitBatch();
    } catch (...) {
      catalog.rollbackBatch();
      throw;
    }
  }
  // The id that counts for a digest is the latest the journal names for it.
  if (!withoutID.empty())
    for (const JournalledIngest& ingest : ingests_)
      if (const std::string hash = ingest.hash(); withoutID.count(hash))
        known.journalled[hash] = ingest.id;
  const std::set<AbandonedRecord> abandoned =
      abandonedRecords(std::move(namedLines), [&](const std::set<std::uint64_t>& digests) {
        std::map<std::uint64_t, std::int64_t> ids;
        for (const JournalledIngest& ingest : ingests_)
          if (const std::uint64_t key = digestKey(ingest.hash()); digests.count(key))
            ids[key] = ingest.id;
        return ids;
      });
  report();

  // The journal, not the key store's register, says which messages were erased: a
  // register restored from a backup or damaged must not bring one back.
  confirmedErasures_ = archive_.journalConfirmedErasures(std::nullopt, nullptr, &ground_);
  returnedKeys_.clear();

  // Second pass: the messages. Lines of abandoned records wait until every owned record
  // is back.
  std::map<std::string, std::int64_t> accountIDs;
  std::map<std::string, std::int64_t> folderIDs;
  std::vector<std::pair<RecoveryIndex::Entry, std::int64_t>> waiting;
  std::int64_t lastPack = 0;
  // A line that cannot be restored is counted and passed over; the others still come back.
  // A record counts as named only by a line that restored it, or that failed for a reason
  // of the message itself (its key): a damaged line (a wrong digest, offset or member) must
  // not hide an intact record from the walk over the packs below.
  std::vector<UnreadableLine> unreadable;
  auto restoreLine = [&](const RecoveryIndex::Entry& line, std::int64_t packID) {
    const RecoveryIndex::Entry entry = heldAgainstRecords(line, true);
    const NamedRecord record{packID, entry.offset, entry.blockMember.value_or(-1)};
    try {
      // A line that only adds a mailbox to a message already back is no message of its own.
      if (restore(entry, packID, catalog, accountIDs, folderIDs, known)) ++progress.messages;
      namedRecords.insert(record);
    } catch (const std::exception& e) {
      std::optional<std::string> cause = readFailure(e);
      // An attachment no pack holds any more (its pack is gone, or cut short) leaves the
      // message itself whole in its own pack: it is kept without its text, and said so.
      if (const auto* archiveError = dynamic_cast<const ArchiveError*>(&e);
          !cause && archiveError && archiveError->kind() == ArchiveError::Kind::blobMissing)
        cause = blobsUnreadable ? "an attachment it cites could not be read"
                                : "an attachment it cites is in no pack file (its pack is missing)";
      if (cause) {
        unreadable.push_back({entry, packID, std::move(*cause)});
        return;
      }
      ++progress.skipped;
      progress.note = skippedNote(e);
      linesFailed_.insert(entry.hash);
      if (!dynamic_cast<const PackError*>(&e)) namedRecords.insert(record);
    }
  };
  // Reports within a pack come at most every few hundred lines and every tenth of a second.
  ProgressThrottle lineReports;
  std::int64_t linesRead = 0;
  // Stops between two packs, or inside one after the lines read so far are committed.
  const auto stopIfCancelled = [&] {
    if (!cancel.isCancelled()) return;
    archive_.journal_->append(AuditAction::policyChanged, std::string("catalog"),
                              {{"action", "rebuild cancelled"},
                               {"packs_done", std::to_string(progress.packsDone)},
                               {"messages", std::to_string(progress.messages)}});
    cancel.throwIfCancelled();
  };
  for (std::size_t i = 0; i < packFiles.size(); ++i) {
    stopIfCancelled();
    const std::int64_t packID = ids[i];
    lastPack = packID;
    catalog.beginBatch();
    try {
      progress.unreadableLines += RecoveryIndex::read(packFiles[i], [&](const RecoveryIndex::Entry& entry) {
        if (entry.kind != RecoveryIndex::Kind::message) return;
        if (entry.messageID && abandoned.count({packID, entry.offset, *entry.messageID})) {
          waiting.emplace_back(entry, packID);
          return;
        }
        restoreLine(entry, packID);
        if (++linesRead % progressEveryLines == 0) {
          if (lineReports.due()) report();
          if (cancel.isCancelled()) throw OperationCancelled(OperationCancelled::Kind::cancelled);
        }
      });
      catalog.commitBatch();
    } catch (const OperationCancelled&) {
      catalog.commitBatch();
      stopIfCancelled();
      throw;
    } catch (...) {
      catalog.rollbackBatch();
      throw;
    }
    ++progress.packsDone;
    report();
    testpoint::reach("rebuild.pack-restored");
  }

  // An abandoned record whose message came back from another record is a copy of a
  // failed attempt: its line adds nothing. Otherwise it is the only copy there is, and
  // comes back: under its id where no message owns it, else under a new one, provided
  // its own key still opens it.
  if (!waiting.empty()) {
    catalog.beginBatch();
    try {
      for (const auto& [entry, packID] : waiting) {
        auto rows = catalog.db().query(
            "SELECT pack_id, pack_offset FROM message WHERE sha256 = ? AND pack_id IS NOT NULL", {entry.hash});
        if (!rows.empty() && (rows.front().integer("pack_id") != packID ||
                              rows.front().integer("pack_offset") != entry.offset)) {
          log::info("archive", "recovery line of an abandoned copy of " + entry.hash.substr(0, 12) + " passed over");
          namedRecords.emplace(packID, entry.offset, entry.blockMember.value_or(-1));
          continue;
        }
        restoreLine(entry, packID);
      }
      catalog.commitBatch();
    } catch (...) {
      catalog.rollbackBatch();
      throw;
    }
    report();
  }

  // Records that no readable line names, found from the packs' own record headers.
  catalog.beginBatch();
  try {
    progress.recoveredWithoutLine =
        recoverUnnamedRecords(ids, namedRecords, catalog, accountIDs, folderIDs, known);
    progress.messages += progress.recoveredWithoutLine;
    keepUnreadableRows(unreadable, catalog, progress, accountIDs, folderIDs, known);
    keepJournalledRows(catalog, progress, accountIDs, folderIDs, known);
    fileMendedMessages(catalog, accountIDs, folderIDs);
    closeMissingPacks(catalog);
    journalUnrecordedMessages(catalog);
    catalog.commitBatch();
  } catch (...) {
    catalog.rollbackBatch();
    throw;
  }
  report();

  // Not one encrypted message opened: the key store is lost or unreadable, and a catalog
  // built without it would hide every message behind an empty row. The old one stays.
  progress.keysUnreadable = messagesWithoutKey_;
  if (messagesWithoutKey_ + recordsNotOpened_ > 0 && messagesOpened_ == 0) {
    archive_.journal_->append(AuditAction::policyChanged, std::string("catalog"),
                              {{"action", "rebuild refused"},
                               {"reason", "no content key could be read from keys/content-keys.sqlite"},
                               {"messages_without_key", std::to_string(messagesWithoutKey_)}});
    throw CatalogRebuildError::noContentKeys(messagesWithoutKey_ + recordsNotOpened_);
  }

  // The highest pack any row names, also one whose file is missing (closed above): new
  // records never go to a number below it.
  for (const Catalog::PackEntry& pack : catalog.packs()) lastPack = std::max(lastPack, pack.id);
  catalog.setCurrentPack(lastPack > 0 ? lastPack : 1);
  if (catalog.supportsFTS()) {
    try {
      catalog.db().run("INSERT INTO message_fts(message_fts) VALUES('optimize')");
    } catch (const std::exception& e) {
      log::warning("archive", std::string("search index optimisation after a rebuild failed: ") + e.what());
    }
  }

  // What only the journal knows.
  progress.holds = restoreHolds(catalog);
  restoreOrganisation(catalog, progress);
  progress.notes = archive_.restoreNotes(catalog);
  archive_.restoreScheduleRecord(catalog, oldMeta_);
  restoreRecordedSettings(catalog);
  // An erasure whose pending record went with the old catalog is finished here, before the
  // message it names can be seen again; the journal names it.
  archive_.writerMutex_.assertHeld();  // called by run()
  const std::vector<std::string> completedErasures = archive_.completeJournalledErasuresLocked(catalog, ground_);
  const std::string erasedAgain = archive_.destroyReturnedKeysLocked(returnedKeys_, catalog);
  keepAgainstEntriesSetAside(catalog, progress);
  keepUnjournalledState(catalog, progress);
  keepHoldLinks(catalog, progress);
  progress.attachments = catalog.db().scalar("SELECT COUNT(*) FROM attachment").intValue().value_or(0);

  catalog.bumpMutationGeneration();
  using NoteKind = Progress::NoteKind;
  std::vector<Progress::Note>& remarks = progress.remarks;
  remarks.clear();
  if (setAsideBecause_) {
    std::string kept;
    if (!keptMessages_.empty()) kept = "message(s) " + namedIDs(keptMessages_);
    if (!keptHolds_.empty()) {
      std::string names;
      for (const std::string& name : keptHolds_) names += (names.empty() ? "\u201C" : ", \u201C") + name + "\u201D";
      kept += (kept.empty() ? "" : "; ") + std::string("legal hold(s) ") + names + " kept active";
    }
    std::string givenUp;
    for (const ChainSeal& seal : sealsGivenUp_)
      givenUp += (givenUp.empty() ? "" : ", ") + std::string("seal ") + std::to_string(seal.sealNumber) +
                 " (entries up to " + std::to_string(seal.entryCount) + ", " + std::to_string(seal.messageCount) +
                 " messages)";
    remarks.push_back(
        {NoteKind::entriesSetAside,
         LocalizedMessage("The audit journal was taken as it is, but %1$@: its entries %2$@ grounded no erasure and no "
                          "release. Kept that only those entries would have erased or released: %3$@. Given up: "
                          "what the newer seals signed beyond the journal: %4$@.",
                          *setAsideBecause_, ground_.setAsideText().value_or("\u2014"),
                          kept.empty() ? std::string("nothing") : kept,
                          givenUp.empty() ? std::string("nothing") : givenUp)});
  }
  if (keyStoreNote_)
    remarks.push_back({NoteKind::keyStoreDamaged, LocalizedMessage("The content-key store was damaged: %@", *keyStoreNote_)});
  if (registerRebuilt_)
    remarks.push_back({NoteKind::erasureRegisterRebuilt,
                       LocalizedMessage("The erasure register in keys/content-keys.sqlite was damaged; it was built "
                                        "anew from the journal (entries: %@)",
                                        *registerRebuilt_)});
  if (progress.keysUnreadable > 0) {
    std::sort(withoutKeyIDs_.begin(), withoutKeyIDs_.end());
    remarks.push_back({NoteKind::keysUnreadable,
                       LocalizedMessage("Messages whose content key cannot be read from keys/content-keys.sqlite, "
                                        "which lacks it or holds it damaged: %2$@ (%1$@ in all). They were not erased "
                                        "and stay in the catalog without their text: merge a backup of this "
                                        "archive\u2019s key store into it (Archive \u25B8 Merge Key Store "
                                        "Backup\u2026, or \u201Cvellumbox merge-keys\u201D), which brings their text "
                                        "back.",
                                        progress.keysUnreadable, namedIDs(withoutKeyIDs_))});
  }
  if (!unjournalledHolds_.empty()) {
    std::string names;
    for (const std::string& name : unjournalledHolds_) names += (names.empty() ? "\u201C" : ", \u201C") + name + "\u201D";
    remarks.push_back({NoteKind::holdsNotJournalled,
                       LocalizedMessage("The journal does not record these legal holds of the replaced catalog: %@ "
                                        "(entries were cut from its end). They were kept as that catalog had them "
                                        "and journalled again; check that they cover what they should.",
                                        names)});
  }
  if (!unjournalledErasures_.empty()) {
    std::string ids;
    for (std::int64_t id : unjournalledErasures_) ids += (ids.empty() ? "" : ", ") + std::to_string(id);
    remarks.push_back({NoteKind::erasuresNotJournalled,
                       LocalizedMessage("The replaced catalog showed message(s) %@ as erased, but neither the journal "
                                        "nor the erasure register records their erasure, so they are not erased in "
                                        "the rebuilt catalog: erase them again if that is still wanted.",
                                        ids)});
  }
  if (!mended_.empty()) {
    std::vector<std::int64_t> ids;
    for (const std::string& hash : mended_) {
      if (keptWithoutRecord_.count(hash)) continue;
      if (std::optional<std::int64_t> id = catalog.db().scalar("SELECT id FROM message WHERE sha256 = ?", {hash}).intValue())
        ids.push_back(*id);
    }
    std::sort(ids.begin(), ids.end());
    progress.linesMended = static_cast<std::int64_t>(ids.size());
    if (!ids.empty())
      remarks.push_back({NoteKind::linesMended,
                         LocalizedMessage("Messages whose recovery-index line is missing, or names another mailbox or "
                                          "retention class than the journal and the replaced catalog record: %2$@ "
                                          "(%1$@ in all). They keep the retention class and the mailboxes recorded "
                                          "there; check them, and run Deep Verify, which names the damaged lines.",
                                          progress.linesMended, namedIDs(ids))});
  }
  if (!heldBackIDs_.empty()) {
    std::sort(heldBackIDs_.begin(), heldBackIDs_.end());
    std::string names;
    for (const std::string& name : heldBackHolds_) names += (names.empty() ? "\u201C" : ", \u201C") + name + "\u201D";
    remarks.push_back({NoteKind::heldBack,
                       LocalizedMessage("Messages held back by legal holds (%3$@) whose criteria cannot be tested on "
                                        "them, since their text or their mailbox could not be read: %2$@ (%1$@ in "
                                        "all). They stay held until a rebuild can read them.",
                                        progress.heldBack, namedIDs(heldBackIDs_), names)});
  }
  for (const auto& [where, count] : unreadableRecords_)
    remarks.push_back({NoteKind::recordsUnreadable,
                       count == 1 ? LocalizedMessage("1 message in %1$@ could not be read: %2$@. It stays in the "
                                                     "catalog without its text: once the pack file can be read again "
                                                     "(restore it from a backup of this archive, or move the archive "
                                                     "off the failing disk), rebuild the catalog again to read it.",
                                                     where.first, where.second)
                                  : LocalizedMessage("%1$@ messages in %2$@ could not be read: %3$@. They stay in the "
                                                     "catalog without their text: once the pack file can be read again "
                                                     "(restore it from a backup of this archive, or move the archive "
                                                     "off the failing disk), rebuild the catalog again to read them.",
                                                     count, where.first, where.second)});
  if (!erasedAgain.empty())
    remarks.push_back({NoteKind::erasureApplied,
                       LocalizedMessage("The key store held the keys of message(s) %@, whose erasure the journal "
                                        "records (a key store restored from a backup): they were destroyed again "
                                        "and the messages stay erased",
                                        erasedAgain)});
  for (const std::string& ids : completedErasures)
    remarks.push_back({NoteKind::erasureCompleted,
                       LocalizedMessage("An erasure the journal records as begun, whose record was lost with the "
                                        "catalog, has been completed: message(s) %@ erased",
                                        ids)});
  if (progress.dictionariesDamaged > 0)
    remarks.push_back({NoteKind::dictionariesDamaged,
                       LocalizedMessage("%@ dictionary files are damaged and no intact copy exists; messages "
                                        "compressed with them cannot be restored",
                                        progress.dictionariesDamaged)});
  if (progress.unreadableLines > 0)
    remarks.push_back({NoteKind::linesUnreadable,
                       LocalizedMessage("%@ recovery-index lines were damaged and could not be read",
                                        progress.unreadableLines)});
  if (recoveredToOwnMailbox_ > 0)
    remarks.push_back({NoteKind::recoveredWithoutLine,
                       LocalizedMessage("%@ messages that no recovery-index line named were found in the pack files "
                                        "and restored to the mailboxes the journal and the replaced catalog record",
                                        recoveredToOwnMailbox_)});
  if (const std::int64_t unplaced = progress.recoveredWithoutLine - recoveredToOwnMailbox_; unplaced > 0)
    remarks.push_back({NoteKind::recoveredWithoutLine,
                       LocalizedMessage("%1$@ messages that no recovery-index line named were found in the pack files "
                                        "and restored to the mailbox \"%2$@\" of the account \"%3$@\", since their "
                                        "own mailbox is unknown",
                                        unplaced, recoveredMailbox, recoveredMailbox)});
  if (progress.skipped > 0) {
    // Lines, not messages: every message the journal records as stored has its row.
    const std::int64_t messageLines = progress.skipped - skippedBlobLines_;
    const std::string reason = progress.note.kind == NoteKind::recordSkipped ? progress.note.text() : "";
    if (messageLines == 0)
      remarks.push_back({NoteKind::linesSkipped,
                         LocalizedMessage("Recovery-index lines skipped: %@. They name attachment records that could "
                                          "not be read; the messages citing them are kept without their text, as "
                                          "said above.",
                                          progress.skipped)});
    else
      remarks.push_back({NoteKind::linesSkipped,
                         LocalizedMessage("Recovery-index lines skipped: %1$@ (attachment records that could not be "
                                          "read: %2$@; messages that could not be restored from them: %3$@, the last "
                                          "because: %4$@). Every message the journal records as stored is in the "
                                          "catalog, those without their text counted above.",
                                          progress.skipped, skippedBlobLines_, messageLines, reason)});
  }
  if (!accountsToSetUpAgain_.empty()) {
    std::string names;
    for (const std::string& name : accountsToSetUpAgain_) names += (names.empty() ? "\"" : ", \"") + name + "\"";
    remarks.push_back({NoteKind::accountsToSetUpAgain,
                       LocalizedMessage("Accounts collected from a mail server came back without their server and "
                                        "user name, which only the lost catalog held: set each up again to collect "
                                        "from it (%@)",
                                        names)});
  }
  if (progress.dictionariesRepaired > 0)
    remarks.push_back({NoteKind::dictionariesRepaired,
                       LocalizedMessage("%@ damaged or missing dictionary files were replaced by their intact copy",
                                        progress.dictionariesRepaired)});

  AuditEntry::Details finished{{"action", "rebuild finished"},
                               {"messages", std::to_string(progress.messages)},
                               {"blobs", std::to_string(progress.blobs)},
                               {"skipped", std::to_string(progress.skipped)},
                               {"unreadable_lines", std::to_string(progress.unreadableLines)},
                               {"recovered_without_line", std::to_string(progress.recoveredWithoutLine)},
                               {"recovered_to", recoveredMailbox},
                               {"dictionaries_repaired", std::to_string(progress.dictionariesRepaired)},
                               {"dictionaries_damaged", std::to_string(progress.dictionariesDamaged)},
                               {"smartFolders", std::to_string(progress.smartFolders)},
                               {"tags", std::to_string(progress.tags)}};
  if (progress.keysUnreadable > 0) finished["without_key"] = std::to_string(progress.keysUnreadable);
  if (progress.holdsNotJournalled > 0) finished["holds_not_journalled"] = std::to_string(progress.holdsNotJournalled);
  if (progress.erasuresNotJournalled > 0)
    finished["erasures_not_journalled"] = std::to_string(progress.erasuresNotJournalled);
  if (progress.recordsUnreadable > 0) finished["unreadable_records"] = std::to_string(progress.recordsUnreadable);
  if (progress.linesMended > 0) finished["lines_mended"] = std::to_string(progress.linesMended);
  if (progress.heldBack > 0) finished["held_back"] = std::to_string(progress.heldBack);
  if (!erasedAgain.empty()) finished["erased_again"] = erasedAgain;
  finished["attachments"] = std::to_string(progress.attachments);
  // Until the entry is written: an open after a kill between the swap and the entry
  // writes it from here.
  catalog.setMeta(unjournalledEndKey, nlohmann::json(finished).dump());
  return finished;
}

std::unique_ptr<Catalog> CatalogRebuild::createBuildingCatalog() {
  const fs::path& folder = archive_.folder_;
  // A folder where nothing can be created or renamed (write-protected, immutable) is found
  // out before anything is built.
  {
    const fs::path probe = folder / "catalog.sqlite.rebuild-probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw CatalogRebuildError::oldCatalogNotMoved(std::string("archive folder: ") + std::strerror(errno));
    ::close(fd);
    ::unlink(probe.c_str());
  }
  // What an earlier rebuild left unfinished goes; a complete one waiting for its swap is
  // older than the packs read now.
  removeUnfinishedCatalog(folder);
  std::error_code ec;
  fs::remove(folder / rebuiltName, ec);
  try {
    return std::make_unique<Catalog>(folder / rebuildingName, false);
  } catch (const std::exception& e) {
    removeUnfinishedCatalog(folder);
    if (isNoSpaceError(e)) throw outOfSpace(e);
    log::error("archive", std::string("the new catalog could not be created: ") + e.what());
    throw CatalogRebuildError::newCatalogNotCreated(errorLine(e));
  }
}

void CatalogRebuild::completeBuildingCatalog(std::unique_ptr<Catalog> building) {
  // Out of write-ahead mode the whole catalog is in its main file, so that it can be
  // renamed alone; the open under its final name turns the mode back on.
  building->db().execute("PRAGMA journal_mode=DELETE");
  building.reset();
  const fs::path& folder = archive_.folder_;
  if (::rename((folder / rebuildingName).c_str(), (folder / rebuiltName).c_str()) != 0)
    throw CatalogRebuildError::newCatalogNotCreated(std::string("cannot complete the new catalog: ") +
                                                    std::strerror(errno));
  syncFolder(folder);
}

void CatalogRebuild::installRebuiltCatalog(Date startedAt) {
  archive_.writerMutex_.assertHeld();  // called by run()
  const fs::path current = archive_.folder_ / "catalog.sqlite";
  // The old connection is set aside before its files move: readers may still be reading
  // it, and it must neither checkpoint into nor delete side files by their names, which by
  // then belong to the new catalog.
  try {
    archive_.catalog_->db().checkpoint();
  } catch (const std::exception& e) {
    log::warning("archive", std::string("checkpoint of the old catalog failed: ") + e.what());
  }
  archive_.adoptCatalog(nullptr);
  try {
    swapInRebuiltCatalog(archive_.folder_, startedAt);
  } catch (...) {
    std::error_code ec;
    fs::remove(archive_.folder_ / rebuiltName, ec);
    try {
      archive_.adoptCatalog(std::make_unique<Catalog>(current, false));
    } catch (const std::exception& e) {
      // Where it cannot be opened for writing any more, it is at least read.
      log::error("archive", std::string("the old catalog could not be reopened for writing: ") + e.what());
      archive_.adoptCatalog(Catalog::readingFrom(current, false));
    }
    throw;
  }
  archive_.adoptCatalog(std::make_unique<Catalog>(current, false));

  // State derived from the old catalog: mailbox descriptions are keyed by folder ids the
  // new catalog hands out afresh; the dictionary state is read again.
  archive_.folderDescriptions_.clear();
  {
    std::lock_guard guard(archive_.openBlockMutex_);
    archive_.openBlock_.reset();
  }
  archive_.dictionaries_->forgetCache();
}

CatalogRebuild::Interrupted CatalogRebuild::settleInterrupted(const fs::path& folder) {
  if (isPresent(folder / rebuiltName)) {
    removeUnfinishedCatalog(folder);
    swapInRebuiltCatalog(folder, Date::now());
    return Interrupted::completed;
  }
  return removeUnfinishedCatalog(folder) ? Interrupted::undone : Interrupted::none;
}

void CatalogRebuild::journalFailure(const std::string& why) noexcept {
  try {
    archive_.journal_->append(AuditAction::policyChanged, std::string("catalog"),
                              {{"action", "rebuild failed"},
                               {"reason", why},
                               {"kept", "the catalog as it was before the rebuild"}});
  } catch (const std::exception& e) {
    // On a full disk the journal cannot grow either: the next open writes the entry.
    log::warning("archive", std::string("the failed rebuild could not be journalled yet: ") + e.what());
  }
}

std::optional<std::string> CatalogRebuild::journalInterrupted(Interrupted settled) {
  std::optional<std::string> notice;
  const std::optional<std::string> end = archive_.catalog_->metaValue(unjournalledEndKey);
  if (settled == Interrupted::none && !end) {
    // A rebuild whose failure could not be journalled (a full disk) left its start as the
    // journal's last entry.
    const std::vector<AuditEntry> last = archive_.journal_->recent(1);
    if (!last.empty() && last.front().action == AuditAction::policyChanged && last.front().subject == "catalog" &&
        last.front().details.count("action") && last.front().details.at("action") == "rebuild started") {
      journalFailure("it stopped before it finished (the disk was full, or the program ended)");
      notice = "A catalog rebuild stopped before it finished; the archive keeps the catalog it had before.";
    }
  }
  if (settled == Interrupted::undone) {
    archive_.journal_->append(AuditAction::policyChanged, std::string("catalog"),
                              {{"action", "rebuild interrupted"}, {"kept", "the catalog as it was before the rebuild"}});
    notice = "A catalog rebuild was interrupted before it finished; the archive keeps the catalog it had before.";
  }
  if (!end) return notice;
  AuditEntry::Details finished;
  try {
    finished = nlohmann::json::parse(*end).get<AuditEntry::Details>();
  } catch (const std::exception&) {
    finished = {{"action", "rebuild finished"}};
  }
  finished["completed"] = "when the archive was opened";
  archive_.journal_->append(AuditAction::policyChanged, std::string("catalog"), finished);
  archive_.catalog_->db().run("DELETE FROM meta WHERE key = ?", {std::string(unjournalledEndKey)});
  return std::string("A catalog rebuild was interrupted after its new catalog was complete; it was put in place "
                     "when the archive was opened.");
}

CatalogRebuild::Progress CatalogRebuild::ofFolder(const fs::path& folder, const ProgressCallback& progress,
                                                  const CancellationToken& cancel) {
  // The catalog that cannot be opened stays in place, unopened, until the rebuilt one takes
  // its place: a rebuild that fails or is killed leaves it where it was. The archive's own
  // constructor for a rebuild: make_unique cannot reach it.
  std::unique_ptr<MailArchive> opened(new MailArchive(folder, false, MailArchive::OpenPurpose::catalogRebuild));
  MailArchive& archive = *opened;
  CatalogRebuild rebuild(archive);
  // A damaged key store was repaired by the open: the result says what it kept.
  rebuild.keyStoreNote_ = archive.keyStoreRepair_;
  // What of the unopenable catalog can be read still serves as intact dictionary copies
  // and settings.
  if (isPresent(folder / "catalog.sqlite")) {
    try {
      std::unique_ptr<Catalog> old = Catalog::readingFrom(folder / "catalog.sqlite", true);
      rebuild.saveDictionariesOf(*old);
      rebuild.saveMetaOf(*old);
      rebuild.saveStateOf(*old);
      rebuild.unopenedCatalog_ = std::move(old);
    } catch (const std::exception& e) {
      log::info("archive", std::string("the old catalog cannot be read: ") + e.what());
    }
  }
  return rebuild.run(progress, cancel);
}

void CatalogRebuild::saveMetaOf(const Catalog& old) noexcept {
  try {
    old.forEachSelected("SELECT key, value FROM meta", {}, [&](const Row& row) {
      const std::optional<std::string> key = row.string("key");
      const std::optional<std::string> value = row.string("value");
      if (key && value) oldMeta_.emplace(*key, *value);
      return true;
    });
  } catch (const std::exception& e) {
    log::info("archive", std::string("the old catalog's settings cannot be read: ") + e.what());
  }
}

// The latest entry that carries a setting holds its value: a person's record is written
// with its entry, never after it.
void CatalogRebuild::restoreRecordedSettings(Catalog& into) {
  std::map<std::string, std::string> values;
  for (const JournalledSetting& setting : journalledSettings)
    if (auto kept = oldMeta_.find(setting.key); kept != oldMeta_.end()) values[setting.key] = kept->second;
  std::set<std::string> collected;  // accounts a collection started for
  archive_.journal_->forEachEntry([&](const AuditEntry& entry) {
    if (entry.action == AuditAction::syncStarted && entry.subject) collected.insert(*entry.subject);
    for (const JournalledSetting& setting : journalledSettings) {
      if (entry.action != setting.action || entry.subject != setting.subject) continue;
      if (auto value = entry.details.find(setting.detail); value != entry.details.end())
        values[setting.key] = value->second;
    }
    return true;
  });
  if (auto path = values.find("duplicate_copy_path"); path != values.end() && path->second == clearedDuplicateCopyPath)
    values.erase(path);
  for (const auto& [key, value] : values) into.setMeta(key, value);

  accountsToSetUpAgain_.clear();
  std::string names;
  for (const AccountRow& account : into.accounts())
    if (account.kind == "recovered" && collected.contains(account.name)) {
      accountsToSetUpAgain_.push_back(account.name);
      names += (names.empty() ? "" : "\n") + account.name;
    }
  if (!names.empty()) into.setMeta(accountsToSetUpAgainKey, names);
}

void CatalogRebuild::restoreOrganisation(Catalog& into, Progress& progress) {
  ArchiveOrganisation(archive_).restore(into, progress.smartFolders, progress.tags, progress.tagRules);
}

// Restoring one recovery line

std::optional<Bytes> CatalogRebuild::rebuildDictionary(std::uint16_t id, Catalog& catalog) {
  if (id == 0) return std::nullopt;
  SQLValue value = catalog.db().scalar("SELECT bytes FROM dictionary WHERE id = ?", {static_cast<std::int64_t>(id)});
  if (value.kind() == SQLValue::Kind::blob) return value.bytesPayload();
  try {
    return fileio::readFileIfExists(archive_.dictionaryPath(id));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

Bytes CatalogRebuild::rebuildBlobBytes(const Catalog::BlobEntry& row, const std::string& hash, Catalog& catalog) {
  PackStore::RawRecord raw = archive_.packs_->read(row.location);
  const RecordFlags flags{row.flags};
  Bytes bytes = archive_.decryptedBlobPayload(hash, flags, std::move(raw.payload));
  if (flags.isCompressed()) {
    auto decompressed =
        Compressor::decompress(bytes, flags.codec(), rebuildDictionary(row.dictID, catalog), row.location.originalLength);
    if (!decompressed) throw PackError::corruptRecord("blob decompression failed");
    bytes = std::move(*decompressed);
  }
  return MailArchive::blobText(hash, row.recipe, std::move(bytes));
}

Bytes CatalogRebuild::splicedMessage(const Bytes& plainRecord, Catalog& catalog,
                                     std::vector<CutBlob>* cut) {
  const MessageRecord record = MessageRecord::decode(plainRecord);
  Bytes message;
  for (const MessageRecord::Segment& segment : record.segments) {
    if (segment.kind == MessageRecord::Segment::Kind::literal) {
      message += segment.bytes;
      continue;
    }
    // A blob row from a damaged line (another offset, layout or digest) gives other bytes
    // than the message cites; the blob's own record is then looked for in the packs.
    std::optional<Bytes> bytes;
    std::exception_ptr failure;
    std::optional<Catalog::BlobEntry> blob = catalog.blob(segment.hash);
    if (blob) {
      try {
        bytes = rebuildBlobBytes(*blob, segment.hash, catalog);
      } catch (...) {
        failure = std::current_exception();
      }
    } else {
      failure = std::make_exception_ptr(ArchiveError::blobMissing(segment.hash));
    }
    const auto cited = [&](const Bytes& b) {
      return static_cast<std::int64_t>(b.size()) == segment.length && sha256Hex(b) == segment.hash;
    };
    if (!bytes || !cited(*bytes))
      if (std::optional<Catalog::BlobEntry> found = recoverBlob(segment.hash, segment.length, catalog)) {
        bytes = rebuildBlobBytes(*found, segment.hash, catalog);
        blob = found;
      }
    if (!bytes) std::rethrow_exception(failure);
    // Where the attachment the commit cut out lay in the message: its row points at the blob.
    if (cut) cut->push_back({ByteRange{message.size(), message.size() + bytes->size()}, blob->id, segment.hash});
    message += *bytes;
  }
  return message;
}

std::int64_t CatalogRebuild::reserveRestoredMessage(const std::string& hash, std::optional<std::int64_t> wanted,
                                                 Catalog& catalog, RebuildIDs& known) {
  const Date archived = archivedAt(wanted, hash);
  if (wanted) {
    SQLValue holder = catalog.db().scalar("SELECT pack_id IS NULL FROM message WHERE id = ?", {*wanted});
    // A placeholder left by a failed line stands for nothing; a complete row keeps its id.
    if (!holder.isNull() && holder.intValue().value_or(0) == 1) catalog.discardReservation(*wanted);
    if (holder.isNull() || holder.intValue().value_or(0) == 1) {
      catalog.reserveMessage(*wanted, hash, archived);
      return *wanted;
    }
  }
  if (wanted)
    log::warning("archive", "restored message " + hash.substr(0, 12) + " could not keep its id " +
                                std::to_string(*wanted) + ", which another message holds");
  // Above every id any line or the journal names, so that no later line loses its own.
  // Above every id that has had a content key or an erasure entry, too: the new id must
  // not find another message's key or erasure.
  const std::int64_t highest = catalog.db().scalar("SELECT COALESCE(MAX(id),0) FROM message").intValue().value_or(0);
  const std::int64_t id = std::max({highest, known.highest, archive_.keys_->highestMessageID()}) + 1;
  catalog.reserveMessage(id, hash, archived);
  known.highest = id;
  return id;
}

void CatalogRebuild::restoreRowWithoutText(std::int64_t id, WithoutText why, const RecoveryIndex::Entry& entry,
                                           const PackLocation& location, RecordFlags recordFlags,
                                           std::uint16_t dictionaryID, std::int64_t folderID,
                                           const MessageFlagSet& flags, Catalog& catalog) {
  const RetentionPolicy policy = archive_.manifest().policy;
  Catalog::MessageInsert insert;
  insert.sha256 = entry.hash;
  insert.sentAt = entry.internalDate;
  insert.internalAt = entry.internalDate;
  insert.storedSize = location.storedLength;
  insert.location = location;
  insert.recordFlags = recordFlags.rawValue;
  insert.dictionaryID = dictionaryID;
  insert.retentionClass = classNamed(policy, entry.retentionClass).identifier;
  catalog.completeMessage(id, insert);
  catalog.linkMessage(id, folderID, entry.uid, flags, std::nullopt);
  if (why == WithoutText::keyLost) {
    ++messagesWithoutKey_;
    withoutKeyIDs_.push_back(id);
  }
  if (why != WithoutText::erased) return;
  if (!erasures_) {
    erasures_.emplace();
    for (const ContentKeyStore::Erasure& erasure : archive_.keys_->erasures()) (*erasures_)[erasure.messageID] = erasure;
  }
  // The register's record, else the journal's.
  const auto erasure = erasures_->find(id);
  const auto journalled = confirmedErasures_.find(id);
  std::optional<std::string> reason = erasure != erasures_->end() ? erasure->second.reason : std::nullopt;
  if (!reason && journalled != confirmedErasures_.end()) reason = journalled->second.reason;
  catalog.markErased(id, reason);
  if (erasure != erasures_->end())
    catalog.db().run("UPDATE message SET erased_at = ? WHERE id = ?", {erasure->second.at, id});
  else if (journalled != confirmedErasures_.end())
    catalog.db().run("UPDATE message SET erased_at = ? WHERE id = ?", {journalled->second.at, id});
}

bool CatalogRebuild::registerListsErased(std::int64_t id) {
  if (confirmedErasures_.count(id)) return true;
  try {
    return archive_.keys_->isErased(id);
  } catch (const std::exception& e) {
    // A register that cannot be read never makes a message erased.
    if (!MailArchive::isKeyStoreDamage(e)) throw;
    log::error("archive", std::string("the erasure register cannot be read: ") + e.what());
    return false;
  }
}

std::int64_t CatalogRebuild::folderOf(const RecoveryIndex::Entry& entry, Catalog& catalog,
                                      std::map<std::string, std::int64_t>& accountIDs,
                                      std::map<std::string, std::int64_t>& folderIDs) {
  std::int64_t accountID = 0;
  if (auto it = accountIDs.find(entry.account); it != accountIDs.end()) {
    accountID = it->second;
  } else {
    accountID = catalog.upsertAccount(entry.account, "recovered", std::nullopt, std::nullopt, std::nullopt);
    accountIDs.emplace(entry.account, accountID);
  }
  std::string key = entry.account;
  key += '\0';
  key += entry.folder;
  if (auto it = folderIDs.find(key); it != folderIDs.end()) return it->second;
  const std::int64_t folderID = catalog.upsertFolder(accountID, entry.folder, "/");
  folderIDs.emplace(key, folderID);
  return folderID;
}

std::optional<std::string> CatalogRebuild::readFailure(const std::exception& error) {
  if (const auto* io = dynamic_cast<const fileio::IOError*>(&error))
    return io->errorNumber() != 0 ? std::string(std::strerror(io->errorNumber())) : std::string(io->what());
  if (const auto* pack = dynamic_cast<const PackError*>(&error)) {
    if (pack->kind == PackError::Kind::packMissing) return std::string("the pack file is missing");
    // The pack ends before the record its line names: it was cut short.
    if (pack->kind == PackError::Kind::corruptRecord && pack->detail.find("past end of pack") != std::string::npos)
      return std::string("the pack file ends before the message");
  }
  return std::nullopt;
}

void CatalogRebuild::keepUnreadableRows(const std::vector<UnreadableLine>& lines, Catalog& catalog, Progress& progress,
                                        std::map<std::string, std::int64_t>& accountIDs,
                                        std::map<std::string, std::int64_t>& folderIDs, RebuildIDs& known) {
  if (lines.empty()) return;
  // Only acknowledged messages: a record past a pack's end may also be one whose commit
  // failed and was cut back, which the journal never recorded as ingested.
  for (const UnreadableLine& line : lines) {
    const RecoveryIndex::Entry& entry = line.entry;
    if (!journalRecordsStored(entry.hash)) {
      ++progress.skipped;
      continue;
    }
    const std::int64_t folderID = folderOf(entry, catalog, accountIDs, folderIDs);
    const MessageFlagSet flags = flagSet(entry.flags);
    // Back from another line or record, or kept already under another mailbox's line.
    if (auto existing =
            catalog.db().scalar("SELECT id FROM message WHERE sha256 = ? AND pack_id IS NOT NULL", {entry.hash}).intValue()) {
      catalog.linkMessage(*existing, folderID, entry.uid, flags, std::nullopt);
      continue;
    }
    catalog.db().run("DELETE FROM message WHERE sha256 = ? AND pack_id IS NULL", {entry.hash});
    std::optional<std::int64_t> originalID = entry.messageID;
    if (!originalID || *originalID < 1) {
      originalID.reset();
      if (auto it = known.journalled.find(entry.hash); it != known.journalled.end()) originalID = it->second;
    }
    const std::int64_t id = reserveRestoredMessage(entry.hash, originalID, catalog, known);
    const bool erased = originalID && id == *originalID && registerListsErased(id);
    restoreRowWithoutText(id, erased ? WithoutText::erased : WithoutText::recordUnreadable, entry,
                          PackLocation{line.packID, entry.offset, 0, 0}, RecordFlags{}, 0, folderID, flags, catalog);
    // Its line was there: it is named with the cause that kept its record away, not also as
    // a damaged line.
    keptWithoutRecord_.insert(entry.hash);
    ++progress.messages;
    if (erased) continue;
    ++progress.recordsUnreadable;
    ++unreadableRecords_[{"packs/" + Catalog::packFileName(line.packID), line.cause}];
  }
}

bool CatalogRebuild::restore(const RecoveryIndex::Entry& entry, std::int64_t packID, Catalog& catalog,
                          std::map<std::string, std::int64_t>& accountIDs,
                          std::map<std::string, std::int64_t>& folderIDs, RebuildIDs& known) {
  const std::int64_t folderID = folderOf(entry, catalog, accountIDs, folderIDs);

  // A message restored by an earlier line only gains this mailbox. A placeholder of
  // a line that failed is no message: it gives way to this line.
  const MessageFlagSet flags = flagSet(entry.flags);
  if (auto existing = catalog.db()
                          .scalar("SELECT id FROM message WHERE sha256 = ? AND pack_id IS NOT NULL", {entry.hash})
                          .intValue()) {
    catalog.linkMessage(*existing, folderID, entry.uid, flags, std::nullopt);
    return false;
  }
  catalog.db().run("DELETE FROM message WHERE sha256 = ? AND pack_id IS NULL", {entry.hash});

  // The record the line points at.
  PackStore::RawRecord raw = archive_.packs_->read(PackLocation{packID, entry.offset, 0, 0});
  // A member number for a record that is no solid block comes from a damaged line (a lost
  // tab moves the id into its place): believed, it would make the message unreadable.
  if (entry.blockMember && !raw.flags.contains(RecordFlags::solidBlock))
    throw PackError::corruptRecord("a member number for a record that is not a solid block at offset " +
                                   std::to_string(entry.offset));
  const std::int64_t storedLength = PackStore::headerSize + static_cast<std::int64_t>(raw.payload.size());

  // The row. From here on every failure removes it again: a row without a record
  // stands for nothing and would hide the message from a later line that has it.
  std::optional<std::int64_t> originalID = entry.messageID;
  if (!originalID || *originalID < 1) {
    originalID.reset();
    if (auto it = known.journalled.find(entry.hash); it != known.journalled.end()) originalID = it->second;
  }
  const std::int64_t id = reserveRestoredMessage(entry.hash, originalID, catalog, known);
  const PackLocation storedAt{packID, entry.offset, storedLength, raw.originalLength};
  try {
    Bytes bytes = std::move(raw.payload);

    // The content key, kept under the id the message had when it was stored.
    if (raw.flags.contains(RecordFlags::encrypted)) {
      std::vector<std::int64_t> candidates;
      if (originalID) candidates.push_back(*originalID);
      candidates.push_back(id);
      std::optional<Bytes> opened;
      bool keyHeld = false;
      std::set<std::int64_t> tried;
      for (std::int64_t candidate : candidates) {
        if (!tried.insert(candidate).second) continue;
        std::optional<SymmetricKey> key;
        try {
          key = archive_.keys_->key(candidate);
        } catch (const std::exception& e) {
          // A key on a damaged page, or one that no longer unwraps, cannot be read: damage.
          if (!MailArchive::isKeyStoreDamage(e)) throw;
          log::error("archive", "the content key of message " + std::to_string(candidate) + " cannot be read: " + e.what());
          continue;
        }
        if (!key) continue;
        keyHeld = true;
        try {
          // The box is authenticated with the message's digest: another message's key
          // never opens it.
          opened = ContentKeyStore::open(bytes, *key, entry.hash);
          break;
        } catch (const ContentKeyStore::CryptoError&) {
        }
      }
      // Only the erasure register makes a key that cannot be had an erasure; otherwise the
      // key store lost it or holds it damaged, and the row is kept without its text until
      // the key store is restored.
      // The message's own key is there and does not open the record with the line's digest:
      // the line (or the record) is damaged, not the key store. The walk over the packs
      // then finds the record under the digest the journal gives it.
      if (!opened && keyHeld) {
        ++recordsNotOpened_;
        throw PackError::corruptRecord("the record does not open under the digest of its recovery-index line at "
                                       "offset " + std::to_string(entry.offset));
      }
      if (!opened) {
        const bool erased = originalID && registerListsErased(*originalID);
        // An erased message's id is taken: the register's row belongs to that id alone.
        if (erased && id != *originalID) throw ContentKeyStore::KeyError::shredded();
        restoreRowWithoutText(id, erased ? WithoutText::erased : WithoutText::keyLost, entry, storedAt, raw.flags,
                              raw.dictionaryID, folderID, flags, catalog);
        return true;
      }
      ++messagesOpened_;
      // An erasure the journal confirms stands whatever key store came back: the row stays
      // erased and the key goes again, with those of the blobs its record cites.
      if (originalID && id == *originalID && confirmedErasures_.count(id)) {
        MailArchive::ReturnedKey returned{id, confirmedErasures_.at(id).reason, {}};
        try {
          Bytes plain = std::move(*opened);
          if (raw.flags.isCompressed())
            plain = Compressor::decompress(plain, raw.flags.codec(), rebuildDictionary(raw.dictionaryID, catalog),
                                           raw.originalLength)
                        .value_or(Bytes());
          if (raw.flags.contains(RecordFlags::solidBlock) && entry.blockMember)
            plain = SolidBlock::member(*entry.blockMember, plain);
          for (const MessageRecord::Segment& segment : MessageRecord::decode(plain).segments)
            if (segment.kind != MessageRecord::Segment::Kind::literal) returned.citedBlobs.push_back(segment.hash);
        } catch (const std::exception& e) {
          log::warning("archive", "the record of erased message " + std::to_string(id) + " could not be read: " +
                                      e.what());
        }
        returnedKeys_.push_back(std::move(returned));
        restoreRowWithoutText(id, WithoutText::erased, entry, storedAt, raw.flags, raw.dictionaryID, folderID, flags,
                              catalog);
        return true;
      }
      bytes = std::move(*opened);
    }

    // The record decompressed.
    if (raw.flags.isCompressed()) {
      auto decompressed =
          Compressor::decompress(bytes, raw.flags.codec(), rebuildDictionary(raw.dictionaryID, catalog), raw.originalLength);
      if (!decompressed) throw PackError::corruptRecord("decompression failed at offset " + std::to_string(entry.offset));
      bytes = std::move(*decompressed);
    }

    // The member of a solid block.
    std::int64_t storedSize = storedLength;
    if (raw.flags.contains(RecordFlags::solidBlock)) {
      if (!entry.blockMember)
        throw PackError::corruptRecord("a solid block member without a member number at offset " +
                                       std::to_string(entry.offset));
      const std::int64_t containerLength = static_cast<std::int64_t>(bytes.size());
      bytes = SolidBlock::member(*entry.blockMember, bytes);
      // The member's share of the block, as the block's writer recorded it.
      storedSize = SolidBlock::storedShare(static_cast<std::int64_t>(bytes.size()), containerLength, storedLength);
    }

    // The message bytes, with the blobs spliced back, checked against the digest. An
    // attachment whose key the key store lost does not cost the message its row.
    Bytes message;
    std::vector<CutBlob> cut;
    try {
      message = splicedMessage(bytes, catalog, &cut);
    } catch (const ArchiveError& e) {
      if (e.kind() != ArchiveError::Kind::keyUnreadable) throw;
      restoreRowWithoutText(id, WithoutText::keyLost, entry, storedAt, raw.flags, raw.dictionaryID, folderID, flags,
                            catalog);
      return true;
    }
    if (sha256Hex(message) != entry.hash)
      throw PackError::corruptRecord("digest mismatch at offset " + std::to_string(entry.offset));
    // The record is spent: a large message is not held twice while it is read.
    Bytes().swap(bytes);

    // The rows, read as the import read them.
    const ArchiveManifest settings = archive_.manifest();
    const RetentionPolicy& policy = settings.policy;
    // A class the policy no longer lists keeps its name and the period the journal last
    // gave it.
    const RetentionClass cls = classNamed(policy, entry.retentionClass);
    // When the message was archived: the date its placeholder was reserved with. Its
    // origin neither its record nor its line says.
    MessageRows::Arrival arrival{Date::now(), MessageOrigin::received, std::nullopt};
    for (const Row& reserved : catalog.select("SELECT ingested_at FROM message WHERE id = ?", {id}))
      arrival.archivedAt = reserved.date("ingested_at").value_or(arrival.archivedAt);
    const std::int64_t messageSize = static_cast<std::int64_t>(message.size());
    const MessageRows rows = MessageRows::readStored(std::make_shared<const Bytes>(std::move(message)),
                                                     "message " + std::to_string(id), entry.internalDate,
                                                     policy.indexAttachmentText, cut);
    const MailArchive::StoredRecord stored{PackLocation{packID, entry.offset, storedLength, messageSize}, raw.flags,
                                           raw.dictionaryID, storedSize, rows.attachmentRows(cut)};
    Catalog::MessageInsert insert = rows.insert(entry.hash, stored, arrival, cls, policy);
    // The expiry the replaced catalog gave the message in this class stands: a class the
    // policy does not list has no period to compute it from.
    if (const std::optional<MessageRow> kept = replacedRow(entry.hash); kept && kept->retentionClass == cls.identifier)
      insert.expiresAt = kept->expiresAt;
    // The placeholder held the id; the complete row takes its place.
    catalog.discardReservation(id);
    MessageRows::Written written;
    rows.write(catalog, id, insert, stored.attachments, arrival.archivedAt, written);

    // Its place in a solid block.
    if (entry.blockMember)
      catalog.attachSolidRecord(id, *stored.location, *entry.blockMember, storedSize, raw.flags.rawValue,
                                raw.dictionaryID);

    // Its mailbox.
    catalog.linkMessage(id, folderID, entry.uid, flags, std::nullopt);

    // A message erased before the rebuild stays erased.
    if (originalID && id == *originalID && registerListsErased(id)) catalog.markErased(id, std::nullopt);
    attachmentRows_ += static_cast<std::int64_t>(stored.attachments.size());
    return true;
  } catch (...) {
    try {
      catalog.discardReservation(id);
    } catch (const std::exception& e) {
      log::warning("archive", std::string("could not remove an unfinished restored row: ") + e.what());
    }
    throw;
  }
}

// The archive's own names for the rebuild.

MailArchive::RebuildProgress MailArchive::rebuildCatalog(const RebuildProgressCallback& progress,
                                                         const CancellationToken& cancel) {
  return CatalogRebuild(*this).run(progress, cancel);
}

MailArchive::RebuildProgress MailArchive::rebuildCatalogOf(const fs::path& folder,
                                                           const RebuildProgressCallback& progress,
                                                           const CancellationToken& cancel) {
  return CatalogRebuild::ofFolder(folder, progress, cancel);
}

}  // namespace vb

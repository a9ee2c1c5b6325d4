// The archive folder: opening (writable or read-only), creating and closing.
#include "ArchiveStore/Core/MailArchive.h"

#include "ArchiveStore/Catalog/WALCheckpointer.h"

#include <sys/stat.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/CatalogRebuild.h"
#include "ArchiveStore/Core/DictionaryState.h"
#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "ArchiveStore/Core/SolidBlockQueue.h"
#include "ArchiveStore/Storage/ArchiveFormatDocument.h"
#include "ArchiveStore/Storage/ArchiveLock.h"
#include "ArchiveStore/Storage/Codec.h"
#include "ArchiveStore/Storage/ContentKeyStore.h"
#include "ArchiveStore/Storage/PackStore.h"
#include "ArchiveStore/Storage/RecoveryIndex.h"
#include "ArchiveStore/Search/TagRuleCache.h"
#include "Compliance/CodeSignature.h"
#include "Foundation/SQLiteDatabase.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Compliance/Journal/Sealer.h"
#include "Compliance/Journal/Timestamp.h"
#include "Foundation/ErrorLine.h"
#include "Foundation/FileIO.h"
#include "Foundation/Log.h"
#include "Foundation/SHA256.h"
#include "Foundation/StrictNumber.h"
#include "Foundation/TestPoint.h"

#include <nlohmann/json.hpp>

namespace vb {

namespace fs = std::filesystem;

namespace {

// Whether the journal records a stored message: it stops at the first. A journal that
// cannot be read is taken to record one, the weightier case.
bool journalRecordsStoredMessages(const AuditJournal& journal) {
  bool records = false;
  try {
    journal.forEachEntry([&](const AuditEntry& entry) {
      records = entry.action == AuditAction::messageIngested;
      return !records;
    });
  } catch (const std::exception&) {
    return true;
  }
  return records;
}

// The file that marks a hidden creation folder as this program's, locked while its
// creation runs: a folder whose marker nobody holds was left by a process that died.
constexpr const char* creationMarker = ".vellumbox-creating";

bool lockedExclusively(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

// Removes an unfinished creation folder with everything in it. Its seals and sealed packs
// carry the immutable flag, which refuses their removal even to root: it is cleared first.
void removeCreationFolder(const fs::path& folder, std::error_code& ec) {
  std::error_code walkError;
  for (fs::recursive_directory_iterator it(folder, walkError), end; !walkError && it != end; it.increment(walkError)) {
    std::error_code statError;
    const fs::file_type type = it->symlink_status(statError).type();
    if (type == fs::file_type::regular || type == fs::file_type::directory) setImmutableFlag(it->path(), false);
  }
  fs::remove_all(folder, ec);
}

bool hasWriteAheadLog(const fs::path& database) {
  std::error_code ec;
  return fs::exists(database.string() + "-wal", ec);
}

}  // namespace

// Manifest

ArchiveManifest MailArchive::manifest() const {
  std::lock_guard guard(manifestMutex_);
  return manifest_;
}

void MailArchive::writeManifestLocked() {
  std::string text = manifest_.encode();
  fileio::writeFileAtomically(folder_ / "archive.json", text, fileio::privateFileMode);
}

void MailArchive::refreshFormatDocument() noexcept {
  if (auto document = ArchiveFormatDocument::text()) {
    try {
      auto existing = fileio::readFileIfExists(folder_ / "FORMAT.md");
      if (!existing || *existing != *document)
        fileio::writeFileAtomically(folder_ / "FORMAT.md", *document, fileio::privateFileMode);
    } catch (const std::exception& e) {
      log::warning("archive", std::string("could not refresh FORMAT.md: ") + e.what());
    }
  }
}

void MailArchive::raiseFormatVersionWithSearchIndex() noexcept {
  if (readOnly_ || catalog_->searchIndexOutdated()) return;
  {
    std::lock_guard guard(manifestMutex_);
    if (manifest_.formatVersion >= ArchiveManifest::currentFormatVersion) return;
    manifest_.formatVersion = ArchiveManifest::currentFormatVersion;
    try {
      writeManifestLocked();
    } catch (const std::exception& e) {
      // The raised value stays in memory; the next manifest write stores it.
      log::warning("archive", std::string("could not rewrite archive.json: ") + e.what());
      return;
    }
  }
  refreshFormatDocument();
}

void MailArchive::raiseMinimumReaderVersion(std::int64_t required) noexcept {
  if (readOnly_) return;
  std::lock_guard guard(manifestMutex_);
  if (manifest_.minimumReaderVersion >= required) return;
  manifest_.minimumReaderVersion = required;
  try {
    writeManifestLocked();
  } catch (const std::exception& e) {
    // The raised value stays in memory; the next manifest write stores it.
    log::warning("archive", std::string("could not rewrite archive.json: ") + e.what());
  }
}

// Storage access

namespace {

// The archive's folders hold its mail, keys and journal: owner-only, like the archive
// itself, also in an archive whose folders an older version made with the default mode.
void restrictSubfolders(const fs::path& folder) {
  for (const char* relative : {"chain", "chain/seals", "packs", "dict", "keys", "export"}) {
    const fs::path path = folder / relative;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & 077) != 0)
      ::chmod(path.c_str(), fileio::privateFolderMode);
  }
}

}  // namespace

bool MailArchive::volumeIsFull(const fs::path& folder) {
  struct statvfs info {};
  return ::statvfs(folder.c_str(), &info) == 0 &&
         static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize < 256 * 1024;
}

StorageAccess MailArchive::storageAccess(const fs::path& folder) {
  struct statvfs info {};
  if (::statvfs(folder.c_str(), &info) == 0 && (info.f_flag & ST_RDONLY) != 0) return StorageAccess::readOnlyMedium;
  for (const char* relative : {"", "catalog.sqlite", "chain", "chain/journal.jsonl", "packs", "keys",
                               "keys/content-keys.sqlite"}) {
    fs::path path = *relative ? folder / relative : folder;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) continue;
    if (::access(path.c_str(), W_OK) != 0)
      return errno == EROFS ? StorageAccess::readOnlyMedium : StorageAccess::notWritable;
  }
  return StorageAccess::writable;
}

bool MailArchive::hasWrappedContentKeys(const fs::path& contentKeyDatabase) {
  std::error_code ec;
  if (!fs::exists(contentKeyDatabase, ec)) return false;
  try {
    SQLiteDatabase db(contentKeyDatabase.string(), true, false, "vellumbox.keyprobe");
    auto count = db.scalar("SELECT COUNT(*) FROM content_key").intValue();
    return count && *count > 0;
  } catch (...) {
    // The probe only decides the key's move; the key store's own open below reports a store it cannot read.
    return false;
  }
}

// Opening

namespace {

// Whether the catalog file is there and SQLite finds it damaged. Read as immutable, so that
// the check leaves no file behind.
bool catalogFileIsDamaged(const fs::path& catalogPath) {
  std::error_code ec;
  if (!fs::exists(catalogPath, ec)) return false;
  try {
    SQLiteDatabase probe(catalogPath.string(), true, true, "vellumbox.catalog-check");
    // The check reads the search index too, which only its own tokenizer can open.
    Catalog::teachSpelling(probe);
    return !probe.integrityCheck(true).ok;
  } catch (const SQLiteError& e) {
    return e.damagedFile();
  }
}

}  // namespace

MailArchive::MailArchive(const fs::path& folder, bool readOnly) : MailArchive(folder, readOnly, OpenPurpose::use) {}

MailArchive::MailArchive(const fs::path& folder, bool readOnly, OpenPurpose purpose) try
    : folder_(folder),
      dictionaries_(std::make_unique<DictionaryState>(folder / "dict")),
      solidBlocks_(
          std::make_unique<SolidBlockQueue>([this](const Bytes& container, const SolidBlock::EncodedBlock& encoded,
                                                   const std::vector<PendingSolidMember>& members) {
            writerMutex_.assertHeld();  // the queue writes only inside the writer's operations
            writeSolidBlockLocked(container, encoded, members);
          })),
      tagRuleCache_(std::make_unique<TagRuleCache>()) {
  // The manifest, and whether this build can read its format at all.
  std::optional<Bytes> manifestText;
  try {
    manifestText = fileio::readFileIfExists(folder_ / "archive.json");
  } catch (const std::exception& e) {
    log::warning("archive", "archive.json in " + folder_.string() + " could not be read: " + e.what());
    manifestText.reset();
  }
  if (!manifestText) throw ArchiveError::notAnArchive(folder_.string());
  ArchiveManifest decoded = ArchiveManifest::decode(*manifestText);
  if (decoded.minimumReaderVersion > ArchiveManifest::currentFormatVersion)
    throw ArchiveError::versionUnsupported(decoded.formatVersion, decoded.minimumReaderVersion,
                                           ArchiveManifest::currentFormatVersion);

  CatalogRebuild::Interrupted interruptedRebuild = CatalogRebuild::Interrupted::none;
  // Both open the archive with an empty catalog in memory, leaving the file unopened.
  const bool forCatalogRebuild =
      purpose == OpenPurpose::catalogRebuild || purpose == OpenPurpose::keyStoreMergeBeforeRebuild;

  // What may be written: nothing in a newer format, on read-only storage or when asked.
  storage_ = storageAccess(folder_);
  if (decoded.formatVersion > ArchiveManifest::currentFormatVersion) {
    readOnly_ = true;
    newerFormatNotice_ = "This archive was written in format version " + std::to_string(decoded.formatVersion) +
                         "; this build understands version " + std::to_string(ArchiveManifest::currentFormatVersion) + ". It can be " +
                         "read, but writing to it here would discard whatever the newer version records.";
  } else {
    readOnly_ = readOnly || storage_ != StorageAccess::writable;
  }
  manifest_ = decoded;

  // The inter-process lock is taken before anything is written, so that an open refused
  // because another process holds the archive leaves every file of it as it was.
  if (!readOnly_) {
    writeLock_ = std::make_unique<ArchiveLock>(folder_);
    if (manifest_.formatVersion == ArchiveManifest::currentFormatVersion) refreshFormatDocument();
    lockingUnsupported_ = writeLock_->unsupported();
    lockingUnsupportedReason_ = writeLock_->unsupportedReason();
    removeLeftoverTemporaryFiles();
    interruptedRebuild = CatalogRebuild::settleInterrupted(folder_);
  }

  // The catalog, the pack store and the journal.
  // A read-only connection to a database in WAL mode creates "-wal" and "-shm" files it
  // cannot remove again. Where no writer has the database open (no "-wal" file), a
  // read-only open therefore reads it as immutable and leaves the folder as it was.
  const fs::path catalogPath = folder_ / "catalog.sqlite";
  const bool catalogExisted = fs::exists(catalogPath);
  // Without its catalog file an archive cannot even be read.
  if (readOnly_ && !catalogExisted && !forCatalogRebuild) {
    // Which it is depends on the journal: a catalog lost with messages in the packs, or an
    // archive that never stored one and merely cannot be given a catalog read-only.
    const AuditJournal journal(folder_ / "chain/journal.jsonl", {}, false);
    if (!journalRecordsStoredMessages(journal)) throw ArchiveError::catalogMissingReadOnly(folder_.string());
    throw ArchiveError::catalogLost(folder_.string());
  }
  const bool catalogIdle = !hasWriteAheadLog(catalogPath) && catalogExisted;
  if (forCatalogRebuild)
    // The catalog in place is not opened: it stays as it is until the rebuilt one replaces it.
    catalog_ = std::make_unique<Catalog>(":memory:", false);
  else if (storage_ == StorageAccess::writable && !(readOnly_ && catalogIdle))
    catalog_ = std::make_unique<Catalog>(catalogPath, readOnly_);
  else
    catalog_ = Catalog::readingFrom(catalogPath, storage_ == StorageAccess::readOnlyMedium || catalogIdle);
  publishedCatalog_.store(catalog_.get(), std::memory_order_release);
  packs_ = std::make_unique<PackStore>(packsFolder(), manifest_.maxPackBytes, readOnly_);
  journal_ = std::make_unique<AuditJournal>(folder_ / "chain/journal.jsonl", [] { return AuditJournal::defaultActor(); },
                                            storage_ == StorageAccess::writable);
  if (!forCatalogRebuild && hasLostItsCatalog()) {
    // A catalog the open has just created for a missing file is no repair: it goes again.
    catalog_.reset();
    if (!catalogExisted)
      for (const char* suffix : {"", "-wal", "-shm"}) {
        std::error_code ignored;
        fs::remove(catalogPath.string() + suffix, ignored);
      }
    // A read-only open finds an empty file without tables lost as well; with no message
    // stored that is all it is.
    if (readOnly_ && !journalRecordsStoredMessages(*journal_))
      throw ArchiveError::catalogMissingReadOnly(folder_.string());
    throw ArchiveError::catalogLost(folder_.string());
  }
  if (!readOnly_ && !forCatalogRebuild) raiseFormatVersionWithSearchIndex();
  if (!readOnly_) {
    if (auto notice = CatalogRebuild(*this).journalInterrupted(interruptedRebuild)) {
      log::warning("archive", *notice);
      interruptedOperationNotices_.push_back(std::move(*notice));
    }
  }

  // An older archive's master key is moved out of the keychain.
  bool movedMasterKey = false;
  if (!readOnly_) {
    std::error_code ec;
    if (!fs::exists(folder_ / "keys/master.key", ec) && hasWrappedContentKeys(folder_ / "keys/content-keys.sqlite"))
      movedMasterKey = ContentKeyStore::migrateKeychainKeyToFile(manifest_.archiveID, folder_ / "keys/master.key");
  }

  // The content keys, then the sealer (which makes the keys folder it keeps its key in,
  // so only once the key store is known to be the archive's). A read-only open reads the
  // key store without opening it for writing, so that it changes no byte of the archive.
  if (!readOnly_) {
    openKeyStoreForWriting(purpose);
  } else
    keys_ = std::make_unique<ContentKeyStore>(
        ContentKeyStore::ReadingFrom{}, folder_ / "keys/content-keys.sqlite", manifest_.archiveID,
        folder_ / "keys/master.key",
        storage_ == StorageAccess::readOnlyMedium || !hasWriteAheadLog(folder_ / "keys/content-keys.sqlite"));
  sealer_ = std::make_unique<Sealer>(manifest_.archiveID, folder_ / "keys/seal.key", folder_ / "chain/seals", false);

  // The archive's own time-stamp authorities.
  configureTimestampAuthorities();

  // A moved key is journalled.
  if (movedMasterKey) {
    try {
      journal_->append(AuditAction::policyChanged, std::string("key-storage"),
                       {{"moved_to", "key file inside the archive"},
                        {"key", "master"},
                        {"why", "keep the archive readable independently of one Mac's keychain"}});
    } catch (const std::exception& e) {
      log::warning("archive", std::string("the master key's move to the archive was not journalled: ") + e.what());
    }
  }

  // The active dictionary, rows of commits that never finished, and the pack to append to.
  if (!readOnly_) {
    fs::create_directories(exportFolder());
    prepareDictionary();
    restrictSubfolders(folder_);
    std::int64_t swept = catalog_->sweepIncompleteMessages();
    if (swept > 0)
      journal_->append(AuditAction::integrityVerified, std::string("startup"),
                       {{"swept_incomplete_rows", std::to_string(swept)}});
    WriterMutex::Guard writer(writerMutex_);
    reconcileNeverCommittedIngestsLocked();
    restoreEverydaySearchIndexLocked();
    removeConversionLeftoversLocked();
    journalRemovedLeftoversLocked();
    moveTimestampCredentialsOutLocked();
    // Opening never depends on appending to a sealed pack: a catalog that still names one
    // as current (a rollover that never committed, a lost catalog) moves on to a new one.
    noteUncommittedMessageIDsLocked(catalog_->currentPackID());
    const std::int64_t current = appendablePackIDLocked();
    catalog_->registerPack(current);
    {
      std::lock_guard guard(packs_->lock());
      packs_->openLocked(current);
    }
    completeInterruptedOperationsLocked();
  } else {
    dictionaries_->loadReadOnly(*catalog_);
    completeInterruptedOperationsLocked();
  }
} catch (const SQLiteError& e) {
  // A damaged catalog is named as such, with its repair, and SQLite's text stays in the log.
  if (purpose != OpenPurpose::catalogRebuild && purpose != OpenPurpose::keyStoreMergeBeforeRebuild && e.damagedFile() &&
      catalogFileIsDamaged(folder / "catalog.sqlite")) {
    log::error("archive", "the catalog of " + folder.string() + " is damaged: " + e.what());
    throw ArchiveError::catalogDamaged(folder.string());
  }
}

void MailArchive::noteInterruptedOperation(std::optional<std::string> notice) {
  if (!notice) return;
  log::warning("archive", *notice);
  interruptedOperationNotices_.push_back(std::move(*notice));
}

void MailArchive::completeInterruptedOperationsLocked() {
  // One wait for readers, however many erasures are pending.
  const ReadersGoneBy readersGoneBy = erasureReaderDeadline();
  // Each runs inside this function, with the writer held.
  const std::function<std::optional<std::string>()> completions[] = {
      [&] {
        writerMutex_.assertHeld();
        return completeInterruptedErasureLocked(readersGoneBy);
      },
      [&] {
        writerMutex_.assertHeld();
        return completeInterruptedHoldLocked();
      },
      [&] {
        writerMutex_.assertHeld();
        return completeInterruptedRetentionLocked();
      },
      [&] {
        writerMutex_.assertHeld();
        return completeInterruptedMergeLocked();
      },
      [&] {
        writerMutex_.assertHeld();
        return checkJournalAnchorLocked();
      },
      [&] {
        writerMutex_.assertHeld();
        return applyJournalledErasuresLocked();
      },
      [&] {
        writerMutex_.assertHeld();
        return applyJournalledHoldsLocked();
      },
      [&] {
        writerMutex_.assertHeld();
        return noteUnsettledRetentionLocked();
      },
      [&] {
        writerMutex_.assertHeld();
        return completeInterruptedPolicySaveLocked();
      },
      [&] {
        writerMutex_.assertHeld();
        return checkJournalledPolicyLocked();
      },
      [&]() -> std::optional<std::string> {
        writerMutex_.assertHeld();
        if (readOnly_) return std::nullopt;
        return destroyReturnedKeysOfErasedLocked();
      },
      [&] {
        writerMutex_.assertHeld();
        return recordKeyStoreErasuresLocked();
      },
      [&] {
        writerMutex_.assertHeld();
        return clearKeyStoreCopiesAtOpenLocked();
      },
  };
  for (const auto& complete : completions) {
    try {
      noteInterruptedOperation(complete());
    } catch (const ArchiveError& e) {
      // An erasure a reader or a damaged key store still holds up says so in its own words.
      if (e.kind() != ArchiveError::Kind::erasureNotFinished) {
        noteFailedCompletion(e);
        continue;
      }
      log::warning("archive", e.what());
      interruptedOperationNotices_.push_back(e.what());
    } catch (const std::exception& e) {
      noteFailedCompletion(e);
    }
  }
  // The catalog now shows what the journal records: the next opening looks only beyond.
  noteJournalSeenLocked();
}

void MailArchive::noteFailedCompletion(const std::exception& e) {
  // The archive still opens: what was interrupted stays recorded and is tried again at
  // the next opening.
  log::error("archive", std::string("an interrupted operation could not be completed: ") + e.what());
  // In the user's words (a full disk as such): SQLite's text and statement stay in the log.
  std::string notice = "An interrupted operation could not be completed (" + errorLine(e) +
                       "); it is tried again when the archive is next opened.";
  interruptedOperationNotices_.push_back(std::move(notice));
}

bool MailArchive::hasLostItsCatalog() {
  // A file without the catalog's tables (empty, or another database): only a writable open
  // creates them.
  if (catalog_->db().scalar("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'message'").isNull())
    return true;
  if (catalog_->db().scalar("SELECT EXISTS(SELECT 1 FROM message)").intValue().value_or(0) != 0) return false;
  // A rebuild that could restore nothing (every record damaged) said so in its result;
  // refusing its catalog would leave the repair with no way forward.
  if (catalog_->metaValue(CatalogRebuild::rebuiltAtKey)) return false;
  // An earlier open found this catalog empty because nothing had ever committed.
  if (catalog_->metaValue(neverCommittedIngestsKey)) return false;
  // Only an empty catalog costs this look at the journal, which stops at the first message.
  bool recordsMessages = false;
  journal_->forEachEntry([&](const AuditEntry& entry) {
    recordsMessages = entry.action == AuditAction::messageIngested;
    return !recordsMessages;
  });
  if (!recordsMessages) return false;
  // An import killed before its first commit: the catalog the archive was created with
  // never held a message, whatever the journal says (an earlier build journalled before
  // the commit); nor did one when the packs hold no message at all.
  if (!catalog_->metaValue(createdWithArchiveKey) && packsHoldMessages()) return true;
  journal_->forEachEntry([&](const AuditEntry& entry) {
    if (entry.action == AuditAction::messageIngested) ++neverCommittedIngests_;
    return true;
  });
  return false;
}

bool MailArchive::catalogHoldsEncryptedMessages() const {
  return catalog_->db()
             .scalar("SELECT EXISTS(SELECT 1 FROM message WHERE erased = 0 AND (record_flags & ?) != 0)",
                     {static_cast<std::int64_t>(RecordFlags::encrypted)})
             .intValue()
             .value_or(0) != 0;
}

bool MailArchive::packsHoldMessages() const {
  struct MessageFound {};
  for (std::int64_t packID = 1; packID <= packs_->highestPackFileID(); ++packID) {
    const fs::path pack = packs_->packPath(packID);
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(pack, ec);
    if (ec || size <= static_cast<std::uintmax_t>(PackStore::fileHeaderSize)) continue;
    // Records without an index are taken for messages: the walk of a rebuild finds them.
    if (!fs::exists(RecoveryIndex::indexPath(pack), ec)) return true;
    try {
      if (RecoveryIndex::read(pack, [](const RecoveryIndex::Entry& entry) {
            if (entry.kind == RecoveryIndex::Kind::message) throw MessageFound{};
          }) > 0)
        return true;
    } catch (const MessageFound&) {
      return true;
    }
  }
  return false;
}

void MailArchive::reconcileNeverCommittedIngestsLocked() {
  if (neverCommittedIngests_ == 0) return;
  journal_->append(AuditAction::integrityVerified, std::string("startup"),
                   {{"never_committed_ingest_entries", std::to_string(neverCommittedIngests_)},
                    {"note", "these message.ingested entries were written by an import that was interrupted before its "
                             "first commit; their messages were never stored in the catalog"}});
  catalog_->setMeta(neverCommittedIngestsKey, std::to_string(neverCommittedIngests_));
  noteInterruptedOperation("An import was interrupted before it committed its first message. The journal lists " +
                           std::to_string(neverCommittedIngests_) +
                           " messages of it that were never stored in the catalog; import them again.");
  neverCommittedIngests_ = 0;
}

void MailArchive::removeLeftoverTemporaryFiles() noexcept {
  // Only the lock holder may clear them: another writer's file could be half-written.
  std::size_t removed = fileio::removeLeftoverTemporaryFiles(folder_, false) +
                        fileio::removeLeftoverTemporaryFiles(folder_ / "chain", false) +
                        fileio::removeLeftoverTemporaryFiles(folder_ / "chain" / "seals", false) +
                        fileio::removeLeftoverTemporaryFiles(folder_ / "dict", false) +
                        fileio::removeLeftoverTemporaryFiles(folder_ / "keys", true) +
                        fileio::removeLeftoverTemporaryFiles(packsFolder(), true);
  if (removed > 0) {
    log::info("archive", std::to_string(removed) + " temporary files left by an interrupted write removed");
    removedLeftovers_.push_back(std::to_string(removed) + " temporary files");
  }
  for (std::string& name : CreationFolder::removeLeftovers(folder_)) removedLeftovers_.push_back(std::move(name));
  // A creation marker that a kill left behind just after the archive was put in place;
  // the marker of a creation still running is locked and stays.
  fileio::FileDescriptor marker(::open((folder_ / creationMarker).c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  if (marker && lockedExclusively(marker.get())) ::unlink((folder_ / creationMarker).c_str());
}

void MailArchive::removeConversionLeftoversLocked() noexcept {
  try {
    const std::optional<std::string> listed = catalog_->metaValue(runningConversionsKey);
    if (!listed) return;
    for (const std::string& path : nlohmann::json::parse(*listed).get<std::vector<std::string>>()) {
      const fs::path building(path);
      if (CreationFolder::removeIfAbandoned(building)) removedLeftovers_.push_back(building.filename().string());
      std::error_code ec;
      // A folder still there belongs to a conversion that runs: it stays listed.
      if (!fs::exists(fs::symlink_status(building, ec))) noteRunningConversionLocked(building, false);
    }
  } catch (const std::exception& e) {
    log::warning("archive", std::string("the folders of interrupted conversions could not be looked for: ") + e.what());
  }
}

void MailArchive::noteRunningConversionLocked(const fs::path& building, bool running) noexcept {
  if (readOnly_) return;
  try {
    std::vector<std::string> paths;
    if (auto listed = catalog_->metaValue(runningConversionsKey))
      paths = nlohmann::json::parse(*listed).get<std::vector<std::string>>();
    std::erase(paths, building.string());
    if (running) paths.push_back(building.string());
    if (paths.empty())
      catalog_->removeMeta(runningConversionsKey);
    else
      catalog_->setMeta(runningConversionsKey, nlohmann::json(paths).dump());
  } catch (const std::exception& e) {
    log::warning("archive", "the conversion folder " + building.string() + " could not be noted: " + e.what());
  }
}

void MailArchive::journalRemovedLeftoversLocked() {
  if (removedLeftovers_.empty()) return;
  std::string items;
  for (const std::string& item : removedLeftovers_) items += (items.empty() ? "" : ", ") + item;
  journal_->append(AuditAction::integrityVerified, std::string("startup"),
                   {{"removed_leftovers", items},
                    {"note", "left by writes, creations or conversions that a crash interrupted"}});
  removedLeftovers_.clear();
}

void MailArchive::configureTimestampAuthorities() {
  auto setting = catalog_->metaValue("timestamp_authority");
  if (!setting) return;
  sealer_->setTimestampAuthorities(TimestampDefaults::fromSetting(setting, sealer_->timestampAuthorities()));
}

void MailArchive::moveTimestampCredentialsOutLocked() {
  const std::shared_ptr<TimestampCredentialStore> store = TimestampDefaults::credentialStore();
  if (!store) return;
  try {
    const std::optional<std::string> setting = catalog_->metaValue("timestamp_authority");
    if (!setting) return;
    const std::optional<std::string> recorded = TimestampDefaults::settingWithoutCredentials(*setting, store.get());
    if (!recorded || *recorded == *setting) return;
    catalog_->setMeta("timestamp_authority", *recorded);
    journal_->append(AuditAction::policyChanged, std::string("organisational"),
                     {{"timestamp_authority", *recorded},
                      {"by", "Vellumbox"},
                      {"note", "the authority's user name and password were moved to the secret store"}});
  } catch (const std::exception& e) {
    log::warning("archive", std::string("the time-stamping authority's credentials were not moved: ") + e.what());
  }
}

// Creating

MailArchive::CreationFolder::CreationFolder(const fs::path& destination) {
  const fs::path parent = destination.has_parent_path() ? destination.parent_path() : fs::path(".");
  fs::create_directories(parent);
  removeLeftovers(destination);
  std::random_device random;
  char suffix[20];
  std::snprintf(suffix, sizeof suffix, "%08x%08x", random(), random());
  path_ = parent / ("." + destination.filename().string() + ".creating-" + suffix);
  // The archive holds the full text of its mail: private to its owner from the start.
  if (::mkdir(path_.c_str(), fileio::privateFolderMode) != 0)
    throw fileio::IOError("cannot create " + destination.string() + ": " + std::strerror(errno), errno);
  marker_.reset(::open((path_ / creationMarker).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (!marker_ || !lockedExclusively(marker_.get())) {
    const std::string error = std::strerror(errno);
    std::error_code ignored;
    fs::remove_all(path_, ignored);
    throw fileio::IOError("cannot mark " + path_.string() + " as a creation folder: " + error);
  }
}

MailArchive::CreationFolder::~CreationFolder() {
  std::error_code ignored;
  if (!placed_) removeCreationFolder(path_, ignored);
}

void MailArchive::CreationFolder::moveTo(const fs::path& destination, bool replaceEmptyFolder) {
  // rename(2) replaces an empty target folder and refuses one that filled up meanwhile;
  // RENAME_NOREPLACE refuses any.
  const int result = replaceEmptyFolder
                         ? ::rename(path_.c_str(), destination.c_str())
                         : ::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE);
  if (result != 0) {
    if (errno == ENOTEMPTY || errno == EEXIST) throw ArchiveError::destinationNotEmpty(destination.string());
    throw std::system_error(errno, std::generic_category(), "could not move the new archive to " + destination.string());
  }
  placed_ = true;
  // The marker goes once the folder is in place; one left by a kill just here is removed
  // by the archive's next writable open.
  ::unlink((destination / creationMarker).c_str());
  fileio::fsyncDirectory(destination.has_parent_path() ? destination.parent_path() : fs::path("."));
}

std::vector<std::string> MailArchive::CreationFolder::removeLeftovers(const fs::path& destination) noexcept {
  std::vector<std::string> removed;
  const fs::path parent = destination.has_parent_path() ? destination.parent_path() : fs::path(".");
  const std::string prefix = "." + destination.filename().string() + ".creating-";
  std::error_code ec;
  for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().rfind(prefix, 0) == 0 && removeIfAbandoned(it->path()))
      removed.push_back(it->path().filename().string());
  return removed;
}

bool MailArchive::CreationFolder::removeIfAbandoned(const fs::path& folder) noexcept {
  const std::string name = folder.filename().string();
  std::error_code statError;
  const fs::file_status status = fs::symlink_status(folder, statError);
  if (statError || !fs::is_directory(status) || name.find(".creating-") == std::string::npos) return false;
  // Only a folder that carries our marker, and whose creation no process still runs.
  fileio::FileDescriptor marker(::open((folder / creationMarker).c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  if (!marker || !lockedExclusively(marker.get())) return false;
  std::error_code removeError;
  removeCreationFolder(folder, removeError);
  if (removeError) {
    log::warning("archive", "could not remove the unfinished creation " + name + ": " + removeError.message());
    return false;
  }
  log::info("archive", "removed " + name + ", left by a creation that did not finish");
  return true;
}

std::unique_ptr<MailArchive> MailArchive::create(const fs::path& folder, const std::string& name,
                                                 const RetentionPolicy& policy, CompressionEffort effort) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(folder, ec))) {
    std::error_code listError;
    fs::directory_iterator it(folder, listError);
    if (!listError && it != fs::directory_iterator()) throw ArchiveError::destinationNotEmpty(folder.string());
  }
  // The archive is built under a hidden temporary name beside the target and renamed into
  // place only once its creation is journalled and sealed: a creation killed half-way
  // leaves no folder that looks like an archive without its "archive.created" entry.
  CreationFolder building(folder);
  buildNew(building.path(), name, policy, effort)->close();
  testpoint::reach("create.built");
  building.moveTo(folder, true);
  return std::make_unique<MailArchive>(folder, false);
}

std::unique_ptr<MailArchive> MailArchive::buildNew(const fs::path& folder, const std::string& name,
                                                   const RetentionPolicy& policy, CompressionEffort effort) {
  ArchiveManifest manifest = ArchiveManifest::makeNew(name, policy, effort);
  fileio::writeFileAtomically(folder / "archive.json", manifest.encode(), fileio::privateFileMode);
  auto archive = std::make_unique<MailArchive>(folder, false);
  const auto [dictionaryID, dictionaryBytes] = archive->activeDictionarySnapshot();
  archive->journal_->append(AuditAction::archiveCreated, manifest.archiveID,
                            {{"name", name},
                             {"regimes", policy.regimeNames()},
                             {"retention_years", std::to_string(policy.minimumYears())},
                             {"worm", policy.wormEnforcement ? "on" : "off"},
                             {"crypto_shredding", policy.cryptoShreddingEnabled ? "on" : "off"},
                             {"format_version", std::to_string(ArchiveManifest::currentFormatVersion)},
                             {"compression", std::string(rawValue(effort))},
                             {"signed_by", CodeSignature::current().summary()},
                             {"team", CodeSignature::current().teamIdentifier.value_or("none")},
                             {"dictionary", std::to_string(dictionaryID)},
                             {"dictionary_sha256", sha256Hex(dictionaryBytes.value_or(Bytes()))},
                             {journalledretention::policyKey, journalledretention::policyText(policy)}});
  // Tells this catalog from one put in its place later: while it holds no message it was
  // never lost (see hasLostItsCatalog).
  archive->catalog_->setMeta(createdWithArchiveKey, manifest.archiveID);
  archive->sealNow();
  return archive;
}

void MailArchive::adoptCatalog(std::unique_ptr<Catalog> next) {
  if (catalog_) {
    catalog_->db().leaveSideFilesOnClose();
    replacedCatalogs_.push_back(std::move(catalog_));
  }
  catalog_ = std::move(next);
  if (catalog_) publishedCatalog_.store(catalog_.get(), std::memory_order_release);
}

// Closing

void MailArchive::close() noexcept {
  const WaitAtMost asLongAsItTakes(std::nullopt);
  WriterMutex::Guard writer(writerMutex_);
  try {
    // The operations that queue members write them out compressed before they return;
    // what is left here is written as it is, so that closing never waits on LZMA.
    if (!readOnly_ && !solidBlocks_->empty()) solidBlocks_->flushUncompressed();
  } catch (const std::exception& e) {
    try {
      journal_->append(AuditAction::integrityFailed, std::string("close"),
                       {{"error", e.what()}, {"note", "messages held in an unflushed block were not written"}});
    } catch (...) {
      log::warning("archive", std::string("messages held in an unflushed block were not written: ") + e.what());
    }
  }
  try {
    packs_->flush();
  } catch (const std::exception& e) {
    // Closing cannot throw; the pack's recovery index and the next open's checks find what is missing.
    log::warning("archive", std::string("the pack could not be flushed on closing: ") + e.what());
  } catch (...) {
    log::warning("archive", "the pack could not be flushed on closing");
  }
  closeRecoveryIndexLocked();
  unsynchronizedWrites_ = false;
  importCheckpoints_.reset();
  if (!readOnly_) {
    // An erasure a reader held up is completed once nothing reads the files any more; a
    // reader still there keeps it pending for the next open, without a wait here.
    try {
      if (std::optional<std::string> notice = completeInterruptedErasureLocked(std::chrono::steady_clock::now()))
        log::info("archive", *notice);
    } catch (const std::exception& e) {
      log::info("archive", std::string("a pending erasure stays pending: ") + e.what());
    }
    noteJournalSeenLocked();
    bringJournalRecordUpToDateLocked("archive");
    catalog_->db().checkpoint();
  }
}

MailArchive::~MailArchive() {
  // Queued solid-block members have complete rows and journal entries; writing them
  // now keeps an archive that was never closed from losing them at its next open.
  if (!readOnly_ && !solidBlocks_->empty()) close();
}

// Keychain keys

std::vector<std::string> MailArchive::adoptKeychainKeys() {
  if (readOnly_) throw ArchiveError::readOnly();
  WriterMutex::Guard writer(writerMutex_);
  std::vector<std::string> moved;
  if (Sealer::migrateKeychainKeyToFile(manifest_.archiveID, folder_ / "keys/seal.key", nullptr)) moved.push_back("seal");
  if (ContentKeyStore::migrateKeychainKeyToFile(manifest_.archiveID, folder_ / "keys/master.key"))
    moved.push_back("master");
  if (moved.empty()) return moved;
  std::string joined;
  for (const std::string& k : moved) joined += (joined.empty() ? "" : ",") + k;
  journal_->append(AuditAction::policyChanged, std::string("key-storage"),
                   {{"adopted", joined}, {"moved_to", "key files inside the archive"}});
  return moved;
}

}  // namespace vb

// The archive's content-key store at a writable open, and backups merged into it.
//
// A key store carries the identity of its archive and, with each message key, the digest
// of the message it belongs to. The open refuses, before anything is written, a store of
// another archive (by that identity) and one of a copy of this archive that went on by
// itself (a key recorded for another message under the same id); it never calls the
// archive's own store foreign, also when it lacks keys (a log cut short, a lost row, an
// older backup put in its place): the archive then stays usable and the messages whose
// keys are missing are named. A store of an earlier version, which has no identity, is
// adopted when one of its keys opens this archive's record, or when it holds no key and
// the archive holds no encrypted message that needs one.
//
// A store SQLite finds damaged is repaired before anything is written into it: what can
// be read goes into a new file, and the damaged one stays beside it in the folder keys
// (where every erasure clears its erased keys) unless every row could be read.
//
// A backup is merged, never swapped in: the keys it holds that the store lacks are added,
// except those of erased messages, so that no key written since the backup is ever lost.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <system_error>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/CatalogRebuild.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "ArchiveStore/Storage/Codec.h"
#include "ArchiveStore/Storage/ContentKeyStore.h"
#include "ArchiveStore/Storage/MessageRecord.h"
#include "ArchiveStore/Storage/PackStore.h"
#include "ArchiveStore/Storage/RecoveryIndex.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/ErrorLine.h"
#include "Foundation/FileIO.h"
#include "Foundation/Log.h"
#include "Foundation/SQLiteDatabase.h"
#include "Foundation/StrictNumber.h"

namespace vb {

namespace fs = std::filesystem;

namespace {

const char* const keyStoreName = "keys/content-keys.sqlite";
// How many of the newest encrypted messages an open looks at for a missing key (a log cut
// short loses the newest); after a repair, every message is looked at.
constexpr std::int64_t newestLookedAt = 256;
// How many keys that record their message's digest an open compares with the catalog.
constexpr std::size_t digestsCompared = 32;

bool hasWriteAheadLog(const fs::path& database) {
  std::error_code ec;
  return fs::exists(database.string() + "-wal", ec);
}

// Whether the key store is missing, or an empty file stands in its place (a partial copy).
// A store that cannot be read is there: the open repairs it.
bool keyStoreIsGone(const fs::path& keyStore) {
  std::error_code ec;
  if (!fs::exists(keyStore, ec)) return !ec;
  try {
    // Read as immutable where no writer left a log: a read-only connection would make one.
    SQLiteDatabase probe(keyStore.string(), true, !hasWriteAheadLog(keyStore), "vellumbox.keyprobe");
    return probe.scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'content_key'").intValue() ==
           0;
  } catch (...) {
    return false;
  }
}

// Whether SQLite finds the store damaged: pages it cannot read, or no database at all.
bool keyStoreIsDamaged(const fs::path& keyStore) {
  try {
    SQLiteDatabase probe(keyStore.string(), true, !hasWriteAheadLog(keyStore), "vellumbox.keycheck");
    return !probe.integrityCheck(true).ok;
  } catch (const SQLiteError& e) {
    return e.damagedFile();
  }
}

// Refuses the key store of another archive; a master key that opens that archive's record
// came with it, and is named too.
[[noreturn]] void refuseAnotherArchives(const ContentKeyStore::Identity& identity, const fs::path& keyStore,
                                        const fs::path& masterKey) {
  if (identity.masterKeyOpens)
    throw ArchiveError::keysOfAnotherArchive(keyStore.string(), masterKey.string(), identity.archiveID);
  throw ArchiveError::keyStoreOfAnotherArchive(keyStore.string(), identity.archiveID);
}

}  // namespace

std::string joinedIDs(const std::vector<std::int64_t>& ids) {
  std::string text;
  for (std::int64_t id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
  return text;
}

std::string namedIDs(const std::vector<std::int64_t>& ids) {
  constexpr std::size_t named = 20;
  std::string text;
  for (std::size_t i = 0; i < ids.size() && i < named; ++i) text += (text.empty() ? "" : ", ") + std::to_string(ids[i]);
  if (ids.size() > named) text += " and " + std::to_string(ids.size() - named) + " more";
  return text;
}

// How a key fits the catalog's message of the same id.
enum class MailArchive::KeyFit {
  opens,         // it opens the message's record: the key is this archive's
  otherMessage,  // it unwraps under the master key but opens another record than this one
  notUnwrapped,  // the master key does not unwrap it
  noKey,         // the store has no key for the message
  unknown        // damage kept it from being told
};

MailArchive::KeyFit MailArchive::keyFitOf(const ContentKeyStore& store, const MessageRow& row) const {
  std::optional<SymmetricKey> key;
  try {
    key = const_cast<ContentKeyStore&>(store).key(row.id);
  } catch (const ContentKeyStore::CryptoError&) {
    return KeyFit::notUnwrapped;
  } catch (const SQLiteError&) {
    return KeyFit::unknown;  // a damaged page: reading the message says so
  }
  if (!key) return KeyFit::noKey;
  if (!row.packID || !row.packOffset || row.blockMember) return KeyFit::unknown;
  try {
    ContentKeyStore::open(packs_->read(PackLocation{*row.packID, *row.packOffset, 0, 0}).payload, *key, row.sha256);
    return KeyFit::opens;
  } catch (const ContentKeyStore::CryptoError&) {
    return KeyFit::otherMessage;
  } catch (const std::exception&) {
    return KeyFit::unknown;  // a record that cannot be read says nothing about its key
  }
}

bool MailArchive::checkKeyStoreIsOwn(const fs::path& keyStore, bool encryptedMail) const {
  const fs::path masterKey = folder_ / "keys/master.key";
  // Read without opening for writing: a store that is refused keeps every byte.
  ContentKeyStore probe(ContentKeyStore::ReadingFrom{}, keyStore, manifest_.archiveID, masterKey,
                        !hasWriteAheadLog(keyStore));
  // The packs are read before the writer knows which one it appends to: no mapping of the
  // pack about to grow may stay cached.
  struct ForgetMappings {
    PackStore& packs;
    ~ForgetMappings() { packs.invalidateCache(); }
  } forgetMappings{*packs_};
  const std::int64_t catalogHighest =
      catalog_->db().scalar("SELECT COALESCE(MAX(id), 0) FROM message").intValue().value_or(0);
  // Keys made before stores recorded their message's digest say nothing of it: the newest
  // of them are tried on the records the catalog holds under their ids. One made with this
  // master key that opens another record is a copy's that went on by itself.
  const auto refuseDivergedKeys = [&] {
    for (const std::int64_t id : probe.newestKeyIDsWithoutDigest(catalogHighest, digestsCompared))
      if (const std::optional<MessageRow> own = catalog_->message(id); own && keyFitOf(probe, *own) == KeyFit::otherMessage)
        throw ArchiveError::keyStoreDivergedCopy(keyStore.string(), id);
  };

  if (const std::optional<ContentKeyStore::Identity> identity = probe.identity()) {
    if (identity->archiveID != manifest_.archiveID) refuseAnotherArchives(*identity, keyStore, masterKey);
    bool adopt = false;
    if (!identity->masterKeyOpens) {
      // Keys wrapped under another master key, here or in a backup the encrypted mail
      // needs: the key file is the one that is wrong.
      if (encryptedMail || probe.holdsWrappedKeys()) {
        std::error_code ec;
        if (fs::file_size(masterKey, ec) != 32 || ec) throw ContentKeyStore::KeyError::masterKeyMissing(masterKey.string());
        throw ArchiveError::masterKeyNotOwn(masterKey.string());
      }
      adopt = true;  // nothing was wrapped yet: the check is made again with this key
    }
    // A key recorded for another message than the catalog's under the same id: the store
    // of a copy of this archive that went on by itself. Unless the key opens the record
    // with the digest it was recorded for: then the catalog row's digest is what is wrong,
    // which reading the message reports.
    for (const auto& [id, sha256] : probe.recordedDigests(catalogHighest, digestsCompared)) {
      const std::optional<MessageRow> own = catalog_->message(id);
      if (!own || own->sha256 == sha256) continue;
      MessageRow recorded = *own;
      recorded.sha256 = sha256;
      if (keyFitOf(probe, recorded) != KeyFit::opens) throw ArchiveError::keyStoreDivergedCopy(keyStore.string(), id);
    }
    refuseDivergedKeys();
    return adopt;
  }

  // A store of an earlier version: adopted only on proof that it is this archive's.
  if (!probe.holdsWrappedKeys()) {
    if (encryptedMail) throw ArchiveError::keyStoreNotOwn(keyStore.string());
    // Erasure entries of messages the catalog holds unerased are another archive's.
    for (const ContentKeyStore::Erasure& erasure : probe.erasures()) {
      const std::optional<std::int64_t> erased =
          catalog_->db().scalar("SELECT erased FROM message WHERE id = ?", {erasure.messageID}).intValue();
      if (erased && *erased == 0) throw ArchiveError::keyStoreNotOwn(keyStore.string());
    }
    return true;
  }
  refuseDivergedKeys();
  // The newest encrypted message, the oldest and one from the middle (erased ones too: their
  // records are still there), then the messages of the store's newest keys.
  std::vector<MessageRow> sample;
  std::set<std::int64_t> sampled;
  const auto addRows = [&](const std::string& where, const SQLParameters& parameters) {
    for (const Row& cells : catalog_->db().query(
             "SELECT * FROM message WHERE (record_flags & ?) != 0 AND pack_id IS NOT NULL AND pack_offset IS NOT NULL "
             "AND block_member IS NULL " + where,
             parameters))
      if (MessageRow row(cells); sampled.insert(row.id).second) sample.push_back(std::move(row));
  };
  const auto encrypted = static_cast<std::int64_t>(RecordFlags::encrypted);
  addRows("ORDER BY id DESC LIMIT 1", {encrypted});
  addRows("ORDER BY id LIMIT 1", {encrypted});
  addRows("AND id >= (SELECT (MIN(id) + MAX(id)) / 2 FROM message) ORDER BY id LIMIT 1", {encrypted});
  for (const std::int64_t id : probe.newestKeyIDs(catalogHighest, 8)) addRows("AND id = ?", {encrypted, id});

  bool opened = false;
  bool unwrapsUnknown = false;
  std::vector<MessageRow> notUnwrapped;
  for (const MessageRow& row : sample) {
    switch (keyFitOf(probe, row)) {
      case KeyFit::opens: opened = true; break;
      // A key under the same number, made with this master key, that opens another record
      // (the pack's checksum held, so the record is whole): a copy that went on by itself.
      case KeyFit::otherMessage: throw ArchiveError::keyStoreDivergedCopy(keyStore.string(), row.id);
      case KeyFit::notUnwrapped: notUnwrapped.push_back(row); break;
      case KeyFit::unknown: unwrapsUnknown = true; break;
      case KeyFit::noKey: break;
    }
  }
  // One key that opens its record makes the store the archive's; other failures are damage.
  if (opened) return true;
  if (notUnwrapped.empty()) {
    // Keys made with this master key whose records could not be read: this archive's
    // lineage, and nothing to tell it from a copy.
    if (unwrapsUnknown) return true;
    throw ArchiveError::keyStoreNotOwn(keyStore.string());
  }
  if (probe.verifyMasterKey() && unwrapsUnknown) return true;
  // No key unwraps under the master key: one of the two files is another archive's. Keys
  // made within seconds of their messages' storing, each of them, are the archive's own, so
  // the master key is the wrong one; keys made at other times are another archive's. A
  // rebuilt catalog no longer knows when its messages were stored: then either may be wrong.
  // A key made before this archive existed is another archive's, however close in time the
  // two archives' messages were stored.
  bool madeWithTheirMessages = true;
  bool madeBeforeThisArchive = false;
  for (const MessageRow& row : notUnwrapped) {
    const std::optional<Date> made = probe.keyCreatedAt(row.id);
    if (!made || std::abs(made->secondsSince1970 - row.ingestedAt.secondsSince1970) > 5) madeWithTheirMessages = false;
    if (made && made->secondsSince1970 < manifest_.createdAt.secondsSince1970 - 1) madeBeforeThisArchive = true;
  }
  if (madeBeforeThisArchive) throw ArchiveError::keyStoreNotOwn(keyStore.string());
  if (madeWithTheirMessages) throw ArchiveError::masterKeyNotOwn(masterKey.string());
  if (catalog_->metaValue(CatalogRebuild::rebuiltAtKey))
    throw ArchiveError::keysDoNotMatch(keyStore.string(), masterKey.string());
  throw ArchiveError::keyStoreNotOwn(keyStore.string());
}

std::vector<std::string> MailArchive::keptAsideStores(const fs::path& keyStore) {
  // The stores a repair set aside, without their side files, newest name first.
  std::vector<std::string> kept;
  std::error_code ec;
  for (fs::directory_iterator it(keyStore.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with("content-keys.sqlite.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
      kept.push_back("keys/" + name);
  }
  std::sort(kept.rbegin(), kept.rend());
  return kept;
}

std::string MailArchive::repairDamagedKeyStoreLocked() {
  const fs::path store = folder_ / keyStoreName;
  const std::string asideName = "content-keys.sqlite.damaged-" + CatalogRebuild::freeStamp(store.parent_path(), "content-keys.sqlite.damaged-", Date::now());
  const fs::path aside = store.parent_path() / asideName;
  std::vector<std::pair<fs::path, fs::path>> keptAside;
  for (const std::string suffix : {"", "-wal", "-shm"}) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(store.string() + suffix, ec))) continue;
    std::string error;
    if (!fileio::renameWithoutReplacing(store.string() + suffix, aside.string() + suffix, error)) {
      log::error("archive", "the damaged key store could not be set aside: " + error);
      throw ArchiveError::keyStoreDamaged(store.string());
    }
    keptAside.emplace_back(store.string() + suffix, aside.string() + suffix);
  }
  fileio::fsyncDirectory(store.parent_path());
  ContentKeyStore::Salvage salvage;
  try {
    salvage = ContentKeyStore::salvage(aside, store);
  } catch (const std::exception& e) {
    // No new store: the damaged one goes back where it was, untouched.
    log::error("archive", "the damaged key store could not be copied into a new one: " + std::string(e.what()));
    for (const char* suffix : {"", "-wal", "-shm"}) {
      std::error_code ignored;
      fs::remove(store.string() + suffix, ignored);
    }
    for (auto it = keptAside.rbegin(); it != keptAside.rend(); ++it) {
      std::string ignored;
      fileio::renameWithoutReplacing(it->second, it->first, ignored);
    }
    if (isNoSpaceError(e)) throw;
    throw ArchiveError::keyStoreDamaged(store.string());
  }
  std::string text = std::to_string(salvage.contentKeys) + " message keys, " + std::to_string(salvage.blobKeys) +
                     " attachment keys and " + std::to_string(salvage.erasures) +
                     " erasure entries could be read and were copied into a new keys/content-keys.sqlite";
  AuditEntry::Details details{{"problem", "the content-key store is damaged"}};
  if (salvage.firstError) {
    text = "the damaged content-key store was kept beside it as keys/" + asideName + " (" + *salvage.firstError +
           "); " + text + "; every later erasure clears its keys from that copy too";
    // Where the copy was put, for the record: it moves with the archive folder.
    details["kept_aside"] = "keys/" + asideName;
  } else {
    // Every row was read: the damaged file holds nothing more, only wrapped keys that a
    // later erasure would have to reach.
    for (const auto& [from, to] : keptAside) fileio::shredFile(to);
    fileio::fsyncDirectory(store.parent_path());
    text = "every row of the damaged content-key store was read; " + text + ", and the damaged file was removed";
  }
  details["repair"] = text;
  journal_->append(AuditAction::integrityFailed, std::string("key-store"), details);
  log::error("archive", text);
  return text;
}

void MailArchive::openKeyStoreForWriting(OpenPurpose purpose) {
  const fs::path keyStore = folder_ / keyStoreName;
  const fs::path masterKey = folder_ / "keys/master.key";
  // Without the catalog (about to be rebuilt) nothing can be checked against it.
  const bool withoutCatalog =
      purpose == OpenPurpose::catalogRebuild || purpose == OpenPurpose::keyStoreMergeBeforeRebuild;
  const bool merging = purpose == OpenPurpose::keyStoreMerge || purpose == OpenPurpose::keyStoreMergeBeforeRebuild;
  // Only a new archive starts a key store: a store that is gone while encrypted mail needs
  // its keys is restored by merging a backup into a new one (which only the merge makes). A
  // rebuild, whose catalog cannot tell yet, reads the packs without one.
  const bool gone = keyStoreIsGone(keyStore);
  const bool encryptedMail = !withoutCatalog && catalogHoldsEncryptedMessages();
  if (gone && encryptedMail && !merging) throw ArchiveError::keyStoreLost(keyStore.string(), keptAsideStores(keyStore));

  bool adopt = gone && purpose != OpenPurpose::catalogRebuild;
  std::optional<std::string> repaired;
  if (!gone) {
    if (keyStoreIsDamaged(keyStore)) {
      // Another archive's store is refused before anything is changed, as far as its
      // record can still be read.
      try {
        ContentKeyStore probe(ContentKeyStore::ReadingFrom{}, keyStore, manifest_.archiveID, masterKey, true);
        if (const std::optional<ContentKeyStore::Identity> identity = probe.identity();
            identity && identity->archiveID != manifest_.archiveID)
          refuseAnotherArchives(*identity, keyStore, masterKey);
      } catch (const SQLiteError&) {
        // Unreadable: the new store is checked once it is made.
      } catch (const ContentKeyStore::KeyError&) {
        // No master key yet: opening the store below says so.
      }
      repaired = repairDamagedKeyStoreLocked();
    }
    if (!withoutCatalog) adopt = checkKeyStoreIsOwn(keyStore, encryptedMail);
  }

  try {
    if (gone && purpose == OpenPurpose::catalogRebuild)
      keys_ = std::make_unique<ContentKeyStore>(ContentKeyStore::ReadingFrom{}, keyStore, manifest_.archiveID, masterKey,
                                                false);
    else
      // A merge needs the master key its backup's keys were wrapped with: it never makes one.
      keys_ = std::make_unique<ContentKeyStore>(keyStore, manifest_.archiveID, masterKey, false,
                                                encryptedMail || merging);
  } catch (const SQLiteError& e) {
    // A full disk stops the key store's log and shared-memory files from growing: that is
    // no damage, and no repair would help.
    if (e.diskFull() || volumeIsFull(keyStore.parent_path()))
      throw fileio::IOError("the content-key store " + keyStore.string() + " could not be opened for writing", ENOSPC);
    log::error("archive", "the content-key store " + keyStore.string() + " cannot be opened for writing: " + e.what());
    throw ArchiveError::keyStoreDamaged(keyStore.string());
  }
  if (adopt) keys_->writeIdentity(manifest_.archiveID);
  madeKeyStore_ = gone && purpose != OpenPurpose::catalogRebuild;
  keyStoreRepair_ = repaired;
  if (repaired) noteInterruptedOperation("The content-key store was damaged and has been repaired: " + *repaired + ".");
  if (encryptedMail) noteMessagesWithoutKeys(repaired.has_value());
}

std::vector<std::int64_t> MailArchive::encryptedMessagesWithoutKeys(std::optional<std::int64_t> newest) const {
  std::vector<std::int64_t> ids;
  const std::string limit = newest ? " LIMIT " + std::to_string(*newest) : std::string();
  catalog_->db().forEachRow("SELECT id FROM message WHERE erased = 0 AND (record_flags & ?) != 0 AND pack_id IS NOT "
                            "NULL ORDER BY id DESC" + limit,
                            {static_cast<std::int64_t>(RecordFlags::encrypted)}, [&](const Row& row) {
                              ids.push_back(row.integer("id").value_or(0));
                              return true;
                            });
  std::vector<std::int64_t> lacking = keys_->withoutKey(ids);
  std::sort(lacking.begin(), lacking.end());
  return lacking;
}

void MailArchive::noteMessagesWithoutKeys(bool everyMessage) {
  std::vector<std::int64_t> lacking;
  try {
    lacking = encryptedMessagesWithoutKeys(everyMessage ? std::nullopt : std::optional(newestLookedAt));
  } catch (const SQLiteError& e) {
    log::warning("archive", std::string("the messages without a content key could not be looked for: ") + e.what());
    return;
  }
  if (lacking.empty()) return;
  log::warning("archive", "the key store lacks the keys of messages " + joinedIDs(lacking));
  noteInterruptedOperation(
      "The key store keys/content-keys.sqlite lacks the content keys of " + std::to_string(lacking.size()) +
      (lacking.size() == 1 ? " encrypted message (" : " encrypted messages (") + namedIDs(lacking) +
      "). Nothing was erased and the archive can be used as before, but their text cannot be read until a backup of "
      "the key store that holds their keys is merged into it: Archive \u25B8 Merge Key Store Backup\u2026, or "
      "\u201Cvellumbox merge-keys\u201D with the archive\u2019s folder and the backup\u2019s file.");
}

// Merging a backup of the key store

std::optional<MessageRow> MailArchive::RecordedMessages::row(std::int64_t id) const {
  const auto found = records.find(id);
  if (found == records.end()) return std::nullopt;
  return found->second;
}

bool MailArchive::RecordedMessages::storedOther(std::int64_t id, const std::string& sha256) const {
  const auto found = journalled.find(id);
  return found != journalled.end() && !found->second.count(sha256);
}

MailArchive::RecordedMessages MailArchive::recordedMessages() const {
  RecordedMessages recorded;
  for (std::int64_t packID = 1; packID <= packs_->highestPackFileID(); ++packID)
    RecoveryIndex::read(packs_->packPath(packID), [&](const RecoveryIndex::Entry& entry) {
      if (entry.kind != RecoveryIndex::Kind::message || !entry.messageID) return;
      MessageRow row;
      row.id = *entry.messageID;
      row.sha256 = entry.hash;
      row.packID = packID;
      row.packOffset = entry.offset;
      row.blockMember = entry.blockMember;
      recorded.records.try_emplace(row.id, std::move(row));
    });
  journal_->forEachEntry([&](const AuditEntry& entry) {
    if (entry.action != AuditAction::messageIngested || !entry.subject) return true;
    const auto id = entry.details.find("id");
    if (id == entry.details.end()) return true;
    if (const std::optional<std::int64_t> number = parseInteger<std::int64_t>(id->second))
      recorded.journalled[*number].insert(*entry.subject);
    return true;
  });
  return recorded;
}

std::set<std::string> MailArchive::blobsCitedByErased(const std::set<std::int64_t>& erased,
                                                      const BackupKeyLookup& backupKey,
                                                      const RecordedMessages& recorded) {
  std::set<std::string> cited;
  catalog_->forEachSelected(
      "SELECT blob.hash AS hash FROM attachment JOIN blob ON blob.id = attachment.blob_id JOIN message ON message.id = "
      "attachment.message_id WHERE message.erased = 1",
      {}, [&](const Row& row) {
        if (std::optional<std::string> hash = row.string("hash")) cited.insert(*hash);
        return true;
      });
  for (const std::int64_t id : erased) {
    const std::optional<SymmetricKey> key = backupKey(id);
    if (!key) continue;
    std::optional<MessageRow> row = catalog_->message(id);
    if (!row) row = recorded.row(id);
    if (!row || !row->packID || !row->packOffset) continue;
    try {
      const Bytes payload =
          decodedRecordPayload(*row, PackLocation{*row->packID, *row->packOffset, row->storedSize, row->size}, key);
      for (const MessageRecord::Segment& segment : MessageRecord::decode(payload).segments)
        if (segment.kind != MessageRecord::Segment::Kind::literal) cited.insert(segment.hash);
    } catch (const std::exception& e) {
      log::warning("archive", "the record of erased message " + std::to_string(id) + " could not be read: " + e.what());
    }
  }
  return cited;
}

MailArchive::KeyStoreMerge MailArchive::mergeKeyStoreBackup(const fs::path& backup,
                                                            const RebuildProgressCallback& progress,
                                                            const CancellationToken& cancel) {
  if (readOnly_) throw ArchiveError::readOnly();
  const fs::path keyStore = folder_ / keyStoreName;
  {
    std::error_code ec;
    if (fs::equivalent(backup, keyStore, ec)) throw ArchiveError::keyBackupRefused(backup.string(), ArchiveError::KeyBackupProblem::isTheStore, {});
  }
  const ContentKeyStore::CopyOfStore copy = ContentKeyStore::readCopy(backup);
  if (copy.archiveID && *copy.archiveID != manifest_.archiveID)
    throw ArchiveError::keyBackupRefused(backup.string(), ArchiveError::KeyBackupProblem::anotherArchive, *copy.archiveID);
  if (copy.keys.empty() && copy.unreadable)
    throw ArchiveError::keyBackupRefused(backup.string(), ArchiveError::KeyBackupProblem::unreadable, *copy.unreadable);

  KeyStoreMerge result;
  result.unreadable = copy.unreadable;
  bool textRestorable = false;
  {
    WriterMutex::Guard writer(writerMutex_);
    // Erased: what the journal confirms, the catalog marks or the register lists. A key
    // given back to an erased message cannot be taken back from a copy, so any one of them
    // keeps it out.
    std::set<std::int64_t> erased;
    for (const auto& [id, reason] : journalConfirmedErasures()) erased.insert(id);
    catalog_->db().forEachRow("SELECT id FROM message WHERE erased = 1", {}, [&](const Row& row) {
      erased.insert(row.integer("id").value_or(0));
      return true;
    });
    for (const ContentKeyStore::Erasure& erasure : keys_->erasures()) erased.insert(erasure.messageID);

    // The backup's message keys that open under the master key, by id: they read the
    // records of messages that have no key here.
    std::map<std::int64_t, const ContentKeyStore::WrappedKey*> backupKeys;
    for (const ContentKeyStore::WrappedKey& key : copy.keys)
      if (key.messageID) backupKeys.emplace(*key.messageID, &key);
    const BackupKeyLookup backupKey = [&](std::int64_t id) -> std::optional<SymmetricKey> {
      const auto found = backupKeys.find(id);
      if (found == backupKeys.end() || !keys_->opens(*found->second)) return std::nullopt;
      return keys_->unwrapped(*found->second);
    };
    // Who uses an attachment: the catalog's rows, and the records of messages that have
    // none (kept without their text, or erased before a rebuild), read where a key is had.
    const TextlessCitations textless = citationsOfMessagesWithoutText(*catalog_, backupKey);
    const RecordedMessages recorded = recordedMessages();
    const std::set<std::string> citedByErased = blobsCitedByErased(erased, backupKey, recorded);

    std::vector<ContentKeyStore::WrappedKey> added;
    for (ContentKeyStore::WrappedKey key : copy.keys) {
      cancel.throwIfCancelled();
      // The message this archive holds under the key's id: the catalog's row, else (the
      // catalog lost) the record its recovery index names.
      std::optional<MessageRow> row;
      if (key.messageID) row = catalog_->message(*key.messageID);
      if (key.messageID && !row) row = recorded.row(*key.messageID);
      // A key of another message than this archive's under its id: the backup is a copy's
      // that went on by itself, also where the store holds a key of that id already. A key
      // made by an earlier version records no digest: it must open the record this archive
      // holds under its id.
      if (key.messageID && keys_->opens(key)) {
        bool another = false;
        if (key.sha256)
          another = (row && *key.sha256 != row->sha256) || recorded.storedOther(*key.messageID, *key.sha256);
        else if (row && row->packID && row->packOffset && !row->blockMember)
          try {
            ContentKeyStore::open(packs_->read(PackLocation{*row->packID, *row->packOffset, 0, 0}).payload,
                                  keys_->unwrapped(key), row->sha256);
          } catch (const ContentKeyStore::CryptoError&) {
            another = true;
          } catch (const std::exception& e) {
            // A record that cannot be read says nothing against its key.
            log::warning("archive", "the record of message " + std::to_string(row->id) + " could not be read: " +
                                        e.what());
          }
        if (another)
          throw ArchiveError::keyBackupRefused(backup.string(), ArchiveError::KeyBackupProblem::divergedCopy,
                                               std::to_string(*key.messageID));
      }
      if (keys_->hasKeyRow(key)) {
        ++result.alreadyHeld;
        continue;
      }
      if (!keys_->opens(key)) {
        ++result.notThisArchives;
        continue;
      }
      if (!key.messageID) {
        // An attachment's key comes back while a kept message uses it or may: a row of the
        // catalog, a record kept without its text that cites it, or one that cannot be read.
        // It stays out only when erased messages alone are known to use it, or none does.
        // Without its catalog (merged before a rebuild) the archive cannot say which
        // messages use an attachment: only those erased messages use are left out.
        const bool catalogLost = catalog_->db().path() == ":memory:";
        const bool used =
            catalog_->selectValue("SELECT refcount FROM blob WHERE hash = ?", {key.blobHash}).intValue().value_or(0) > 0;
        const bool erasedUseIt = citedByErased.count(key.blobHash) > 0;
        const bool needed = used || textless.cited.count(key.blobHash) ||
                            ((catalogLost || !textless.unread.empty()) && !erasedUseIt);
        if (!needed) {
          ++result.attachmentKeysLeftOut;
          if (erasedUseIt) ++result.attachmentKeysOfErased;
          continue;
        }
        added.push_back(std::move(key));
        continue;
      }
      const std::int64_t id = *key.messageID;
      if (erased.count(id)) {
        ++result.erasedLeftOut;
        continue;
      }
      if (row) {
        key.sha256 = row->sha256;
        if (catalog_->message(id)) result.readableAgain.push_back(id);
      }
      added.push_back(std::move(key));
    }
    if (added.empty() && result.notThisArchives > 0 && result.alreadyHeld == 0)
      throw ArchiveError::keyBackupRefused(backup.string(), ArchiveError::KeyBackupProblem::anotherArchive, {});
    for (const ContentKeyStore::WrappedKey& key : added) ++(key.messageID ? result.messageKeys : result.attachmentKeys);
    keys_->addKeys(added);
    journal_->append(AuditAction::policyChanged, std::string("key-storage"),
                     {{"action", "key store backup merged"},
                      {"backup", backup.string()},
                      {"message_keys_added", std::to_string(result.messageKeys)},
                      {"attachment_keys_added", std::to_string(result.attachmentKeys)},
                      {"already_held", std::to_string(result.alreadyHeld)},
                      {"erased_left_out", std::to_string(result.erasedLeftOut)},
                      {"attachment_keys_left_out", std::to_string(result.attachmentKeysLeftOut)},
                      {"not_this_archives", std::to_string(result.notThisArchives)},
                      {"readable_again", joinedIDs(result.readableAgain)}});
    // Rows kept without their text get it back from their records once a key they lacked,
    // the message's or an attachment's, is in; and so do rows whose key was in already,
    // left without their text by a rebuild that was interrupted.
    bool withoutText = false, keyHeld = false;
    catalog_->forEachSelected("SELECT id FROM message WHERE erased = 0 AND size = 0", {}, [&](const Row& row) {
      withoutText = true;
      try {
        keyHeld = keys_->key(row.integer("id").value_or(0)).has_value();
      } catch (const std::exception& e) {
        log::warning("archive", std::string("a content key could not be looked up: ") + e.what());
      }
      return !keyHeld && added.empty();
    });
    textRestorable = withoutText && (keyHeld || !added.empty());
  }
  if (textRestorable) result.rebuilt = rebuildCatalog(progress, cancel);
  // What can be read now is what the merge says: a row still kept without its text (a
  // key the backup lacked too, a pack missing) is named as such.
  std::erase_if(result.readableAgain, [&](std::int64_t id) {
    const std::optional<MessageRow> row = catalog_->message(id);
    return !row || row->size == 0;
  });
  std::sort(result.readableAgain.begin(), result.readableAgain.end());
  catalog_->forEachSelected("SELECT id FROM message WHERE erased = 0 AND size = 0 ORDER BY id", {}, [&](const Row& row) {
    result.stillWithoutText.push_back(row.integer("id").value_or(0));
    return true;
  });
  return result;
}

MailArchive::KeyStoreMerge MailArchive::mergeKeyStoreBackupOf(const fs::path& folder, const fs::path& backup,
                                                              const RebuildProgressCallback& progress,
                                                              const CancellationToken& cancel) {
  // The archive's own constructor for the merge: make_unique cannot reach it. A catalog that
  // cannot be opened is rebuilt once the keys are in.
  std::unique_ptr<MailArchive> archive;
  bool catalogUnusable = false;
  try {
    archive.reset(new MailArchive(folder, false, OpenPurpose::keyStoreMerge));
  } catch (const ArchiveError& e) {
    if (e.kind() != ArchiveError::Kind::catalogLost && e.kind() != ArchiveError::Kind::catalogDamaged) throw;
    catalogUnusable = true;
  }
  if (catalogUnusable) archive.reset(new MailArchive(folder, false, OpenPurpose::keyStoreMergeBeforeRebuild));
  KeyStoreMerge merged;
  try {
    merged = archive->mergeKeyStoreBackup(backup, catalogUnusable ? RebuildProgressCallback() : progress, cancel);
    archive->close();
  } catch (...) {
    // A store this open made for the merge, still without a key, goes again: a refused
    // backup leaves the archive as it was. The archive's lock is held meanwhile.
    const bool remove = archive->madeKeyStore_ && !archive->keys_->holdsWrappedKeys();
    archive->close();
    if (remove) {
      archive->keys_.reset();
      for (const char* suffix : {"", "-wal", "-shm"}) {
        std::error_code ignored;
        fs::remove(folder / (std::string(keyStoreName) + suffix), ignored);
      }
    }
    throw;
  }
  archive.reset();
  if (catalogUnusable) merged.rebuilt = rebuildCatalogOf(folder, progress, cancel);
  return merged;
}

}  // namespace vb

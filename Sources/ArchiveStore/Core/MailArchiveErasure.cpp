// Erasure by crypto-shredding: a message's content key is destroyed, so its encrypted
// record in the pack can never be read again, while the pack files and the journal stay
// untouched and their proof of integrity whole. Every path that destroys content (on
// request, a data subject's approved request, approved retention disposal) ends in
// eraseLocked, after checkErasableLocked refused held, missing and already erased
// messages: a message erased twice would release its blob references twice and could
// destroy the key of an attachment other live messages still use.
//
// The key store and the catalog are two databases, so no one transaction covers both.
// An erasure is therefore written in an order a reopen can finish:
//   the pending erasure added to the catalog's list (meta "pending_erasure"), with the
//   journal's length;
//   the journal entry that names the messages ("erasure started", "<run> batch");
//   the keys deleted and the erasures registered, in one key-store transaction;
//   the catalog rows marked and their blob references released, in one transaction;
//   the keys of blobs nobody uses any more;
//   the confirming journal entry; the pending erasure removed from the list.
// A reopen completes every pending erasure whose journal entry was written (every step
// skips what is already done); one whose entry was never written destroyed nothing and is
// dropped. An erasure held up (a reader kept the key store's or the catalog's files, so
// that former bytes are still in them) is not finished: it stays pending while later ones
// are recorded and done each on its own, and is completed by the next erasure, on closing
// or at the next open. Between the key store and the catalog a read already says
// "erased": the register row lands with the key's deletion.
#include <algorithm>
#include <array>
#include <exception>
#include <map>
#include <set>
#include <string_view>
#include <tuple>

#include <nlohmann/json.hpp>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "ArchiveStore/Search/SearchStatement.h"
#include "ArchiveStore/Storage/Codec.h"
#include "ArchiveStore/Storage/ContentKeyStore.h"
#include "ArchiveStore/Storage/MessageRecord.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/ErrorLine.h"
#include "Foundation/FileIO.h"
#include "Foundation/Log.h"
#include "Foundation/StrictNumber.h"
#include "Foundation/TestPoint.h"
#include "Foundation/WriteAheadLog.h"

namespace vb {

namespace fs = std::filesystem;

std::vector<std::int64_t> listedIDs(const std::string& listed) {
  std::vector<std::int64_t> ids;
  for (std::size_t start = 0; start < listed.size();) {
    std::size_t comma = listed.find(',', start);
    if (comma == std::string::npos) comma = listed.size();
    if (auto id = parseInteger<std::int64_t>(listed.substr(start, comma - start))) ids.push_back(*id);
    start = comma + 1;
  }
  return ids;
}

namespace {

constexpr const char* erasureMethod = "crypto-shredding (AES-256-GCM key destroyed)";
constexpr const char* pendingErasureKey = "pending_erasure";
// Where an erasure's journal entry names the attachment keys it kept for messages kept
// without their text.
constexpr const char* heldBackDetail = "attachment_keys_held_back";
// The most messages one journalled batch of an approved run names and destroys.
constexpr std::size_t erasureBatchSize = 256;

std::string detailOf(const AuditEntry& entry, const std::string& key) {
  auto it = entry.details.find(key);
  return it == entry.details.end() ? std::string() : it->second;
}

// The reason an approved run records for each message it erases.
std::string approvedRunReason(const std::string& run, const std::string& approvedBy, const std::string& reason) {
  const std::string what = run == "erasure" ? "data subject request" : run == "disposal" ? "retention disposal" : run;
  return what + " approved by " + approvedBy + ": " + reason;
}

// Without encryption the record's bytes stay readable in the pack whatever key is
// destroyed: marking such a message erased would claim an erasure that did not happen.
void requireEncrypted(const MessageRow& row, const RetentionPolicy& policy) {
  if (!isShreddable(row)) throw DisposalRefusal::storedUnencrypted(row.id, policy.wormEnforcement);
}

}  // namespace

// What a reopen needs to finish an erasure: the messages, what the register records,
// and the journal entries the erasure writes (a single erasure on request when `run` is
// empty, else a batch of the approved run `run`).
struct MailArchive::PendingErasure {
  std::vector<std::int64_t> ids;
  std::string reason;
  std::string requester;
  std::string run;
  AuditAction action = AuditAction::messageErased;
  std::string subject;
  std::int64_t journalLength = 0;

  std::string intentName() const { return run.empty() ? "erasure started" : run + " batch"; }

  nlohmann::json encoded() const {
    return {{"ids", ids},         {"reason", reason},   {"requester", requester},
            {"run", run},         {"action", std::string(rawValue(action))},
            {"subject", subject}, {"journal_length", journalLength}};
  }
  static PendingErasure decoded(const nlohmann::json& j) {
    PendingErasure p;
    p.ids = j.at("ids").get<std::vector<std::int64_t>>();
    p.reason = j.at("reason").get<std::string>();
    p.requester = j.at("requester").get<std::string>();
    p.run = j.at("run").get<std::string>();
    std::optional<AuditAction> action = auditActionFromRaw(j.at("action").get<std::string>());
    if (!action) throw std::runtime_error("unknown journal action in the pending erasure");
    p.action = *action;
    p.subject = j.at("subject").get<std::string>();
    p.journalLength = j.at("journal_length").get<std::int64_t>();
    return p;
  }
  // The catalog's list of pending erasures, oldest first; a single record is what
  // earlier builds kept. Throws what the JSON reading throws.
  static std::vector<PendingErasure> listed(const Catalog& catalog) {
    std::vector<PendingErasure> list;
    const std::optional<std::string> stored = catalog.metaValue(pendingErasureKey);
    if (!stored) return list;
    const nlohmann::json j = nlohmann::json::parse(*stored);
    if (!j.is_array()) return {decoded(j)};
    for (const nlohmann::json& item : j) list.push_back(decoded(item));
    return list;
  }
  static void store(Catalog& catalog, const std::vector<PendingErasure>& list) {
    if (list.empty()) {
      catalog.removeMeta(pendingErasureKey);
      return;
    }
    nlohmann::json j = nlohmann::json::array();
    for (const PendingErasure& pending : list) j.push_back(pending.encoded());
    catalog.setMeta(pendingErasureKey, j.dump());
  }
  // Each erasure began at its own journal length: it names the erasure in the list.
  static void remove(Catalog& catalog, std::int64_t journalLength) {
    std::vector<PendingErasure> list = listed(catalog);
    std::erase_if(list, [&](const PendingErasure& p) { return p.journalLength == journalLength; });
    store(catalog, list);
  }

  AuditEntry::Details intentDetails() const {
    if (run.empty())
      return {{"action", intentName()},
              {"id", std::to_string(ids.front())},
              {"reason", reason},
              {"requester", requester},
              {"method", erasureMethod}};
    return {{"action", intentName()},
            {"approved_by", requester},
            {"messages", std::to_string(ids.size())},
            {"message_ids", joinedIDs(ids)}};
  }
  AuditEntry::Details confirmationDetails(std::int64_t intentSeq, std::int64_t blobKeys) const {
    if (run.empty())
      return {{"id", std::to_string(ids.front())},
              {"reason", reason},
              {"requester", requester},
              {"method", erasureMethod},
              {"attachments_erased", std::to_string(blobKeys)},
              {"intent_seq", std::to_string(intentSeq)}};
    return {{"action", run + " batch finished"},
            {"approved_by", requester},
            {"erased", std::to_string(ids.size())},
            {"attachments_erased", std::to_string(blobKeys)},
            {"intent_seq", std::to_string(intentSeq)}};
  }
  bool confirms(const AuditEntry& entry, std::int64_t intentSeq) const {
    return entry.action == action && entry.subject == subject && detailOf(entry, "intent_seq") == std::to_string(intentSeq);
  }
};

void MailArchive::setErasureReaderWait(std::chrono::milliseconds wait) {
  WriterMutex::Guard writer(writerMutex_);
  erasureReaderWait_ = wait;
}

void MailArchive::DestroyedContent::heldUp(ArchiveError::ErasureHoldup why, const std::string& file) {
  // A damaged key store outweighs a failure, and a failure a reader: the text says what to do.
  if (!holdup || static_cast<int>(why) > static_cast<int>(*holdup)) holdup = why;
  if (std::find(heldIn.begin(), heldIn.end(), file) == heldIn.end()) heldIn.push_back(file);
}

std::string MailArchive::DestroyedContent::outOfReachFolders() const {
  std::string folders;
  for (const std::string& folder : outOfReach) folders += (folders.empty() ? "" : " and ") + folder;
  return folders;
}

ArchiveError MailArchive::DestroyedContent::notFinished(const std::vector<std::int64_t>& ids) const {
  std::string files;
  for (const std::string& file : heldIn) files += (files.empty() ? "" : " and ") + file;
  return ArchiveError::erasureNotFinished(joinedIDs(ids), holdup.value_or(ArchiveError::ErasureHoldup::failed), files);
}

namespace {

std::chrono::milliseconds waitLeft(std::chrono::steady_clock::time_point readersGoneBy) {
  return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(readersGoneBy - std::chrono::steady_clock::now()),
                  std::chrono::milliseconds(0));
}

bool isNotFinished(const ArchiveError& e) { return e.kind() == ArchiveError::Kind::erasureNotFinished; }

}  // namespace

std::int64_t MailArchive::shredContent(std::int64_t messageID, const std::string& reason,
                                       const std::string& requester) {
  if (readOnly_) throw ArchiveError::readOnly();
  WriterMutex::Guard writer(writerMutex_);
  const MessageRow row = checkErasableLocked(messageID);
  return eraseLocked({{messageID}, reason, requester, "", AuditAction::messageErased, row.sha256, 0},
                     erasureReaderDeadline());
}

MessageRow MailArchive::checkErasableLocked(std::int64_t messageID) {
  requireJournalAgreesLocked(false);
  if (isUnderActiveHold(messageID)) throw ArchiveError::onLegalHold(messageID);
  std::optional<MessageRow> row = catalog_->message(messageID);
  if (!row) throw ArchiveError::messageMissing(messageID);
  if (row->erased) throw ArchiveError::erased(messageID);
  requireEncrypted(*row, manifest().policy);
  return *row;
}

std::int64_t MailArchive::eraseLocked(PendingErasure pending, ReadersGoneBy readersGoneBy) {
  // Recorded before anything can fail, also behind an erasure still pending: each erasure
  // is done, or at least finished at the next open, whatever held up an earlier one.
  std::vector<PendingErasure> list;
  try {
    list = PendingErasure::listed(*catalog_);
  } catch (const std::exception& e) {
    log::error("archive", std::string("the record of earlier pending erasures cannot be read and is replaced: ") +
                              e.what());
  }
  const bool earlierPending = !list.empty();
  pending.journalLength = journal_->count();
  list.push_back(pending);
  PendingErasure::store(*catalog_, list);
  testpoint::reach("erasure.pending");
  const AuditEntry intent = journal_->append(pending.action, pending.subject, pending.intentDetails());
  testpoint::reach("erasure.journalled");
  DestroyedContent destroyed =
      destroyContentLocked(*catalog_, pending.ids, pending.reason, pending.requester, readersGoneBy);
  AuditEntry::Details confirmation = pending.confirmationDetails(intent.seq, destroyed.blobKeys);
  reachKeptCopiesLocked(confirmation, destroyed);
  // Not finished: no confirmation, and the erasure stays pending.
  if (destroyed.holdup) throw destroyed.notFinished(pending.ids);
  if (!destroyed.outOfReach.empty()) confirmation["key_store_copies_out_of_reach"] = destroyed.outOfReachFolders();
  journal_->append(pending.action, pending.subject, confirmation);
  testpoint::reach("erasure.confirmed");
  PendingErasure::remove(*catalog_, pending.journalLength);
  // The key store's files were just rebuilt without deleted keys: the erasures a reader
  // held up earlier are finished now, too.
  if (earlierPending) {
    try {
      if (std::optional<std::string> notice = completeInterruptedErasureLocked(readersGoneBy))
        log::warning("archive", *notice);
    } catch (const std::exception& e) {
      log::warning("archive", std::string("earlier pending erasures stay pending: ") + e.what());
    }
  }
  // Done in the archive and confirmed, but copies out of its reach still hold the keys:
  // sealed here, since the caller's seal does not follow a refusal.
  if (!destroyed.outOfReach.empty()) {
    sealNowLocked();
    throw ArchiveError::erasureNotFinished(joinedIDs(pending.ids), ArchiveError::ErasureHoldup::copiesOutOfReach,
                                           destroyed.outOfReachFolders());
  }
  return destroyed.blobKeys;
}

void MailArchive::reachKeptCopiesLocked(AuditEntry::Details& report) {
  DestroyedContent nothingMore;
  reachKeptCopiesLocked(report, nothingMore);
}

void MailArchive::reachKeptCopiesLocked(AuditEntry::Details& report, DestroyedContent& destroyed) {
  noteHeldBackKeys(report, destroyed);
  // A rebuild's old catalog holds the erased messages' subjects, correspondents and words:
  // it goes, shredded (the catalog in use was rebuilt from the packs). A repaired key
  // store's damaged file may still hold keys no repair could read, so it is kept for the
  // person; but it also holds the wrapped keys of erased messages, which the master key
  // still opens: those are overwritten in it, wherever it lies.
  std::vector<std::string> removed;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().starts_with("catalog.sqlite.broken-")) {
      if (fileio::shredFile(it->path())) removed.push_back(it->path().filename().string());
      else log::error("archive", "an old catalog holding erased messages could not be removed: " + it->path().string());
    }
  if (!removed.empty()) {
    try {
      fileio::fsyncDirectory(folder_);
    } catch (const std::exception& e) {
      log::warning("archive", std::string("could not synchronise a folder after removing copies: ") + e.what());
    }
    std::string text;
    for (const std::string& name : removed) text += (text.empty() ? "" : ", ") + name;
    report["copies_removed"] = text;
  }

  clearKeyStoreCopiesLocked(report, destroyed);
}

void MailArchive::clearKeyStoreCopiesLocked(AuditEntry::Details& report, DestroyedContent& destroyed) {
  // Each copy with its side files, by the name the erasure's report gives it.
  std::vector<std::pair<fs::path, std::string>> keyCopies;
  // Files whose names hold `marker`: at their start, or (`anywhere`) in them.
  const auto collect = [&](const fs::path& folder, const std::string& marker, const std::string& shownAs,
                           bool anywhere) {
    std::error_code listing;
    for (fs::directory_iterator it(folder, listing), end; !listing && it != end; it.increment(listing)) {
      const std::string name = it->path().filename().string();
      std::error_code kind;
      if ((anywhere ? name.find(marker) != std::string::npos : name.starts_with(marker)) && it->is_regular_file(kind))
        keyCopies.emplace_back(it->path(), shownAs + name);
    }
  };
  // The copies a repair sets aside lie in keys/ and move with the archive folder; so do
  // copies an earlier version left beside it, once a person moved them in there.
  collect(folder_ / "keys", "content-keys.sqlite.damaged-", "keys/", true);
  const fs::path archive = folder_.lexically_normal().has_filename() ? folder_.lexically_normal()
                                                                     : folder_.lexically_normal().parent_path();
  const fs::path beside = archive.has_parent_path() ? archive.parent_path() : fs::path(".");
  collect(beside, archive.filename().string() + ".content-keys.sqlite.damaged-", beside.string() + "/", false);
  // Copies an earlier version moved beside the archive under the folder's name then: a
  // renamed archive's copies carry its old name, and are known by the keys they hold.
  {
    const std::string ownPrefix = archive.filename().string() + ".content-keys.sqlite.damaged-";
    std::error_code listing;
    for (fs::directory_iterator it(beside, listing), end; !listing && it != end; it.increment(listing)) {
      const std::string name = it->path().filename().string();
      std::error_code kind;
      if (name.starts_with(ownPrefix) || name.find(".content-keys.sqlite.damaged-") == std::string::npos ||
          !it->is_regular_file(kind))
        continue;
      const std::string shownAs = beside.string() + "/" + name;
      try {
        if (keys_->isCopyOfThisStore(it->path())) keyCopies.emplace_back(it->path(), shownAs);
      } catch (const std::exception& e) {
        // Whose it is cannot be told: the erasure says where to look.
        log::error("archive", "a key store copy beside the archive could not be read: " + std::string(e.what()));
        destroyed.heldUp(ArchiveError::ErasureHoldup::failed, shownAs);
      }
    }
  }
  reachCopiesMovedOutLocked(keyCopies, destroyed);
  if (keyCopies.empty()) return;
  std::sort(keyCopies.begin(), keyCopies.end());
  keyCopies.erase(std::unique(keyCopies.begin(), keyCopies.end(),
                              [](const auto& a, const auto& b) { return a.first == b.first; }),
                  keyCopies.end());
  // Every erasure so far, not only this one: copies moved out by earlier versions, and
  // erasures held up before, are cleared as well.
  std::set<std::int64_t> erasedIDs;
  for (const ContentKeyStore::Erasure& erasure : keys_->erasures()) erasedIDs.insert(erasure.messageID);
  std::set<std::string> destroyedHashes(destroyed.blobHashes.begin(), destroyed.blobHashes.end());
  try {
    // A key the store still holds is still needed (a message kept without its text may cite
    // the blob): the copies keep it as well.
    catalog_->db().forEachRow("SELECT hash FROM blob WHERE refcount < 1", {}, [&](const Row& row) {
      if (std::optional<std::string> hash = row.string("hash"); hash && !keys_->blobKey(*hash, false))
        destroyedHashes.insert(*hash);
      return true;
    });
  } catch (const std::exception& e) {
    log::warning("archive", std::string("the attachments no message uses could not be listed: ") + e.what());
  }
  std::string cleared;
  for (const auto& [path, shownAs] : keyCopies) {
    try {
      ContentKeyStore::clearKeysFromCopy(path, erasedIDs, destroyedHashes, destroyed.wrappedForms);
      cleared += (cleared.empty() ? "" : ", ") + shownAs;
    } catch (const std::exception& e) {
      log::error("archive", "a damaged key store kept aside could not be cleared of erased keys: " + std::string(e.what()));
      destroyed.heldUp(ArchiveError::ErasureHoldup::failed, shownAs);
    }
  }
  if (!cleared.empty()) report["key_store_copies_cleared"] = cleared;
}

void MailArchive::noteHeldBackKeys(AuditEntry::Details& report, const DestroyedContent& destroyed) {
  if (destroyed.heldBackHashes.empty()) return;
  std::string hashes;
  for (const std::string& hash : destroyed.heldBackHashes) hashes += (hashes.empty() ? "" : ",") + hash;
  report[heldBackDetail] = hashes;
  report["attachment_keys_held_back_for"] = joinedIDs(destroyed.keptFor);
}

void MailArchive::reachCopiesMovedOutLocked(std::vector<std::pair<fs::path, std::string>>& keyCopies,
                                            DestroyedContent& destroyed) {
  // An earlier version moved a repaired key store's damaged file out beside the archive
  // folder at each erasure and named it in the erasure's journal entry. The archive folder
  // may have moved since (to another parent, not only renamed): the copy stayed where it
  // was put, and is reached there.
  std::set<fs::path> recorded;
  for (const AuditEntry& entry : journalFactsNow().entries) {
    if (entry.action != AuditAction::messageErased && entry.action != AuditAction::retentionApplied) continue;
    const auto listed = entry.details.find("copies_moved_out_of_the_archive");
    if (listed == entry.details.end()) continue;
    for (std::size_t start = 0; start < listed->second.size();) {
      std::size_t comma = listed->second.find(", ", start);
      if (comma == std::string::npos) comma = listed->second.size();
      if (comma > start) recorded.insert(fs::path(listed->second.substr(start, comma - start)));
      start = comma + 2;
    }
  }
  for (const fs::path& copy : recorded) {
    std::error_code ec;
    if (fs::is_regular_file(fs::symlink_status(copy, ec))) {
      keyCopies.emplace_back(copy, copy.string());
      continue;
    }
    // Found under its name elsewhere (moved into keys/, or beside the archive with it).
    if (std::any_of(keyCopies.begin(), keyCopies.end(),
                    [&](const auto& found) { return found.first.filename() == copy.filename(); }))
      continue;
    // Its folder is still there without it: it was deleted. A folder that is gone may have
    // been moved with the copy in it.
    if (fs::is_directory(copy.parent_path(), ec)) continue;
    log::warning("archive", "a copy of the key store an earlier version left at " + copy.string() +
                                " cannot be reached: its folder is no longer there");
    const std::string folder = copy.parent_path().string();
    if (std::find(destroyed.outOfReach.begin(), destroyed.outOfReach.end(), folder) == destroyed.outOfReach.end())
      destroyed.outOfReach.push_back(folder);
  }
}

MailArchive::TextlessCitations MailArchive::citationsOfMessagesWithoutText(const Catalog& catalog,
                                                                         const BackupKeyLookup& backupKey) {
  TextlessCitations found;
  catalog.forEachSelected("SELECT * FROM message WHERE erased = 0 AND size = 0", {}, [&](const Row& cells) {
    const MessageRow row(cells);
    try {
      if (!row.packID || !row.packOffset) throw ArchiveError::messageMissing(row.id);
      const PackLocation location{*row.packID, *row.packOffset, row.storedSize, row.size};
      Bytes payload;
      try {
        payload = decodedRecordPayload(row, location);
      } catch (const ArchiveError& e) {
        const std::optional<SymmetricKey> key = backupKey ? backupKey(row.id) : std::nullopt;
        if (!key || e.kind() != ArchiveError::Kind::keyUnreadable) throw;
        payload = decodedRecordPayload(row, location, key);
      }
      for (const MessageRecord::Segment& segment : MessageRecord::decode(payload).segments)
        if (segment.kind != MessageRecord::Segment::Kind::literal) found.cited.insert(segment.hash);
    } catch (const std::exception&) {
      found.unread.push_back(row.id);
    }
    return true;
  });
  return found;
}

std::vector<std::string> MailArchive::blobKeysNoLongerNeeded(const Catalog& catalog,
                                                             const std::vector<std::string>& unreferenced,
                                                             DestroyedContent& destroyed) {
  // What earlier erasures held back is looked at again: it goes once it can be told.
  std::set<std::string> candidates(unreferenced.begin(), unreferenced.end());
  for (const AuditEntry& entry : journalFactsNow().entries) {
    if (entry.action != AuditAction::messageErased && entry.action != AuditAction::retentionApplied) continue;
    const std::string listed = detailOf(entry, heldBackDetail);
    for (std::size_t start = 0; start < listed.size();) {
      std::size_t comma = listed.find(',', start);
      if (comma == std::string::npos) comma = listed.size();
      const std::string hash = listed.substr(start, comma - start);
      if (!hash.empty() &&
          catalog.selectValue("SELECT refcount FROM blob WHERE hash = ?", {hash}).intValue().value_or(0) < 1)
        candidates.insert(hash);
      start = comma + 1;
    }
  }
  if (candidates.empty()) return {};
  const TextlessCitations textless = citationsOfMessagesWithoutText(catalog);
  std::vector<std::string> destroyable;
  for (const std::string& hash : candidates) {
    if (textless.cited.count(hash)) continue;  // a key another message needs
    if (!textless.unread.empty()) {
      // Whose it is cannot be told while a message's record cannot be read.
      destroyed.heldBackHashes.push_back(hash);
      continue;
    }
    destroyable.push_back(hash);
  }
  if (!destroyed.heldBackHashes.empty()) destroyed.keptFor = textless.unread;
  return destroyable;
}

MailArchive::DestroyedContent MailArchive::destroyContentLocked(Catalog& catalog, const std::vector<std::int64_t>& ids,
                                                                const std::string& reason, const std::string& requester,
                                                                ReadersGoneBy readersGoneBy) try {
  DestroyedContent destroyed;
  // Each step leaves out what an earlier, interrupted run of it already did.
  std::vector<std::int64_t> keyed;
  for (std::int64_t id : ids)
    if (!keys_->isErased(id)) keyed.push_back(id);
  // Keys deleted whose bytes a reader kept in the files leave the erasure not finished:
  // the catalog is still marked, and the caller says so last. A rerun, finding the keys
  // gone, only removes their bytes.
  const std::string keyStoreFile = "keys/content-keys.sqlite";
  auto destroyingKeys = [&](auto&& destroy) {
    try {
      destroy();
    } catch (const ContentKeyStore::KeyError& e) {
      if (e.kind != ContentKeyStore::KeyError::Kind::keyBytesRemain) throw;
      switch (e.holdup) {
        case ContentKeyStore::KeyError::Holdup::readers:
          destroyed.heldUp(ArchiveError::ErasureHoldup::readers, keyStoreFile);
          break;
        case ContentKeyStore::KeyError::Holdup::damagedStore:
          destroyed.heldUp(ArchiveError::ErasureHoldup::keyStoreDamaged, keyStoreFile);
          break;
        case ContentKeyStore::KeyError::Holdup::failedRebuild:
          destroyed.heldUp(ArchiveError::ErasureHoldup::failed, keyStoreFile + " (" + e.why + ")");
          break;
      }
    }
  };
  destroyed.wrappedForms = keys_->wrappedForms(keyed, {});
  destroyingKeys([&] {
    if (keyed.empty()) {
      if (!ids.empty()) keys_->removeDeletedKeyBytes(waitLeft(readersGoneBy));
      return;
    }
    try {
      keys_->shred(keyed, reason, requester, waitLeft(readersGoneBy));
    } catch (const SQLiteError& e) {
      // A damaged register is no reason to leave a key in place: all it records is in
      // the journal, from which it is built anew.
      if (!e.damagedFile() || keys_->erasureRegisterIsWhole()) throw;
      log::error("archive", std::string("the erasure register is damaged: ") + e.what());
      repairErasureRegisterLocked(catalog);
      keys_->shred(keyed, reason, requester, waitLeft(readersGoneBy));
    }
  });
  testpoint::reach("erasure.keys-destroyed");

  // Marking and releasing land together, so that no failure leaves a row marked erased
  // whose references were never released (or released without the mark that stops a
  // second release).
  std::vector<std::string>& unreferenced = destroyed.blobHashes;
  catalog.inTransaction([&] {
    for (std::int64_t id : ids) {
      std::optional<MessageRow> row = catalog.message(id);
      if (!row) continue;
      const std::vector<Catalog::BlobReference> references = catalog.blobReferences(id);
      if (!row->erased) {
        catalog.markErased(id, reason);
        for (const Catalog::BlobReference& blob : references) catalog.releaseBlob(blob.id);
      }
      for (const Catalog::BlobReference& blob : references) {
        std::optional<std::int64_t> left =
            catalog.db().scalar("SELECT refcount FROM blob WHERE id = ?", {blob.id}).intValue();
        if ((!left || *left < 1) && std::find(unreferenced.begin(), unreferenced.end(), blob.hash) == unreferenced.end())
          unreferenced.push_back(blob.hash);
      }
    }
  });
  testpoint::reach("erasure.catalog-marked");
  // A deletion from the full-text index only marks the entries: their words stay in the
  // index's pages until their segment is merged, which the optimisation does for all of
  // them (the pages it frees are zeroed). Until its log is emptied, the catalog's log and
  // main file still hold the pages as they were before: the erasure is not finished.
  catalog.optimizeSearchIndex();
  std::string failure;
  if (!emptyWriteAheadLog(catalog.db(), waitLeft(readersGoneBy), failure)) {
    log::warning("archive", "the erased messages' former catalog rows are still in the catalog's files: " + failure);
    destroyed.heldUp(failure.starts_with("another") ? ArchiveError::ErasureHoldup::readers
                                                    : ArchiveError::ErasureHoldup::failed,
                     "catalog.sqlite");
  }
  unreferenced = blobKeysNoLongerNeeded(catalog, unreferenced, destroyed);
  if (!unreferenced.empty()) {
    std::vector<Bytes> blobForms = keys_->wrappedForms({}, unreferenced);
    destroyed.wrappedForms.insert(destroyed.wrappedForms.end(), blobForms.begin(), blobForms.end());
    destroyingKeys([&] { destroyed.blobKeys = keys_->shredBlobKeys(unreferenced, waitLeft(readersGoneBy)); });
  }
  return destroyed;
} catch (const std::exception& e) {
  // A full disk stops it part-way, the key perhaps already destroyed: the erasure stays
  // pending and is finished when there is room (at the next erasure, closing or open),
  // whichever road began it.
  if (!isNoSpaceError(e)) throw;
  log::error("archive", std::string("an erasure ran out of space: ") + e.what());
  throw ArchiveError::erasureNotFinished(joinedIDs(ids), ArchiveError::ErasureHoldup::failed,
                                         "the archive's files (the disk is full)");
}

std::optional<std::string> MailArchive::completeInterruptedErasureLocked(ReadersGoneBy readersGoneBy) {
  std::vector<PendingErasure> list;
  try {
    list = PendingErasure::listed(*catalog_);
  } catch (const std::exception& e) {
    log::error("archive", std::string("the record of an interrupted erasure cannot be read: ") + e.what());
    return "An erasure was interrupted, but its record in the catalog cannot be read (" + std::string(e.what()) +
           "); check the journal's last \"message.erased\" and \"retention.applied\" entries.";
  }
  if (list.empty()) return std::nullopt;
  std::string notices;
  std::exception_ptr firstFailure;
  // Every erasure still not finished is named, with every file that holds it up.
  std::optional<ArchiveError> notFinished;
  std::vector<std::int64_t> notFinishedIDs;
  std::string heldIn;
  for (const PendingErasure& pending : list) {
    try {
      const std::string notice = completePendingErasureLocked(pending, readersGoneBy);
      notices += (notices.empty() ? "" : " ") + notice;
    } catch (const ArchiveError& e) {
      // The others are still completed; this one stays recorded for the next open.
      if (!isNotFinished(e)) {
        if (!firstFailure) firstFailure = std::current_exception();
        continue;
      }
      if (!notFinished || static_cast<int>(e.erasureHoldup()) > static_cast<int>(notFinished->erasureHoldup()))
        notFinished = e;
      notFinishedIDs.insert(notFinishedIDs.end(), pending.ids.begin(), pending.ids.end());
      if (heldIn.find(e.heldIn()) == std::string::npos) heldIn += (heldIn.empty() ? "" : " and ") + e.heldIn();
    } catch (...) {
      if (!firstFailure) firstFailure = std::current_exception();
    }
  }
  if (firstFailure || notFinished) {
    if (!notices.empty()) log::warning("archive", notices);
    if (firstFailure) std::rethrow_exception(firstFailure);
    throw ArchiveError::erasureNotFinished(joinedIDs(notFinishedIDs), notFinished->erasureHoldup(), heldIn);
  }
  return notices;
}

std::string MailArchive::completePendingErasureLocked(const PendingErasure& pending, ReadersGoneBy readersGoneBy) {
  const std::string ids = joinedIDs(pending.ids);
  if (readOnly_)
    return "An erasure of message(s) " + ids +
           " was interrupted; it is completed when the archive is next opened for writing.";

  // The entries written since the erasure began, oldest first.
  std::vector<AuditEntry> since = journal_->recent(std::max<std::int64_t>(journal_->count() - pending.journalLength, 0));
  std::reverse(since.begin(), since.end());
  std::optional<AuditEntry> intent;
  bool confirmed = false;
  for (const AuditEntry& entry : since) {
    if (entry.seq <= pending.journalLength) continue;
    if (!intent && entry.action == pending.action && entry.subject == pending.subject &&
        detailOf(entry, "action") == pending.intentName())
      intent = entry;
    else if (intent && pending.confirms(entry, intent->seq))
      confirmed = true;
  }
  if (!intent) {
    // Nothing is destroyed before the journal names it.
    PendingErasure::remove(*catalog_, pending.journalLength);
    return "An erasure of message(s) " + ids +
           " was interrupted before it began; nothing was erased. Erase them again if that is still wanted.";
  }
  if (!confirmed) {
    DestroyedContent destroyed =
        destroyContentLocked(*catalog_, pending.ids, pending.reason, pending.requester, readersGoneBy);
    AuditEntry::Details details = pending.confirmationDetails(intent->seq, destroyed.blobKeys);
    details["completed_after_interruption"] = "true";
    reachKeptCopiesLocked(details, destroyed);
    if (destroyed.holdup) throw destroyed.notFinished(pending.ids);
    if (!destroyed.outOfReach.empty()) details["key_store_copies_out_of_reach"] = destroyed.outOfReachFolders();
    journal_->append(pending.action, pending.subject, details);
    sealNowLocked();
    PendingErasure::remove(*catalog_, pending.journalLength);
    if (!destroyed.outOfReach.empty())
      return ArchiveError::erasureNotFinished(ids, ArchiveError::ErasureHoldup::copiesOutOfReach,
                                              destroyed.outOfReachFolders())
          .what();
    return "An erasure that was not finished has been completed: message(s) " + ids + " erased.";
  }
  PendingErasure::remove(*catalog_, pending.journalLength);
  return "An erasure that was not finished has been completed: message(s) " + ids + " erased.";
}

namespace {

// The journal's erasure entries read in order: each intent names its messages ("erasure
// started", "<run> batch"), each confirmation cites its intent's seq ("intent_seq").
class ErasureEntries {
 public:
  struct Intent {
    std::vector<std::int64_t> ids;
    std::string reason;
    std::string requester;
    std::string run;  // empty for an erasure on request
    AuditAction action = AuditAction::messageErased;
    std::string subject;
  };

  static constexpr std::array<AuditAction, 2> actions{AuditAction::messageErased, AuditAction::retentionApplied};

  void read(const AuditEntry& entry) {
    if ((entry.action != AuditAction::messageErased && entry.action != AuditAction::retentionApplied) || !entry.subject)
      return;
    if (const std::string cited = detailOf(entry, "intent_seq"); !cited.empty()) {
      const std::optional<std::int64_t> seq = parseInteger<std::int64_t>(cited);
      if (!seq) return;
      if (auto intent = unconfirmed.find(*seq); intent != unconfirmed.end()) {
        for (std::int64_t id : intent->second.ids)
          confirmed[id] = {entry.timestamp, intent->second.reason, intent->second.requester, entry.seq};
        unconfirmed.erase(intent);
      }
      return;
    }
    const std::string step = detailOf(entry, "action");
    Intent intent;
    intent.action = entry.action;
    intent.subject = *entry.subject;
    if (step.empty() && entry.action == AuditAction::messageErased) {
      // One entry for a whole erasure, as archives record it that never wrote an intent.
      if (const std::optional<std::int64_t> id = parseInteger<std::int64_t>(detailOf(entry, "id")))
        confirmed[*id] = {entry.timestamp, detailOf(entry, "reason"), detailOf(entry, "requester"), entry.seq};
      return;
    }
    if (step == "erasure started") {
      const std::optional<std::int64_t> id = parseInteger<std::int64_t>(detailOf(entry, "id"));
      if (!id) return;
      intent.ids = {*id};
      intent.reason = detailOf(entry, "reason");
      intent.requester = detailOf(entry, "requester");
    } else if (step.ends_with(" approved")) {
      const std::string run = step.substr(0, step.size() - std::string_view(" approved").size());
      approvedReasons_[{entry.action, *entry.subject, run}] = detailOf(entry, "reason");
      return;
    } else if (step.ends_with(" batch")) {
      intent.run = step.substr(0, step.size() - std::string_view(" batch").size());
      intent.requester = detailOf(entry, "approved_by");
      intent.ids = listedIDs(detailOf(entry, "message_ids"));
      if (intent.ids.empty()) return;
      const auto approved = approvedReasons_.find({entry.action, *entry.subject, intent.run});
      intent.reason = approvedRunReason(intent.run, intent.requester,
                                        approved != approvedReasons_.end() ? approved->second : std::string());
    } else {
      return;
    }
    unconfirmed[entry.seq] = std::move(intent);
  }

  struct Confirmed {
    Date at;  // of the confirming entry
    std::string reason;
    std::string requester;
    std::int64_t seq = 0;
  };
  // By the intent's seq; by message id.
  std::map<std::int64_t, Intent> unconfirmed;
  std::map<std::int64_t, Confirmed> confirmed;

 private:
  std::map<std::tuple<AuditAction, std::string, std::string>, std::string> approvedReasons_;
};

}  // namespace

std::vector<std::string> MailArchive::completeJournalledErasuresLocked(Catalog& catalog, const JournalGround& ground) {
  // Only an erasure begun in entries that ground it is finished: one begun by another
  // copy's entries, or past a break, is not this archive's to carry out.
  ErasureEntries entries;
  journal_->forEachEntry([&](const AuditEntry& entry) {
    if (ground.grounds(entry)) entries.read(entry);
    return true;
  });
  std::vector<std::string> notices;
  for (const auto& [intentSeq, intent] : entries.unconfirmed) {
    const PendingErasure pending{intent.ids, intent.reason, intent.requester, intent.run,
                                 intent.action, intent.subject, intentSeq - 1};
    const DestroyedContent destroyed =
        destroyContentLocked(catalog, pending.ids, pending.reason, pending.requester, erasureReaderDeadline());
    if (destroyed.holdup) throw destroyed.notFinished(pending.ids);
    AuditEntry::Details details = pending.confirmationDetails(intentSeq, destroyed.blobKeys);
    details["completed_after_interruption"] = "true";
    details["completed_by"] = "catalog rebuild";
    noteHeldBackKeys(details, destroyed);
    journal_->append(pending.action, pending.subject, details);
    notices.push_back(joinedIDs(pending.ids));
  }
  return notices;
}

std::int64_t MailArchive::repairErasureRegisterLocked(const Catalog& catalog) {
  std::vector<ContentKeyStore::Erasure> recorded;
  std::set<std::int64_t> journalled;
  for (const auto& [id, erasure] : journalConfirmedErasures()) {
    recorded.push_back({id, erasure.at, erasure.reason, erasure.requester});
    journalled.insert(id);
  }
  catalog.forEachSelected("SELECT id, erased_at, erasure_reason FROM message WHERE erased = 1", {}, [&](const Row& row) {
    const std::int64_t id = row.integer("id").value_or(0);
    if (!journalled.count(id))
      recorded.push_back({id, row.date("erased_at").value_or(Date::now()), row.string("erasure_reason"), std::nullopt});
    return true;
  });
  const std::int64_t entries = keys_->rebuildErasureRegister(recorded);
  journal_->append(AuditAction::integrityFailed, std::string("erasure-register"),
                   {{"problem", "the erasure register in keys/content-keys.sqlite was damaged"},
                    {"repair", "built anew from its readable entries, the journal and the catalog"},
                    {"entries", std::to_string(entries)}});
  return entries;
}

MailArchive::JournalledErasures MailArchive::journalConfirmedErasures(const std::optional<JournalPosition>& after,
                                                                     std::set<std::int64_t>* begun,
                                                                     const JournalGround* ground) const {
  const std::vector<AuditAction> actions(ErasureEntries::actions.begin(), ErasureEntries::actions.end());
  if (!ground) ground = &journalGround_;
  ErasureEntries entries;
  const auto read = [&](const AuditEntry& entry) {
    if (ground->grounds(entry)) entries.read(entry);
  };
  if (!after || !journal_->forEachEntryAfter(*after, actions, read)) {
    entries = {};
    for (const AuditEntry& entry : journalFactsNow().entries) read(entry);
  }
  JournalledErasures confirmed;
  for (auto& [id, erasure] : entries.confirmed)
    confirmed.emplace(id, JournalledErasure{erasure.at, std::move(erasure.reason), std::move(erasure.requester),
                                            erasure.seq});
  if (begun)
    for (const auto& [seq, intent] : entries.unconfirmed) begun->insert(intent.ids.begin(), intent.ids.end());
  return confirmed;
}

void MailArchive::noteJournalSeenLocked() {
  if (readOnly_ || !journalErasuresApplied_ || !journalHoldsApplied_ || journalCut_ || retentionUnsettled_.any())
    return;
  try {
    // Erasures still pending are looked at again next time.
    if (!PendingErasure::listed(*catalog_).empty()) return;
    const JournalPosition reached = journal_->position();
    catalog_->setMeta(journalMarkerKey, nlohmann::json{{"seq", reached.seq},
                                                       {"hash", reached.hash},
                                                       {"state", journalledStateDigest(*catalog_)}}
                                            .dump());
  } catch (const std::exception& e) {
    // The next opening then looks at more of the journal.
    log::warning("archive", std::string("could not note how far the catalog reflects the journal: ") + e.what());
  }
}

bool MailArchive::erasedByJournal(std::int64_t messageID) const {
  if (!readOnly_) return false;
  std::call_once(erasedByJournalOnce_, [&] {
    for (const auto& [id, erasure] : journalConfirmedErasures())
      if (const std::optional<MessageRow> row = catalog().message(id); row && !row->erased) erasedByJournal_.insert(id);
  });
  return erasedByJournal_.count(messageID) > 0;
}

std::optional<std::string> MailArchive::applyJournalledErasuresLocked() {
  // The opening of a rebuild holds a placeholder catalog in memory: the rebuild itself
  // repairs the register and restores the erasures, and says so in its result.
  if (catalog_->db().path() == ":memory:") return std::nullopt;
  std::optional<std::string> repaired;
  // A key store repaired at this opening may have kept only part of its register.
  if (!readOnly_ && (keyStoreRepair_ || !keys_->erasureRegisterIsWhole())) {
    const std::int64_t entries = repairErasureRegisterLocked(*catalog_);
    erasureRegisterRebuiltAtOpen_ = true;
    repaired = "The erasure register in keys/content-keys.sqlite was damaged; it was built anew from the journal (" +
               std::to_string(entries) + (entries == 1 ? " entry)." : " entries).");
  }
  std::optional<std::string> applied = applyJournalledErasuresToCatalogLocked();
  if (repaired && applied) return *repaired + " " + *applied;
  return repaired ? repaired : applied;
}

std::optional<std::string> MailArchive::applyJournalledErasuresToCatalogLocked() {
  // A read-only catalog cannot change: its reads look the erasures up instead.
  if (readOnly_) return std::nullopt;
  // Only a journal whose whole chain verifies, and that holds the entry the catalog last
  // saw, is ground for erasing. It is read whole: a marker can be set by hand.
  if (!journalChainVerified_ || journalCut_) return std::nullopt;
  const JournalledErasures confirmed = journalConfirmedErasures();
  // What the catalog does not show, or the register does not list, grouped by what the
  // erasure recorded.
  std::map<std::pair<std::string, std::string>, std::vector<std::int64_t>> missing;
  std::set<std::int64_t> notShown, notRegistered;
  for (const auto& [id, erasure] : confirmed) {
    const std::optional<MessageRow> row = catalog_->message(id);
    if (!row) continue;
    if (!row->erased)
      notShown.insert(id);
    else if (!keys_->isErased(id))
      notRegistered.insert(id);
    else
      continue;
    missing[{erasure.reason, erasure.requester}].push_back(id);
  }
  for (const auto& [recorded, ids] : missing) {
    DestroyedContent destroyed =
        destroyContentLocked(*catalog_, ids, recorded.first, recorded.second, erasureReaderDeadline());
    AuditEntry::Details details{{"action", "erasure applied again"},
                                {"message_ids", joinedIDs(ids)},
                                {"why", "the catalog or the key store did not show erasures the journal records"},
                                {"reason", recorded.first},
                                {"requester", recorded.second},
                                {"method", erasureMethod},
                                {"attachments_erased", std::to_string(destroyed.blobKeys)}};
    reachKeptCopiesLocked(details, destroyed);
    if (destroyed.holdup) throw destroyed.notFinished(ids);
    journal_->append(AuditAction::messageErased, std::string("journalled erasures"), details);
  }
  journalErasuresApplied_ = true;
  if (!missing.empty())
    sealUnlessJournalCutLocked();
  else
    noteJournalSeenLocked();
  std::string notice;
  if (!notShown.empty())
    notice = "The catalog did not show the erasure of message(s) " +
             joinedIDs(std::vector<std::int64_t>(notShown.begin(), notShown.end())) +
             ", which the journal records (a catalog restored from a backup): they were erased again.";
  if (!notRegistered.empty())
    notice += (notice.empty() ? "" : " ") + std::string("The key store did not record the erasure of message(s) ") +
              joinedIDs(std::vector<std::int64_t>(notRegistered.begin(), notRegistered.end())) +
              ", which the journal records (a key store restored from a backup): their keys were destroyed again.";
  if (notice.empty()) return std::nullopt;
  return notice;
}

std::optional<std::string> MailArchive::clearKeyStoreCopiesAtOpenLocked() {
  // A copy a person moved into keys/, as an unfinished erasure asked, is cleared now, not
  // only at the next erasure.
  if (readOnly_ || keys_->erasureCount() == 0) return std::nullopt;
  AuditEntry::Details report{{"action", "key store copies cleared"}};
  DestroyedContent nothingMore;
  clearKeyStoreCopiesLocked(report, nothingMore);
  const auto cleared = report.find("key_store_copies_cleared");
  if (cleared == report.end()) return std::nullopt;
  // Clearing a copy that holds no erased key any more changes nothing: only copies that
  // earlier erasures could not reach are said.
  std::string recorded;
  for (const AuditEntry& entry : journalFactsNow().entries)
    if (entry.action == AuditAction::messageErased || entry.action == AuditAction::retentionApplied)
      recorded += detailOf(entry, "key_store_copies_cleared") + ", ";
  std::string fresh;
  for (std::size_t start = 0; start < cleared->second.size();) {
    std::size_t comma = cleared->second.find(", ", start);
    if (comma == std::string::npos) comma = cleared->second.size();
    const std::string copy = cleared->second.substr(start, comma - start);
    if (recorded.find(copy + ", ") == std::string::npos) fresh += (fresh.empty() ? "" : ", ") + copy;
    start = comma + 2;
  }
  if (fresh.empty()) return std::nullopt;
  report["key_store_copies_cleared"] = fresh;
  journal_->append(AuditAction::messageErased, std::string("key store copies"), report);
  return "The copies of the key store " + fresh +
         " held keys of erased messages; those keys were overwritten in them now. The erasures are finished.";
}

std::optional<std::string> MailArchive::recordKeyStoreErasuresLocked() {
  if (readOnly_) return std::nullopt;
  // Registered erasures of messages the catalog shows unerased and without a key; the
  // journal is read only when there are any.
  std::vector<std::pair<ContentKeyStore::Erasure, MessageRow>> unshown;
  for (const ContentKeyStore::Erasure& erasure : keys_->erasures())
    if (const std::optional<MessageRow> row = catalog_->message(erasure.messageID);
        row && !row->erased && !keys_->keyCreatedAt(erasure.messageID))
      unshown.emplace_back(erasure, *row);
  if (unshown.empty()) return std::nullopt;
  std::set<std::int64_t> begun;
  const JournalledErasures journalled = journalConfirmedErasures(std::nullopt, &begun);
  std::vector<std::int64_t> ids;
  for (const auto& [erasure, row] : unshown) {
    if (journalled.count(erasure.messageID) || begun.count(erasure.messageID)) continue;
    ids.push_back(erasure.messageID);
    // The register's record of the erasure, journalled first: an opening that is stopped
    // part-way finishes it as any journalled erasure the catalog does not show.
    const std::string reason = erasure.reason.value_or("erased earlier");
    const std::string requester = erasure.requester.value_or("");
    journal_->append(AuditAction::messageErased, row.sha256,
                     {{"id", std::to_string(erasure.messageID)},
                      {"reason", reason},
                      {"requester", requester},
                      {"method", erasureMethod},
                      {"found_in", "the erasure register of keys/content-keys.sqlite"},
                      {"why", "the key store is newer than the catalog and the journal, which were put back from a "
                              "backup taken before the erasure"}});
    DestroyedContent destroyed =
        destroyContentLocked(*catalog_, {erasure.messageID}, reason, requester, erasureReaderDeadline());
    if (destroyed.holdup) throw destroyed.notFinished({erasure.messageID});
  }
  if (ids.empty()) return std::nullopt;
  sealUnlessJournalCutLocked();
  return "The key store records the erasure of message(s) " + joinedIDs(ids) +
         ", which neither the journal nor the catalog records: the key store is newer than the rest of the archive, "
         "which was put back from a backup taken before those erasures. Their keys were destroyed then, so they "
         "cannot be read again; their erasure is now recorded in the journal and the catalog.";
}

std::string MailArchive::destroyReturnedKeysLocked(const std::vector<ReturnedKey>& returned, Catalog& catalog) {
  if (returned.empty()) return {};
  std::vector<std::int64_t> ids;
  std::set<std::string> cited;
  for (const ReturnedKey& key : returned) {
    ids.push_back(key.messageID);
    cited.insert(key.citedBlobs.begin(), key.citedBlobs.end());
  }
  std::vector<std::string> unused;
  for (const std::string& hash : cited)
    if (catalog.db().scalar("SELECT refcount FROM blob WHERE hash = ?", {hash}).intValue().value_or(0) < 1)
      unused.push_back(hash);
  DestroyedContent kept;
  unused = blobKeysNoLongerNeeded(catalog, unused, kept);
  std::int64_t blobKeys = 0;
  try {
    for (const ReturnedKey& key : returned) keys_->shred(std::vector<std::int64_t>{key.messageID}, key.reason, std::nullopt);
    blobKeys = keys_->shredBlobKeys(unused);
  } catch (const ContentKeyStore::KeyError& e) {
    // The keys are deleted; their bytes go when the key store's files are next rebuilt.
    if (e.kind != ContentKeyStore::KeyError::Kind::keyBytesRemain) throw;
    log::warning("archive", std::string("the keys of erased messages found again are deleted, but ") + e.what());
  }
  for (const ReturnedKey& key : returned) {
    AuditEntry::Details details{{"action", "erasure applied again"},
                                {"id", std::to_string(key.messageID)},
                                {"why", "the key store held the key of a message the journal records as erased"},
                                {"reason", key.reason},
                                {"method", erasureMethod}};
    noteHeldBackKeys(details, kept);
    journal_->append(AuditAction::messageErased,
                     catalog.selectValue("SELECT sha256 FROM message WHERE id = ?", {key.messageID}).stringValue(),
                     details);
  }
  if (blobKeys > 0)
    log::warning("archive", std::to_string(blobKeys) + " attachment keys of erased messages were destroyed again");
  return joinedIDs(ids);
}

std::optional<std::string> MailArchive::destroyReturnedKeysOfErasedLocked() {
  std::vector<ReturnedKey> returned;
  for (const Row& cells : catalog_->db().query("SELECT * FROM message WHERE erased = 1")) {
    MessageRow row(cells);
    try {
      if (!keys_->keyCreatedAt(row.id)) continue;
    } catch (const SQLiteError&) {
      continue;  // a damaged key store: the reads and a rebuild report it
    }
    ReturnedKey key{row.id, row.erasureReason.value_or("erased earlier"), {}};
    // The blobs the record cites lose their keys too, unless a message still uses them.
    if (row.packID && row.packOffset) {
      try {
        for (const MessageRecord::Segment& segment :
             MessageRecord::decode(decodedRecordPayload(row, PackLocation{*row.packID, *row.packOffset, row.storedSize,
                                                                          row.size}))
                 .segments)
          if (segment.kind != MessageRecord::Segment::Kind::literal) key.citedBlobs.push_back(segment.hash);
      } catch (const std::exception& e) {
        log::warning("archive", "the record of erased message " + std::to_string(row.id) + " could not be read: " +
                                    e.what());
      }
    }
    returned.push_back(std::move(key));
  }
  const std::string ids = destroyReturnedKeysLocked(returned, *catalog_);
  if (ids.empty()) return std::nullopt;
  sealUnlessJournalCutLocked();
  return "The key store held the keys of message(s) " + ids +
         ", which were erased earlier (a key store restored from a backup): they were destroyed again.";
}

void MailArchive::eraseMessage(std::int64_t id, const std::string& reason, const std::string& requester) {
  if (readOnly_ || !manifest().policy.cryptoShreddingEnabled) throw ArchiveError::readOnly();
  WriterMutex::Guard writer(writerMutex_);
  // The digest survives the erasure and names the record in the journal.
  const MessageRow row = checkErasableLocked(id);
  eraseLocked({{id}, reason, requester, "", AuditAction::messageErased, row.sha256, 0}, erasureReaderDeadline());
  sealNowLocked();
}

ErasureReview MailArchive::reviewErasure(const SearchQuery& query, Date asOf) {
  // Every review is journalled, and a read-only archive cannot be: it is refused there, as
  // the erasure it leads to would be.
  if (readOnly_) throw ArchiveError::readOnly();
  SearchQuery everything = query;
  everything.includeErased = true;
  Catalog& catalog = publishedCatalog();
  const SearchStatement statement =
      SearchStatement::build(everything, catalog.supportsFTS(), catalog.supportsHeaderIndex(), Date::now());

  ErasureReview review;
  catalog.db().forEachRow(statement.exportSQL(), statement.parameters(), [&](const Row& cells) {
    MessageRow row(cells);
    if (row.erased) {
      ++review.alreadyErasedCount;
      if (review.alreadyErased.size() < ErasureReview::listLimit) review.alreadyErased.push_back(std::move(row));
      return true;
    }
    bool held = false;
    try {
      held = isUnderActiveHold(row.id);
    } catch (const std::exception&) {
      // The approval tests every message again and stops on such a failure.
    }
    if (held) {
      ++review.heldBackCount;
      if (review.heldBack.size() < ErasureReview::listLimit) review.heldBack.push_back(std::move(row));
      return true;
    }
    if (!isShreddable(row)) {
      ++review.unencryptedCount;
      if (review.unencrypted.size() < ErasureReview::listLimit) review.unencrypted.push_back(std::move(row));
      return true;
    }
    ++review.erasableCount;
    review.erasableIDs.push_back(row.id);
    if (row.expiresAt && *row.expiresAt > asOf) ++review.withinRetentionCount;
    if (review.erasable.size() < ErasureReview::listLimit) review.erasable.push_back(std::move(row));
    return true;
  });

  review.holdsAwaitSearchIndex = review.heldBackCount > 0 && holdsAwaitSearchIndex();
  AuditEntry::Details details{{"action", "review"},
                              {"matches", std::to_string(review.erasableCount)},
                              {"held_back", std::to_string(review.heldBackCount)},
                              {"already_erased", std::to_string(review.alreadyErasedCount)},
                              {"within_retention", std::to_string(review.withinRetentionCount)},
                              {"deleted", "0"}};
  if (review.unencryptedCount > 0) details["stored_unencrypted"] = std::to_string(review.unencryptedCount);
  journal_->append(AuditAction::searchPerformed, std::string("erasure review"), details);
  return review;
}

DisposalResult MailArchive::eraseApproved(const DisposalApproval& approval, const CancellationToken& cancel) {
  if (readOnly_) throw ArchiveError::readOnly();
  if (const RetentionPolicy policy = manifest().policy; !policy.cryptoShreddingEnabled)
    throw DisposalRefusal::shreddingUnavailable(policy.wormEnforcement);
  approval.checkEntries();

  WriterMutex::Guard writer(writerMutex_);
  requireJournalAgreesLocked(false);
  return shredApprovedLocked(approval, AuditAction::messageErased, "data subject request", "erasure", {}, cancel);
}

DisposalResult MailArchive::shredApprovedLocked(const DisposalApproval& approval, AuditAction action,
                                                const std::string& subject, const std::string& run,
                                                const std::function<bool(const MessageRow&)>& stillDue,
                                                const CancellationToken& cancel) {
  journal_->append(action, subject,
                   {{"action", run + " approved"},
                    {"approved_by", approval.approvedBy},
                    {"reason", approval.reason},
                    {"approved_count", std::to_string(approval.messageIDs.size())}});

  const std::string reason = approvedRunReason(run, approval.approvedBy, approval.reason);
  DisposalResult result;
  // Each message is tested again as it is reached: the archive may have changed since the
  // review the person approved. The messages that pass are destroyed a batch at a time,
  // each batch named in the journal before anything of it is destroyed; nothing else can
  // write between the test and the destruction, since the writer is held throughout. A
  // cancel stops the tests; the messages already tested and batched are still destroyed.
  std::vector<std::int64_t> batch;
  std::set<std::int64_t> batched;
  // A batch whose former bytes a reader kept in the files is erased but not finished; the
  // run goes on, without waiting for that reader again, and says so at its end, after its
  // journal entry.
  std::optional<ArchiveError> notFinished;
  std::vector<std::int64_t> notFinishedIDs;
  auto destroyBatch = [&] {
    writerMutex_.assertHeld();  // run inside this function
    if (batch.empty()) return;
    try {
      eraseLocked({batch, reason, approval.approvedBy, run, action, subject, 0},
                  notFinished ? std::chrono::steady_clock::now() : erasureReaderDeadline());
    } catch (const ArchiveError& e) {
      if (!isNotFinished(e)) throw;
      if (!notFinished) notFinished = e;
      notFinishedIDs.insert(notFinishedIDs.end(), batch.begin(), batch.end());
    }
    result.erased += static_cast<std::int64_t>(batch.size());
    batch.clear();
  };
  for (std::size_t i = 0; i < approval.messageIDs.size(); ++i) {
    if (cancel.isCancelled()) {
      result.cancelled = true;
      result.notReached = static_cast<std::int64_t>(approval.messageIDs.size() - i);
      break;
    }
    const std::int64_t id = approval.messageIDs[i];
    std::optional<MessageRow> row = catalog_->message(id);
    if (!row) continue;
    if (row->erased || batched.count(id)) {
      ++result.skippedAlreadyErased;
    } else if (stillDue && !stillDue(*row)) {
      ++result.skippedNoLongerExpired;
    } else if (isUnderActiveHold(id)) {
      ++result.skippedOnHold;
    } else if (!isShreddable(*row)) {
      // Stored before crypto-shredding was turned on: left as it is, and named at the end.
      ++result.skippedUnencrypted;
      result.unencryptedIDs.push_back(id);
    } else {
      batch.push_back(id);
      batched.insert(id);
      if (batch.size() >= erasureBatchSize) destroyBatch();
    }
  }
  destroyBatch();

  AuditEntry::Details finished{{"action", run + (notFinished ? " not finished" : " finished")},
                               {"approved_by", approval.approvedBy},
                               {"erased", std::to_string(result.erased)},
                               {"skipped_on_hold", std::to_string(result.skippedOnHold)},
                               {"skipped_already_erased", std::to_string(result.skippedAlreadyErased)}};
  if (stillDue) finished["skipped_not_expired"] = std::to_string(result.skippedNoLongerExpired);
  if (result.skippedUnencrypted > 0) {
    finished["skipped_unencrypted"] = std::to_string(result.skippedUnencrypted);
    finished["skipped_unencrypted_ids"] = joinedIDs(result.unencryptedIDs);
    finished["skipped_unencrypted_reason"] =
        "stored unencrypted, before crypto-shredding was turned on: there is no key to destroy";
  }
  if (result.cancelled) finished["cancelled_before"] = std::to_string(result.notReached);
  if (notFinished) {
    // Their keys are destroyed and their rows marked, but former bytes are still in files:
    // the erasure of these stays pending.
    finished["not_finished"] = std::to_string(notFinishedIDs.size());
    finished["not_finished_ids"] = joinedIDs(notFinishedIDs);
  }
  journal_->append(action, subject, finished);
  sealNowLocked();
  if (notFinished)
    throw ArchiveError::erasureNotFinished(joinedIDs(notFinishedIDs), notFinished->erasureHoldup(),
                                           notFinished->heldIn());
  return result;
}

}  // namespace vb

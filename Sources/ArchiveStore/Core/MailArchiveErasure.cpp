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
// dropped. An erasure held up (a reader kept the key store's files) stays pending while
// later ones are recorded and done each on its own. Between the key store and the catalog
// a read already says "erased": the register row lands with the key's deletion.
#include <algorithm>
#include <exception>
#include <map>
#include <set>
#include <string_view>
#include <tuple>

#include <nlohmann/json.hpp>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Search/SearchStatement.h"
#include "ArchiveStore/Storage/Codec.h"
#include "ArchiveStore/Storage/ContentKeyStore.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/FileIO.h"
#include "Foundation/Log.h"
#include "Foundation/StrictNumber.h"
#include "Foundation/TestPoint.h"
#include "Foundation/WriteAheadLog.h"

namespace vb {

namespace fs = std::filesystem;

namespace {

constexpr const char* erasureMethod = "crypto-shredding (AES-256-GCM key destroyed)";
constexpr const char* pendingErasureKey = "pending_erasure";
// The most messages one journalled batch of an approved run names and destroys.
constexpr std::size_t erasureBatchSize = 256;

std::string joinedIDs(const std::vector<std::int64_t>& ids) {
  std::string text;
  for (std::int64_t id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
  return text;
}

std::string detailOf(const AuditEntry& entry, const std::string& key) {
  auto it = entry.details.find(key);
  return it == entry.details.end() ? std::string() : it->second;
}

// Without encryption the record's bytes stay readable in the pack whatever key is
// destroyed: marking such a message erased would claim an erasure that did not happen.
void requireEncrypted(const MessageRow& row) {
  if ((row.recordFlags & RecordFlags::encrypted) == 0) throw DisposalRefusal::shreddingUnavailable();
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
  keys_->setReaderWait(wait);
}

std::int64_t MailArchive::shredContent(std::int64_t messageID, const std::string& reason,
                                       const std::string& requester) {
  if (readOnly_) throw ArchiveError::readOnly();
  WriterMutex::Guard writer(writerMutex_);
  const MessageRow row = checkErasableLocked(messageID);
  return eraseLocked({{messageID}, reason, requester, "", AuditAction::messageErased, row.sha256, 0});
}

MessageRow MailArchive::checkErasableLocked(std::int64_t messageID) {
  if (isUnderActiveHold(messageID)) throw ArchiveError::onLegalHold(messageID);
  std::optional<MessageRow> row = catalog_->message(messageID);
  if (!row) throw ArchiveError::messageMissing(messageID);
  if (row->erased) throw ArchiveError::erased(messageID);
  requireEncrypted(*row);
  return *row;
}

std::int64_t MailArchive::eraseLocked(PendingErasure pending) {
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
  const std::int64_t blobKeys = destroyContentLocked(*catalog_, pending.ids, pending.reason, pending.requester);
  AuditEntry::Details confirmation = pending.confirmationDetails(intent.seq, blobKeys);
  reachKeptCopiesLocked(confirmation);
  journal_->append(pending.action, pending.subject, confirmation);
  testpoint::reach("erasure.confirmed");
  PendingErasure::remove(*catalog_, pending.journalLength);
  // The key store's files were just rebuilt without deleted keys: the erasures a reader
  // held up earlier are finished now, too.
  if (earlierPending) {
    try {
      if (std::optional<std::string> notice = completeInterruptedErasureLocked()) log::warning("archive", *notice);
    } catch (const std::exception& e) {
      log::warning("archive", std::string("earlier pending erasures stay pending: ") + e.what());
    }
  }
  return blobKeys;
}

void MailArchive::reachKeptCopiesLocked(AuditEntry::Details& report) {
  // A rebuild's old catalog holds the erased messages' subjects, correspondents and words;
  // a repaired key store's damaged file holds their wrapped keys, which the master key
  // still opens. Neither may stay in the archive: the old catalogs go, shredded (the
  // catalog in use was rebuilt from the packs); a damaged key store may still hold keys
  // that no repair could read, so it is kept for the person, outside the archive, and named.
  std::vector<std::string> removed;
  std::vector<std::string> movedOut;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().starts_with("catalog.sqlite.broken-")) {
      if (fileio::shredFile(it->path())) removed.push_back(it->path().filename().string());
      else log::error("archive", "an old catalog holding erased messages could not be removed: " + it->path().string());
    }
  const fs::path keyFolder = folder_ / "keys";
  for (fs::directory_iterator it(keyFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with("content-keys.sqlite.damaged-")) continue;
    const fs::path outside = folder_.parent_path() / (folder_.filename().string() + "." + name);
    std::string error;
    if (fileio::renameWithoutReplacing(it->path(), outside, error)) {
      movedOut.push_back(outside.string());
    } else if (fileio::shredFile(it->path())) {
      removed.push_back("keys/" + name);
    } else {
      log::error("archive", "a damaged key store holding erased keys could not be moved or removed: " +
                                it->path().string() + " (" + error + ")");
    }
  }
  if (!removed.empty() || !movedOut.empty()) {
    for (const fs::path& folder : {folder_, keyFolder}) {
      try {
        fileio::fsyncDirectory(folder);
      } catch (const std::exception& e) {
        log::warning("archive", std::string("could not synchronise a folder after removing copies: ") + e.what());
      }
    }
  }
  std::string text;
  for (const std::string& name : removed) text += (text.empty() ? "" : ", ") + name;
  if (!text.empty()) report["copies_removed"] = text;
  text.clear();
  for (const std::string& path : movedOut) text += (text.empty() ? "" : ", ") + path;
  if (!text.empty()) {
    report["copies_moved_out_of_the_archive"] = text;
    log::warning("archive", "the damaged key store kept for you lies outside the archive as " + text +
                                " and may still hold the erased messages' keys; delete it once you no longer need it "
                                "to recover other keys");
  }
}

std::int64_t MailArchive::destroyContentLocked(Catalog& catalog, const std::vector<std::int64_t>& ids,
                                               const std::string& reason, const std::string& requester) {
  // Each step leaves out what an earlier, interrupted run of it already did.
  std::vector<std::int64_t> keyed;
  for (std::int64_t id : ids)
    if (!keys_->isErased(id)) keyed.push_back(id);
  // Keys deleted whose bytes a reader kept in the files leave the erasure unconfirmed: the
  // catalog is still marked, and the error comes last. A rerun, finding the keys gone,
  // only removes their bytes.
  std::exception_ptr keyBytesRemain;
  auto destroyingKeys = [&](auto&& destroy) {
    try {
      destroy();
    } catch (const ContentKeyStore::KeyError& e) {
      if (e.kind != ContentKeyStore::KeyError::Kind::keyBytesRemain) throw;
      if (!keyBytesRemain) keyBytesRemain = std::current_exception();
    }
  };
  destroyingKeys([&] {
    if (!keyed.empty())
      keys_->shred(keyed, reason, requester);
    else if (!ids.empty())
      keys_->removeDeletedKeyBytes();
  });
  testpoint::reach("erasure.keys-destroyed");

  // Marking and releasing land together, so that no failure leaves a row marked erased
  // whose references were never released (or released without the mark that stops a
  // second release).
  std::vector<std::string> unreferenced;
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
  // main file still hold the pages as they were before.
  catalog.optimizeSearchIndex();
  std::string failure;
  if (!emptyWriteAheadLog(catalog.db(), ContentKeyStore::defaultReaderWait, failure))
    log::warning("archive", "the erased messages' former catalog rows stay in the catalog's write-ahead log until "
                            "its next checkpoint: " + failure);
  std::int64_t blobKeys = 0;
  if (!unreferenced.empty()) destroyingKeys([&] { blobKeys = keys_->shredBlobKeys(unreferenced); });
  if (keyBytesRemain) std::rethrow_exception(keyBytesRemain);
  return blobKeys;
}

std::optional<std::string> MailArchive::completeInterruptedErasureLocked() {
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
  for (const PendingErasure& pending : list) {
    try {
      const std::string notice = completePendingErasureLocked(pending);
      notices += (notices.empty() ? "" : " ") + notice;
    } catch (...) {
      // The others are still completed; this one stays recorded for the next open.
      if (!firstFailure) firstFailure = std::current_exception();
    }
  }
  if (firstFailure) {
    if (!notices.empty()) log::warning("archive", notices);
    std::rethrow_exception(firstFailure);
  }
  return notices;
}

std::string MailArchive::completePendingErasureLocked(const PendingErasure& pending) {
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
    const std::int64_t blobKeys = destroyContentLocked(*catalog_, pending.ids, pending.reason, pending.requester);
    AuditEntry::Details details = pending.confirmationDetails(intent->seq, blobKeys);
    details["completed_after_interruption"] = "true";
    reachKeptCopiesLocked(details);
    journal_->append(pending.action, pending.subject, details);
    sealNowLocked();
  }
  PendingErasure::remove(*catalog_, pending.journalLength);
  return "An interrupted erasure has been completed: message(s) " + ids + " erased.";
}

std::vector<std::string> MailArchive::completeJournalledErasuresLocked(Catalog& catalog) {
  // The intents no entry confirms, by their sequence number; the reason each approved run
  // gave, by action, subject and run.
  std::map<std::int64_t, PendingErasure> unconfirmed;
  std::map<std::tuple<AuditAction, std::string, std::string>, std::string> approvedReasons;
  journal_->forEachEntry([&](const AuditEntry& entry) {
    if ((entry.action != AuditAction::messageErased && entry.action != AuditAction::retentionApplied) || !entry.subject)
      return true;
    if (const std::string confirmed = detailOf(entry, "intent_seq"); !confirmed.empty()) {
      if (auto seq = parseInteger<std::int64_t>(confirmed)) unconfirmed.erase(*seq);
      return true;
    }
    const std::string step = detailOf(entry, "action");
    PendingErasure pending;
    pending.action = entry.action;
    pending.subject = *entry.subject;
    pending.journalLength = entry.seq - 1;
    if (step == "erasure started") {
      auto id = parseInteger<std::int64_t>(detailOf(entry, "id"));
      if (!id) return true;
      pending.ids = {*id};
      pending.reason = detailOf(entry, "reason");
      pending.requester = detailOf(entry, "requester");
    } else if (step.ends_with(" approved")) {
      const std::string run = step.substr(0, step.size() - std::string_view(" approved").size());
      approvedReasons[{entry.action, *entry.subject, run}] =
          run + " approved by " + detailOf(entry, "approved_by") + ": " + detailOf(entry, "reason");
      return true;
    } else if (step.ends_with(" batch")) {
      pending.run = step.substr(0, step.size() - std::string_view(" batch").size());
      pending.requester = detailOf(entry, "approved_by");
      const std::string listed = detailOf(entry, "message_ids");
      for (std::size_t start = 0; start < listed.size();) {
        std::size_t comma = listed.find(',', start);
        if (comma == std::string::npos) comma = listed.size();
        if (auto id = parseInteger<std::int64_t>(listed.substr(start, comma - start))) pending.ids.push_back(*id);
        start = comma + 1;
      }
      if (pending.ids.empty()) return true;
      auto reason = approvedReasons.find({entry.action, *entry.subject, pending.run});
      pending.reason = reason != approvedReasons.end() ? reason->second : pending.run + " approved by " + pending.requester;
    } else {
      return true;
    }
    unconfirmed[entry.seq] = std::move(pending);
    return true;
  });

  std::vector<std::string> notices;
  for (const auto& [intentSeq, pending] : unconfirmed) {
    const std::int64_t blobKeys = destroyContentLocked(catalog, pending.ids, pending.reason, pending.requester);
    AuditEntry::Details details = pending.confirmationDetails(intentSeq, blobKeys);
    details["completed_after_interruption"] = "true";
    details["completed_by"] = "catalog rebuild";
    journal_->append(pending.action, pending.subject, details);
    notices.push_back(joinedIDs(pending.ids));
  }
  return notices;
}

void MailArchive::eraseMessage(std::int64_t id, const std::string& reason, const std::string& requester) {
  if (readOnly_ || !manifest().policy.cryptoShreddingEnabled) throw ArchiveError::readOnly();
  WriterMutex::Guard writer(writerMutex_);
  // The digest survives the erasure and names the record in the journal.
  const MessageRow row = checkErasableLocked(id);
  eraseLocked({{id}, reason, requester, "", AuditAction::messageErased, row.sha256, 0});
  sealNowLocked();
}

ErasureReview MailArchive::reviewErasure(const SearchQuery& query, Date asOf) {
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
    ++review.erasableCount;
    review.erasableIDs.push_back(row.id);
    if (row.expiresAt && *row.expiresAt > asOf) ++review.withinRetentionCount;
    if (review.erasable.size() < ErasureReview::listLimit) review.erasable.push_back(std::move(row));
    return true;
  });

  // A read-only archive can be reviewed; it cannot record that it was.
  if (!readOnly_)
    journal_->append(AuditAction::searchPerformed, std::string("erasure review"),
                     {{"action", "review"},
                      {"matches", std::to_string(review.erasableCount)},
                      {"held_back", std::to_string(review.heldBackCount)},
                      {"already_erased", std::to_string(review.alreadyErasedCount)},
                      {"within_retention", std::to_string(review.withinRetentionCount)},
                      {"deleted", "0"}});
  return review;
}

DisposalResult MailArchive::eraseApproved(const DisposalApproval& approval, const CancellationToken& cancel) {
  if (readOnly_) throw ArchiveError::readOnly();
  if (!manifest().policy.cryptoShreddingEnabled) throw DisposalRefusal::shreddingUnavailable();
  approval.checkEntries();

  WriterMutex::Guard writer(writerMutex_);
  return shredApprovedLocked(approval, AuditAction::messageErased, "data subject request", "erasure",
                             "data subject request approved by ", {}, cancel);
}

DisposalResult MailArchive::shredApprovedLocked(const DisposalApproval& approval, AuditAction action,
                                                const std::string& subject, const std::string& run,
                                                const std::string& reasonPrefix,
                                                const std::function<bool(const MessageRow&)>& stillDue,
                                                const CancellationToken& cancel) {
  journal_->append(action, subject,
                   {{"action", run + " approved"},
                    {"approved_by", approval.approvedBy},
                    {"reason", approval.reason},
                    {"approved_count", std::to_string(approval.messageIDs.size())}});

  const std::string reason = reasonPrefix + approval.approvedBy + ": " + approval.reason;
  DisposalResult result;
  // Each message is tested again as it is reached: the archive may have changed since the
  // review the person approved. The messages that pass are destroyed a batch at a time,
  // each batch named in the journal before anything of it is destroyed; nothing else can
  // write between the test and the destruction, since the writer is held throughout. A
  // cancel stops the tests; the messages already tested and batched are still destroyed.
  std::vector<std::int64_t> batch;
  std::set<std::int64_t> batched;
  // A batch whose keys' bytes a reader kept in the key store's files is erased but not
  // finished; the run goes on and says so at its end, after its journal entry.
  std::exception_ptr keyBytesRemain;
  auto destroyBatch = [&] {
    writerMutex_.assertHeld();  // run inside this function
    if (batch.empty()) return;
    try {
      eraseLocked({batch, reason, approval.approvedBy, run, action, subject, 0});
    } catch (const ContentKeyStore::KeyError& e) {
      if (e.kind != ContentKeyStore::KeyError::Kind::keyBytesRemain) throw;
      if (!keyBytesRemain) keyBytesRemain = std::current_exception();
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
    } else {
      requireEncrypted(*row);
      batch.push_back(id);
      batched.insert(id);
      if (batch.size() >= erasureBatchSize) destroyBatch();
    }
  }
  destroyBatch();

  AuditEntry::Details finished{{"action", run + " finished"},
                               {"approved_by", approval.approvedBy},
                               {"erased", std::to_string(result.erased)},
                               {"skipped_on_hold", std::to_string(result.skippedOnHold)},
                               {"skipped_already_erased", std::to_string(result.skippedAlreadyErased)}};
  if (stillDue) finished["skipped_not_expired"] = std::to_string(result.skippedNoLongerExpired);
  if (result.cancelled) finished["cancelled_before"] = std::to_string(result.notReached);
  journal_->append(action, subject, finished);
  sealNowLocked();
  if (keyBytesRemain) std::rethrow_exception(keyBytesRemain);
  return result;
}

}  // namespace vb

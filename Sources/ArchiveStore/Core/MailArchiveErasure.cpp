// Erasure by crypto-shredding: a message's content key is destroyed, so its encrypted
// record in the pack can never be read again, while the pack files and the journal stay
// untouched and their proof of integrity whole. Every path that destroys content (on
// request, a data subject's approved request, approved retention disposal) ends in
// shredContentLocked, which refuses held, missing and already erased messages itself:
// a message erased twice would release its blob references twice and could destroy the
// key of an attachment other live messages still use.
#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Search/SearchStatement.h"
#include "ArchiveStore/Storage/ContentKeyStore.h"
#include "Compliance/Journal/AuditJournal.h"

namespace vb {

namespace {

constexpr const char* erasureMethod = "crypto-shredding (AES-256-GCM key destroyed)";

}  // namespace

std::int64_t MailArchive::shredContent(std::int64_t messageID, const std::string& reason,
                                       const std::string& requester) {
  if (readOnly_) throw ArchiveError::readOnly();
  std::lock_guard writer(writerMutex_);
  return shredContentLocked(messageID, reason, requester);
}

std::int64_t MailArchive::shredContentLocked(std::int64_t messageID, const std::string& reason,
                                             const std::string& requester) {
  if (isUnderActiveHold(messageID)) throw ArchiveError::onLegalHold(messageID);
  std::optional<MessageRow> row = catalog_->message(messageID);
  if (!row) throw ArchiveError::messageMissing(messageID);
  if (row->erased) throw ArchiveError::erased(messageID);
  // Without encryption the record's bytes stay readable in the pack whatever key is
  // destroyed: marking such a message erased would claim an erasure that did not happen.
  if ((row->recordFlags & RecordFlags::encrypted) == 0) throw DisposalRefusal::shreddingUnavailable();

  const std::vector<Catalog::BlobReference> references = catalog_->blobReferences(messageID);
  keys_->shred(messageID, reason, requester);

  // Marking and releasing land together, so that no failure leaves a row marked erased
  // whose references were never released (or released without the mark that stops a
  // second release).
  std::vector<std::string> unreferenced;
  catalog_->inTransaction([&] {
    catalog_->markErased(messageID, reason);
    for (const Catalog::BlobReference& blob : references) {
      catalog_->releaseBlob(blob.id);
      std::optional<std::int64_t> left =
          catalog_->db().scalar("SELECT refcount FROM blob WHERE id = ?", {blob.id}).intValue();
      if (!left || *left < 1) unreferenced.push_back(blob.hash);
    }
  });
  std::int64_t destroyed = 0;
  for (const std::string& hash : unreferenced) {
    keys_->shredBlobKey(hash);
    ++destroyed;
  }
  return destroyed;
}

void MailArchive::eraseMessage(std::int64_t id, const std::string& reason, const std::string& requester) {
  if (readOnly_ || !manifest().policy.cryptoShreddingEnabled) throw ArchiveError::readOnly();
  std::lock_guard writer(writerMutex_);
  const std::int64_t blobKeys = shredContentLocked(id, reason, requester);
  // The digest survives the erasure and names the record in the journal.
  const std::string digest = catalog_->message(id).value_or(MessageRow{}).sha256;
  journal_->append(AuditAction::messageErased, digest,
                   {{"id", std::to_string(id)},
                    {"reason", reason},
                    {"requester", requester},
                    {"method", erasureMethod},
                    {"attachments_erased", std::to_string(blobKeys)}});
  sealNowLocked();
}

ErasureReview MailArchive::reviewErasure(const SearchQuery& query, Date asOf) {
  SearchQuery everything = query;
  everything.includeErased = true;
  const SearchStatement statement =
      SearchStatement::build(everything, catalog_->supportsFTS(), catalog_->supportsHeaderIndex(), Date::now());

  ErasureReview review;
  catalog_->db().forEachRow(statement.exportSQL(), statement.parameters(), [&](const Row& cells) {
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

  std::lock_guard writer(writerMutex_);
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
  // review the person approved.
  for (std::size_t i = 0; i < approval.messageIDs.size(); ++i) {
    if (cancel.isCancelled()) {
      result.cancelled = true;
      result.notReached = static_cast<std::int64_t>(approval.messageIDs.size() - i);
      break;
    }
    const std::int64_t id = approval.messageIDs[i];
    std::optional<MessageRow> row = catalog_->message(id);
    if (!row) continue;
    if (row->erased) {
      ++result.skippedAlreadyErased;
    } else if (stillDue && !stillDue(*row)) {
      ++result.skippedNoLongerExpired;
    } else if (isUnderActiveHold(id)) {
      ++result.skippedOnHold;
    } else {
      shredContentLocked(id, reason, approval.approvedBy);
      ++result.erased;
    }
  }

  AuditEntry::Details finished{{"action", run + " finished"},
                               {"approved_by", approval.approvedBy},
                               {"erased", std::to_string(result.erased)},
                               {"skipped_on_hold", std::to_string(result.skippedOnHold)},
                               {"skipped_already_erased", std::to_string(result.skippedAlreadyErased)}};
  if (stillDue) finished["skipped_not_expired"] = std::to_string(result.skippedNoLongerExpired);
  if (result.cancelled) finished["cancelled_before"] = std::to_string(result.notReached);
  journal_->append(action, subject, finished);
  sealNowLocked();
  return result;
}

}  // namespace vb

// The records-management side of the retention policy: reviewing what has expired,
// disposing of an approved list by crypto-shredding, and bringing stored retention classes
// and expiry dates up to date after the policy changed. Nothing here deletes on its own:
// disposal needs a person's approval and re-tests every message when it acts.
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/ISO8601.h"

namespace vb {

namespace {

std::int64_t countOrZero(SQLiteDatabase& db, const std::string& sql, const SQLParameters& parameters = {}) {
  return db.scalar(sql, parameters).intValue().value_or(0);
}

Date messageDate(const MessageRow& row) { return row.sentAt.value_or(row.ingestedAt); }

// The expiry the current policy gives the message's stored class; nothing when the policy
// no longer has that class.
std::optional<Date> recomputedExpiry(const RetentionPolicy& policy, const MessageRow& row) {
  std::optional<RetentionClass> retentionClass = policy.retentionClass(row.retentionClass);
  if (!retentionClass) return std::nullopt;
  return policy.expiryDate(messageDate(row), row.ingestedAt, retentionClass);
}

constexpr const char* liveMessages = "SELECT * FROM message WHERE erased = 0 ORDER BY id";
constexpr const char* liveCount = "SELECT COUNT(*) FROM message WHERE erased = 0";

}  // namespace

RetentionOutcome MailArchive::reviewRetention(Date asOf, bool record) {
  const RetentionPolicy policy = manifest().policy;
  RetentionOutcome outcome;
  outcome.disposalPolicy = policy.disposalPolicy;
  SQLiteDatabase& db = publishedCatalog().db();

  db.forEachRow(
      "SELECT * FROM message WHERE erased = 0 AND expires_at IS NOT NULL AND expires_at <= ? ORDER BY expires_at ASC",
      {asOf}, [&](const Row& cells) {
        MessageRow row(cells);
        bool held = false;
        try {
          held = isUnderActiveHold(row.id);
        } catch (const std::exception&) {
          // A review only reports; the disposal tests every message again and stops on this.
        }
        if (held) {
          ++outcome.heldBackCount;
          if (outcome.heldBack.size() < RetentionOutcome::listLimit) outcome.heldBack.push_back(std::move(row));
        } else {
          ++outcome.expiredCount;
          if (isShreddable(row))
            outcome.eligibleIDs.push_back(row.id);
          else
            ++outcome.unencryptedCount;
          if (outcome.expired.size() < RetentionOutcome::listLimit) outcome.expired.push_back(std::move(row));
        }
        return true;
      });

  outcome.examinedCount = countOrZero(db, liveCount);
  outcome.holdsAwaitSearchIndex = outcome.heldBackCount > 0 && holdsAwaitSearchIndex();
  if (std::optional<double> next =
          db.scalar("SELECT MIN(expires_at) FROM message WHERE erased = 0 AND expires_at IS NOT NULL AND expires_at > ?",
                    {asOf})
              .doubleValue())
    outcome.nextExpiry = Date{*next};
  outcome.expiringSoonCount = countOrZero(
      db,
      "SELECT COUNT(*) FROM message WHERE erased = 0 AND expires_at IS NOT NULL AND expires_at > ? AND expires_at <= ?",
      {asOf, asOf.addingSeconds(RetentionOutcome::expiringSoonWindow)});
  outcome.reviewedAt = Date::now();

  if (record && !readOnly_) {
    AuditEntry::Details details{{"action", "review"},
                                {"past_retention", std::to_string(outcome.expiredCount)},
                                {"held_back", std::to_string(outcome.heldBackCount)},
                                {"disposal_policy", std::string(rawValue(outcome.disposalPolicy))},
                                {"deleted", "0"}};
    if (outcome.unencryptedCount > 0) details["stored_unencrypted"] = std::to_string(outcome.unencryptedCount);
    journal_->append(AuditAction::retentionApplied, iso8601::formatWholeSeconds(asOf), details);
  }
  return outcome;
}

DisposalResult MailArchive::disposeApproved(const DisposalApproval& approval, Date asOf,
                                            const CancellationToken& cancel) {
  if (readOnly_) throw ArchiveError::readOnly();
  const RetentionPolicy policy = manifest().policy;
  if (policy.disposalPolicy != DisposalPolicy::manualApproval) throw DisposalRefusal::notPermitted();
  approval.checkEntries();
  if (!policy.cryptoShreddingEnabled) throw DisposalRefusal::shreddingUnavailable(policy.wormEnforcement);

  WriterMutex::Guard writer(writerMutex_);
  requireJournalAgreesLocked(true);
  // Disposed of only when both the stored expiry and the one the policy in force gives now
  // lie at or before asOf: a policy that lengthened the period saves the message.
  auto stillExpired = [&](const MessageRow& row) {
    return row.expiresAt && *row.expiresAt <= asOf && recomputedExpiry(policy, row).value_or(*row.expiresAt) <= asOf;
  };
  return shredApprovedLocked(approval, AuditAction::retentionApplied, iso8601::formatWholeSeconds(asOf), "disposal",
                             stillExpired, cancel);
}

std::map<std::string, std::int64_t> MailArchive::reclassify(const RetentionProgress& progress,
                                                            const CancellationToken& cancel) {
  if (readOnly_) throw ArchiveError::readOnly();
  WriterMutex::Guard writer(writerMutex_);
  const RetentionPolicy policy = manifest().policy;
  SQLiteDatabase& db = catalog_->db();
  const std::int64_t total = countOrZero(db, liveCount);

  struct Change {
    std::int64_t id;
    std::string identifier;
    Date expiry;
  };
  std::vector<Change> changes;
  std::map<std::string, std::int64_t> classes;
  std::int64_t done = 0;
  db.forEachRow(liveMessages, {}, [&](const Row& cells) {
    if (cancel.isCancelled()) return false;
    const MessageRow row(cells);
    // A failed lookup stops the run: classified without its mailbox, a message could expire early.
    std::string mailbox;
    const std::vector<Catalog::FolderPath> paths = catalog_->folderPaths(row.id);
    if (!paths.empty()) mailbox = paths.front().folder;
    const RetentionClass retentionClass =
        policy.classify(row.participants, mailbox, row.subject, row.hasAttachments);
    const Date expiry = policy.expiryDate(messageDate(row), row.ingestedAt, retentionClass);
    ++classes[retentionClass.identifier];
    if (retentionClass.identifier != row.retentionClass || row.expiresAt != expiry)
      changes.push_back({row.id, retentionClass.identifier, expiry});
    ++done;
    if (progress) progress(done, total);
    return true;
  });

  // All or nothing: a half-reclassified archive would mix two policies without saying so.
  cancel.throwIfCancelled();
  catalog_->inTransaction([&] {
    for (const Change& change : changes)
      db.run("UPDATE message SET retention_class = ?, expires_at = ? WHERE id = ?",
             {change.identifier, change.expiry, change.id});
  });

  std::string summary;
  for (const auto& [identifier, count] : classes) {
    if (!summary.empty()) summary += ',';
    summary += identifier + "=" + std::to_string(count);
  }
  // Classes and dates now follow the policy in force, whatever an older catalog missed.
  retentionUnsettled_ = {};
  journal_->append(AuditAction::retentionApplied, std::string("reclassify"),
                   {{"action", "reclassified"},
                    {"messages", std::to_string(done)},
                    {"classes", summary},
                    {"deleted", "0"}});
  return classes;
}

std::int64_t MailArchive::recomputeRetentionDates(const RetentionProgress& progress, const CancellationToken& cancel) {
  if (readOnly_) throw ArchiveError::readOnly();
  WriterMutex::Guard writer(writerMutex_);
  const RetentionPolicy policy = manifest().policy;
  SQLiteDatabase& db = catalog_->db();
  const std::int64_t total = countOrZero(db, liveCount);

  std::vector<std::pair<std::int64_t, Date>> moves;
  std::int64_t done = 0;
  db.forEachRow(liveMessages, {}, [&](const Row& cells) {
    if (cancel.isCancelled()) return false;
    const MessageRow row(cells);
    if (std::optional<Date> expiry = recomputedExpiry(policy, row))
      if (!row.expiresAt || std::abs(row.expiresAt->secondsSince(*expiry)) >= 1.0) moves.emplace_back(row.id, *expiry);
    ++done;
    if (progress) progress(done, total);
    return true;
  });

  cancel.throwIfCancelled();
  catalog_->inTransaction([&] {
    for (const auto& [id, expiry] : moves) db.run("UPDATE message SET expires_at = ? WHERE id = ?", {expiry, id});
  });

  retentionUnsettled_.datesRecomputed = false;
  journal_->append(AuditAction::retentionApplied, std::string("retention dates"),
                   {{"action", "dates recomputed"},
                    {"messages", std::to_string(done)},
                    {"moved", std::to_string(moves.size())},
                    {"financial_year_end_month", std::to_string(policy.financialYearEndMonth)},
                    {"deleted", "0"}});
  return static_cast<std::int64_t>(moves.size());
}

std::int64_t MailArchive::expiringSoon(std::int64_t days) {
  return countOrZero(publishedCatalog().db(),
                     "SELECT COUNT(*) FROM message WHERE erased = 0 AND expires_at IS NOT NULL AND expires_at <= ?",
                     {Date::now().addingSeconds(static_cast<double>(days) * 86400.0)});
}

}  // namespace vb

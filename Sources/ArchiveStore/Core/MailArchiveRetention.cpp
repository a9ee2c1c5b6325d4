// The records-management side of the retention policy: reviewing what has expired,
// disposing of an approved list by crypto-shredding, and bringing stored retention classes
// and expiry dates up to date after the policy changed. Nothing here deletes on its own:
// disposal needs a person's approval and re-tests every message when it acts.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/ISO8601.h"
#include "Foundation/Log.h"
#include "Foundation/TestPoint.h"

namespace vb {

namespace {

// A result without an integer value counts as zero, so callers need no null handling.
std::int64_t countOrZero(SQLiteDatabase& db, const std::string& sql, const SQLParameters& parameters = {}) {
  return db.scalar(sql, parameters).intValue().value_or(0);
}

// The date retention is counted from: the sent date, or the ingestion date for a message that has
// none.
Date messageDate(const MessageRow& row) { return row.sentAt.value_or(row.ingestedAt); }

// The expiry the current policy gives the message's stored class; nothing when the policy
// no longer has that class.
std::optional<Date> recomputedExpiry(const RetentionPolicy& policy, const MessageRow& row) {
  // Looked up by the identifier stored with the row; the message is not classified again, so
  // changed classification rules have no effect here.
  std::optional<RetentionClass> retentionClass = policy.retentionClass(row.retentionClass);
  if (!retentionClass) return std::nullopt;
  return policy.expiryDate(messageDate(row), row.ingestedAt, retentionClass);
}

// Both statements must keep the same filter: liveCount is the total that the progress of a walk
// over liveMessages is measured against.
constexpr const char* liveMessages = "SELECT * FROM message WHERE erased = 0 ORDER BY id";
constexpr const char* liveCount = "SELECT COUNT(*) FROM message WHERE erased = 0";

}  // namespace

namespace journalledretention {

// Passing through nlohmann::json sorts the keys, so the text does not depend on the order in which
// toJSON adds them.
std::string policyText(const RetentionPolicy& policy) { return nlohmann::json(policy.toJSON()).dump(); }

// Gives nothing for an entry of another kind, for one without the policy key and for one whose
// text does not parse; only the last is logged. A caller must therefore read an empty result as
// "no policy known from this entry", not as an error.
std::optional<RetentionPolicy> policy(const AuditEntry& entry) {
  if (entry.action != AuditAction::archiveCreated && entry.action != AuditAction::policyChanged) return std::nullopt;
  const auto text = entry.details.find(policyKey);
  if (text == entry.details.end()) return std::nullopt;
  try {
    return RetentionPolicy::fromJSON(nlohmann::ordered_json::parse(text->second));
  } catch (const std::exception& e) {
    log::warning("archive", "journal entry " + std::to_string(entry.seq) + " holds no readable policy: " + e.what());
    return std::nullopt;
  }
}

// Reads the classes a merge added, one per detail whose key is the prefix followed by the class
// identifier. Each detail stands alone: one that cannot be parsed is logged and skipped, and the
// others are still returned.
std::vector<RetentionClass> mergedClasses(const AuditEntry& entry) {
  std::vector<RetentionClass> classes;
  if (entry.action != AuditAction::policyChanged || entry.subject != std::string("merge")) return classes;
  const std::string prefix = mergedClassKey;
  for (const auto& [key, value] : entry.details) {
    // A key that is just the bare prefix names no class, hence the test for less than or equal.
    if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) continue;
    try {
      RetentionClass c = RetentionClass::fromJSON(nlohmann::ordered_json::parse(value));
      // The identifier inside the JSON has to repeat the one in the key, and a negative period is
      // not accepted.
      if (c.identifier == key.substr(prefix.size()) && c.years >= 0) classes.push_back(std::move(c));
    } catch (const std::exception& e) {
      log::warning("archive", "journal entry " + std::to_string(entry.seq) + " holds no readable class " + key + ": " +
                                  e.what());
    }
  }
  return classes;
}

}  // namespace journalledretention

// Sorts every live message whose expiry is at or before asOf into held back or expired, and
// changes no message. The counts and eligibleIDs are complete, while the heldBack and expired
// lists stop at listLimit, so sizes must be taken from the counts and not from the lists.
RetentionOutcome MailArchive::reviewRetention(Date asOf, bool record) {
  const RetentionPolicy policy = manifest().policy;
  RetentionOutcome outcome;
  outcome.disposalPolicy = policy.disposalPolicy;
  SQLiteDatabase& db = publishedCatalog().db();

  // Earliest expiry first, so the capped lists hold the messages that have been past retention
  // longest.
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
        // A hold is decided before anything else: a held message is in neither the expired count
        // nor the eligible IDs.
        if (held) {
          ++outcome.heldBackCount;
          if (outcome.heldBack.size() < RetentionOutcome::listLimit) outcome.heldBack.push_back(std::move(row));
        } else {
          ++outcome.expiredCount;
          // Only a shreddable message can be offered for disposal, but the others still count as
          // expired. With 5 expired messages of which 2 are not shreddable, expiredCount is 5,
          // eligibleIDs has 3 entries and unencryptedCount is 2. This must stay ahead of the move
          // into the list below, which gives the row away.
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
  // MIN over no rows is NULL in SQL, so nextExpiry stays unset when nothing expires after asOf.
  if (std::optional<double> next =
          db.scalar("SELECT MIN(expires_at) FROM message WHERE erased = 0 AND expires_at IS NOT NULL AND expires_at > ?",
                    {asOf})
              .doubleValue())
    outcome.nextExpiry = Date{*next};
  // The window starts just after asOf, so a message already counted as expired is not counted here
  // again.
  outcome.expiringSoonCount = countOrZero(
      db,
      "SELECT COUNT(*) FROM message WHERE erased = 0 AND expires_at IS NOT NULL AND expires_at > ? AND expires_at <= ?",
      {asOf, asOf.addingSeconds(RetentionOutcome::expiringSoonWindow)});
  outcome.reviewedAt = Date::now();

  // A read-only archive can still be reviewed; it only leaves no journal entry.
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

// Checks run from the cheapest to the most thorough: access, the policy's disposal mode, the
// approval's own entries and the shredding setting come first, and only then is the writer lock
// taken and the journal consulted. Any of them throws before a message is touched.
DisposalResult MailArchive::disposeApproved(const DisposalApproval& approval, Date asOf,
                                            const CancellationToken& cancel) {
  if (readOnly_) throw ArchiveError::readOnly();
  const RetentionPolicy policy = manifest().policy;
  if (policy.disposalPolicy != DisposalPolicy::manualApproval) throw DisposalRefusal::notPermitted();
  approval.checkEntries();
  if (!policy.cryptoShreddingEnabled) throw DisposalRefusal::shreddingUnavailable(policy.wormEnforcement);

  WriterMutex::Guard writer(writerMutex_);
  requireJournalAgreesLocked(true);
  // This reads the whole journal again, so a disposal never rests on the checkpoint alone.
  requirePolicyJournalledLocked();
  // Disposed of only when both the stored expiry and the one the policy in force gives now
  // lie at or before asOf: a policy that lengthened the period saves the message.
  auto stillExpired = [&](const MessageRow& row) {
    // A row without a stored expiry never qualifies. If the policy no longer has the row's class,
    // the stored expiry decides alone. For example, with asOf in June 2030, a stored expiry of
    // March 2030 and a current policy that gives March 2035, the message stays.
    return row.expiresAt && *row.expiresAt <= asOf && recomputedExpiry(policy, row).value_or(*row.expiresAt) <= asOf;
  };
  return shredApprovedLocked(approval, AuditAction::retentionApplied, iso8601::formatWholeSeconds(asOf), "disposal",
                             stillExpired, cancel);
}

// Classifies every live message afresh under the current policy, collects the rows whose class or
// expiry differs, and writes them in one step through changeRetentionLocked. The result counts all
// live messages by class, not just the changed ones.
std::map<std::string, std::int64_t> MailArchive::reclassify(const RetentionProgress& progress,
                                                            const CancellationToken& cancel) {
  if (readOnly_) throw ArchiveError::readOnly();
  WriterMutex::Guard writer(writerMutex_);
  // Must come before the policy is used: a policy that the journal does not record may not change
  // stored classes or dates.
  requirePolicyJournalledLocked();
  const RetentionPolicy policy = manifest().policy;
  SQLiteDatabase& db = catalog_->db();
  const std::int64_t total = countOrZero(db, liveCount);

  struct Change {
    std::int64_t id;
    std::string identifier;
    Date expiry;
    // Kept apart because a row may need only a new date; such a row is written but not listed as
    // moved in the journal.
    bool classChanged;
  };
  std::vector<Change> changes;
  std::map<std::string, std::int64_t> classes;
  std::int64_t done = 0;
  // The walk only collects and writes nothing, which is what lets a cancelled run leave the
  // archive as it was.
  db.forEachRow(liveMessages, {}, [&](const Row& cells) {
    if (cancel.isCancelled()) return false;
    const MessageRow row(cells);
    // A failed lookup stops the run: classified without its mailbox, a message could expire early.
    std::string mailbox;
    const std::vector<Catalog::FolderPath> paths = catalog_->folderPaths(row.id);
    // Only the first folder path takes part in the classification; a message in no folder is
    // classified with an empty mailbox name.
    if (!paths.empty()) mailbox = paths.front().folder;
    const RetentionClass retentionClass =
        policy.classify(row.participants, mailbox, row.subject, row.hasAttachments);
    const Date expiry = policy.expiryDate(messageDate(row), row.ingestedAt, retentionClass);
    ++classes[retentionClass.identifier];
    // Any difference in the date counts here, while recomputeRetentionDates ignores differences
    // under one second.
    if (retentionClass.identifier != row.retentionClass || row.expiresAt != expiry)
      changes.push_back({row.id, retentionClass.identifier, expiry, retentionClass.identifier != row.retentionClass});
    ++done;
    if (progress) progress(done, total);
    return true;
  });

  // A cancelled walk just ends early without an error. Throwing here keeps its partial counts from
  // being journalled and its partial changes from being written.
  cancel.throwIfCancelled();

  // Two classes a and b with 2 and 5 messages give "a=2,b=5"; the map keeps the identifiers in
  // sorted order.
  std::string summary;
  for (const auto& [identifier, count] : classes) {
    if (!summary.empty()) summary += ',';
    summary += identifier + "=" + std::to_string(count);
  }
  AuditEntry::Details details{
      {"action", "reclassified"}, {"messages", std::to_string(done)}, {"classes", summary}, {"deleted", "0"}};
  // The messages that changed class, by their new class: a rebuild without this catalog
  // gives them back the class the archive gave them, not the one they were stored with.
  std::map<std::string, std::vector<std::int64_t>> moved;
  // Date-only changes are left out. Of 10 changes with 4 new classes, "moved" says 4, while all 10
  // rows are written.
  for (const Change& change : changes)
    if (change.classChanged) moved[change.identifier].push_back(change.id);
  std::size_t movedCount = 0;
  for (const auto& [identifier, ids] : moved) {
    details[journalledretention::movedToClassKey + identifier] = joinedIDs(ids);
    movedCount += ids.size();
  }
  details["moved"] = std::to_string(movedCount);
  // All or nothing, and never without its entry: a half-reclassified archive would mix two
  // policies without saying so, and a class the journal does not list is lost with the
  // catalog.
  std::vector<RetentionChange> rows;
  rows.reserve(changes.size());
  for (const Change& change : changes) rows.push_back({change.id, change.identifier, change.expiry});
  // Called even when no row changed, so each completed run has its journal entry.
  changeRetentionLocked("reclassify", rows, details);
  // Classes and dates now follow the policy in force, whatever an older catalog missed.
  retentionUnsettled_ = {};
  return classes;
}

// Brings expiry dates up to date while each message keeps its stored class. A message whose class
// the policy no longer has keeps its old date, but still counts among the messages examined.
// Returns the number of dates that moved.
std::int64_t MailArchive::recomputeRetentionDates(const RetentionProgress& progress, const CancellationToken& cancel) {
  if (readOnly_) throw ArchiveError::readOnly();
  WriterMutex::Guard writer(writerMutex_);
  requirePolicyJournalledLocked();
  const RetentionPolicy policy = manifest().policy;
  SQLiteDatabase& db = catalog_->db();
  const std::int64_t total = countOrZero(db, liveCount);

  std::vector<std::pair<std::int64_t, Date>> moves;
  std::int64_t done = 0;
  db.forEachRow(liveMessages, {}, [&](const Row& cells) {
    if (cancel.isCancelled()) return false;
    const MessageRow row(cells);
    // Differences under a second are ignored: a stored date 0.4 seconds off stays, one off by 1.0
    // second is rewritten. A missing date is always filled in.
    if (std::optional<Date> expiry = recomputedExpiry(policy, row))
      if (!row.expiresAt || std::abs(row.expiresAt->secondsSince(*expiry)) >= 1.0) moves.emplace_back(row.id, *expiry);
    ++done;
    if (progress) progress(done, total);
    return true;
  });

  cancel.throwIfCancelled();
  std::vector<RetentionChange> rows;
  rows.reserve(moves.size());
  // The empty identifier makes writeRetentionChanges set the date alone.
  for (const auto& [id, expiry] : moves) rows.push_back({id, std::nullopt, expiry});
  changeRetentionLocked("retention dates", rows,
                        {{"action", "dates recomputed"},
                         {"messages", std::to_string(done)},
                         {"moved", std::to_string(moves.size())},
                         {"financial_year_end_month", std::to_string(policy.financialYearEndMonth)},
                         {"deleted", "0"}});
  // Only the flag for dates is cleared, because this run did not look at whether the classes still
  // fit; reclassify settles everything.
  retentionUnsettled_.datesRecomputed = false;
  return static_cast<std::int64_t>(moves.size());
}

namespace {

// Metadata key under which the catalog keeps the one pending run. Its presence means that the
// run's transaction has not committed.
constexpr const char* pendingRetentionKey = "pending_retention";

// The record of a retention run between its start and its commit: the entry's subject,
// the journal's length before it, and each row's change ([id, class or null, expiry]).
struct PendingRetention {
  std::string subject;
  // An entry with a higher sequence number than this was appended after the run began.
  std::int64_t journalLength = 0;
  std::vector<RetentionChange> changes;

  // A change without a class is written as null, which decoded turns back into an empty
  // identifier; the expiry is stored as seconds since 1970.
  std::string encoded() const {
    nlohmann::json rows = nlohmann::json::array();
    for (const RetentionChange& c : changes)
      rows.push_back(nlohmann::json::array(
          {c.id, c.identifier ? nlohmann::json(*c.identifier) : nlohmann::json(), c.expiry.secondsSince1970}));
    return nlohmann::json{{"subject", subject}, {"journal_length", journalLength}, {"changes", std::move(rows)}}.dump();
  }
  // Throws on a missing field or unparseable text, so the caller gets the whole record or none of
  // it and never replays half a run.
  static PendingRetention decoded(const std::string& text) {
    const nlohmann::json j = nlohmann::json::parse(text);
    PendingRetention p;
    p.subject = j.at("subject").get<std::string>();
    p.journalLength = j.at("journal_length").get<std::int64_t>();
    for (const nlohmann::json& row : j.at("changes")) {
      RetentionChange c;
      c.id = row.at(0).get<std::int64_t>();
      if (!row.at(1).is_null()) c.identifier = row.at(1).get<std::string>();
      c.expiry = Date{row.at(2).get<double>()};
      if (!std::isfinite(c.expiry.secondsSince1970)) throw std::runtime_error("an expiry is not a finite number");
      p.changes.push_back(std::move(c));
    }
    return p;
  }
};

// Opens no transaction itself; callers wrap it in one. It sets absolute values, not offsets, so
// replaying the same changes gives the same rows. The erased test leaves alone a message that was
// erased in the meantime.
void writeRetentionChanges(SQLiteDatabase& db, const std::vector<RetentionChange>& changes) {
  for (const RetentionChange& change : changes) {
    if (change.identifier)
      db.run("UPDATE message SET retention_class = ?, expires_at = ? WHERE id = ? AND erased = 0",
             {*change.identifier, change.expiry, change.id});
    else
      db.run("UPDATE message SET expires_at = ? WHERE id = ? AND erased = 0", {change.expiry, change.id});
  }
}

// The subject is also what completeInterruptedRetentionLocked matches in the journal, so renaming
// it would cut a pending record off from its entry.
std::string retentionRunName(const std::string& subject) {
  return subject == "reclassify" ? "Applying the retention policy to archived messages"
                                 : "Recomputing the retention dates of archived messages";
}

}  // namespace

// Writes the changes and their journal entry so that an interruption can be resolved later. The
// journal is not part of the catalog's transaction: if the process stops after the append but
// before the commit, the rows roll back and the entry stays. The pending record, stored
// beforehand, then holds what is needed to finish the job. The caller must hold the writer lock.
void MailArchive::changeRetentionLocked(const std::string& subject, const std::vector<RetentionChange>& changes,
                                        const AuditEntry::Details& details) {
  // A run that failed part-way in this process is settled before its record is replaced.
  if (std::optional<std::string> notice = completeInterruptedRetentionLocked()) log::warning("archive", *notice);
  // Has to be stored outside the transaction below, or a rollback would take the record away with
  // the rows. The journal's length is read before the append, so the run's own entry lies beyond
  // it.
  catalog_->setMeta(pendingRetentionKey, PendingRetention{subject, journal_->count(), changes}.encoded());
  testpoint::reach("retention.pending");
  catalog_->inTransaction([&] {
    writeRetentionChanges(catalog_->db(), changes);
    // Appended after the row updates, so a failing update leaves no entry claiming a change.
    journal_->append(AuditAction::retentionApplied, subject, details);
    testpoint::reach("retention.journalled");
    // Removed in the same transaction as the rows, so the record disappears exactly when the
    // changes are committed.
    catalog_->removeMeta(pendingRetentionKey);
  });
}

// Settles a run whose pending record is still in the catalog and returns a notice for the user, or
// nothing when no run is pending. The journal decides: with an entry for the run the changes are
// replayed, without one the record is dropped.
std::optional<std::string> MailArchive::completeInterruptedRetentionLocked() {
  // An in-memory catalog ends with its process, so it cannot carry a record over from an earlier
  // one.
  if (catalog_->db().path() == ":memory:") return std::nullopt;
  const std::optional<std::string> stored = catalog_->metaValue(pendingRetentionKey);
  if (!stored) return std::nullopt;
  PendingRetention pending;
  try {
    pending = PendingRetention::decoded(*stored);
  } catch (const std::exception& e) {
    // The unreadable record stays in place; the next run replaces it when changeRetentionLocked
    // stores its own.
    log::error("retention", std::string("the record of an interrupted retention run cannot be read: ") + e.what());
    return "A run of the retention policy over archived messages was interrupted, but its record in the catalog "
           "cannot be read (" +
           std::string(e.what()) + "); run Retention Policy \u25B8 Apply to Archived Messages\u2026 again.";
  }
  const std::string what = retentionRunName(pending.subject);
  if (readOnly_) return what + " was interrupted; it is completed when the archive is next opened for writing.";
  std::optional<AuditEntry> journalled;
  // With a recorded length of 40 and 43 entries now, the last 3 are read and only sequence numbers
  // above 40 are accepted. The lower bound of zero covers a journal that is now shorter than
  // recorded. Action and subject must match too, since other entries may have followed.
  for (const AuditEntry& entry : journal_->recent(std::max<std::int64_t>(journal_->count() - pending.journalLength, 0)))
    if (entry.seq > pending.journalLength && entry.action == AuditAction::retentionApplied &&
        entry.subject == pending.subject)
      journalled = entry;
  // The rows commit only after the append, so without an entry none of them changed and the record
  // can go.
  if (!journalled) {
    catalog_->removeMeta(pendingRetentionKey);
    return what + " was interrupted before it was journalled; nothing changed. Run it again.";
  }
  // Rows and record go together again, so an interruption here just leads to another replay.
  catalog_->inTransaction([&] {
    writeRetentionChanges(catalog_->db(), pending.changes);
    catalog_->removeMeta(pendingRetentionKey);
  });
  // Keeps the sequence number of the entry whose changes were completed here.
  retentionCompletedAtOpening_ = journalled->seq;
  return what + " was interrupted after it was journalled; it has been completed: " +
         std::to_string(pending.changes.size()) + " message(s) have the class and date the journal records.";
}

// The gate that disposal, reclassify and recomputeRetentionDates pass before acting. A difference
// already found by checkJournalledPolicyLocked is refused at once, without the cost of the full
// reading.
void MailArchive::requirePolicyJournalledLocked() const {
  if (policyUnjournalled_) throw ArchiveError::policyNotJournalled(policyUnjournalled_->differences);
  requireFullReadAgreesLocked();
}

namespace {

// A dash stands for a class that one of the two policies lacks.
std::string periodText(const std::optional<RetentionClass>& retentionClass) {
  return retentionClass ? std::to_string(retentionClass->years) : std::string("\u2014");
}

// What differs, as a person can check it on the Retention Policy sheet: each class whose
// period differs ("\u201Cbusiness\u201D 30 \u2192 10", the journal's first), then the
// names archive.json gives the other settings that differ.
std::string policyDifferences(const RetentionPolicy& journalled, const RetentionPolicy& saved) {
  std::vector<std::string> items;
  // Starting with the journal's default class puts it first; the loop adds each further identifier
  // once, in the order of the journal's classes and then the saved ones.
  std::vector<std::string> identifiers{journalled.defaultClass.identifier};
  for (const RetentionPolicy* policy : {&journalled, &saved})
    for (const RetentionClass& c : policy->classes)
      if (std::find(identifiers.begin(), identifiers.end(), c.identifier) == identifiers.end())
        identifiers.push_back(c.identifier);
  // The default class is compared by identifier first, then the policy's own lookup is used.
  const auto classIn = [](const RetentionPolicy& policy, const std::string& identifier) {
    return policy.defaultClass.identifier == identifier ? std::optional(policy.defaultClass)
                                                        : policy.retentionClass(identifier);
  };
  for (const std::string& identifier : identifiers) {
    const std::optional<RetentionClass> before = classIn(journalled, identifier), now = classIn(saved, identifier);
    // Only the period and its starting point count here; a class that just one policy has is
    // always listed.
    if (before && now && before->years == now->years && before->fromEndOfBusinessYear == now->fromEndOfBusinessYear)
      continue;
    items.push_back("\u201C" + identifier + "\u201D " + periodText(before) + " \u2192 " + periodText(now));
  }
  const nlohmann::ordered_json before = journalled.toJSON(), now = saved.toJSON();
  // Classes are skipped because they were listed above. A setting the saved policy lacks reads as
  // null and so shows up as different.
  for (const auto& [key, value] : before.items())
    if (key != "classes" && now.value(key, nlohmann::ordered_json()) != value) items.push_back(key);
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

}  // namespace

std::string journalledretention::differences(const RetentionPolicy& journalled, const RetentionPolicy& other) {
  return policyDifferences(journalled, other);
}

// Returns quietly when the full reading agrees with the catalog and archive.json. Otherwise it
// journals the disagreement where it can, drops the checkpoint, adopts the full reading and
// throws, so the calling operation does not go ahead.
void MailArchive::requireFullReadAgreesLocked() const {
  if (catalog_->db().path() == ":memory:") return;
  // The checkpoint beside the journal and the catalog's notes speed the opening; they never
  // decide what lets mail go. Before it, the journal is read whole, its chain verified from
  // the first entry, and its holds and policy held to the catalog and archive.json.
  const JournalReading full = readJournal(std::nullopt, {}, nullptr);
  const JournalGround ground = JournalGround::of(full, false, 0);
  // The comparison goes one way: it looks for holds that are active in the journal but not in the
  // catalog, since those are the ones that would fail to keep a message.
  std::set<std::string> active;
  for (const LegalHold& hold : catalog_->holds(true)) active.insert(hold.id);
  std::string missing;
  for (const LegalHold& hold : ground.holds(full.entries).inOrder())
    if (hold.isActive() && !active.count(hold.id)) missing += (missing.empty() ? "\u201C" : ", \u201C") + hold.name + "\u201D";
  std::string policy;
  // A policy difference already kept in policyUnjournalled_ is not reported a second time.
  if (const std::optional<RetentionPolicy> last = ground.lastPolicy(full.entries);
      last && !policyUnjournalled_ && last->toJSON() != manifest().policy.toJSON())
    policy = policyDifferences(*last, manifest().policy);
  if (missing.empty() && policy.empty()) return;
  AuditEntry::Details details{
      {"problem", "the journal's checkpoint or the catalog's notes disagree with a full reading of the journal"},
      {"refused", "erasure, release, disposal and applying the policy"}};
  if (!missing.empty()) details["holds_the_catalog_lacks"] = missing;
  if (!policy.empty()) details["policy_differences"] = policy;
  if (journal_->isWritable()) journal_->append(AuditAction::integrityFailed, std::string("journal.checkpoint"), details);
  log::warning("archive", "the journal's checkpoint disagrees with the journal; it is removed, and the full reading "
                          "taken in its place");
  std::error_code ec;
  // The error code form does not throw, so a failed removal cannot replace the error raised below.
  std::filesystem::remove(JournalFacts::recordPath(journal_->path()), ec);
  // Only the JournalFacts part of the reading is kept.
  journalAtOpening_ = static_cast<const JournalFacts&>(full);
  journalRecordedTo_.reset();
  // Missing holds take precedence when both differ; the policy differences are then found only in
  // the journal entry.
  if (!missing.empty()) throw ArchiveError::journalledHoldsNotApplied();
  throw ArchiveError::policyNotJournalled(policy);
}

// Compares the policy in archive.json, and the catalog's note, with the journal's last policy. A
// difference is returned as a notice and not thrown; it is also kept in policyUnjournalled_, which
// makes requirePolicyJournalledLocked refuse later work.
std::optional<std::string> MailArchive::checkJournalledPolicyLocked() {
  if (catalog_->db().path() == ":memory:") return std::nullopt;
  // The policy is the last one the entries that ground a shortening record (JournalGround.h):
  // never one from past a break or from another copy's journal. The catalog's note of it
  // is a record outside the chain that anyone can set: it is held to the journal, never
  // taken instead of it.
  const std::vector<AuditEntry> entries = journalFactsNow().entries;
  const std::optional<RetentionPolicy> last = journalGround_.lastPolicy(entries);
  std::optional<std::string> noteDisagrees;
  // Declared outside the try block because the rewrite below compares against it, even when the
  // note could not be parsed.
  std::optional<std::string> stored;
  try {
    if ((stored = catalog_->metaValue(journalledPolicyKey))) {
      const nlohmann::ordered_json note = nlohmann::ordered_json::parse(*stored);
      const auto policy = note.find("policy");
      const nlohmann::ordered_json noted =
          policy != note.end() && !policy->is_null() ? RetentionPolicy::fromJSON(*policy).toJSON() : nlohmann::ordered_json();
      // Held to the journal as far as the note says it read it.
      const std::int64_t notedTo = note.at("seq").get<std::int64_t>();
      // If the note was taken at entry 20 and the policy changed at entry 23, only entries up to
      // 20 are considered. The note is then compared with the policy of that time, and a later
      // change does not make it look wrong.
      std::vector<AuditEntry> upTo;
      for (const AuditEntry& entry : entries)
        if (entry.seq <= notedTo) upTo.push_back(entry);
      const std::optional<RetentionPolicy> then = journalGround_.lastPolicy(upTo);
      if (notedTo <= journal_->position().seq && noted != (then ? then->toJSON() : nlohmann::ordered_json()))
        noteDisagrees = "The catalog's note of the policy the journal last records does not match the journal; the "
                        "journal's policy counts.";
    }
  } catch (const std::exception& e) {
    log::warning("archive", std::string("the catalog's note of the journalled policy is unreadable: ") + e.what());
  }
  const JournalPosition reached = journal_->position();
  if (!readOnly_) {
    nlohmann::ordered_json note{{"seq", reached.seq}, {"hash", reached.hash},
                                {"policy", last ? last->toJSON() : nlohmann::ordered_json()}};
    // Written only when the text differs, so an unchanged archive causes no write; a missing or
    // unreadable note is replaced as well.
    if (note.dump() != stored) catalog_->setMeta(journalledPolicyKey, note.dump());
  }
  if (noteDisagrees && !readOnly_ && journal_->isWritable())
    journal_->append(AuditAction::integrityFailed, std::string("catalog"),
                     {{"problem", "the catalog's note of the journalled retention policy does not match the journal"},
                      {"action", "the journal's policy counts; the note was written again"}});
  // A journal from before entries carried the policy has nothing to hold archive.json to.
  const RetentionPolicy saved = manifest().policy;
  // When the policies agree, a disagreement of the note is still passed on as the notice.
  if (!last || last->toJSON() == saved.toJSON()) return noteDisagrees;
  // Set on a read-only archive too; only the journal entry below depends on write access.
  policyUnjournalled_ = UnjournalledPolicy{*last, policyDifferences(*last, saved)};
  if (!readOnly_ && journal_->isWritable())
    journal_->append(AuditAction::integrityFailed, std::string("archive.json"),
                     {{"problem", "archive.json holds another retention policy than the journal last records"},
                      {"differences", policyUnjournalled_->differences},
                      {"refused", "disposal and applying the policy to archived messages"}});
  // The same text that requirePolicyJournalledLocked later throws, so the notice and the refusal
  // read alike.
  return ArchiveError::policyNotJournalled(policyUnjournalled_->differences).what();
}

// Counts up to the given number of days from now; 30 days are 2,592,000 seconds. There is no lower
// bound, so messages already past their expiry are included, unlike in the review's
// expiringSoonCount.
std::int64_t MailArchive::expiringSoon(std::int64_t days) {
  return countOrZero(publishedCatalog().db(),
                     "SELECT COUNT(*) FROM message WHERE erased = 0 AND expires_at IS NOT NULL AND expires_at <= ?",
                     {Date::now().addingSeconds(static_cast<double>(days) * 86400.0)});
}

}  // namespace vb

// The merge of another archive as an operation of the archive, and the writes it makes
// (MailArchive::MergeWriter): each under the writer lock the writer holds for the whole
// merge, each catalog change with its journal entry.
#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/ArchiveMerge.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "ArchiveStore/Core/PreparedMessage.h"
#include "ArchiveStore/Core/SolidBlockQueue.h"
#include "ArchiveStore/Search/HoldCoverage.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Compliance/LegalHold.h"
#include "Foundation/ISO8601.h"
#include "Foundation/Log.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace vb {

// Gives a merge its write access to this archive through a MergeWriter, which holds the writer
// mutex from construction to destruction. Writes are grouped into units: each is a savepoint
// inside one open catalog batch, with its journal entries held back until that batch commits. A
// commit also rewrites the running-merge record, using the ids markRunning stored, so markRunning
// comes before the first commit. finish removes the record; one that is left behind is turned into
// a journal entry and a message by completeInterruptedMergeLocked.
MailArchive::MergeOutcome MailArchive::merge(MailArchive& other, const std::string& by,
                                             const std::function<void(std::int64_t, std::int64_t)>& progress,
                                             const CancellationToken& cancel) {
  return ArchiveMerge(*this).merge(other, by, progress, cancel);
}

// A read-only archive is refused before the writer mutex is taken. The result is built directly in
// the caller's storage, so the lock is held without a gap until the caller's object is destroyed.
MailArchive::MergeWriter MailArchive::beginMerge() {
  if (readOnly_) throw ArchiveError::readOnly();
  return MergeWriter(*this);
}

MailArchive::MergeWriter::MergeWriter(MailArchive& archive) : archive_(archive), writer_(archive.writerMutex_) {}

std::int64_t MailArchive::MergeWriter::account(const std::string& name, const std::string& kind,
                                               const std::optional<std::string>& host,
                                               const std::optional<std::string>& username,
                                               const std::optional<std::string>& sourcePath) {
  return archive_.catalog_->inTransaction(
      [&] { return archive_.catalog_->upsertAccount(name, kind, host, username, sourcePath); });
}

// The delimiter is fixed at "/", so the path passed in has to separate its levels that way.
std::int64_t MailArchive::MergeWriter::folder(std::int64_t accountID, const std::string& path) {
  return archive_.catalog_->inTransaction([&] { return archive_.catalog_->upsertFolder(accountID, path, "/"); });
}

IngestOutcome MailArchive::MergeWriter::store(SourceMessage& message, std::int64_t folderID, Date archivedAt,
                                              const RetentionClass& retentionClass, std::optional<Date> expiry) {
  archive_.writerMutex_.assertHeld();  // by writer_ while the merge writer lives
  IngestOutcome stored;
  // When preparation fails there is nothing to commit, and the outcome it wrote into stored is
  // what the caller gets.
  if (std::optional<PreparedMessage> prepared = archive_.prepareTakingBytesOrFail(message, stored)) {
    // Set after preparation and before the commit, so the row is written with the archive time and
    // expiry the caller passed in.
    prepared->archivedAt = archivedAt;
    prepared->keptExpiry = expiry;
    stored = archive_.commitHoldingWriter(*prepared, folderID, retentionClass);
  }
  return stored;
}

void MailArchive::MergeWriter::addToFolder(std::int64_t messageID, std::int64_t folderID, std::optional<Date> sentAt) {
  archive_.catalog_->linkMessage(messageID, folderID, std::nullopt, {}, sentAt);
}

// Runs body so that its catalog rows, held journal entries and ingest bookkeeping are kept or
// undone together. A failure is rethrown, but units completed earlier in the batch normally stay
// open and can still be committed.
void MailArchive::MergeWriter::asOneUnit(const std::function<void()>& body) {
  archive_.writerMutex_.assertHeld();  // by writer_ while the merge writer lives
  Catalog& catalog = *archive_.catalog_;
  AuditJournal& journal = *archive_.journal_;
  // The first unit after a commit or an undo opens the batch; later ones join it.
  if (!unitsOpen_) {
    catalog.beginBatch();
    journal.holdBack();
    unitsOpen_ = true;
  }
  // These marks are taken before body runs because the savepoint covers only the database. The
  // lists in memory have to be cut back to them by hand.
  const std::size_t entriesBefore = journal.heldCount();
  const std::size_t ingestsBefore = archive_.unjournalledIngests_.size();
  const std::size_t queuedBefore = archive_.solidBlocks_->size();
  catalog.db().execute("SAVEPOINT merge_message");
  try {
    body();
    catalog.db().execute("RELEASE merge_message");
  } catch (...) {
    try {
      catalog.db().execute("ROLLBACK TO merge_message");
      catalog.db().execute("RELEASE merge_message");
    } catch (const std::exception& e) {
      log::error("merge", std::string("a message's writes could not be undone: ") + e.what());
      // With the savepoint in doubt the unit can't be separated from its neighbours, so the whole
      // batch goes. The rethrow below passes on the database error, not the one body threw.
      undoOpenUnits();
      throw;
    }
    journal.forgetHeldFrom(entriesBefore);
    archive_.forgetRolledBackRowsLocked(ingestsBefore);
    // A block written during the unit had its rows' places undone with it: the units
    // before it cannot commit without their bytes' places, so none of them does.
    if (archive_.solidBlocks_->size() < queuedBefore) {
      // For example, 40 entries queued before the unit and 3 after it mean that a block holding
      // earlier units' messages was written inside the savepoint just rolled back.
      undoOpenUnits();
      throw std::runtime_error("the messages merged since the last commit lost their places in a solid block and "
                               "were undone");
    }
    throw;
  }
}

// Commits only at a point where no part-filled block has to be forced out, and returns whether it
// did. The caller can offer a commit after each message and go on when the answer is false.
bool MailArchive::MergeWriter::commitUnits(std::int64_t kept) {
  archive_.writerMutex_.assertHeld();  // by writer_ while the merge writer lives
  if (!unitsOpen_) return false;
  // An empty queue has no bytes waiting, so it commits at once; a queue with entries waits until
  // one of its blocks is sealed.
  if (!archive_.solidBlocks_->empty() && !archive_.solidBlocks_->hasSealedBlock()) return false;
  commitOpenUnits(kept);
  return true;
}

// Commits whatever is open, even if that writes out a block that is not yet full.
void MailArchive::MergeWriter::commitAllUnits(std::int64_t kept) {
  archive_.writerMutex_.assertHeld();  // by writer_ while the merge writer lives
  if (unitsOpen_) commitOpenUnits(kept);
}

void MailArchive::MergeWriter::commitOpenUnits(std::int64_t kept) {
  archive_.writerMutex_.assertHeld();  // by writer_ while the merge writer lives
  Catalog& catalog = *archive_.catalog_;
  try {
    // Bytes come before the rows and entries that vouch for them: the block is written, storage is
    // synchronized, and only then are the ingests journalled. Reversed, a crash could leave a
    // committed message without its content.
    archive_.flushSolidBlockLocked();
    archive_.synchronizeStorageLocked();
    archive_.journalSynchronizedIngestsLocked();
    // Written inside the batch, so the count and the messages it counts become durable together or
    // not at all.
    catalog.setMeta(runningMergeKey,
                    nlohmann::json{{"source", otherID_}, {"name", otherName_}, {"kept", kept}}.dump());
    archive_.journal_->appendHeld();
    catalog.commitBatch();
  } catch (...) {
    undoOpenUnits();
    throw;
  }
  // Cleared only after the commit has succeeded, because undoOpenUnits does nothing once the flag
  // is false. The count is remembered for a commit made by the destructor.
  unitsOpen_ = false;
  keptSoFar_ = kept;
}

void MailArchive::MergeWriter::undoOpenUnits() noexcept {
  archive_.writerMutex_.assertHeld();  // by writer_ while the merge writer lives
  if (!unitsOpen_) return;
  // Cleared first, so a second call, such as one from the destructor, finds nothing to undo.
  unitsOpen_ = false;
  archive_.journal_->dropHeld();
  archive_.catalog_->rollbackBatch();
  archive_.forgetRolledBackRowsLocked();
}

// Commits units left open when the merge ends early, including while an exception unwinds. The
// body runs before the members are destroyed, so writer_ still holds the mutex. If the commit
// throws, commitOpenUnits has already undone the units and the error is only logged, since it must
// not leave a destructor.
MailArchive::MergeWriter::~MergeWriter() {
  if (!unitsOpen_) return;
  try {
    commitOpenUnits(keptSoFar_);
  } catch (const std::exception& e) {
    log::error("merge", std::string("the messages merged since the last commit were undone: ") + e.what());
  }
}

// Returns true only when the tag is new to the message. The match is by tag name, so merging the
// same archive twice finds the tag the second time, applies nothing and leaves the colour unused.
bool MailArchive::MergeWriter::tag(const std::string& name, const std::string& colour, std::int64_t messageID,
                                   const std::string& by) {
  archive_.writerMutex_.assertHeld();  // by writer_ while the merge writer lives
  const bool tagged = archive_.catalog_->db()
                          .scalar("SELECT EXISTS(SELECT 1 FROM message_tag mt JOIN tag t ON t.id = mt.tag_id "
                                  "WHERE mt.message_id = ? AND t.name = ?)",
                                  {messageID, name})
                          .intValue()
                          .value_or(0) != 0;
  if (tagged) return false;
  archive_.applyTagLocked(name, colour, {messageID}, by);
  return true;
}

bool MailArchive::MergeWriter::carryNote(std::int64_t messageID, const std::string& messageHash,
                                         const MessageNote& note, const std::string& otherID) {
  archive_.writerMutex_.assertHeld();  // by writer_ while the merge writer lives
  const std::string createdAt = iso8601::formatWholeSeconds(note.createdAt);
  // Loaded on the first note and kept for the life of this merge writer, so later notes don't
  // repeat the work.
  if (!carriedNotes_) carriedNotes_ = archive_.carriedNotes();
  const std::string key = carriedNoteKey(messageHash, otherID, note.author, note.body, createdAt);
  // A note carried before that the person removed or edited since stays as they left it.
  if (carriedNotes_->changedSince.count(key)) return false;
  // Carried before and still here, whatever time a rebuild gave it; else the same note at
  // the same second (times are journalled in whole seconds).
  const double second = std::floor(note.createdAt.secondsSince1970);
  const bool present =
      carriedNotes_->carried.count(key)
          ? archive_.catalog_->db()
                    .scalar("SELECT EXISTS(SELECT 1 FROM message_note WHERE message_id = ? AND body = ? AND author = ?)",
                            {messageID, note.body, note.author})
                    .intValue()
                    .value_or(0) != 0
          : archive_.catalog_->db()
                    .scalar("SELECT EXISTS(SELECT 1 FROM message_note WHERE message_id = ? AND body = ? "
                            "AND author = ? AND created_at >= ? AND created_at < ?)",
                            {messageID, note.body, note.author, second, second + 1})
                    .intValue()
                    .value_or(0) != 0;
  if (present) return false;
  // The note and its journal entry share a transaction, so neither is kept without the other. The
  // entry holds the same whole-second time string that went into the key.
  return archive_.catalog_->inTransaction([&] {
    archive_.catalog_->addNote(messageID, note.body, note.author, note.createdAt);
    archive_.journal_->append(AuditAction::noteAdded, messageHash,
                              {{"author", note.author},
                               {"note", note.body},
                               {"message_id", std::to_string(messageID)},
                               {"carried_from", otherID},
                               {"created_at", createdAt}});
    return true;
  });
}

// A hold whose id is already here gains only the message links; its own fields and released state
// are not taken from the other archive. A new one is placed first and its release journalled
// after, so a replay meets them in that order.
void MailArchive::MergeWriter::carryHold(const LegalHold& hold, const std::vector<std::int64_t>& messageIDs,
                                         const std::string& origin, std::int64_t sourceMessages) {
  archive_.writerMutex_.assertHeld();  // by writer_ while the merge writer lives
  const bool here =
      !archive_.catalog_->db().scalar("SELECT id FROM hold WHERE id = ?", {hold.id}).isNull();
  if (here) {
    archive_.catalog_->inTransaction([&] { archive_.catalog_->applyHold(hold.id, messageIDs); });
    return;
  }
  archive_.placeHoldLocked(hold, messageIDs, {{"origin", origin}, {"messages", std::to_string(sourceMessages)}});
  // A rebuild replays the journal: a hold carried over released must read as released there.
  if (hold.releasedAt)
    archive_.journal_->append(AuditAction::legalHoldReleased, hold.id,
                              {{"name", hold.name}, {"reason", "released before it was carried over"}, {"origin", origin}});
}

// Links an active hold to the messages in this archive that meet its criteria and returns how many
// links are new. A released hold links nothing and gives 0.
std::int64_t MailArchive::MergeWriter::linkCovered(const LegalHold& hold) {
  archive_.writerMutex_.assertHeld();  // by writer_ while the merge writer lives
  if (!hold.isActive()) return 0;
  Catalog& catalog = *archive_.catalog_;
  const std::vector<std::int64_t> ids = holdcoverage::messageIDs(hold.criteria, catalog);
  return catalog.inTransaction([&] {
    const auto linked = [&] {
      return catalog.db().scalar("SELECT COUNT(*) FROM message_hold WHERE hold_id = ?", {hold.id}).intValue().value_or(0);
    };
    // Counting rows on both sides leaves out messages linked earlier: 10 links before and 14 after
    // return 4, however many ids matched.
    const std::int64_t before = linked();
    catalog.applyHold(hold.id, ids);
    return linked() - before;
  });
}

// An entry made inside asOneUnit is held back with the unit's others and forgotten if the unit
// fails.
void MailArchive::MergeWriter::journal(AuditAction action, const std::string& subject,
                                       const AuditEntry::Details& details) {
  archive_.journal_->append(action, subject, details);
}

// Starts the record at 0 kept, so an interruption before the first commit is reported as having
// kept nothing.
void MailArchive::MergeWriter::markRunning(const std::string& otherID, const std::string& otherName) {
  otherID_ = otherID;
  otherName_ = otherName;
  archive_.catalog_->setMeta(runningMergeKey,
                             nlohmann::json{{"source", otherID}, {"name", otherName}, {"kept", 0}}.dump());
}

// Units have to be committed before this call: a later commit, even the destructor's, would write
// the running record again after it was removed here.
void MailArchive::MergeWriter::finish(const AuditEntry::Details& details) {
  archive_.writerMutex_.assertHeld();  // by writer_ while the merge writer lives
  archive_.flushSolidBlockLocked();
  // The closing entry and the removal of the record go together, so a failure here leaves the
  // merge marked as running.
  archive_.catalog_->inTransaction([&] {
    archive_.journal_->append(AuditAction::policyChanged, std::string("merge"), details);
    archive_.catalog_->removeMeta(runningMergeKey);
  });
}

// Returns the text to show about an interrupted merge, or nothing when no record is stored. On a
// writable archive it also journals the interruption.
std::optional<std::string> MailArchive::completeInterruptedMergeLocked() {
  const std::optional<std::string> stored = catalog_->metaValue(runningMergeKey);
  if (!stored) return std::nullopt;
  // An unreadable record is still reported, with "unknown" as the source unless that field was
  // read before the failure.
  std::string source = "unknown", name;
  std::optional<std::int64_t> kept;
  try {
    const nlohmann::json j = nlohmann::json::parse(*stored);
    source = j.at("source").get<std::string>();
    name = j.at("name").get<std::string>();
    // A record without a count leaves kept empty, which is worded differently from a count of 0.
    if (j.contains("kept")) kept = j.at("kept").get<std::int64_t>();
  } catch (const std::exception& e) {
    // The record only names the other archive; the merge's own entries name it too.
    log::warning("merge", std::string("the record of an interrupted merge cannot be read: ") + e.what());
  }
  const std::string what = "A merge of the archive \u201C" + (name.empty() ? source : name) + "\u201D was interrupted";
  // Nothing is written and the record stays, so the next opening finds it again.
  if (readOnly_) return what + "; it is recorded when the archive is next opened for writing.";
  // The record is committed with the messages it counts: what it says is what is here.
  const std::string keptText =
      !kept ? std::string("the messages committed before the interruption")
            : std::to_string(*kept) + (*kept == 1 ? " message" : " messages");
  // Journalling and removal share a transaction, so one interruption is neither lost nor
  // journalled twice.
  catalog_->inTransaction([&] {
    journal_->append(AuditAction::policyChanged, std::string("merge"),
                     {{"action", "interrupted"},
                      {"source", source},
                      {"kept", keptText + ", each with its mailboxes, tags, notes and holds"}});
    catalog_->removeMeta(runningMergeKey);
  });
  // Only a known 0 takes this branch. A count of 1 reads "1 message", 5 reads "5 messages", and an
  // empty count falls through to the general wording.
  if (kept && *kept == 0)
    return what + " before any of its messages was kept here. Merge the same archive again to bring them.";
  return what + ". It had carried over " + keptText +
         ", each with its mailboxes, tags, notes and legal holds; merge the same archive again to bring the "
         "rest.";
}

// Seals while the merge still holds the writer mutex, so no other holder of it can add entries
// between the merge's last one and the seal.
ChainSeal MailArchive::MergeWriter::seal() {
  archive_.writerMutex_.assertHeld();  // by writer_ while the merge writer lives
  return archive_.sealNowLocked();
}

}  // namespace vb

#pragma once
// The narrow interface of MailArchive for the concern classes built on it (batch import,
// merge, the catalog rebuild, the search index, compliance records, verification,
// exports, collection): the operations and types only they need. An application's code
// includes MailArchive.h alone and never sees them, nor the headers they need.
//
// Every write here keeps the archive's rules (MailArchive.h): it refuses a read-only
// archive, takes the writer lock and journals inside the catalog transaction.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Core/PreparedMessage.h"
#include "ArchiveStore/Storage/Codec.h"
#include "ArchiveStore/Storage/PackError.h"
#include "Compliance/Journal/AuditEntry.h"

namespace vb {

// What beginImport opened, for finishImport.
struct MailArchive::ImportStart {
  std::int64_t logID = 0;
  std::int64_t accountID = 0;
  std::int64_t packBytesBefore = 0;
};

// The notes merges carried over, each by carriedNoteKey, as the journal's note entries
// tell of them, and those of them removed or edited since.
struct CarriedNotes {
  std::set<std::string> carried;
  std::set<std::string> changedSince;
};
std::string carriedNoteKey(const std::string& messageHash, const std::string& otherID, const std::string& author,
                           const std::string& body, const std::string& createdAt);

// Message ids joined with commas, as journal entries list them.
std::string joinedIDs(const std::vector<std::int64_t>& ids);
// The ids of a journal detail that lists them joined with commas (joinedIDs).
std::vector<std::int64_t> listedIDs(const std::string& listed);
// Message ids for a person to read: the first twenty, then how many more there are.
std::string namedIDs(const std::vector<std::int64_t>& ids);

// What the journal records of the retention policy and the classes it gave messages, so
// that a rebuild without the catalog and an opening with an archive.json put back from a
// backup have the policy and the classes the archive last gave.
namespace journalledretention {
// The detail of a reclassification entry that lists (as joinedIDs) the messages moved to
// one class: this prefix, then the class identifier.
inline constexpr const char* movedToClassKey = "moved:";
// The detail of "archive.created" and "policy.changed" entries holding the retention
// policy set then, as archive.json writes it.
inline constexpr const char* policyKey = "policy";
std::string policyText(const RetentionPolicy& policy);
// The policy such an entry records; none for entries of other kinds, for those written
// before entries carried it, and for one that does not decode.
std::optional<RetentionPolicy> policy(const AuditEntry& entry);
// The detail of a merge's "started" entry that gives a retention class the merged messages
// are in, with its period: this prefix, then the identifier; the class as archive.json
// writes one. The destination's policy may lack the class: its journal then still says how
// long the merged mail is kept.
inline constexpr const char* mergedClassKey = "class:";
// What differs between the journal's policy and another, as a person checks it on the
// Retention Policy sheet: each class whose period differs ("\u201Cbusiness\u201D 30 \u2192
// 10", the journal's first), then the names of the other settings that differ.
std::string differences(const RetentionPolicy& journalled, const RetentionPolicy& other);
// The classes a merge's "started" entry brings; none for other entries and for details
// that do not decode.
std::vector<RetentionClass> mergedClasses(const AuditEntry& entry);
}  // namespace journalledretention

// One batch of an import: the writer lock, one journal batch and one catalog transaction
// from its opening to end(), so that no other writer joins or interleaves with it.
class MailArchive::ImportBatch {
 public:
  // Takes the writer lock and opens the journal batch and the catalog batch; throws
  // their errors (having closed what it opened).
  explicit ImportBatch(MailArchive& archive);
  // A batch that was not ended is ended as end() does (its errors logged).
  ~ImportBatch();
  ImportBatch(const ImportBatch&) = delete;
  ImportBatch& operator=(const ImportBatch&) = delete;

  // The mailbox `path` of the account, created when missing. Throws the catalog's errors.
  std::int64_t upsertFolder(std::int64_t accountID, const std::string& path);
  // Stores one prepared message in the batch; never throws.
  IngestOutcome commit(const PreparedMessage& prepared, std::int64_t folderID,
                       const std::optional<RetentionClass>& retentionClass) noexcept;
  std::int64_t packBytesAppended() const;

  struct Ending {
    // The pack bytes or recovery lines could not be brought to disk: the batch was
    // rolled back, and the import must stop with this error.
    std::exception_ptr storageFailure;
    // The catalog COMMIT failed: the batch was rolled back; why.
    std::optional<std::string> commitFailure;
    bool rolledBack() const { return storageFailure || commitFailure; }
    double syncSeconds = 0;    // bringing packs, recovery lines and journal to disk
    double commitSeconds = 0;  // the catalog COMMIT
  };
  // Brings the pack bytes and recovery lines to disk, ends the journal batch and commits
  // the catalog batch; rolls the batch back when the storage could not be synchronised
  // or the COMMIT failed. Never throws; releases the writer lock.
  Ending end() noexcept;

 private:
  MailArchive& archive_;
  std::unique_lock<WriterMutex> writer_;
  bool journalBatch_ = false;
  bool catalogBatch_ = false;
};

// The writes of a merge. A MergeWriter holds the writer lock from beginMerge until it is
// destroyed, so that no commit, note or seal of another thread lands in the middle of a
// merge; its operations are the only writes a merge makes. Each throws the catalog's or
// the journal's error unless it says otherwise.
class MailArchive::MergeWriter {
 public:
  MergeWriter(const MergeWriter&) = delete;
  MergeWriter& operator=(const MergeWriter&) = delete;

  // The account as Catalog::upsertAccount finds or creates it; its id.
  std::int64_t account(const std::string& name, const std::string& kind, const std::optional<std::string>& host,
                       const std::optional<std::string>& username, const std::optional<std::string>& sourcePath);
  // The mailbox `path` ("/"-delimited) of the account, created when missing; its id.
  std::int64_t folder(std::int64_t accountID, const std::string& path);
  // Stores one message through the ordinary ingest (deduplicated, journalled) in the
  // retention class it has in the other archive, with the expiry it has there (absent: it
  // never expires), as archived at `archivedAt`, when the other archive first took it in.
  // The message's bytes move into the archive (a message that could not be prepared keeps
  // them), so that a large one is not held twice. Never throws: every failure is
  // IngestOutcome::failed.
  IngestOutcome store(SourceMessage& message, std::int64_t folderID, Date archivedAt,
                      const RetentionClass& retentionClass, std::optional<Date> expiry);
  // Files a stored message in one more mailbox.
  void addToFolder(std::int64_t messageID, std::int64_t folderID, std::optional<Date> sentAt);
  // Runs the writes for one message (its store, mailboxes, tags, notes and holds) as one
  // unit of the open catalog transaction, whose journal entries are held back until
  // commitUnits writes them with the commit. Throws what `body` throws; nothing of the
  // unit stays then, and the units before it wait for their commit as before.
  void asOneUnit(const std::function<void()>& body);
  // Commits the units run since the last commit, with their journal entries, once none
  // of their messages waits in the solid-block queue for its bytes: at once where records
  // are written as they come, else after the unit that filled a block, which is written
  // first. So a message's row, bytes and organisation commit together, and a crash keeps
  // all of them or none. `kept`, the messages the merge has brought here with these units,
  // goes into the record of the running merge in the same commit. True when committed.
  // Throws the storage's, journal's and catalog's errors; the units are then undone.
  bool commitUnits(std::int64_t kept);
  // Writes the solid-block queue and commits the open units, as commitUnits would once
  // none of them waits.
  void commitAllUnits(std::int64_t kept);
  // Units are open: run and not committed (false after a failure undid them all).
  bool holdsUnits() const { return unitsOpen_; }
  // Tags one message on behalf of `by`, journalled as "tag.applied". False, writing
  // nothing, when the message already carries the tag (a merge run again).
  bool tag(const std::string& name, const std::string& colour, std::int64_t messageID, const std::string& by);
  // A note with its author and time as the other archive has them; the row and its
  // "note.added" entry are written together, so a rebuild brings the note back with its
  // own time. False, writing nothing, when the message already has that note (a merge run
  // again) or when a merge carried it before and it was removed or edited since. The
  // entry names the other archive and the note's time, so that a rebuild restores it once.
  bool carryNote(std::int64_t messageID, const std::string& messageHash, const MessageNote& note,
                 const std::string& otherID);
  // Links the messages to the hold; a hold not yet here is stored first and journalled
  // as "hold.placed" with `origin` and `sourceMessages`, the number it keeps in the other
  // archive (and "hold.released" when it was released there).
  void carryHold(const LegalHold& hold, const std::vector<std::int64_t>& messageIDs, const std::string& origin,
                 std::int64_t sourceMessages);
  // Links every message of this archive that a carried active hold's criteria select, as
  // placing it here would: the hold covers this archive's messages too, not only those it
  // came with. The number of links added.
  std::int64_t linkCovered(const LegalHold& hold);
  void journal(AuditAction action, const std::string& subject, const AuditEntry::Details& details);
  // Records in the catalog that a merge of the other archive is under way, so that an
  // opening after a crash says it was interrupted (see completeInterruptedMergeLocked).
  void markRunning(const std::string& otherID, const std::string& otherName);
  // Writes the queued solid-block members, journals the merge's "finished" entry and
  // clears the record of markRunning, in one transaction; after commitAllUnits.
  void finish(const AuditEntry::Details& details);
  ChainSeal seal();
  // Units still open (the merge stopped with an error) are committed as finish commits
  // them; when that fails they are undone.
  ~MergeWriter();

 private:
  friend class MailArchive;
  explicit MergeWriter(MailArchive& archive);
  // Writes the units' blocks and commits them with their journal entries; undoes them
  // when that fails.
  void commitOpenUnits(std::int64_t kept);
  void undoOpenUnits() noexcept;
  MailArchive& archive_;
  std::lock_guard<WriterMutex> writer_;
  // A catalog batch holds units not committed yet, with the journal holding back their entries.
  bool unitsOpen_ = false;
  std::int64_t keptSoFar_ = 0;
  // The notes merges carried before, read from the journal at the first note carried.
  std::optional<CarriedNotes> carriedNotes_;
  std::string otherID_;
  std::string otherName_;
};

// The index text of one message, as ArchiveBrowsing::rebuildSearchIndex writes it.
struct MailArchive::SearchIndexText {
  std::int64_t messageID = 0;
  Catalog::IndexedText text;
};

class MailArchiveInternals {
 public:
  explicit MailArchiveInternals(MailArchive& archive) : archive_(archive) {}

  // Preparing and committing messages (MailArchiveIngest.cpp)

  // Nothing only for a message without bytes. Safe on any thread.
  std::optional<PreparedMessage> prepareOne(const SourceMessage& source) { return archive_.prepareOne(source); }
  // As prepareOne, moving the message's bytes into the prepared message instead of copying
  // them; they stay with `source` when it cannot be prepared.
  std::optional<PreparedMessage> prepareTakingBytes(SourceMessage& source) {
    return archive_.prepareTakingBytes(source);
  }
  // Prepares every message at most one thread per core, results in the sources' order; a
  // message whose preparation fails or throws yields nothing (logged). Never throws.
  std::vector<std::optional<PreparedMessage>> prepareBatch(const std::vector<SourceMessage>& sources) {
    return archive_.prepareBatch(sources);
  }
  // The prepared message, or nothing with `failure` saying why.
  std::optional<PreparedMessage> prepareOrFail(const SourceMessage& source, IngestOutcome& failure) {
    return archive_.prepareOrFail(source, failure);
  }
  // Stores collected messages prepared beforehand, as MailArchive::ingestCollected does
  // after its own preparation: `prepared[i]` is committed where present (and left to the
  // caller to let go, on whichever thread frees it cheapest); elsewhere `outcomes[i]`
  // stands, which should say why it failed. One outcome per message, in order; never throws.
  // (MailArchiveCollection.cpp)
  std::vector<IngestOutcome> commitCollected(std::vector<std::optional<PreparedMessage>>& prepared,
                                             std::vector<IngestOutcome> outcomes, std::int64_t folderID,
                                             const std::optional<RetentionClass>& retentionClass);
  // Stores one prepared message; never throws: every failure is IngestOutcome::failed.
  IngestOutcome commit(const PreparedMessage& prepared, std::int64_t folderID,
                       const std::optional<RetentionClass>& retentionClass = std::nullopt) {
    return archive_.commit(prepared, folderID, retentionClass);
  }

  // Compression dictionaries (MailArchiveDictionaries.cpp)

  // The bytes of dictionary `id` (catalog row first, then dict/%05d.dict), or nothing.
  std::optional<Bytes> dictionary(std::uint16_t id) { return archive_.dictionary(id); }
  // "dict/%05d.dict".
  std::filesystem::path dictionaryPath(std::uint16_t id) const { return archive_.dictionaryPath(id); }

  // Notes (MailArchiveNotes.cpp)

  // Replays the journal's note entries into a rebuilt catalog; the number of notes inserted.
  std::int64_t restoreNotes(Catalog& into) { return archive_.restoreNotes(into); }

  // The writes of a batch import (MailArchiveImport.cpp; the import itself is BatchImport)

  // Opens the import's log row, journals "import.started" and finds or creates the
  // account. Throws ArchiveError::readOnly and the catalog's and journal's errors.
  MailArchive::ImportStart beginImport(const std::string& sourceName, std::int64_t estimatedCount,
                                       const MailArchive::IngestOptions& options) {
    return archive_.beginImport(sourceName, estimatedCount, options);
  }
  // Writes what the solid-block queue holds, flushes the pack, optimises the search index
  // (a failure is logged), closes the log row, journals "import.finished" and seals; sets
  // summary.bytesOut. Throws the first error of those writes.
  void finishImport(const MailArchive::ImportStart& start, const std::string& sourceName, IngestSummary& summary) {
    archive_.finishImport(start, sourceName, summary);
  }
  // Ends what beginImport began, after finishImport or without it (the reader failed, or
  // a write did): gives the write-ahead log's checkpoints back to the catalog connection
  // once no other import runs, and lets a waiting rebuild go on. Call it exactly once for
  // every beginImport that returned; throws nothing.
  void endImport() noexcept { archive_.endImport(); }

  // The writes of a merge (MailArchiveMerge.cpp; the merge itself is ArchiveMerge)

  // Refuses a read-only archive (ArchiveError::readOnly), then waits for the writer lock.
  MailArchive::MergeWriter beginMerge() { return archive_.beginMerge(); }

  // Compliance records (MailArchiveCompliance.cpp)

  // The one write of verification, control records and recorded searches: stores the
  // catalog meta values (none for a search) in one transaction, then journals the entry
  // (after the commit, so a journalled fact is always stored). Throws ArchiveError::readOnly
  // before touching anything, the catalog's error (nothing stored, nothing journalled) and
  // the journal's error (the values stay).
  AuditEntry recordComplianceFacts(const std::vector<std::pair<std::string, std::string>>& meta, AuditAction action,
                                   const std::string& subject, const AuditEntry::Details& details) {
    return archive_.recordComplianceFacts(meta, action, subject, details);
  }

  // Organisation (MailArchiveOrganisation.cpp)

  // The tag rules read for ingest; cleared by every change of the rules.
  TagRuleCache& tagRuleCache() const { return archive_.tagRuleCache(); }

  // The full-text index rebuilt from the stored messages (MailArchiveSearchIndex.cpp),
  // written by ArchiveBrowsing::rebuildSearchIndex. Each refuses a read-only archive with
  // ArchiveError::readOnly and takes the writer mutex.

  // Drops the full-text index (also one this SQLite cannot use) and creates it empty with
  // the current definition; afterwards catalog().supportsFTS() says whether that worked.
  // Throws the catalog's error (the old index then stays).
  void resetSearchIndex() { archive_.resetSearchIndex(); }
  // Writes the rows in one transaction, skipping messages erased meanwhile, so that no
  // erased message's words come back; the number written. Throws the catalog's error
  // (none of the rows is then written).
  std::int64_t writeSearchIndex(const std::vector<MailArchive::SearchIndexText>& rows) {
    return archive_.writeSearchIndex(rows);
  }
  // Merges the index segments and journals "integrity.verified" (subject "search-index")
  // with the number of messages processed. Throws the catalog's or the journal's error.
  void finishSearchIndexRebuild(std::int64_t processed) { archive_.finishSearchIndexRebuild(processed); }

 private:
  MailArchive& archive_;
};

}  // namespace vb

#pragma once
// One open archive folder ("<name>.vellumbox") and the owner of everything that works
// on it: the manifest, the catalog, the pack store, the audit journal, the sealer, the
// content-key store and the inter-process write lock. It keeps the archive's state and
// the write path; nothing outside it writes to those components.
//
// One class, sectioned by concern; each section's member functions live in their own file:
//   folder, opening, creating, closing            MailArchive.cpp
//   sealing, effort and policy changes            MailArchiveSealing.cpp
//   compression dictionaries                      MailArchiveDictionaries.cpp (state: DictionaryState)
//   preparing and committing messages             MailArchiveIngest.cpp
//   accounts and mailboxes                        MailArchiveMailboxes.cpp
//   legal holds applied to new messages           MailArchiveHolds.cpp
//   the solid-block queue                         MailArchiveSolidBlocks.cpp
//   reading stored messages                       MailArchiveRead.cpp
//   attachment blobs, pack choice, recovery index MailArchiveBlobs.cpp
//   notes                                         MailArchiveNotes.cpp
//   the SQL console                               MailArchiveQuery.cpp
//   batch import                                  MailArchiveImport.cpp
//   merging another archive: the writes           MailArchiveMerge.cpp
//     the merge itself                            ArchiveMerge (ArchiveMerge.cpp)
//   conversion into a new archive                 MailArchiveConversion.cpp
//   rebuilding the catalog from the packs         CatalogRebuild.cpp, CatalogRebuildHolds.cpp,
//                                                 CatalogRebuildDictionaries.cpp,
//                                                 CatalogRebuildUnnamedRecords.cpp
//                                                 (the concern class CatalogRebuild)
//   message ids never handed out twice            MailArchiveMessageIDs.cpp
//   smart folders, tags and tag rules written     MailArchiveOrganisation.cpp
//   the duplicate-copy setting of evidence        MailArchiveEvidence.cpp
//
// How a concern is built on the archive (search, organisation, collection, compliance
// operations, verification, exports, …):
//   - It is a class of its own, in files of its own, constructed from `MailArchive&`; it
//     keeps no copy of the archive's state and may hold its own (a cache, a cursor).
//   - It reads through the archive's const views: catalog() is a `const Catalog&` whose
//     reading operations are const (select() runs a query of its own and refuses any
//     statement that could write); packs(), journal(), sealer(), keys(), manifest() and
//     the reading operations (rawMessage, parsedMessage, …). Reading takes no lock.
//     This header only declares the components: a unit that uses one includes its header
//     (ArchiveStore/Catalog/Catalog.h for the catalog).
//   - It writes only through an operation of MailArchive, one narrow operation per kind
//     of change, in a file of its own (MailArchive<Concern>.cpp; MailArchiveNotes.cpp is
//     the model). An operation that an application calls is public here; one that only
//     concern classes need is private here and reached through MailArchiveInternals
//     (MailArchiveInternals.h), which also defines the types only they use. Such an operation refuses a read-only
//     archive (ArchiveError::readOnly), takes writerMutex_ for its whole run, makes its catalog change in one
//     transaction (catalog_->inTransaction, which joins a running import batch) and journals the act inside that
//     transaction, so that the catalog commits only after the entry is written and a rebuild, which replays the
//     journal, never loses the change.
//   - New tables and their queries are a table group of the catalog (see Catalog.h).
//
// Threads: preparation (prepareOne/prepareBatch) may run on any number of threads while
// one writer runs. Every operation that writes records, rows, journal entries, seals or
// the solid-block queue takes the archive's writer mutex, so writes of one archive never
// overlap or join each other's transactions even when callers forget; a batch import
// holds it from the opening of a catalog batch to its commit. The manifest, the
// dictionary state (DictionaryState) and the cache of the last solid block read have
// mutexes of their own.
//
// Lock order (a thread holding one may take those below it, never those above):
//   writerMutex_ → manifestMutex_ → the dictionary state's mutex → openBlockMutex_ → the pack store's lock.
//
// The catalog's lifetime: a catalog rebuild replaces catalog_, and with it the connection,
// its statement cache and every statement prepared on it. Readers hold no lock, so the
// catalog they started with stays open until the archive closes (replacedCatalogs_): a
// reference from catalog() never dangles, and reads on it go on seeing the catalog as it
// was, moved aside; catalog() hands out the new one from the swap on. An import lets the writer go
// between its batches but keeps what it took from the catalog (its log row, the account
// and mailbox ids, the checkpointer working on the catalog's connection) from beginImport
// until endImport. So a rebuild, holding writerMutex_, waits on importsChanged_ until no
// import runs (the checkpointer is gone then) before it touches anything, and an import
// that would begin waits while a rebuild is waiting. Nothing else keeps a reference to
// the catalog, or to anything inside it, past the writer section that took it.
#include <array>
#include <atomic>
#include <condition_variable>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ArchiveStore/Catalog/CatalogRows.h"
#include "ArchiveStore/Core/ArchiveError.h"
#include "ArchiveStore/Core/ArchiveManifest.h"
#include "ArchiveStore/Core/ArchiveQuery.h"
#include "ArchiveStore/Core/ComplianceReview.h"
#include "ArchiveStore/Core/ConversionError.h"
#include "ArchiveStore/Core/DisposalApproval.h"
#include "ArchiveStore/Compliance/DiskUsage.h"
#include "ArchiveStore/Compliance/GapReport.h"
#include "ArchiveStore/Core/IngestSummary.h"
#include "ArchiveStore/Core/JournalFacts.h"
#include "ArchiveStore/Core/JournalGround.h"
#include "ArchiveStore/Core/JournalledHolds.h"
#include "ArchiveStore/Core/MergeError.h"
#include "ArchiveStore/Core/NoteError.h"
#include "ArchiveStore/Core/WriterMutex.h"
#include "ArchiveStore/Schedule/SyncSchedule.h"
#include "ArchiveStore/Search/SearchQuery.h"
#include "ArchiveStore/Search/SenderImagePolicy.h"
#include "ArchiveStore/Storage/CompressionEffort.h"
#include "ArchiveStore/Storage/PackError.h"
#include "Compliance/Journal/AuditEntry.h"
#include "Compliance/Journal/AuditAction.h"
#include "Compliance/Journal/ChainSeal.h"
#include "Compliance/LegalHold.h"
#include "Compliance/RetentionPolicy.h"
#include "Foundation/Bytes.h"
#include "Foundation/CancellationToken.h"
#include "Foundation/ProgressThrottle.h"
#include "Foundation/Date.h"
#include "Foundation/FileIO.h"
#include "Foundation/Notice.h"
#include "Foundation/ThreadSafety.h"
#include "MailCore/ParsedMessage.h"
#include "MailFormats/Import/SourceMessage.h"

namespace vb {

class Catalog;
class WALCheckpointer;
struct MembershipReconciliation;

class PackStore;
class AuditJournal;
class Sealer;
class ContentKeyStore;
class ArchiveLock;
class RecoveryIndex;
struct RecordFlags;

class DictionaryState;
class SolidBlockQueue;
struct CarriedNotes;
struct PendingSolidMember;
namespace SolidBlock {
struct EncodedBlock;
}
class TagRuleCache;
class MessageImporter;

// The write path's values (PreparedMessage.h), for the concerns that prepare and commit.
struct PreparedBlob;
struct PreparedMessage;

// The result of storing one message.
struct IngestOutcome {
  enum class Kind { stored, duplicate, failed };
  Kind kind = Kind::failed;
  std::int64_t id = 0;
  std::int64_t storedBytes = 0;  // stored: record length in the pack, 0 for a solid-block member
  std::string error;             // failed: why
  // failed because of a file or disk failure: its kind (other for any other failure).
  fileio::IOError::Kind fileFailure = fileio::IOError::Kind::other;
  // stored: the message's row had been kept without its text (its record could not be
  // read); this copy was stored in a new record, and the row points at it.
  bool restoredText = false;
  // stored: the message waits in the solid-block queue and is not on disk yet; it is safe
  // only after the next flushSolidBlock() (sealNow, close and the end of an import flush).
  bool pendingSolidBlock = false;
  // stored whole, but with what the catalog left out of it: the parts below its top level
  // that are not listed, the addresses beyond those it keeps, and the top-level header
  // fields it has no rows for.
  std::int64_t unlistedParts = 0;
  std::int64_t unlistedAddresses = 0;
  std::int64_t unlistedHeaderFields = 0;
  bool partlyListed() const { return unlistedParts > 0 || unlistedAddresses > 0 || unlistedHeaderFields > 0; }

  static IngestOutcome stored(std::int64_t id, std::int64_t storedBytes, bool pending = false) {
    IngestOutcome o;
    o.kind = Kind::stored;
    o.id = id;
    o.storedBytes = storedBytes;
    o.pendingSolidBlock = pending;
    return o;
  }
  static IngestOutcome duplicate(std::int64_t id) {
    IngestOutcome o;
    o.kind = Kind::duplicate;
    o.id = id;
    return o;
  }
  static IngestOutcome failed(std::string text, fileio::IOError::Kind fileFailure = fileio::IOError::Kind::other) {
    IngestOutcome o;
    o.kind = Kind::failed;
    o.error = std::move(text);
    o.fileFailure = fileFailure;
    return o;
  }
};

// One message's new retention class (none: it keeps its class) and expiry, as a
// reclassification or a recomputation writes it.
struct RetentionChange {
  std::int64_t id = 0;
  std::optional<std::string> identifier;
  Date expiry;
};

class MailArchive {
 public:
  // =====================================================================================
  // Folder, opening, creating, closing (MailArchive.cpp)
  // =====================================================================================

  static constexpr const char* fileExtension = "vellumbox";

  // The concern classes' types, defined in MailArchiveInternals.h.
  struct StoredAttachment;
  struct StoredRecord;
  struct ImportStart;
  class ImportBatch;
  class MergeWriter;
  struct SearchIndexText;

  // Opens an archive folder. A writable open first settles a catalog rebuild that a kill
  // interrupted: its complete new catalog is put in place, an unfinished one removed (the
  // old catalog stays), which interruptedOperationNotices() then says. Throws ArchiveError
  // (notAnArchive, versionUnsupported, lockedByAnother, lockUnavailable; keyStoreDamaged
  // when the content-key store cannot be opened for writing; catalogLost when the catalog
  // is missing or holds no message while the journal records stored ones, rather than
  // passing for an empty archive; catalogDamaged when SQLite finds the catalog file
  // damaged), DecodingError for a manifest that does not decode,
  // and the errors of the components it opens. A failed open releases what it acquired.
  explicit MailArchive(const std::filesystem::path& folder, bool readOnly = false);
  // Creates the folder (which must not exist or be empty): builds the archive under a
  // hidden temporary name beside it (manifest, "archive.created" with the first
  // dictionary's digest, the first seal), renames it into place and opens it. Throws
  // ArchiveError::destinationNotEmpty, and the errors of writing and opening; a failed
  // creation leaves nothing behind, and what a killed one left is removed by the next
  // creation for the same folder (see CreationFolder).
  static std::unique_ptr<MailArchive> create(const std::filesystem::path& folder, const std::string& name,
                                             const RetentionPolicy& policy, CompressionEffort effort);
  // Writes out whatever the solid-block queue still holds as close() does (an archive
  // should be closed; this is the last chance for queued messages), then releases the lock.
  ~MailArchive();
  MailArchive(const MailArchive&) = delete;
  MailArchive& operator=(const MailArchive&) = delete;

  // Writes what the solid-block queue still holds uncompressed (a stored block: closing
  // never waits for a compression), flushes the pack and the recovery index and
  // checkpoints the catalog. Never fails; the archive stays usable.
  void close() noexcept;
  // Moves older archives' keys out of the keychain; the keys moved ("seal", "master").
  std::vector<std::string> adoptKeychainKeys();

  static StorageAccess storageAccess(const std::filesystem::path& folder);
  static bool hasWrappedContentKeys(const std::filesystem::path& contentKeyDatabase);

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path packsFolder() const { return folder_ / "packs"; }
  std::filesystem::path exportFolder() const { return folder_ / "export"; }
  // A copy of the manifest as it stands.
  ArchiveManifest manifest() const;
  // Views for reading. Nothing outside the archive writes its components: every write
  // goes through an operation of the archive (or of a concern built on it) that takes the
  // writer lock, refuses a read-only archive and journals.
  // The archive's own connection, which also carries the writes: a read on it waits
  // behind a running write and sees an import's rows before they commit. A window reads
  // through an ArchiveReader (ArchiveReader.h) instead. The reference stays valid until
  // the archive is destroyed, through catalog rebuilds too (see the catalog's lifetime).
  const Catalog& catalog() const { return *publishedCatalog_.load(std::memory_order_acquire); }
  const PackStore& packs() const { return *packs_; }
  const AuditJournal& journal() const { return *journal_; }
  const Sealer& sealer() const { return *sealer_; }
  const ContentKeyStore& keys() const { return *keys_; }
  bool isReadOnly() const { return readOnly_; }
  // How long an erasure waits for readers of the key store and the catalog before it
  // reports that it is not finished (ContentKeyStore::defaultReaderWait); an opening
  // waits as long once for all the erasures it completes.
  void setErasureReaderWait(std::chrono::milliseconds wait);

  // While it lives, every write the calling thread asks of any archive waits at most
  // `limit` for the writer lock and otherwise throws ArchiveError::busy, changing nothing:
  // for writes from a window, which must not wait for a whole import batch.
  using WaitAtMost = WriterMutex::Patience;
  StorageAccess storage() const { return storage_; }
  bool onReadOnlyStorage() const { return storage_ != StorageAccess::writable; }
  const std::optional<std::string>& newerFormatNotice() const { return newerFormatNotice_; }
  bool lockingUnsupported() const { return lockingUnsupported_; }
  const std::optional<std::string>& lockingUnsupportedReason() const { return lockingUnsupportedReason_; }
  // One line per operation that a crash interrupted and the opening finished or undone
  // (a catalog rebuild, an erasure, a legal hold), to be shown to the person. Filled while opening only.
  const std::vector<std::string>& interruptedOperationNotices() const { return interruptedOperationNotices_; }
  // Of them, the one saying the journal is shorter than, or other than, the one the catalog
  // saw; none when it is not.
  std::optional<std::string> journalCutNotice() const {
    return journalCut_ ? std::optional<std::string>(journalCut_->error().what()) : std::nullopt;
  }
  // How the opening found the journal cut, replaced or spliced, in a few words; none when
  // it found it whole.
  std::optional<std::string> journalFoundCut() const;
  // Which of the journal's entries ground an act that lets mail go, as the opening found
  // them (JournalGround.h).
  const JournalGround& journalGround() const { return journalGround_; }
  // The holds the journal records as active that the catalog does not show as active (a
  // catalog put back, read without applying them).
  std::vector<LegalHold> holdsOnlyTheJournalShows();

  // =====================================================================================
  // Sealing, compression effort and policy changes (MailArchiveSealing.cpp)
  // =====================================================================================

  ChainSeal sealNow();
  void maybeSeal();
  void setCompressionEffort(CompressionEffort effort, const std::string& reason);
  // Journals "policy.changed" from the policy the journal last records (which an
  // archive.json put back from a backup may not hold), then writes archive.json; a crash
  // between the two is completed by the next writable opening. Throws
  // ArchiveError::readOnly, the journal's error and the error of writing archive.json.
  void updatePolicy(const RetentionPolicy& policy, const std::string& reason);
  // While archive.json holds another policy than the journal last records: the journal's
  // policy and what differs. Safe on any thread.
  struct PolicyDisagreement {
    RetentionPolicy journalled;
    std::string differences;
  };
  std::optional<PolicyDisagreement> policyDisagreement() const;
  std::int64_t entriesSinceSeal() const;

  // =====================================================================================
  // Compression dictionaries (MailArchiveDictionaries.cpp)
  // =====================================================================================

  std::uint16_t activeDictionaryID() const;
  std::int64_t trainedMessageCount() const;

  // =====================================================================================
  // Preparing and committing messages (MailArchiveIngest.cpp)
  // =====================================================================================

  // The messages, and their bytes as read, that an import commits in one catalog
  // transaction: each COMMIT costs a sync and a flush of the full-text index's pending
  // words, so fewer and larger ones import faster; a failed one loses that many. A long
  // import's later batches grow to four times the messages (BatchImport).
  static constexpr std::int64_t ingestBatchMessages = 256;
  static constexpr std::int64_t ingestBatchBytes = 64ll << 20;

  // Store one message; never throws: every failure is IngestOutcome::failed.
  IngestOutcome ingest(const SourceMessage& source, std::int64_t folderID,
                       const std::optional<RetentionClass>& retentionClass = std::nullopt);

  // =====================================================================================
  // Solid blocks (MailArchiveSolidBlocks.cpp)
  // =====================================================================================

  // Writes the queued members as one block; the number written. The queue is emptied
  // only once the block and its rows are safely stored.
  std::int64_t flushSolidBlock();
  std::size_t pendingSolidMemberCount() const;

  // =====================================================================================
  // Accounts and mailboxes (MailArchiveMailboxes.cpp)
  // =====================================================================================

  // The account as Catalog::upsertAccount finds or creates it; its id. Throws
  // ArchiveError::readOnly and the catalog's errors.
  std::int64_t upsertAccount(const std::string& name, const std::string& kind, const std::optional<std::string>& host,
                             const std::optional<std::string>& username, const std::optional<std::string>& sourcePath);
  // The mailbox `path` of the account, created when missing; its id, for ingest and commit.
  // Throws ArchiveError::readOnly and the catalog's errors.
  std::int64_t upsertFolder(std::int64_t accountID, const std::string& path, const std::string& delimiter = "/");

  // =====================================================================================
  // Reading stored messages (MailArchiveRead.cpp)
  // =====================================================================================

  static constexpr std::int64_t displayInlineBlobLimit = 262144;

  Bytes rawMessage(const MessageRow& row);
  Bytes rawMessage(std::int64_t id);
  // The message with every attachment blob longer than `inlineBlobLimit` (-1: none) given as
  // zeros of its length. Throws OperationCancelled when `cancel` is cancelled before its
  // record or one of its blobs is read.
  Bytes rawMessageForDisplay(const MessageRow& row, std::int64_t inlineBlobLimit, const CancellationToken& cancel = {});
  Bytes blobBytes(const std::string& hash, std::int64_t expectedEncodedLength);
  Bytes attachmentData(const AttachmentRow& row);
  ParsedMessage parsedMessage(std::int64_t id);
  // The meter for reading again a message the archive holds (rebuilds, exports, reports,
  // its attachments): it never runs out, since every message stored must come back whole,
  // also one stored before reading was metered.
  static WorkMeter storedMessageMeter(std::string name);

  // =====================================================================================
  // notes (MailArchiveNotes.cpp)
  // =====================================================================================

  // Oldest first.
  std::vector<MessageNote> notes(std::int64_t messageID);
  // The text is stored trimmed; journalled as "note.added". Throws ArchiveError (readOnly,
  // messageMissing), NoteError::empty, or the catalog's or journal's error.
  MessageNote addNote(std::int64_t messageID, const std::string& body, const std::string& author);
  // `note` as last read. An unchanged text (after trimming) changes and journals nothing.
  void editNote(const MessageNote& note, const std::string& body);
  void removeNote(const MessageNote& note);

  // =====================================================================================
  // SQL console (MailArchiveQuery.cpp)
  // =====================================================================================

  // Checks the statement, runs it on a confined read-only connection of its own, collects
  // at most `limit` rows and journals "search.performed" (a journal failure is ignored).
  ArchiveQuery::Result runQuery(const std::string& statement, std::int64_t limit, const std::string& by,
                                std::chrono::milliseconds timeLimit = ArchiveQuery::defaultTimeLimit);
  // Every ordinary table of the catalog with its columns, by table name.
  std::vector<std::pair<std::string, std::vector<std::string>>> catalogSchema();

  // =====================================================================================
  // batch import (BatchImport.cpp; its writes in MailArchiveImport.cpp, reached through
  // MailArchiveInternals)
  // =====================================================================================

  struct IngestOptions {
    std::string accountName;
    std::string accountKind;
    std::optional<std::string> host;
    std::optional<std::string> username;
    std::optional<std::string> sourcePath;
    std::optional<RetentionClass> retentionClass;  // absent: the policy classifies each message
    bool reindexDuplicates = true;
    bool archivesFilesThatAreNotMail = false;
    // The least time between two progress reports (zero: one after every item).
    std::chrono::milliseconds progressInterval = ProgressThrottle::defaultInterval;

    IngestOptions(std::string accountName, std::string accountKind, std::optional<std::string> host,
                  std::optional<std::string> username, std::optional<std::string> sourcePath,
                  std::optional<RetentionClass> retentionClass)
        : accountName(std::move(accountName)),
          accountKind(std::move(accountKind)),
          host(std::move(host)),
          username(std::move(username)),
          sourcePath(std::move(sourcePath)),
          retentionClass(std::move(retentionClass)) {}
  };

  // Receives the counts and the item in hand, on the importing thread, at most once per
  // IngestOptions::progressInterval; the final figures are the returned summary.
  using ImportProgress = std::function<void(const ImportActivity&)>;

  // Imports every message of the source (a BatchImport, BatchImport.h): batches prepared
  // in parallel beside the commit of the batch before, committed in reading order inside
  // one catalog transaction each; one bad item never stops the import. Cancelling stops
  // at the next message (what was read ahead is not stored), keeps what was committed and
  // ends normally: the log row is closed, "import.finished" journalled and the chain sealed,
  // both saying it was cancelled and after how many items. Throws ArchiveError::readOnly or the
  // first error of the log row, the journal, the account or folder rows, the reader as a
  // whole, the final writes or the seal.
  IngestSummary ingestAll(const MessageImporter& source, const IngestOptions& options,
                          const CancellationToken& cancel = {}, const ImportProgress& progress = {});
  // Whether the first 64 KiB hold a header field that every mail message has one of.
  static bool looksLikeMail(ByteView raw);

  // =====================================================================================
  // merge: the operation and its writes (MailArchiveMerge.cpp, the writes reached through
  // MailArchiveInternals); the merge itself is ArchiveMerge (ArchiveMerge.h)
  // =====================================================================================

  // A message of the other archive that a merge could not store here: its row there, what
  // that row names it by (the subject's first 200 characters), and why.
  struct MessageNotCarried {
    std::int64_t sourceRowID = 0;
    std::string sha256;
    std::optional<std::string> messageID;
    std::string subject;
    std::string reason;
    friend bool operator==(const MessageNotCarried&, const MessageNotCarried&) = default;
  };

  struct MergeOutcome {
    std::int64_t messages = 0;
    std::int64_t duplicates = 0;
    // Messages not stored here, each named in failedMessages and journalled ("policy.changed",
    // subject "merge", action "message not stored").
    std::int64_t failed = 0;
    std::vector<MessageNotCarried> failedMessages;
    std::int64_t accounts = 0;
    std::int64_t holds = 0;
    std::int64_t heldMessages = 0;
    std::int64_t tags = 0;
    std::int64_t notes = 0;
    // Mailbox memberships, tags and notes that could not be carried over, each also
    // journalled ("policy.changed", subject "merge", action "not carried over").
    std::int64_t notCarried = 0;
    std::vector<std::string> notCarriedItems;
    std::optional<std::filesystem::path> evidencePath;
    std::string sourceArchiveID;
    std::string sourceChainHead;
    // How the other archive's opening found its journal cut (also in the journal entries).
    std::optional<std::string> sourceJournalFoundCut;
    bool cancelled = false;  // stopped before the last message
    friend bool operator==(const MergeOutcome&, const MergeOutcome&) = default;
  };

  // Copies every message of `other` that is not erased into this archive with its current
  // mailboxes, tags, notes and holds, and the archived date, mailbox date and origin its
  // row holds there (the "message.ingested" entry names the archived date as
  // "archived_at", seconds since 1970); files the other chain's evidence under
  // chain/imported/<ID>, journals and seals. `other` is only read. progress: (visited, total).
  // Cancelling ends it as ArchiveMerge::merge says. Throws what ArchiveMerge::merge throws.
  MergeOutcome merge(MailArchive& other, const std::string& by,
                     const std::function<void(std::int64_t, std::int64_t)>& progress = {},
                     const CancellationToken& cancel = {});

  // =====================================================================================
  // Conversion to another compression effort (MailArchiveConversion.cpp)
  // =====================================================================================

  struct ConversionOutcome {
    std::int64_t messages = 0;    // stored in the new archive
    std::int64_t duplicates = 0;  // found already present by the merge
    // The messages the merge could not store, named; the count also in both conversion
    // entries ("failed").
    std::int64_t failed = 0;
    std::vector<MessageNotCarried> failedMessages;
    std::int64_t tags = 0;
    std::int64_t notes = 0;
    std::int64_t holds = 0;  // holds carried over, not held messages
    // Mailbox memberships, tags and notes the merge could not carry over, each journalled
    // in the new archive as the merge does; the count also in both conversion entries.
    std::int64_t notCarried = 0;
    std::vector<std::string> notCarriedItems;
    std::string sourceArchiveID;
    std::string sourceChainHead;
    std::optional<std::string> sourceJournalFoundCut;  // as the merge says it
    std::optional<std::filesystem::path> destination;
    std::optional<std::filesystem::path> evidencePath;  // this archive's evidence in the new one
    friend bool operator==(const ConversionOutcome&, const ConversionOutcome&) = default;
  };

  // Writes a new archive at `to` with this archive's retention policy and `effort`, named
  // `name` (none: this archive's name), merges this whole archive into it, journals the
  // conversion there ("policy.changed") and seals it; then, when this archive is writable,
  // journals it here too ("message.exported"; a failure of that entry is ignored). This
  // archive is only read apart from that entry; the new one is closed again. progress:
  // the merge's (visited, total). The new archive is built under a hidden name beside `to`
  // and renamed there only once sealed (see CreationFolder), so that `to` never holds an
  // unfinished conversion. Throws ConversionError::destinationExists when anything is at
  // `to` (nothing is created), and the errors of creating the archive, the merge, the
  // entry or the seal in the new archive (nothing is left at `to`, this one gets no entry).
  // A cancelled conversion leaves nothing at `to`, journals nothing here and throws
  // OperationCancelled.
  ConversionOutcome convert(const std::filesystem::path& to, CompressionEffort effort,
                            const std::optional<std::string>& name, const std::string& by,
                            const std::function<void(std::int64_t, std::int64_t)>& progress = {},
                            const CancellationToken& cancel = {});

  // =====================================================================================
  // Rebuilding the catalog (the concern class CatalogRebuild, CatalogRebuild.cpp)
  // =====================================================================================

  // How far a catalog rebuild has come; the final value is its result.
  struct RebuildProgress {
    std::int64_t packsDone = 0;
    std::int64_t packsTotal = 0;
    std::int64_t blobs = 0;
    // Messages restored, each once however many mailboxes it is in; those kept without
    // their text and those found without a line (recoveredWithoutLine) included.
    std::int64_t messages = 0;
    std::int64_t skipped = 0;   // unreadable blob records and message lines that failed
    // Complete recovery-index lines that could not be read at all (damaged): the records
    // they named come back only if another line names them.
    std::int64_t unreadableLines = 0;
    // Records that no readable line named, found by walking the pack's record headers and
    // put in the mailbox "Recovered" of the account "Recovered" (their own mailbox is unknown).
    std::int64_t recoveredWithoutLine = 0;
    // Dictionary files that did not match their recorded digest (or were missing) and were
    // replaced by an intact copy; and those left damaged for want of one.
    std::int64_t dictionariesRepaired = 0;
    std::int64_t dictionariesDamaged = 0;
    // Encrypted messages whose content key (or an attachment's) the key store does not hold
    // and the erasure register does not list: restored as rows without their text.
    std::int64_t keysUnreadable = 0;
    // Messages whose record could not be read (a read error, a pack cut short or missing):
    // restored as rows without their text; a later rebuild with the pack readable reads them.
    std::int64_t recordsUnreadable = 0;
    // Legal holds of the replaced catalog that the journal does not record (its end was
    // cut off): kept from that catalog and journalled again. Erased messages of the
    // replaced catalog whose erasure neither the journal nor the register records: they
    // are not erased in the rebuilt catalog.
    std::int64_t holdsNotJournalled = 0;
    std::int64_t erasuresNotJournalled = 0;
    // Messages and legal holds kept that only journal entries the rebuild set aside (past a
    // break, another copy's, beyond what the seals hold) would have erased or released.
    std::int64_t keptAgainstEntriesSetAside = 0;
    // Messages whose recovery-index line was missing, or named another mailbox or retention
    // class than the journal and the replaced catalog record: they keep what those record.
    std::int64_t linesMended = 0;
    // Messages kept without their text, or without a known mailbox, that legal holds whose
    // criteria cannot be tested on them hold back until a rebuild can read them.
    std::int64_t heldBack = 0;
    // Attachment rows of the rebuilt catalog.
    std::int64_t attachments = 0;
    std::int64_t holds = 0;
    std::int64_t smartFolders = 0;
    std::int64_t notes = 0;
    std::int64_t tags = 0;
    std::int64_t tagRules = 0;
    enum class NoteKind {
      none,                  // nothing to say yet
      dictionariesRestored,  // the dictionaries' rows are back (their number)
      recordSkipped,         // a record or line could not be restored (the failure's own message)
      keyStoreDamaged,       // the content-key store was repaired first (what the repair kept)
      linesUnreadable,       // unreadableLines
      recoveredWithoutLine,  // recoveredWithoutLine, with the mailbox they went to
      dictionariesRepaired,  // dictionariesRepaired
      dictionariesDamaged,   // dictionariesDamaged
      erasureCompleted,      // an erasure the lost catalog held back is finished (the message ids)
      keysUnreadable,        // keysUnreadable, and how to get the keys back
      recordsUnreadable,     // records of one pack that could not be read, with the cause
      erasureApplied,        // erased messages whose keys were back were erased again (the ids)
      erasureRegisterRebuilt,  // a damaged erasure register was built anew from the journal
      holdsNotJournalled,      // holdsNotJournalled, by name
      erasuresNotJournalled,   // erasuresNotJournalled, by id
      linesSkipped,            // what the skipped lines were
      linesMended,             // linesMended, by id
      heldBack,                // heldBack, by id, with the holds
      accountsToSetUpAgain,    // collected accounts recovered without server and user name
      entriesSetAside,         // journal entries that grounded nothing, what was kept and given up
    };
    using Note = Notice<NoteKind>;
    Note note;                  // the latest status or failure
    std::vector<Note> remarks;  // the final result's remarks for the user, the most serious first
    friend bool operator==(const RebuildProgress&, const RebuildProgress&) = default;
  };
  using RebuildProgressCallback = std::function<void(const RebuildProgress&)>;

  // Builds a new catalog from the pack files, their recovery indexes and the dictionary
  // files, and replays legal holds and notes from the journal. The old catalog files are
  // kept as "catalog.sqlite.broken-<stamp>" (plus "-wal", "-shm"). Messages keep their ids.
  // Waits until every running import has ended (imports asked for meanwhile wait for the
  // rebuild); commits wait while it runs; no other thread may use the archive meanwhile. The callback
  // runs on the caller's thread. Throws ArchiveError::readOnly, CatalogRebuildError (the
  // archive keeps its old catalog; noContentKeys when not one encrypted message's key can be
  // read), and the errors of the journal or the new catalog. A message whose key is missing
  // but not erased comes back as a row without its text (RebuildProgress::keysUnreadable).
  // Cancelling ends it with OperationCancelled as CatalogRebuild::run says.
  RebuildProgress rebuildCatalog(const RebuildProgressCallback& progress = {}, const CancellationToken& cancel = {});
  // For a catalog that cannot even be opened (a damaged page): opens the archive with an
  // empty catalog in memory and rebuilds, leaving the catalog files in place unopened until
  // the rebuilt catalog replaces them (they are then kept as rebuildCatalog keeps them). A
  // damaged content-key store is repaired by the open, as every writable open does. Throws
  // what opening and rebuildCatalog throw, and ArchiveError::lockedByAnother.
  static RebuildProgress rebuildCatalogOf(const std::filesystem::path& folder,
                                          const RebuildProgressCallback& progress = {},
                                          const CancellationToken& cancel = {});

  // =====================================================================================
  // Backups of the content-key store (MailArchiveKeyStore.cpp)
  // =====================================================================================

  // What merging a backup of the key store did.
  struct KeyStoreMerge {
    std::int64_t messageKeys = 0;      // message keys added
    std::int64_t attachmentKeys = 0;   // attachment keys added
    std::int64_t alreadyHeld = 0;      // keys the store held already
    std::int64_t erasedLeftOut = 0;    // keys of erased messages, left out
    // Attachment keys left out: only erased messages are known to use them, or none does;
    // of them, those erased messages use.
    std::int64_t attachmentKeysLeftOut = 0;
    std::int64_t attachmentKeysOfErased = 0;
    std::int64_t notThisArchives = 0;  // keys the master key does not unwrap, left out
    // The catalog's messages whose keys were added and whose text can be read again, ascending.
    std::vector<std::int64_t> readableAgain;
    // Messages, not erased, still kept without their text after the merge (a key the backup
    // lacked too, a pack missing), ascending.
    std::vector<std::int64_t> stillWithoutText;
    // When messages that a rebuild had kept without their text got their keys back: the
    // rebuild that gave them their text again.
    std::optional<RebuildProgress> rebuilt;
    std::optional<std::string> unreadable;  // what of the backup could not be read, in words
  };
  // Merges a backup of the key store (a copy of keys/content-keys.sqlite, read with its
  // -wal file where it has one, damaged or not) into the archive's own, never replacing it:
  // adds the keys the store lacks that unwrap under the master key, except those of
  // messages the journal, the catalog or the erasure register records as erased, checks
  // each against the message the catalog holds under its id, and journals what it did.
  // Rows a rebuild kept without their text, whose keys came back, get it back by a rebuild
  // of the catalog (reported through `progress`). Throws ArchiveError::readOnly,
  // ArchiveError::keyBackupRefused (the backup is the store itself, another archive's, a
  // copy's that went on by itself, or unreadable; nothing was added), fileio::IOError when
  // the backup cannot be read, OperationCancelled, and what the key store, the journal and
  // rebuildCatalog throw.
  KeyStoreMerge mergeKeyStoreBackup(const std::filesystem::path& backup, const RebuildProgressCallback& progress = {},
                                    const CancellationToken& cancel = {});
  // The same for an archive folder, also one refused for writing because its key store is
  // gone while encrypted mail needs it: the store is made anew for the backup's keys (and
  // removed again when the backup is refused). Throws what opening and the merge throw.
  static KeyStoreMerge mergeKeyStoreBackupOf(const std::filesystem::path& folder, const std::filesystem::path& backup,
                                             const RebuildProgressCallback& progress = {},
                                             const CancellationToken& cancel = {});

  // =====================================================================================
  // Collection schedule and the record of scheduled runs (MailArchiveSchedule.cpp)
  // =====================================================================================

  // The stored schedule, or SyncSchedule::defaultSchedule() when none can be read. Never throws.
  SyncSchedule syncSchedule() const;
  // Stores the schedule and journals "policy.changed" (subject "sync-schedule"). Throws
  // ArchiveError::readOnly, or the catalog's or journal's error.
  void setSyncSchedule(const SyncSchedule& schedule, const std::string& by);
  // Times and text of the last recorded scheduled run; nothing when absent or unreadable.
  std::optional<Date> lastScheduledRun() const;
  std::optional<Date> lastScheduledSuccess() const;
  std::optional<std::string> lastScheduledFailure() const;
  // The same, read from a catalog connection of the caller's (a window's reader, which never
  // waits for the writer). These throw the catalog's error.
  static SyncSchedule syncSchedule(const Catalog& catalog);
  static std::optional<Date> lastScheduledRun(const Catalog& catalog);
  static std::optional<Date> lastScheduledSuccess(const Catalog& catalog);
  static std::optional<std::string> lastScheduledFailure(const Catalog& catalog);
  // Records one scheduled run in the meta table and journals "sync.scheduled". A read-only
  // archive records nothing and reports nothing. Throws the catalog's error (nothing
  // journalled) or the journal's error (the meta keys stay written).
  void recordScheduledRun(bool succeeded, std::int64_t messages, const std::optional<std::string>& detail);

  // =====================================================================================
  // Copies restored to a mail server (MailArchiveRestore.cpp)
  // =====================================================================================

  // What the server said about one copy of an archived message it accepted.
  struct RestoredCopy {
    std::int64_t accountID = 0;    // the archive's account for that server
    std::string host;              // the server's host, for the journal
    std::string mailbox;           // the mailbox the copy went to
    std::optional<std::int64_t> uid;  // absent when the server reported no APPENDUID
  };
  // Records one copy appended to a server: with a UID, the message becomes a member of the
  // mailbox (made when new, delimiter "/") under that UID with no flags; always journals
  // "message.exported" with the message's digest. Both in one transaction: a journal that
  // cannot be written leaves no link. Throws ArchiveError::readOnly before touching
  // anything, ArchiveError::messageMissing, or the catalog's or journal's error.
  void recordRestoredCopy(std::int64_t messageID, const RestoredCopy& copy);

  // =====================================================================================
  // Evidence exports (MailArchiveEvidence.cpp; the export itself is EvidenceExport)
  // =====================================================================================

  // Records where the duplicate copy is kept (meta "duplicate_copy_path"); none removes
  // the setting. Journals "policy.changed" (subject "duplicate_copy", detail path, or
  // "(cleared)") in the same transaction. Throws ArchiveError::readOnly and the catalog's
  // and journal's errors (nothing stays stored then).
  void setDuplicateCopyPath(const std::optional<std::string>& path);

  // =====================================================================================
  // collection from mail servers (MailArchiveCollection.cpp)
  // =====================================================================================
  //
  // The writes of an IMAP collection. Each refuses a read-only archive with
  // ArchiveError::readOnly, takes the writer mutex and runs its catalog change in one
  // transaction; the journal entries named go in with that transaction.

  // Journals "sync.started" with the details (before anything else is written), then finds
  // or records the account (kind "imap"). Gives the account's id. Throws the journal's or
  // the catalog's error.
  std::int64_t beginCollection(const std::string& accountName, const std::string& host, const std::string& username,
                               const std::map<std::string, std::string>& startedDetails);
  // Stores the account's saved settings text; an unknown name changes nothing.
  void saveAccountSettings(const std::string& accountName, const std::string& json);
  // Records the form of the user name a server accepted and journals "policy.changed".
  void correctCollectedUsername(std::int64_t accountID, const std::string& accountName, const std::string& from,
                                const std::string& to);
  // The mailbox row of a collected mailbox (made when new). Gives its id.
  std::int64_t collectionFolder(std::int64_t accountID, const std::string& path, const std::string& delimiter);
  // Before a mailbox's first collection fetches anything: the UIDVALIDITY its UIDs belong
  // to, so that an interrupted first collection resumes above what it stored.
  void recordCollectedUIDValidity(std::int64_t folderID, std::int64_t uidValidity);
  // After a UIDVALIDITY change: every membership of the mailbox loses its UID and its
  // waiting UIDs are dropped.
  void forgetCollectedUIDs(std::int64_t folderID);

  // Stores collected messages in order, prepared in parallel and committed in one catalog
  // transaction after their pack bytes reached the disk. One outcome per message, in order;
  // never throws: a batch that cannot commit gives every message of it a failed outcome.
  std::vector<IngestOutcome> ingestCollected(const std::vector<SourceMessage>& messages, std::int64_t folderID,
                                             const std::optional<RetentionClass>& retentionClass);

  // What one mailbox's collection leaves behind, written as one unit.
  struct CollectedFolder {
    std::int64_t folderID = 0;
    std::string path;
    std::set<std::int64_t> arrived;  // dropped from the waiting UIDs
    std::set<std::int64_t> missing;  // recorded as waiting, journalled as "sync.incomplete"
    // Sent by the server and not archived (refused, or too slow to arrive), by UID with
    // the reason: recorded as waiting with it, not journalled as "sync.incomplete".
    std::map<std::int64_t, std::string> refused;
    std::optional<std::int64_t> uidValidity;
    // Reconciles the memberships against these UIDs; "mailbox.membership" is journalled
    // when any departed or returned.
    std::optional<std::set<std::int64_t>> liveUIDs;
    // The mailbox's new sync state; absent for a collection that did not finish.
    struct SyncState {
      std::optional<std::int64_t> uidValidity;
      std::optional<std::int64_t> uidNext;
      std::optional<std::int64_t> highestModSeq;
    };
    std::optional<SyncState> syncState;
  };
  // Writes queued solid-block members first, so that no mailbox counts as collected while
  // its messages exist only in memory. Gives the reconciliation (zero without liveUIDs).
  // Throws the catalog's, the journal's or the pack store's error; nothing is then written.
  MembershipReconciliation finishCollectedFolder(const CollectedFolder& folder);
  // For a collected mailbox the server no longer lists: its current memberships are marked
  // removed and, when any were, "mailbox.membership" is journalled. The number marked.
  std::int64_t collectedFolderGone(std::int64_t folderID, const std::string& path);
  // Stores the time of last collection, journals "sync.finished" with the details and seals.
  // The mailboxes the run found as the last collection left them are stamped with the same
  // time (their memberships' last sighting too, with `unchangedListed`), all in one write.
  ChainSeal finishCollection(std::int64_t accountID, const std::string& accountName,
                             const std::map<std::string, std::string>& finishedDetails,
                             const std::vector<std::int64_t>& unchangedFolders = {}, bool unchangedListed = false);

  // =====================================================================================
  // Organisation writes (MailArchiveOrganisation.cpp)
  // =====================================================================================

  // One journal entry that an organisation change asks for.
  struct JournalRecord {
    AuditAction action;
    std::optional<std::string> subject;
    std::map<std::string, std::string> details;
  };
  // Writes smart folders, tags, tag rules or account edits through the catalog it is
  // handed and returns the entries that record what it wrote.
  using OrganisationChange = std::function<std::vector<JournalRecord>(Catalog&)>;
  enum class WhenBusy { wait, skip };

  // Runs the change under the writer lock as one unit: its rows and its journal entries are
  // written together, and a change that throws leaves no row behind. The entries are
  // appended before the rows commit, so a row never stands without its entry. With
  // WhenBusy::skip nothing is run, and false returned, while another write holds the
  // archive. Throws ArchiveError::readOnly, the change's and the journal's errors.
  bool changeOrganisation(const OrganisationChange& change, WhenBusy whenBusy = WhenBusy::wait);

  // =====================================================================================
  // Records management: legal holds (MailArchiveHolds.cpp), erasure
  // (MailArchiveErasure.cpp), retention review, disposal and reclassification
  // (MailArchiveRetention.cpp). Placing and releasing holds, erasure, approved runs and
  // the retention updates refuse a read-only archive with ArchiveError::readOnly before
  // they touch anything.
  // =====================================================================================

  // Stores the hold (an existing id keeps its creation time), links the messages its
  // criteria select, journals "hold.placed"; the number selected. Throws ArchiveError
  // (readOnly) and the catalog's and journal's errors; links written before a failure stay.
  // Cancelled (OperationCancelled) while it selects or links, it stores nothing: hold row,
  // links and entry are one transaction.
  std::int64_t placeHold(const LegalHold& hold, const CancellationToken& cancel = {});
  // Releases the hold with this id now and removes its links; journals "hold.released"
  // with the reason. An unknown id does nothing. Throws ArchiveError (readOnly) and the
  // catalog's and journal's errors.
  void releaseHold(const std::string& id, const std::string& reason);
  // Replaces an active hold's links by those its criteria select now; the number linked,
  // 0 for a released hold (nothing changes then). Cancelled (OperationCancelled), the hold
  // keeps its links as they were.
  std::int64_t reapplyHold(const LegalHold& hold, const CancellationToken& cancel = {});
  // Oldest first; holds whose stored form cannot be read are left out.
  std::vector<LegalHold> holds(bool activeOnly);
  // The messages the criteria select, each once, through the search's filter compiler
  // (holdcoverage): pinned digests (erased messages too) and the live messages that every
  // set criterion covers. Criteria whose lists hold only blank entries and no date select
  // nothing. Throws the catalog's SQLiteError, and SearchError for criteria beyond the
  // search's limits.
  std::vector<std::int64_t> messageIDs(const HoldCriteria& matching);
  // Whether an active hold keeps the message: linked to an unreleased hold, selected by an
  // unreleased hold's criteria now, or any unreleased hold's stored form cannot be read
  // (nobody knows what it covers). Where the search index cannot find every message
  // holding a hold's words, the hold keeps every message the rest of its criteria select.
  // Throws the catalog's SQLiteError.
  bool isUnderActiveHold(std::int64_t messageID);
  // An active hold selects by words that the search index cannot find in every message
  // (holdcoverage::mayCover): what it may cover is held back until the index is rebuilt.
  // Throws the catalog's SQLiteError.
  bool holdsAwaitSearchIndex();

  // Destroys one message's content: its content key, the keys of attachment blobs no
  // other message uses, its personal catalog columns, header rows and full-text row; adds
  // the erasure register row. The number of blob keys destroyed. Journals "message.erased"
  // before anything is destroyed ("erasure started") and once it is done, so that a
  // reopen after a crash can finish it; does not seal.
  // Throws ArchiveError (readOnly; messageMissing; erased for a message erased before, so
  // that no blob reference is released twice; onLegalHold), DisposalRefusal
  // (shreddingUnavailable) for a record stored unencrypted, whose bytes no key protects,
  // and the key store's and catalog's errors (the steps done before stay done). Throws
  // ArchiveError::erasureNotFinished when former bytes are still in a file (a reader held
  // it, a damaged key store): the message reads as erased, and the erasure stays pending
  // until the next erasure, closing or opening completes it.
  std::int64_t shredContent(std::int64_t messageID, const std::string& reason, const std::string& requester);
  // shredContent on request, refused while the policy has crypto-shredding off
  // (ArchiveError::readOnly); journals "message.erased" and seals.
  void eraseMessage(std::int64_t id, const std::string& reason, const std::string& requester);
  // Sorts every message the query selects (erased ones included, limit and offset ignored)
  // into erasable, held back and already erased; journals "search.performed". Throws
  // SearchError for a query that cannot be built, and the catalog's and journal's errors.
  ErasureReview reviewErasure(const SearchQuery& query, Date asOf);
  // Erases the approved messages, skipping (and counting) those erased or held by now;
  // journals before and after and seals. Throws ArchiveError (readOnly), DisposalRefusal
  // (shreddingUnavailable, confirmationMismatch, noApprover, noReason, nothingApproved, in
  // that order) before anything is written, and the first error of the run; after its end
  // entry ("... not finished" then) erasureNotFinished for every message held up. A cancelled
  // run stops before the next message; it journals its end (with the number not reached)
  // and seals as a whole run does.
  DisposalResult eraseApproved(const DisposalApproval& approval, const CancellationToken& cancel = {});

  // The live messages whose stored expiry is at or before `asOf`, held or not, and what
  // expires next. Journalled ("retention.applied") when `record` and the archive is
  // writable. Throws the catalog's and journal's errors.
  RetentionOutcome reviewRetention(Date asOf, bool record);
  // Shreds the approved messages that are still expired (stored and recomputed expiry at
  // or before `asOf`), not erased and not held; journals before and after and seals.
  // Throws ArchiveError (readOnly), DisposalRefusal (notPermitted, confirmationMismatch,
  // noApprover, noReason, nothingApproved, shreddingUnavailable, in that order) before
  // anything is written, and the first error of the run. Cancelled as eraseApproved.
  DisposalResult disposeApproved(const DisposalApproval& approval, Date asOf, const CancellationToken& cancel = {});

  // (messages done, live messages), after every message, on the caller's thread.
  using RetentionProgress = std::function<void(std::int64_t, std::int64_t)>;
  // Classifies every live message again under the current policy and rewrites class and
  // expiry where they differ, all in one transaction; live messages per class. Journals
  // "retention.applied". Throws ArchiveError (readOnly), the catalog's and journal's
  // errors, and OperationCancelled when cancelled before the rewrite (nothing changed).
  std::map<std::string, std::int64_t> reclassify(const RetentionProgress& progress = {},
                                                 const CancellationToken& cancel = {});
  // Recomputes the expiry of every live message whose class the policy still has, in one
  // transaction; the number moved. Journals "retention.applied". Throws as reclassify.
  std::int64_t recomputeRetentionDates(const RetentionProgress& progress = {}, const CancellationToken& cancel = {});
  // Live messages whose expiry is at or before now plus `days` days, expired ones included.
  std::int64_t expiringSoon(std::int64_t days);

  // =====================================================================================
  // Reports that only read (MailArchiveReports.cpp): no lock, no journal entry; the
  // same on an archive opened read-only.
  // =====================================================================================

  // The completeness check. Throws TimeZoneError for an unknown time zone and the
  // catalog's errors; no partial report.
  GapReport findGaps(const GapOptions& options) const;
  // Bytes per part of the archive folder; never fails.
  DiskUsage diskUsage() const;
  // Attachments that are not inline by extension, largest total first. Throws the catalog's errors.
  std::vector<FileTypeBreakdown> attachmentTypes(std::int64_t limit) const;
  // The archive's own sender-picture policy, or the default one when none is stored or
  // it cannot be read.
  SenderImagePolicy senderImagePolicy() const;
  // The same, read from a catalog connection of the caller's; throws the catalog's error.
  static SenderImagePolicy senderImagePolicy(const Catalog& catalog);

  // =====================================================================================
  // The archive's own sender-picture policy (MailArchiveSenderImagePolicy.cpp)
  // =====================================================================================

  // Stores the policy and journals "policy.changed" (subject "external-content") in one
  // transaction. With followsAppDefault the default policy is stored, whatever else is
  // passed. Under a regime that requires it, any setting turned on needs a name and a
  // reason (trimmed), stored with the time of authorisation. Throws ArchiveError::readOnly,
  // SenderImageError::nameAndReasonRequired, the catalog's and the journal's errors;
  // nothing is stored then.
  void setSenderImagePolicy(bool gravatar, bool bimi, bool remoteContent, bool openLinks, bool followsAppDefault,
                            const std::optional<std::string>& authorisedBy, const std::optional<std::string>& reason);

  // =====================================================================================
  // (further sections are added here by their owners)
  // =====================================================================================

 private:
  // The integrity verification reads the stores beneath the read-only views (the database's
  // own integrity check, the pack files past their read cache, the signing key's
  // fingerprint); it writes only through recordComplianceFacts.
  friend class IntegrityVerifier;
  // The catalog rebuild replaces the catalog itself: it takes the writer lock, writes out
  // the solid-block queue and the recovery index, swaps catalog_ and restores rows into the
  // new one, reads packs, keys and journal, and journals its start and end.
  friend class CatalogRebuild;
  // The narrow interface of the other concern classes (MailArchiveInternals.h, where the
  // operations below that it reaches are described).
  friend class MailArchiveInternals;

  struct FolderDescription {
    std::string folder;
    std::string account;
  };

  // Reached through MailArchiveInternals.
  std::optional<PreparedMessage> prepareOne(const SourceMessage& source);
  // The same without a copy of the message: its bytes move into the prepared message. A
  // message that cannot be prepared (nothing, or an exception) keeps them.
  std::optional<PreparedMessage> prepareTakingBytes(SourceMessage& source);
  std::vector<std::optional<PreparedMessage>> prepareBatch(const std::vector<SourceMessage>& sources);
  // The message's record and blobs, once its catalog rows are read (MessageRows::read): the
  // bodies decoded for those are given back before the record is made.
  void prepareRecord(const ParsedMessage& parsed, PreparedMessage& prepared);
  IngestOutcome commit(const PreparedMessage& prepared, std::int64_t folderID,
                       const std::optional<RetentionClass>& retentionClass = std::nullopt);
  FolderDescription folderDescription(std::int64_t folderID);
  void synchronizeStorage();
  std::optional<Bytes> dictionary(std::uint16_t id);
  std::pair<std::uint16_t, std::optional<Bytes>> activeDictionarySnapshot() const;
  std::filesystem::path dictionaryPath(std::uint16_t id) const;
  std::int64_t restoreNotes(Catalog& into);
  // The collection schedule and the record of scheduled runs, from the journal into a
  // rebuilt catalog; `kept` is what the replaced catalog's meta table still told.
  void restoreScheduleRecord(Catalog& into, const std::map<std::string, std::string>& kept) const;
  // The notes merges carried over, as the journal tells of them (MailArchiveNotes.cpp).
  CarriedNotes carriedNotes() const;
  ImportStart beginImport(const std::string& sourceName, std::int64_t estimatedCount, const IngestOptions& options);
  void finishImport(const ImportStart& start, const std::string& sourceName, IngestSummary& summary);
  void endImport() noexcept;
  MergeWriter beginMerge();
  AuditEntry recordComplianceFacts(const std::vector<std::pair<std::string, std::string>>& meta, AuditAction action,
                                   const std::string& subject, const AuditEntry::Details& details);
  TagRuleCache& tagRuleCache() const { return *tagRuleCache_; }
  void resetSearchIndex();
  std::int64_t writeSearchIndex(const std::vector<SearchIndexText>& rows);
  void finishSearchIndexRebuild(std::int64_t processed);

  // Folder, opening (MailArchive.cpp)
  enum class OpenPurpose {
    use,
    // The open of rebuildCatalogOf, which is about to rebuild the catalog: the archive
    // works on an empty catalog in memory and leaves the file in place unopened.
    catalogRebuild,
    // The open of mergeKeyStoreBackupOf: a key store that is gone is made anew, for the
    // backup's keys to be merged into.
    keyStoreMerge,
    // The same for an archive whose catalog cannot be opened: the catalog is an empty one
    // in memory, as for catalogRebuild, and a rebuild follows the merge.
    keyStoreMergeBeforeRebuild,
  };
  MailArchive(const std::filesystem::path& folder, bool readOnly, OpenPurpose purpose);
  // Less room than SQLite needs to start a write-ahead log and its shared-memory index.
  static bool volumeIsFull(const std::filesystem::path& folder);
  // The catalog holds no message while the journal records stored ones, and neither a
  // complete rebuild made it so nor was it the catalog the archive was created with (or
  // the packs hold no message at all): then the entries are counted for
  // reconcileNeverCommittedIngestsLocked instead. Also a file without the catalog's tables
  // (an empty file opened read-only).
  bool hasLostItsCatalog();
  bool packsHoldMessages() const;
  // Whether the catalog lists an encrypted message that is not erased: one whose key the
  // key store must hold.
  bool catalogHoldsEncryptedMessages() const;
  // The content-key store of a writable open (MailArchiveKeyStore.cpp): refuses one that
  // is gone while encrypted mail needs it (but for a merge), repairs a damaged one, refuses
  // one that is not this archive's own, opens it, records the archive in a store that has
  // no record yet, and names the messages whose keys it lacks. Throws ArchiveError
  // (keyStoreLost, keyStoreDamaged when even a repair cannot be written) and what
  // checkKeyStoreIsOwn throws.
  void openKeyStoreForWriting(OpenPurpose purpose);
  // Refuses a key store, or a master key, that is not this archive's own before anything is
  // written with it. A store that records its archive: another archive's, one whose check
  // the master key does not open while keys depend on it, or one with a key recorded for
  // another message than the catalog's under the same id (a copy that went on by itself).
  // A store without that record (an earlier version's) must hold a key that opens one of
  // the archive's records, or no key at all while no encrypted message needs one. Whether
  // the archive is to be recorded in the store (a store without the record, or one whose
  // check was made with a key no longer needed). Throws ArchiveError (keyStoreNotOwn,
  // keyStoreOfAnotherArchive, keyStoreDivergedCopy, masterKeyNotOwn, keysDoNotMatch) and
  // KeyError::masterKeyMissing; damage that keeps a sample from being read decides nothing.
  bool checkKeyStoreIsOwn(const std::filesystem::path& keyStore, bool encryptedMail) const;
  enum class KeyFit;
  KeyFit keyFitOf(const ContentKeyStore& store, const MessageRow& row) const;
  // What the recovery indexes and the journal's ingest entries record of each message id:
  // the archive's own account of its messages where the catalog is lost.
  struct RecordedMessages {
    std::map<std::int64_t, MessageRow> records;                // by the recovery indexes
    std::map<std::int64_t, std::set<std::string>> journalled;  // digests by the journal
    // The record the indexes name under the id, as a row with its place and digest.
    std::optional<MessageRow> row(std::int64_t id) const;
    // Whether the journal records the id for other messages than `sha256` only.
    bool storedOther(std::int64_t id, const std::string& sha256) const;
  };
  RecordedMessages recordedMessages() const;
  // Sets a damaged key store aside in keys/ and copies what can be read into a new one,
  // journalled; the sentence saying what was kept. Throws ArchiveError::keyStoreDamaged
  // (the store stays as it was) when no new store can be written.
  std::string repairDamagedKeyStoreLocked();
  // The damaged stores a repair set aside in the key store's folder, as "keys/<name>".
  static std::vector<std::string> keptAsideStores(const std::filesystem::path& keyStore);
  // The encrypted messages, not erased, whose keys the key store lacks (and does not list as
  // erased), ascending: among the `newest` newest, or all. Throws the databases' errors.
  std::vector<std::int64_t> encryptedMessagesWithoutKeys(std::optional<std::int64_t> newest) const;
  // Tells the person which messages the key store lacks keys of, and how to get them back.
  void noteMessagesWithoutKeys(bool everyMessage);
  // Journals (once) that the counted "message.ingested" entries never had their messages
  // stored, marks the catalog as checked and tells the person.
  void reconcileNeverCommittedIngestsLocked() VB_REQUIRES(writerMutex_);
  // A bulk import's settings of the full-text index (or the everyday ones), and the
  // everyday ones back at opening when an interrupted import left its own stored.
  void tuneSearchIndexForBulkInsertLocked(bool bulk) noexcept VB_REQUIRES(writerMutex_);
  void restoreEverydaySearchIndexLocked() noexcept VB_REQUIRES(writerMutex_);
  static constexpr const char* neverCommittedIngestsKey = "never_committed_ingest_entries";
  static constexpr const char* createdWithArchiveKey = "created_with_archive";
  // ".<name>.creating-<random>" beside a destination: where create() and convert() build a
  // new archive, so that the destination appears only complete. It carries a marker file
  // of ours, locked while the creation runs; leftovers of creations that died (marked, not
  // locked) are removed when the next creation for the same destination starts.
  class CreationFolder {
   public:
    // Removes the leftovers, then makes the folder and its marker. Throws the file
    // system's errors.
    explicit CreationFolder(const std::filesystem::path& destination);
    // Removes the folder unless it was moved into place.
    ~CreationFolder();
    CreationFolder(const CreationFolder&) = delete;
    CreationFolder& operator=(const CreationFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Renames the folder to `destination` and drops the marker. With replaceEmptyFolder an
    // empty folder there is replaced, else anything there refuses the move. Throws
    // ArchiveError::destinationNotEmpty, std::system_error.
    void moveTo(const std::filesystem::path& destination, bool replaceEmptyFolder);

    // Removes the hidden folders of creations for `destination` that no process runs any
    // more (see the class comment); the names of those removed.
    static std::vector<std::string> removeLeftovers(const std::filesystem::path& destination) noexcept;
    // Removes one such folder when it is one and no process runs its creation.
    static bool removeIfAbandoned(const std::filesystem::path& folder) noexcept;

   private:
    std::filesystem::path path_;
    fileio::FileDescriptor marker_;
    bool placed_ = false;
  };
  // A new archive in the empty folder `folder`: manifest, "archive.created" with the first
  // dictionary's digest, the first seal. Returned open.
  static std::unique_ptr<MailArchive> buildNew(const std::filesystem::path& folder, const std::string& name,
                                               const RetentionPolicy& policy, CompressionEffort effort);
  void writeManifestLocked();
  // Makes `next` the catalog (nothing for none) and publishes it to readers. The one it
  // replaces stays open for those still reading it; pass nothing first to set it aside
  // before its files move, then the new one.
  void adoptCatalog(std::unique_ptr<Catalog> next);
  // The published catalog for the concern classes that read without the writer and need
  // its connection (the integrity check).
  Catalog& publishedCatalog() const { return *publishedCatalog_.load(std::memory_order_acquire); }
  // Raises the minimum reader version (never lowers it) and rewrites the manifest;
  // a write failure is ignored.
  void raiseMinimumReaderVersion(std::int64_t required) noexcept;
  // Once the catalog's search index is in the layout this build writes, raises the format
  // version to the current one (rewriting the manifest and FORMAT.md), so that an earlier
  // version, which would add rows in its own layout, opens the archive read-only only. An
  // index still in an older layout leaves the version as it is. A write failure is logged.
  void raiseFormatVersionWithSearchIndex() noexcept;
  // Writes FORMAT.md when its text differs from this build's; a failure is logged.
  void refreshFormatDocument() noexcept;
  void configureTimestampAuthorities();
  // Moves a user and password that an older archive's authority setting carries into the
  // process's credential store, and records the setting without them; leaves the setting
  // as it is when there is no store or it refuses. Never throws.
  void moveTimestampCredentialsOutLocked();
  // Temporary files of atomic writes that a killed process left behind (those in keys/
  // and packs/, key material and mail, are overwritten before they go), and the hidden
  // folders of creations of this folder's name that died; noted for journalRemovedLeftoversLocked.
  void removeLeftoverTemporaryFiles() noexcept;
  // The hidden folders of this archive's conversions that a crash left (each holds keys and
  // mail of this archive): the catalog names them while a conversion runs. Removed, noted.
  void removeConversionLeftoversLocked() noexcept VB_REQUIRES(writerMutex_);
  // Journals what the two above removed, once the journal is open for writing.
  void journalRemovedLeftoversLocked() VB_REQUIRES(writerMutex_);
  static constexpr const char* runningConversionsKey = "running_conversions";
  // Adds or removes a conversion's hidden folder in the catalog's list (see above); a
  // failure is logged: the conversion itself does not depend on it.
  void noteRunningConversionLocked(const std::filesystem::path& building, bool running) noexcept
      VB_REQUIRES(writerMutex_);
  std::vector<std::string> removedLeftovers_;

  // Dictionaries (MailArchiveDictionaries.cpp)
  void prepareDictionary();
  // Journals a new dictionary's number and SHA-256.
  void journalDictionary(std::uint16_t id, const std::string& sha256);

  // Functions named "…Locked" expect the caller to hold writerMutex_.

  // Message ids (MailArchiveMessageIDs.cpp), with the writer held.
  // Counts the ids that recovery lines of the pack `fromPack` and those above it name as
  // handed out. Throws nothing for a missing or unreadable index.
  void noteUncommittedMessageIDsLocked(std::int64_t fromPack) VB_REQUIRES(writerMutex_);
  // The id for a new message: above the catalog's rows and above every id a record, a
  // recovery line or a content key may already name without a catalog row. It counts as
  // handed out from now on, whether or not the message's row ever commits.
  std::int64_t handOutMessageIDLocked() VB_REQUIRES(writerMutex_);

  // Ingest (MailArchiveIngest.cpp)
  // The prepared message, or nothing with `failure` saying why.
  std::optional<PreparedMessage> prepareOrFail(const SourceMessage& source, IngestOutcome& failure);
  // The same without a copy of the message, as prepareTakingBytes.
  std::optional<PreparedMessage> prepareTakingBytesOrFail(SourceMessage& source, IngestOutcome& failure);
  // Never throws: every failure is IngestOutcome::failed.
  IngestOutcome commitHoldingWriter(const PreparedMessage& prepared, std::int64_t folderID,
                                    const std::optional<RetentionClass>& retentionClass) noexcept VB_REQUIRES(writerMutex_);
  IngestOutcome commitLocked(const PreparedMessage& prepared, std::int64_t folderID,
                             const std::optional<RetentionClass>& retentionClass) VB_REQUIRES(writerMutex_);
  FolderDescription folderDescriptionLocked(std::int64_t folderID) VB_REQUIRES(writerMutex_);
  // After a catalog batch (or a part of it) was rolled back: forgets the folder
  // descriptions, the entries still waiting for their bytes but the first `keptIngests`
  // (written before the part rolled back), and the queued solid-block members whose rows
  // went with it.
  void forgetRolledBackRowsLocked(std::size_t keptIngests = 0) VB_REQUIRES(writerMutex_);
  // Inside a catalog batch, after the transaction body of message `id` failed part-way:
  // removes the rows it wrote, its words when they were indexed, and the blob references it took.
  void forgetUnfinishedMessageLocked(std::int64_t id, const std::vector<std::int64_t>& retainedBlobs, bool indexed)
      VB_REQUIRES(writerMutex_);
  // The message's row when it was kept without its text (by a rebuild that could not read
  // its record or its key) and is not erased: a copy of it stored now restores it.
  std::optional<MessageRow> rowWithoutTextLocked(std::int64_t id) VB_REQUIRES(writerMutex_);
  // The content key the store holds for a message; nothing when it holds none or it
  // cannot be read.
  std::optional<std::array<std::uint8_t, 32>> keptKeyLocked(std::int64_t id) VB_REQUIRES(writerMutex_);
  // "message.ingested" is journalled only once the message's bytes are on disk: at once
  // when they are, else (inside a catalog batch, or for a solid-block member) kept until
  // journalSynchronizedIngestsLocked, called after the storage was synchronised and before
  // the rows commit. So no entry tells of a message whose bytes a crash could take.
  void journalIngestLocked(const std::string& hash, AuditEntry::Details details, bool bytesOnDisk)
      VB_REQUIRES(writerMutex_);
  void journalSynchronizedIngestsLocked() VB_REQUIRES(writerMutex_);

  // Sealing, dictionaries and the solid-block queue, with the writer held.
  ChainSeal sealNowLocked() VB_REQUIRES(writerMutex_);
  void noteForDictionaryTrainingLocked(ByteView raw) noexcept VB_REQUIRES(writerMutex_);
  void retrainDictionaryLocked() VB_REQUIRES(writerMutex_);
  void enqueueSolidMemberLocked(PendingSolidMember member) VB_REQUIRES(writerMutex_);
  std::int64_t flushSolidBlockLocked() VB_REQUIRES(writerMutex_);
  // The solid-block queue's writer: the block into a pack, its members' recovery lines
  // (on disk before the rows unless a catalog batch is open) and their rows' locations.
  void writeSolidBlockLocked(const Bytes& container, const SolidBlock::EncodedBlock& encoded,
                             const std::vector<PendingSolidMember>& members) VB_REQUIRES(writerMutex_);
  // Organisation (MailArchiveOrganisation.cpp), with the writer held.
  void changeOrganisationLocked(const OrganisationChange& change) VB_REQUIRES(writerMutex_);
  // The active tag rules on a newly stored message, on behalf of "rule"; a failure is logged.
  void applyTagRules(std::int64_t messageID, const PreparedMessage& prepared) noexcept VB_REQUIRES(writerMutex_);
  // Creates or recolours the tag and links the messages, journalled on behalf of `by`.
  ArchiveTag applyTagLocked(const std::string& name, const std::string& colour, const std::vector<std::int64_t>& ids,
                            const std::string& by) VB_REQUIRES(writerMutex_);

  // Holds (MailArchiveHolds.cpp)
  // Stores the hold, links the messages and journals "hold.placed" (with `extraDetails`
  // added, replacing a usual detail of the same key), recoverably: see changeHoldLocked.
  // Journals the criteria search a hold's placing or reapplying ran ("search.performed",
  // as every search is recorded), with its number of hits.
  void journalHoldSearchLocked(const HoldCriteria& criteria, std::int64_t hits) VB_REQUIRES(writerMutex_);
  void placeHoldLocked(const LegalHold& hold, const std::vector<std::int64_t>& ids,
                       const AuditEntry::Details& extraDetails) VB_REQUIRES(writerMutex_);
  // The details of a "hold.placed" entry: the hold, with its criteria, and how many
  // messages it covered.
  static AuditEntry::Details holdPlacedDetails(const LegalHold& hold, std::int64_t messages);
  // The catalog change and the journal entry of placing or releasing a hold, in one
  // transaction, recorded as pending beforehand so that a reopen after a crash between
  // the entry and the commit completes the change.
  void changeHoldLocked(const LegalHold& hold, AuditAction action, const std::function<void()>& catalogChange,
                        const AuditEntry::Details& details) VB_REQUIRES(writerMutex_);
  void applyMatchingHolds(std::int64_t messageID, const PreparedMessage& prepared, std::int64_t folderID) VB_REQUIRES(writerMutex_);

  // Retention (MailArchiveRetention.cpp)
  // The rows' changes and their "retention.applied" entry (subject `subject`) in one
  // transaction, recorded as pending beforehand, as a hold's change is: a reopen after a
  // crash between the entry and the commit completes the changes, and one before the entry
  // drops them. A rebuild without this catalog gives messages the classes the entry lists,
  // so the catalog never shows a class the journal does not.
  void changeRetentionLocked(const std::string& subject, const std::vector<RetentionChange>& changes,
                             const AuditEntry::Details& details) VB_REQUIRES(writerMutex_);
  std::optional<std::string> completeInterruptedRetentionLocked() VB_REQUIRES(writerMutex_);
  // A policy save journals the new policy before archive.json is written, recorded as
  // pending beforehand: a reopen after a crash between the two writes archive.json as the
  // journal records it, and one before the entry drops the save.
  std::optional<std::string> completeInterruptedPolicySaveLocked() VB_REQUIRES(writerMutex_);

  // Solid blocks, reading
  MessageRow settled(const MessageRow& row);
  Bytes solidMember(std::int64_t index, const PackLocation& location);
  // The message's record opened and decompressed: with `key` where one is given (a key of
  // a backup not yet merged), else with the key store's.
  Bytes decodedRecordPayload(const MessageRow& row, const PackLocation& location,
                             const std::optional<std::array<std::uint8_t, 32>>& key = std::nullopt);

  // Blobs and packs (MailArchiveBlobs.cpp)
  // The catalog's current pack while it can take appends, else (sealed in the catalog or
  // write-protected on disk) a new pack above every pack file, made current.
  std::int64_t appendablePackIDLocked() VB_REQUIRES(writerMutex_);
  std::int64_t nextPack(std::int64_t needed) VB_REQUIRES(writerMutex_);
  RecoveryIndex* currentRecoveryIndex(std::int64_t packID) VB_REQUIRES(writerMutex_);
  std::int64_t commitBlob(const PreparedBlob& blob) VB_REQUIRES(writerMutex_);
  // fsync of the open pack and recovery index when something was written since the last.
  void synchronizeStorageLocked() VB_REQUIRES(writerMutex_);
  // Brings the open recovery index to disk and closes it; the next write opens one again.
  void closeRecoveryIndexLocked() VB_REQUIRES(writerMutex_);

  // Reading (MailArchiveRead.cpp)
  // The message's content key. Throws ArchiveError::erased when the erasure register lists
  // the message, else ArchiveError::keyUnreadable when the key store cannot give the key:
  // it is missing, on a damaged page, or does not unwrap.
  std::array<std::uint8_t, 32> messageKey(std::int64_t messageID);
  // Whether a key-store lookup failed for damage of the key store (a damaged page, a key
  // that does not unwrap) rather than for a fault of the moment.
  static bool isKeyStoreDamage(const std::exception& error);
  // A blob record's payload, opened with the blob's own key where the record is encrypted.
  Bytes decryptedBlobPayload(const std::string& hash, const RecordFlags& flags, Bytes payload);
  // A blob's stored bytes as the message carries them: re-encoded with the blob's recipe
  // where it has one. A recipe that cannot be read fails the read as a corrupt record
  // naming the blob, never handing out the decoded bytes in place of the encoded text.
  static Bytes blobText(const std::string& hash, const std::optional<std::string>& recipe, Bytes stored);
  // Whether the erasure register holds every message the catalog lists as citing the blob
  // (and there is one): only then is a missing blob key an erasure, else damage.
  bool isErasedBlob(const std::string& hash);

  // For the commit's duplicate branch: a recovery line for the new mailbox of a message
  // already stored, pointing at its existing record, so that a rebuild gives the message
  // this mailbox too. Writes nothing for a message whose record is still queued for a
  // solid block. Throws the recovery index's write error.
  void recordDuplicateMembership(std::int64_t messageID, std::int64_t folderID, std::optional<std::int64_t> uid,
                                 const MessageFlagSet& flags, std::optional<Date> internalDate) VB_REQUIRES(writerMutex_);

  // Records management, with the writer held.
  // The erasure of the messages a pending erasure names, written in an order a reopen can
  // finish (MailArchiveErasure.cpp); the number of blob keys destroyed.
  struct PendingErasure;
  // The moment an erasure stops waiting for readers to let go of the key store's and the
  // catalog's files: one for all the erasures of one call.
  using ReadersGoneBy = std::chrono::steady_clock::time_point;
  ReadersGoneBy erasureReaderDeadline() const { return std::chrono::steady_clock::now() + erasureReaderWait_; }
  std::int64_t eraseLocked(PendingErasure pending, ReadersGoneBy readersGoneBy) VB_REQUIRES(writerMutex_);
  // The row of a message that may be erased now. Throws ArchiveError (onLegalHold,
  // messageMissing, erased) and DisposalRefusal::shreddingUnavailable for a record stored
  // unencrypted.
  MessageRow checkErasableLocked(std::int64_t messageID) VB_REQUIRES(writerMutex_);
  // What destroying the content of messages did, and what held it up.
  struct DestroyedContent {
    std::int64_t blobKeys = 0;              // blob keys destroyed
    std::vector<std::string> blobHashes;    // of the blobs no message uses any more
    // Blobs no row references whose keys stay, since a message kept without its text may
    // cite them (keptFor names those messages); a later erasure takes them once it can tell.
    std::vector<std::string> heldBackHashes;
    std::vector<std::int64_t> keptFor;
    std::vector<Bytes> wrappedForms;        // the destroyed keys as the key store held them
    // Set when former bytes are still in files (`heldIn` names them): not finished.
    std::optional<ArchiveError::ErasureHoldup> holdup;
    // Folders where an earlier version left copies of the key store that are no longer
    // there: the erasure is confirmed, and said not to be finished.
    std::vector<std::string> outOfReach;
    std::string outOfReachFolders() const;  // joined with " and "
    std::vector<std::string> heldIn;
    void heldUp(ArchiveError::ErasureHoldup why, const std::string& file);
    ArchiveError notFinished(const std::vector<std::int64_t>& ids) const;
  };
  // Destroys keys, the columns in `catalog` and unused blob keys of the messages, leaving
  // out what is already done.
  DestroyedContent destroyContentLocked(Catalog& catalog, const std::vector<std::int64_t>& ids,
                                        const std::string& reason, const std::string& requester,
                                        ReadersGoneBy readersGoneBy) VB_REQUIRES(writerMutex_);
  // Reaches the copies the archive keeps beside its catalog and key store: a rebuild's old
  // catalogs are shredded; the damaged stores a key-store repair set aside (in "keys", or
  // beside the archive folder where earlier versions moved them) are cleared of every
  // erased message's key and every destroyed blob key. Names them in `report`, the
  // erasure's confirming journal entry, and notes in `destroyed` a copy it could not clear.
  // Never throws.
  void reachKeptCopiesLocked(AuditEntry::Details& report, DestroyedContent& destroyed) VB_REQUIRES(writerMutex_);
  // Adds to `keyCopies` the copies an earlier version moved out beside the archive folder,
  // where its journal says they were put; those no longer there whose folder is gone too go
  // to destroyed.outOfReach.
  void reachCopiesMovedOutLocked(std::vector<std::pair<std::filesystem::path, std::string>>& keyCopies,
                                 DestroyedContent& destroyed) VB_REQUIRES(writerMutex_);
  void reachKeptCopiesLocked(AuditEntry::Details& report) VB_REQUIRES(writerMutex_);
  // The part of reachKeptCopiesLocked that clears the key store's copies.
  void clearKeyStoreCopiesLocked(AuditEntry::Details& report, DestroyedContent& destroyed) VB_REQUIRES(writerMutex_);
  // At a writable opening: clears the copies of the key store that hold erased keys no
  // erasure has cleared from them yet (moved into keys/ since), journalled and said.
  std::optional<std::string> clearKeyStoreCopiesAtOpenLocked() VB_REQUIRES(writerMutex_);
  // At a writable opening: erasures the key store's register records and neither the
  // journal nor the catalog does (their keys gone: a key store newer than the rest of an
  // archive put back whole) are journalled and marked, and said.
  std::optional<std::string> recordKeyStoreErasuresLocked() VB_REQUIRES(writerMutex_);
  // For a catalog rebuild, into its new catalog: completes and confirms every erasure the
  // journal names as begun and never confirmed, whose pending record was lost with the old
  // catalog, so that no such message comes back: those begun in entries that `ground` takes.
  // The ids of each, joined with commas.
  std::vector<std::string> completeJournalledErasuresLocked(Catalog& catalog, const JournalGround& ground)
      VB_REQUIRES(writerMutex_);
  // An erasure the journal confirms: when (its confirming entry), why and for whom.
  struct JournalledErasure {
    Date at;
    std::string reason;
    std::string requester;
    std::int64_t seq = 0;  // of the confirming entry
  };
  using JournalledErasures = std::map<std::int64_t, JournalledErasure>;
  // The messages whose erasure the journal confirms, by id. The journal is the record of
  // erasures: the catalog and the key store's register can be restored from an older copy,
  // or damaged. With `after`, only those confirmed after that position, read from the
  // journal's end; the whole journal when it holds no such position. `begun` receives the
  // messages of erasures begun and not confirmed (not finished yet). Only entries that
  // ground an erasure count: `ground`, else the opening's (JournalGround.h).
  JournalledErasures journalConfirmedErasures(const std::optional<JournalPosition>& after = std::nullopt,
                                              std::set<std::int64_t>* begun = nullptr,
                                              const JournalGround* ground = nullptr) const;
  // At a writable opening: the erasures the journal confirmed since the catalog last
  // looked that the catalog or the register does not show (a catalog, or the archive
  // without its journal, restored from a backup) are done again, in catalog and key store.
  // A damaged erasure register is built anew first (repairErasureRegisterLocked).
  std::optional<std::string> applyJournalledErasuresLocked() VB_REQUIRES(writerMutex_);
  std::optional<std::string> applyJournalledErasuresToCatalogLocked() VB_REQUIRES(writerMutex_);
  // Records in the catalog that it shows every erasure and hold the journal records so far
  // (once the opening applied them, while none is pending, the journal is not cut and no
  // retention change waits), so that the next opening looks only at what came after.
  void noteJournalSeenLocked() VB_REQUIRES(writerMutex_);
  // The catalog's marker of how far it reflects the journal: the journal's position it last
  // saw, and the digest of the erasures and holds it showed then (empty when written by an
  // earlier version).
  struct JournalMarker {
    JournalPosition position;
    std::string state;
  };
  // Its meta key keeps its first name: catalogs written before it held more than erasures.
  static constexpr const char* journalMarkerKey = "journal_erasures_seen";
  static std::optional<JournalMarker> journalMarker(const Catalog& catalog);
  static std::string journalledStateDigest(const Catalog& catalog);
  // The marker's position while the catalog still shows the erasures and holds it showed
  // when the marker was written; nullopt otherwise (an older copy put back, a marker set by
  // hand): the journal is then read from its start.
  std::optional<JournalPosition> trustedJournalMarker(const Catalog& catalog) const;
  // A journal shorter than the marker records, or without the entry the marker names.
  struct JournalShortfall {
    std::int64_t recordedSeq = 0;  // the entry the catalog, or a seal, saw last
    std::int64_t journalSeq = 0;   // the journal's last entry now
    bool replaced = false;         // long enough, but its entry there is another
    // The entry from which the chain does not verify, after the one the catalog saw:
    // entries from elsewhere added.
    std::optional<std::int64_t> splicedAt;
    // Seal files signing entries the journal does not hold, by number (joined).
    std::string seals;
    ArchiveError error() const;
    // In a few words, for the entries and outcomes of a merge or conversion of the archive.
    std::string summary() const;
  };
  std::optional<JournalShortfall> journalShortfall(const Catalog& catalog) const;
  // Where a record of the journal ends, and the seal files it holds.
  struct JournalRecordEnd {
    AuditJournal::Prefix journal;
    std::vector<std::int64_t> sealFiles;
    static JournalRecordEnd of(const JournalFacts& verified);
    friend bool operator==(const JournalRecordEnd&, const JournalRecordEnd&) = default;
  };
  // What one reading of the journal at an opening finds, against the catalog's marker and
  // the seal files.
  struct JournalReading : JournalFacts {
    bool markerFound = false;    // the marker's entry is there, with its hash
    bool markerChained = false;  // and the chain verifies up to it
    bool tookUp = false;         // it read on from the facts it was given, not from the start
    // The seals of the seal files, as Sealer::allSeals gives them, when they were read.
    std::vector<ChainSeal> seals;
    // Where the record beside the journal ends, when the reading took up from it.
    std::optional<JournalRecordEnd> recordEnd;
  };
  // Reads the journal from `from` (its record, or an earlier reading), where the journal
  // still holds that place and `from` answers for every entry asked about before it;
  // otherwise from its start. The same answer either way.
  JournalReading readJournal(const std::optional<JournalMarker>& marker, const std::vector<ChainSeal>& seals,
                             const JournalFacts* from) const;
  // The seal files, and the journal read against them, each from `from` or else from the
  // record beside the journal, where that answers as reading them all would.
  JournalReading readJournalAndSeals(const std::optional<JournalMarker>& marker,
                                     const JournalFacts* from = nullptr) const;
  // The journal's facts as it is now: those the opening read, and what was added since.
  JournalFacts journalFactsNow() const;
  // At a writable opening and closing: records a verified reading beside the journal, unless
  // the record already ends there with the same seal files. A failure is only logged: the
  // next opening reads more.
  void recordJournalFacts(const JournalFacts& facts) noexcept;
  // Brings the record beside the journal up to what the journal holds now, reading only what
  // followed the opening's reading. A failure is only logged under `category`.
  void bringJournalRecordUpToDateLocked(const char* category) noexcept;
  // The seal files that sign entries this journal does not hold (past its end, or other
  // entries), except those a rebuild took it without; and, in `interrupted`, those whose
  // signed entry is here but whose own "chain.sealed" entry is not.
  // A seal a rebuild took the journal without counts as settled only where a seal of the
  // archive's key signs the entry that says so, or one after it.
  std::vector<ChainSeal> sealsTheJournalLacks(const JournalReading& reading, const std::vector<ChainSeal>& seals,
                                              std::vector<ChainSeal>* interrupted = nullptr) const;
  bool settledUnderSeal(const JournalReading& reading, std::int64_t settlingSeq) const;
  // One reading of the journal against the catalog's marker and the seal files: what it
  // found amiss, and which of its entries may ground an act that lets mail go.
  struct JournalAssessment {
    JournalReading reading;
    std::optional<JournalShortfall> shortfall;
    std::vector<ChainSeal> interrupted;  // seals whose "chain.sealed" entry is missing
    JournalGround ground;
  };
  JournalAssessment assessJournal(const std::optional<JournalMarker>& marker,
                                  const JournalFacts* from = nullptr) const;
  // For a rebuild, which takes the journal as it is: names in its entry the seal files that
  // sign entries the journal lacks, which later openings then no longer hold against it.
  void noteSealsLeftBehind(AuditEntry::Details& details) const;
  // At an opening: notes a journal cut, replaced or spliced against the catalog's marker or
  // the seal files (then nothing is erased, released, disposed of or sealed) and says so.
  // Writes the "chain.sealed" entry of a seal interrupted before it.
  std::optional<std::string> checkJournalAnchorLocked() VB_REQUIRES(writerMutex_);
  // The stored messages the journal records that the catalog lacks; `otherEntries` when the
  // journal holds entries another copy's or past a break, which may name that copy's imports.
  std::optional<std::string> noteMessagesTheCatalogLacksLocked(const JournalReading& reading, bool otherEntries)
      VB_REQUIRES(writerMutex_);
  // Writes the "chain.sealed" entries of seals interrupted before them, and says so.
  std::optional<std::string> journalInterruptedSealsLocked(const std::vector<ChainSeal>& seals)
      VB_REQUIRES(writerMutex_);
  // At a writable opening: the holds the journal records placed or released that the
  // catalog does not show so are placed or released in it, and said.
  std::optional<std::string> applyJournalledHoldsLocked() VB_REQUIRES(writerMutex_);
  // At a writable opening: retention classes or dates the journal records recomputed since
  // the catalog last looked hold back every disposal until they are recomputed again.
  std::optional<std::string> noteUnsettledRetentionLocked() VB_REQUIRES(writerMutex_);
  // At an opening: archive.json's policy held to the policy the journal last records. A
  // difference (archive.json put back from a backup) is said, and holds back disposal and
  // every recomputation of classes and dates until the policy is saved again.
  std::optional<std::string> checkJournalledPolicyLocked() VB_REQUIRES(writerMutex_);
  // The catalog's note of the policy the journal last records and the journal's position
  // it was read to, so that an opening reads only what the journal gained since.
  static constexpr const char* journalledPolicyKey = "journalled_policy";
  void requirePolicyJournalledLocked() const VB_REQUIRES(writerMutex_);
  // Before an act that lets mail go: the journal read whole, its chain verified from its
  // first entry, holds and policy held to the catalog and archive.json. A checkpoint or a
  // catalog note that made the opening miss a hold or a policy is named in the journal and
  // the checkpoint removed; throws journalledHoldsNotApplied or policyNotJournalled.
  void requireFullReadAgreesLocked() const VB_REQUIRES(writerMutex_);
  // Throws while the catalog and the journal may disagree about what covers a message: a
  // cut journal, holds not applied, and for a disposal retention changes not applied.
  void requireJournalAgreesLocked(bool disposal) const VB_REQUIRES(writerMutex_);
  // For a read-only archive: whether a hold the journal records and the catalog does not
  // show as active covers the message.
  bool heldByJournal(std::int64_t messageID);
  // Journals a change of the signing key since the last seal ("policy.changed", subject
  // signingKeySubject, "to_key" the whole new key).
  void journalSigningKeyChangeLocked() VB_REQUIRES(writerMutex_);
  static constexpr const char* signingKeySubject = "seal-key";
  // Seals, except over a cut journal (logged): for the seals that follow what keeps mail.
  void sealUnlessJournalCutLocked() VB_REQUIRES(writerMutex_);
  // Seals the entry of a rebuild that took the journal as it is, and takes the journal
  // afresh: what the opening found amiss, and which entries ground an act that lets mail go.
  void sealAfterRebuildLocked() VB_REQUIRES(writerMutex_);
  // For a read-only archive, whose catalog cannot be changed: whether the journal records
  // the message as erased while the catalog does not show it (looked up at the first read).
  bool erasedByJournal(std::int64_t messageID) const;
  // Builds a damaged erasure register anew from what of it can be read, the journal's
  // erasures and `catalog`'s erased rows, and journals the repair; the entries it then holds.
  std::int64_t repairErasureRegisterLocked(const Catalog& catalog) VB_REQUIRES(writerMutex_);
  // An erased message whose key is in the key store again (a restored backup of it): its
  // id and the blobs its record cites, read with that key before it goes.
  struct ReturnedKey {
    std::int64_t messageID = 0;
    std::string reason;
    std::vector<std::string> citedBlobs;
  };
  // Destroys the returned keys again, with the keys of the cited blobs no message of
  // `catalog` uses, records the erasures in the register again and journals each. The
  // ids, joined with commas; empty when there were none. Throws the key store's and the
  // journal's errors; bytes a reader keeps in the key store's files go at the next erasure.
  std::string destroyReturnedKeysLocked(const std::vector<ReturnedKey>& returned, Catalog& catalog)
      VB_REQUIRES(writerMutex_);
  // The blobs that the records of messages kept without their text (no erasure, no
  // attachment rows: a pack or a key was missing) cite, read where they can be read now,
  // with the key store's keys or with `backupKey`; `unread` names those that cannot be.
  struct TextlessCitations {
    std::set<std::string> cited;
    std::vector<std::int64_t> unread;
  };
  using BackupKeyLookup = std::function<std::optional<std::array<std::uint8_t, 32>>(std::int64_t)>;
  TextlessCitations citationsOfMessagesWithoutText(const Catalog& catalog, const BackupKeyLookup& backupKey = {});
  // The blobs the erased messages cite: by their catalog rows, and by their records where
  // `backupKey` still opens them (a rebuilt catalog has no attachment rows of theirs).
  std::set<std::string> blobsCitedByErased(const std::set<std::int64_t>& erased, const BackupKeyLookup& backupKey,
                                           const RecordedMessages& recorded);
  // Of the blobs no row references (`unreferenced`), those whose keys may go now, the
  // others put in destroyed.heldBackHashes: no blob key goes that a message kept without
  // its text may still need.
  // Names in an erasure's journal entry the attachment keys it held back, and for whom.
  static void noteHeldBackKeys(AuditEntry::Details& report, const DestroyedContent& destroyed);
  std::vector<std::string> blobKeysNoLongerNeeded(const Catalog& catalog, const std::vector<std::string>& unreferenced,
                                                  DestroyedContent& destroyed);
  // At opening: the catalog's erased messages whose keys are back are erased again.
  std::optional<std::string> destroyReturnedKeysOfErasedLocked() VB_REQUIRES(writerMutex_);

  // Operations a crash interrupted, finished or undone when the archive opens for writing;
  // each gives the one line the person is told, or nothing when there was none.
  void completeInterruptedOperationsLocked() VB_REQUIRES(writerMutex_);
  // Tells the person that an interrupted operation stays recorded for the next opening.
  void noteFailedCompletion(const std::exception& e);
  // Completes every pending erasure; the ones that fail stay recorded and the first
  // failure is thrown after the others were completed.
  std::optional<std::string> completeInterruptedErasureLocked(ReadersGoneBy readersGoneBy) VB_REQUIRES(writerMutex_);
  // One pending erasure completed, or dropped when its journal entry was never written.
  std::string completePendingErasureLocked(const PendingErasure& pending, ReadersGoneBy readersGoneBy)
      VB_REQUIRES(writerMutex_);
  std::optional<std::string> completeInterruptedHoldLocked() VB_REQUIRES(writerMutex_);
  // A merge that never reached its "finished" entry: journals that it was interrupted.
  // Every message it stored is whole (see MergeWriter::asOneUnit); its rerun brings the rest.
  std::optional<std::string> completeInterruptedMergeLocked() VB_REQUIRES(writerMutex_);
  static constexpr const char* runningMergeKey = "running_merge";
  // Logs the line and keeps it for interruptedOperationNotices(); nothing for none.
  void noteInterruptedOperation(std::optional<std::string> notice);
  // The approved run both approvals share: journals "<run> approved", shreds each listed
  // message that still exists, is not erased, is still due (`stillDue`, when given) and is
  // not held, counting the rest, in batches journalled as "<run> batch" (the ids) and
  // "<run> batch finished"; journals "<run> finished" and seals. `run` is "erasure" (a
  // data subject's request) or "disposal" (retention).
  DisposalResult shredApprovedLocked(const DisposalApproval& approval, AuditAction action, const std::string& subject,
                                     const std::string& run,
                                     const std::function<bool(const MessageRow&)>& stillDue,
                                     const CancellationToken& cancel) VB_REQUIRES(writerMutex_);


  std::filesystem::path folder_;

  // Declared first so that it is released last, after every component is closed.
  std::unique_ptr<ArchiveLock> writeLock_;

  mutable std::mutex manifestMutex_;
  ArchiveManifest manifest_;

  // The writers' catalog: replaced only through adoptCatalog, with the writer held once the
  // archive is open.
  std::unique_ptr<Catalog> catalog_;
  // What catalog() gives readers that hold no lock: catalog_, or while a rebuild swaps the
  // files, the catalog it replaces.
  std::atomic<Catalog*> publishedCatalog_{nullptr};
  // The catalogs rebuilds replaced, open until the archive goes, their side files left alone
  // on close (they belong to the new catalog by then).
  std::vector<std::unique_ptr<Catalog>> replacedCatalogs_;
  // While imports run: the catalog's checkpoints, off the batch commits (after catalog_,
  // so that it goes first). Holds a reference to catalog_'s connection; guarded by
  // writerMutex_, and gone before a rebuild replaces catalog_.
  std::unique_ptr<WALCheckpointer> importCheckpoints_;
  std::unique_ptr<PackStore> packs_;
  std::unique_ptr<AuditJournal> journal_;
  std::unique_ptr<Sealer> sealer_;
  std::unique_ptr<ContentKeyStore> keys_;
  bool madeKeyStore_ = false;  // this open made the key store (a new archive, or a merge's)
  std::optional<std::string> keyStoreRepair_;  // what this open's repair of a damaged key store kept
  // The erasure register was built anew at this open, which said so: a rebuild right after
  // it need not build it again.
  bool erasureRegisterRebuiltAtOpen_ = false;
  bool readOnly_ = false;
  std::chrono::milliseconds erasureReaderWait_{10000};  // ContentKeyStore::defaultReaderWait
  std::optional<std::string> newerFormatNotice_;
  StorageAccess storage_ = StorageAccess::writable;

  std::unique_ptr<DictionaryState> dictionaries_;

  // The last solid block read, decoded, is guarded by openBlockMutex_.
  mutable std::mutex openBlockMutex_;
  struct OpenBlock {
    std::int64_t packID = 0;
    std::int64_t offset = 0;
    Bytes plain;
  };
  std::optional<OpenBlock> openBlock_;

  // Everything below is guarded by writerMutex_, held by every operation that writes.
  mutable WriterMutex writerMutex_;
  // Imports between beginImport and endImport, and rebuilds waiting for them to end (see
  // the catalog's lifetime at the top); importsChanged_ is notified when either falls.
  std::int64_t importsRunning_ VB_GUARDED_BY(writerMutex_) = 0;
  std::int64_t rebuildsWaiting_ VB_GUARDED_BY(writerMutex_) = 0;
  std::condition_variable_any importsChanged_;
  std::int64_t entriesSinceSeal_ VB_GUARDED_BY(writerMutex_) = 0;
  // Set once the opening applied the journal's erasures to the catalog in use.
  bool journalErasuresApplied_ VB_GUARDED_BY(writerMutex_) = false;
  // Writes its blocks through writeSolidBlockLocked.
  std::unique_ptr<SolidBlockQueue> solidBlocks_;
  std::unique_ptr<RecoveryIndex> recoveryIndex_ VB_GUARDED_BY(writerMutex_);
  std::int64_t recoveryIndexPackID_ VB_GUARDED_BY(writerMutex_) = -1;
  std::map<std::int64_t, FolderDescription> folderDescriptions_ VB_GUARDED_BY(writerMutex_);
  // The highest message id handed out that the catalog may not hold (see MailArchiveMessageIDs.cpp).
  std::int64_t highestHandedOutMessageID_ VB_GUARDED_BY(writerMutex_) = 0;
  bool unsynchronizedWrites_ VB_GUARDED_BY(writerMutex_) = false;
  // "message.ingested" entries waiting for their bytes to be synchronised, in commit order.
  std::vector<std::pair<std::string, AuditEntry::Details>> unjournalledIngests_ VB_GUARDED_BY(writerMutex_);

  std::unique_ptr<TagRuleCache> tagRuleCache_;

  std::vector<std::string> interruptedOperationNotices_;
  // Messages the journal records as erased that a read-only catalog does not show so.
  mutable std::once_flag erasedByJournalOnce_;
  mutable std::set<std::int64_t> erasedByJournal_;
  // Holds the journal records as active that a read-only catalog does not show so.
  std::once_flag heldByJournalOnce_;
  std::vector<LegalHold> heldByJournal_;
  // Set at the opening: the journal found cut; holds applied; retention changes waiting.
  std::optional<JournalShortfall> journalCut_;
  // The entries that ground an act that lets mail go (JournalGround.h), as the opening found them.
  JournalGround journalGround_;
  // Whether the journal's whole chain verified at the opening: only then are its erasures
  // and releases carried out in the catalog.
  bool journalChainVerified_ = false;
  // The journal's facts as the opening read them, and where its record ends.
  // Mutable: a full reading before a destructive act that finds the record wrong replaces them.
  mutable std::optional<JournalFacts> journalAtOpening_;
  mutable std::optional<JournalRecordEnd> journalRecordedTo_;
  std::optional<JournalPosition> trustedMarkerAtOpening_;
  bool journalHoldsApplied_ = false;
  struct UnsettledRetention {
    bool reclassified = false;
    bool datesRecomputed = false;
    bool any() const { return reclassified || datesRecomputed; }
  };
  UnsettledRetention retentionUnsettled_;
  // The retention entry an opening completed the catalog change of: the catalog shows it.
  std::optional<std::int64_t> retentionCompletedAtOpening_;
  // The policy the journal last records and how archive.json's differs, when it does.
  struct UnjournalledPolicy {
    RetentionPolicy journalled;
    std::string differences;
  };
  std::optional<UnjournalledPolicy> policyUnjournalled_;
  std::int64_t neverCommittedIngests_ = 0;
  bool lockingUnsupported_ = false;
  std::optional<std::string> lockingUnsupportedReason_;
};

}  // namespace vb

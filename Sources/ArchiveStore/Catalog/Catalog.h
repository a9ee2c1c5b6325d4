#pragma once
// The archive's catalog (catalog.sqlite): the schema with its upgrades, the full-text
// index message_fts, and every operation on its tables. The catalog is an index over the
// packs and can be rebuilt from them.
//
// The operations open no transaction of their own, never write the audit journal and
// never check whether the archive is read-only: the archive core groups writes with
// inTransaction or a batch, refuses writes to a read-only archive and journals the act.
//
// One class, sectioned by concern; each section's member functions live in their own file:
//   opening, schema, settings, search index, transactions   CatalogSchema.cpp
//   packs, dictionaries, blobs                              CatalogStorage.cpp
//   messages, headers, attachments, full-text rows          CatalogMessages.cpp
//   accounts, folders, IMAP sync state                      CatalogAccounts.cpp
//   mailbox membership, pending fetches                     CatalogMembership.cpp
//   tags, notes, smart folders, holds                       CatalogOrganisation.cpp
//   tag rules                                               CatalogTagRules.cpp
//   statistics and reports                                  CatalogStats.cpp
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ArchiveStore/Catalog/CatalogRows.h"
#include "ArchiveStore/Catalog/SQLCondition.h"
#include "ArchiveStore/Catalog/SmartFolder.h"
#include "ArchiveStore/Search/TagRule.h"
#include "Compliance/LegalHold.h"
#include "ArchiveStore/Storage/PackError.h"  // PackLocation
#include "Foundation/SQLiteDatabase.h"
#include "Foundation/Bytes.h"
#include "Foundation/Date.h"
#include "Foundation/LocalizedMessage.h"
#include "MailFormats/Import/SourceMessage.h"  // MessageOrigin

namespace vb {

// A value a caller asked the catalog to store that it cannot store faithfully.
class CatalogError : public TranslatableError {
 public:
  enum class Kind {
    invalidValue,               // a negative count or size, a pack number below 1, …
    dictionaryNumbersExhausted  // the next dictionary number would not fit in 16 bits
  };
  static CatalogError invalidValue(std::string what, std::int64_t value);
  static CatalogError dictionaryNumbersExhausted();

  Kind kind;

 private:
  CatalogError(LocalizedMessage message, Kind k) : TranslatableError(std::move(message)), kind(k) {}
};

class Catalog {
 public:
  // ===================================================================================
  // MARK: Opening, settings, change tracking, search index, transactions, import log
  // (CatalogSchema.cpp)
  // ===================================================================================

  static constexpr int schemaVersion = 3;

  // Opens catalog.sqlite at path. Writable: creates what is missing and upgrades the
  // schema. Read-only: changes nothing and only looks at what the file has.
  Catalog(const std::filesystem::path& path, bool readOnly);
  // For an archive kept where nothing can be written: a read-only connection, falling back
  // to an immutable open (SQLiteDatabase::reading).
  static std::unique_ptr<Catalog> readingFrom(const std::filesystem::path& path, bool mediumIsReadOnly);
  ~Catalog();
  Catalog(const Catalog&) = delete;
  Catalog& operator=(const Catalog&) = delete;

  // The connection, for callers that run SQL of their own.
  SQLiteDatabase& db() const { return *db_; }

  // message_fts exists and can be used; search uses the full-text index only when true.
  bool supportsFTS() const { return supportsFTS_; }
  // message_fts was declared with contentless_delete.
  bool contentlessDelete() const { return contentlessDelete_; }
  bool supportsHeaderIndex() const { return supportsHeaderIndex_; }
  // message_fts exists but this SQLite cannot use its definition (written by a newer
  // SQLite). The catalog then runs without full-text search; the index has to be rebuilt
  // (or the archive opened with a newer SQLite) before it is used again.
  bool searchIndexUnusable() const { return searchIndexUnusable_; }
  std::int64_t batchDepth() const { return batchDepth_; }

  // Settings. metaValue never throws: a failing read looks like an absent key.
  std::optional<std::string> metaValue(const std::string& key) const;
  void setMeta(const std::string& key, const std::string& value);

  // Change tracking: the generation rises when a message is erased or the catalog rebuilt;
  // the fingerprint is "<generation>:<highest message id>". Never throws.
  void bumpMutationGeneration();
  std::string contentFingerprint() const;

  // Creates message_fts from the first definition SQLite accepts; never throws.
  void createSearchIndex() noexcept;
  void optimizeSearchIndex();
  void removeFromIndex(std::int64_t messageID);
  // Removes a message_fts this SQLite cannot use (searchIndexUnusable), which not even DROP
  // TABLE can remove, so that erased messages leave no words behind in it and a rebuild can
  // create a fresh index. Does nothing otherwise. Runs in the caller's transaction.
  void discardUnusableSearchIndex();

  // Inside a batch the body joins the batch's transaction; otherwise it runs in a
  // transaction of its own.
  template <typename Body>
  auto inTransaction(Body&& body) -> std::invoke_result_t<Body&> {
    if (batchDepth_ >= 1) return body();
    return db_->transaction(std::forward<Body>(body));
  }
  // An outer transaction many stores share. Batches nest by count.
  void beginBatch();
  void commitBatch();
  void rollbackBatch() noexcept;

  // The import log.
  std::int64_t beginIngest(const std::string& source);
  void finishIngest(std::int64_t id, std::int64_t added, std::int64_t duplicates, std::int64_t failed,
                    std::int64_t bytesIn, std::int64_t bytesOut, const std::optional<std::string>& note);

  // ===================================================================================
  // MARK: Packs, dictionaries, blobs (CatalogStorage.cpp)
  // ===================================================================================

  struct PackEntry {
    std::int64_t id = 0;
    std::string name;
    std::optional<std::string> sha256;
    std::int64_t bytes = 0;
    std::optional<Date> sealed;
    bool immutable = false;
    friend bool operator==(const PackEntry&, const PackEntry&) = default;
  };

  struct BlobEntry {
    std::int64_t id = 0;
    PackLocation location;
    std::uint16_t flags = 0;
    std::uint16_t dictID = 0;
    std::optional<std::string> recipe;
    friend bool operator==(const BlobEntry&, const BlobEntry&) = default;
  };

  // The largest dictionary, in bytes.
  static constexpr std::size_t maximumDictionarySize = 32768;

  // "%08d.pack".
  static std::string packFileName(std::int64_t id);

  // Registers pack id (>= 1); a pack already registered keeps its row. Gives the id.
  std::int64_t registerPack(std::int64_t id);
  void markPackSealed(std::int64_t id, const std::string& sha256, std::int64_t bytes, bool immutable);
  std::vector<PackEntry> packs();
  // meta current_pack; 1 when absent or not a decimal number. Never throws.
  std::int64_t currentPackID() const;
  void setCurrentPack(std::int64_t id);

  // Stores a dictionary under the next number above the largest; refuses a number above
  // 65,535, since records carry dictionary numbers in 16 bits.
  std::uint16_t storeDictionary(const Bytes& bytes, std::int64_t samples);
  // Nothing for 0 (no query), for an unknown number and for a row without blob bytes.
  std::optional<Bytes> dictionary(std::uint16_t id);
  std::int64_t dictionaryCount();

  std::optional<BlobEntry> blob(const std::string& hash);
  // Inserts a blob row with refcount 0; a hash already stored fails on its uniqueness.
  std::int64_t insertBlob(const std::string& hash, const std::optional<std::string>& contentHash,
                          const PackLocation& location, std::uint16_t flags, std::uint16_t dictionaryID,
                          const std::optional<std::string>& recipe, std::int64_t encodedSize);
  void retainBlob(std::int64_t id);
  // Down by one, never below 0; the row stays.
  void releaseBlob(std::int64_t id);

  // ===================================================================================
  // MARK: Messages, headers, attachments, full-text rows (CatalogMessages.cpp)
  // ===================================================================================

  // Everything the catalog stores about a message apart from its id, its reception time
  // and its erasure marks. An aggregate: fill it with designated initializers.
  struct MessageInsert {
    std::string sha256{};
    std::optional<std::string> messageID{};
    std::optional<std::string> threadKey{};
    std::string subject{};
    std::string subjectNormalized{};
    std::optional<std::string> fromName{};
    std::optional<std::string> fromAddress{};
    std::optional<std::string> fromDomain{};
    std::string toAddresses{};
    std::string ccAddresses{};
    std::string participants{};
    std::optional<Date> sentAt{};
    std::optional<Date> internalAt{};
    std::int64_t size = 0;
    std::int64_t storedSize = 0;
    std::int64_t attachmentCount = 0;  // also sets has_attachments
    std::optional<PackLocation> location{};
    MessageOrigin origin = MessageOrigin::received;
    std::optional<std::string> originSource{};
    std::uint16_t recordFlags = 0;
    std::uint16_t dictionaryID = 0;
    std::string retentionClass = "business";
    std::optional<Date> expiresAt{};
    std::optional<std::string> inReplyTo{};
    std::optional<std::string> references{};
    std::string snippet{};
  };

  struct BlobReference {
    std::int64_t id = 0;
    std::string hash;
    std::int64_t refcount = 0;
    friend bool operator==(const BlobReference&, const BlobReference&) = default;
  };

  struct SharedAttachment {
    MessageRow message;
    std::optional<std::string> filename;
  };

  // Limits of the header index (characters are grapheme clusters).
  static constexpr int maximumIndexedHeaders = 500;
  static constexpr int maximumHeaderNameLength = 200;
  static constexpr int maximumRepeatsOfAHeader = 50;
  static constexpr int maximumHeaderValueLength = 500;
  // Header names whose values are not indexed (kept with an empty value).
  static bool isSignatureHeader(std::string_view lowercasedName);

  // A placeholder row that gives the message its id before any record is written.
  std::int64_t reserveMessage(const std::string& sha256);
  // Fills a reserved row; gives the id it was given.
  std::int64_t completeMessage(std::int64_t id, const MessageInsert& message);
  std::int64_t insertMessage(const MessageInsert& message);
  void attachSolidRecord(std::int64_t messageID, const PackLocation& location, std::int64_t member,
                         std::int64_t storedSize, std::uint16_t flags, std::uint16_t dictionaryID);
  // Deletes the row only while it is a placeholder.
  void discardReservation(std::int64_t id);
  std::int64_t sweepIncompleteMessages();

  // Header fields of the message's top-level header in original order, values decoded.
  void insertHeaders(const std::vector<std::pair<std::string, std::string>>& headers, std::int64_t messageID);
  std::int64_t insertAttachment(std::int64_t messageID, std::optional<std::int64_t> blobID,
                                const std::optional<std::string>& filename, const std::string& mimeType,
                                const std::string& section, std::int64_t sizeEncoded, std::int64_t sizeDecoded,
                                const std::optional<std::string>& contentHash, bool isInline,
                                const std::string& transferEncoding);
  std::vector<BlobReference> blobReferences(std::int64_t messageID);
  // The full-text row, each text widened by its German-folded variants; nothing without
  // full-text search.
  void indexText(std::int64_t messageID, const std::string& subject, const std::string& participants,
                 const std::string& body, const std::string& attachments);

  // Bumps the generation, blanks the message's personal columns, deletes its header rows
  // and its full-text row.
  void markErased(std::int64_t messageID, const std::optional<std::string>& reason);

  std::optional<std::int64_t> messageID(const std::string& forHash);
  std::optional<MessageRow> message(std::int64_t id);
  std::optional<MessageRow> message(const std::string& hash);
  std::vector<AttachmentRow> attachments(std::int64_t messageID);
  std::vector<SharedAttachment> messagesSharingAttachment(const std::string& contentHash,
                                                          std::int64_t excludingMessage, std::int64_t limit);
  std::int64_t sharedAttachmentCount(const std::string& contentHash);
  std::vector<std::string> headerNames(std::int64_t limit);

  // ===================================================================================
  // MARK: Accounts, folders and IMAP sync state (CatalogAccounts.cpp)
  // ===================================================================================

  // The mailbox label of one listed message.
  struct Filing {
    std::string name;  // the path of its current mailbox that sorts first
    std::int64_t others = 0;  // further current mailboxes
    std::set<std::string> flags;  // union of the IMAP flags of its current memberships
    friend bool operator==(const Filing&, const Filing&) = default;
  };

  struct FolderSyncState {
    std::optional<std::int64_t> uidValidity;
    std::optional<std::int64_t> uidNext;
    std::optional<std::int64_t> modSeq;
    friend bool operator==(const FolderSyncState&, const FolderSyncState&) = default;
  };

  // One entry of a by-mailbox breakdown.
  struct MailboxCount {
    std::string mailbox;
    std::int64_t count = 0;
    friend bool operator==(const MailboxCount&, const MailboxCount&) = default;
  };

  // Finds the account on the same server under the same user (renaming it to name when that
  // name is free) or else inserts or updates the account called name. Gives its id.
  std::int64_t upsertAccount(const std::string& name, const std::string& kind,
                             const std::optional<std::string>& host, const std::optional<std::string>& username,
                             const std::optional<std::string>& sourcePath);
  // The settings are stored as given and never parsed; an unknown name changes nothing.
  void saveAccountSettings(const std::string& name, const std::string& json);
  // Never throws: a failing read gives nothing.
  std::optional<std::string> accountSettings(const std::string& name) const noexcept;
  // Most recently collected first, never-collected accounts last, ties by name.
  std::vector<AccountRow> accounts();
  // Distinct unerased messages currently in any mailbox of the account.
  std::int64_t messageCount(std::int64_t accountID);

  // An existing mailbox keeps its delimiter and sync state. Gives the folder id.
  std::int64_t upsertFolder(std::int64_t accountID, const std::string& path, const std::string& delimiter);
  // Mailboxes of one account (or all) in path order, with their current unerased messages.
  std::vector<FolderRow> folders(std::optional<std::int64_t> accountID);
  std::vector<FolderRow> folderTree(std::optional<std::int64_t> accountID) { return folders(accountID); }
  // Absent values keep the stored ones; last_sync_at always becomes now.
  void updateFolderSyncState(std::int64_t folderID, std::optional<std::int64_t> uidValidity,
                             std::optional<std::int64_t> uidNext, std::optional<std::int64_t> highestModSeq);
  FolderSyncState folderSyncState(std::int64_t folderID) const;
  // Removed memberships keep their UID and count here.
  std::optional<std::int64_t> highestUID(std::int64_t folderID) const;
  // Messages without a current membership have no entry.
  std::unordered_map<std::int64_t, Filing> mailboxes(const std::vector<std::int64_t>& messageIDs);
  // Unerased messages per mailbox path among those the condition selects, most first. The
  // condition may refer to m (message), mf (current membership), f (folder) and a (account).
  // A negative limit means no limit.
  std::vector<MailboxCount> mailboxBreakdown(const SQLCondition& condition, std::int64_t limit);

  // ===================================================================================
  // MARK: Mailbox membership and pending fetches (CatalogMembership.cpp)
  // ===================================================================================

  // A pending UID is offered again while it was missed fewer times than this.
  static constexpr std::int64_t maximumFetchAttempts = 10;

  struct Membership {
    std::string folder;
    std::string account;
    std::string flags;  // system flags, sorted, joined by one space
    std::optional<std::int64_t> uid;
    std::optional<Date> addedAt;
    std::optional<Date> lastSeenAt;
    std::optional<Date> removedAt;
    bool isCurrent() const { return !removedAt.has_value(); }
    friend bool operator==(const Membership&, const Membership&) = default;
  };

  struct FolderPath {
    std::string folder;
    std::string account;
    std::string flags;
    std::optional<std::int64_t> uid;
    friend bool operator==(const FolderPath&, const FolderPath&) = default;
  };

  struct MembershipReconciliation {
    std::int64_t departed = 0;   // memberships newly marked removed
    std::int64_t returned = 0;   // removed memberships current again
    std::int64_t confirmed = 0;  // current memberships found present
    friend bool operator==(const MembershipReconciliation&, const MembershipReconciliation&) = default;
  };

  // The flags text stored for a set of flags: raw values sorted, joined by one space.
  static std::string flagsText(const MessageFlagSet& flags);

  // Records or refreshes a membership and makes it current. Without a sent time the
  // message's own is copied.
  void linkMessage(std::int64_t messageID, std::int64_t folderID, std::optional<std::int64_t> uid,
                   const MessageFlagSet& flags, std::optional<Date> sentAt);
  // Current memberships first, then by account name and path.
  std::vector<Membership> membership(std::int64_t messageID, bool includePast);
  std::vector<FolderPath> folderPaths(std::int64_t messageID);
  std::int64_t currentMembershipCount(std::int64_t folderID) const;

  void recordMissedUIDs(const std::set<std::int64_t>& uids, std::int64_t folderID,
                        std::optional<std::int64_t> uidValidity, Date at);
  // At most 500, lowest first, that may still be asked for under this UIDVALIDITY.
  std::vector<std::int64_t> pendingUIDs(std::int64_t folderID, std::optional<std::int64_t> uidValidity) const;
  std::int64_t pendingCount(std::int64_t folderID);
  void clearPendingUIDs(const std::set<std::int64_t>& uids, std::int64_t folderID);
  void clearAllPendingUIDs(std::int64_t folderID);
  // After a UIDVALIDITY change: every membership of the mailbox loses its UID, and its
  // pending list is emptied.
  void forgetUIDs(std::int64_t folderID);
  // Marks memberships whose UID the server no longer lists as removed, and removed ones it
  // lists again as current. Runs atomically.
  MembershipReconciliation reconcileMembership(std::int64_t folderID, const std::set<std::int64_t>& liveUIDs,
                                               Date at);

  // ===================================================================================
  // MARK: Tags, notes, smart folders and holds (CatalogOrganisation.cpp)
  // ===================================================================================

  // A name that differs from an existing tag's only in letter case updates that tag's colour.
  std::int64_t upsertTag(const std::string& name, const std::string& colour, Date at);
  // A link that exists keeps its first time and actor.
  void applyTag(std::int64_t tagID, std::int64_t messageID, const std::string& by, Date at);
  void removeTag(std::int64_t tagID, std::int64_t messageID);
  void deleteTag(std::int64_t tagID);
  void renameTag(std::int64_t tagID, const std::string& name, const std::string& colour);
  // Every tag with its number of unerased messages, by name ignoring case.
  std::vector<ArchiveTag> tags();
  std::vector<ArchiveTag> tags(std::int64_t messageID);
  // Messages without tags have no entry.
  std::unordered_map<std::int64_t, std::vector<ArchiveTag>> tags(const std::vector<std::int64_t>& messageIDs);

  std::int64_t addNote(std::int64_t messageID, const std::string& body, const std::string& author, Date at);
  void updateNote(std::int64_t id, const std::string& body, Date at);
  void deleteNote(std::int64_t id);
  // Oldest first.
  std::vector<MessageNote> notes(std::int64_t messageID);

  void saveSmartFolder(const SmartFolder& folder);
  void deleteSmartFolder(const std::string& id);
  // By position, then name ignoring case; rows that cannot be read are left out.
  std::vector<SmartFolder> smartFolders();
  // Only a count stored for exactly this fingerprint.
  std::optional<SmartFolderCount> cachedSmartFolderCount(const std::string& id, const std::string& fingerprint);
  // The stored count whatever its fingerprint, stale unless the fingerprint matches.
  std::optional<SmartFolderCount> lastSmartFolderCount(const std::string& id, const std::string& fingerprint);
  void storeSmartFolderCount(const std::string& id, const std::string& fingerprint, const SmartFolderCount& count);
  void invalidateSmartFolderCount(const std::string& id);

  // Releasing a hold is saving it again with releasedAt set.
  void saveHold(const LegalHold& hold);
  // Oldest first; rows whose payload cannot be read are left out (see storedHolds).
  std::vector<LegalHold> holds(bool activeOnly);
  // Every stored hold as id and payload, readable or not, oldest first: what HoldSet::read
  // needs to treat an unreadable hold as covering everything.
  std::vector<HoldSet::StoredHold> storedHolds();
  void applyHold(const std::string& holdID, const std::vector<std::int64_t>& messageIDs);
  // Every hold linked to the message, active or released.
  std::vector<std::string> holdIDs(std::int64_t messageID);
  void clearHold(const std::string& holdID);
  // Linked to at least one active hold.
  bool isOnHold(std::int64_t messageID);
  std::int64_t heldMessageCount();

  // ===================================================================================
  // MARK: Tag rules (CatalogTagRules.cpp)
  // ===================================================================================

  // Inserts the rule's row or, for an id that has one, replaces all but its created_at.
  void saveTagRule(const TagRule& rule);
  // Writes the rule's row whole, created_at included: a catalog being rebuilt.
  void replaceTagRule(const TagRule& rule);
  void deleteTagRule(const std::string& id);
  // By position, then name ignoring case; rows whose payload cannot be read are left out.
  // Throws the query's SQLiteError.
  std::vector<TagRule> tagRules() const;

  // ===================================================================================
  // MARK: Statistics and reports (CatalogStats.cpp)
  // ===================================================================================

  struct Stats {
    std::int64_t messages = 0;  // erased ones included
    std::int64_t erased = 0;
    std::int64_t attachments = 0;
    std::int64_t blobs = 0;
    std::int64_t originalBytes = 0;
    std::int64_t storedBytes = 0;
    std::int64_t blobStoredBytes = 0;
    std::int64_t blobOriginalBytes = 0;
    std::int64_t packs = 0;
    std::optional<Date> oldest;
    std::optional<Date> newest;
    std::int64_t deduplicatedMessages = 0;  // not set by stats()

    std::int64_t totalOriginal() const { return originalBytes; }
    std::int64_t totalStored() const { return storedBytes + blobStoredBytes; }
    double ratio() const;
    std::int64_t savedBytes() const;
    friend bool operator==(const Stats&, const Stats&) = default;
  };

  struct StoredFootprint {
    std::int64_t record = 0;
    std::int64_t attachments = 0;  // stored bytes of the distinct blobs used
    std::int64_t attachmentCount = 0;
    std::int64_t sharedCount = 0;  // of those, also used elsewhere
    std::int64_t sharedBytes = 0;
    std::int64_t total() const { return record + attachments; }
    std::int64_t uniqueToThisMessage() const { return record + (attachments - sharedBytes); }
    friend bool operator==(const StoredFootprint&, const StoredFootprint&) = default;
  };

  struct DuplicateFile {
    std::string contentHash;
    std::optional<std::string> filename;
    std::string mimeType = "application/octet-stream";
    std::int64_t size = 0;
    std::int64_t messageCount = 0;
    std::int64_t savedBytes() const;
    friend bool operator==(const DuplicateFile&, const DuplicateFile&) = default;
  };

  struct ContactSummary {
    std::string address;  // lower-cased
    std::optional<std::string> displayName;
    std::int64_t total = 0;
    std::int64_t fromThem = 0;
    std::int64_t toThem = 0;
    std::int64_t withAttachments = 0;
    std::int64_t bytes = 0;
    std::optional<Date> firstSeen;
    std::optional<Date> lastSeen;
    std::vector<std::string> domains;  // at most 10, ascending
    friend bool operator==(const ContactSummary&, const ContactSummary&) = default;
  };

  struct FolderCount {
    std::string path;
    std::int64_t count = 0;
    friend bool operator==(const FolderCount&, const FolderCount&) = default;
  };

  Stats stats();
  // Mailbox links beyond the first of every message, removed links included.
  std::int64_t deduplicatedMessageCount();
  StoredFootprint storedFootprint(std::int64_t messageID);
  std::vector<DuplicateFile> duplicateAttachments(std::int64_t minimumCopies, std::int64_t limit);
  ContactSummary contactSummary(const std::string& address);
  std::vector<FolderCount> contactFolders(const std::string& address, std::int64_t limit);
  std::int64_t expiredMessageCount(Date asOf);

 private:
  explicit Catalog(std::unique_ptr<SQLiteDatabase> db);

  void migrate();
  void detectSearchCapabilities(bool readOnly);
  void addColumnIfMissing(const std::string& table, const std::string& column, const std::string& definition);
  // Whether statements on the existing message_fts work with this SQLite.
  bool searchIndexUsable();
  // A counter or number kept as meta text: optional "+" or "-", then decimal digits.
  static std::optional<std::int64_t> parseStoredInteger(std::string_view text);

  std::unique_ptr<SQLiteDatabase> db_;
  bool supportsFTS_ = false;
  std::int64_t batchDepth_ = 0;
  bool contentlessDelete_ = false;
  bool supportsHeaderIndex_ = false;
  bool searchIndexUnusable_ = false;
};

}  // namespace vb

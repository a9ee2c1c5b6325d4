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
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "ArchiveStore/Catalog/CatalogRows.h"
#include "ArchiveStore/Storage/PackError.h"  // PackLocation
#include "Compliance/Database/SQLiteDatabase.h"
#include "MailCore/Bytes.h"
#include "MailCore/Date.h"
#include "MailCore/LocalizedMessage.h"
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
    std::string sha256;
    std::optional<std::string> messageID;
    std::optional<std::string> threadKey;
    std::string subject;
    std::string subjectNormalized;
    std::optional<std::string> fromName;
    std::optional<std::string> fromAddress;
    std::optional<std::string> fromDomain;
    std::string toAddresses;
    std::string ccAddresses;
    std::string participants;
    std::optional<Date> sentAt;
    std::optional<Date> internalAt;
    std::int64_t size = 0;
    std::int64_t storedSize = 0;
    std::int64_t attachmentCount = 0;  // also sets has_attachments
    std::optional<PackLocation> location;
    MessageOrigin origin = MessageOrigin::received;
    std::optional<std::string> originSource;
    std::uint16_t recordFlags = 0;
    std::uint16_t dictionaryID = 0;
    std::string retentionClass;
    std::optional<Date> expiresAt;
    std::optional<std::string> inReplyTo;
    std::optional<std::string> references;
    std::string snippet;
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
  // MARK: Accounts, folders, membership, tags, notes, smart folders, holds, statistics
  // (their own files; declared in this section by their owner)
  // ===================================================================================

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

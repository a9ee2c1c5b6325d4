#pragma once
// The archive's catalog (catalog.sqlite): the schema with its upgrades, the full-text
// index message_fts, and every operation on its tables. The catalog is an index over the
// packs and can be rebuilt from them.
//
// The operations open no transaction of their own, never write the audit journal and
// never check whether the archive is read-only: the archive core groups writes with
// inTransaction or a batch, refuses writes to a read-only archive and journals the act.
// Reading operations are const; the archive hands out only a `const Catalog&`.
//
// One connection (CatalogConnection), one class per table group, composed here:
//   messages, headers, attachments, full-text rows          CatalogMessages
//   accounts, folders, sync state, membership, fetches      CatalogMailboxes
//   tags, notes, smart folders, holds                       CatalogOrganisation
//   statistics and reports                                  CatalogStats
// Catalog itself keeps the schema, the search index's upkeep, the import log
// (CatalogSchema.cpp) and the packs, dictionaries and blobs (CatalogStorage.cpp).
// A new table group is a class of its own deriving virtually from CatalogConnection,
// added to Catalog's bases.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ArchiveStore/Catalog/CatalogConnection.h"
#include "ArchiveStore/Catalog/CatalogMailboxes.h"
#include "ArchiveStore/Catalog/CatalogMessages.h"
#include "ArchiveStore/Catalog/CatalogOrganisation.h"
#include "ArchiveStore/Catalog/CatalogRows.h"
#include "ArchiveStore/Catalog/CatalogStats.h"
#include "ArchiveStore/Storage/PackError.h"  // PackLocation
#include "Foundation/Bytes.h"
#include "Foundation/Date.h"
#include "Foundation/SQLiteDatabase.h"

namespace vb {

class Catalog final : public CatalogMessages,
                      public CatalogMailboxes,
                      public CatalogOrganisation,
                      public CatalogStats {
 public:
  // ===================================================================================
  // Opening, schema, search index, import log (CatalogSchema.cpp)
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

  // Teaches a connection to a catalog what its search needs before anything reads the
  // index or runs a filter: the index's tokenizers "words" (the word rule, WordRule) and
  // "spelled" around it, which puts text in NFC and stores and asks every word under each of
  // its spellings (GermanFolding::spellings); "spellings", which reads earlier formats'
  // indexes through AccentFolding; and the SQL function spelling_match(text, typed, anchor),
  // 1 when the typed text stands in the text by the spelling rule (SpellingPattern; anchor is
  // a SpellingPattern::Anchor). Every catalog opened here has them; a connection of its own
  // (the SQL console) is given them with this. Throws SQLiteError.
  static void teachSpelling(SQLiteDatabase& db);

  // Creates message_fts from the first definition SQLite accepts; never throws. Made over
  // stored messages, the index counts as partial (searchIndexPartial) until
  // markSearchIndexWhole.
  void createSearchIndex() noexcept;
  // Records that message_fts now holds every stored message. Throws the catalog's SQLiteError.
  void markSearchIndexWhole();
  void optimizeSearchIndex();
  // Gives the file's free pages back to the file system (VACUUM) once they make up a
  // noticeable share of it, as the end of a bulk import leaves them (the index's old
  // segments); true when it did. Secure deletion zeroes every page as it is freed, so the
  // pages that stay free hold nothing meanwhile. Runs outside any transaction. Throws the
  // catalog's SQLiteError; the catalog is then as before.
  bool giveBackFreePages();

  // The import log.
  std::int64_t beginIngest(const std::string& source);
  void finishIngest(std::int64_t id, std::int64_t added, std::int64_t duplicates, std::int64_t failed,
                    std::int64_t bytesIn, std::int64_t bytesOut, const std::optional<std::string>& note);

  // ===================================================================================
  // Packs, dictionaries, blobs (CatalogStorage.cpp)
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
  std::vector<PackEntry> packs() const;
  // meta current_pack; 1 when absent or not a decimal number. Never throws.
  std::int64_t currentPackID() const;
  void setCurrentPack(std::int64_t id);

  // Stores a dictionary under the next number above the largest; refuses a number above
  // 65,535, since records carry dictionary numbers in 16 bits.
  std::uint16_t storeDictionary(const Bytes& bytes, std::int64_t samples);
  // Nothing for 0 (no query), for an unknown number and for a row without blob bytes.
  std::optional<Bytes> dictionary(std::uint16_t id) const;
  std::int64_t dictionaryCount() const;

  std::optional<BlobEntry> blob(const std::string& hash) const;
  // Inserts a blob row with refcount 0; a hash already stored fails on its uniqueness.
  std::int64_t insertBlob(const std::string& hash, const std::optional<std::string>& contentHash,
                          const PackLocation& location, std::uint16_t flags, std::uint16_t dictionaryID,
                          const std::optional<std::string>& recipe, std::int64_t encodedSize);
  void retainBlob(std::int64_t id);
  // Down by one, never below 0; the row stays.
  void releaseBlob(std::int64_t id);

 private:
  explicit Catalog(std::unique_ptr<SQLiteDatabase> db);

  void migrate();
  void detectSearchCapabilities(bool readOnly);
  void addColumnIfMissing(const std::string& table, const std::string& column, const std::string& definition);
  // Whether statements on the existing message_fts work with this SQLite.
  bool searchIndexUsable();
  // Whether the message table holds a message that is not erased.
  bool holdsStoredMessages() const;
  // Records that message_fts holds rows of the current format only.
  void markSearchIndexCurrent() noexcept;
  // Reads the tokenizer from message_fts's definition and makes the table that lists its terms.
  void prepareTermList(std::string_view definition) noexcept;
  // Makes the index of fields where the catalog has none, and writes into it the messages
  // it lacks and, once, those an earlier version wrote there with a ligature as it stands;
  // without it where that fails (logged).
  void prepareFieldIndex() noexcept;
};

}  // namespace vb

#pragma once
// The one connection to catalog.sqlite that every table group of the catalog works on,
// and the state the groups share: settings, change tracking, the search capabilities
// found at opening, and the batch that groups many writes into one transaction.
//
// The groups (CatalogMessages, CatalogMailboxes, CatalogOrganisation, CatalogStats)
// derive from it virtually, so that Catalog, which composes them, has exactly one.
// Reading operations are const: a `const Catalog&` can read every table and write none.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "ArchiveStore/Catalog/SearchIndexGap.h"
#include "Foundation/LocalizedMessage.h"
#include "Foundation/SQLiteDatabase.h"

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

class CatalogConnection {
 public:
  CatalogConnection(const CatalogConnection&) = delete;
  CatalogConnection& operator=(const CatalogConnection&) = delete;

  // The connection, for the archive core's own SQL. Only a writable catalog hands it out.
  SQLiteDatabase& db() { return *db_; }
  // The catalog file.
  std::filesystem::path path() const { return db_->path(); }
  // One reading query (SELECT or WITH … SELECT) on the connection; a statement that could
  // write or end a transaction is refused with SQLiteError before it runs.
  std::vector<Row> select(const std::string& sql, const SQLParameters& parameters = {}) const;
  // The first value of select's first row, null without a row.
  SQLValue selectValue(const std::string& sql, const SQLParameters& parameters = {}) const;
  // select's rows one by one into body, which returns false to stop.
  void forEachSelected(const std::string& sql, const SQLParameters& parameters,
                       const std::function<bool(const Row&)>& body) const {
    db_->forEachRow(sql, parameters, body, true);
  }

  // While the result lives, statements on the connection stop with OperationCancelled
  // once the token is cancelled (SQLiteDatabase::CancellationScope).
  [[nodiscard]] SQLiteDatabase::CancellationScope stopsWith(CancellationToken token) const {
    return {*db_, std::move(token)};
  }

  // message_fts exists and can be used; search uses the full-text index only when true.
  bool supportsFTS() const { return supportsFTS_; }
  // message_fts was declared with contentless_delete.
  bool contentlessDelete() const { return contentlessDelete_; }
  bool supportsHeaderIndex() const { return supportsHeaderIndex_; }
  // The tokens message_fts's own tokenizer makes of a prefix term typed in a query, as the
  // index stores them: one list per place, the token and its other spellings. Throws the
  // catalog's SQLiteError.
  std::vector<std::vector<std::string>> fullTextPrefixTokens(std::string_view text) const;
  // The terms of message_fts that begin with `prefix` (a token as the index stores it), in
  // their order; nothing when there are more than `limit` or the index cannot list its
  // terms (a failed read is logged). Each term costs one seek in the index, however many
  // messages hold it.
  std::optional<std::vector<std::string>> fullTextTermsStartingWith(const std::string& prefix,
                                                                    std::size_t limit) const;
  // message_fts exists but this SQLite cannot use its definition (written by a newer
  // SQLite). The catalog then runs without full-text search; the index has to be rebuilt
  // (or the archive opened with a newer SQLite) before it is used again.
  bool searchIndexUnusable() const { return searchIndexUnusable_; }
  // The index was written by an earlier version in an older layout (a quoted phrase may
  // then match words that are not side by side in the message, or miss a spelling), as
  // found when the catalog was opened.
  bool searchIndexOutdated() const { return searchIndexOutdated_; }
  // The index lacks stored messages: a rebuild of it has not finished (or was cancelled,
  // failed or killed), or it was found empty over stored messages when the catalog was
  // opened. Read from the catalog on each call, so that every connection sees what the
  // writer did since it was opened; false when that read fails (logged).
  bool searchIndexPartial() const;
  // What a search by words cannot find through the index now.
  SearchIndexGap searchIndexGap() const;
  // The index is outdated, partial or cannot be used at all: a rebuild of the search index
  // brings it up to date.
  bool searchIndexNeedsRebuild() const {
    return searchIndexOutdated_ || searchIndexUnusable_ || (supportsFTS_ && searchIndexPartial());
  }
  std::int64_t batchDepth() const { return batchDepth_; }

  // Settings. metaValue throws the SQLiteError of a read that fails.
  std::optional<std::string> metaValue(const std::string& key) const;
  void setMeta(const std::string& key, const std::string& value);
  void removeMeta(const std::string& key);

  // Change tracking: the generation rises when a message is erased or the catalog rebuilt;
  // the fingerprint is "<generation>:<highest message id>". Throws the catalog's SQLiteError.
  void bumpMutationGeneration();
  std::string contentFingerprint() const;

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

  void removeFromIndex(std::int64_t messageID);

  // The index of fields (message_field_fts): the subject and the addresses and names of
  // each message as SpelledText::indexed reads them, cut into every run of three
  // characters, so that a filter on a field looks at the few messages that may hold the
  // typed text instead of reading every message. True when it exists and holds every
  // stored message; asked again on each call (two index seeks), so that a connection sees
  // what a writer did meanwhile, and false while a message is being stored or when an
  // earlier version stored messages without it (a writable open then fills it in).
  bool supportsFieldIndex() const;
  // Writes the message's fields into the index of fields as the message row holds them
  // now, when the catalog has that index. Throws the catalog's SQLiteError.
  void indexFields(std::int64_t messageID);
  // Removes a message_fts this SQLite cannot use (searchIndexUnusable), which not even DROP
  // TABLE can remove, so that erased messages leave no words behind in it and a rebuild can
  // create a fresh index. Does nothing otherwise. Runs in the caller's transaction.
  void discardUnusableSearchIndex();

 protected:
  CatalogConnection() = default;
  explicit CatalogConnection(std::unique_ptr<SQLiteDatabase> db) : db_(std::move(db)) {}
  ~CatalogConnection();

  // A counter or number kept as meta text: optional "+" or "-", then decimal digits.
  static std::optional<std::int64_t> parseStoredInteger(std::string_view text);

  std::unique_ptr<SQLiteDatabase> db_;
  bool supportsFTS_ = false;
  std::int64_t batchDepth_ = 0;
  bool contentlessDelete_ = false;
  bool supportsHeaderIndex_ = false;
  bool searchIndexUnusable_ = false;
  bool searchIndexOutdated_ = false;
  // The index was empty over stored messages when a connection that could not record that
  // in the catalog opened it.
  bool searchIndexFoundEmpty_ = false;
  // message_fts's tokenizer and its arguments, and whether temp.message_fts_terms lists
  // the index's terms (set where the index is found or made).
  std::vector<std::string> searchTokenizer_;
  bool listsSearchTerms_ = false;
  // message_field_fts exists (set where the catalog is opened).
  bool hasFieldIndex_ = false;
};

}  // namespace vb

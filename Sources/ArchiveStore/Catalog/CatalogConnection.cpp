// The catalog's shared connection: settings, change tracking, batches and reading queries.
#include "ArchiveStore/Catalog/CatalogConnection.h"

#include <cstdint>

#include "ArchiveStore/Catalog/GermanFolding.h"
#include "Foundation/Log.h"
#include "Foundation/StrictNumber.h"

namespace vb {

CatalogConnection::~CatalogConnection() = default;

std::vector<Row> CatalogConnection::select(const std::string& sql, const SQLParameters& parameters) const {
  return db_->select(sql, parameters);
}

SQLValue CatalogConnection::selectValue(const std::string& sql, const SQLParameters& parameters) const {
  std::vector<Row> rows = select(sql, parameters);
  if (rows.empty()) return SQLValue::null();
  return rows.front()[std::ptrdiff_t{0}];
}

bool CatalogConnection::supportsFieldIndex() const {
  if (!hasFieldIndex_) return false;
  try {
    const SQLValue indexed = selectValue("SELECT rowid FROM message_field_fts ORDER BY rowid DESC LIMIT 1");
    const SQLValue stored = selectValue("SELECT MAX(id) FROM message WHERE pack_id IS NOT NULL");
    return stored.intValue().value_or(0) <= indexed.intValue().value_or(0);
  } catch (const SQLiteError& e) {
    log::warning("catalog", std::string("the index of fields could not be read: ") + e.what());
    return false;
  }
}

void CatalogConnection::indexFields(std::int64_t messageID) {
  if (!hasFieldIndex_) return;
  const std::vector<Row> rows =
      db_->query("SELECT subject, from_addr, from_name, to_addrs, cc_addrs, participants FROM message WHERE id = ?",
                 {messageID});
  db_->run("DELETE FROM message_field_fts WHERE rowid = ?", {messageID});
  if (rows.empty()) return;
  SQLParameters values{messageID};
  for (const char* column : {"subject", "from_addr", "from_name", "to_addrs", "cc_addrs", "participants"})
    values.emplace_back(GermanFolding::SpelledText(rows.front().string(column).value_or("")).indexed());
  db_->run("INSERT INTO message_field_fts(rowid, subject, from_addr, from_name, to_addrs, cc_addrs, participants) "
           "VALUES(?, ?, ?, ?, ?, ?, ?)",
           values);
}

std::vector<std::vector<std::string>> CatalogConnection::fullTextPrefixTokens(std::string_view text) const {
  return db_->fullTextPrefixTokens(searchTokenizer_, text);
}

std::optional<std::vector<std::string>> CatalogConnection::fullTextTermsStartingWith(const std::string& prefix,
                                                                                     std::size_t limit) const {
  if (!listsSearchTerms_) return std::nullopt;
  std::vector<std::string> terms;
  // Each lookup starts just past the term before it (a NUL sorts before every other byte):
  // the table lists every occurrence of a term, and the lookup reads only the first.
  std::string from = prefix;
  for (;;) {
    std::optional<std::string> term;
    try {
      term = selectValue("SELECT term FROM temp.message_fts_terms WHERE term >= ? LIMIT 1", {from}).stringValue();
    } catch (const SQLiteError& e) {
      // The index being made again meanwhile, say: the caller keeps the prefix as it is.
      log::warning("catalog", std::string("the full-text index's terms could not be listed: ") + e.what());
      return std::nullopt;
    }
    if (!term || term->compare(0, prefix.size(), prefix) != 0) return terms;
    if (terms.size() == limit) return std::nullopt;
    terms.push_back(*term);
    from = *term + '\0';
  }
}

// Signed decimal with an optional leading "+" or "-", digits only, in the 64-bit range.
// Signed decimal with an optional leading "+" or "-", digits only, in the 64-bit range.
std::optional<std::int64_t> CatalogConnection::parseStoredInteger(std::string_view text) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  return parseInteger<std::int64_t>(text);
}

CatalogError CatalogError::invalidValue(std::string what, std::int64_t value) {
  return CatalogError(LocalizedMessage("The catalog refused to store %1$@ = %2$@: the value is out of range. "
                                       "Nothing was written.",
                                       what, value),
                      Kind::invalidValue);
}

CatalogError CatalogError::dictionaryNumbersExhausted() {
  return CatalogError(LocalizedMessage("The archive already holds compression dictionary number 65535, the highest "
                                       "number a stored record can name. The new dictionary was not stored; "
                                       "messages keep being stored with the current dictionary."),
                      Kind::dictionaryNumbersExhausted);
}

// A failed read throws: taken for "not set", it would restart counters, forget pending
// work and name the wrong pack.
std::optional<std::string> CatalogConnection::metaValue(const std::string& key) const {
  SQLValue value = db_->scalar("SELECT value FROM meta WHERE key = ?", {key});
  switch (value.kind()) {
    case SQLValue::Kind::integer:
    case SQLValue::Kind::real:
    case SQLValue::Kind::text:
      return value.stringValue();
    default:
      return std::nullopt;
  }
}

void CatalogConnection::setMeta(const std::string& key, const std::string& value) {
  db_->run("INSERT OR REPLACE INTO meta(key, value) VALUES(?, ?)", {key, value});
}

void CatalogConnection::removeMeta(const std::string& key) { db_->run("DELETE FROM meta WHERE key = ?", {key}); }

void CatalogConnection::bumpMutationGeneration() {
  std::string current = metaValue("mutation_generation").value_or("0");
  std::optional<std::int64_t> parsed = parseStoredInteger(current);
  std::int64_t next = 1;
  if (parsed) {
    if (*parsed == INT64_MAX) throw CatalogError::invalidValue("mutation_generation", *parsed);
    next = *parsed + 1;
  }
  db_->run("INSERT OR REPLACE INTO meta(key, value) VALUES(?, ?)", {"mutation_generation", std::to_string(next)});
}

std::string CatalogConnection::contentFingerprint() const {
  std::int64_t highest = 0;
  SQLValue value = db_->scalar("SELECT MAX(id) FROM message");
  if (value.kind() == SQLValue::Kind::integer) highest = value.integerPayload();
  return metaValue("mutation_generation").value_or("0") + ":" + std::to_string(highest);
}

void CatalogConnection::beginBatch() {
  if (batchDepth_ == 0) {
    db_->execute("BEGIN IMMEDIATE");
    batchDepth_ = 1;
  } else {
    ++batchDepth_;
  }
}

void CatalogConnection::commitBatch() {
  if (batchDepth_ < 1) return;
  --batchDepth_;
  if (batchDepth_ == 0) db_->execute("COMMIT");
}

void CatalogConnection::rollbackBatch() noexcept {
  if (batchDepth_ < 1) return;
  batchDepth_ = 0;
  try {
    db_->execute("ROLLBACK");
  } catch (...) {
    // SQLite has already rolled back after the errors that make ROLLBACK fail; the caller reports the first one.
  }
}

void CatalogConnection::removeFromIndex(std::int64_t messageID) {
  if (supportsFTS_) db_->run("DELETE FROM message_fts WHERE rowid = ?", {messageID});
}

void CatalogConnection::discardUnusableSearchIndex() {
  if (!searchIndexUnusable_) return;
  if (db_->query("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'message_fts'").empty()) return;
  // The virtual table cannot be dropped while its module refuses the definition, so its
  // schema row goes directly and its shadow tables (plain tables) are dropped; the schema
  // version rises so that every connection reloads the schema.
  db_->execute("PRAGMA writable_schema=ON");
  try {
    db_->run("DELETE FROM sqlite_master WHERE type = 'table' AND name = 'message_fts'");
    for (const char* shadow : {"message_fts_data", "message_fts_idx", "message_fts_content", "message_fts_docsize",
                               "message_fts_config"})
      db_->execute(std::string("DROP TABLE IF EXISTS ") + shadow);
    std::int64_t version = db_->scalar("PRAGMA schema_version").intValue().value_or(0);
    db_->execute("PRAGMA schema_version=" + std::to_string(version + 1));
  } catch (...) {
    try {
      db_->execute("PRAGMA writable_schema=OFF");
    } catch (...) {
      // The failure rethrown below is the one to report; the setting ends with the connection.
    }
    throw;
  }
  // RESET also makes this connection read the schema again: it would otherwise go on
  // seeing the removed table and could not create a new index in its place.
  db_->execute("PRAGMA writable_schema=RESET");
  supportsFTS_ = false;
  contentlessDelete_ = false;
  log::warning("catalog", "Removed the unusable full-text index of " + db_->path() + "; it needs a rebuild.");
}

}  // namespace vb

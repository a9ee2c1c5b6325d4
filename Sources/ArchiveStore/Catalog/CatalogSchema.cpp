// Opening a catalog: the schema and its upgrades, the full-text index, the meta settings,
// change tracking, transactions and batches, and the import log.
#include <algorithm>
#include <iterator>
#include <map>
#include <memory>

#include "ArchiveStore/Catalog/AccentFolding.h"
#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Catalog/GermanFolding.h"
#include "ArchiveStore/Catalog/PhraseMatch.h"
#include "ArchiveStore/Catalog/WordRule.h"
#include "Foundation/Log.h"
#include "Foundation/StrictNumber.h"

namespace vb {

namespace {

constexpr const char* catalogLabel = "vellumbox.catalog";

// Every table and index, IF NOT EXISTS, so the script is harmless on an existing catalog.
// Columns added after the first release (account.settings and three message_folder columns)
// come from the upgrade steps, so they stand last in their tables.
constexpr const char* schemaScript = R"SQL(
CREATE TABLE IF NOT EXISTS meta (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS pack (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    created_at REAL NOT NULL,
    sealed_at REAL,
    bytes INTEGER NOT NULL DEFAULT 0,
    sha256 TEXT,
    immutable INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS dictionary (
    id INTEGER PRIMARY KEY,
    created_at REAL NOT NULL,
    bytes BLOB NOT NULL,
    samples INTEGER NOT NULL DEFAULT 0,
    sha256 TEXT
);
CREATE TABLE IF NOT EXISTS account (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    kind TEXT NOT NULL,
    host TEXT,
    username TEXT,
    source_path TEXT,
    created_at REAL NOT NULL,
    last_sync_at REAL,
    UNIQUE(name)
);
CREATE TABLE IF NOT EXISTS folder (
    id INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES account(id) ON DELETE CASCADE,
    path TEXT NOT NULL,
    delimiter TEXT NOT NULL DEFAULT '/',
    uid_validity INTEGER,
    uid_next INTEGER,
    highest_modseq INTEGER,
    last_sync_at REAL,
    UNIQUE(account_id, path)
);
CREATE TABLE IF NOT EXISTS message (
    id INTEGER PRIMARY KEY,
    sha256 TEXT NOT NULL UNIQUE,
    message_id TEXT,
    thread_key TEXT,
    subject TEXT NOT NULL DEFAULT '',
    subject_norm TEXT NOT NULL DEFAULT '',
    from_name TEXT,
    from_addr TEXT,
    from_domain TEXT,
    to_addrs TEXT,
    cc_addrs TEXT,
    participants TEXT NOT NULL DEFAULT '',
    sent_at REAL,
    internal_at REAL,
    ingested_at REAL NOT NULL,
    size INTEGER NOT NULL,
    stored_size INTEGER NOT NULL DEFAULT 0,
    has_attachments INTEGER NOT NULL DEFAULT 0,
    attachment_count INTEGER NOT NULL DEFAULT 0,
    pack_id INTEGER,
    pack_offset INTEGER,
    record_flags INTEGER NOT NULL DEFAULT 0,
    dictionary_id INTEGER NOT NULL DEFAULT 0,
    retention_class TEXT NOT NULL DEFAULT 'business',
    expires_at REAL,
    erased INTEGER NOT NULL DEFAULT 0,
    erased_at REAL,
    erasure_reason TEXT,
    in_reply_to TEXT,
    reference_ids TEXT,
    snippet TEXT,
    origin TEXT,
    origin_source TEXT,
    block_member INTEGER,
    unlisted_parts INTEGER NOT NULL DEFAULT 0,
    unlisted_addresses INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS idx_message_sent ON message(sent_at DESC);
CREATE INDEX IF NOT EXISTS idx_message_from ON message(from_addr, from_name, erased);
CREATE INDEX IF NOT EXISTS idx_message_msgid ON message(message_id);
CREATE INDEX IF NOT EXISTS idx_message_thread ON message(thread_key);
CREATE INDEX IF NOT EXISTS idx_message_expiry ON message(expires_at) WHERE erased = 0;
CREATE INDEX IF NOT EXISTS idx_message_erased ON message(id) WHERE erased = 1;
CREATE INDEX IF NOT EXISTS idx_message_unfinished ON message(id) WHERE pack_id IS NULL;
-- A filter on a field reads the field here, newest first, instead of reading each message's
-- row: for a page of a common value and for counting many candidates. An open for writing
-- adds them to a catalog made before them.
CREATE INDEX IF NOT EXISTS idx_message_subject_sent ON message(sent_at DESC, id DESC, erased, subject);
CREATE INDEX IF NOT EXISTS idx_message_from_sent ON message(sent_at DESC, id DESC, erased, from_addr, from_name);
CREATE INDEX IF NOT EXISTS idx_message_recipients_sent ON message(sent_at DESC, id DESC, erased, to_addrs, cc_addrs);
CREATE TABLE IF NOT EXISTS message_folder (
    message_id INTEGER NOT NULL REFERENCES message(id) ON DELETE CASCADE,
    folder_id INTEGER NOT NULL REFERENCES folder(id) ON DELETE CASCADE,
    uid INTEGER,
    flags TEXT NOT NULL DEFAULT '',
    added_at REAL NOT NULL,
    PRIMARY KEY (message_id, folder_id)
);
CREATE INDEX IF NOT EXISTS idx_mf_folder ON message_folder(folder_id);
CREATE INDEX IF NOT EXISTS idx_mf_uid ON message_folder(folder_id, uid);
-- Every UID under which a message was seen in a mailbox (until a UIDVALIDITY change): a
-- mailbox may hold several copies of one message, and it stays there until the last of
-- them leaves. The UID of the message_folder row counts too (catalogs from before this
-- table have only that one).
CREATE TABLE IF NOT EXISTS message_folder_uid (
    folder_id INTEGER NOT NULL REFERENCES folder(id) ON DELETE CASCADE,
    uid INTEGER NOT NULL,
    message_id INTEGER NOT NULL REFERENCES message(id) ON DELETE CASCADE,
    PRIMARY KEY (folder_id, uid)
);
CREATE INDEX IF NOT EXISTS idx_mfu_message ON message_folder_uid(message_id);
CREATE TABLE IF NOT EXISTS message_header (
    message_id INTEGER NOT NULL REFERENCES message(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    value TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_header_name ON message_header(name, message_id);
CREATE INDEX IF NOT EXISTS idx_header_msg ON message_header(message_id);
CREATE TABLE IF NOT EXISTS pending_fetch (
    folder_id INTEGER NOT NULL REFERENCES folder(id) ON DELETE CASCADE,
    uid INTEGER NOT NULL,
    uid_validity INTEGER,
    missed_at REAL NOT NULL,
    attempts INTEGER NOT NULL DEFAULT 1,
    PRIMARY KEY (folder_id, uid)
);
CREATE TABLE IF NOT EXISTS blob (
    id INTEGER PRIMARY KEY,
    hash TEXT NOT NULL UNIQUE,
    content_hash TEXT,
    pack_id INTEGER NOT NULL,
    pack_offset INTEGER NOT NULL,
    stored_size INTEGER NOT NULL,
    orig_size INTEGER NOT NULL,
    record_flags INTEGER NOT NULL DEFAULT 0,
    dictionary_id INTEGER NOT NULL DEFAULT 0,
    recipe TEXT,
    encoded_size INTEGER NOT NULL DEFAULT 0,
    refcount INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS attachment (
    id INTEGER PRIMARY KEY,
    message_id INTEGER NOT NULL REFERENCES message(id) ON DELETE CASCADE,
    blob_id INTEGER REFERENCES blob(id),
    filename TEXT,
    mime_type TEXT NOT NULL DEFAULT 'application/octet-stream',
    section TEXT NOT NULL DEFAULT '',
    size_encoded INTEGER NOT NULL DEFAULT 0,
    size_decoded INTEGER NOT NULL DEFAULT 0,
    content_hash TEXT,
    is_inline INTEGER NOT NULL DEFAULT 0,
    transfer_encoding TEXT NOT NULL DEFAULT 'base64'
);
CREATE INDEX IF NOT EXISTS idx_att_message ON attachment(message_id);
CREATE INDEX IF NOT EXISTS idx_att_hash ON attachment(content_hash);
CREATE TABLE IF NOT EXISTS hold (
    id TEXT PRIMARY KEY,
    payload TEXT NOT NULL,
    created_at REAL NOT NULL,
    released_at REAL
);
CREATE TABLE IF NOT EXISTS message_hold (
    message_id INTEGER NOT NULL REFERENCES message(id) ON DELETE CASCADE,
    hold_id TEXT NOT NULL REFERENCES hold(id) ON DELETE CASCADE,
    PRIMARY KEY (message_id, hold_id)
);
CREATE INDEX IF NOT EXISTS idx_mh_hold ON message_hold(hold_id);
CREATE TABLE IF NOT EXISTS tag (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL COLLATE NOCASE UNIQUE,
    colour TEXT NOT NULL DEFAULT 'grey',
    created_at REAL NOT NULL
);
CREATE TABLE IF NOT EXISTS message_tag (
    message_id INTEGER NOT NULL REFERENCES message(id) ON DELETE CASCADE,
    tag_id INTEGER NOT NULL REFERENCES tag(id) ON DELETE CASCADE,
    added_at REAL NOT NULL,
    added_by TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (message_id, tag_id)
);
CREATE INDEX IF NOT EXISTS idx_message_tag_tag ON message_tag(tag_id);
CREATE TABLE IF NOT EXISTS message_note (
    id INTEGER PRIMARY KEY,
    message_id INTEGER NOT NULL REFERENCES message(id) ON DELETE CASCADE,
    body TEXT NOT NULL,
    author TEXT NOT NULL,
    created_at REAL NOT NULL,
    updated_at REAL NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_note_message ON message_note(message_id);
CREATE TABLE IF NOT EXISTS smart_folder (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    payload TEXT NOT NULL,
    position INTEGER NOT NULL DEFAULT 0,
    created_at REAL NOT NULL,
    updated_at REAL NOT NULL
);
CREATE TABLE IF NOT EXISTS tag_rule (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    payload TEXT NOT NULL,
    enabled INTEGER NOT NULL DEFAULT 1,
    position INTEGER NOT NULL DEFAULT 0,
    created_at REAL NOT NULL,
    updated_at REAL NOT NULL
);
CREATE TABLE IF NOT EXISTS smart_folder_count (
    folder_id TEXT PRIMARY KEY REFERENCES smart_folder(id) ON DELETE CASCADE,
    count INTEGER NOT NULL,
    is_exact INTEGER NOT NULL DEFAULT 1,
    fingerprint TEXT NOT NULL,
    computed_at REAL NOT NULL,
    elapsed REAL NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS ingest_log (
    id INTEGER PRIMARY KEY,
    started_at REAL NOT NULL,
    finished_at REAL,
    source TEXT NOT NULL,
    added INTEGER NOT NULL DEFAULT 0,
    duplicates INTEGER NOT NULL DEFAULT 0,
    failed INTEGER NOT NULL DEFAULT 0,
    bytes_in INTEGER NOT NULL DEFAULT 0,
    bytes_out INTEGER NOT NULL DEFAULT 0,
    note TEXT
);
)SQL";

// The full-text index, from the most compact form to the one every FTS5 accepts. Its
// tokenizer stores every word under each of its spellings (Catalog::teachSpelling).
constexpr const char* searchIndexDefinitions[] = {
    "CREATE VIRTUAL TABLE message_fts USING fts5(\n"
    "    subject, participants, body, attachments,\n"
    "    content='', contentless_delete=1,\n"
    "    columnsize=0,\n"
    "    tokenize='spelled words'\n"
    ");",
    "CREATE VIRTUAL TABLE message_fts USING fts5(\n"
    "    subject, participants, body, attachments,\n"
    "    content='', contentless_delete=1,\n"
    "    tokenize='spelled words'\n"
    ");",
    "CREATE VIRTUAL TABLE message_fts USING fts5(\n"
    "    subject, participants, body, attachments,\n"
    "    tokenize='spelled words'\n"
    ");",
};

// Set when message_fts is made afresh: its rows are then written through the word rule's
// tokenizer (WordRule), which puts text in NFC and keeps the marks of scripts other than
// Latin, Greek and Cyrillic inside their words. Format 5 cut words at those marks and held
// canonically equal text (conjoining jamo, a decomposed kana voicing mark) apart from its
// composed form. Format 4 kept the marks of Greek and Cyrillic letters, so that a word
// typed with fewer of them than it holds missed it. Format 3 wrote umlauts and Nordic
// letters out in place, so that a word typed without its marks ("Zurich") missed them;
// format 2 kept the written-out words as a list behind the text; format 1 only as a plain
// list, which phrases could run into.
constexpr const char* searchIndexFormatKey = "search_index_format";
constexpr const char* currentSearchIndexFormat = "6";
// Set once the index of fields holds every message's fields as this version reads them;
// format 2 dropped the marks of every script, and earlier versions wrote a ligature as it
// stands (ﬁ, not fi).
constexpr const char* fieldIndexFormatKey = "field_index_format";
constexpr const char* currentFieldIndexFormat = "3";
// Present while message_fts lacks messages the catalog holds: from the moment an index is
// made over stored messages until every one of them was written into it. A rebuild that is
// cancelled, fails or is killed leaves it behind, so that no later open takes the index
// for whole.
constexpr const char* searchIndexPartialKey = "search_index_partial";

}  // namespace

// Opening

void Catalog::teachSpelling(SQLiteDatabase& db) {
  const auto spellings = [](std::string_view word, std::vector<std::string>& spellings) {
    // No word of a language is this long; a run of letters that is (an encoded blob read as
    // text) keeps its one spelling rather than costing sixteen copies.
    constexpr std::size_t longestSpelledWord = 256;
    if (word.size() > longestSpelledWord || !GermanFolding::needsExpansion(word)) return;
    std::vector<std::string> all = GermanFolding::spellings(word);
    spellings.assign(std::make_move_iterator(all.begin() + 1), std::make_move_iterator(all.end()));
  };
  // The index's tokenizer: the word rule, over text put in NFC by the spelling tokenizer
  // around it.
  db.addWordTokenizer("words", [](std::string_view text, const sqlitefulltext::WordSink& sink) {
    WordRule::forEachWord(text, [&](std::size_t start, std::size_t end) {
      return sink(start, end, WordRule::folded(text.substr(start, end - start)));
    });
  });
  db.addSpellingTokenizer("spelled", spellings, nullptr, true);
  // An index of an earlier format, read until it is rebuilt.
  db.addSpellingTokenizer("spellings", spellings, AccentFolding::readingOf);
  // The patterns of the statement being run: a filter asks for the same few on every row.
  auto patterns = std::make_shared<std::map<std::string, GermanFolding::SpellingPattern, std::less<>>>();
  db.addTextTest("spelling_match", [patterns](std::string_view text, std::string_view typed, std::int64_t anchor) {
    auto it = patterns->find(typed);
    if (it == patterns->end()) {
      if (patterns->size() >= 64) patterns->clear();
      it = patterns->emplace(std::string(typed), GermanFolding::SpellingPattern(typed)).first;
    }
    return it->second.foundIn(text, static_cast<GermanFolding::SpellingPattern::Anchor>(anchor));
  });
  // And phrase_match(text, phrase, prefix), which quoted values of field filters ask.
  phrasematch::teach(db);
}

Catalog::Catalog(std::unique_ptr<SQLiteDatabase> db) : CatalogConnection(std::move(db)) { teachSpelling(*db_); }

Catalog::Catalog(const std::filesystem::path& path, bool readOnly)
    : CatalogConnection(std::make_unique<SQLiteDatabase>(path.string(), readOnly, false, catalogLabel)) {
  teachSpelling(*db_);
  if (readOnly)
    detectSearchCapabilities(true);
  else
    migrate();
}

std::unique_ptr<Catalog> Catalog::readingFrom(const std::filesystem::path& path, bool mediumIsReadOnly) {
  std::unique_ptr<Catalog> catalog(
      new Catalog(SQLiteDatabase::reading(path.string(), catalogLabel, mediumIsReadOnly)));
  catalog->detectSearchCapabilities(true);
  return catalog;
}

Catalog::~Catalog() = default;

void Catalog::migrate() {
  db_->execute(schemaScript);
  addColumnIfMissing("account", "settings", "TEXT");
  addColumnIfMissing("dictionary", "sha256", "TEXT");
  addColumnIfMissing("message", "block_member", "INTEGER");
  addColumnIfMissing("message", "origin", "TEXT");
  addColumnIfMissing("message", "origin_source", "TEXT");
  addColumnIfMissing("message", "unlisted_parts", "INTEGER NOT NULL DEFAULT 0");
  addColumnIfMissing("message", "unlisted_addresses", "INTEGER NOT NULL DEFAULT 0");
  addColumnIfMissing("message_folder", "last_seen_at", "REAL");
  addColumnIfMissing("message_folder", "removed_at", "REAL");
  db_->execute("CREATE INDEX IF NOT EXISTS idx_mf_current ON message_folder(folder_id, removed_at)");
  // The sender's index holds every column a search by sender asks about, so that counting
  // a sender's messages reads the index instead of the message table; catalogs made before
  // hold the address alone.
  if (db_->scalar("SELECT sql FROM sqlite_master WHERE name = 'idx_message_from'")
          .stringValue()
          .value_or("from_name")
          .find("from_name") == std::string::npos)
    db_->execute(
        "BEGIN IMMEDIATE;\n"
        "DROP INDEX idx_message_from;\n"
        "CREATE INDEX idx_message_from ON message(from_addr, from_name, erased);\n"
        "COMMIT;");
  addColumnIfMissing("message_folder", "sent_at", "REAL");
  // Why a waiting UID was not archived when the server did send it (the archive or the
  // client refused it, or it came too slowly); NULL: the server did not send it.
  addColumnIfMissing("pending_fetch", "reason", "TEXT");
  // Each writable open looks for memberships without a date, and for the rows of commits
  // that never finished: through these two small indexes it finds them without reading
  // every row, so that opening costs the same however many messages the archive holds.
  db_->execute("CREATE INDEX IF NOT EXISTS idx_mf_undated ON message_folder(message_id) WHERE sent_at IS NULL");
  db_->execute(
      "CREATE INDEX IF NOT EXISTS idx_mf_browse\n"
      "ON message_folder(folder_id, removed_at, sent_at DESC, message_id DESC)");
  SQLValue missing = db_->scalar("    SELECT 1 FROM message_folder WHERE sent_at IS NULL LIMIT 1");
  if (missing.kind() == SQLValue::Kind::integer) {
    db_->execute(
        "UPDATE message_folder\n"
        "SET sent_at = (SELECT m.sent_at FROM message m WHERE m.id = message_folder.message_id)\n"
        "WHERE sent_at IS NULL");
  }
  detectSearchCapabilities(false);
  prepareFieldIndex();
  db_->run("INSERT OR REPLACE INTO meta(key, value) VALUES('schema_version', ?)",
           {std::to_string(schemaVersion)});
}

// Only the fixed table and column names of migrate() reach this text.
void Catalog::addColumnIfMissing(const std::string& table, const std::string& column,
                                 const std::string& definition) {
  std::vector<Row> rows = db_->query("PRAGMA table_info(" + table + ")");
  if (rows.empty()) return;
  for (const Row& row : rows)
    if (row.string("name") == column) return;
  db_->execute("ALTER TABLE " + table + " ADD COLUMN " + column + " " + definition);
}

void Catalog::detectSearchCapabilities(bool readOnly) {
  // One look at the schema for the three tables: on a fresh connection each statement costs.
  std::optional<std::string> searchIndexDefinition;
  supportsHeaderIndex_ = false;
  hasFieldIndex_ = false;
  for (const Row& row : db_->query("SELECT name, sql FROM sqlite_master\n"
                                   "WHERE name IN ('message_header', 'message_fts', 'message_field_fts')")) {
    if (row.string("name") == "message_header")
      supportsHeaderIndex_ = true;
    else if (row.string("name") == "message_field_fts")
      hasFieldIndex_ = true;
    else
      searchIndexDefinition = row.string("sql").value_or("");
  }
  // A reader cannot bring an earlier version's index of fields up to date: it filters
  // without it, as it always could, until a writable open has.
  if (hasFieldIndex_ && readOnly && metaValue(fieldIndexFormatKey) != currentFieldIndexFormat) hasFieldIndex_ = false;
  if (!searchIndexDefinition) {
    if (!readOnly) createSearchIndex();
    return;
  }
  const std::string& definition = *searchIndexDefinition;
  contentlessDelete_ = definition.find("contentless_delete") != std::string::npos;
  if (searchIndexUsable()) {
    supportsFTS_ = true;
    searchIndexUnusable_ = false;
    prepareTermList(definition);
    searchIndexOutdated_ = metaValue(searchIndexFormatKey) != currentSearchIndexFormat;
    // An empty index holds nothing written the old way. Over stored messages it is no whole
    // index either (a rebuild by an earlier version that never finished, and did not mark
    // it): every search by words would find nothing.
    if (searchIndexOutdated_ && db_->query("SELECT rowid FROM message_fts LIMIT 1").empty()) {
      if (!holdsStoredMessages()) {
        if (!readOnly) markSearchIndexCurrent();
      } else if (!readOnly) {
        try {
          setMeta(searchIndexPartialKey, "1");
        } catch (const SQLiteError& e) {
          searchIndexFoundEmpty_ = true;
          log::warning("catalog", std::string("the empty full-text index could not be marked as partial: ") + e.what());
        }
      } else {
        searchIndexFoundEmpty_ = true;
      }
    }
  } else {
    // Written by an SQLite whose FTS5 knows options this one does not: every statement on
    // the table would fail. Storing mail must go on, so the catalog works without the index
    // and says so; the index needs a rebuild before search can use it again.
    supportsFTS_ = false;
    searchIndexUnusable_ = true;
    log::warning("catalog",
                 "The full-text index of " + db_->path() +
                     " cannot be used by this SQLite version; searching without it until it is rebuilt.");
  }
}

void Catalog::prepareFieldIndex() noexcept {
  try {
    if (!hasFieldIndex_) {
      // Contentless: the fields stand in the message table already. Columns only, no
      // positions: a typed text's runs of three are asked for together, and the message
      // is then tested by the spelling rule itself.
      db_->execute(
          "CREATE VIRTUAL TABLE message_field_fts USING fts5(\n"
          "    subject, from_addr, from_name, to_addrs, cc_addrs, participants,\n"
          "    content='', contentless_delete=1, detail=column, tokenize='trigram'\n"
          ")");
      hasFieldIndex_ = true;
    }
    // Messages stored since it was last written, by an earlier version or before it was made.
    const std::int64_t indexed =
        db_->scalar("SELECT rowid FROM message_field_fts ORDER BY rowid DESC LIMIT 1").intValue().value_or(0);
    std::vector<std::int64_t> missing;
    for (const Row& row : db_->query("SELECT id FROM message WHERE id > ? ORDER BY id", {indexed}))
      missing.push_back(row.integer("id").value_or(0));
    const bool outdated = metaValue(fieldIndexFormatKey) != currentFieldIndexFormat;
    if (outdated) {
      // Fields an earlier version read otherwise: a ligature as it stands, the marks of
      // every script dropped. Text below the combining marks reads as it always did.
      for (const Row& row : db_->query("SELECT id FROM message WHERE id <= ?1 AND (subject GLOB ?2 OR from_addr GLOB ?2 "
                                       "OR from_name GLOB ?2 OR to_addrs GLOB ?2 OR cc_addrs GLOB ?2 OR "
                                       "participants GLOB ?2)",
                                       {indexed, std::string("*[\u0300-\U0010FFFF]*")}))
        missing.push_back(row.integer("id").value_or(0));
    }
    if (missing.empty() && !outdated) return;
    db_->transaction([&] {
      for (const std::int64_t id : missing) indexFields(id);
      if (outdated) setMeta(fieldIndexFormatKey, currentFieldIndexFormat);
    });
  } catch (const std::exception& e) {
    // This SQLite lacks the trigram tokenizer, or the file cannot be written: filters on
    // fields read every message, as they always could.
    hasFieldIndex_ = false;
    log::warning("catalog", std::string("the index of fields cannot be used: ") + e.what());
  }
}

void Catalog::prepareTermList(std::string_view definition) noexcept {
  // The tokenizer is read from the table's own definition, so that a query's terms are
  // cut as the index cut the text it holds, whichever definition made the table.
  searchTokenizer_ = {"unicode61"};
  constexpr std::string_view option = "tokenize='";
  if (const std::size_t start = definition.find(option); start != std::string_view::npos) {
    const std::size_t end = definition.find('\'', start + option.size());
    std::vector<std::string> words;
    std::string word;
    for (char c : definition.substr(start + option.size(), end - start - option.size())) {
      if (c != ' ') {
        word += c;
      } else if (!word.empty()) {
        words.push_back(std::exchange(word, {}));
      }
    }
    if (!word.empty()) words.push_back(word);
    if (!words.empty() && end != std::string_view::npos) searchTokenizer_ = std::move(words);
  }
  try {
    // A table of the temporary schema: the catalog file is not written, also when read-only.
    db_->execute("CREATE VIRTUAL TABLE IF NOT EXISTS temp.message_fts_terms USING fts5vocab(main, message_fts, instance)");
    listsSearchTerms_ = true;
  } catch (const SQLiteError& e) {
    // Searches then gather a prefix term's hits as before, only slower.
    listsSearchTerms_ = false;
    log::warning("catalog", std::string("the full-text index's terms cannot be listed: ") + e.what());
  }
}

void Catalog::markSearchIndexCurrent() noexcept {
  try {
    setMeta(searchIndexFormatKey, currentSearchIndexFormat);
    searchIndexOutdated_ = false;
  } catch (const SQLiteError& e) {
    searchIndexOutdated_ = true;
    log::warning("catalog", std::string("the full-text index's format could not be recorded: ") + e.what());
  }
}

bool Catalog::holdsStoredMessages() const {
  return !db_->query("SELECT id FROM message WHERE erased = 0 LIMIT 1").empty();
}

bool CatalogConnection::searchIndexPartial() const {
  if (searchIndexFoundEmpty_) return true;
  try {
    return metaValue(searchIndexPartialKey).has_value();
  } catch (const SQLiteError& e) {
    log::warning("catalog", std::string("whether the full-text index is whole could not be read: ") + e.what());
    return false;
  }
}

SearchIndexGap CatalogConnection::searchIndexGap() const {
  if (!supportsFTS_) return SearchIndexGap::unusable;
  if (searchIndexPartial()) return SearchIndexGap::partial;
  if (searchIndexOutdated_) return SearchIndexGap::oldLayout;
  return SearchIndexGap::none;
}

void Catalog::markSearchIndexWhole() {
  if (!supportsFTS_) return;
  removeMeta(searchIndexPartialKey);
  searchIndexFoundEmpty_ = false;
}

bool Catalog::searchIndexUsable() {
  try {
    db_->query("SELECT rowid FROM message_fts WHERE rowid = 0");
    return true;
  } catch (const SQLiteError&) {
    return false;
  }
}

void Catalog::createSearchIndex() noexcept {
  for (std::size_t i = 0; i < std::size(searchIndexDefinitions); ++i) {
    try {
      db_->execute(searchIndexDefinitions[i]);
    } catch (...) {
      // This SQLite lacks that form of the index; the next, plainer one is tried.
      continue;
    }
    contentlessDelete_ = i < 2;
    supportsFTS_ = true;
    searchIndexUnusable_ = false;
    prepareTermList(searchIndexDefinitions[i]);
    markSearchIndexCurrent();
    try {
      if (holdsStoredMessages()) setMeta(searchIndexPartialKey, "1");
    } catch (const SQLiteError& e) {
      // Then the index counts as outdated (markSearchIndexCurrent failed alike) or the
      // catalog cannot be written at all; either way a rebuild is still offered.
      searchIndexOutdated_ = true;
      log::warning("catalog", std::string("the new full-text index could not be marked as partial: ") + e.what());
    }
    try {
      db_->execute("INSERT INTO message_fts(message_fts, rank) VALUES('automerge', 8)");
    } catch (...) {
      // Only a tuning setting: the index works the same without it.
    }
    return;
  }
  supportsFTS_ = false;
}

void Catalog::optimizeSearchIndex() {
  if (supportsFTS_) db_->execute("INSERT INTO message_fts(message_fts) VALUES('optimize')");
  // The index of fields keeps a deleted message's runs of three in its pages until merged too.
  if (hasFieldIndex_) db_->execute("INSERT INTO message_field_fts(message_field_fts) VALUES('optimize')");
}

bool Catalog::giveBackFreePages() {
  // A few free pages are reused by the next writes at no cost; rewriting a large file for
  // them would not pay.
  constexpr std::int64_t minimumShareOfPages = 64;  // 1/64 of the file
  const std::int64_t freePages = db_->scalar("PRAGMA freelist_count").intValue().value_or(0);
  const std::int64_t pages = db_->scalar("PRAGMA page_count").intValue().value_or(0);
  if (freePages == 0 || freePages * minimumShareOfPages < pages) return false;
  db_->execute("VACUUM");
  return true;
}

// Import log

std::int64_t Catalog::beginIngest(const std::string& source) {
  db_->run("INSERT INTO ingest_log(started_at, source) VALUES(?, ?)", {Date::now(), source});
  return db_->lastInsertRowID();
}

void Catalog::finishIngest(std::int64_t id, std::int64_t added, std::int64_t duplicates, std::int64_t failed,
                           std::int64_t bytesIn, std::int64_t bytesOut, const std::optional<std::string>& note) {
  db_->run(
      "    UPDATE ingest_log SET finished_at = ?, added = ?, duplicates = ?, failed = ?,\n"
      "                          bytes_in = ?, bytes_out = ?, note = ? WHERE id = ?",
      {Date::now(), added, duplicates, failed, bytesIn, bytesOut, note, id});
}

}  // namespace vb

#include <gtest/gtest.h>

#include "ArchiveStore/Catalog/Catalog.h"
#include "CatalogTestSupport.h"

using namespace vb;
using namespace vb::catalogtest;

namespace {

const char* const allTables[] = {"meta",    "pack",         "dictionary",  "account",      "folder",
                                 "message", "message_folder", "message_header", "pending_fetch", "blob",
                                 "attachment", "hold",       "message_hold", "tag",          "message_tag",
                                 "message_note", "smart_folder", "tag_rule", "smart_folder_count", "ingest_log",
                                 "message_folder_uid"};
const char* const allIndexes[] = {"idx_message_sent", "idx_message_from",  "idx_message_msgid", "idx_message_thread",
                                  "idx_message_expiry", "idx_message_erased", "idx_mf_folder",  "idx_mf_uid",
                                  "idx_mf_current",   "idx_mf_browse",     "idx_header_name",   "idx_header_msg",
                                  "idx_att_message",  "idx_att_hash",      "idx_mh_hold",       "idx_message_tag_tag",
                                  "idx_note_message", "idx_mfu_message",   "idx_message_unfinished", "idx_mf_undated",
                                  "idx_message_subject_sent", "idx_message_from_sent", "idx_message_recipients_sent"};

std::vector<std::string> schemaDump(SQLiteDatabase& db) {
  std::vector<std::string> lines;
  for (const Row& row : db.query("SELECT type || ' ' || name || ' ' || coalesce(sql, '') AS s FROM sqlite_master "
                                 "ORDER BY type, name"))
    lines.push_back(*row.string("s"));
  return lines;
}

// Tables as an archive of the first releases wrote them: no account settings, no origin or
// solid-block columns, memberships without their later columns.
const char* const firstReleaseSchema = R"SQL(
CREATE TABLE account (id INTEGER PRIMARY KEY, name TEXT NOT NULL, kind TEXT NOT NULL, host TEXT,
    username TEXT, source_path TEXT, created_at REAL NOT NULL, last_sync_at REAL, UNIQUE(name));
CREATE TABLE folder (id INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES account(id) ON DELETE CASCADE, path TEXT NOT NULL,
    delimiter TEXT NOT NULL DEFAULT '/', uid_validity INTEGER, uid_next INTEGER, highest_modseq INTEGER,
    last_sync_at REAL, UNIQUE(account_id, path));
CREATE TABLE message (id INTEGER PRIMARY KEY, sha256 TEXT NOT NULL UNIQUE, message_id TEXT, thread_key TEXT,
    subject TEXT NOT NULL DEFAULT '', subject_norm TEXT NOT NULL DEFAULT '', from_name TEXT, from_addr TEXT,
    from_domain TEXT, to_addrs TEXT, cc_addrs TEXT, participants TEXT NOT NULL DEFAULT '', sent_at REAL,
    internal_at REAL, ingested_at REAL NOT NULL, size INTEGER NOT NULL, stored_size INTEGER NOT NULL DEFAULT 0,
    has_attachments INTEGER NOT NULL DEFAULT 0, attachment_count INTEGER NOT NULL DEFAULT 0, pack_id INTEGER,
    pack_offset INTEGER, record_flags INTEGER NOT NULL DEFAULT 0, dictionary_id INTEGER NOT NULL DEFAULT 0,
    retention_class TEXT NOT NULL DEFAULT 'business', expires_at REAL, erased INTEGER NOT NULL DEFAULT 0,
    erased_at REAL, erasure_reason TEXT, in_reply_to TEXT, reference_ids TEXT, snippet TEXT);
CREATE TABLE message_folder (message_id INTEGER NOT NULL REFERENCES message(id) ON DELETE CASCADE,
    folder_id INTEGER NOT NULL REFERENCES folder(id) ON DELETE CASCADE, uid INTEGER,
    flags TEXT NOT NULL DEFAULT '', added_at REAL NOT NULL, PRIMARY KEY (message_id, folder_id));
)SQL";

const char* const oldRows = R"SQL(
INSERT INTO account(id, name, kind, created_at) VALUES(1, 'work', 'imap', 0);
INSERT INTO folder(id, account_id, path) VALUES(1, 1, 'INBOX');
INSERT INTO message(id, sha256, ingested_at, size, pack_id, pack_offset, sent_at) VALUES(1, 'a', 0, 10, 1, 16, 1234.5);
INSERT INTO message(id, sha256, ingested_at, size, pack_id, pack_offset) VALUES(2, 'b', 0, 10, 1, 99);
INSERT INTO message_folder(message_id, folder_id, added_at) VALUES(1, 1, 0), (2, 1, 0);
)SQL";

}  // namespace

TEST(CatalogSchema, FreshCatalogHasEveryTableIndexAndTheSearchIndex) {
  ScratchFolder scratch;
  Catalog catalog(scratch.file("catalog.sqlite"), false);
  SQLiteDatabase& db = catalog.db();
  for (const char* table : allTables) EXPECT_TRUE(hasObject(db, table)) << table;
  for (const char* index : allIndexes) EXPECT_TRUE(hasObject(db, index)) << index;
  // What every writable open looks for is found through an index, not by reading each row.
  for (const char* statement : {"DELETE FROM message WHERE pack_id IS NULL",
                                "SELECT 1 FROM message_folder WHERE sent_at IS NULL LIMIT 1"}) {
    std::string plan;
    for (const Row& row : db.query(std::string("EXPLAIN QUERY PLAN ") + statement)) plan += *row.string("detail");
    EXPECT_NE(plan.find("INDEX"), std::string::npos) << statement << ": " << plan;
  }
  EXPECT_TRUE(hasObject(db, "message_fts"));
  EXPECT_TRUE(catalog.supportsFTS());
  EXPECT_TRUE(catalog.supportsHeaderIndex());
  EXPECT_FALSE(catalog.searchIndexUnusable());
  // The contentless index that deletes by rowid: no copy of the text, no content table.
  EXPECT_TRUE(catalog.contentlessDelete());
  const std::string definition = *db.scalar("SELECT sql FROM sqlite_master WHERE name = 'message_fts'").stringValue();
  EXPECT_NE(definition.find("content='', contentless_delete=1"), std::string::npos) << definition;
  EXPECT_FALSE(hasObject(db, "message_fts_content"));
  EXPECT_EQ(catalog.metaValue("schema_version"), "3");
  EXPECT_EQ(columnsOf(db, "account").back(), "settings");
  auto membership = columnsOf(db, "message_folder");
  EXPECT_EQ(std::vector<std::string>(membership.end() - 3, membership.end()),
            (std::vector<std::string>{"last_seen_at", "removed_at", "sent_at"}));
  auto message = columnsOf(db, "message");
  EXPECT_EQ(message.size(), 36u);
  EXPECT_EQ(std::vector<std::string>(message.end() - 3, message.end()),
            (std::vector<std::string>{"block_member", "unlisted_parts", "unlisted_addresses"}));
  EXPECT_EQ(catalog.db().label(), "vellumbox.catalog");
}

TEST(CatalogSchema, ReopeningChangesNothingButTheVersion) {
  ScratchFolder scratch;
  auto path = scratch.file("catalog.sqlite");
  std::vector<std::string> before;
  {
    Catalog catalog(path, false);
    before = schemaDump(catalog.db());
    catalog.setMeta("schema_version", "2");
  }
  Catalog again(path, false);
  EXPECT_EQ(schemaDump(again.db()), before);
  EXPECT_EQ(again.metaValue("schema_version"), "3");
}

TEST(CatalogSchema, UpgradesOlderCatalogs) {
  struct Case {
    const char* name;
    std::string extra;  // what the older release had added on top of the first schema
  };
  const Case cases[] = {
      {"first release", ""},
      {"with membership history",
       "ALTER TABLE message_folder ADD COLUMN last_seen_at REAL;"
       "ALTER TABLE message_folder ADD COLUMN removed_at REAL;"
       "CREATE INDEX idx_mf_current ON message_folder(folder_id, removed_at);"
       "ALTER TABLE account ADD COLUMN settings TEXT;"},
      {"with solid blocks",
       "ALTER TABLE message ADD COLUMN block_member INTEGER;"
       "ALTER TABLE message_folder ADD COLUMN last_seen_at REAL;"
       "ALTER TABLE message_folder ADD COLUMN removed_at REAL;"},
      {"with the sender's address alone in its index", "CREATE INDEX idx_message_from ON message(from_addr);"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder scratch;
    auto path = scratch.file("catalog.sqlite");
    {
      SQLiteDatabase old(path.string(), false, false, "old");
      old.execute(firstReleaseSchema + c.extra + oldRows);
    }
    Catalog catalog(path, false);
    SQLiteDatabase& db = catalog.db();
    auto membership = columnsOf(db, "message_folder");
    EXPECT_EQ(std::vector<std::string>(membership.end() - 3, membership.end()),
              (std::vector<std::string>{"last_seen_at", "removed_at", "sent_at"}));
    auto message = columnsOf(db, "message");
    for (const char* column : {"block_member", "origin", "origin_source", "unlisted_parts", "unlisted_addresses"})
      EXPECT_NE(std::find(message.begin(), message.end(), column), message.end()) << column;
    EXPECT_EQ(columnsOf(db, "account").back(), "settings");
    for (const char* index : allIndexes) EXPECT_TRUE(hasObject(db, index)) << index;
    for (const char* table : allTables) EXPECT_TRUE(hasObject(db, table)) << table;
    EXPECT_TRUE(catalog.supportsFTS());
    // A search by sender is counted from the sender's index alone.
    std::string plan;
    for (const Row& step : db.query("EXPLAIN QUERY PLAN SELECT COUNT(*) FROM message m WHERE "
                                    "(m.from_addr LIKE '%a%' OR m.from_name LIKE '%a%') AND m.erased = 0"))
      plan += *step.string("detail");
    EXPECT_NE(plan.find("COVERING INDEX idx_message_from"), std::string::npos) << plan;
    // Memberships took their message's date; a message without one keeps NULL.
    EXPECT_EQ(db.scalar("SELECT sent_at FROM message_folder WHERE message_id = 1").doubleValue(), 1234.5);
    EXPECT_TRUE(db.scalar("SELECT sent_at FROM message_folder WHERE message_id = 2").isNull());
    // Old rows read through the row type: origin NULL is "received".
    auto row = catalog.message(std::int64_t{1});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->origin, MessageOrigin::received);
    EXPECT_EQ(catalog.metaValue("schema_version"), "3");
  }
}

TEST(CatalogSchema, ReadOnlyOpeningsChangeNothing) {
  ScratchFolder scratch;
  auto path = scratch.file("catalog.sqlite");
  {
    Catalog catalog(path, false);
    catalog.db().execute("DROP TABLE message_fts");
  }
  {
    Catalog readOnly(path, true);
    EXPECT_FALSE(readOnly.supportsFTS());
    EXPECT_TRUE(readOnly.supportsHeaderIndex());
    EXPECT_FALSE(hasObject(readOnly.db(), "message_fts"));
    EXPECT_THROW(readOnly.setMeta("x", "y"), SQLiteError);
  }
  for (bool medium : {false, true}) {
    auto reading = Catalog::readingFrom(path, medium);
    EXPECT_FALSE(reading->supportsFTS());
    EXPECT_FALSE(hasObject(reading->db(), "message_fts"));
    EXPECT_EQ(reading->metaValue("schema_version"), "3");
  }
  // A writable open creates the index again.
  Catalog writable(path, false);
  EXPECT_TRUE(writable.supportsFTS());
}

TEST(CatalogSchema, SearchIndexDefinitionsAreDetected) {
  ScratchFolder scratch;
  auto path = scratch.file("catalog.sqlite");
  {
    Catalog catalog(path, false);
    // A definition with an option only a newer SQLite knows, as an older SQLite sees a
    // contentless index: it cannot use it at all.
    catalog.db().execute("PRAGMA writable_schema=ON");
    catalog.db().execute(
        "UPDATE sqlite_master SET sql = 'CREATE VIRTUAL TABLE message_fts USING fts5(subject, participants, body, "
        "attachments, content='''', contentless_delete=1, option_of_a_later_sqlite=1, "
        "tokenize=''unicode61 remove_diacritics 2'')' WHERE name = 'message_fts'");
    catalog.db().execute("PRAGMA writable_schema=OFF");
  }
  {
    Catalog catalog(path, false);
    EXPECT_FALSE(catalog.supportsFTS());
    EXPECT_TRUE(catalog.searchIndexUnusable());
    EXPECT_TRUE(catalog.contentlessDelete());
    // Storing mail goes on without the index.
    std::int64_t id = catalog.insertMessage(sampleInsert("00aa"));
    EXPECT_NO_THROW(catalog.indexText(id, "s", "p", "b", "a"));
    EXPECT_NO_THROW(catalog.optimizeSearchIndex());
    EXPECT_NO_THROW(catalog.removeFromIndex(id));
    // Erasing removes the index it cannot clean, so no words of the message survive in it.
    catalog.inTransaction([&] { catalog.markErased(id, std::nullopt); });
    EXPECT_FALSE(hasObject(catalog.db(), "message_fts"));
    EXPECT_FALSE(hasObject(catalog.db(), "message_fts_data"));
    EXPECT_TRUE(catalog.db().integrityCheck(false).ok);
  }
  Catalog reopened(path, false);
  EXPECT_TRUE(reopened.supportsFTS());
  EXPECT_FALSE(reopened.searchIndexUnusable());
  EXPECT_NO_THROW(reopened.indexText(1, "s", "p", "b", "a"));
}

TEST(CatalogSchema, AContentStoringSearchIndexKeepsWorkingUntilItIsRebuilt) {
  ScratchFolder scratch;
  auto path = scratch.file("catalog.sqlite");
  std::int64_t kept = 0, erased = 0;
  {
    // An archive from an SQLite that refused the contentless definitions.
    Catalog catalog(path, false);
    catalog.db().execute("DROP TABLE message_fts");
    catalog.db().execute(
        "CREATE VIRTUAL TABLE message_fts USING fts5(\n    subject, participants, body, attachments,\n"
        "    tokenize='unicode61 remove_diacritics 2'\n);");
    kept = catalog.insertMessage(sampleInsert("c001"));
    erased = catalog.insertMessage(sampleInsert("c002"));
    catalog.indexText(kept, "Quartalsbericht", "anna@example.org", "Umsatz gestiegen", "");
    catalog.indexText(erased, "Quartalsbericht", "anna@example.org", "vertrauliche Zahlen", "");
  }
  const auto finds = [](Catalog& catalog, const std::string& word) {
    std::vector<std::int64_t> ids;
    for (const Row& row :
         catalog.db().query("SELECT rowid FROM message_fts WHERE message_fts MATCH ? ORDER BY rowid", {word}))
      ids.push_back(*row.integer("rowid"));
    return ids;
  };
  Catalog catalog(path, false);
  EXPECT_TRUE(catalog.supportsFTS());
  EXPECT_FALSE(catalog.contentlessDelete());
  EXPECT_FALSE(catalog.searchIndexUnusable());
  EXPECT_EQ(finds(catalog, "quartalsbericht"), (std::vector<std::int64_t>{kept, erased}));
  catalog.inTransaction([&] { catalog.markErased(erased, std::nullopt); });
  EXPECT_EQ(finds(catalog, "vertrauliche"), std::vector<std::int64_t>{});
  EXPECT_EQ(finds(catalog, "quartalsbericht"), std::vector<std::int64_t>{kept});

  // The search-index rebuild drops the table and creates it anew: contentless, and the
  // copy of the text is gone.
  catalog.db().execute("DROP TABLE IF EXISTS message_fts");
  catalog.createSearchIndex();
  EXPECT_TRUE(catalog.supportsFTS());
  EXPECT_TRUE(catalog.contentlessDelete());
  EXPECT_FALSE(hasObject(catalog.db(), "message_fts_content"));
  catalog.indexText(kept, "Quartalsbericht", "anna@example.org", "Umsatz gestiegen", "");
  EXPECT_EQ(finds(catalog, "umsatz"), std::vector<std::int64_t>{kept});
  Catalog reopened(path, false);
  EXPECT_TRUE(reopened.contentlessDelete());
}

TEST(CatalogSchema, MetaValuesAndChangeTracking) {
  ScratchFolder scratch;
  Catalog catalog(scratch.file("catalog.sqlite"), false);
  EXPECT_EQ(catalog.metaValue("missing"), std::nullopt);
  catalog.db().execute("INSERT INTO meta(key, value) VALUES('int', 12), ('real', 2.5)");
  EXPECT_EQ(catalog.metaValue("int"), "12");
  EXPECT_EQ(catalog.metaValue("real"), "2.5");

  EXPECT_EQ(catalog.contentFingerprint(), "0:0");
  catalog.bumpMutationGeneration();
  EXPECT_EQ(catalog.metaValue("mutation_generation"), "1");
  struct Case {
    const char* stored;
    const char* next;
  };
  for (Case c : {Case{"41", "42"}, Case{"abc", "1"}, Case{"", "1"}, Case{"+7", "8"}, Case{"-3", "-2"},
                 Case{"99999999999999999999", "1"}}) {
    catalog.setMeta("mutation_generation", c.stored);
    catalog.bumpMutationGeneration();
    EXPECT_EQ(catalog.metaValue("mutation_generation"), c.next) << c.stored;
  }
  catalog.setMeta("mutation_generation", "12");
  catalog.insertMessage(sampleInsert("f1"));
  std::int64_t second = catalog.insertMessage(sampleInsert("f2"));
  EXPECT_EQ(catalog.contentFingerprint(), "12:" + std::to_string(second));
}

TEST(CatalogSchema, BatchesAndTransactions) {
  ScratchFolder scratch;
  Catalog catalog(scratch.file("catalog.sqlite"), false);
  auto count = [&] { return *catalog.db().scalar("SELECT count(*) FROM message").intValue(); };

  catalog.commitBatch();  // nothing open: nothing happens
  EXPECT_EQ(catalog.batchDepth(), 0);
  catalog.beginBatch();
  catalog.beginBatch();
  EXPECT_EQ(catalog.batchDepth(), 2);
  catalog.inTransaction([&] { return catalog.insertMessage(sampleInsert("b1")); });
  catalog.commitBatch();
  EXPECT_EQ(catalog.batchDepth(), 1);
  catalog.commitBatch();
  EXPECT_EQ(catalog.batchDepth(), 0);
  EXPECT_EQ(count(), 1);

  // A rollback in a nested batch takes the whole batch back.
  catalog.beginBatch();
  catalog.beginBatch();
  catalog.insertMessage(sampleInsert("b2"));
  catalog.rollbackBatch();
  EXPECT_EQ(catalog.batchDepth(), 0);
  EXPECT_EQ(count(), 1);
  catalog.rollbackBatch();  // nothing open: harmless

  // Outside a batch a failing body rolls its own transaction back.
  EXPECT_THROW(catalog.inTransaction([&] {
    catalog.insertMessage(sampleInsert("b3"));
    catalog.insertMessage(sampleInsert("b3"));  // same digest: unique constraint
  }),
               SQLiteError);
  EXPECT_EQ(count(), 1);
}

TEST(CatalogSchema, ForeignKeysCascadeAndProtectBlobs) {
  ScratchFolder scratch;
  Catalog catalog(scratch.file("catalog.sqlite"), false);
  SQLiteDatabase& db = catalog.db();
  std::int64_t message = catalog.insertMessage(sampleInsert("c1"));
  std::int64_t blob = catalog.insertBlob("blobhash", std::nullopt, PackLocation{1, 16, 40, 20}, 4, 0, std::nullopt, 30);
  db.execute(
      "INSERT INTO account(id, name, kind, created_at) VALUES(1, 'a', 'imap', 0);"
      "INSERT INTO folder(id, account_id, path) VALUES(1, 1, 'INBOX');"
      "INSERT INTO pending_fetch(folder_id, uid, missed_at) VALUES(1, 7, 0);"
      "INSERT INTO hold(id, payload, created_at) VALUES('h', '{}', 0);"
      "INSERT INTO tag(id, name, created_at) VALUES(1, 't', 0);");
  db.run("INSERT INTO message_folder(message_id, folder_id, added_at) VALUES(?, 1, 0)", {message});
  db.run("INSERT INTO message_hold(message_id, hold_id) VALUES(?, 'h')", {message});
  db.run("INSERT INTO message_tag(message_id, tag_id, added_at) VALUES(?, 1, 0)", {message});
  db.run("INSERT INTO message_note(message_id, body, author, created_at, updated_at) VALUES(?, 'n', 'x', 0, 0)",
         {message});
  catalog.insertHeaders({{"Subject", "x"}}, message);
  catalog.insertAttachment(message, blob, "a.pdf", "application/pdf", "2", 30, 20, "ch", false, "base64");

  EXPECT_THROW(db.run("DELETE FROM blob WHERE id = ?", {blob}), SQLiteError);
  db.run("DELETE FROM message WHERE id = ?", {message});
  for (const char* table : {"message_folder", "message_header", "attachment", "message_hold", "message_tag",
                            "message_note"})
    EXPECT_EQ(db.scalar(std::string("SELECT count(*) FROM ") + table).intValue(), 0) << table;
  EXPECT_NO_THROW(db.run("DELETE FROM blob WHERE id = ?", {blob}));
  db.execute("DELETE FROM account WHERE id = 1");
  EXPECT_EQ(db.scalar("SELECT count(*) FROM folder").intValue(), 0);
  EXPECT_EQ(db.scalar("SELECT count(*) FROM pending_fetch").intValue(), 0);
}

TEST(CatalogSchema, ImportLog) {
  ScratchFolder scratch;
  Catalog catalog(scratch.file("catalog.sqlite"), false);
  std::int64_t id = catalog.beginIngest("Mail.mbox");
  catalog.finishIngest(id, 10, 2, 1, 5000, 2000, std::nullopt);
  Row row = catalog.db().query("SELECT * FROM ingest_log WHERE id = ?", {id}).at(0);
  EXPECT_EQ(row.string("source"), "Mail.mbox");
  EXPECT_EQ(row.integer("added"), 10);
  EXPECT_EQ(row.integer("bytes_out"), 2000);
  EXPECT_TRUE(row["note"].isNull());
  EXPECT_TRUE(row.date("finished_at"));
}

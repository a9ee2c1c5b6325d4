#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "Foundation/SQLiteDatabase.h"
#include "Support/ScratchFolder.h"

using namespace vb;
namespace fs = std::filesystem;

namespace {

using vb::testing::ScratchFolder;

// Members are built in this order and destroyed in reverse: the path needs the folder, the
// connection needs the path, and the connection is gone before the folder object is.
class SQLiteDatabaseTest : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  std::string path = scratch.file("test.sqlite");
  SQLiteDatabase db{path, false, false, "vellumbox.test"};
};

}  // namespace

TEST_F(SQLiteDatabaseTest, ValuesRoundTripWithTheirStorageClass) {
  // A column declared without a type has no affinity that converts values, so the storage class
  // read back is the one that was bound.
  db.execute("CREATE TABLE t(v)");
  // The length is given because a constructor from the bare literal would stop at the NUL and keep
  // only "a".
  std::string textWithNul("a\0b", 3);
  Bytes big(5 * 1024 * 1024, '\0');
  // The pattern repeats every 251 bytes, which does not line up with power-of-two pages or chunks,
  // so a block stored in the wrong place would show.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 % 251);
  const std::string longText(1 << 20, 'w');
  // The borrowed strings are named locals declared before the cases, so they outlive every binding
  // that refers to them.
  const std::string noText;
  struct Case {
    const char* name;
    SQLBindable value;
    SQLValue::Kind kind;
  };
  const Case cases[] = {
      {"int64 max", INT64_MAX, SQLValue::Kind::integer},
      {"int64 min", INT64_MIN, SQLValue::Kind::integer},
      {"zero", 0, SQLValue::Kind::integer},
      {"true", true, SQLValue::Kind::integer},
      {"real", 0.25, SQLValue::Kind::real},
      {"tiny real", 5e-324, SQLValue::Kind::real},
      {"huge real", 1.7976931348623157e308, SQLValue::Kind::real},
      {"date", Date{1700000000.5}, SQLValue::Kind::real},
      {"empty text", std::string(), SQLValue::Kind::text},
      {"umlaut text", std::string("Gr\xC3\xBC\xC3\x9F" "e"), SQLValue::Kind::text},
      {"text with NUL", textWithNul, SQLValue::Kind::text},
      {"empty blob", SQLValue::blob(Bytes()), SQLValue::Kind::blob},
      {"blob with NUL", SQLValue::blob(Bytes("\0\xff\0", 3)), SQLValue::Kind::blob},
      {"large blob", SQLValue::blob(big), SQLValue::Kind::blob},
      {"null", SQLValue::null(), SQLValue::Kind::null},
      {"absent optional", std::optional<std::int64_t>(), SQLValue::Kind::null},
      {"present optional", std::optional<std::string>("x"), SQLValue::Kind::text},
      {"borrowed text", SQLBindable::borrowing(longText), SQLValue::Kind::text},
      {"borrowed empty text", SQLBindable::borrowing(noText), SQLValue::Kind::text},
  };
  for (const Case& c : cases) {
    db.execute("DELETE FROM t");
    // The table was just emptied, so one changed row is expected and the scalar below can only
    // read this case's value.
    EXPECT_EQ(db.run("INSERT INTO t(v) VALUES(?)", {c.value}), 1) << c.name;
    SQLValue back = db.scalar("SELECT v FROM t");
    // Stops the test on a mismatch, since the payload read in the switch is chosen by the expected
    // kind.
    ASSERT_EQ(back.kind(), c.kind) << c.name;
    const SQLValue& sent = c.value.sqlValue();
    switch (c.kind) {
      case SQLValue::Kind::integer:
        EXPECT_EQ(back.integerPayload(), sent.integerPayload()) << c.name;
        break;
      case SQLValue::Kind::real:
        EXPECT_EQ(back.realPayload(), sent.realPayload()) << c.name;
        break;
      case SQLValue::Kind::text:
        EXPECT_EQ(back.bytesPayload(), c.value.text()) << c.name;
        break;
      // Blobs and NULL both land here and are compared by their bytes.
      default:
        EXPECT_EQ(back.bytesPayload(), sent.bytesPayload()) << c.name;
    }
  }
  // An empty blob is a zero-length BLOB in the file, not NULL.
  db.execute("DELETE FROM t");
  db.run("INSERT INTO t(v) VALUES(?)", {SQLValue::blob(Bytes())});
  // For a NULL, length(v) would be NULL and so would the whole concatenation; "blob0" proves both
  // the class and the length.
  EXPECT_EQ(db.scalar("SELECT typeof(v) || length(v) FROM t").stringValue(), "blob0");
}

TEST_F(SQLiteDatabaseTest, BindFailuresThrowAndStoreNothing) {
  db.execute("CREATE TABLE t(a, b)");
  // Expects the insert to fail with kind bind and a message that quotes the statement; the count
  // further down shows that none of these attempts left a row.
  auto expectBindError = [&](const SQLParameters& parameters, const char* what) {
    try {
      db.run("INSERT INTO t(a, b) VALUES(?, ?)", parameters);
      ADD_FAILURE() << what << ": no error";
    } catch (const SQLiteError& e) {
      EXPECT_EQ(e.kind, SQLiteError::Kind::bind) << what;
      EXPECT_NE(std::string(e.what()).find("INSERT INTO t"), std::string::npos) << e.what();
    }
  };
  expectBindError({1}, "too few parameters");
  expectBindError({1, 2, 3}, "too many parameters");
  // C3 opens a two-byte UTF-8 sequence and must be followed by a byte from 80 to BF; "(" is 28, so
  // the text is ill-formed.
  expectBindError({1, std::string("\xC3(")}, "ill-formed UTF-8 text");
  const std::string illFormed("\xC3(");
  expectBindError({1, SQLBindable::borrowing(illFormed)}, "ill-formed UTF-8 text, borrowed");
  // This is 9223372036854775808, one more than the largest value an SQLite integer can hold.
  expectBindError({1, std::uint64_t{1} << 63}, "unsigned beyond int64");
  EXPECT_EQ(db.scalar("SELECT count(*) FROM t").intValue(), 0);
  // The largest unsigned value that still fits is accepted and comes back unchanged, so the range
  // check is exact at its edge.
  db.run("INSERT INTO t(a, b) VALUES(?, ?)", {std::uint64_t{INT64_MAX}, std::uint16_t{65535}});
  EXPECT_EQ(db.scalar("SELECT a FROM t").intValue(), INT64_MAX);
}

TEST(SQLValueTest, Conversions) {
  // Reals are cut toward zero and not rounded or floored, hence 2 and -2.
  EXPECT_EQ(SQLValue::real(2.9).intValue(), 2);
  EXPECT_EQ(SQLValue::real(-2.9).intValue(), -2);
  // The last value is 2 to the power 63, the first double above the int64 range. Values with no
  // integer form are false as booleans too.
  for (double d : {double(INFINITY), double(NAN), 1e19, -1e19, 9223372036854775808.0}) {
    EXPECT_EQ(SQLValue::real(d).intValue(), std::nullopt) << d;
    EXPECT_FALSE(SQLValue::real(d).boolValue()) << d;
  }
  // The lower edge differs from the upper one: minus 2 to the power 63 is exactly INT64_MIN and so
  // converts.
  EXPECT_EQ(SQLValue::real(-9223372036854775808.0).intValue(), INT64_MIN);
  // The truth of a real agrees with its integer value: 0.5 is cut to 0 and is false, -1.5 is cut
  // to -1 and is true.
  EXPECT_FALSE(SQLValue::real(0.5).boolValue());
  EXPECT_TRUE(SQLValue::real(-1.5).boolValue());
  EXPECT_TRUE(SQLValue::integer(-3).boolValue());
  // Text is not parsed as a number, even when it consists of digits.
  EXPECT_FALSE(SQLValue::text("1").boolValue());
  EXPECT_EQ(SQLValue::text("7").intValue(), std::nullopt);

  struct Case {
    SQLValue value;
    std::optional<std::string> string;
    std::string display;
  };
  // stringValue keeps ".0" on whole reals, while displayText drops it below 1e15:
  // 999999999999999.0 is displayed without it, 1e15 with it, and 1e16 is in exponent form in both.
  // Blobs and NULL have no string value, but display as a size and as nothing.
  const Case cases[] = {
      {SQLValue::integer(-42), "-42", "-42"},
      {SQLValue::real(3.0), "3.0", "3"},
      {SQLValue::real(0.25), "0.25", "0.25"},
      {SQLValue::real(-7.0), "-7.0", "-7"},
      {SQLValue::real(1e16), "1e+16", "1e+16"},
      {SQLValue::real(1e15), "1000000000000000.0", "1000000000000000.0"},
      {SQLValue::real(999999999999999.0), "999999999999999.0", "999999999999999"},
      {SQLValue::real(1e-5), "1e-05", "1e-05"},
      {SQLValue::real(1700000000.5), "1700000000.5", "1700000000.5"},
      {SQLValue::text("abc"), "abc", "abc"},
      {SQLValue::blob(Bytes(42, 'x')), std::nullopt, "<42 bytes>"},
      {SQLValue::null(), std::nullopt, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.stringValue(), c.string) << c.display;
    EXPECT_EQ(c.value.displayText(), c.display);
  }
  EXPECT_EQ(SQLValue::blob("ab").dataValue(), Bytes("ab"));
  EXPECT_EQ(SQLValue::text("ab").dataValue(), std::nullopt);
  EXPECT_EQ(SQLValue::integer(2).doubleValue(), 2.0);
}

TEST_F(SQLiteDatabaseTest, RowsByNameAndIndex) {
  // The name "a" is given to columns 0 and 2. Lookup by name finds the later one, the text 'x',
  // while the index still reaches the 1 in column 0.
  Row row = db.query("SELECT 1 AS a, 2.5 AS b, 'x' AS a, NULL AS n, 7 AS d, 1.5 AS e")[0];
  EXPECT_EQ(row.integer("a"), std::nullopt);  // the second "a" is text
  EXPECT_EQ(row.string("a"), "x");
  EXPECT_EQ(row[std::ptrdiff_t{0}].intValue(), 1);
  EXPECT_TRUE(row[std::ptrdiff_t{-1}].isNull());
  // Six columns have the indexes 0 to 5, so 6 is the first past the end; indexes out of range give
  // NULL instead of an error, as unknown names do.
  EXPECT_TRUE(row[std::ptrdiff_t{6}].isNull());
  EXPECT_TRUE(row["missing"].isNull());
  EXPECT_EQ(row.integer("missing"), std::nullopt);
  EXPECT_FALSE(row.boolean("missing"));
  EXPECT_EQ(row.real("b"), 2.5);
  // A date can be read from an integer or a real column, but not from text.
  EXPECT_EQ(row.date("d"), Date{7});
  EXPECT_EQ(row.date("e"), Date{1.5});
  EXPECT_EQ(row.date("a"), std::nullopt);
  EXPECT_EQ(row.string("n"), std::nullopt);
  EXPECT_TRUE(row.hasColumn("n"));

  // A query without rows gives a NULL value and does not throw.
  EXPECT_TRUE(db.scalar("SELECT 1 WHERE 0").isNull());
  EXPECT_EQ(db.scalar("SELECT 1 WHERE 0").intValue(), std::nullopt);
}

TEST_F(SQLiteDatabaseTest, ForEachRowStreamsStopsAndCleansUp) {
  db.execute("CREATE TABLE t(x INTEGER); INSERT INTO t VALUES(1),(2),(3),(4)");
  std::vector<std::int64_t> seen;
  db.forEachRow("SELECT x FROM t ORDER BY x", {}, [&](const Row& row) {
    seen.push_back(*row.integer("x"));
    // The body runs off the queue: the same connection can be used here.
    db.run("UPDATE t SET x = x WHERE x = ?", {*row.integer("x")});
    // Returning false ends the walk: after row 1 the size is 1 and it goes on, after row 2 it
    // stops, so 3 and 4 are not delivered.
    return seen.size() < 2;
  });
  EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 2}));

  // The body's own exception type comes through forEachRow and is not turned into an SQLiteError.
  EXPECT_THROW(db.forEachRow("SELECT x FROM t", {}, [](const Row&) -> bool { throw std::runtime_error("body"); }),
               std::runtime_error);

  // A step error after some rows: the rows before it were delivered.
  seen.clear();
  try {
    // json() raises its error only when the row with x = 3 is computed, so the statement prepares
    // well and fails in the middle of stepping, after 1 and 2.
    db.forEachRow("SELECT CAST(json(CASE WHEN x = 3 THEN 'not json' ELSE x END) AS INTEGER) AS v FROM t", {},
                  [&](const Row& row) {
                    seen.push_back(*row.integer("v"));
                    return true;
                  });
    ADD_FAILURE() << "no step error";
  } catch (const SQLiteError& e) {
    EXPECT_EQ(e.kind, SQLiteError::Kind::step);
  }
  EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 2}));
  // No statement was left open: the table can be dropped.
  EXPECT_NO_THROW(db.execute("DROP TABLE t"));
}

TEST_F(SQLiteDatabaseTest, TransactionsCommitOrRollBack) {
  // The foreign key is checked at COMMIT and not at the insert, which lets a test below make the
  // COMMIT itself fail.
  db.execute("CREATE TABLE p(id INTEGER PRIMARY KEY);"
             "CREATE TABLE c(p INTEGER REFERENCES p(id) DEFERRABLE INITIALLY DEFERRED)");
  // The value returned by the body becomes the result of transaction() once the commit is done.
  EXPECT_EQ(db.transaction([&] {
    db.run("INSERT INTO p(id) VALUES(1)");
    return 5;
  }),
            5);
  EXPECT_EQ(db.scalar("SELECT count(*) FROM p").intValue(), 1);

  // The body's error comes back, its work is gone.
  EXPECT_THROW(db.transaction([&] {
    db.run("INSERT INTO p(id) VALUES(2)");
    throw std::logic_error("body failed");
  }),
               std::logic_error);
  EXPECT_EQ(db.scalar("SELECT count(*) FROM p").intValue(), 1);

  // A failing COMMIT (deferred foreign key) is thrown after a rollback.
  try {
    // No parent 99 exists, so the insert succeeds and the COMMIT is refused. SQLite keeps the
    // transaction open after such a failure, so it must be rolled back before the connection can
    // be used normally again.
    db.transaction([&] { db.run("INSERT INTO c(p) VALUES(99)"); });
    ADD_FAILURE() << "commit did not fail";
  } catch (const SQLiteError& e) {
    EXPECT_EQ(e.kind, SQLiteError::Kind::step);
    // The error names COMMIT and not the insert, so a caller can tell which step failed.
    EXPECT_EQ(e.sql, "COMMIT");
  }
  EXPECT_EQ(db.scalar("SELECT count(*) FROM c").intValue(), 0);

  // Transactions do not nest.
  EXPECT_THROW(db.transaction([&] { db.transaction([] {}); }), SQLiteError);
  // Would fail if the refused inner transaction had left the outer one open.
  EXPECT_NO_THROW(db.transaction([] {}));  // nothing left open
}

TEST_F(SQLiteDatabaseTest, WritableConnectionSettingsAndChecks) {
  EXPECT_EQ(db.scalar("PRAGMA journal_mode").stringValue(), "wal");
  EXPECT_EQ(db.scalar("PRAGMA foreign_keys").intValue(), 1);
  // 2 is SQLite's FULL level, which syncs the write-ahead log at each commit.
  EXPECT_EQ(db.scalar("PRAGMA synchronous").intValue(), 2);
  EXPECT_EQ(db.scalar("PRAGMA secure_delete").intValue(), 1);
  // A negative cache_size is an amount in KiB and not a number of pages, so this is 24000 KiB.
  EXPECT_EQ(db.scalar("PRAGMA cache_size").intValue(), -24000);
  auto check = db.integrityCheck(true);
  EXPECT_TRUE(check.ok);
  EXPECT_EQ(check.detail, "SQLite reports the database is consistent");
  EXPECT_TRUE(db.integrityCheck(false).ok);
  EXPECT_TRUE(db.hasFTS5());
  // Asking for FTS5 support must leave no probe table behind in the user's schema.
  EXPECT_TRUE(db.scalar("SELECT name FROM sqlite_master WHERE name = '_fts5_probe'").isNull());
  db.execute("CREATE TABLE t(x)");
  db.run("INSERT INTO t VALUES(1)");
  EXPECT_EQ(db.lastInsertRowID(), 1);
  db.checkpoint();
  // After the checkpoint the log file still exists but is cut to zero bytes; a missing file would
  // make file_size throw.
  EXPECT_EQ(fs::file_size(path + "-wal"), 0u);
  EXPECT_NE(db.fileSystemType(), "unknown");
  EXPECT_FALSE(db.isOnNetworkVolume());
  // A database in memory has no file, so there is no file system to name and it does not count as
  // being on a network volume.
  SQLiteDatabase memory(":memory:", false, false, "vellumbox.keys");
  EXPECT_EQ(memory.fileSystemType(), "unknown");
  EXPECT_FALSE(memory.isOnNetworkVolume());
}

// The settings a writable connection relies on, refused (an error) or quietly dropped (the
// pragma does nothing) by an authorizer every new connection gets: the open fails and says
// which setting, and a connection that only reads does not need them.
namespace {
const char* refusedPragma = nullptr;
int refusedPragmaAnswer = SQLITE_DENY;
int refusePragma(void*, int action, const char* first, const char*, const char*, const char*) {
  return action == SQLITE_PRAGMA && first && sqlite3_stricmp(first, refusedPragma) == 0 ? refusedPragmaAnswer
                                                                                          : SQLITE_OK;
}
int installPragmaRefusal(sqlite3* db, const char**, const sqlite3_api_routines*) {
  sqlite3_set_authorizer(db, refusePragma, nullptr);
  return SQLITE_OK;
}
}  // namespace

TEST(SQLiteSettings, AWritableConnectionWithoutDurabilityOrSecureDeletionIsNotOpened) {
  ScratchFolder scratch;
  const std::string path = scratch.file("settings.sqlite");
  // Creates the file and its table before the hook exists, since the read-only opens below need
  // something to read. The temporary connection closes at the end of the statement.
  SQLiteDatabase(path, false, false, "vellumbox.test").execute("CREATE TABLE t(x)");
  using AutoExtension = void (*)();
  // Registration holds for the whole process: every connection opened from here on gets the
  // authorizer until it is cancelled below. The cast is needed because SQLite declares the
  // parameter as a function without arguments.
  sqlite3_auto_extension(reinterpret_cast<AutoExtension>(installPragmaRefusal));
  for (const char* pragma : {"synchronous", "secure_delete"}) {
    for (int answer : {SQLITE_DENY, SQLITE_IGNORE}) {
      SCOPED_TRACE(std::string(pragma) + (answer == SQLITE_DENY ? " refused" : " ignored"));
      refusedPragma = pragma;
      refusedPragmaAnswer = answer;
      try {
        SQLiteDatabase refused(path, false, false, "vellumbox.test");
        ADD_FAILURE() << "opened without the setting";
      } catch (const SQLiteError& e) {
        EXPECT_EQ(e.kind, SQLiteError::Kind::open);
        EXPECT_NE(std::string(e.what()).find(pragma), std::string::npos) << e.what();
      }
      // Opened read-only under the same refusal, so only the writable open depends on the setting.
      EXPECT_NO_THROW(SQLiteDatabase(path, true, false, "vellumbox.test").scalar("SELECT count(*) FROM t"));
    }
  }
  // Without this, connections opened by later tests in the same process would get the authorizer
  // too.
  sqlite3_cancel_auto_extension(reinterpret_cast<AutoExtension>(installPragmaRefusal));
  EXPECT_NO_THROW(SQLiteDatabase(path, false, false, "vellumbox.test"));
}

// The SQLite built from the amalgamation, with its options, and not a system library that
// slipped in at link time.
TEST_F(SQLiteDatabaseTest, TheLinkedSQLiteIsTheOneBuiltWithOurOptions) {
  EXPECT_GE(db.scalar("SELECT sqlite_version()").stringValue().value_or(""), "3.43.0");
  std::vector<std::string> options;
  // SQLite lists its options without their SQLITE_ prefix, which is why the names below lack it.
  for (const Row& row : db.query("PRAGMA compile_options")) options.push_back(row.string("compile_options").value_or(""));
  for (const char* option : {"ENABLE_FTS5", "THREADSAFE=1", "DQS=0", "OMIT_LOAD_EXTENSION", "SECURE_DELETE",
                             "ENABLE_DBSTAT_VTAB"})
    EXPECT_NE(std::find(options.begin(), options.end(), option), options.end()) << option;
  // SQLite does not list this option; its effect shows in the connection's default.
  EXPECT_EQ(db.scalar("PRAGMA trusted_schema").intValue(), 0);
  // A double-quoted word is a column name, never a string.
  db.execute("CREATE TABLE t(x)");
  // If double-quoted strings were allowed, the word would become a text value and the query would
  // simply return no rows; here it must be an unknown column and an error.
  EXPECT_THROW(db.query("SELECT x FROM t WHERE x = \"nothing\""), SQLiteError);
  EXPECT_THROW(db.scalar("SELECT load_extension('libc.so.6')"), SQLiteError);
}

TEST_F(SQLiteDatabaseTest, ErrorsCarryTheirTexts) {
  try {
    db.query("SELEC nonsense");
    ADD_FAILURE();
  } catch (const SQLiteError& e) {
    EXPECT_EQ(e.kind, SQLiteError::Kind::prepare);
    // The message is put together from a fixed opening, SQLite's own text and the statement, so
    // only SQLite's wording may vary between releases.
    EXPECT_EQ(std::string(e.what()), "SQL prepare failed: " + e.sqliteMessage + " \u2014 SELEC nonsense");
  }
  try {
    // The third statement breaks the UNIQUE rule when it runs, not when it is prepared, so the
    // kind is step.
    db.execute("CREATE TABLE t(x UNIQUE); INSERT INTO t VALUES(1); INSERT INTO t VALUES(1)");
    ADD_FAILURE();
  } catch (const SQLiteError& e) {
    EXPECT_EQ(e.kind, SQLiteError::Kind::step);
    EXPECT_NE(e.sqliteMessage.find("UNIQUE"), std::string::npos) << e.sqliteMessage;
  }
  // SQLite creates a missing file but not missing folders, so the open fails with code 14,
  // SQLITE_CANTOPEN.
  std::string missing = scratch.file("no/such/folder/x.sqlite");
  try {
    SQLiteDatabase bad(missing, false, false, "x");
    ADD_FAILURE();
  } catch (const SQLiteError& e) {
    EXPECT_EQ(e.kind, SQLiteError::Kind::open);
    EXPECT_EQ(std::string(e.what()), "Cannot open database at " + missing + " (code 14)");
  }
}

TEST(SQLiteReading, FallsBackToImmutableAndRefusesNonDatabases) {
  ScratchFolder scratch;
  // A path with the three characters the URI must escape.
  std::string path = scratch.file("odd #1?%25.sqlite");
  {
    SQLiteDatabase writer(path, false, false, "w");
    writer.execute("CREATE TABLE t(x); INSERT INTO t VALUES(42)");
    // Leaving WAL mode folds the log into the main file and clears the mode stored in it, so no
    // "-wal" file exists when the readers start and the later check for one means something.
    writer.execute("PRAGMA journal_mode=DELETE");
  }
  // "#" and "?" would end the path part of a URI, and a bare "%" would start an escape: unescaped,
  // the "%25" in this file's name would be read as "%". Slashes, spaces and UTF-8 bytes pass
  // unchanged.
  EXPECT_EQ(SQLiteDatabase::immutableURI("/a b/#?%\xC3\xA4"), "file:/a b/%23%3f%25\xC3\xA4?immutable=1");
  for (bool medium : {false, true}) {
    auto reader = SQLiteDatabase::reading(path, "vellumbox.catalog", medium);
    EXPECT_EQ(reader->scalar("SELECT x FROM t").intValue(), 42) << medium;
    // The plain path is reported whichever way the file was opened, never the URI form.
    EXPECT_EQ(reader->path(), path);
    EXPECT_THROW(reader->execute("INSERT INTO t VALUES(1)"), SQLiteError);
  }
  auto immutable = SQLiteDatabase(path, false, true, "i");
  EXPECT_EQ(immutable.scalar("SELECT x FROM t").intValue(), 42);
  EXPECT_FALSE(fs::exists(path + "-wal"));

  std::string notADatabase = scratch.file("plain.txt");
  std::ofstream(notADatabase) << "this is not an SQLite database, just some text long enough to look like a header.";
  for (bool medium : {false, true}) {
    try {
      // SQLite does not look at a file's header until the first access, so an error of kind open
      // from this call means the file was really read before a connection was handed out.
      SQLiteDatabase::reading(notADatabase, "x", medium);
      ADD_FAILURE();
    } catch (const SQLiteError& e) {
      EXPECT_EQ(e.kind, SQLiteError::Kind::open);
      // Named as no database, for the catalog's owner to offer its repair.
      EXPECT_EQ(e.code, 26);
      EXPECT_TRUE(e.damagedFile());
      EXPECT_EQ(e.path, notADatabase);
    }
  }
}

// Statements are kept prepared by their text; these check that reuse never serves a
// statement that no longer fits the schema or the connection's rules.

TEST_F(SQLiteDatabaseTest, ReusedStatementsFollowSchemaChanges) {
  db.execute("CREATE TABLE t(a)");
  db.run("INSERT INTO t(a) VALUES(?)", {1});
  // This exact text is run again after each schema change below, so an outdated statement would
  // show a wrong column count.
  EXPECT_EQ(db.query("SELECT * FROM t").front().columns().size(), 1u);

  db.execute("ALTER TABLE t ADD COLUMN b DEFAULT 7");
  db.run("INSERT INTO t(a) VALUES(?)", {2});
  const std::vector<Row> rows = db.query("SELECT * FROM t");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows.front().columns().size(), 2u);
  // The row inserted after the change names only "a", so "b" takes its default.
  EXPECT_EQ(rows.back().integer("b"), 7);

  db.execute("DROP TABLE t");
  // With the table gone the statement kept for this text must fail, and once a new table has the
  // same name it must return the new columns.
  EXPECT_THROW(db.query("SELECT * FROM t"), SQLiteError);
  db.execute("CREATE TABLE t(x, y, z)");
  db.run("INSERT INTO t(x) VALUES(?)", {3});
  EXPECT_EQ(db.query("SELECT * FROM t").front().columns(), (std::vector<std::string>{"x", "y", "z"}));
}

// All inserts share one text and therefore one kept statement, so an error in one use could spill
// into the next. The 300 later queries differ in a number inside the text and bind the same
// number: for i = 7 the sum is 14, and a statement taken for the wrong text or still holding an
// old value would give another result.
TEST_F(SQLiteDatabaseTest, ReusedStatementsStartFreshAfterAFailureAndBeyondTheCacheSize) {
  db.execute("CREATE TABLE t(k INTEGER PRIMARY KEY, v TEXT NOT NULL)");
  const std::string insert = "INSERT INTO t(k, v) VALUES(?, ?)";
  db.run(insert, {1, "one"});
  EXPECT_THROW(db.run(insert, {1, "again"}), SQLiteError);
  EXPECT_THROW(db.run(insert, {2, SQLValue::null()}), SQLiteError);
  // Key 2 is free because the refused insert stored nothing, and the statement runs again after
  // two failures in a row.
  db.run(insert, {2, "two"});
  // A query stopped by an error leaves no values bound for the next use of its text.
  EXPECT_THROW(db.query("SELECT v FROM t WHERE k = ?", {1, 2}), SQLiteError);
  // A value 1 left over from the refused call would find "one" here.
  EXPECT_EQ(db.scalar("SELECT v FROM t WHERE k = ?", {2}).stringValue(), "two");

  // Many more distinct texts than are kept: each still runs, older ones come back.
  for (int i = 0; i < 300; ++i)
    EXPECT_EQ(db.scalar("SELECT " + std::to_string(i) + " + v FROM (SELECT ? AS v)", {i}).intValue(), 2 * i);
  // This text was last used before the 300 others, so it must work whether its statement was kept
  // or has to be prepared again.
  EXPECT_EQ(db.scalar("SELECT v FROM t WHERE k = ?", {1}).stringValue(), "one");
}

TEST_F(SQLiteDatabaseTest, KeptStatementsDoNotHoldReadersOrLocks) {
  db.execute("CREATE TABLE t(v)");
  for (int i = 0; i < 50; ++i) db.run("INSERT INTO t(v) VALUES(?)", {i});
  EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t").intValue(), 50);
  // A statement kept after a read would leave its snapshot open and the table locked.
  db.execute("DROP TABLE t");
  SQLiteDatabase other(path, false, false, "vellumbox.test.other");
  // Writes through a second connection after the first one's reads, so the log holds changes newer
  // than any snapshot those reads might have left open.
  other.run("CREATE TABLE u(v)");
  const std::vector<Row> result = db.query("PRAGMA wal_checkpoint(TRUNCATE)");
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result.front()[std::ptrdiff_t{0}].intValue(), 0) << "the checkpoint was blocked";
}

TEST_F(SQLiteDatabaseTest, ConfinementAppliesToStatementsPreparedBeforeIt) {
  db.execute("CREATE TABLE t(v)");
  db.run("INSERT INTO t(v) VALUES(?)", {1});
  // Prepares the DELETE text while writing is still allowed; the same text is sent again after the
  // confinement.
  db.run("DELETE FROM t WHERE v = ?", {1});
  db.run("INSERT INTO t(v) VALUES(?)", {2});
  SQLiteDatabase reader(path, true, false, "vellumbox.test.reader");
  reader.query("SELECT COUNT(*) FROM t");
  reader.confineToReading(std::chrono::milliseconds(5000));
  // The reader had this query prepared before it was confined, and it must go on working.
  EXPECT_EQ(reader.scalar("SELECT COUNT(*) FROM t").intValue(), 1);
  // The writing connection confined after the fact refuses its own earlier statement.
  db.confineToReading(std::chrono::milliseconds(5000));
  EXPECT_THROW(db.run("DELETE FROM t WHERE v = ?", {2}), SQLiteError);
  // The row with 2 is still there, and the confined writer can still read.
  EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t").intValue(), 1);
}

// select() runs queries and the plans of queries only: a write, or BEGIN and COMMIT, sent
// there could change the database or end a writer's transaction.
TEST_F(SQLiteDatabaseTest, SelectRunsQueriesAndTheirPlansOnly) {
  db.execute("CREATE TABLE t(v); INSERT INTO t VALUES(1)");
  // Spelling must not matter to the check: the last text is in lower case and starts with blanks.
  for (const char* reading : {"SELECT v FROM t", "WITH x AS (SELECT v FROM t) SELECT v FROM x",
                              "EXPLAIN QUERY PLAN SELECT v FROM t", "  explain query plan  select v from t"})
    EXPECT_FALSE(db.select(reading).empty()) << reading;
  // Refused by the form of the statement and not by its effect: explaining a DELETE changes
  // nothing, and plain EXPLAIN of a query only lists its program, yet neither is let through.
  for (const char* writing : {"DELETE FROM t", "BEGIN", "EXPLAIN QUERY PLAN DELETE FROM t", "EXPLAIN SELECT v FROM t",
                              "EXPLAIN QUERY PLAN BEGIN"})
    EXPECT_THROW(db.select(writing), SQLiteError) << writing;
  // The row survives, so the DELETE was refused before it ran and not reported afterwards.
  EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t").intValue(), 1);
}

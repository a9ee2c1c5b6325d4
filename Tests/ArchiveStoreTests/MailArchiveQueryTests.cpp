// The read-only SQL console: the textual check, the results and their journal entry, and
// above all that no statement, whatever it says, changes the catalog or runs forever.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "ArchiveStore/Core/ArchiveQuery.h"
#include "MailArchiveTestSupport.h"

namespace vb {
namespace {

using namespace archivetest;
using Kind = ArchiveQuery::Failure::Kind;

std::optional<ArchiveQuery::Failure> refusal(const std::string& statement) {
  try {
    ArchiveQuery::check(statement);
    return std::nullopt;
  } catch (const ArchiveQuery::Failure& failure) {
    return failure;
  }
}

TEST(ArchiveQueryCheck, AdmitsOneSelectAndRefusesTheRest) {
  struct Case {
    std::string statement;
    std::optional<Kind> kind;  // absent: passes
    std::string payload;
  };
  const std::vector<Case> cases{
      {"SELECT 1", std::nullopt, ""},
      {"  select id from message;  ", std::nullopt, ""},
      {"WITH x AS (SELECT 1) SELECT * FROM x", std::nullopt, ""},
      {"SELECT updated_at, created_at FROM message_note", std::nullopt, ""},
      {"SELECT id AS dropped FROM message", std::nullopt, ""},
      {"SELECT 1;;", Kind::multipleStatements, ""},
      {"SELECT 1; SELECT 2", Kind::multipleStatements, ""},
      {"SELECT ';' FROM message", Kind::multipleStatements, ""},
      {"EXPLAIN SELECT 1", Kind::notASelect, "EXPLAIN"},
      {"-- note\nSELECT 1", Kind::notASelect, "--"},
      {"SELECT* FROM message", Kind::notASelect, "SELECT*"},
      {"", Kind::notASelect, "nothing"},
      {" \n\t ", Kind::notASelect, "nothing"},
      {"SELECT replace(subject, 'a', 'b') FROM message", std::nullopt, ""},
      {"SELECT REPLACE (subject, 'a', 'b'), Replace\n(1, 2, 3) FROM message", std::nullopt, ""},
      {"SELECT 1 FROM message WHERE 0 OR REPLACE INTO message VALUES (1)", Kind::forbidden, "replace"},
      {"SELECT replace FROM message", Kind::forbidden, "replace"},
      {"SELECT * FROM message WHERE subject LIKE '%delete%'", Kind::forbidden, "delete"},
      {"SELECT 1 AS drop1", Kind::forbidden, "drop"},
      {"SELECT 'update insert'", Kind::forbidden, "insert"},
      {"SELECT 1 FROM pragma_table_info('message') WHERE \"PRAGMA\" = 1", Kind::forbidden, "pragma"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    auto failure = refusal(c.statement);
    ASSERT_EQ(failure.has_value(), c.kind.has_value());
    if (!failure) continue;
    EXPECT_EQ(failure->kind(), *c.kind);
    EXPECT_EQ(failure->payload(), c.payload);
  }
}

TEST(ArchiveQueryCheck, MessagesShowThePayloadInUpperCase) {
  EXPECT_EQ(refusal("explain select 1")->message().text(),
            "Only SELECT is allowed here; this statement starts with EXPLAIN. The catalog is an index over the "
            "archive, and an archive that can be edited by a typed statement is not an archive.");
  EXPECT_EQ(refusal("")->message().text().substr(0, 57),
            "Only SELECT is allowed here; this statement starts with N");
  EXPECT_NE(refusal("")->message().text().find("starts with NOTHING."), std::string::npos);
  EXPECT_EQ(refusal("select 1 as drop2")->message().text(),
            "DROP is not available here. It can reach outside the catalog or change how the database behaves, and "
            "this connection exists only to read.");
  EXPECT_EQ(refusal("select 1; select 2")->message().text(),
            "One statement at a time. Several separated by semicolons cannot be checked as a whole.");
}

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    archive_ = createArchive(scratch_.archive());
    folder_ = makeFolder(*archive_);
    for (int i = 0; i < 12; ++i)
      ASSERT_EQ(archive_->ingest(source(plainMessage("Hello number " + std::to_string(i))), folder_).kind,
                IngestOutcome::Kind::stored);
  }

  std::filesystem::path catalogPath() const { return archive_->catalog().path(); }

  // The bytes that hold the catalog's content: the database file and its write-ahead log.
  std::map<std::string, std::string> catalogFiles() const {
    std::map<std::string, std::string> files;
    for (const char* suffix : {"", "-wal"}) {
      std::filesystem::path p = catalogPath().string() + suffix;
      files[suffix] = std::filesystem::exists(p) ? sha256Hex(fileio::readFile(p)) : "<none>";
    }
    return files;
  }

  std::vector<AuditEntry> consoleEntries() {
    std::vector<AuditEntry> out;
    for (const AuditEntry& e : journalEntries(*archive_))
      if (e.action == AuditAction::searchPerformed && e.subject == "sql") out.push_back(e);
    return out;
  }

  ScratchFolder scratch_;
  std::unique_ptr<MailArchive> archive_;
  std::int64_t folder_ = 0;
};

TEST_F(ConsoleTest, RowsUpToTheLimitAndTheJournalEntry) {
  auto exact = archive_->runQuery("SELECT id, subject FROM message ORDER BY id LIMIT 10", 10, "anna");
  EXPECT_EQ(exact.columns, (std::vector<std::string>{"id", "subject"}));
  EXPECT_EQ(exact.rows.size(), 10u);
  EXPECT_FALSE(exact.truncated);
  EXPECT_EQ(exact.rows[0][1], "Hello number 0");

  auto cut = archive_->runQuery("SELECT id FROM message;", 10, "anna");
  EXPECT_EQ(cut.rows.size(), 10u);
  EXPECT_TRUE(cut.truncated);

  auto entries = consoleEntries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].details.at("statement"), "SELECT id FROM message;");
  EXPECT_EQ(entries[1].details.at("rows"), "10");
  EXPECT_EQ(entries[1].details.at("truncated"), "yes");
  EXPECT_EQ(entries[1].details.at("by"), "anna");
  EXPECT_EQ(entries[0].details.at("truncated"), "no");

  std::string longStatement = "SELECT 1 AS a" + std::string(587, ' ');
  ASSERT_EQ(longStatement.size(), 600u);
  archive_->runQuery(longStatement, 5, "anna");
  EXPECT_EQ(consoleEntries().back().details.at("statement"), longStatement.substr(0, 500));
}

TEST_F(ConsoleTest, DisplayTextsAndEmptyResults) {
  auto values = archive_->runQuery("SELECT NULL, zeroblob(12), 3.0, 0.5, 'text', 42", 5, "anna");
  ASSERT_EQ(values.rows.size(), 1u);
  EXPECT_EQ(values.rows[0], (std::vector<std::string>{"", "<12 bytes>", "3", "0.5", "text", "42"}));

  auto none = archive_->runQuery("SELECT id FROM message WHERE id < 0", 5, "anna");
  EXPECT_TRUE(none.columns.empty());
  EXPECT_TRUE(none.rows.empty());
  EXPECT_FALSE(none.truncated);
}

// Huge values hold neither memory nor time: each is cut, and the rows stop at the
// result's byte cap however many the limit would admit.
TEST_F(ConsoleTest, HugeValuesAreCutAndTheResultIsCappedInBytes) {
  const std::string rows = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) ";
  // Sixteen megabytes of text take their time under the sanitizers: the caps are tested here, not the limit.
  auto result = archive_->runQuery(rows + "SELECT printf('%.*c', 200000, 'x') || 'ä' FROM n", 1000, "anna",
                                   std::chrono::seconds(120));
  ASSERT_FALSE(result.rows.empty());
  EXPECT_TRUE(result.truncated);
  std::size_t total = 0;
  for (const auto& row : result.rows) {
    EXPECT_EQ(row[0], std::string(ArchiveQuery::maximumValueBytes, 'x') + "\u2026");
    total += row[0].size();
  }
  EXPECT_LT(total, ArchiveQuery::maximumResultBytes + ArchiveQuery::maximumValueBytes + 3);
  EXPECT_GE(total, ArchiveQuery::maximumResultBytes);

  // A value cut inside a character keeps the character whole or leaves it out.
  auto wide = archive_->runQuery("SELECT printf('%.*c', " + std::to_string(ArchiveQuery::maximumValueBytes - 1) +
                                     ", 'x') || 'ää'",
                                 5, "anna");
  EXPECT_EQ(wide.rows.at(0).at(0), std::string(ArchiveQuery::maximumValueBytes - 1, 'x') + "\u2026");
}

TEST_F(ConsoleTest, FullTextSearchWorksOnTheConfinedConnection) {
  ASSERT_TRUE(archive_->catalog().supportsFTS());
  auto hits = archive_->runQuery("SELECT rowid FROM message_fts WHERE message_fts MATCH '\"number\"'", 100, "anna");
  EXPECT_EQ(hits.rows.size(), 12u);
}

TEST_F(ConsoleTest, ErrorsAreNotJournalled) {
  EXPECT_THROW(archive_->runQuery("SELECT FROM WHERE", 5, "anna"), SQLiteError);
  EXPECT_THROW(archive_->runQuery("DELETE FROM message", 5, "anna"), ArchiveQuery::Failure);
  EXPECT_TRUE(consoleEntries().empty());
}

// Below the textual check: statements sent straight to the console connection. Each must
// fail, none may change the catalog's bytes or create a file, and none may hang.
TEST_F(ConsoleTest, NoStatementWritesOrHangs) {
  archive_->close();
  const auto before = catalogFiles();
  const auto folderBefore = snapshot(scratch_.path());
  const std::string attached = (scratch_.path() / "attached.sqlite").string();
  const std::vector<std::string> statements{
      "ATTACH DATABASE '" + attached + "' AS other",
      "PRAGMA query_only = 0",
      "PRAGMA journal_mode = DELETE",
      "PRAGMA user_version = 7",
      "PRAGMA writable_schema = 1",
      "INSERT INTO meta(key, value) VALUES('x', 'y')",
      "DELETE FROM message",
      "UPDATE message SET subject = 'changed'",
      "UPDATE sqlite_master SET sql = ''",
      "DROP TABLE message_note",
      "CREATE TABLE intruder(a)",
      "CREATE TEMP TABLE intruder(a)",
      "VACUUM INTO '" + (scratch_.path() / "copy.sqlite").string() + "'",
      "BEGIN IMMEDIATE",
      "SELECT load_extension('/nonexistent/extension')",
      "SELECT hex(fts3_tokenizer('simple'))",
      "SELECT fts3_tokenizer('simple', x'0000000000000000')",
      "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c",
      "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c ORDER BY x DESC",
      "INSERT INTO message_fts(message_fts) VALUES('delete-all')",
      // One step of the virtual machine that would run for many seconds and hold a
      // gigabyte, out of the time limit's reach: refused by the length limit.
      "SELECT length(randomblob(1000000000))",
      "SELECT length(zeroblob(1000000000))",
      "SELECT length(printf('%.*c', 1000000000, 'x'))",
  };
  for (const std::string& statement : statements) {
    SCOPED_TRACE(statement);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(ArchiveQuery::run(catalogPath(), statement, 10, std::chrono::milliseconds(300)), SQLiteError);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << "did not stop";
  }
  EXPECT_EQ(catalogFiles(), before);
  auto folderAfter = snapshot(scratch_.path());
  folderAfter.erase("Test.vellumbox/catalog.sqlite-shm");
  auto expected = folderBefore;
  expected.erase("Test.vellumbox/catalog.sqlite-shm");
  EXPECT_EQ(folderAfter, expected);
  EXPECT_EQ(Catalog(catalogPath(), true).stats().messages, 12);
}

TEST_F(ConsoleTest, ReplaceAsAFunctionRuns) {
  const auto result = archive_->runQuery("SELECT replace(subject, 'Hello', 'Bye') FROM message ORDER BY id", 1, "anna");
  EXPECT_EQ(result.rows.at(0).at(0), "Bye number 0");
}

// A full-text expression is read in one step that no interrupt reaches: one of more terms
// than a search text may have is refused, however it is written, while a statement that
// reads many short expressions, one per row, runs. The statements get a time limit that
// the refusal meets first on any machine, so that only the refusal can end them.
TEST_F(ConsoleTest, FullTextExpressionsBeyondTheSearchBoxsTermsAreRefused) {
  std::string terms;
  for (int i = 0; i < 50000; ++i) terms += " w" + std::to_string(i);
  for (const std::string& statement :
       {"SELECT count(*) FROM message_fts WHERE message_fts MATCH '" + terms + "'",
        "SELECT count(*) FROM message_fts('" + terms + "')",
        "SELECT count(*) FROM message_fts WHERE message_fts = '" + terms + "'",
        std::string("SELECT count(*) FROM message_fts WHERE message_fts MATCH (WITH RECURSIVE c(x) AS (SELECT 1 "
                    "UNION ALL SELECT x + 1 FROM c WHERE x < 50000) SELECT group_concat('w' || x, ' ') FROM c)")}) {
    SCOPED_TRACE(statement.substr(0, 80));
    try {
      archive_->runQuery(statement, 10, "anna", std::chrono::minutes(10));
      ADD_FAILURE() << "returned";
    } catch (const std::exception& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr("a full-text expression of more than 256 terms could run far "
                                                 "past the time limit"));
    }
  }
  EXPECT_EQ(archive_
                ->runQuery("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2000) "
                           "SELECT sum((SELECT count(*) FROM message_fts WHERE message_fts MATCH 'hello number')) "
                           "FROM c",
                           10, "anna")
                .rows.at(0).at(0),
            "24000");
}

TEST_F(ConsoleTest, EndlessQueriesThatPassTheCheckAreStoppedAndNotJournalled) {
  try {
    archive_->runQuery("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT max(x) FROM c", 10,
                       "anna", std::chrono::milliseconds(200));
    FAIL() << "an endless query returned";
  } catch (const SQLiteError& e) {
    EXPECT_NE(std::string(e.what()).find("was stopped"), std::string::npos) << e.what();
  }
  EXPECT_THROW(archive_->runQuery("SELECT load_extension('libc.so.6')", 10, "anna"), SQLiteError);
  EXPECT_TRUE(consoleEntries().empty());
  // An endless query that yields rows ends at the limit.
  auto rows = archive_->runQuery("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c", 3,
                                 "anna");
  EXPECT_EQ(rows.rows.size(), 3u);
  EXPECT_TRUE(rows.truncated);
}

// Work inside single steps of the virtual machine, which neither the progress handler nor
// an interrupt reaches until the step ends: each statement ends soon after the limit, with
// the limit's text, or with a refusal that says why. A statement to be refused gets a
// limit its refusal meets first on any machine; one to be stopped the short one.
TEST_F(ConsoleTest, LongStepsEndAtTheLimitOrAreRefused) {
  const std::string stopped = "the statement ran longer than 300 ms and was stopped";
  const std::string refused = "could run far past the time limit";
  const std::string tooBig = "string or blob too big";
  const std::string rows = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) ";
  const std::string huge = "printf('%.*c', 4000000, 'a')";
  const std::string half = "printf('%.*c', 2000000, 'a')";
  const struct {
    std::string statement;
    std::string says;
  } cases[] = {
      {"SELECT instr(" + huge + ", " + half + " || 'b')", refused},
      {"SELECT length(replace(" + huge + ", " + half + " || 'b', 'x'))", refused},
      {"SELECT length(trim(" + huge + ", " + half + " || 'a'))", refused},
      {"SELECT " + huge + " LIKE '%' || printf('%.*c', 40000, 'a') || 'b%'", refused},
      {"SELECT " + huge + " GLOB '*' || printf('%.*c', 40000, 'a') || 'b*'", refused},
      {"SELECT length(printf('%.*c', 5000000, 'a'))", tooBig},
      // The value depends on the row, so that the match is not worked out once for all rows.
      {rows + "SELECT count(*) FROM c WHERE " + half + " || x LIKE '%' || printf('%.*c', 50, 'a') || 'b%'", stopped},
      {rows + "SELECT x FROM c ORDER BY random() LIMIT 1", stopped},
      {rows + "SELECT count(*) FROM c a, c b", stopped},
      {rows + ", d(s) AS (SELECT " + huge + " || x FROM c) SELECT s FROM d ORDER BY s LIMIT 1", stopped},
      {rows + "SELECT count(*) FROM c, message_fts WHERE message_fts MATCH 'number OR hello'", stopped},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement.substr(0, 120));
    const auto start = std::chrono::steady_clock::now();
    try {
      ArchiveQuery::run(catalogPath(), c.statement, 10,
                        c.says == stopped ? std::chrono::milliseconds(300) : std::chrono::milliseconds(600'000));
      ADD_FAILURE() << "returned";
    } catch (const SQLiteError& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr(c.says));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << "did not stop";
  }
}

// Below their bound the functions that replace SQLite's own answer exactly as those do.
TEST_F(ConsoleTest, BoundedFunctionsAnswerAsSQLitesOwn) {
  const std::string statement =
      "SELECT instr('abc', 'c'), instr(x'010203', x'03'), instr('\u00e4bc', 'b'), instr(12345, 34), "
      "instr(NULL, 'a'), instr('abc', ''), replace('aXbX', 'X', 'yy'), replace(123, 2, 9), replace('abc', '', 'x'), "
      "typeof(replace(x'41', 'A', 'B')), trim('xxaxx', 'x'), ltrim('xya', 'yx'), rtrim('a\u00e4\u00e4', "
      "'\u00e4'), trim('abc', NULL), 'ABC' LIKE 'a%', 'a%' LIKE 'a\\%' ESCAPE '\\', 'abc' LIKE 'a_c', "
      "'abc' GLOB 'a*', 'abc' GLOB 'A*', 'a]' GLOB 'a[]]'";
  SQLiteDatabase plain(catalogPath().string(), true, false, "plain");
  const std::vector<Row> answered = plain.query(statement);
  std::vector<std::string> expected;
  for (const SQLValue& value : answered.at(0).values()) expected.push_back(value.displayText());
  EXPECT_EQ(ArchiveQuery::run(catalogPath(), statement, 10).rows.at(0), expected);
}

// The limit holds where no progress check runs: a statement waiting for another
// connection's lock gives up at the limit, not after SQLite's usual ten seconds.
TEST_F(ConsoleTest, TheTimeLimitAlsoEndsAWaitForALock) {
  const std::string database = (scratch_.path() / "locked.sqlite").string();
  SQLiteDatabase holder(database, false, false, "holder");
  holder.execute("PRAGMA journal_mode = DELETE");
  holder.execute("CREATE TABLE t(x)");
  holder.execute("BEGIN EXCLUSIVE");
  holder.execute("INSERT INTO t VALUES(1)");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(ArchiveQuery::run(database, "SELECT count(*) FROM t", 10, std::chrono::milliseconds(300)), SQLiteError);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "waited past the limit";
  holder.execute("ROLLBACK");
}

TEST_F(ConsoleTest, SchemaListsEveryTableWithItsColumns) {
  auto schema = archive_->catalogSchema();
  ASSERT_FALSE(schema.empty());
  for (std::size_t i = 1; i < schema.size(); ++i) EXPECT_LT(schema[i - 1].first, schema[i].first);
  auto message = std::find_if(schema.begin(), schema.end(), [](const auto& t) { return t.first == "message"; });
  ASSERT_NE(message, schema.end());
  EXPECT_NE(std::find(message->second.begin(), message->second.end(), "sha256"), message->second.end());
  EXPECT_NE(std::find_if(schema.begin(), schema.end(), [](const auto& t) { return t.first == "message_fts_data"; }),
            schema.end());
  for (const auto& table : schema) EXPECT_NE(table.first.rfind("sqlite_", 0), 0u) << table.first;
}

}  // namespace
}  // namespace vb

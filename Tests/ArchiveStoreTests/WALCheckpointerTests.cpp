// Checkpoints deferred from a writer to a thread of their own, on real database files:
// nothing committed is lost when the process stops without a checkpoint, the log stays
// bounded, and the writer gets its automatic checkpoint back.
#include <gtest/gtest.h>

#include <filesystem>

#include "ArchiveStore/Catalog/WALCheckpointer.h"
#include "Foundation/SQLiteDatabase.h"
#include "Support/ScratchFolder.h"

namespace vb {
namespace {

namespace fs = std::filesystem;
using vb::testing::ScratchFolder;

constexpr int rowsPerCommit = 50;

void commitRows(SQLiteDatabase& db, int commit) {
  db.transaction([&] {
    for (int i = 0; i < rowsPerCommit; ++i)
      db.run("INSERT INTO t(k, v) VALUES(?, ?)", {commit * rowsPerCommit + i, std::string(600, 'a' + i % 26)});
  });
}

std::int64_t rowCount(const std::string& path) {
  SQLiteDatabase db(path, false, false, "vellumbox.test.reopened");
  return db.scalar("SELECT COUNT(*) FROM t").intValue().value_or(-1);
}

// The database as a crash would leave it: the files as they are, no checkpoint, no close.
std::string crashCopy(const std::string& path, const fs::path& into) {
  fs::create_directories(into);
  const fs::path copy = into / "copy.sqlite";
  fs::copy_file(path, copy);
  if (fs::exists(path + "-wal")) fs::copy_file(path + "-wal", copy.string() + "-wal");
  return copy.string();
}

std::int64_t autocheckpoint(SQLiteDatabase& db) {
  return db.scalar("PRAGMA wal_autocheckpoint").intValue().value_or(-1);
}

class WALCheckpointerTest : public ::testing::Test {
 protected:
  void SetUp() override { db.execute("CREATE TABLE t(k INTEGER PRIMARY KEY, v TEXT)"); }

  ScratchFolder scratch;
  std::string path = scratch.file("catalog.sqlite");
  SQLiteDatabase db{path, false, false, "vellumbox.test"};
};

TEST_F(WALCheckpointerTest, CommitsSurviveAStopBeforeAnyCheckpointAndTheWriterGetsItsCheckpointBack) {
  const int commits = 40;
  {
    WALCheckpointer checkpoints(db);
    ASSERT_TRUE(checkpoints.isDeferring());
    EXPECT_EQ(autocheckpoint(db), 0);
    for (int c = 0; c < commits; ++c) {
      commitRows(db, c);
      checkpoints.committed();
    }
    EXPECT_EQ(rowCount(crashCopy(path, scratch.file("crash"))), commits * rowsPerCommit);
  }
  EXPECT_EQ(autocheckpoint(db), 1000);
  // Everything is back in the database file: it reads complete without its log.
  const fs::path alone = scratch.file("alone");
  fs::create_directories(alone);
  fs::copy_file(path, alone / "copy.sqlite");
  EXPECT_EQ(rowCount((alone / "copy.sqlite").string()), commits * rowsPerCommit);
}

TEST_F(WALCheckpointerTest, TheLogStaysBoundedWhileCommitsFollowEachOther) {
  const std::int64_t limit = 256 * 1024;
  std::int64_t largest = 0;
  {
    WALCheckpointer checkpoints(db, limit);
    for (int c = 0; c < 200; ++c) {
      commitRows(db, c);
      checkpoints.committed();
      largest = std::max<std::int64_t>(largest, static_cast<std::int64_t>(fs::file_size(path + "-wal")));
    }
  }
  // At most the limit and one commit's frames: the log is emptied once it passes the limit.
  EXPECT_LT(largest, 2 * limit) << largest;
  EXPECT_EQ(rowCount(path), 200 * rowsPerCommit);
}

}  // namespace
}  // namespace vb

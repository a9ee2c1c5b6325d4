#include "Foundation/WriteAheadLog.h"

#include <vector>

#include "Foundation/SQLiteDatabase.h"

namespace vb {

bool emptyWriteAheadLog(SQLiteDatabase& db, std::chrono::milliseconds readerWait, std::string& failure) {
  // A reader inside a read transaction holds the checkpoint back: the answer is "busy",
  // not an error, so it is tried until the readers are done.
  const auto giveUpAt = std::chrono::steady_clock::now() + readerWait;
  const std::int64_t usualWait = db.scalar("PRAGMA busy_timeout").intValue().value_or(10000);
  db.execute("PRAGMA busy_timeout=100");
  bool truncated = false;
  failure = "another program or window kept reading it";
  try {
    do {
      std::vector<Row> answer = db.query("PRAGMA wal_checkpoint(TRUNCATE)");
      truncated = !answer.empty() && answer[0].integer("busy") == 0;
    } while (!truncated && std::chrono::steady_clock::now() < giveUpAt);
  } catch (const SQLiteError& e) {
    failure = "its write-ahead log could not be emptied: " + e.sqliteMessage;
  }
  db.execute("PRAGMA busy_timeout=" + std::to_string(usualWait));
  return truncated;
}

}  // namespace vb

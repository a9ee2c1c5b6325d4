#pragma once
// Emptying a database's write-ahead log, for files that must not keep what was deleted:
// until a checkpoint copies the new pages back and the log is truncated, the log and the
// main file still hold the pages as they were before the deletion.
#include <chrono>
#include <string>

namespace vb {

class SQLiteDatabase;

// Checkpoints the database into its main file and truncates its log to nothing, trying
// again while readers inside a read transaction hold the checkpoint back, for at most
// `readerWait`. False, with `failure` saying why, when the log could not be emptied; never
// throws for that. The connection's busy timeout is the same afterwards.
bool emptyWriteAheadLog(SQLiteDatabase& db, std::chrono::milliseconds readerWait, std::string& failure);

}  // namespace vb

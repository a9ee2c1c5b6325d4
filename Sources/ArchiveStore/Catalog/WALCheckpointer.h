#pragma once
// Keeps the write-ahead log's checkpoints off a busy writer's commits. While a
// WALCheckpointer lives, the writing connection's automatic checkpoint is off; after each
// commit the writer calls committed(), and a thread of its own, on a connection of its
// own, copies the committed frames back into the database (a PASSIVE checkpoint: it
// neither waits for the writer nor blocks it). Committed frames are durable in the log
// before any checkpoint, so a crash in between loses nothing: the next opening replays
// the log.
//
// The log stays bounded: SQLite starts it over only once every frame is copied, which a
// writer that commits back to back rarely leaves time for; when the log has grown past
// its limit, committed() waits for the thread and checkpoints the rest on the writer
// itself, between two transactions, and empties the log file.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace vb {

class SQLiteDatabase;

class WALCheckpointer {
 public:
  static constexpr std::int64_t defaultLogLimit = 64 * 1024 * 1024;

  // Turns the writer's automatic checkpoint off and starts the thread. When the second
  // connection cannot be opened or the thread not started, the checkpoints stay where
  // they were (automatic, on the writer). Throws nothing.
  explicit WALCheckpointer(SQLiteDatabase& writer, std::int64_t logLimit = defaultLogLimit) noexcept;
  // Stops the thread, checkpoints what is left on the writer and turns its automatic
  // checkpoint back on. Call it between transactions.
  ~WALCheckpointer();
  WALCheckpointer(const WALCheckpointer&) = delete;
  WALCheckpointer& operator=(const WALCheckpointer&) = delete;

  // After a commit of the writer, outside any transaction. Throws nothing: a checkpoint
  // that fails is tried again after the next commit.
  void committed() noexcept;

  // Whether checkpoints run on the thread (false: the writer's automatic checkpoint).
  bool isDeferring() const { return checkpoints_ != nullptr; }
  // Checkpoints the thread has run so far.
  std::int64_t backgroundCheckpoints() const;

 private:
  void work() noexcept;
  std::int64_t logSize() const noexcept;
  void checkpointOnWriter() noexcept;

  SQLiteDatabase& writer_;
  const std::int64_t logLimit_;
  const std::string logPath_;
  std::int64_t automaticCheckpointPages_ = 1000;  // the writer's setting, given back at the end
  std::unique_ptr<SQLiteDatabase> checkpoints_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  bool requested_ = false;
  bool running_ = false;
  bool stopping_ = false;
  std::int64_t done_ = 0;
  std::thread thread_;
};

}  // namespace vb

/*
 * Runs SQLite's write-ahead log checkpoints on a thread with its own connection, so that the
 * writer seldom has to. committed() wakes that thread while the log is within the limit; above it,
 * the writer truncates the log itself. The flags are shared under mutex_, which is not held while
 * a checkpoint runs. A null checkpoints_ means that set-up failed, and committed() and the
 * destructor then do nothing.
 */
#include "ArchiveStore/Catalog/WALCheckpointer.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "Foundation/Log.h"
#include "Foundation/SQLiteDatabase.h"

namespace vb {

WALCheckpointer::WALCheckpointer(SQLiteDatabase& writer, std::int64_t logLimit) noexcept
    : writer_(writer), logLimit_(logLimit), logPath_(writer.path() + "-wal") {
  try {
    checkpoints_ = std::make_unique<SQLiteDatabase>(writer_.path(), false, false, writer_.label() + ".checkpoints");
    automaticCheckpointPages_ = writer_.scalar("PRAGMA wal_autocheckpoint").intValue().value_or(1000);
    thread_ = std::thread([this] { work(); });
    // Comes last: if an earlier step throws, the writer still has its automatic checkpoints.
    writer_.execute("PRAGMA wal_autocheckpoint=0");
  } catch (const std::exception& e) {
    log::warning("catalog", std::string("checkpoints stay on the writer: ") + e.what());
    if (thread_.joinable()) {
      {
        std::lock_guard lock(mutex_);
        stopping_ = true;
      }
      wake_.notify_all();
      thread_.join();
    }
    checkpoints_.reset();
  }
}

WALCheckpointer::~WALCheckpointer() {
  if (!checkpoints_) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // The thread uses checkpoints_, so it must have ended before that connection is closed.
  thread_.join();
  checkpoints_.reset();
  checkpointOnWriter();
  try {
    writer_.execute("PRAGMA wal_autocheckpoint=" + std::to_string(automaticCheckpointPages_));
  } catch (const std::exception& e) {
    log::warning("catalog", std::string("the automatic checkpoint could not be turned back on: ") + e.what());
  }
}

void WALCheckpointer::committed() noexcept {
  if (!checkpoints_) return;
  if (logSize() <= logLimit_) {
    {
      std::lock_guard lock(mutex_);
      requested_ = true;
    }
    wake_.notify_one();
    return;
  }
  {
    // The thread's checkpoint would make the writer's return busy without copying a frame.
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return !running_; });
    // The writer's own checkpoint covers any pending request, so the thread is not woken to
    // compete with it.
    requested_ = false;
  }
  checkpointOnWriter();
}

std::int64_t WALCheckpointer::backgroundCheckpoints() const {
  std::lock_guard lock(mutex_);
  return done_;
}

void WALCheckpointer::work() noexcept {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return requested_ || stopping_; });
    if (stopping_) return;
    // Cleared before the run, so that a commit arriving meanwhile asks for another one; requests
    // made before the thread wakes merge into one.
    requested_ = false;
    running_ = true;
    lock.unlock();
    try {
      checkpoints_->query("PRAGMA wal_checkpoint(PASSIVE)");
    } catch (const std::exception& e) {
      log::warning("catalog", std::string("a background checkpoint failed: ") + e.what());
    }
    lock.lock();
    running_ = false;
    ++done_;
    idle_.notify_all();
  }
}

std::int64_t WALCheckpointer::logSize() const noexcept {
  std::error_code error;
  const auto size = std::filesystem::file_size(logPath_, error);
  // An unreadable size, as when there is no log file, counts as 0 and so as within a limit of zero
  // or more.
  return error ? 0 : static_cast<std::int64_t>(size);
}

void WALCheckpointer::checkpointOnWriter() noexcept {
  try {
    // TRUNCATE also empties the log file, so that its size measures the growth since.
    writer_.query("PRAGMA wal_checkpoint(TRUNCATE)");
  } catch (const std::exception& e) {
    log::warning("catalog", std::string("a checkpoint failed: ") + e.what());
  }
}

}  // namespace vb

#pragma once
// The archive's writer lock. A thread may give itself a patience (MailArchive::WaitAtMost):
// while one is set, taking the lock gives up after that long with ArchiveError::busy, so
// that a write asked for from a window answers "busy, try again" instead of waiting for a
// whole import batch. Threads without a patience wait as long as it takes.
#include <chrono>
#include <mutex>
#include <optional>

namespace vb {

class WriterMutex {
 public:
  // Throws ArchiveError::busy when the calling thread's patience runs out first.
  void lock();
  bool try_lock() { return mutex_.try_lock(); }
  void unlock() { mutex_.unlock(); }

  // The calling thread's patience while it lives (none: wait as long as it takes, for
  // what must not fail); patiences nest, the innermost holds.
  class Patience {
   public:
    explicit Patience(std::optional<std::chrono::milliseconds> limit);
    ~Patience();
    Patience(const Patience&) = delete;
    Patience& operator=(const Patience&) = delete;

   private:
    std::optional<std::chrono::milliseconds> previous_;
  };

 private:
  std::timed_mutex mutex_;
};

}  // namespace vb

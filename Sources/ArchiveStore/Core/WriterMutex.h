#pragma once
// The archive's writer lock. A thread may give itself a patience (MailArchive::WaitAtMost):
// while one is set, taking the lock gives up after that long with ArchiveError::busy, so
// that a write asked for from a window answers "busy, try again" instead of waiting for a
// whole import batch. Threads without a patience wait as long as it takes.
#include <chrono>
#include <mutex>
#include <optional>

#include "Foundation/ThreadSafety.h"

namespace vb {

class VB_CAPABILITY("mutex") WriterMutex {
 public:
  // Throws ArchiveError::busy when the calling thread's patience runs out first.
  void lock() VB_ACQUIRE();
  bool try_lock() VB_TRY_ACQUIRE(true) { return mutex_.try_lock(); }
  void unlock() VB_RELEASE() { mutex_.unlock(); }

  // Tells clang's analysis that the calling thread holds the lock where the analysis
  // cannot see it taken: in a lambda run under it, or under a guard kept in an object (an
  // import batch, a merge). Does nothing at run time.
  void assertHeld() const VB_ASSERT_CAPABILITY(this) {}

  // Holds the lock for its scope, as std::lock_guard does, in a way clang's analysis sees.
  class VB_SCOPED_CAPABILITY Guard {
   public:
    explicit Guard(WriterMutex& mutex) VB_ACQUIRE(mutex) : mutex_(mutex) { mutex_.lock(); }
    ~Guard() VB_RELEASE() { mutex_.unlock(); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

   private:
    WriterMutex& mutex_;
  };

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

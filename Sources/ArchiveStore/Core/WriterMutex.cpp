#include "ArchiveStore/Core/WriterMutex.h"

#include "ArchiveStore/Core/ArchiveError.h"

namespace vb {

namespace {
thread_local std::optional<std::chrono::milliseconds> patience;
}  // namespace

void WriterMutex::lock() {
  if (!patience) {
    mutex_.lock();
    return;
  }
#if defined(__SANITIZE_THREAD__)
  // The ThreadSanitizer of g++ 12 does not intercept pthread_mutex_clocklock, through which
  // try_lock_for waits on the steady clock: it would miss the lock and report its unlock as
  // a misuse, and every race check after it would be wrong. It does see the wait on the
  // wall clock, which differs only when the clock is set while a thread waits.
  const bool taken = mutex_.try_lock_until(std::chrono::system_clock::now() + *patience);
#else
  const bool taken = mutex_.try_lock_for(*patience);
#endif
  if (!taken) throw ArchiveError::busy();
}

WriterMutex::Patience::Patience(std::optional<std::chrono::milliseconds> limit) : previous_(patience) {
  patience = limit;
}

WriterMutex::Patience::~Patience() { patience = previous_; }

}  // namespace vb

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
  if (!mutex_.try_lock_for(*patience)) throw ArchiveError::busy();
}

WriterMutex::Patience::Patience(std::optional<std::chrono::milliseconds> limit) : previous_(patience) {
  patience = limit;
}

WriterMutex::Patience::~Patience() { patience = previous_; }

}  // namespace vb

#pragma once
// Helpers shared by the IMAP client tests.
#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <functional>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#define VB_TEST_ALLOCATOR_IS_ASAN 1
#endif
#endif

#include "IMAPKit/IMAPValues.h"

namespace vb::testing {

// The IMAPError the call throws; a test failure when it throws none.
inline IMAPError imapErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const IMAPError& e) {
    return e;
  }
  ADD_FAILURE() << "no IMAPError thrown";
  return IMAPError::cancelled();
}

// The bytes the process has allocated and not freed yet, from whichever allocator it runs
// on: what a test measures a memory bound with.
inline std::size_t allocatedBytes() {
#ifdef VB_TEST_ALLOCATOR_IS_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = ::mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

// The most that allocatedBytes() was seen at, by any thread that looks.
class AllocationPeak {
 public:
  AllocationPeak() : start_(allocatedBytes()), peak_(start_) {}
  void look() {
    const std::size_t now = allocatedBytes();
    for (std::size_t seen = peak_.load(); now > seen && !peak_.compare_exchange_weak(seen, now);) {
    }
  }
  // The peak above what was allocated when this was made.
  std::size_t growth() const { return peak_.load() - start_; }

 private:
  const std::size_t start_;
  std::atomic<std::size_t> peak_;
};

}  // namespace vb::testing

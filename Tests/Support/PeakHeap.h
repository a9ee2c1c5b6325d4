#pragma once
// The most memory a piece of test code took above what the process held before it. In
// sanitizer builds the allocator's hooks count every block handed out and given back (the
// sanitizer keeps freed blocks in quarantine, so the resident size would say far more);
// elsewhere the work runs in a child process whose peak resident size is read.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>

extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                              void (*free_hook)(const volatile void*)) __attribute__((weak));
std::size_t __sanitizer_get_allocated_size(const volatile void* p) __attribute__((weak));
}

namespace vb::testing {

namespace peakheap {
inline std::atomic<bool> counting{false};
inline std::atomic<std::int64_t> held{0};
inline std::atomic<std::int64_t> peak{0};

inline void allocated(const volatile void*, std::size_t size) {
  if (!counting.load(std::memory_order_relaxed)) return;
  const std::int64_t now = held.fetch_add(static_cast<std::int64_t>(size), std::memory_order_relaxed) +
                           static_cast<std::int64_t>(size);
  for (std::int64_t high = peak.load(std::memory_order_relaxed);
       now > high && !peak.compare_exchange_weak(high, now, std::memory_order_relaxed);) {
  }
}

inline void freed(const volatile void* p) {
  if (!counting.load(std::memory_order_relaxed) || !p) return;
  held.fetch_sub(static_cast<std::int64_t>(__sanitizer_get_allocated_size(p)), std::memory_order_relaxed);
}

// The hooks, installed once for the whole process: each installation adds another pair,
// and a block counted by two of them would count twice.
inline bool hooksInstalled() {
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(allocated, freed) != 0;
  return installed;
}

inline std::int64_t residentBytes() {
  long pages = 0, resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return resident * ::sysconf(_SC_PAGESIZE);
}
}  // namespace peakheap

// Runs `work` and returns the peak of memory it took, in bytes. Without the sanitizer's
// hooks it runs in a forked child (whose effects the caller never sees), and an exception
// leaving `work` is taken as its end there.
template <class Work>
std::uint64_t peakMemoryOf(Work&& work) {
  using namespace peakheap;
  if (__sanitizer_install_malloc_and_free_hooks && __sanitizer_get_allocated_size) {
    if (hooksInstalled()) {
      held = 0;
      peak = 0;
      counting = true;
      try {
        work();
      } catch (...) {
        counting = false;
        throw;
      }
      counting = false;
      return static_cast<std::uint64_t>(peak.load());
    }
  }
  const std::int64_t before = residentBytes();
  const pid_t child = ::fork();
  if (child == 0) {
    try {
      work();
    } catch (...) {
    }
    ::_exit(0);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child) return UINT64_MAX;
  const std::int64_t peakBytes = static_cast<std::int64_t>(usage.ru_maxrss) * 1024;
  return peakBytes > before ? static_cast<std::uint64_t>(peakBytes - before) : 0;
}

}  // namespace vb::testing

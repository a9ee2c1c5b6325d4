#pragma once
// Lowers the process's file-size limit around a piece of test code, so that a write past
// it fails with EFBIG part way through (SIGXFSZ is ignored meanwhile).
#include <signal.h>
#include <sys/resource.h>

namespace vb::testing {

// Runs f with the file-size limit set to `limit` bytes; restores limit and signal after.
template <typename F>
void withFileSizeLimit(rlim_t limit, F&& f) {
  struct sigaction ignore {}, old {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &old);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit lowered = saved;
  lowered.rlim_cur = limit;
  ::setrlimit(RLIMIT_FSIZE, &lowered);
  try {
    f();
  } catch (...) {
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &old, nullptr);
    throw;
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::sigaction(SIGXFSZ, &old, nullptr);
}

}  // namespace vb::testing

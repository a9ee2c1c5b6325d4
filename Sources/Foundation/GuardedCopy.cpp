#include "Foundation/GuardedCopy.h"

#include <setjmp.h>
#include <signal.h>

#include <atomic>
#include <cstring>

namespace vb {
namespace {

// The copy in progress on this thread, if any: where a bus error inside it returns to.
thread_local sigjmp_buf* busErrorJump = nullptr;
struct sigaction previousAction {};

void onBusError(int signal, siginfo_t* info, void* context) {
  if (sigjmp_buf* jump = busErrorJump) {
    busErrorJump = nullptr;
    siglongjmp(*jump, 1);
  }
  if ((previousAction.sa_flags & SA_SIGINFO) != 0 && previousAction.sa_sigaction != nullptr) {
    previousAction.sa_sigaction(signal, info, context);
    return;
  }
  if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN) {
    previousAction.sa_handler(signal);
    return;
  }
  // Not a guarded access: the default action ends the process, with its core dump.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(SIGBUS, &fallback, nullptr);
  raise(SIGBUS);
}

bool installBusErrorHandler() {
  struct sigaction action {};
  action.sa_sigaction = onBusError;
  sigemptyset(&action.sa_mask);
  // SA_NODEFER leaves the signal mask as it was at the fault, so the jump back need not
  // restore it: no system call per copy.
  action.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigaction(SIGBUS, &action, &previousAction);
  return true;
}

}  // namespace

bool guardedCopy(char* destination, const char* source, std::size_t length) {
  static const bool installed = installBusErrorHandler();
  (void)installed;
  if (length == 0) return true;
  sigjmp_buf jump;
  if (sigsetjmp(jump, 0) != 0) return false;
  busErrorJump = &jump;
  // The handler runs on this thread: keep the compiler from moving the copy across the
  // setting and the clearing of the jump target.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(destination, source, length);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  busErrorJump = nullptr;
  return true;
}

}  // namespace vb

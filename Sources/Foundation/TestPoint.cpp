#include "Foundation/TestPoint.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace vb::testpoint {

namespace {

std::atomic<bool> handlerSet{false};
std::mutex handlerMutex;
std::function<void(std::string_view)>& handler() {
  static std::function<void(std::string_view)> current;
  return current;
}

}  // namespace

void reach(std::string_view name) {
  // Read at every point, so that a forked child can name its own.
  if (const char* point = std::getenv(killVariable); point && name == point) {
    ::kill(::getpid(), SIGKILL);
    ::pause();
  }
  if (!handlerSet.load(std::memory_order_acquire)) return;
  std::function<void(std::string_view)> current;
  {
    std::lock_guard guard(handlerMutex);
    current = handler();
  }
  if (current) current(name);
}

void setHandler(std::function<void(std::string_view)> handler_) {
  std::lock_guard guard(handlerMutex);
  handler() = std::move(handler_);
  handlerSet.store(static_cast<bool>(handler()), std::memory_order_release);
}

}  // namespace vb::testpoint

#include "Foundation/TestPoint.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

namespace vb::testpoint {

namespace {

std::atomic<bool> handlerSet{false};
std::mutex handlerMutex;
std::function<void(std::string_view)>& handler() {
  static std::function<void(std::string_view)> current;
  return current;
}

// How often each point was reached, counted only while a variable names a point.
std::mutex reachedMutex;
int countReach(std::string_view name) {
  static std::map<std::string, int, std::less<>> reached;
  std::lock_guard guard(reachedMutex);
  auto found = reached.find(name);
  if (found == reached.end()) found = reached.emplace(std::string(name), 0).first;
  return ++found->second;
}

// Whether `setting` ("<point>" or "<point>:<n>") names the `count`-th reach of `name`.
bool names(std::string_view setting, std::string_view name, int count) {
  int wanted = 1;
  if (const std::size_t colon = setting.rfind(':'); colon != std::string_view::npos) {
    const std::string_view number = setting.substr(colon + 1);
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), wanted);
    if (error != std::errc() || end != number.data() + number.size()) return false;
    setting = setting.substr(0, colon);
  }
  return setting == name && count == wanted;
}

}  // namespace

void reach(std::string_view name) {
  // Read at every point, so that a forked child can name its own.
  const char* kill = std::getenv(killVariable);
  const char* interrupt = std::getenv(interruptVariable);
  if (kill || interrupt) {
    const int count = countReach(name);
    if (kill && names(kill, name, count)) {
      ::kill(::getpid(), SIGKILL);
      ::pause();
    }
    if (interrupt && names(interrupt, name, count)) ::raise(SIGINT);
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

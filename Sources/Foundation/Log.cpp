#include "Foundation/Log.h"

#include <syslog.h>

#include <cstdio>
#include <mutex>
#include <string>

namespace vb::log {

void write(Level level, std::string_view category, std::string_view message) {
  static std::once_flag opened;
  std::call_once(opened, [] { openlog("vellumbox", LOG_PID, LOG_USER); });
  int priority = LOG_DEBUG;
  switch (level) {
    case Level::debug: priority = LOG_DEBUG; break;
    case Level::info: priority = LOG_INFO; break;
    case Level::warning: priority = LOG_WARNING; break;
    case Level::error: priority = LOG_ERR; break;
  }
  std::string line;
  line.reserve(category.size() + message.size() + 3);
  line.append("[").append(category).append("] ").append(message);
  syslog(priority, "%s", line.c_str());
#ifndef NDEBUG
  std::fprintf(stderr, "%s\n", line.c_str());
#endif
}

}  // namespace vb::log

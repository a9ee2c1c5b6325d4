#include "Foundation/Log.h"

#include <syslog.h>

#include <cstdio>
#include <mutex>
#include <string>

namespace vb::log {

std::string oneLine(std::string_view message) {
  std::string line;
  line.reserve(message.size());
  for (char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') {
      line += "\\r";
    } else if (c == '\n') {
      line += "\\n";
    } else if (byte < 0x20 || byte == 0x7F) {
      static constexpr char hex[] = "0123456789abcdef";
      line += "\\x";
      line += hex[byte >> 4];
      line += hex[byte & 0xF];
    } else {
      line += c;
    }
  }
  return line;
}

std::string readableLine(std::string_view message) {
  std::string joined;
  joined.reserve(message.size());
  bool inBreak = false;
  for (char c : message) {
    if (c == '\r' || c == '\n') {
      while (!joined.empty() && (joined.back() == ' ' || joined.back() == '\t')) joined.pop_back();
      inBreak = true;
      continue;
    }
    if (inBreak) {
      if (c == ' ' || c == '\t') continue;
      if (!joined.empty()) joined += ' ';
      inBreak = false;
    }
    joined += c;
  }
  return oneLine(joined);
}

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
  line.append("[").append(category).append("] ").append(oneLine(message));
  syslog(priority, "%s", line.c_str());
#ifndef NDEBUG
  std::fprintf(stderr, "%s\n", line.c_str());
#endif
}

}  // namespace vb::log

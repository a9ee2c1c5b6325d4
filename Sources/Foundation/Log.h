#pragma once
// The one logging facility: syslog with a category per concern, and stderr in debug
// builds. Never pass a secret.
#include <string>
#include <string_view>

namespace vb::log {

enum class Level { debug, info, warning, error };

// The message with every control character written as an escape ("\\r", "\\n", "\\x1b"),
// so that text from outside (a user name, a server's answer) cannot start a line of its
// own or steer a terminal where the line is read. write() applies it to every message.
std::string oneLine(std::string_view message);
// For a line a person reads: the lines of a longer text joined by one blank each (blanks
// around the break dropped), other control characters escaped as oneLine does.
std::string readableLine(std::string_view message);

void write(Level level, std::string_view category, std::string_view message);
inline void debug(std::string_view category, std::string_view message) { write(Level::debug, category, message); }
inline void info(std::string_view category, std::string_view message) { write(Level::info, category, message); }
inline void warning(std::string_view category, std::string_view message) { write(Level::warning, category, message); }
inline void error(std::string_view category, std::string_view message) { write(Level::error, category, message); }

}  // namespace vb::log

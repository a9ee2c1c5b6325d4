#pragma once
// The few pieces of systemd's unit-file syntax the scheduler writes and reads back: the
// quoting of command-line arguments and of paths, and the reading of one key.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vb::systemdunit {

// True when the text holds a byte below 0x20 or 0x7F: no unit line can carry it.
bool hasControlCharacter(std::string_view text);

// The arguments as one ExecStart= value: each in double quotes, with "\" and '"' escaped
// by a backslash, "%" doubled (no specifier expansion) and "$" doubled (no variable
// expansion). Throws ScheduleError::unsupportedPath for an argument with a control character.
std::string commandLine(const std::vector<std::string>& arguments);
// The arguments of an ExecStart= value as commandLine writes it; unquoted words are split
// at blanks. Nothing for an unterminated quote or a dangling escape.
std::optional<std::vector<std::string>> parseCommandLine(std::string_view value);

// A path for a setting that takes the rest of the line ("append:<path>"): "%" doubled.
// Throws ScheduleError::unsupportedPath for a control character.
std::string escapedPath(const std::string& path);

// The value of the first "<key>=" line in the text, trimmed of blanks; nothing when absent.
std::optional<std::string> value(std::string_view unitText, std::string_view key);
// The text with the value of the first "<key>=" line replaced; nothing when there is none.
std::optional<std::string> replacingValue(std::string_view unitText, std::string_view key, std::string_view value);

}  // namespace vb::systemdunit

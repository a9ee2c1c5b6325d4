/*
 * Writes and reads back single values of systemd unit text. commandLine and parseCommandLine are
 * counterparts, so a change to the escaping in one needs the same change in the other. value and
 * replacingValue find their line through the same search and therefore agree on which one they
 * mean; a caller can read a command line with value, split it, and put a newly quoted one in its
 * place.
 */
#include "ArchiveStore/Schedule/SystemdUnitText.h"

#include "ArchiveStore/Schedule/ScheduleError.h"

namespace vb::systemdunit {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Where the first line "<key>=" starts its value and where that line ends.
struct Found {
  // Both are offsets into the whole text, not into the line: valueStart lies just after the "=",
  // lineEnd on the line break or at the end of the text.
  std::size_t valueStart = 0;
  std::size_t lineEnd = 0;
};

// Section headers are not considered, so the first match in any section wins. A commented line
// such as "#ExecStart=" does not match, because only blanks may precede the key.
std::optional<Found> findKey(std::string_view text, std::string_view key) {
  std::size_t lineStart = 0;
  while (lineStart < text.size()) {
    std::size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    std::size_t i = 0;
    while (i < line.size() && isBlank(line[i])) ++i;
    if (line.substr(i, key.size()) == key) {
      std::size_t j = i + key.size();
      while (j < line.size() && isBlank(line[j])) ++j;
      // Requiring "=" after optional blanks keeps a search for "Exec" from stopping at
      // "ExecStart=".
      if (j < line.size() && line[j] == '=') return Found{lineStart + j + 1, lineEnd};
    }
    lineStart = lineEnd + 1;
  }
  return std::nullopt;
}

}  // namespace

bool hasControlCharacter(std::string_view text) {
  // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative and count
  // as a control character.
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

// The argument 50% "a" becomes "50%% \"a\"" with its outer quotes. An empty argument becomes a
// pair of quotes and so keeps its position.
std::string commandLine(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) {
    if (hasControlCharacter(argument)) throw ScheduleError::unsupportedPath(argument);
    if (!line.empty()) line += ' ';
    line += '"';
    for (char c : argument) {
      if (c == '\\' || c == '"') line += '\\';
      if (c == '%' || c == '$') line += c;
      line += c;
    }
    line += '"';
  }
  return line;
}

std::optional<std::vector<std::string>> parseCommandLine(std::string_view value) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (true) {
    while (i < value.size() && isBlank(value[i])) ++i;
    if (i >= value.size()) break;
    std::string word;
    const bool quoted = value[i] == '"';
    if (quoted) ++i;
    // An unquoted word needs no closing mark and may end with the text; a quoted one has to meet
    // its quote first.
    bool closed = !quoted;
    while (i < value.size()) {
      char c = value[i];
      if (quoted && c == '"') {
        closed = true;
        ++i;
        break;
      }
      if (!quoted && isBlank(c)) break;
      if (c == '\\') {
        if (i + 1 >= value.size()) return std::nullopt;
        word += value[i + 1];
        i += 2;
        continue;
      }
      // Skips the first of a doubled pair so that one character is kept: "%%" gives "%". A single
      // "%" or "$" stays as it is.
      if ((c == '%' || c == '$') && i + 1 < value.size() && value[i + 1] == c) ++i;
      word += c;
      ++i;
    }
    if (!closed) return std::nullopt;
    words.push_back(std::move(word));
  }
  return words;
}

// Neither quotes nor backslashes are added, since the setting reads the rest of the line as the
// path.
std::string escapedPath(const std::string& path) {
  if (hasControlCharacter(path)) throw ScheduleError::unsupportedPath(path);
  std::string escaped;
  for (char c : path) {
    if (c == '%') escaped += '%';
    escaped += c;
  }
  return escaped;
}

// A key with nothing after "=" gives an empty string, which differs from an absent key. A trailing
// carriage return is trimmed as well.
std::optional<std::string> value(std::string_view unitText, std::string_view key) {
  auto found = findKey(unitText, key);
  if (!found) return std::nullopt;
  std::string_view v = unitText.substr(found->valueStart, found->lineEnd - found->valueStart);
  while (!v.empty() && (isBlank(v.front()))) v.remove_prefix(1);
  while (!v.empty() && (isBlank(v.back()) || v.back() == '\r')) v.remove_suffix(1);
  return std::string(v);
}

// Inserts the new value verbatim straight after "=", so it must already be quoted and free of line
// breaks. With "b", the line "ExecStart = a" becomes "ExecStart =b"; the line break and all that
// follows stay.
std::optional<std::string> replacingValue(std::string_view unitText, std::string_view key, std::string_view newValue) {
  auto found = findKey(unitText, key);
  if (!found) return std::nullopt;
  std::string text(unitText.substr(0, found->valueStart));
  text += newValue;
  text += unitText.substr(found->lineEnd);
  return text;
}

}  // namespace vb::systemdunit

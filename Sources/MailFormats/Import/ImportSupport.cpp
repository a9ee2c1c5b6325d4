#include "MailFormats/Import/ImportSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <algorithm>
#include <system_error>
#include <vector>

#include "Foundation/FileIO.h"
#include "Foundation/StrictNumber.h"
#include "Foundation/Unicode.h"
#include "MailCore/ByteScanner.h"
#include "MailCore/Header.h"
#include "MailFormats/Import/SourceMessage.h"

namespace vb::importsupport {

std::optional<HeaderSplit> splitHeader(ByteView message) {
  auto crlf = message.find("\r\n\r\n");
  if (crlf != ByteView::npos) return HeaderSplit{crlf, 4};
  auto lf = message.find("\n\n");
  if (lf != ByteView::npos) return HeaderSplit{lf, 2};
  return std::nullopt;
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// One line without its line break (LF or CR LF).
std::string_view withoutLineBreak(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

std::string_view trimmed(std::string_view text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<std::string> headerField(ByteView headerBlock, std::string_view name) {
  std::size_t pos = 0;
  while (pos < headerBlock.size()) {
    std::size_t end = headerBlock.find('\n', pos);
    std::size_t next = end == ByteView::npos ? headerBlock.size() : end + 1;
    std::string_view line = withoutLineBreak(headerBlock.substr(pos, next - pos));
    pos = next;
    if (line.empty() || isBlank(line.front())) continue;  // a stray continuation line
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view fieldName = line.substr(0, colon);
    while (!fieldName.empty() && isBlank(fieldName.back())) fieldName.remove_suffix(1);
    if (!unicode::asciiEqualsIgnoringCase(fieldName, name)) continue;
    std::string value(line.substr(colon + 1));
    // Unfold: every following line that begins with a blank continues the value.
    while (pos < headerBlock.size() && isBlank(headerBlock[pos])) {
      std::size_t cEnd = headerBlock.find('\n', pos);
      std::size_t cNext = cEnd == ByteView::npos ? headerBlock.size() : cEnd + 1;
      value += withoutLineBreak(headerBlock.substr(pos, cNext - pos));
      pos = cNext;
    }
    std::size_t start = 0;
    while (start < value.size() && isBlank(value[start])) ++start;
    return value.substr(start);
  }
  return std::nullopt;
}

// ---------------------------------------------------------------------------------------
// Dates

namespace {

constexpr std::array<std::string_view, 12> monthNames{"jan", "feb", "mar", "apr", "may", "jun",
                                                      "jul", "aug", "sep", "oct", "nov", "dec"};
constexpr std::array<std::string_view, 12> fullMonthNames{"january", "february", "march",     "april",
                                                          "may",     "june",     "july",      "august",
                                                          "september", "october", "november", "december"};
constexpr std::array<std::string_view, 7> weekdayNames{"mon", "tue", "wed", "thu", "fri", "sat", "sun"};


bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

unsigned daysInMonth(int year, unsigned month) {
  static constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2) {
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return leap ? 29 : 28;
  }
  return days[month - 1];
}

// "HH:MM" or "HH:MM:SS".
bool parseTime(std::string_view token, int& h, int& m, int& s) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t colon = token.find(':', start);
    parts.push_back(token.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  if (parts.size() < 2 || parts.size() > 3) return false;
  for (auto p : parts)
    if (!allDigits(p) || p.size() > 2) return false;
  h = *parseInteger<int>(parts[0]);
  m = *parseInteger<int>(parts[1]);
  s = parts.size() == 3 ? *parseInteger<int>(parts[2]) : 0;
  return h < 24 && m < 60 && s <= 60;
}

std::optional<int> zoneOffsetSeconds(std::string_view token) {
  if (token.size() == 5 && (token[0] == '+' || token[0] == '-') && allDigits(token.substr(1))) {
    int hh = (token[1] - '0') * 10 + (token[2] - '0');
    int mm = (token[3] - '0') * 10 + (token[4] - '0');
    if (hh > 23 || mm > 59) return std::nullopt;
    int offset = hh * 3600 + mm * 60;
    return token[0] == '-' ? -offset : offset;
  }
  std::string z = unicode::asciiLowercased(token);
  if (z == "ut" || z == "utc" || z == "gmt" || z == "z") return 0;
  if (z == "edt") return -4 * 3600;
  if (z == "est" || z == "cdt") return -5 * 3600;
  if (z == "cst" || z == "mdt") return -6 * 3600;
  if (z == "mst" || z == "pdt") return -7 * 3600;
  if (z == "pst") return -8 * 3600;
  return std::nullopt;
}

}  // namespace

std::optional<Date> parseMailDate(std::string_view text) {
  std::vector<std::string_view> tokens;
  {
    std::size_t i = 0;
    while (i < text.size()) {
      while (i < text.size() && (isBlank(text[i]) || text[i] == ',' || text[i] == '\r' || text[i] == '\n')) ++i;
      std::size_t start = i;
      while (i < text.size() && !(isBlank(text[i]) || text[i] == ',' || text[i] == '\r' || text[i] == '\n')) ++i;
      if (i > start) tokens.push_back(text.substr(start, i - start));
    }
  }
  std::optional<unsigned> month, day;
  std::optional<int> year, zone;
  bool haveTime = false;
  int hour = 0, minute = 0, second = 0;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    std::string_view t = tokens[k];
    std::string lower = unicode::asciiLowercased(t);
    if (k == 0 && lower.size() >= 3) {
      bool weekday = false;
      for (auto w : weekdayNames)
        if (lower.compare(0, 3, w) == 0) weekday = true;
      if (weekday) continue;
    }
    if (!month && lower.size() >= 3 && !allDigits(t)) {
      bool matched = false;
      for (std::size_t mi = 0; mi < monthNames.size(); ++mi)
        if (lower == monthNames[mi] || lower == fullMonthNames[mi]) {
          month = static_cast<unsigned>(mi + 1);
          matched = true;
          break;
        }
      if (matched) continue;
    }
    if (!haveTime && t.find(':') != std::string_view::npos) {
      if (!parseTime(t, hour, minute, second)) return std::nullopt;
      haveTime = true;
      continue;
    }
    if (allDigits(t)) {
      if (t.size() == 4 && !year) {
        year = *parseInteger<int>(t);
      } else if (t.size() <= 2 && !day) {
        day = *parseInteger<unsigned>(t);
      } else if (t.size() == 2 && !year) {
        int y = *parseInteger<int>(t);
        year = y < 50 ? 2000 + y : 1900 + y;
      } else {
        return std::nullopt;
      }
      continue;
    }
    if (!zone) {
      if (auto z = zoneOffsetSeconds(t)) {
        zone = z;
        continue;
      }
    }
    // Anything else ("remote from host", an unknown zone name) is ignored once the date
    // itself is complete, and makes the text unreadable before that.
    if (!(month && day && year && haveTime)) return std::nullopt;
  }
  if (!month || !day || !year || !haveTime) return std::nullopt;
  if (*year < 1000 || *day < 1 || *day > daysInMonth(*year, *month)) return std::nullopt;
  std::int64_t seconds = daysFromCivil(*year, *month, *day) * 86400 + hour * 3600 + minute * 60 + second;
  seconds -= zone.value_or(0);
  return Date{static_cast<double>(seconds)};
}

// ---------------------------------------------------------------------------------------
// Files

std::string errnoText(int error) { return std::generic_category().message(error); }

Date modificationDate(const struct stat& status) {
  return Date{static_cast<double>(status.st_mtim.tv_sec) + static_cast<double>(status.st_mtim.tv_nsec) / 1e9};
}

std::optional<std::string> openRegularFile(const std::filesystem::path& path, bool followSymlink, int& fd,
                                           struct stat& status) {
  fd = -1;
  int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  if (!followSymlink) flags |= O_NOFOLLOW;
  fileio::FileDescriptor owned(::open(path.c_str(), flags));
  if (!owned) {
    int error = errno;
    if (error == ELOOP && !followSymlink) return std::string("a symbolic link, not followed");
    return errnoText(error);
  }
  if (::fstat(owned.get(), &status) != 0) return errnoText(errno);
  if (S_ISDIR(status.st_mode)) return errnoText(EISDIR);
  if (!S_ISREG(status.st_mode)) return std::string("not a regular file");
  fd = owned.release();
  return std::nullopt;
}

namespace {

// What a report quotes of a header value: one line, at most so many characters.
std::string quotedValue(std::string_view value, std::size_t characters) {
  std::string line = unicode::trimmed(value);
  for (char& c : line)
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  return line.size() > characters ? unicode::prefixCharacters(line, characters) + "\u2026" : line;
}

// The refusal of a message larger than the archive holds as a text to translate, by the
// subject and date its header gives; nothing for a bound other than the archive's own.
std::optional<LocalizedMessage> tooLargeToArchiveSaid(const std::string& place, ByteView head, off_t size,
                                                      std::int64_t largest) {
  if (largest != SourceMessage::largestArchived) return std::nullopt;
  ByteView header = head.substr(0, std::size_t{64} << 10);
  if (auto split = splitHeaderAndBody(header)) header = split->header;
  const HeaderSet fields = HeaderSet::parse(header);
  const std::string subject = quotedValue(fields.decoded("subject").value_or(""), 120);
  const std::string date = quotedValue(fields["date"].value_or(""), 60);
  const std::string bytes = std::to_string(size);
  if (!subject.empty() && !date.empty())
    return LocalizedMessage("%1$@: the message \"%2$@\" of %3$@ is %4$@ bytes, more than the 500 MB a message of "
                            "the archive can hold; it was not read",
                            place, subject, date, bytes);
  if (!subject.empty())
    return LocalizedMessage(
        "%1$@: the message \"%2$@\" is %3$@ bytes, more than the 500 MB a message of the archive can hold; it was "
        "not read",
        place, subject, bytes);
  if (!date.empty())
    return LocalizedMessage("%1$@: a message without subject of %2$@ is %3$@ bytes, more than the 500 MB a message "
                            "of the archive can hold; it was not read",
                            place, date, bytes);
  return LocalizedMessage("%1$@: %2$@ bytes, more than the 500 MB a message of the archive can hold; it was not read",
                          place, bytes);
}

}  // namespace

std::optional<MessageImporter::Unread> readMessageFile(int fd, const struct stat& status, std::int64_t largest,
                                                       const std::string& place, Bytes& out) {
  if (status.st_size > largest) {
    constexpr std::size_t head = std::size_t{64} << 10;
    if (out.size() < head) readUpTo(fd, head - out.size(), out);  // a failure only shortens the head
    std::string refusal =
        SourceMessage::tooLargeToArchive(place, out, static_cast<std::uint64_t>(status.st_size), false, largest);
    std::optional<LocalizedMessage> said = tooLargeToArchiveSaid(place, out, status.st_size, largest);
    MessageImporter::Unread item(std::move(refusal), place, std::exchange(out, Bytes()));
    // Only when the words are the same: a format that reads otherwise would say another thing.
    if (said && said->text() == item.report) item.said = std::move(said);
    return item;
  }
  if (auto failure = readRest(fd, out, static_cast<std::size_t>(std::max<off_t>(status.st_size, 0))))
    return place + ": " + *failure;
  return std::nullopt;
}

std::optional<std::string> readUpTo(int fd, std::size_t count, Bytes& out) {
  char buffer[64];
  while (count > 0) {
    ssize_t n = ::read(fd, buffer, std::min(count, sizeof buffer));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errnoText(errno);
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
    count -= static_cast<std::size_t>(n);
  }
  return std::nullopt;
}

std::optional<std::string> readRest(int fd, Bytes& out, std::size_t expectedSize) {
  try {
    if (expectedSize > out.size()) out.reserve(expectedSize);
    char buffer[1 << 16];
    while (true) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0) {
        if (errno == EINTR) continue;
        return errnoText(errno);
      }
      if (n == 0) return std::nullopt;
      out.append(buffer, static_cast<std::size_t>(n));
    }
  } catch (const std::bad_alloc&) {
    // Reported just below as too large.
  } catch (const std::length_error&) {
    // Reported just below as too large.
  }
  out.clear();
  out.shrink_to_fit();
  return std::string("too large to be read into memory");
}

std::optional<std::string> readRegularFile(const std::filesystem::path& path, bool followSymlink, Bytes& out,
                                           struct stat& status) {
  out.clear();
  int rawFd = -1;
  if (auto failure = openRegularFile(path, followSymlink, rawFd, status)) return failure;
  fileio::FileDescriptor fd(rawFd);
  if (auto failure = readRest(fd.get(), out, static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)))) {
    out.clear();
    return failure;
  }
  return std::nullopt;
}

std::optional<std::int64_t> wholeDecimalNumber(std::string_view text) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  return parseInteger<std::int64_t>(text);
}

std::vector<std::string> pathComponents(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  if (ec) absolute = path;
  std::vector<std::string> parts;
  for (const auto& part : absolute.lexically_normal().relative_path())
    if (!part.empty()) parts.push_back(part.string());
  return parts;
}

bool resolvesInside(const std::filesystem::path& path, const std::filesystem::path& canonicalRoot) {
  std::error_code ec;
  auto resolved = std::filesystem::canonical(path, ec);
  if (ec) return false;
  const std::string& root = canonicalRoot.native();
  const std::string& p = resolved.native();
  if (p == root) return true;
  if (root.empty() || p.size() <= root.size() || p.compare(0, root.size(), root) != 0) return false;
  return root.back() == '/' || p[root.size()] == '/';
}

}  // namespace vb::importsupport

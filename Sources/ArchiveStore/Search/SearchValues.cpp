#include "ArchiveStore/Search/SearchValues.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <climits>

#include <cmath>

#include "ArchiveStore/Search/SearchError.h"
#include "Foundation/ISO8601.h"
#include "Foundation/StrictNumber.h"
#include "Foundation/Unicode.h"

namespace vb::searchvalue {

namespace {

struct PatternText {
  DatePattern pattern;
  std::string_view text;
};

constexpr PatternText patternTexts[] = {
    {DatePattern::yearMonthDay, "yyyy-MM-dd"},        {DatePattern::dayMonthYearDots, "dd.MM.yyyy"},
    {DatePattern::shortDayMonthYearDots, "d.M.yyyy"}, {DatePattern::yearMonthDaySlashes, "yyyy/MM/dd"},
    {DatePattern::monthDayYearSlashes, "MM/dd/yyyy"}, {DatePattern::yearMonth, "yyyy-MM"},
    {DatePattern::year, "yyyy"},
};

std::string_view patternText(DatePattern pattern) {
  for (const PatternText& p : patternTexts)
    if (p.pattern == pattern) return p.text;
  return "";
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the whole text by one pattern; fields the pattern lacks stay at 1.
std::optional<Date> readPattern(std::string_view text, std::string_view pattern) {
  int year = -1, month = 1, day = 1;
  std::size_t at = 0;
  for (std::size_t p = 0; p < pattern.size();) {
    const char letter = pattern[p];
    if (letter != 'y' && letter != 'M' && letter != 'd') {
      if (at >= text.size() || text[at] != letter) return std::nullopt;
      ++at;
      ++p;
      continue;
    }
    std::size_t width = 0;
    while (p + width < pattern.size() && pattern[p + width] == letter) ++width;
    p += width;
    // A single letter takes one or two digits; a repeated one exactly as many as repeated.
    const std::size_t most = width == 1 ? 2 : width;
    std::size_t digits = 0;
    int value = 0;
    while (digits < most && at < text.size() && isDigit(text[at])) {
      value = value * 10 + (text[at] - '0');
      ++digits;
      ++at;
    }
    if (digits < width) return std::nullopt;
    (letter == 'y' ? year : letter == 'M' ? month : day) = value;
  }
  if (at != text.size() || year < 1) return std::nullopt;
  std::optional<std::int64_t> seconds = iso8601::secondsFromCivil(year, month, day, 0, 0, 0);
  if (!seconds) return std::nullopt;
  return Date::fromSecondsSince1970(static_cast<double>(*seconds));
}

// Largest magnitude whose product still converts to int64 without overflow.
constexpr double int64Bound = 9223372036854775808.0;  // 2^63

bool isBlank(char32_t c) { return c == U'\t' || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR; }

template <typename Predicate>
std::string_view trimmedBy(std::string_view text, Predicate isTrimmed) {
  if (text.size() > static_cast<std::size_t>(INT32_MAX)) return text;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t start = 0;
  while (start < length) {  // ill-formed bytes (c < 0) are content
    std::int32_t i = start;
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    if (c < 0 || !isTrimmed(static_cast<char32_t>(c))) break;
    start = i;
  }
  std::int32_t end = length;
  while (end > start) {
    std::int32_t i = end;
    UChar32 c;
    U8_PREV(bytes, start, i, c);
    if (c < 0 || !isTrimmed(static_cast<char32_t>(c))) break;
    end = i;
  }
  return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

}  // namespace

std::optional<Date> date(std::string_view text, std::span<const DatePattern> patterns) {
  for (DatePattern pattern : patterns)
    if (std::optional<Date> d = readPattern(text, patternText(pattern))) return d;
  return std::nullopt;
}

std::optional<Date> startOfYear(std::int64_t year) {
  std::optional<std::int64_t> seconds = iso8601::secondsFromCivil(year, 1, 1, 0, 0, 0);
  if (!seconds) return std::nullopt;
  return Date::fromSecondsSince1970(static_cast<double>(*seconds));
}

std::optional<std::int64_t> size(std::string_view text, std::span<const SizeSuffix> suffixes) {
  for (const SizeSuffix& s : suffixes) {
    if (text.size() <= s.suffix.size() || !text.ends_with(s.suffix)) continue;
    std::optional<double> number = decimalNumber(text.substr(0, text.size() - s.suffix.size()));
    if (!number) continue;
    const double bytes = std::trunc(*number * static_cast<double>(s.factor));
    if (!std::isfinite(bytes) || bytes >= int64Bound || bytes < -int64Bound) return std::nullopt;
    return static_cast<std::int64_t>(bytes);
  }
  if (text.empty()) return std::nullopt;
  return wholeNumber(text);
}

namespace {
// One "+" in front is allowed, and never together with a "-".
bool dropPlusSign(std::string_view& text) {
  if (!text.starts_with('+')) return true;
  text.remove_prefix(1);
  return !text.starts_with('+') && !text.starts_with('-');
}
}  // namespace

std::optional<std::int64_t> wholeNumber(std::string_view text) {
  if (!dropPlusSign(text)) return std::nullopt;
  return parseInteger<std::int64_t>(text);
}

std::optional<double> decimalNumber(std::string_view text) {
  if (!dropPlusSign(text)) return std::nullopt;
  return parseFiniteDouble(text);
}

std::string_view trimmedBlanks(std::string_view text) { return trimmedBy(text, isBlank); }

std::string_view trimmedSpace(std::string_view text) {
  return trimmedBy(text, [](char32_t c) { return unicode::isWhiteSpace(c); });
}

std::string searchable(std::string_view text) {
  SearchError::checkSearchable(text);
  return unicode::repairUTF8(text);
}

std::string likeEscaped(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size() + 8);
  for (char c : searchable(text)) {
    if (c == '\\' || c == '%' || c == '_') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

}  // namespace vb::searchvalue

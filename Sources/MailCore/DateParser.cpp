#include "MailCore/DateParser.h"

#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/ucal.h>
#include <unicode/uchar.h>
#include <unicode/udat.h>
#include <unicode/unistr.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Foundation/StrictNumber.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace {

const std::unordered_map<std::string_view, int>& monthNames() {
  static const std::unordered_map<std::string_view, int> months = {
      {"jan", 1}, {"feb", 2}, {"mar", 3}, {"apr", 4},  {"may", 5},  {"jun", 6},
      {"jul", 7}, {"aug", 8}, {"sep", 9}, {"oct", 10}, {"nov", 11}, {"dec", 12}};
  return months;
}

const std::unordered_map<std::string_view, int>& namedZones() {
  static const std::unordered_map<std::string_view, int> zones = {
      {"ut", 0},       {"gmt", 0},      {"utc", 0},      {"z", 0},
      {"est", -18000}, {"edt", -14400}, {"cst", -21600}, {"cdt", -18000},
      {"mst", -25200}, {"mdt", -21600}, {"pst", -28800}, {"pdt", -25200},
      {"cet", 3600},   {"cest", 7200},  {"met", 3600},   {"mest", 7200}};
  return zones;
}

// An optional "+" or "-" and one or more ASCII digits (leading zeros allowed), within
// the 64-bit signed range; nothing else.
std::optional<std::int64_t> decimalInteger(std::string_view text) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  return parseInteger<std::int64_t>(text);
}

// The first n characters.
std::string prefixOf(const std::vector<std::string_view>& chars, std::size_t n) {
  std::string prefix;
  for (std::size_t i = 0; i < n && i < chars.size(); ++i) prefix += chars[i];
  return prefix;
}

std::string lowercasedPrefix(const std::vector<std::string_view>& chars, std::size_t n) {
  return unicode::lowercased(prefixOf(chars, n));
}

// Comments in parentheses go, nested ones included; an unclosed "(" takes the rest.
std::string withoutComments(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  int depth = 0;
  unicode::forEachCharacterView(text, [&](std::string_view c) {
    if (c == "(") {
      ++depth;
    } else if (c == ")") {
      if (depth > 0) --depth;
    } else if (depth == 0) {
      out += c;
    }
    return true;
  });
  return out;
}

std::vector<std::string> tokensOf(std::string_view text) {
  std::vector<std::string> tokens;
  std::string current;
  unicode::forEachCharacterView(text, [&](std::string_view c) {
    if (c == " " || c == "\t" || c == "," || c == "\r" || c == "\n") {
      if (!current.empty()) tokens.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
    return true;
  });
  if (!current.empty()) tokens.push_back(std::move(current));
  return tokens;
}

// Bounds within which the calendar composes lenient fields without overflowing its own
// 32-bit day numbers: a million years either way. Anything beyond is no mail date.
constexpr std::int64_t maxYear = 1'000'000;
constexpr std::int64_t maxMonth = 12 * maxYear;
constexpr std::int64_t maxDay = 500'000'000;
constexpr std::int64_t maxTimeField = INT32_MAX;

struct CalendarCloser {
  void operator()(UCalendar* calendar) const { ucal_close(calendar); }
};

// Composes the fields in UTC by the Gregorian calendar (Julian before 1582, as the
// platform calendar does), carrying out-of-range values into the neighbouring units.
std::optional<double> composeUTC(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
                                 std::int64_t minute, std::int64_t second) {
  auto within = [](std::int64_t v, std::int64_t bound) { return v >= -bound && v <= bound; };
  if (!within(year, maxYear) || !within(month, maxMonth) || !within(day, maxDay) || !within(hour, maxTimeField) ||
      !within(minute, maxTimeField) || !within(second, maxTimeField))
    return std::nullopt;
  // One calendar per thread: a calendar is not safe to share while its fields change.
  thread_local std::unique_ptr<UCalendar, CalendarCloser> calendar = [] {
    UErrorCode status = U_ZERO_ERROR;
    UCalendar* c = ucal_open(u"UTC", -1, "en_US_POSIX", UCAL_GREGORIAN, &status);
    if (U_FAILURE(status)) {
      if (c) ucal_close(c);
      c = nullptr;
    }
    if (c) ucal_setAttribute(c, UCAL_LENIENT, 1);
    return std::unique_ptr<UCalendar, CalendarCloser>(c);
  }();
  if (!calendar) return std::nullopt;
  UCalendar* c = calendar.get();
  ucal_clear(c);
  ucal_set(c, UCAL_EXTENDED_YEAR, static_cast<int32_t>(year));
  ucal_set(c, UCAL_MONTH, static_cast<int32_t>(month - 1));
  ucal_set(c, UCAL_DATE, static_cast<int32_t>(day));
  ucal_set(c, UCAL_HOUR_OF_DAY, static_cast<int32_t>(hour));
  ucal_set(c, UCAL_MINUTE, static_cast<int32_t>(minute));
  ucal_set(c, UCAL_SECOND, static_cast<int32_t>(second));
  UErrorCode status = U_ZERO_ERROR;
  const UDate millis = ucal_getMillis(c, &status);
  if (U_FAILURE(status) || !std::isfinite(millis)) return std::nullopt;
  return millis / 1000.0;
}

struct DateFormatCloser {
  void operator()(UDateFormat* format) const { udat_close(format); }
};
using DateFormatPtr = std::unique_ptr<UDateFormat, DateFormatCloser>;

constexpr std::array<const char16_t*, 5> fallbackPatterns = {
    u"EEE, dd MMM yyyy HH:mm:ss Z",
    u"dd MMM yyyy HH:mm:ss Z",
    u"yyyy-MM-dd'T'HH:mm:ssZ",
    u"yyyy-MM-dd HH:mm:ss",
    u"EEE MMM d HH:mm:ss yyyy",
};

// The fallback parsers, built once per thread (parsing sets fields of a format's
// calendar, so one instance is never shared between threads). Lenient parsing is off:
// it would accept month 13 and numbers where names belong.
const std::array<DateFormatPtr, 5>& fallbackFormatters() {
  thread_local const std::array<DateFormatPtr, 5> formatters = [] {
    std::array<DateFormatPtr, 5> built;
    for (std::size_t i = 0; i < fallbackPatterns.size(); ++i) {
      UErrorCode status = U_ZERO_ERROR;
      UDateFormat* f = udat_open(UDAT_PATTERN, UDAT_PATTERN, "en_US_POSIX", u"UTC", -1, fallbackPatterns[i], -1,
                                 &status);
      if (U_FAILURE(status)) {
        if (f) udat_close(f);
        continue;
      }
      udat_setLenient(f, false);
      built[i].reset(f);
    }
    return built;
  }();
  return formatters;
}

}  // namespace

std::optional<int> MailDate::parseZone(std::string_view token) {
  const std::string trimmedToken = unicode::trimmed(token);
  const auto& zones = namedZones();
  if (auto it = zones.find(unicode::lowercased(trimmedToken)); it != zones.end()) return it->second;

  std::vector<std::string_view> chars = unicode::characterViews(trimmedToken);
  int sign = 1;
  std::size_t start = 0;
  if (!chars.empty() && chars.front() == "+") {
    start = 1;
  } else if (!chars.empty() && chars.front() == "-") {
    sign = -1;
    start = 1;
  }
  std::string digits;
  for (std::size_t i = start; i < chars.size(); ++i) {
    const std::u32string scalars = unicode::decodeUTF8(chars[i]);
    if (scalars.empty() || u_getIntPropertyValue(static_cast<UChar32>(scalars.front()), UCHAR_NUMERIC_TYPE) ==
                               U_NT_NONE)
      continue;
    if (chars[i].size() != 1 || chars[i][0] < '0' || chars[i][0] > '9') return std::nullopt;
    digits += chars[i];
    if (digits.size() > 4) return std::nullopt;
  }
  if (digits.size() != 4) return std::nullopt;
  const int v = (digits[0] - '0') * 1000 + (digits[1] - '0') * 100 + (digits[2] - '0') * 10 + (digits[3] - '0');
  return sign * ((v / 100) * 3600 + (v % 100) * 60);
}

std::optional<Date> MailDate::fallback(std::string_view text) {
  const std::string trimmedText = unicode::trimmed(text);
  // «Wednesday, 30 September 2020 23:59:59 GMT+01:00» is about as long as a date these
  // patterns read gets; ICU's number reading takes time quadratic in a long digit run.
  constexpr std::size_t longestFallbackDate = 64;
  if (trimmedText.empty() || trimmedText.size() > longestFallbackDate) return std::nullopt;
  const icu::UnicodeString utf16 =
      icu::UnicodeString::fromUTF8(icu::StringPiece(trimmedText.data(), static_cast<int32_t>(trimmedText.size())));
  for (const auto& formatter : fallbackFormatters()) {
    if (!formatter) continue;
    UErrorCode status = U_ZERO_ERROR;
    int32_t position = 0;
    const UDate millis = udat_parse(formatter.get(), utf16.getBuffer(), utf16.length(), &position, &status);
    // A pattern counts only when it read the whole text.
    if (U_SUCCESS(status) && position == utf16.length() && std::isfinite(millis)) return Date{millis / 1000.0};
  }
  return std::nullopt;
}

std::optional<Date> MailDate::parse(std::optional<std::string_view> input) {
  if (!input) return std::nullopt;
  if (input->size() > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
  const std::string cleaned = withoutComments(*input);
  const std::vector<std::string> tokens = tokensOf(cleaned);
  if (tokens.size() < 4) return fallback(cleaned);

  std::size_t s = 0;
  {
    const std::vector<std::string_view> first = unicode::characterViews(tokens[0]);
    if (!decimalInteger(tokens[0]) && first.size() >= 3 && !monthNames().count(lowercasedPrefix(first, 3))) s = 1;
  }
  if (s + 2 >= tokens.size()) return fallback(cleaned);
  const auto day = decimalInteger(tokens[s]);
  const auto monthIt = monthNames().find(lowercasedPrefix(unicode::characterViews(tokens[s + 1]), 3));
  auto year = decimalInteger(tokens[s + 2]);
  if (!day || monthIt == monthNames().end() || !year) return fallback(cleaned);
  if (*year < 50)
    *year += 2000;
  else if (*year <= 99)
    *year += 1900;

  std::int64_t hour = 0, minute = 0, second = 0;
  std::optional<std::size_t> zoneIndex;
  if (s + 3 < tokens.size()) {
    std::vector<std::string> pieces;
    std::string piece;
    unicode::forEachCharacterView(tokens[s + 3], [&](std::string_view c) {
      if (c == ":") {
        if (!piece.empty()) pieces.push_back(std::move(piece));
        piece.clear();
      } else {
        piece += c;
      }
      return true;
    });
    if (!piece.empty()) pieces.push_back(std::move(piece));
    if (pieces.size() >= 2) {
      hour = decimalInteger(pieces[0]).value_or(0);
      minute = decimalInteger(pieces[1]).value_or(0);
      if (pieces.size() >= 3) {
        // «09.123» gives 9: fractions of a second are dropped.
        second = decimalInteger(prefixOf(unicode::characterViews(pieces[2]), 2)).value_or(0);
      }
      if (s + 4 < tokens.size()) zoneIndex = s + 4;
    } else {
      zoneIndex = s + 3;
    }
  }
  int offset = 0;
  if (zoneIndex) offset = parseZone(tokens[*zoneIndex]).value_or(0);
  // A fixed-offset zone holds at most 18 hours either way; beyond that, read in UTC.
  if (offset > 64800 || offset < -64800) offset = 0;

  const auto utc = composeUTC(*year, monthIt->second, *day, hour, minute, second);
  if (!utc) return fallback(cleaned);
  return Date{*utc - offset};
}

std::string MailDate::format(Date date, const TimeZone& timeZone) {
  UErrorCode status = U_ZERO_ERROR;
  icu::SimpleDateFormat formatter(icu::UnicodeString(u"EEE, dd MMM yyyy HH:mm:ss ZZZ"), icu::Locale("en_US_POSIX"),
                                  status);
  if (U_FAILURE(status)) return {};
  icu::TimeZone* zone = nullptr;
  if (timeZone.secondsFromGMT) {
    // Offsets are whole seconds; keep them within what a day can hold.
    const int seconds = std::max(-86399, std::min(86399, *timeZone.secondsFromGMT));
    zone = new icu::SimpleTimeZone(seconds * 1000, icu::UnicodeString(u"GMT"));
  } else {
    zone = icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone.identifier));
  }
  if (zone) formatter.adoptTimeZone(zone);
  const double seconds = std::isfinite(date.secondsSince1970) ? date.secondsSince1970 : 0.0;
  icu::UnicodeString text;
  formatter.format(seconds * 1000.0, text);
  std::string out;
  text.toUTF8String(out);
  return out;
}

}  // namespace vb

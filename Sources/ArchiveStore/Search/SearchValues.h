#pragma once
// How the query languages and the filter compiler read the values typed into a search:
// dates from a list of fixed numeric patterns (UTC, the Gregorian calendar), sizes with
// binary suffixes, whole and decimal numbers, blank trimming and LIKE escaping. Every
// reader is strict: the whole text must be read, numbers are range-checked before any
// conversion, and an impossible calendar date is no date.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "Foundation/Date.h"

namespace vb::searchvalue {

// Numeric date patterns: yyyy is four digits, MM and dd two, M and d one or two.
enum class DatePattern { yearMonthDay, dayMonthYearDots, shortDayMonthYearDots, yearMonthDaySlashes,
                         monthDayYearSlashes, yearMonth, year };

// The first instant (UTC) of the day, month or year of the first pattern that reads the
// whole text; nothing when none does or the date does not exist (2024-02-30).
std::optional<Date> date(std::string_view text, std::span<const DatePattern> patterns);
// 00:00 UTC on 1 January of the year; nothing outside ±1,000,000.
std::optional<Date> startOfYear(std::int64_t year);

struct SizeSuffix {
  std::string_view suffix;
  std::int64_t factor;
};
// The first suffix that ends the text and whose front reads as a decimal number gives
// number × factor, truncated toward zero; otherwise the whole text as a whole number of
// bytes. Nothing when no reading works or the product does not fit a signed 64-bit integer.
std::optional<std::int64_t> size(std::string_view text, std::span<const SizeSuffix> suffixes);

// Decimal digits with an optional leading "+" or "-", within the signed 64-bit range.
std::optional<std::int64_t> wholeNumber(std::string_view text);
// A finite decimal number ("1.5", "+2", "1e3"); no inf, nan or hexadecimal forms.
std::optional<double> decimalNumber(std::string_view text);

// Without leading and trailing space separators and tabs (line breaks stay).
std::string_view trimmedBlanks(std::string_view text);
// Without leading and trailing white space, line breaks included.
std::string_view trimmedSpace(std::string_view text);

// A typed value as it is searched for: ill-formed UTF-8 becomes U+FFFD. Throws SearchError
// when the text is too long or holds a NUL.
std::string searchable(std::string_view text);
// Backslash doubled, then "%" and "_" preceded by a backslash: the text for a LIKE pattern
// with ESCAPE '\'; searchable's checks and repair first.
std::string likeEscaped(std::string_view text);

}  // namespace vb::searchvalue

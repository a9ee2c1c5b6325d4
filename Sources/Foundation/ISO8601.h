#pragma once
// Locale-free UTC date text in whole seconds ("2025-03-04T09:15:00Z") as seal files,
// lock records and time-stamp readers write it, and the civil-calendar arithmetic
// behind it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Foundation/Date.h"

namespace vb::iso8601 {

// Drops any fraction of a second (rounds toward the past).
std::string formatWholeSeconds(Date date);
// Exactly "YYYY-MM-DDTHH:MM:SSZ" with valid field ranges; nullopt otherwise.
std::optional<Date> parseWholeSeconds(std::string_view text);

// Days since 1970-01-01 of a proleptic Gregorian date (no range check on the fields).
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day);
// Seconds since 1970 of a UTC calendar time; nullopt when a field is out of range.
std::optional<std::int64_t> secondsFromCivil(std::int64_t year, int month, int day, int hour, int minute,
                                             int second);

}  // namespace vb::iso8601

#pragma once
// A point in time as seconds since 1970-01-01 00:00:00 UTC. Some stored forms count
// from the reference date 2001-01-01 instead; convert only where a format says so.
#include <compare>
#include <cstdint>
#include <optional>

namespace vb {

struct Date {
  // Seconds between 1970-01-01 and 2001-01-01.
  static constexpr double referenceDateOffset = 978307200.0;

  double secondsSince1970 = 0;

  static Date now();
  static constexpr Date fromSecondsSince1970(double s) { return Date{s}; }
  static constexpr Date fromReferenceDate(double secondsSince2001) {
    return Date{secondsSince2001 + referenceDateOffset};
  }
  constexpr double secondsSinceReferenceDate() const { return secondsSince1970 - referenceDateOffset; }

  constexpr Date addingSeconds(double s) const { return Date{secondsSince1970 + s}; }
  constexpr double secondsSince(Date other) const { return secondsSince1970 - other.secondsSince1970; }

  // The whole seconds at or before this moment, and the nearest whole milliseconds;
  // nothing for NaN, an infinity or a moment beyond what 64 bits count (a date read from a
  // file or a server may be any of these).
  std::optional<std::int64_t> flooredSeconds() const;
  std::optional<std::int64_t> roundedMilliseconds() const;

  friend constexpr auto operator<=>(const Date&, const Date&) = default;
};

}  // namespace vb

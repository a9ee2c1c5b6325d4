#pragma once
// How often an archive collects its accounts by itself: every hour at a minute, every day
// at a time, or every week on a day at a time. Stored as compact JSON in the catalog's
// meta table under "sync_schedule", so that it travels with the archive.
//
// Fields are not range-checked here: out-of-range values are stored and read back as they
// are. Whoever turns a schedule into a timer checks them (JobScheduler).
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vb {

struct SyncSchedule {
  enum class Interval { hourly, daily, weekly };
  static constexpr std::array allIntervals{Interval::hourly, Interval::daily, Interval::weekly};

  bool enabled = false;
  Interval interval = Interval::daily;
  int hour = 3;
  int minute = 0;
  int weekday = 2;  // 1 Sunday … 7 Saturday

  friend bool operator==(const SyncSchedule&, const SyncSchedule&) = default;

  // Off, daily at 03:00, Monday: what an archive without a readable schedule has.
  static SyncSchedule defaultSchedule() { return {}; }

  // "off", "every hour", "every day at 03:00", "every Monday at 07:05".
  std::string summary() const;
  // Three intervals: a schedule counts as missed once this long passed since its last success.
  double staleAfter() const;

  // The compact JSON form with all five keys.
  std::string encoded() const;
  // Nothing when the text is not that form (a key missing, a wrong type, an unknown interval).
  static std::optional<SyncSchedule> decode(std::string_view json);
};

std::string_view rawValue(SyncSchedule::Interval interval);
std::optional<SyncSchedule::Interval> syncIntervalFromRaw(std::string_view raw);
// Length of one interval in seconds.
double seconds(SyncSchedule::Interval interval);
// "Every hour", "Every day", "Every week".
std::string_view label(SyncSchedule::Interval interval);

}  // namespace vb

/*
 * Translates a schedule's interval into its stored word, its length in seconds and its display
 * texts, and a stored word back into an interval. The return after each switch catches an enum
 * value outside the three cases: the free functions then answer as for daily, while summary
 * answers "off".
 */
#include "ArchiveStore/Schedule/SyncSchedule.h"

#include <cstdio>

namespace vb {

std::string_view rawValue(SyncSchedule::Interval interval) {
  switch (interval) {
    case SyncSchedule::Interval::hourly:
      return "hourly";
    case SyncSchedule::Interval::daily:
      return "daily";
    case SyncSchedule::Interval::weekly:
      return "weekly";
  }
  return "daily";
}

// Searches through rawValue, so both directions share one spelling. The match is exact: "daily" is
// found, "Daily" gives nothing.
std::optional<SyncSchedule::Interval> syncIntervalFromRaw(std::string_view raw) {
  for (SyncSchedule::Interval interval : SyncSchedule::allIntervals)
    if (rawValue(interval) == raw) return interval;
  return std::nullopt;
}

double seconds(SyncSchedule::Interval interval) {
  switch (interval) {
    case SyncSchedule::Interval::hourly:
      return 3600;
    case SyncSchedule::Interval::daily:
      return 86400;
    case SyncSchedule::Interval::weekly:
      return 604800;
  }
  return 86400;
}

std::string_view label(SyncSchedule::Interval interval) {
  switch (interval) {
    case SyncSchedule::Interval::hourly:
      return "Every hour";
    case SyncSchedule::Interval::daily:
      return "Every day";
    case SyncSchedule::Interval::weekly:
      return "Every week";
  }
  return "Every day";
}

std::string SyncSchedule::summary() const {
  if (!enabled) return "off";
  // snprintf with %d is not affected by the locale.
  char time[32];
  // Pads to two digits, so 7 and 5 give "07:05". Unchecked values fit too: two ints of eleven
  // characters, the colon and the terminator need 24 bytes.
  std::snprintf(time, sizeof time, "%02d:%02d", hour, minute);
  switch (interval) {
    case Interval::hourly:
      return "every hour";
    case Interval::daily:
      return std::string("every day at ") + time;
    case Interval::weekly: {
      static constexpr std::array<const char*, 8> days{"",          "Sunday",   "Monday", "Tuesday",
                                                       "Wednesday", "Thursday", "Friday", "Saturday"};
      // The range check has to precede the index; 9 or -1 reads as Monday.
      const char* day = weekday >= 0 && weekday <= 7 ? days[static_cast<std::size_t>(weekday)] : "Monday";
      return std::string("every ") + day + " at " + time;
    }
  }
  return "off";
}

// An hourly schedule gives 10800 seconds, a weekly one 1814400, which is 21 days. The enabled flag
// plays no part.
double SyncSchedule::staleAfter() const { return 3 * seconds(interval); }

}  // namespace vb

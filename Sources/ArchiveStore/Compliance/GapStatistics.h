#pragma once
// The statistical passes of the completeness check. From the number of messages per day
// they learn what an ordinary day of each weekday looks like and point at runs of quiet
// working days, improbably thin days and months in which one direction of mail collapsed.
// None of them reads the catalog; none of them proves a loss.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ArchiveStore/Compliance/GapReport.h"
#include "Foundation/ZonedCalendar.h"

namespace vb::gapstats {

// Start of a day (seconds since 1970) → messages on that day; only days with mail.
using DayCounts = std::map<double, std::int64_t>;
// Weekday (1 Sunday … 7 Saturday) → the median count of that weekday's days with mail.
using WeekdayBaseline = std::map<int, double>;
// "yyyy-MM" → messages in that month.
using MonthCounts = std::map<std::string, std::int64_t>;

WeekdayBaseline weekdayBaseline(const DayCounts& days, const ZonedCalendar& calendar);

// A run of quiet working days as the walk closes it.
struct QuietStretch {
  Date start;
  Date end;
  std::int64_t workingDays = 0;
  double baselineSum = 0;
  std::int64_t othersSum = 0;  // mail of all accounts on the quiet days (account silences)
  double meanBaseline() const { return baselineSum / static_cast<double>(workingDays); }
};

// Walks every day from the first to the last day of `days`, passing over weekends when
// asked, and hands each closed run of days without mail to `closed`. `allAccounts`, when
// given, supplies the mail of every account on the quiet days.
void walkWorkingDays(const DayCounts& days, const WeekdayBaseline& baseline, const ZonedCalendar& calendar,
                     bool skipWeekends, const DayCounts* allAccounts,
                     const std::function<void(const QuietStretch&)>& closed);

// The run is long enough and its weekdays usually carry enough mail to be worth reporting.
bool worthReporting(const QuietStretch& run, const GapOptions& options);

std::vector<GapReport::QuietRun> quietRuns(const DayCounts& days, const WeekdayBaseline& baseline,
                                           const ZonedCalendar& calendar, const GapOptions& options);
// Days with less mail than their weekday's usual count (at least 5) whose Poisson
// probability falls below the threshold; most improbable first.
std::vector<GapReport::VolumeAnomaly> volumeAnomalies(const DayCounts& days, const WeekdayBaseline& baseline,
                                                      const ZonedCalendar& calendar, const GapOptions& options);
// P(X ≤ k) for a Poisson distribution with mean lambda, clamped to 0…1.
double poissonAtMost(std::int64_t k, double lambda);
// Months of `in` (given at least 12 months and a usual count of 5) below a tenth of the
// usual count while `against` carried at least half of it; in month order.
std::vector<GapReport::DirectionAnomaly> collapses(const MonthCounts& in, const MonthCounts& against,
                                                   GapReport::DirectionAnomaly::Direction direction);

}  // namespace vb::gapstats

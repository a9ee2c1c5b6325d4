/*
 * Looks for suspicious thinness in message counts per day and per month. The weekday baseline is
 * computed first and handed to the day passes: one walks the calendar to collect runs of empty
 * days, the other scores each day that has an entry with a Poisson tail. The monthly pass needs no
 * baseline and compares one direction of mail with the other. Nothing is kept between calls.
 */
#include "ArchiveStore/Compliance/GapStatistics.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

namespace vb::gapstats {

namespace {

bool isWeekend(int weekday) { return weekday == 1 || weekday == 7; }

// Takes a copy because it sorts. The list must not be empty, which weekdayBaseline ensures by
// creating a list only when it adds a count. An even count averages the middle two: 2, 4, 10, 20
// give 7.
double median(std::vector<std::int64_t> counts) {
  std::sort(counts.begin(), counts.end());
  std::size_t n = counts.size();
  if (n % 2 == 1) return static_cast<double>(counts[n / 2]);
  return (static_cast<double>(counts[n / 2 - 1]) + static_cast<double>(counts[n / 2])) / 2.0;
}

double baselineOf(const WeekdayBaseline& baseline, int weekday) {
  auto found = baseline.find(weekday);
  return found == baseline.end() ? 0.0 : found->second;
}

// The lookup needs the exact same double, so `day` must be the very day start used as key; a value
// off by an hour would read as a day without mail.
std::int64_t countOn(const DayCounts& days, double day) {
  auto found = days.find(day);
  return found == days.end() ? 0 : found->second;
}

}  // namespace

WeekdayBaseline weekdayBaseline(const DayCounts& days, const ZonedCalendar& calendar) {
  std::map<int, std::vector<std::int64_t>> byWeekday;
  for (const auto& [day, count] : days) byWeekday[calendar.weekday(Date{day})].push_back(count);
  WeekdayBaseline baseline;
  for (auto& [weekday, counts] : byWeekday) baseline[weekday] = median(std::move(counts));
  return baseline;
}

// With weekends skipped, a weekend neither ends nor lengthens a run, even if it has mail: an empty
// Friday and Monday form one run of 2 working days. The baseline sum grows with each quiet day, so
// the mean reflects the weekdays actually hit.
void walkWorkingDays(const DayCounts& days, const WeekdayBaseline& baseline, const ZonedCalendar& calendar,
                     bool skipWeekends, const DayCounts* allAccounts,
                     const std::function<void(const QuietStretch&)>& closed) {
  if (days.empty()) return;
  const double last = days.rbegin()->first;
  std::optional<QuietStretch> run;
  auto close = [&] {
    if (run) closed(*run);
    run.reset();
  };
  for (double day = days.begin()->first; day <= last;) {
    int weekday = calendar.weekday(Date{day});
    if (!(skipWeekends && isWeekend(weekday))) {
      if (countOn(days, day) != 0) {
        close();
      } else {
        if (!run) run = QuietStretch{Date{day}, Date{day}};
        run->end = Date{day};
        run->workingDays += 1;
        run->baselineSum += baselineOf(baseline, weekday);
        if (allAccounts) run->othersSum += countOn(*allAccounts, day);
      }
    }
    // Days are stepped by the calendar because a clock change makes a day 23 or 25 hours long, and
    // fixed steps would then miss the keys of `days`.
    std::optional<Date> next = calendar.startOfNextDay(Date{day});
    // A calendar that gives no later day must not stall the walk.
    day = next && next->secondsSince1970 > day ? next->secondsSince1970 : day + 86400.0;
  }
  // A run can still be open here, for example when the last day with mail is a skipped Saturday
  // after an empty Friday.
  close();
}

// A run of zero days has a mean of 0/0, which is NaN and is refused. Weekdays without a baseline
// add 0 to the sum: baselines 4, 2 and 0 over three days give a mean of 2, enough under the
// default options.
bool worthReporting(const QuietStretch& run, const GapOptions& options) {
  double mean = run.meanBaseline();
  return run.workingDays >= options.minimumQuietWorkingDays && !std::isnan(mean) &&
         mean >= options.minimumExpectedPerDay;
}

std::vector<GapReport::QuietRun> quietRuns(const DayCounts& days, const WeekdayBaseline& baseline,
                                           const ZonedCalendar& calendar, const GapOptions& options) {
  std::vector<GapReport::QuietRun> runs;
  walkWorkingDays(days, baseline, calendar, options.skipWeekends, nullptr, [&](const QuietStretch& run) {
    if (worthReporting(run, options)) runs.push_back({run.start, run.end, run.workingDays, run.meanBaseline()});
  });
  return runs;
}

double poissonAtMost(std::int64_t k, double lambda) {
  // Written as a negation so that NaN also ends here; the result 1 can't look improbable.
  if (!(lambda > 0)) return 1.0;
  if (k < 0) return 0.0;
  double p = std::exp(-lambda);
  if (k >= 1) {
    // `term` holds the logarithm of each probability, so large powers and factorials never have to
    // be formed. Each step to i adds log(lambda) - log(i). For lambda 10 and k 1 the sum is
    // 11·e^-10, about 0.0005.
    const double logLambda = std::log(lambda);
    double term = logLambda - lambda;
    p += std::exp(term);
    for (std::int64_t i = 2; i <= k; ++i) {
      term += logLambda - std::log(static_cast<double>(i));
      p += std::exp(term);
    }
  }
  // Rounding can push the sum slightly over 1, hence the cap.
  if (std::isnan(p) || p < 0) return 0.0;
  return p >= 1 ? 1.0 : p;
}

std::vector<GapReport::VolumeAnomaly> volumeAnomalies(const DayCounts& days, const WeekdayBaseline& baseline,
                                                      const ZonedCalendar& calendar, const GapOptions& options) {
  std::vector<GapReport::VolumeAnomaly> anomalies;
  for (const auto& [day, count] : days) {
    int weekday = calendar.weekday(Date{day});
    if (options.skipWeekends && isWeekend(weekday)) continue;
    auto usual = baseline.find(weekday);
    if (usual == baseline.end()) continue;
    double lambda = usual->second;
    // Only days strictly below their usual count go on. At a usual count of 10 and the default
    // threshold of 0.001, a day with 1 message is reported (about 0.0005) but one with 2 is not
    // (about 0.0028).
    if (lambda < 5.0 || !(lambda > static_cast<double>(count))) continue;
    double p = poissonAtMost(count, lambda);
    if (p < options.anomalyThreshold) anomalies.push_back({Date{day}, count, lambda, p});
  }
  // Stable, so equally improbable days stay in date order.
  std::stable_sort(anomalies.begin(), anomalies.end(),
                   [](const auto& a, const auto& b) { return a.probability < b.probability; });
  return anomalies;
}

std::vector<GapReport::DirectionAnomaly> collapses(const MonthCounts& in, const MonthCounts& against,
                                                   GapReport::DirectionAnomaly::Direction direction) {
  std::vector<std::int64_t> counts;
  for (const auto& entry : in) counts.push_back(entry.second);
  if (counts.size() < 12) return {};
  std::sort(counts.begin(), counts.end());
  // The upper middle is taken without averaging: of 12 months, the seventh smallest. Months absent
  // from `in` don't lower it.
  const std::int64_t usual = counts[counts.size() / 2];
  if (usual < 5) return {};
  // Joining both maps brings in months where `in` has no entry at all, which then count as 0
  // observed. The set's text order is also date order for "yyyy-MM".
  std::set<std::string> months;
  for (const auto& entry : in) months.insert(entry.first);
  for (const auto& entry : against) months.insert(entry.first);
  std::vector<GapReport::DirectionAnomaly> found;
  for (const std::string& month : months) {
    auto observedAt = in.find(month);
    auto otherAt = against.find(month);
    std::int64_t observed = observedAt == in.end() ? 0 : observedAt->second;
    std::int64_t other = otherAt == against.end() ? 0 : otherAt->second;
    const double m = static_cast<double>(usual);
    // The other direction must have carried on, so a month that was quiet both ways is passed
    // over. With a usual count of 40, 3 messages against 25 is a finding; 3 against 15 is not.
    if (static_cast<double>(observed) < 0.1 * m && static_cast<double>(other) >= 0.5 * m)
      found.push_back({month, direction, observed, m, other});
  }
  return found;
}

}  // namespace vb::gapstats

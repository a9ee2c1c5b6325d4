/*
 * Reports how long the steps of a start take, each line opening with the milliseconds since the
 * process began. Lines go through mark() or logTook() to emit(), which hands them to the sink if
 * one is set and otherwise to the log. Start time, names seen, body count and totals sit in one
 * State without a lock, so calls must not overlap between threads. A handoff() comes before its
 * painted(), and accumulate() before reportTotals().
 */
#include "VellumboxApp/Support/BootTiming.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "Foundation/Log.h"

namespace vb {

namespace {

struct State {
  BootTiming::Sink sink;
  // Set once by start(), so that all lines count from the same moment.
  std::optional<Date> start;
  std::set<std::string> seen;
  std::optional<Date> handedOff;
  long long loadCount = 0;
  std::map<std::string, BootTiming::Total> totals;
};

State& state() {
  static State s;
  return s;
}

// The process's start from /proc: field 22 of /proc/self/stat counts clock ticks since
// boot, and "btime" of /proc/stat is the boot time in seconds since 1970.
std::optional<Date> processStart() {
  std::ifstream statFile("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
  const std::size_t close = stat.rfind(')');  // the command name may hold spaces
  if (close == std::string::npos) return std::nullopt;
  // Skips the bracket and the space after it, so the first field read is the third of the file;
  // hence the index starts at 3.
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  unsigned long long ticks = 0;
  for (int index = 3; fields >> field; ++index) {
    if (index == 22) {
      if (std::from_chars(field.data(), field.data() + field.size(), ticks).ec != std::errc()) return std::nullopt;
      break;
    }
  }
  std::ifstream bootFile("/proc/stat");
  std::string line;
  long long bootTime = -1;
  while (std::getline(bootFile, line))
    if (line.rfind("btime ", 0) == 0) bootTime = std::atoll(line.c_str() + 6);
  const long perSecond = sysconf(_SC_CLK_TCK);
  // Ticks stay 0 when the file has fewer fields, and the boot time stays -1 without a "btime"
  // line. Either way the caller falls back to another start time.
  if (ticks == 0 || bootTime < 0 || perSecond <= 0) return std::nullopt;
  // A boot time of 1000 and 250 ticks at 100 per second give 1002.5.
  return Date::fromSecondsSince1970(static_cast<double>(bootTime) + static_cast<double>(ticks) / perSecond);
}

void emit(const std::string& line) {
  if (state().sink)
    state().sink(line);
  else
    log::info("boot", line);
}

double msSinceStart() { return (Date::now().secondsSince1970 - BootTiming::start().secondsSince1970) * 1000.0; }

}  // namespace

void BootTiming::setSink(Sink sink) { state().sink = std::move(sink); }

Date BootTiming::start() {
  State& s = state();
  // Without a start from /proc, the first call becomes the origin and later lines count from
  // there.
  if (!s.start) s.start = processStart().value_or(Date::now());
  return *s.start;
}

std::string BootTiming::milliseconds(double ms, int width) {
  char buffer[64];
  // Infinity and NaN become 0, as they have no digits to print.
  const double rounded = std::isfinite(ms) ? std::nearbyint(ms) : 0.0;
  auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 0);
  std::string digits(buffer, result.ptr);
  // A value such as -0.3 rounds to negative zero, which would print with its sign.
  if (digits == "-0") digits = "0";
  // Pads on the left so that columns line up: 42 at width 6 gets four spaces. Width 0 adds none.
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
  return digits + " ms";
}

void BootTiming::mark(const std::string& name) { emit(milliseconds(msSinceStart(), 6) + " " + name); }

void BootTiming::markOnce(const std::string& name) {
  // insert() reports true only for a name not yet in the set. Names given to mark() directly are
  // not entered there.
  if (state().seen.insert(name).second) mark(name);
}

// The leading figure is the moment the step ended, not when it began.
void BootTiming::logTook(const std::string& name, Date began) {
  const double took = (Date::now().secondsSince1970 - began.secondsSince1970) * 1000.0;
  emit(milliseconds(msSinceStart(), 6) + " " + name + " took " + milliseconds(took, 0));
}

void BootTiming::handoff(long long bytes, long long images) {
  State& s = state();
  s.handedOff = Date::now();
  ++s.loadCount;
  // The division drops the remainder: 2047 bytes show as 1 KB.
  mark("body " + std::to_string(s.loadCount) + " handed to WebKit (" + std::to_string(bytes / 1024) + " KB, " +
       std::to_string(images) + " images)");
}

void BootTiming::painted() {
  State& s = state();
  // The handoff time is kept after painting, so a second call measures from the same handoff.
  // Before any handoff the line shows -1 ms.
  const double ms = s.handedOff ? (Date::now().secondsSince1970 - s.handedOff->secondsSince1970) * 1000.0 : -1.0;
  mark("body " + std::to_string(s.loadCount) + " painted after " + milliseconds(ms, 0));
}

void BootTiming::accumulate(const std::string& name, Date since) {
  Total& total = state().totals[name];
  total.count += 1;
  total.ms += (Date::now().secondsSince1970 - since.secondsSince1970) * 1000.0;
}

void BootTiming::reportTotals() {
  // Copied because a map cannot be reordered by time; its totals remain and count towards a later
  // report. The stable sort leaves equal times in name order.
  std::vector<std::pair<std::string, Total>> sorted(state().totals.begin(), state().totals.end());
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second.ms > b.second.ms; });
  for (const auto& [name, total] : sorted)
    mark(name + ": " + std::to_string(total.count) + " calls, " + milliseconds(total.ms, 0));
}

// The last tick starts at the construction time, so the first gap is measured from there.
BootTiming::Watchdog::Watchdog(double seconds, Date now)
    : deadline_(Date::fromSecondsSince1970(now.secondsSince1970 + seconds)), last_(now) {}

bool BootTiming::Watchdog::tick(Date now) {
  const double gap = (now.secondsSince1970 - last_.secondsSince1970) * 1000.0;
  // The gap is the whole time between two ticks, their normal interval included, so ticks must
  // come well under 150 ms apart.
  if (gap > 150) mark("main thread busy for " + milliseconds(gap, 0));
  last_ = now;
  // False from the deadline on, which tells the caller to stop ticking.
  return now.secondsSince1970 < deadline_.secondsSince1970;
}

bool BootTiming::watchdogRequested() {
  // Only the exact text "1" counts; "true" or an empty value does not.
  const char* value = std::getenv("VELLUMBOX_BOOT_BENCH");
  return value != nullptr && std::string_view(value) == "1";
}

}  // namespace vb

#pragma once
// The timeline of the application's start and of message rendering, written to the log in
// the category "boot": moments with their distance from the start of the process, measured
// steps, running totals, and on request a watchdog for a busy main thread. It never changes
// what the application does. Main thread only, but for mark and measure, which only write
// a line: the steps of reading an archive are measured where they run, on the pool.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "Foundation/Date.h"

namespace vb {

class BootTiming {
 public:
  struct Total {
    long long count = 0;
    double ms = 0;
  };
  using Sink = std::function<void(const std::string& line)>;

  // Where lines go: the system log by default; tests hand in their own.
  static void setSink(Sink sink);
  // The start of the process (from /proc), or the first use when that cannot be read.
  static Date start();

  // "    12 ms name" (milliseconds right-aligned in six places).
  static void mark(const std::string& name);
  static void markOnce(const std::string& name);
  // Runs `body` and logs "<ms> ms <name> took <n> ms", also when `body` throws.
  template <class Body>
  static auto measure(const std::string& name, Body&& body) {
    const Date began = Date::now();
    struct Logger {
      const std::string& name;
      Date began;
      ~Logger() { logTook(name, began); }
    } logger{name, began};
    return std::forward<Body>(body)();
  }
  static void handoff(long long bytes, long long images);
  static void painted();
  static void accumulate(const std::string& name, Date since);
  // One line per total, largest first; the totals stay.
  static void reportTotals();

  // The watchdog's state; the application ticks it 50 ms after each tick on the main thread
  // and stops when tick() returns false. A tick more than 150 ms after the previous one
  // logs "main thread busy for <n> ms".
  class Watchdog {
   public:
    Watchdog(double seconds, Date now);
    bool tick(Date now);

   private:
    Date deadline_;
    Date last_;
  };
  // Whether VELLUMBOX_BOOT_BENCH asks for the watchdog (exactly "1").
  static bool watchdogRequested();

  // The "%6.0f ms" text of a number of milliseconds, without printf (the C locale of a Qt
  // process may write decimal commas).
  static std::string milliseconds(double ms, int width);

 private:
  static void logTook(const std::string& name, Date began);
};

}  // namespace vb

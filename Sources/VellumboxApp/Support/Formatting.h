#pragma once
// Dates, counts and byte sizes as every screen shows them. No screen builds a formatter of
// its own: FormatterCache::shared() holds one ICU formatter per configuration, built on
// first use under one lock, and drops them all when the interface locale changes.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Compliance/RetentionPolicy.h"
#include "Foundation/Date.h"

namespace vb {

class FormatterCache {
 public:
  enum class Style { none, short_, medium };
  // What one key stands for. A key names exactly one configuration; the first call with a
  // key builds its formatter, later calls reuse it whatever configuration they pass.
  struct DateConfiguration {
    Style date = Style::none;
    Style time = Style::none;
    std::string skeleton;  // when set, the locale's best pattern for it ("dMMM")
    std::string timeZone;  // empty: the system time zone
  };
  struct CalendarFacts {
    bool isToday = false;
    bool isThisYear = false;
  };

  static FormatterCache& shared();

  // The locale of every formatter ("de_CH", "en_US"); empties the cache when it changes.
  // At first the ICU default locale (from the environment).
  void setLocale(const std::string& localeID);
  std::string localeID() const;

  std::string string(Date date, const std::string& key, const DateConfiguration& configuration);
  // Decimal with the locale's grouping; plain digits when ICU yields nothing.
  std::string count(std::int64_t value);
  // A file size in decimal units (1 KB = 1,000 bytes): "Zero KB", "999 bytes", "2 KB",
  // "1.5 MB", "1.23 GB".
  std::string bytes(std::int64_t value);
  // The distance from `now` in whole units, spelled out: "in 3 days", "2 hours ago".
  std::string relative(Date date, Date now = Date::now());
  // Where `date` lies seen from `now` on the cached calendar (system time zone).
  CalendarFacts calendarFacts(Date date, Date now = Date::now());
  // The locale's stand-alone name of month 1…12 ("June", "Juni").
  std::string standaloneMonthName(int month);
  // Drops every formatter and the calendar; the next call builds them for the locale then set.
  void empty();

  ~FormatterCache();

 private:
  FormatterCache();
  struct Formatters;
  mutable std::mutex lock_;
  std::string localeID_;
  std::unique_ptr<Formatters> formatters_;
  Formatters& formattersLocked();
};

namespace Format {
// Every date text shows an absent date as "—" (U+2014) alone.
inline constexpr const char* absentDate = "\u2014";
std::string fullDate(std::optional<Date> date);  // medium date, short time
std::string dateOnly(std::optional<Date> date);  // medium date
// Lists: the time for today, day and month in the current year, else day, month, year.
std::string shortDate(std::optional<Date> date, Date now = Date::now());
std::string clockTime(Date date);  // medium time (hours, minutes, seconds)
// Keep-until dates: medium date in UTC, so midnight UTC shows its own day everywhere.
std::string retentionDate(std::optional<Date> date);
// `value` with exactly `fractionDigits` decimals as the interface locale writes them
// ("53.1", "53,1"), without grouping.
std::string decimal(double value, int fractionDigits);
// A share in per cent with one decimal: "53.1 %", "53,1 %".
std::string percent(double value);
// How long the policy keeps mail and from when, in the interface language.
std::string retentionCounting(const RetentionPolicy& policy);
}  // namespace Format

}  // namespace vb

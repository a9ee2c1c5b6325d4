#pragma once
// A Gregorian calendar in one time zone, for checks that count days, weekdays and months
// the way the people who receive the mail see them. ICU calendars change state when asked
// for fields, so an instance is used by one thread at a time.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "Foundation/Date.h"
#include "Foundation/LocalizedMessage.h"

namespace vb {

// A time zone a caller asked for that ICU does not know.
class TimeZoneError : public TranslatableError {
 public:
  enum class Kind { unknownZone };
  static TimeZoneError unknownZone(const std::string& name) {
    return TimeZoneError(Kind::unknownZone, LocalizedMessage("Unknown time zone \"%@\"", name));
  }
  Kind kind() const { return kind_; }

 private:
  TimeZoneError(Kind kind, LocalizedMessage message) : TranslatableError(std::move(message)), kind_(kind) {}
  Kind kind_;
};

class ZonedCalendar {
 public:
  // An IANA zone name ("Europe/Zurich", "UTC"); empty means the system's current zone.
  // Throws TimeZoneError for a name ICU does not know (it would otherwise fall
  // back to GMT without a word).
  explicit ZonedCalendar(const std::string& timeZoneID = {});
  ~ZonedCalendar();
  ZonedCalendar(const ZonedCalendar&) = delete;
  ZonedCalendar& operator=(const ZonedCalendar&) = delete;

  // The zone's canonical name.
  const std::string& timeZoneID() const { return timeZoneID_; }

  // Midnight (or the first instant, on days that start later) of the day holding date.
  Date startOfDay(Date date) const;
  // The start of the next day; nullopt outside the calendar's range.
  std::optional<Date> startOfNextDay(Date dayStart) const;
  // 1 Sunday, 2 Monday, … 7 Saturday.
  int weekday(Date date) const;
  // Whole calendar days from the day of `from` to the day of `to` (negative when to is earlier).
  std::int64_t daysBetween(Date from, Date to) const;
  // "yyyy-MM" of the month holding date.
  std::string yearMonth(Date date) const;

 private:
  void setTime(Date date) const;
  int field(int ucalField) const;

  // ICU's UCalendar (an opaque pointer type in its C interface).
  std::unique_ptr<void, void (*)(void*)> calendar_;
  std::string timeZoneID_;
};

}  // namespace vb

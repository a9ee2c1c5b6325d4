#pragma once
// An iCalendar attachment (RFC 5545) read into plain values for the calendar preview:
// the calendar's METHOD, PRODID and VERSION, its events with their people, alarms and
// recurrence rule, and short English texts for rules, people and alarms. Lenient: a
// value that cannot be read leaves its field absent; recurrences are not expanded. A time
// with a TZID is placed by the calendar's own VTIMEZONE of that name, else by the IANA or
// Windows zone the name stands for; a zone nobody defines is read in the local zone.
//
// Parsing works under the work meter the caller hands in: each line kept, each line read,
// each event and person kept, and each year, month and change walked to place times by
// the calendar's own zone definitions are charged. When it runs out, parsing stops with
// WorkMeter::Exhausted and nothing is returned.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Foundation/Bytes.h"
#include "Foundation/Date.h"
#include "Foundation/WorkMeter.h"

namespace vb {

struct ICalendar {
  // Where dates are shown: an ICU locale ("en_US") and an IANA zone; empty for the user's.
  struct DisplayContext {
    std::string locale;
    std::string timeZone;
  };

  struct Person {
    std::optional<std::string> name;                 // CN
    std::optional<std::string> address;              // the value without "mailto:"
    std::optional<std::string> participationStatus;  // PARTSTAT
    std::optional<std::string> role;                 // ROLE
    std::optional<bool> rsvp;                        // RSVP
    std::optional<std::string> type;                 // CUTYPE

    // The name, else the address, else "(unknown)".
    std::string display() const;
    // "Accepted", "No reply yet", ...; nothing without a status.
    std::optional<std::string> statusLabel() const;
    // "Chair", "Optional", "For information"; nothing for a required participant.
    std::optional<std::string> roleLabel() const;
    friend bool operator==(const Person&, const Person&) = default;
  };

  struct Alarm {
    std::optional<std::string> action;
    std::optional<std::string> description;
    std::optional<double> triggerOffset;  // seconds, negative before the event
    std::optional<Date> triggerDate;

    // "15 minute(s) before", "at the start", "at <date and time>", the action, or "Reminder".
    std::string summary(const DisplayContext& context = {}) const;
    friend bool operator==(const Alarm&, const Alarm&) = default;
  };

  struct RecurrenceRule {
    std::string frequency = "DAILY";
    std::int64_t interval = 1;
    std::optional<std::int64_t> count;
    std::optional<Date> until;
    std::vector<std::string> byDay;
    std::vector<std::int64_t> byMonthDay;
    std::vector<std::int64_t> byMonth;
    std::vector<std::int64_t> bySetPosition;
    std::optional<std::string> weekStart;

    // "Every 2 weeks, on Monday and Wednesday, 10 times".
    std::string described(const DisplayContext& context = {}) const;
    // "a", "a and b", "a, b and c".
    static std::string list(const std::vector<std::string>& phrases);
    // "1st", "2nd", "11th", "21st"; "last day" below 0.
    static std::string ordinal(std::int64_t n);
    // "Monday", "the 2nd Tuesday", "the last Friday"; unknown codes stand for themselves.
    static std::string dayName(std::string_view entry);
    friend bool operator==(const RecurrenceRule&, const RecurrenceRule&) = default;
  };

  struct Geo {
    double latitude = 0;
    double longitude = 0;
    friend bool operator==(const Geo&, const Geo&) = default;
  };

  struct Event {
    std::optional<std::string> uid, summary, description, location, url, status, transparency, classification;
    std::vector<std::string> categories;
    std::optional<std::int64_t> priority, sequence;
    std::optional<Date> start, end;
    std::optional<std::string> startTimeZone, endTimeZone;  // TZID as written
    bool isAllDay = false;
    std::optional<double> duration;  // seconds
    std::optional<Date> created, lastModified, timeStamp;
    std::optional<Person> organizer;
    std::vector<Person> attendees;
    std::optional<RecurrenceRule> recurrenceRule;
    std::vector<Date> recurrenceDates, exceptionDates;
    std::vector<Alarm> alarms;
    std::optional<Geo> geo;

    // The duration, else end minus start, else nothing.
    std::optional<double> length() const;
    friend bool operator==(const Event&, const Event&) = default;
  };

  std::optional<std::string> method;
  std::optional<std::string> productID;
  std::optional<std::string> version;
  std::vector<Event> events;
  std::map<std::string, std::string> timeZones;  // not read: always empty

  bool isEmpty() const { return events.empty(); }

  // Decodes the bytes (UTF-8, else Windows-1252) and parses them. Input longer than
  // `maximumBytes` is not read (nothing is returned). `localTimeZone` (an IANA name, empty
  // for the computer's) is where dates without a zone of their own are placed.
  static std::optional<ICalendar> parse(ByteView data, std::size_t maximumBytes, WorkMeter& meter,
                                        const std::string& localTimeZone = {});
  // Nothing when the text holds no BEGIN:VCALENDAR line, or neither an event nor a METHOD.
  static std::optional<ICalendar> parseText(std::string_view text, WorkMeter& meter,
                                            const std::string& localTimeZone = {});

  // Content lines with folding undone.
  static std::vector<std::string> unfold(std::string_view text);
  // Seconds of a DURATION value ("-PT15M" is -900); nothing when it is unreadable or too
  // large to count in whole seconds.
  static std::optional<double> parseDuration(std::string_view text);
  static RecurrenceRule parseRecurrence(std::string_view text, const std::string& localTimeZone = {});

  struct DateValue {
    std::optional<Date> date;
    bool isDateOnly = false;
    friend bool operator==(const DateValue&, const DateValue&) = default;
  };
  // A DATE or DATE-TIME value: "Z" times in UTC, others in `timeZone` (an IANA zone), else
  // in `localTimeZone`.
  static DateValue parseDate(std::string_view text, bool isDateOnly, const std::optional<std::string>& timeZone,
                             const std::string& localTimeZone = {});
};

}  // namespace vb

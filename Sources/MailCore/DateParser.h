#pragma once
// Dates as mail carries them: RFC 5322 and its older variants, read by a tolerant hand
// parser with five fixed patterns as fallback, and written in the RFC 5322 form.
#include <optional>
#include <string>
#include <string_view>

#include "Foundation/Date.h"

namespace vb {

struct MailDate {
  MailDate() = delete;

  // A time zone to write a date in: a named zone ("UTC", "Europe/Zurich") or a fixed
  // offset east of UTC. An unknown name writes as UTC.
  struct TimeZone {
    std::string identifier = "UTC";
    std::optional<int> secondsFromGMT;  // set for a fixed offset

    static TimeZone utc() { return TimeZone{}; }
    static TimeZone named(std::string identifier) { return TimeZone{std::move(identifier), std::nullopt}; }
    static TimeZone fixed(int secondsEastOfUTC) { return TimeZone{"", secondsEastOfUTC}; }
  };

  // The point in time of a Date header value, or absent when neither the hand parser nor
  // a fallback pattern reads it. Safe to call from several threads at once.
  static std::optional<Date> parse(std::optional<std::string_view> text);

  // «Thu, 05 Mar 2020 14:07:09 +0100»: English day and month names, the offset in force
  // at that instant in the zone. Never fails.
  static std::string format(Date date, const TimeZone& timeZone);

  // The offset in seconds east of UTC of one zone token («+0100», «EST», «+01:00»), or
  // absent when it is no zone this reader knows.
  static std::optional<int> parseZone(std::string_view token);

  // The five fixed patterns, tried in order on the whole trimmed text; none for a text
  // longer than any date they read.
  static std::optional<Date> fallback(std::string_view text);
};

}  // namespace vb

#include <gtest/gtest.h>

#include <stdexcept>

#include "Foundation/ISO8601.h"
#include "Foundation/ZonedCalendar.h"

namespace vb {
namespace {

Date at(const char* text) { return *iso8601::parseWholeSeconds(text); }

TEST(ZonedCalendar, DaysWeekdaysAndMonthsFollowTheZone) {
  ZonedCalendar zurich("Europe/Zurich");
  // 23:30 UTC on 31 March 2024 is already 1 April (a Monday) in Zurich, on summer time.
  Date lateEvening = at("2024-03-31T23:30:00Z");
  EXPECT_EQ(iso8601::formatWholeSeconds(zurich.startOfDay(lateEvening)), "2024-03-31T22:00:00Z");
  EXPECT_EQ(zurich.weekday(lateEvening), 2);
  EXPECT_EQ(zurich.yearMonth(lateEvening), "2024-04");
  // The day summer time starts has 23 hours; the next day still starts at midnight.
  Date dstDay = zurich.startOfDay(at("2024-03-31T12:00:00Z"));
  EXPECT_EQ(iso8601::formatWholeSeconds(dstDay), "2024-03-30T23:00:00Z");
  EXPECT_EQ(iso8601::formatWholeSeconds(*zurich.startOfNextDay(dstDay)), "2024-03-31T22:00:00Z");
  EXPECT_EQ(zurich.daysBetween(at("2024-03-30T12:00:00Z"), at("2024-04-02T08:00:00Z")), 3);
  EXPECT_EQ(zurich.daysBetween(at("2024-04-02T08:00:00Z"), at("2024-03-30T12:00:00Z")), -3);

  ZonedCalendar utc("UTC");
  EXPECT_EQ(utc.yearMonth(lateEvening), "2024-03");
  EXPECT_EQ(utc.weekday(lateEvening), 1);
}

TEST(ZonedCalendar, UnknownZoneIsRefusedNotTakenForGMT) {
  try {
    ZonedCalendar("Mars/Olympus_Mons");
    FAIL() << "an unknown zone was accepted";
  } catch (const TimeZoneError& e) {
    EXPECT_EQ(e.kind(), TimeZoneError::Kind::unknownZone);
    EXPECT_EQ(e.message().arguments(), std::vector<std::string>{"Mars/Olympus_Mons"});
  }
  EXPECT_NO_THROW(ZonedCalendar(""));
}

}  // namespace
}  // namespace vb

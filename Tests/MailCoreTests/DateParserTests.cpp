#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "MailCore/DateParser.h"

using namespace vb;

namespace {
// Seconds since 1970 of a UTC date and time (proleptic Gregorian, valid from 1970 on).
double utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  const int yy = y - (mo <= 2);
  const int era = yy / 400;
  const int yoe = yy - era * 400;
  const int doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long long days = era * 146097LL + doe - 719468;
  return static_cast<double>(days * 86400 + h * 3600 + mi * 60 + s);
}
}  // namespace

TEST(MailDate, ReadsRFC5322FormsAndZones) {
  struct Case { const char* text; double expected; };
  const double noon = utc(2020, 3, 5, 13, 7, 9);
  const Case cases[] = {
      {"Thu, 5 Mar 2020 14:07:09 +0100", noon},
      {"5 Mar 2020 14:07:09 +0100", noon},
      {"Thursday, 05 March 2020 14:07:09 +0100", noon},
      {"Thu, 05 Mar 2020 14:07 +0100", utc(2020, 3, 5, 13, 7, 0)},
      {"Thu, 5 Mar 2020 14:07:09 -0500 (EST)", utc(2020, 3, 5, 19, 7, 9)},
      {"Thu, 5 Mar 2020 14:07:09 EDT", utc(2020, 3, 5, 18, 7, 9)},
      {"Thu, 5 Mar 2020 14:07:09 Z", utc(2020, 3, 5, 14, 7, 9)},
      {"Thu, 5 Mar 2020 14:07:09 UT", utc(2020, 3, 5, 14, 7, 9)},
      {"Thu, 5 Mar 2020 14:07:09 cest", utc(2020, 3, 5, 12, 7, 9)},
      {"Thu, 5 Mar 2020 14:07:09 +01:00", noon},
      {"Thu, 5 Mar 2020 14:07:09 0100", noon},
      {"Thu, 5 Mar 2020 14:07:09 -0530", utc(2020, 3, 5, 19, 37, 9)},
      {"Thu, 5 Mar 2020 14:07:09 +0099", utc(2020, 3, 5, 12, 28, 9)},
      {"Thu, 5 Mar 2020 14:07:09 GMT-0500", utc(2020, 3, 5, 9, 7, 9)},
      {"Thu, 5 Mar 2020 14:07:09 XYZ", utc(2020, 3, 5, 14, 7, 9)},
      {"Thu, 5 Mar 2020 14:07:09 +100", utc(2020, 3, 5, 14, 7, 9)},
      {"Thu, 5 Mar 2020 14:07:09 EST5EDT", utc(2020, 3, 5, 14, 7, 9)},
      {"Thu, 5 Mar 2020 14:07:09", utc(2020, 3, 5, 14, 7, 9)},
      {"Thu, 5 Mar 2020 14:07:09.250 +0000", utc(2020, 3, 5, 14, 7, 9)},
      {"Thu, 5 Mar 2020 14:07:5x +0000", utc(2020, 3, 5, 14, 7, 0)},
      {"Thu, 5 Mar 2020 +0200", utc(2020, 3, 4, 22)},
      {"Thu, 5 Mar 2020", utc(2020, 3, 5)},
      {"Thu, 5 Mar 2020 14:07:09 +2500", utc(2020, 3, 5, 14, 7, 9)},
      {"Thu,\t5   Mar,2020 14:07:09 +0000 trailing words", utc(2020, 3, 5, 14, 7, 9)},
      {"Thu, (a (nested) comment) 5 Mar 2020 14:07:09 +0000", utc(2020, 3, 5, 14, 7, 9)},
      {"5 Mar 2020 14:07:09 +0000 (unclosed", utc(2020, 3, 5, 14, 7, 9)},
      {"5 MAR 2020 10:00:00 +0000", utc(2020, 3, 5, 10)},
      {"5 Sept 2020 10:00:00 +0000", utc(2020, 9, 5, 10)},
      {"+5 Mar 02020 10:00:00 +0000", utc(2020, 3, 5, 10)},
  };
  for (const auto& c : cases) {
    const auto date = MailDate::parse(c.text);
    ASSERT_TRUE(date.has_value()) << c.text;
    EXPECT_EQ(date->secondsSince1970, c.expected) << c.text;
  }
}

TEST(MailDate, WidensTwoDigitYearsAndCarriesOutOfRangeFields) {
  struct Case { const char* text; double expected; };
  const Case cases[] = {
      {"5 Mar 20 10:00 GMT", utc(2020, 3, 5, 10)},
      {"5 Mar 49 10:00 GMT", utc(2049, 3, 5, 10)},
      {"5 Mar 50 10:00 GMT", utc(1950, 3, 5, 10)},
      {"5 Mar 99 10:00 GMT", utc(1999, 3, 5, 10)},
      {"5 Mar 0 10:00 GMT", utc(2000, 3, 5, 10)},
      {"32 Jan 2020 10:00:00 +0000", utc(2020, 2, 1, 10)},
      {"31 Dec 2019 24:00:00 +0000", utc(2020, 1, 1)},
      {"5 Mar 2020 10:59:60 +0000", utc(2020, 3, 5, 11)},
      {"0 Mar 2020 00:00:00 +0000", utc(2020, 2, 29)},
  };
  for (const auto& c : cases) {
    const auto date = MailDate::parse(c.text);
    ASSERT_TRUE(date.has_value()) << c.text;
    EXPECT_EQ(date->secondsSince1970, c.expected) << c.text;
  }
  // Year 100 stays 100 (and the calendar is Julian there, as the platform's is).
  const auto old = MailDate::parse("1 Mar 100 00:00:00 +0000");
  ASSERT_TRUE(old.has_value());
  EXPECT_NE(MailDate::format(*old, MailDate::TimeZone::utc()).find(" 01 Mar 0100 00:00:00 +0000"), std::string::npos);
}

TEST(MailDate, FieldsThatOverflowTheCalendarFailInsteadOfWrapping) {
  const char* texts[] = {
      "5 Mar 9223372036854775807 10:00:00 +0000",
      "9223372036854775807 Mar 2020 10:00:00 +0000",
      "5 Mar 2020 9223372036854775807:00:00 +0000",
      "5 Mar 99999999999 10:00:00 +0000",
      "5 Mar 2020 10:9999999999:00 +0000",
  };
  for (const char* text : texts) EXPECT_EQ(MailDate::parse(text), std::nullopt) << text;
  // Only the first two characters of the seconds count, and further pieces are ignored.
  EXPECT_EQ(MailDate::parse("5 Mar 2020 10:00:99999999999999999999:99999999999999999999 +0000")->secondsSince1970,
            utc(2020, 3, 5, 10, 1, 39));
}

TEST(MailDate, FallsBackToFixedPatternsReadWhole) {
  struct Case { const char* text; std::optional<double> expected; };
  const Case cases[] = {
      {"2020-03-05T14:07:09+0100", utc(2020, 3, 5, 13, 7, 9)},
      {"2020-03-05 14:07:09", utc(2020, 3, 5, 14, 7, 9)},
      {"  2020-03-05 14:07:09 (comment)  ", utc(2020, 3, 5, 14, 7, 9)},
      {"Thu Mar 5 14:07:09 2020", utc(2020, 3, 5, 14, 7, 9)},
      // Lenient parsing is off and the whole text must be read.
      {"2020-13-05 14:07:09", std::nullopt},
      {"2020-02-30 14:07:09", std::nullopt},
      {"2020-03-05 14:07:09 and more", std::nullopt},
      {"2020-03-05 25:07:09", std::nullopt},
      {"Thu, 5 M\u00E4r 2020 10:00:00 +0000", std::nullopt},
      {"Mar 5 2020 10:00", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"(only a comment)", std::nullopt},
      {"garbage", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto date = MailDate::parse(c.text);
    if (!c.expected) {
      EXPECT_EQ(date, std::nullopt) << c.text;
      continue;
    }
    ASSERT_TRUE(date.has_value()) << c.text;
    EXPECT_EQ(date->secondsSince1970, *c.expected) << c.text;
  }
  EXPECT_EQ(MailDate::parse(std::nullopt), std::nullopt);
  // Longer than any date once trimmed: no pattern is tried (a million digits took ICU
  // most of a minute).
  EXPECT_EQ(MailDate::parse(std::string(1'000'000, '1')), std::nullopt);
  EXPECT_EQ(MailDate::fallback(std::string(100, ' ') + "2020-03-05 14:07:09" + std::string(100, '\n'))->secondsSince1970,
            utc(2020, 3, 5, 14, 7, 9));
}

TEST(MailDate, ParsesZoneTokens) {
  struct Case { const char* token; std::optional<int> offset; };
  const Case cases[] = {{"+0100", 3600},      {"-0530", -19800},      {"+01:00", 3600},   {"0100", 3600},
                        {" EST ", -18000},    {"GMT-0500", 18000},    {"+100", std::nullopt},
                        {"EST5EDT", std::nullopt}, {"+01000", std::nullopt}, {"", std::nullopt},
                        {"+\u0661\u0662\u0663\u0664", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(MailDate::parseZone(c.token), c.offset) << c.token;
}

TEST(MailDate, FormatsInTheGivenZone) {
  const Date date{utc(2020, 3, 5, 13, 7, 9)};
  EXPECT_EQ(MailDate::format(date, MailDate::TimeZone::fixed(3600)), "Thu, 05 Mar 2020 14:07:09 +0100");
  EXPECT_EQ(MailDate::format(date, MailDate::TimeZone::utc()), "Thu, 05 Mar 2020 13:07:09 +0000");
  EXPECT_EQ(MailDate::format(date, MailDate::TimeZone::fixed(-19800)), "Thu, 05 Mar 2020 07:37:09 -0530");
  EXPECT_EQ(MailDate::format(date, MailDate::TimeZone::named("Europe/Zurich")), "Thu, 05 Mar 2020 14:07:09 +0100");
  EXPECT_EQ(MailDate::format(Date{utc(2020, 7, 5, 13, 7, 9)}, MailDate::TimeZone::named("Europe/Zurich")),
            "Sun, 05 Jul 2020 15:07:09 +0200");
  // What is written reads back as the same instant.
  EXPECT_EQ(MailDate::parse(MailDate::format(date, MailDate::TimeZone::named("America/New_York"))), date);
}

TEST(MailDate, ParsesOnSeveralThreadsAtOnce) {
  std::vector<std::thread> threads;
  std::vector<int> good(8, 0);
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([t, &good] {
      for (int i = 0; i < 50; ++i) {
        const bool a = MailDate::parse("2020-03-05T14:07:09+0100") == Date{utc(2020, 3, 5, 13, 7, 9)};
        const bool b = MailDate::parse("Thu, 5 Mar 2020 14:07:09 +0100") == Date{utc(2020, 3, 5, 13, 7, 9)};
        good[static_cast<std::size_t>(t)] += (a && b) ? 1 : 0;
      }
    });
  for (auto& thread : threads) thread.join();
  for (int n : good) EXPECT_EQ(n, 50);
}

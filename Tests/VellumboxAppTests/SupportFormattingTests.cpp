// Support/ formatting without Qt: ICU styles and skeletons per language, byte counts,
// counts, relative times and the retention wordings.
#include <gtest/gtest.h>
#include <unicode/timezone.h>

#include <memory>
#include <string>

#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {
namespace {

// 2026-03-14 09:05:07 UTC, a Saturday; 10:05:07 in Zurich.
constexpr double march14 = 1773479107;

// The time zone, the formatter cache with its language and the translation lookup are shared by
// the whole process. Each test therefore starts in Zurich time with an empty cache, and TearDown
// puts the zone back, returns to en_US and removes the lookup so that later tests don't inherit
// them. A test must call use() before it formats.
class Formatting : public ::testing::Test {
 protected:
  void SetUp() override {
    // createDefault() returns a copy that the caller owns, so it stays valid after the default is
    // replaced on the next line.
    previousZone_.reset(icu::TimeZone::createDefault());
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Europe/Zurich"));
    // Formatters an earlier test built keep the zone they were built in.
    FormatterCache::shared().empty();
  }
  void TearDown() override {
    // adoptDefault() takes ownership, so the pointer is released to it; keeping it in the
    // unique_ptr as well would delete the zone twice.
    icu::TimeZone::adoptDefault(previousZone_.release());
    FormatterCache::shared().setLocale("en_US");
    setTranslationLookup(nullptr);
  }
  static void use(const char* locale) { FormatterCache::shared().setLocale(locale); }

 private:
  std::unique_ptr<icu::TimeZone> previousZone_;
};

// percent() takes a value already in percent, not a fraction: 53.14 gives 53.1. Neither function
// groups thousands, so 10000 has no separator in any of these languages, unlike count() further
// down.
TEST_F(Formatting, SharesWithTheDecimalSeparatorOfEachLanguage) {
  struct Case {
    const char* locale;
    const char* share;
    const char* large;
  };
  for (const Case& c : {Case{"en_US", "53.1 %", "10000.0"}, Case{"de_CH", "53.1 %", "10000.0"},
                        Case{"de_DE", "53,1 %", "10000,0"}, Case{"fr_FR", "53,1 %", "10000,0"},
                        Case{"it_IT", "53,1 %", "10000,0"}, Case{"es_ES", "53,1 %", "10000,0"}}) {
    use(c.locale);
    EXPECT_EQ(Format::percent(53.14), c.share) << c.locale;
    EXPECT_EQ(Format::decimal(10000, 1), c.large) << c.locale;
  }
}

// Zurich is one hour ahead of UTC on this day, so 09:05:07 UTC reads 10:05:07. The full date
// leaves out the seconds and the clock time shows them.
TEST_F(Formatting, DatesInEachStyleAndLanguage) {
  struct Case {
    const char* locale;
    const char* full;
    const char* dateOnly;
    const char* clock;
  };
  // ICU writes a narrow no-break space before "AM" in English (CLDR 42).
  const Case cases[] = {
      {"en_US", "Mar 14, 2026, 10:05\u202FAM", "Mar 14, 2026", "10:05:07\u202FAM"},
      {"de_CH", "14.03.2026, 10:05", "14.03.2026", "10:05:07"},
      {"fr_FR", "14 mars 2026, 10:05", "14 mars 2026", "10:05:07"},
      {"it_IT", "14 mar 2026, 10:05", "14 mar 2026", "10:05:07"},
      {"es_ES", "14 mar 2026, 10:05", "14 mar 2026", "10:05:07"},
  };
  const Date date = Date::fromSecondsSince1970(march14);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    use(c.locale);
    EXPECT_EQ(Format::fullDate(date), c.full);
    EXPECT_EQ(Format::dateOnly(date), c.dateOnly);
    EXPECT_EQ(Format::clockTime(date), c.clock);
  }
}

TEST_F(Formatting, AbsentDatesAreADash) {
  EXPECT_EQ(Format::fullDate(std::nullopt), "\u2014");
  EXPECT_EQ(Format::dateOnly(std::nullopt), "\u2014");
  EXPECT_EQ(Format::shortDate(std::nullopt), "\u2014");
  EXPECT_EQ(Format::retentionDate(std::nullopt), "\u2014");
}

// The current time is passed in, so the results don't depend on the day the test runs. The
// calendar decides the form: the same day shows a time, the same year a day and month, and other
// years add the year.
TEST_F(Formatting, ShortDatesShowTheTimeTodayAndTheYearOnlyForOtherYears) {
  const Date now = Date::fromSecondsSince1970(march14);
  auto at = [](double offset) { return Date::fromSecondsSince1970(march14 + offset); };
  use("en_US");
  EXPECT_EQ(Format::shortDate(at(-3 * 3600), now), "7:05\u202FAM");  // earlier today
  // Ten hours on is 20:05 in Zurich, still the same day, so a later time counts as today too.
  EXPECT_EQ(Format::shortDate(at(+10 * 3600), now), "8:05\u202FPM");  // later today
  EXPECT_EQ(Format::shortDate(at(-40 * 86400), now), "Feb 2");        // this year
  EXPECT_EQ(Format::shortDate(at(+100 * 86400), now), "Jun 22");
  EXPECT_EQ(Format::shortDate(at(-400 * 86400), now), "Feb 7, 2025");  // other years
  // 300 days ahead is nearer than the 400 days above, but it falls in 2027 and so shows its year.
  // It is the calendar year that counts, not the distance.
  EXPECT_EQ(Format::shortDate(at(+300 * 86400), now), "Jan 8, 2027");
  use("de_CH");
  EXPECT_EQ(Format::shortDate(at(-40 * 86400), now), "2. Feb.");
  EXPECT_EQ(Format::shortDate(at(-400 * 86400), now), "7. Feb. 2025");
  use("fr_FR");
  EXPECT_EQ(Format::shortDate(at(-400 * 86400), now), "7 f\u00E9vr. 2025");
}

TEST_F(Formatting, RetentionDatesShowTheirUTCDayInEveryTimeZone) {
  // Midnight UTC is still 16:00 on 31 December in Los Angeles and already 13:00 on 1 January in
  // Auckland. A formatter using the local zone would show the wrong day, and even the wrong year,
  // in the first.
  const Date newYear = Date::fromSecondsSince1970(1767225600);  // 2026-01-01 00:00 UTC
  use("en_US");
  for (const char* zone : {"America/Los_Angeles", "Pacific/Auckland", "UTC"}) {
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(zone));
    // Needed after each change of zone, because a cached formatter keeps the zone it was built in
    // and would hide a difference.
    FormatterCache::shared().empty();
    EXPECT_EQ(Format::retentionDate(newYear), "Jan 1, 2026") << zone;
  }
}

// Units step by 1000 and the number of decimals grows with them: none for kB, up to one for MB, up
// to two for GB. So 1499 gives 1 kB and 1500 gives 2 kB, and 1,234,567,890 gives 1.23 GB. 999,600
// would round to 1000 kB and therefore moves up to 1 MB. Trailing zeros are dropped, as in 40 MB.
TEST_F(Formatting, ByteCountsInDecimalUnits) {
  struct Case {
    std::int64_t bytes;
    const char* en;
    const char* de;
    const char* fr;
  };
  // CLDR's short units and spaces: "kB" in English and German, "ko" with a narrow no-break
  // space in French.
  const Case cases[] = {
      {1, "1 byte", "1\u00A0Byte", "1\u00A0octet"},
      {999, "999 bytes", "999 Byte", "999\u00A0octets"},
      {1000, "1 kB", "1 kB", "1\u202Fko"},
      {1499, "1 kB", "1 kB", "1\u202Fko"},
      {1500, "2 kB", "2 kB", "2\u202Fko"},
      {999'600, "1 MB", "1 MB", "1\u202FMo"},
      {1'500'000, "1.5 MB", "1,5 MB", "1,5\u202FMo"},
      {40'000'000, "40 MB", "40 MB", "40\u202FMo"},
      {1'234'567'890, "1.23 GB", "1,23\u00A0GB", "1,23\u202FGo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    // Switching the language three times for each row also checks that no formatter of the
    // previous language is used again.
    use("en_US");
    EXPECT_EQ(FormatterCache::shared().bytes(c.bytes), c.en);
    use("de_DE");
    EXPECT_EQ(FormatterCache::shared().bytes(c.bytes), c.de);
    use("fr_FR");
    EXPECT_EQ(FormatterCache::shared().bytes(c.bytes), c.fr);
  }
  use("en_US");
  // Zero is written as a word with a unit of its own, not as "0 bytes".
  EXPECT_EQ(FormatterCache::shared().bytes(0), "Zero KB");
}

TEST_F(Formatting, CountsGroupByTheLocaleAndFollowALocaleChange) {
  use("en_US");
  EXPECT_EQ(FormatterCache::shared().count(1234567), "1,234,567");
  EXPECT_EQ(FormatterCache::shared().count(-5000), "-5,000");
  use("de_DE");
  EXPECT_EQ(FormatterCache::shared().count(1234567), "1.234.567");
  // Same language as above but another region: Switzerland groups with U+2019 where Germany uses a
  // dot, so the cache must tell regions apart too.
  use("de_CH");
  EXPECT_EQ(FormatterCache::shared().count(1234567), "1\u2019234\u2019567");
}

// The remainder is dropped once the largest unit that fits at least once is found: 15 days are two
// weeks, 70 days are two months and not ten weeks, and 800 days are two years. The sign of the
// offset chooses between "ago" and "in".
TEST_F(Formatting, RelativeTimesNameTheLargestWholeUnit) {
  const Date now = Date::fromSecondsSince1970(march14);
  auto at = [](double offset) { return Date::fromSecondsSince1970(march14 + offset); };
  struct Case {
    double offset;
    const char* en;
    const char* de;
  };
  const Case cases[] = {
      {-30, "30 seconds ago", "vor 30 Sekunden"},
      {+5 * 60, "in 5 minutes", "in 5 Minuten"},
      {-3 * 3600, "3 hours ago", "vor 3 Stunden"},
      {+2 * 86400, "in 2 days", "in 2 Tagen"},
      {-15 * 86400, "2 weeks ago", "vor 2 Wochen"},
      {-70 * 86400, "2 months ago", "vor 2 Monaten"},
      {+800 * 86400, "in 2 years", "in 2 Jahren"},
  };
  for (const Case& c : cases) {
    use("en_US");
    EXPECT_EQ(FormatterCache::shared().relative(at(c.offset), now), c.en);
    use("de_DE");
    EXPECT_EQ(FormatterCache::shared().relative(at(c.offset), now), c.de);
  }
}

// The regimes decide whether the financial year, the calendar year or the later of the two is
// named. When both apply and the financial year ends in month 12, the two ends coincide and the
// shorter calendar wording is enough; with month 6 they differ and both are named.
TEST_F(Formatting, RetentionCountingChoosesItsWordingByRegimesAndMonth) {
  use("en_US");
  auto policy = [](std::set<ComplianceRegime> regimes, std::int64_t month) {
    RetentionPolicy p(std::move(regimes));
    p.financialYearEndMonth = month;
    return p;
  };
  using R = ComplianceRegime;
  EXPECT_EQ(Format::retentionCounting(policy({R::swissGeBueV, R::germanGoBD}, 12)),
            "10 years from the end of the calendar year");
  EXPECT_EQ(Format::retentionCounting(policy({R::swissGeBueV, R::germanGoBD}, 6)),
            "10 years from the end of the financial year (ends in June) or of the calendar year, whichever is later");
  EXPECT_EQ(Format::retentionCounting(policy({R::swissGeBueV}, 12)),
            "10 years from the end of the financial year, which ends in December");
  // The month plays no part here, since this regime alone counts from the calendar year.
  EXPECT_EQ(Format::retentionCounting(policy({R::euGDPR}, 6)), "10 years from the end of the calendar year");
  // A stored 13 names December but is not 12; 0 names January.
  EXPECT_EQ(Format::retentionCounting(policy({R::swissGeBueV, R::germanGoBD}, 13)),
            "10 years from the end of the financial year (ends in December) or of the calendar year, whichever is "
            "later");
  // The month is limited to 1 to 12 for its name, while the comparison with 12 above uses the
  // stored number. That is why 13 reads "December" and still gets the long wording.
  EXPECT_EQ(Format::retentionCounting(policy({R::swissGeBueV}, 0)),
            "10 years from the end of the financial year, which ends in January");
}

}  // namespace
}  // namespace vb

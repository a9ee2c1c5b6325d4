// Retention periods and keep-until dates. Year and month boundaries come from ICU's
// Gregorian calendar: "UTC" for ends of months and for adding years, "Europe/Zurich" for
// the year a message falls in under Swiss and German rules (a message written at 00:30 on
// New Year's Day in Zurich belongs to the new year there, though UTC still shows the old).
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "Compliance/RetentionPolicy.h"

namespace vb {

namespace {

// Instants handed to the calendar are held inside the years a message date can name
// (±1,000,000, where the date reader stops), far inside the calendar's own span; no keep-until
// date lies beyond 9999.
constexpr std::int64_t earliestYear = -1000000;
constexpr double earliestSeconds = -31619119219200.0;  // -1000000-01-01T00:00:00Z, proleptic Gregorian
constexpr double latestSeconds = 253402300799.0;       // 9999-12-31T23:59:59Z

// The two calendars are made once and then only copied: ICU calendars change state when
// asked for fields, so every operation works on its own clone.
class Calendars {
 public:
  static const Calendars& shared() {
    static const Calendars instance;
    return instance;
  }
  std::unique_ptr<icu::Calendar> utc() const { return std::unique_ptr<icu::Calendar>(utc_->clone()); }
  std::unique_ptr<icu::Calendar> centralEurope() const {
    return std::unique_ptr<icu::Calendar>(centralEurope_->clone());
  }

 private:
  Calendars() {
    utc_ = make("UTC");
    centralEurope_ = make("Europe/Zurich");
  }
  static std::unique_ptr<icu::GregorianCalendar> make(const char* zoneID) {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString(zoneID, -1, US_INV)));
    icu::UnicodeString id;
    zone->getID(id);
    if (!zone || id == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID, -1, US_INV))
      throw std::runtime_error(std::string("The time zone ") + zoneID + " is missing from ICU's data");
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(zone.release(), icu::Locale::getRoot(), status);
    // Gregorian all the way back: ICU's default turns Julian before October 1582, which put the
    // end of a medieval year days into the next one.
    if (U_SUCCESS(status)) calendar->setGregorianChange(U_DATE_MIN, status);
    if (U_FAILURE(status)) throw std::runtime_error(std::string("Cannot create a calendar for ") + zoneID);
    return calendar;
  }

  std::unique_ptr<icu::GregorianCalendar> utc_;
  std::unique_ptr<icu::GregorianCalendar> centralEurope_;
};

double clampedSeconds(double s) {
  if (std::isnan(s)) return 0;
  return std::clamp(s, earliestSeconds, latestSeconds);
}

struct YearMonth {
  std::int64_t year;
  std::int64_t month;  // 1…12
};

YearMonth yearMonth(icu::Calendar& calendar, double seconds) {
  UErrorCode status = U_ZERO_ERROR;
  calendar.setTime(std::floor(clampedSeconds(seconds)) * 1000.0, status);
  const int32_t year = calendar.get(UCAL_EXTENDED_YEAR, status);
  const int32_t month = calendar.get(UCAL_MONTH, status);
  if (U_FAILURE(status)) throw std::runtime_error("The calendar cannot read a date");
  return {year, month + 1};
}

// a + b without overflow, held inside [lo, hi].
std::int64_t clampedSum(std::int64_t a, std::int64_t b, std::int64_t lo, std::int64_t hi) {
  std::int64_t sum;
  if (__builtin_add_overflow(a, b, &sum)) sum = b > 0 ? std::numeric_limits<std::int64_t>::max()
                                                     : std::numeric_limits<std::int64_t>::min();
  return std::clamp(sum, lo, hi);
}

}  // namespace

Date RetentionPolicy::endOfMonth(std::int64_t month, std::int64_t year) {
  // Months outside 1…12 roll into neighbouring years, as a lenient calendar would.
  std::int64_t zeroBased = month - 1;
  std::int64_t carry = zeroBased / 12;
  zeroBased %= 12;
  if (zeroBased < 0) {
    zeroBased += 12;
    carry -= 1;
  }
  std::int64_t y;
  if (__builtin_add_overflow(year, carry, &y)) y = carry > 0 ? latestExpiryYear + 1 : earliestYear - 1;
  // Beyond the calendar's span the nearest month end inside it stands in.
  if (y > latestExpiryYear) {
    y = latestExpiryYear;
    zeroBased = 11;
  } else if (y < earliestYear) {
    y = earliestYear;
    zeroBased = 0;
  }
  // An import asks for the same few month ends for every message it stores: each thread
  // keeps those it formed, and consults (and clones) the calendar only for a new one.
  thread_local std::unordered_map<std::int64_t, Date> formed;
  const std::int64_t key = y * 12 + zeroBased;
  if (auto it = formed.find(key); it != formed.end()) return it->second;
  auto calendar = Calendars::shared().utc();
  calendar->clear();
  calendar->set(UCAL_EXTENDED_YEAR, static_cast<int32_t>(y));
  calendar->set(UCAL_MONTH, static_cast<int32_t>(zeroBased));
  calendar->set(UCAL_DATE, 1);
  UErrorCode status = U_ZERO_ERROR;
  calendar->add(UCAL_MONTH, 1, status);
  const UDate next = calendar->getTime(status);
  if (U_FAILURE(status)) throw std::runtime_error("The calendar cannot form the end of a month");
  const Date end = Date::fromSecondsSince1970(next / 1000.0 - 1.0);
  if (formed.size() >= 4096) formed.clear();
  formed.emplace(key, end);
  return end;
}

RetentionPolicy::PeriodStart RetentionPolicy::periodStart(Date countingDate,
                                                          const std::optional<RetentionClass>& retentionClass) const {
  const RetentionClass& c = retentionClass ? *retentionClass : defaultClass;
  if (!c.fromEndOfBusinessYear) return {countingDate, PeriodBasis::messageDate};

  const bool zurich = has(ComplianceRegime::swissGeBueV) || has(ComplianceRegime::germanGoBD);
  auto calendar = zurich ? Calendars::shared().centralEurope() : Calendars::shared().utc();
  const YearMonth ym = yearMonth(*calendar, countingDate.secondsSince1970);

  const Date calendarYearEnd = endOfMonth(12, ym.year);
  if (!has(ComplianceRegime::swissGeBueV)) return {calendarYearEnd, PeriodBasis::calendarYear};

  const std::int64_t m = effectiveFinancialYearEndMonth();
  const std::int64_t businessYear = ym.month > m ? ym.year + 1 : ym.year;
  const Date financialYearEnd = endOfMonth(m, businessYear);
  if (has(ComplianceRegime::germanGoBD) || has(ComplianceRegime::secRule17a4)) {
    if (calendarYearEnd > financialYearEnd) return {calendarYearEnd, PeriodBasis::calendarYear};
  }
  return {financialYearEnd, PeriodBasis::financialYear};
}

Date RetentionPolicy::expiryDate(Date messageDate, Date ingestDate,
                                 const std::optional<RetentionClass>& retentionClass) const {
  // A message that claims a date after its ingest is counted from its ingest. A date that
  // is not a number at all cannot be counted from: the ingest time stands in for it.
  Date counting = messageDate;
  if (std::isnan(counting.secondsSince1970) || ingestDate < counting) counting = ingestDate;

  const PeriodStart start = periodStart(counting, retentionClass);
  const std::int64_t n = years(retentionClass);
  auto calendar = Calendars::shared().utc();

  if (start.basis == PeriodBasis::messageDate) {
    // Same month, day and time of day n years later (29 February → 28 February); the
    // fraction of a second is carried over unchanged.
    const double s = clampedSeconds(start.date.secondsSince1970);
    const double whole = std::floor(s);
    const double fraction = s - whole;
    const YearMonth ym = yearMonth(*calendar, whole);
    const std::int64_t target = clampedSum(ym.year, n, earliestYear, latestExpiryYear);
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(whole * 1000.0, status);
    calendar->add(UCAL_YEAR, static_cast<int32_t>(target - ym.year), status);
    const UDate result = calendar->getTime(status);
    if (U_FAILURE(status)) return start.date;
    return Date::fromSecondsSince1970(result / 1000.0 + fraction);
  }

  const YearMonth ym = yearMonth(*calendar, start.date.secondsSince1970);
  return endOfMonth(ym.month, clampedSum(ym.year, n, earliestYear, latestExpiryYear));
}

}  // namespace vb

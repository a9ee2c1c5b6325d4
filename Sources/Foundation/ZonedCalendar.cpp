/*
 * Answers calendar questions (day starts, weekdays, day counts, month labels) in one time zone
 * through a single ICU calendar. Even the const methods move that calendar, so each loads its own
 * instant first and relies on nothing left by an earlier call, and calls on one object must not
 * overlap. Instants come in as seconds since 1970, while ICU counts milliseconds.
 */
#include "Foundation/ZonedCalendar.h"

#include <unicode/ucal.h>
#include <unicode/ustring.h>

#include <cmath>
#include <cstdio>
#include <string_view>

namespace vb {

namespace {

void closeCalendar(void* calendar) { ucal_close(static_cast<UCalendar*>(calendar)); }
UCalendar* ucalendar(const std::unique_ptr<void, void (*)(void*)>& owner) { return static_cast<UCalendar*>(owner.get()); }

// Widens byte by byte, which is correct only for ASCII such as zone IDs.
std::u16string utf16(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

std::string ascii(const UChar* text, int32_t length) {
  std::string out;
  out.reserve(static_cast<std::size_t>(length));
  for (int32_t i = 0; i < length; ++i) out.push_back(static_cast<char>(text[i]));
  return out;
}

std::string systemZoneID() {
  UChar buffer[128];
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = ucal_getDefaultTimeZone(buffer, 128, &status);
  if (U_FAILURE(status) || length <= 0 || length > 128) return "UTC";
  return ascii(buffer, length);
}

// ICU opens a calendar in GMT for a zone it does not know, so the name is checked here first.
// Requiring a system ID also refuses custom offsets such as "GMT+5".
std::string canonicalZoneID(const std::string& requested) {
  std::u16string id = utf16(requested);
  UChar canonical[128];
  UBool isSystemID = false;
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = ucal_getCanonicalTimeZoneID(id.data(), static_cast<int32_t>(id.size()), canonical, 128,
                                               &isSystemID, &status);
  if (U_FAILURE(status) || !isSystemID || length <= 0 || length > 128)
    throw TimeZoneError::unknownZone(requested);
  return ascii(canonical, length);
}

}  // namespace

ZonedCalendar::ZonedCalendar(const std::string& timeZoneID)
    : calendar_(nullptr, closeCalendar),
      timeZoneID_(canonicalZoneID(timeZoneID.empty() ? systemZoneID() : timeZoneID)) {
  std::u16string zone = utf16(timeZoneID_);
  UErrorCode status = U_ZERO_ERROR;
  calendar_.reset(ucal_open(zone.data(), static_cast<int32_t>(zone.size()), "en_US_POSIX", UCAL_GREGORIAN, &status));
  if (U_FAILURE(status) || !calendar_) throw std::invalid_argument("Cannot make a calendar for " + timeZoneID_);
  // Proleptic Gregorian: no switch to the Julian calendar in 1582.
  ucal_setGregorianChange(ucalendar(calendar_), -8.64e15, &status);
}

ZonedCalendar::~ZonedCalendar() = default;

void ZonedCalendar::setTime(Date date) const {
  UErrorCode status = U_ZERO_ERROR;
  // Rounds down, not towards zero: -0.5 becomes -1000 ms, the last second of 1969.
  ucal_setMillis(ucalendar(calendar_), std::floor(date.secondsSince1970) * 1000.0, &status);
}

int ZonedCalendar::field(int ucalField) const {
  UErrorCode status = U_ZERO_ERROR;
  int32_t value = ucal_get(ucalendar(calendar_), static_cast<UCalendarDateFields>(ucalField), &status);
  return U_SUCCESS(status) ? value : 0;
}

Date ZonedCalendar::startOfDay(Date date) const {
  setTime(date);
  UErrorCode status = U_ZERO_ERROR;
  // The fields must be read before the clear below wipes them. With only year, month and day set
  // again, the time of day resolves to its start. The extended year needs no era, so it also works
  // before year 1.
  int year = field(UCAL_EXTENDED_YEAR), month = field(UCAL_MONTH), day = field(UCAL_DATE);
  ucal_clear(ucalendar(calendar_));
  ucal_set(ucalendar(calendar_), UCAL_EXTENDED_YEAR, year);
  ucal_set(ucalendar(calendar_), UCAL_MONTH, month);
  ucal_set(ucalendar(calendar_), UCAL_DATE, day);
  UDate millis = ucal_getMillis(ucalendar(calendar_), &status);
  // If ICU fails, the start of the UTC day stands in.
  if (U_FAILURE(status)) return Date{std::floor(date.secondsSince1970 / 86400.0) * 86400.0};
  return Date{millis / 1000.0};
}

std::optional<Date> ZonedCalendar::startOfNextDay(Date dayStart) const {
  setTime(dayStart);
  UErrorCode status = U_ZERO_ERROR;
  // Adds a calendar day, not 86,400 seconds, since a day with a clock change may last 23 or 25
  // hours. The result goes through startOfDay again because a day whose midnight was skipped
  // starts later, and the addition keeps that later hour.
  ucal_add(ucalendar(calendar_), UCAL_DATE, 1, &status);
  UDate millis = ucal_getMillis(ucalendar(calendar_), &status);
  if (U_FAILURE(status) || !std::isfinite(millis)) return std::nullopt;
  return startOfDay(Date{millis / 1000.0});
}

int ZonedCalendar::weekday(Date date) const {
  setTime(date);
  return field(UCAL_DAY_OF_WEEK);
}

std::int64_t ZonedCalendar::daysBetween(Date from, Date to) const {
  Date start = startOfDay(from), end = startOfDay(to);
  UErrorCode status = U_ZERO_ERROR;
  // startOfDay has moved the calendar to the end day, so it is set back to the start before
  // counting. The result is negative when `to` lies on an earlier day.
  ucal_setMillis(ucalendar(calendar_), start.secondsSince1970 * 1000.0, &status);
  int32_t days = ucal_getFieldDifference(ucalendar(calendar_), end.secondsSince1970 * 1000.0, UCAL_DATE, &status);
  return U_SUCCESS(status) ? days : 0;
}

std::string ZonedCalendar::yearMonth(Date date) const {
  setTime(date);
  char text[32];
  // ICU numbers months from 0, so January needs the 1 added to print as 01.
  std::snprintf(text, sizeof text, "%04d-%02d", field(UCAL_EXTENDED_YEAR), field(UCAL_MONTH) + 1);
  return text;
}

}  // namespace vb

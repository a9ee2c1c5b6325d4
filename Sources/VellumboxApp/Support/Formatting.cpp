/*
 * Turns dates, counts, byte sizes and retention rules into text for the interface locale, with ICU
 * doing the formatting. The free functions in Format choose a configuration and a key and pass
 * them to the shared FormatterCache, which finds or builds the ICU object and formats while
 * holding its lock. The ICU objects hang together in one Formatters block that belongs to one
 * locale, so a locale change only has to drop that block and the next call starts a new one. ICU
 * failures don't throw here: they end in plain digits, an empty string or default facts, depending
 * on the function.
 */
#include "VellumboxApp/Support/Formatting.h"

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/measunit.h>
#include <unicode/numberformatter.h>
#include <unicode/numfmt.h>
#include <unicode/reldatefmt.h>
#include <unicode/timezone.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "VellumboxApp/Support/Localisation.h"

namespace vb {

namespace {

// ICU works in UTF-16 and toUTF8String appends to its target, so the conversion starts from an
// empty string.
std::string utf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// ICU counts time as a double in milliseconds since 1970, so 1.5 seconds becomes 1500.0 and
// fractions of a second survive.
UDate udate(Date date) { return date.secondsSince1970 * 1000.0; }

// The style none maps to kNone, which makes ICU leave that half out: medium with none gives a date
// without a time. The return after the switch also covers a value outside the enumerators.
icu::DateFormat::EStyle icuStyle(FormatterCache::Style style) {
  switch (style) {
    case FormatterCache::Style::short_: return icu::DateFormat::kShort;
    case FormatterCache::Style::medium: return icu::DateFormat::kMedium;
    case FormatterCache::Style::none: break;
  }
  return icu::DateFormat::kNone;
}

// Returns null when ICU can't build the format, and string() then yields an empty text. Without an
// explicit zone the format takes the default zone of the moment it is built and keeps it for as
// long as it stays cached.
std::unique_ptr<icu::DateFormat> makeDateFormat(const FormatterCache::DateConfiguration& c, const icu::Locale& locale) {
  std::unique_ptr<icu::DateFormat> format;
  // A skeleton wins over the two styles, which are then not read. It names only the fields wanted,
  // and the locale decides their order and punctuation.
  if (!c.skeleton.empty()) {
    UErrorCode status = U_ZERO_ERROR;
    format.reset(icu::DateFormat::createInstanceForSkeleton(icu::UnicodeString::fromUTF8(c.skeleton), locale, status));
    if (U_FAILURE(status)) format.reset();
  } else {
    format.reset(icu::DateFormat::createDateTimeInstance(icuStyle(c.date), icuStyle(c.time), locale));
  }
  if (format && !c.timeZone.empty()) {
    // createTimeZone hands over a new object. The unique_ptr frees it when the zone is unknown;
    // otherwise release() passes it on, because adoptTimeZone makes the format its owner.
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(c.timeZone)));
    // An unknown zone comes back as "Etc/Unknown": keep the system zone then.
    if (zone && *zone != icu::TimeZone::getUnknown()) format->adoptTimeZone(zone.release());
  }
  return format;
}

// The fallback when ICU gives no usable text: no grouping and no locale.
std::string plainDigits(std::int64_t value) { return std::to_string(value); }

}  // namespace

// Defined here so that the header needs no ICU types. Everything inside was built for the one
// locale below, and it may be touched only while lock_ is held.
struct FormatterCache::Formatters {
  icu::Locale locale;
  // Looked up by the caller's key. A null entry records a format that couldn't be built, so the
  // attempt isn't repeated until the cache is dropped.
  std::map<std::string, std::unique_ptr<icu::DateFormat>> dateFormatters;
  std::optional<icu::number::LocalizedNumberFormatter> numberFormatter;
  // Bytes spelled out, then kB, MB, GB, TB and PB.
  std::array<std::optional<icu::number::LocalizedNumberFormatter>, 6> byteFormatters;
  // Reset to null when its construction fails, so the next call of relative() tries again.
  std::unique_ptr<icu::RelativeDateTimeFormatter> relativeFormatter;
  // Used by calendarFacts(), which sets its time on each call; between calls it holds whatever
  // moment was read last. relative() creates a calendar of its own instead.
  std::unique_ptr<icu::Calendar> calendar;
};

FormatterCache::FormatterCache() : localeID_(icu::Locale::getDefault().getName()) {}
// Defaulted here and not in the header, because unique_ptr needs the complete Formatters type to
// delete it.
FormatterCache::~FormatterCache() = default;

FormatterCache& FormatterCache::shared() {
  static FormatterCache* cache = new FormatterCache();  // never released: used until exit
  return *cache;
}

// The names are compared as plain strings, so setting the same name again keeps the formatters.
// Name and formatters change under one lock, so no call can pair a new name with old formatters.
void FormatterCache::setLocale(const std::string& localeID) {
  std::lock_guard guard(lock_);
  if (localeID == localeID_) return;
  localeID_ = localeID;
  formatters_.reset();
}

// Returns a copy, since a reference could be read after the lock is gone while setLocale() changes
// the string.
std::string FormatterCache::localeID() const {
  std::lock_guard guard(lock_);
  return localeID_;
}

// An action, not a question: it drops the formatters but leaves the locale name, so the next call
// rebuilds them for the same locale. This also makes them pick up a changed default time zone.
void FormatterCache::empty() {
  std::lock_guard guard(lock_);
  formatters_.reset();
}

// The caller must already hold lock_. This function doesn't lock it itself, because std::mutex
// can't be locked twice by one thread. The reference is good only while the lock is held, since
// setLocale() and empty() destroy the block behind it.
FormatterCache::Formatters& FormatterCache::formattersLocked() {
  if (!formatters_) {
    formatters_ = std::make_unique<Formatters>();
    formatters_->locale = icu::Locale::createCanonical(localeID_.c_str());
  }
  return *formatters_;
}

// The configuration is read only when the key is new. Two configurations under one key would
// therefore both be shown in the form of whichever came first. Formatting stays under the lock
// because the ICU format object is shared between callers.
std::string FormatterCache::string(Date date, const std::string& key, const DateConfiguration& configuration) {
  std::lock_guard guard(lock_);
  Formatters& f = formattersLocked();
  auto found = f.dateFormatters.find(key);
  if (found == f.dateFormatters.end())
    found = f.dateFormatters.emplace(key, makeDateFormat(configuration, f.locale)).first;
  // A failed build is stored as null and gives an empty text on this and every later call with the
  // key.
  if (!found->second) return {};
  icu::UnicodeString text;
  found->second->format(udate(date), text);
  return utf8(text);
}

// One status runs through both ICU calls: once the first has failed, the second does nothing, so a
// single check at the end covers both. An empty result counts as a failure too.
std::string FormatterCache::count(std::int64_t value) {
  std::lock_guard guard(lock_);
  Formatters& f = formattersLocked();
  if (!f.numberFormatter) f.numberFormatter = icu::number::NumberFormatter::withLocale(f.locale);
  UErrorCode status = U_ZERO_ERROR;
  std::string text = utf8(f.numberFormatter->formatInt(value, status).toString(status));
  return U_SUCCESS(status) && !text.empty() ? text : plainDigits(value);
}

// Picks the unit from the size without its sign, then formats the signed value in that unit, so a
// negative value keeps its minus. Zero has a translated text of its own and returns before the
// lock is taken.
std::string FormatterCache::bytes(std::int64_t value) {
  if (value == 0) return translated(VB_TRANSLATE("Vellumbox", "Zero KB"));
  // Kilobytes without decimals, megabytes with one, larger units with two; a value that
  // rounds up to 1,000 of a unit is shown in the next one.
  struct Unit {
    // A pointer to the ICU factory, since the table is constexpr and a MeasureUnit object is made
    // only when its formatter is built.
    icu::MeasureUnit (*unit)();
    double size;
    int fractionDigits;
  };
  // The position in this table is also the index into byteFormatters, so the two must keep the
  // same order and length.
  static constexpr Unit units[] = {{&icu::MeasureUnit::getByte, 1, 0},      {&icu::MeasureUnit::getKilobyte, 1e3, 0},
                                   {&icu::MeasureUnit::getMegabyte, 1e6, 1}, {&icu::MeasureUnit::getGigabyte, 1e9, 2},
                                   {&icu::MeasureUnit::getTerabyte, 1e12, 2}, {&icu::MeasureUnit::getPetabyte, 1e15, 2}};
  // Converted to double before the sign is dropped, because the smallest 64-bit integer has no
  // positive counterpart and an integer abs would overflow.
  const double magnitude = std::fabs(static_cast<double>(value));
  // Below 1000 the value stays at index 0, the bytes themselves.
  std::size_t chosen = 0;
  if (magnitude >= 1000) {
    // Tries each unit as it would be shown after rounding. 999,499 bytes round to 999 kilobytes
    // and stay there; 999,500 round to 1000, so the loop moves on and gets 1 megabyte. The loop
    // ends before testing the last unit, so petabytes take whatever is left, however large.
    for (chosen = 1; chosen + 1 < std::size(units); ++chosen) {
      // Rounds to the decimals the unit will show: 999,960,000 bytes are 999.96 megabytes, times
      // 10 and rounded 10,000, divided again 1000, so gigabytes are chosen.
      const double scale = std::pow(10.0, units[chosen].fractionDigits);
      if (std::round(magnitude / units[chosen].size * scale) / scale < 1000) break;
    }
  }
  const Unit& unit = units[chosen];
  std::lock_guard guard(lock_);
  Formatters& f = formattersLocked();
  auto& formatter = f.byteFormatters[chosen];
  // Half-up rounding matches the std::round used to choose the unit; ICU's default, half-even,
  // would show 2,500 bytes as 2 kilobytes instead of 3. maxFraction sets only an upper limit, so
  // 1,500,000,000 bytes read 1.5 gigabytes and not 1.50.
  if (!formatter)
    formatter = icu::number::NumberFormatter::withLocale(f.locale)
                    .unit(unit.unit())
                    .unitWidth(chosen == 0 ? UNUM_UNIT_WIDTH_FULL_NAME : UNUM_UNIT_WIDTH_SHORT)
                    .roundingMode(UNUM_ROUND_HALFUP)
                    .precision(icu::number::Precision::maxFraction(unit.fractionDigits));
  UErrorCode status = U_ZERO_ERROR;
  std::string text = utf8(formatter->formatDouble(static_cast<double>(value) / unit.size, status).toString(status));
  // The fallback gives the exact byte count with an English word, not the scaled value.
  return U_SUCCESS(status) ? text : plainDigits(value) + " bytes";
}

// Walks from years down to seconds and words the first unit that differs. Any ICU failure gives an
// empty string.
std::string FormatterCache::relative(Date date, Date now) {
  std::lock_guard guard(lock_);
  Formatters& f = formattersLocked();
  UErrorCode status = U_ZERO_ERROR;
  if (!f.relativeFormatter) {
    // The null argument lets ICU create the number format for the locale itself.
    f.relativeFormatter = std::make_unique<icu::RelativeDateTimeFormatter>(
        f.locale, nullptr, UDAT_STYLE_LONG, UDISPCTX_CAPITALIZATION_NONE, status);
    if (U_FAILURE(status)) {
      f.relativeFormatter.reset();
      return {};
    }
  }
  // The largest calendar unit in which the two moments differ by at least one whole unit.
  std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(f.locale, status));
  if (U_FAILURE(status)) return {};
  // The calendar starts at now, so the differences below count from now towards the date: positive
  // for the future, negative for the past.
  calendar->setTime(udate(now), status);
  struct Step {
    UCalendarDateFields field;
    URelativeDateTimeUnit unit;
  };
  // The order from coarse to fine matters, because the loop stops at the first unit with a
  // difference. With seconds first, three days would read as 259,200 seconds.
  static constexpr Step steps[] = {{UCAL_YEAR, UDAT_REL_UNIT_YEAR},     {UCAL_MONTH, UDAT_REL_UNIT_MONTH},
                                   {UCAL_WEEK_OF_YEAR, UDAT_REL_UNIT_WEEK}, {UCAL_DATE, UDAT_REL_UNIT_DAY},
                                   {UCAL_HOUR_OF_DAY, UDAT_REL_UNIT_HOUR},  {UCAL_MINUTE, UDAT_REL_UNIT_MINUTE},
                                   {UCAL_SECOND, UDAT_REL_UNIT_SECOND}};
  double amount = 0;
  // Stays in force when no unit differs, so two moments less than a second apart read as zero
  // seconds.
  URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
  for (const Step& step : steps) {
    // Counts completed units only. From 1 March 10:00 to 4 March 09:00, years, months and weeks
    // give 0 and days give 2, so the text says 2 days. The call also moves the calendar forward by
    // what it counted; a result of 0 leaves it at now for the next, finer unit.
    const int32_t difference = calendar->fieldDifference(udate(date), step.field, status);
    if (U_FAILURE(status)) return {};
    if (difference != 0) {
      amount = difference;
      unit = step.unit;
      break;
    }
  }
  icu::UnicodeString text;
  // formatNumeric keeps to numbers, so minus one day reads "1 day ago" and not "yesterday".
  f.relativeFormatter->formatNumeric(amount, unit, text, status);
  return U_SUCCESS(status) ? utf8(text) : std::string();
}

// Reads both moments through the same calendar, hence in the same time zone, and compares their
// fields. On failure both facts are false, which makes shortDate() write the date with its year.
FormatterCache::CalendarFacts FormatterCache::calendarFacts(Date date, Date now) {
  std::lock_guard guard(lock_);
  Formatters& f = formattersLocked();
  UErrorCode status = U_ZERO_ERROR;
  if (!f.calendar) {
    f.calendar.reset(icu::Calendar::createInstance(f.locale, status));
    if (U_FAILURE(status)) {
      f.calendar.reset();
      return {};
    }
  }
  icu::Calendar& calendar = *f.calendar;
  // The fields of now must be copied out before the calendar is set to the other date, because
  // there is only one calendar object. The status is checked once after all the calls, as ICU
  // calls do nothing after a failure.
  calendar.setTime(udate(now), status);
  // The extended year is one running number without eras, so equal numbers mean the same year.
  const int32_t nowYear = calendar.get(UCAL_EXTENDED_YEAR, status);
  const int32_t nowDay = calendar.get(UCAL_DAY_OF_YEAR, status);
  calendar.setTime(udate(date), status);
  const int32_t year = calendar.get(UCAL_EXTENDED_YEAR, status);
  const int32_t day = calendar.get(UCAL_DAY_OF_YEAR, status);
  if (U_FAILURE(status)) return {};
  // The day of the year alone isn't enough: it is 1 on 1 January of every year, so today also
  // needs the same year. At 01:00 on 1 January, a message from two hours before is neither today
  // nor this year.
  return {year == nowYear && day == nowDay, year == nowYear};
}

// The stand-alone form is the name as used without a day beside it, which some languages inflect
// differently. The symbols are built anew on each call and not cached.
std::string FormatterCache::standaloneMonthName(int month) {
  std::lock_guard guard(lock_);
  Formatters& f = formattersLocked();
  UErrorCode status = U_ZERO_ERROR;
  icu::DateFormatSymbols symbols(f.locale, status);
  int32_t count = 0;
  const icu::UnicodeString* names =
      symbols.getMonths(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::WIDE);
  // The status comes first, as names and count mean nothing after a failure. Months count from 1
  // and the array from 0, so 0 and anything above the locale's own count give an empty string.
  if (U_FAILURE(status) || month < 1 || month > count) return {};
  // names points into symbols, so the text is copied out before symbols goes away.
  return utf8(names[month - 1]);
}

namespace Format {

using Style = FormatterCache::Style;

// The key spells out the two styles, which keeps it tied to this one configuration.
std::string fullDate(std::optional<Date> date) {
  if (!date) return absentDate;
  return FormatterCache::shared().string(*date, "medium+short", {Style::medium, Style::short_, {}, {}});
}

std::string dateOnly(std::optional<Date> date) {
  if (!date) return absentDate;
  return FormatterCache::shared().string(*date, "medium+none", {Style::medium, Style::none, {}, {}});
}

// Asks the cache twice, and each call takes the lock for itself. Seen from 3 June 2024, a date on
// that day shows its time, 2 June 2024 shows day and month, and 31 December 2023 also shows the
// year.
std::string shortDate(std::optional<Date> date, Date now) {
  if (!date) return absentDate;
  FormatterCache& cache = FormatterCache::shared();
  const FormatterCache::CalendarFacts facts = cache.calendarFacts(*date, now);
  if (facts.isToday) return cache.string(*date, "today", {Style::none, Style::short_, {}, {}});
  const std::string skeleton = facts.isThisYear ? "dMMM" : "dMMMyyyy";
  // The skeleton is part of the key, so the forms with and without a year get separate formatters.
  return cache.string(*date, "t:" + skeleton, {Style::none, Style::none, skeleton, {}});
}

std::string clockTime(Date date) {
  return FormatterCache::shared().string(date, "clock", {Style::none, Style::medium, {}, {}});
}

// Has the same styles as dateOnly() but needs its own key, or the two would share one formatter
// and one time zone. Midnight UTC on 1 January 2030 would read 31 December 2029 in New York
// without the fixed zone.
std::string retentionDate(std::optional<Date> date) {
  if (!date) return absentDate;
  return FormatterCache::shared().string(*date, "retention", {Style::medium, Style::none, {}, "UTC"});
}

// Builds a format on each call, since the number of decimals varies, and takes only the locale
// name from the cache.
std::string decimal(double value, int fractionDigits) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(
      icu::NumberFormat::createInstance(icu::Locale(FormatterCache::shared().localeID().c_str()), status));
  if (U_FAILURE(status) || !format) {
    char text[64];
    // The fallback follows the C library's rules, not the interface locale. snprintf cuts a very
    // long number to the buffer instead of writing past it.
    std::snprintf(text, sizeof text, "%.*f", fractionDigits, value);
    return text;
  }
  format->setGroupingUsed(false);
  // Equal minimum and maximum fix the number of decimals: 53 with one digit becomes 53.0, and
  // 53.14 becomes 53.1.
  format->setMinimumFractionDigits(fractionDigits);
  format->setMaximumFractionDigits(fractionDigits);
  icu::UnicodeString text;
  std::string out;
  format->format(value, text).toUTF8String(out);
  return out;
}

// Expects the share already in per cent: 53.1 gives "53.1 %", while 0.531 would give "0.5 %".
std::string percent(double value) { return decimal(value, 1) + " %"; }

// Chooses one of three sentences from the regimes and the month in which the financial year ends,
// then fills in the years and the month name.
std::string retentionCounting(const RetentionPolicy& policy) {
  const std::int64_t m = policy.financialYearEndMonth;
  // Only the month shown is clamped, so 0 reads as January and 13 as December. The test for
  // December further down uses the unclamped number.
  const int shownMonth = static_cast<int>(m < 1 ? 1 : m > 12 ? 12 : m);
  const std::int64_t years = policy.minimumYears();
  // The years go in as text for the placeholder and again as a number to countedFill, beside the
  // singular and plural wordings. The last sentence has no place for the month and uses only the
  // first argument.
  const std::vector<std::string> arguments{std::to_string(years),
                                           FormatterCache::shared().standaloneMonthName(shownMonth)};
  const bool swiss = policy.has(ComplianceRegime::swissGeBueV);
  const bool strict = policy.has(ComplianceRegime::germanGoBD) || policy.has(ComplianceRegime::secRule17a4);
  // With both kinds of regime, the financial year and the calendar year can end at different
  // times, so the sentence names both. A financial year ending in December coincides with the
  // calendar year, and that case falls through to the last sentence.
  if (swiss && strict && m != 12)
    return countedFill("%1$@ year from the end of the financial year (ends in %2$@) or of the calendar year, "
                       "whichever is later",
                       VB_TRANSLATE_N("Vellumbox",
                                      "%1$@ years from the end of the financial year (ends in %2$@) or of the calendar "
                                      "year, whichever is later"),
                       years, arguments);
  // With the Swiss regime alone the financial year counts, and its month is named even when it is
  // December.
  if (swiss && !strict)
    return countedFill("%1$@ year from the end of the financial year, which ends in %2$@",
                       VB_TRANSLATE_N("Vellumbox", "%1$@ years from the end of the financial year, which ends in %2$@"),
                       years, arguments);
  return countedFill("%1$@ year from the end of the calendar year",
                     VB_TRANSLATE_N("Vellumbox", "%1$@ years from the end of the calendar year"), years, arguments);
}

}  // namespace Format

}  // namespace vb

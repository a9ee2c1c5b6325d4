#include "MailFormats/Preview/ICalendar.h"

#include <unicode/ucal.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "Foundation/ISO8601.h"
#include "Foundation/StrictNumber.h"
#include "Foundation/Unicode.h"
#include "MailCore/Charset.h"
#include "MailFormats/Preview/FloatLiteral.h"

namespace vb {

namespace {

struct Property {
  std::string name;
  std::map<std::string, std::string> parameters;  // upper-cased names, quotes removed
  std::string value;

  std::optional<std::string> parameter(const std::string& key) const {
    auto found = parameters.find(key);
    return found == parameters.end() ? std::nullopt : std::optional<std::string>(found->second);
  }
};

std::vector<std::string> splitOutsideQuotes(std::string_view head) {
  std::vector<std::string> segments(1);
  bool quoted = false;
  for (char c : head) {
    if (c == '"') quoted = !quoted;
    else if (c == ';' && !quoted) segments.emplace_back();
    else segments.back().push_back(c);
  }
  return segments;
}

std::optional<Property> property(std::string_view line) {
  bool quoted = false;
  std::size_t colon = std::string_view::npos;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    else if (line[i] == ':' && !quoted) {
      colon = i;
      break;
    }
  }
  if (colon == std::string_view::npos) return std::nullopt;
  auto segments = splitOutsideQuotes(line.substr(0, colon));
  if (segments[0].empty()) return std::nullopt;
  Property p{segments[0], {}, std::string(line.substr(colon + 1))};
  for (std::size_t i = 1; i < segments.size(); ++i) {
    const std::string& segment = segments[i];
    std::size_t equals = segment.find('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == segment.size()) continue;
    p.parameters[unicode::uppercased(segment.substr(0, equals))] = segment.substr(equals + 1);
  }
  return p;
}

std::string unescaped(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\') {
      out.push_back(value[i]);
    } else if (i + 1 < value.size()) {
      char next = value[++i];
      out.push_back(next == 'n' || next == 'N' ? '\n' : next == 't' ? '\t' : next);
    }
  }
  return out;
}

std::optional<std::int64_t> readInteger(std::string_view text) {
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return std::nullopt;
  }
  return parseInteger<std::int64_t>(text);
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != separator) continue;
    if (i > start) pieces.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  return pieces;
}

bool isBlank(char32_t c) { return c == U'\t' || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR; }

std::string trimmedBlanks(std::string_view text) {
  std::u32string chars = unicode::decodeUTF8(text);
  std::size_t start = 0, end = chars.size();
  while (start < end && isBlank(chars[start])) ++start;
  while (end > start && isBlank(chars[end - 1])) --end;
  std::string out;
  for (std::size_t i = start; i < end; ++i) out += unicode::encodeUTF8(chars[i]);
  return out;
}

// The IANA zone a TZID names: an ID that ICU knows, or a Windows zone name
// ("W. Europe Standard Time") through ICU's Windows-to-IANA table.
std::optional<std::string> namedZone(const std::string& tzid) {
  if (tzid.empty() || tzid.size() > 127) return std::nullopt;
  for (char c : tzid)
    if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
  std::u16string id(tzid.begin(), tzid.end());
  UChar found[128];
  UBool isSystem = false;
  UErrorCode status = U_ZERO_ERROR;
  ucal_getCanonicalTimeZoneID(id.data(), static_cast<int32_t>(id.size()), found, 128, &isSystem, &status);
  if (U_SUCCESS(status) && isSystem) return tzid;
  status = U_ZERO_ERROR;
  const int32_t length = ucal_getTimeZoneIDForWindowsID(id.data(), static_cast<int32_t>(id.size()), nullptr, found,
                                                        128, &status);
  if (U_FAILURE(status) || length <= 0 || length >= 128) return std::nullopt;
  return std::string(found, found + length);
}

struct Components {
  std::optional<std::int64_t> year, month, day, hour, minute, second;
};

std::optional<Date> compose(const Components& parts, const std::string& zone) {
  std::u16string id(zone.begin(), zone.end());
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UCalendar, decltype(&ucal_close)> calendar(
      ucal_open(zone.empty() ? nullptr : id.data(), static_cast<int32_t>(id.size()), "en_US_POSIX", UCAL_GREGORIAN,
                &status),
      &ucal_close);
  if (U_FAILURE(status)) return std::nullopt;
  // A wall-clock time that occurs twice means the first of the two (RFC 5545).
  ucal_setAttribute(calendar.get(), UCAL_REPEATED_WALL_TIME, UCAL_WALLTIME_FIRST);
  ucal_clear(calendar.get());
  auto set = [&](UCalendarDateFields field, const std::optional<std::int64_t>& value, std::int64_t offset = 0) {
    // Fields far outside any calendar are refused rather than wrapped.
    if (value && *value >= -5'000'000 && *value <= 5'000'000)
      ucal_set(calendar.get(), field, static_cast<int32_t>(*value + offset));
    else if (value)
      status = U_ILLEGAL_ARGUMENT_ERROR;
  };
  set(UCAL_EXTENDED_YEAR, parts.year);
  set(UCAL_MONTH, parts.month, -1);
  set(UCAL_DATE, parts.day);
  set(UCAL_HOUR_OF_DAY, parts.hour);
  set(UCAL_MINUTE, parts.minute);
  set(UCAL_SECOND, parts.second);
  if (U_FAILURE(status)) return std::nullopt;
  UDate millis = ucal_getMillis(calendar.get(), &status);
  if (U_FAILURE(status) || !std::isfinite(millis)) return std::nullopt;
  return Date::fromSecondsSince1970(millis / 1000.0);
}

// Seconds east of UTC of a TZOFFSETFROM or TZOFFSETTO value: "+0100", "-0500", "+002946".
std::optional<std::int64_t> utcOffset(std::string_view value) {
  const std::string trimmed = unicode::trimmed(value);
  const std::string_view text = trimmed;
  if ((text.size() != 5 && text.size() != 7) || (text[0] != '+' && text[0] != '-')) return std::nullopt;
  std::int64_t seconds = 0;
  for (std::size_t at = 1; at < text.size(); at += 2) {
    auto part = parseInteger<std::int64_t>(text.substr(at, 2));
    if (!part || *part >= 60 || (at == 1 && *part >= 24)) return std::nullopt;
    seconds = seconds * 60 + *part;
  }
  if (text.size() == 5) seconds *= 60;
  return text[0] == '-' ? -seconds : seconds;
}

// Wall-clock seconds of a DATE-TIME value read as if it were UTC.
std::optional<double> wallClock(std::string_view text) {
  auto value = ICalendar::parseDate(text, text.find('T') == std::string_view::npos, std::string("UTC"), "UTC");
  if (!value.date) return std::nullopt;
  return value.date->secondsSince1970;
}

struct CivilDate {
  std::int64_t year = 1970;
  int month = 1, day = 1;
};

// The UTC calendar date of an instant.
CivilDate civilDate(double seconds) {
  UErrorCode status = U_ZERO_ERROR;
  static const std::u16string utc = u"UTC";
  std::unique_ptr<UCalendar, decltype(&ucal_close)> calendar(
      ucal_open(utc.data(), static_cast<int32_t>(utc.size()), "en_US_POSIX", UCAL_GREGORIAN, &status), &ucal_close);
  if (U_FAILURE(status)) return {};
  ucal_setMillis(calendar.get(), seconds * 1000, &status);
  CivilDate date{ucal_get(calendar.get(), UCAL_EXTENDED_YEAR, &status), ucal_get(calendar.get(), UCAL_MONTH, &status) + 1,
                 ucal_get(calendar.get(), UCAL_DATE, &status)};
  return U_FAILURE(status) ? CivilDate{} : date;
}

int weekdayOf(std::int64_t days) { return static_cast<int>(((days + 4) % 7 + 7) % 7); }  // 0 is Sunday

std::optional<int> weekdayCode(std::string_view code) {
  static constexpr std::string_view codes[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
  for (int i = 0; i < 7; ++i)
    if (code == codes[i]) return i;
  return std::nullopt;
}

// The days of one month (1 to 31) that a yearly rule's BYDAY and BYMONTHDAY pick.
std::vector<int> ruleDays(const ICalendar::RecurrenceRule& rule, std::int64_t year, int month, int startDay) {
  const std::int64_t first = iso8601::daysFromCivil(year, static_cast<unsigned>(month), 1);
  const int length = static_cast<int>(iso8601::daysFromCivil(month == 12 ? year + 1 : year,
                                                             static_cast<unsigned>(month == 12 ? 1 : month + 1), 1) -
                                      first);
  std::vector<bool> picked(static_cast<std::size_t>(length) + 1, false);
  std::vector<bool> monthDays(static_cast<std::size_t>(length) + 1, rule.byMonthDay.empty());
  for (std::int64_t n : rule.byMonthDay) {
    const std::int64_t day = n < 0 ? length + 1 + n : n;
    if (day >= 1 && day <= length) monthDays[static_cast<std::size_t>(day)] = true;
  }
  if (rule.byDay.empty()) {
    if (rule.byMonthDay.empty()) {
      if (startDay <= length) picked[static_cast<std::size_t>(startDay)] = true;
    } else {
      picked = monthDays;
    }
  }
  for (const std::string& entry : rule.byDay) {
    const std::size_t codeAt = entry.size() >= 2 ? entry.size() - 2 : 0;
    auto weekday = weekdayCode(std::string_view(entry).substr(codeAt));
    if (!weekday) continue;
    const std::string_view prefix = std::string_view(entry).substr(0, codeAt);
    auto ordinal = prefix.empty() ? std::optional<std::int64_t>(0) : readInteger(prefix);
    if (!ordinal) continue;
    std::vector<int> matching;
    for (int day = 1; day <= length; ++day)
      if (weekdayOf(first + day - 1) == *weekday) matching.push_back(day);
    if (*ordinal == 0) {
      for (int day : matching) picked[static_cast<std::size_t>(day)] = true;
    } else {
      const std::int64_t index = *ordinal > 0 ? *ordinal - 1 : static_cast<std::int64_t>(matching.size()) + *ordinal;
      if (index >= 0 && index < static_cast<std::int64_t>(matching.size()))
        picked[static_cast<std::size_t>(matching[static_cast<std::size_t>(index)])] = true;
    }
  }
  std::vector<int> days;
  for (int day = 1; day <= length; ++day)
    if (picked[static_cast<std::size_t>(day)] && monthDays[static_cast<std::size_t>(day)]) days.push_back(day);
  return days;
}

// A VTIMEZONE of the calendar: its STANDARD and DAYLIGHT parts, each a change of the UTC
// offset at its DTSTART, its RDATEs and the yearly dates of its RRULE.
class ZoneDefinition {
 public:
  struct Observance {
    std::string start;  // DTSTART, wall-clock time before the change
    std::optional<std::int64_t> offsetFrom, offsetTo;
    std::optional<std::string> rule;
    std::vector<std::string> dates;  // RDATE values
  };

  void add(Observance observance) {
    if (observance.offsetTo && wallClock(observance.start) && observances_.size() < maximumObservances)
      observances_.push_back(std::move(observance));
    horizon_.reset();
  }
  bool isUsable() const { return !observances_.empty(); }

  // The instant of a wall-clock time of this zone. A time that occurs twice is the
  // first one; a time skipped by a change keeps the offset from before it.
  double instant(double wall, WorkMeter& meter) {
    const std::int64_t year = civilDate(wall).year + 1;
    // Later years extend the changes in steps, so that dates in rising order do not
    // each walk the rules again.
    if (!horizon_ || *horizon_ < year) expand(horizon_ ? std::max(year, *horizon_ + 50) : year, meter);
    std::optional<double> first;
    for (std::int64_t offset : offsets_) {
      const double candidate = wall - static_cast<double>(offset);
      if (offsetAt(candidate) == offset && (!first || candidate < *first)) first = candidate;
    }
    if (first) return *first;
    return wall - static_cast<double>(offsetAt(wall - static_cast<double>(*offsets_.rbegin())));
  }

 private:
  struct Transition {
    double at;  // UTC
    std::int64_t from, to;
  };

  // The offset in force at an instant; before the first change, the one it changes from.
  std::int64_t offsetAt(double instant) const {
    auto after = std::upper_bound(transitions_.begin(), transitions_.end(), instant,
                                  [](double at, const Transition& t) { return at < t.at; });
    return after == transitions_.begin() ? after->from : std::prev(after)->to;
  }

  // All changes up to the end of `lastYear`. Each month walked and each change kept is
  // charged: dates far apart make the rules be walked again.
  void expand(std::int64_t lastYear, WorkMeter& meter) {
    transitions_.clear();
    const auto keep = [&](const Transition& transition) {
      meter.charge(sizeof(Transition));
      transitions_.push_back(transition);
    };
    for (const Observance& o : observances_) {
      const std::int64_t to = *o.offsetTo, from = o.offsetFrom.value_or(to);
      const double start = *wallClock(o.start);
      keep({start - static_cast<double>(from), from, to});
      for (const std::string& list : o.dates)
        for (auto piece : split(list, ','))
          if (auto wall = wallClock(piece))
            keep({piece.ends_with('Z') ? *wall : *wall - static_cast<double>(from), from, to});
      if (!o.rule) continue;
      const ICalendar::RecurrenceRule rule = ICalendar::parseRecurrence(*o.rule, "UTC");
      if (rule.frequency != "YEARLY") continue;
      const auto startDays = static_cast<std::int64_t>(std::floor(start / 86'400));
      const double timeOfDay = start - static_cast<double>(startDays) * 86'400;
      const CivilDate startDate = civilDate(start);
      std::vector<int> months;
      for (std::int64_t m : rule.byMonth)
        if (m >= 1 && m <= 12) months.push_back(static_cast<int>(m));
      if (months.empty()) months.push_back(static_cast<int>(startDate.month));
      std::sort(months.begin(), months.end());
      std::int64_t counted = 0;
      bool done = false;
      // Without a count only the last two centuries matter; with one the count starts at
      // the first year. Either way the years walked are bounded.
      const std::int64_t step = std::min<std::int64_t>(rule.interval, 10'000);
      std::int64_t firstYear = startDate.year;
      if (!rule.count && firstYear < lastYear - 200) firstYear += (lastYear - 200 - firstYear) / step * step;
      const std::int64_t endYear = std::min(lastYear, firstYear + maximumYears * step);
      for (std::int64_t year = firstYear; year <= endYear && !done; year += step) {
        for (int m : months) {
          meter.charge(monthWork);
          for (int d : ruleDays(rule, year, m, static_cast<int>(startDate.day))) {
            const double wall =
                static_cast<double>(iso8601::daysFromCivil(year, static_cast<unsigned>(m), static_cast<unsigned>(d))) *
                    86'400 +
                timeOfDay;
            if (wall < start) continue;
            const double at = wall - static_cast<double>(from);
            if ((rule.until && at > rule.until->secondsSince1970) || (rule.count && counted >= *rule.count)) {
              done = true;
              break;
            }
            ++counted;
            if (wall > start) keep({at, from, to});
          }
          if (done) break;
        }
      }
    }
    std::stable_sort(transitions_.begin(), transitions_.end(),
                     [](const Transition& a, const Transition& b) { return a.at < b.at; });
    offsets_.clear();
    for (const Transition& t : transitions_) offsets_.insert({t.from, t.to});
    horizon_ = lastYear;
  }

  static constexpr std::size_t maximumObservances = 64;
  // What picking the days of one month costs: a few passes over its days.
  static constexpr std::uint64_t monthWork = 128;
  static constexpr std::int64_t maximumYears = 500;

  std::vector<Observance> observances_;
  std::vector<Transition> transitions_;  // in time order
  std::set<std::int64_t> offsets_;
  std::optional<std::int64_t> horizon_;
};

// The calendar's own zone definitions, by TZID as written.
using ZoneDefinitions = std::map<std::string, ZoneDefinition>;

ZoneDefinitions zoneDefinitions(const std::vector<std::string>& lines) {
  ZoneDefinitions zones;
  std::optional<std::string> tzid;
  std::optional<ZoneDefinition> zone;
  std::optional<ZoneDefinition::Observance> observance;
  for (const auto& line : lines) {
    auto p = property(line);
    if (!p) continue;
    const std::string name = unicode::uppercased(p->name);
    const std::string value = name == "BEGIN" || name == "END" ? unicode::uppercased(p->value) : std::string();
    if (name == "BEGIN" && value == "VTIMEZONE") {
      zone = ZoneDefinition{};
      tzid.reset();
      observance.reset();
    } else if (!zone) {
      continue;
    } else if (name == "END" && value == "VTIMEZONE") {
      if (tzid) zones[*tzid] = std::move(*zone);
      zone.reset();
    } else if (name == "BEGIN" && (value == "STANDARD" || value == "DAYLIGHT")) {
      observance = ZoneDefinition::Observance{};
    } else if (name == "END" && (value == "STANDARD" || value == "DAYLIGHT")) {
      if (observance) zone->add(std::move(*observance));
      observance.reset();
    } else if (name == "BEGIN" && value == "VEVENT") {
      zone.reset();  // a definition never holds an event: one left open has ended
    } else if (!observance) {
      if (name == "TZID") tzid = p->value;
    } else if (name == "DTSTART") {
      observance->start = p->value;
    } else if (name == "TZOFFSETFROM") {
      observance->offsetFrom = utcOffset(p->value);
    } else if (name == "TZOFFSETTO") {
      observance->offsetTo = utcOffset(p->value);
    } else if (name == "RRULE") {
      observance->rule = p->value;
    } else if (name == "RDATE") {
      observance->dates.push_back(p->value);
    }
  }
  return zones;
}

// Where the dates of one calendar are placed: floating times in the local zone, times
// with a TZID in the calendar's own definition of it, else in the zone it names.
struct DateContext {
  const std::string& localTimeZone;
  ZoneDefinitions& definitions;
  WorkMeter& meter;
};

ICalendar::DateValue zonedDate(std::string_view text, bool hint, const std::optional<std::string>& tzid,
                               const DateContext& context) {
  if (!tzid || tzid->empty() || unicode::trimmed(text).ends_with('Z'))
    return ICalendar::parseDate(text, hint, std::nullopt, context.localTimeZone);
  auto defined = context.definitions.find(*tzid);
  if (defined != context.definitions.end() && defined->second.isUsable()) {
    ICalendar::DateValue value = ICalendar::parseDate(text, hint, std::string("UTC"), context.localTimeZone);
    if (value.date)
      value.date = Date::fromSecondsSince1970(defined->second.instant(value.date->secondsSince1970, context.meter));
    return value;
  }
  // A zone nobody defines or knows is read as a floating time: the invitation still shows
  // when it is, in the reader's own zone.
  return ICalendar::parseDate(text, hint, namedZone(*tzid), context.localTimeZone);
}

ICalendar::DateValue dateValue(const Property& p, const DateContext& context) {
  auto value = p.parameter("VALUE");
  bool hint = value ? unicode::uppercased(*value) == "DATE" : p.value.find('T') == std::string::npos;
  return zonedDate(p.value, hint, p.parameter("TZID"), context);
}

std::vector<Date> dateList(const Property& p, const DateContext& context) {
  std::vector<Date> dates;
  const auto tzid = p.parameter("TZID");
  for (auto piece : split(p.value, ','))
    if (auto d = zonedDate(piece, piece.find('T') == std::string_view::npos, tzid, context).date) dates.push_back(*d);
  return dates;
}

ICalendar::Person person(const Property& p) {
  ICalendar::Person who;
  who.name = p.parameter("CN");
  who.participationStatus = p.parameter("PARTSTAT");
  who.role = p.parameter("ROLE");
  who.type = p.parameter("CUTYPE");
  if (auto rsvp = p.parameter("RSVP")) who.rsvp = unicode::uppercased(*rsvp) == "TRUE";
  std::string address = p.value;
  if (unicode::uppercased(address.substr(0, 7)) == "MAILTO:") address.erase(0, 7);
  if (!address.empty()) who.address = std::move(address);
  return who;
}

void apply(const Property& p, ICalendar::Event& event, const DateContext& context) {
  const std::string name = unicode::uppercased(p.name);
  if (name == "UID") event.uid = p.value;
  else if (name == "SUMMARY") event.summary = unescaped(p.value);
  else if (name == "DESCRIPTION") event.description = unescaped(p.value);
  else if (name == "LOCATION") event.location = unescaped(p.value);
  else if (name == "URL") event.url = p.value;
  else if (name == "STATUS") event.status = unicode::uppercased(p.value);
  else if (name == "TRANSP") event.transparency = unicode::uppercased(p.value);
  else if (name == "CLASS") event.classification = unicode::uppercased(p.value);
  else if (name == "PRIORITY") event.priority = readInteger(p.value);
  else if (name == "SEQUENCE") event.sequence = readInteger(p.value);
  else if (name == "CATEGORIES") {
    event.categories.clear();
    const std::string text = unescaped(p.value);
    for (auto piece : split(text, ',')) event.categories.push_back(trimmedBlanks(piece));
  } else if (name == "DTSTART") {
    auto start = dateValue(p, context);
    event.start = start.date;
    event.isAllDay = start.isDateOnly;
    event.startTimeZone = p.parameter("TZID");
  } else if (name == "DTEND") {
    event.end = dateValue(p, context).date;
    event.endTimeZone = p.parameter("TZID");
  } else if (name == "DURATION") event.duration = ICalendar::parseDuration(p.value);
  else if (name == "CREATED") event.created = dateValue(p, context).date;
  else if (name == "LAST-MODIFIED") event.lastModified = dateValue(p, context).date;
  else if (name == "DTSTAMP") event.timeStamp = dateValue(p, context).date;
  else if (name == "ORGANIZER") event.organizer = person(p);
  else if (name == "ATTENDEE") {
    context.meter.charge(sizeof(ICalendar::Person));
    event.attendees.push_back(person(p));
  }
  else if (name == "RRULE") event.recurrenceRule = ICalendar::parseRecurrence(p.value, context.localTimeZone);
  else if (name == "RDATE") {
    auto dates = dateList(p, context);
    event.recurrenceDates.insert(event.recurrenceDates.end(), dates.begin(), dates.end());
  } else if (name == "EXDATE") {
    auto dates = dateList(p, context);
    event.exceptionDates.insert(event.exceptionDates.end(), dates.begin(), dates.end());
  } else if (name == "GEO") {
    std::vector<double> numbers;
    for (auto piece : split(p.value, ';'))
      if (auto n = parseFloatLiteral(piece)) numbers.push_back(*n);
    if (numbers.size() == 2) event.geo = ICalendar::Geo{numbers[0], numbers[1]};
  }
}

void apply(const Property& p, ICalendar::Alarm& alarm, const DateContext& context) {
  const std::string name = unicode::uppercased(p.name);
  if (name == "ACTION") alarm.action = unicode::uppercased(p.value);
  else if (name == "DESCRIPTION") alarm.description = unescaped(p.value);
  else if (name == "TRIGGER") {
    auto value = p.parameter("VALUE");
    if (value && unicode::uppercased(*value) == "DATE-TIME") alarm.triggerDate = dateValue(p, context).date;
    else alarm.triggerOffset = ICalendar::parseDuration(p.value);
  }
}

}  // namespace

std::optional<double> ICalendar::Event::length() const {
  if (duration) return duration;
  if (start && end) return end->secondsSince(*start);
  return std::nullopt;
}

std::vector<std::string> ICalendar::unfold(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(start, end - start);
    // A CR that ends a piece was the CR of CR LF; a lone CR stays.
    if (end < text.size() && piece.ends_with('\r')) piece.remove_suffix(1);
    start = end + 1;
    if (piece.empty()) continue;
    if (piece[0] == ' ' || piece[0] == '\t') {
      if (!lines.empty()) lines.back().append(piece.substr(1));
    } else {
      lines.emplace_back(piece);
    }
  }
  return lines;
}

std::optional<double> ICalendar::parseDuration(std::string_view input) {
  std::string text = unicode::uppercased(unicode::trimmed(input));
  if (text.empty()) return std::nullopt;
  double sign = 1;
  if (text[0] == '-' || text[0] == '+') {
    sign = text[0] == '-' ? -1 : 1;
    text.erase(0, 1);
  }
  if (text.empty() || text[0] != 'P') return std::nullopt;
  std::string buffer;
  double total = 0, monthFactor = 2'592'000;
  for (char c : std::string_view(text).substr(1)) {
    if (c == 'T') {
      buffer.clear();
      monthFactor = 60;
    } else if (c >= '0' && c <= '9') {
      buffer.push_back(c);
    } else {
      if (auto number = parseFloatLiteral(buffer)) {
        double unit = c == 'W' ? 604'800 : c == 'D' ? 86'400 : c == 'H' ? 3'600 : c == 'M' ? monthFactor : c == 'S' ? 1 : 0;
        total += *number * unit;
      }
      buffer.clear();
    }
  }
  double seconds = sign * total;
  if (!truncatedInteger<std::int64_t>(seconds)) return std::nullopt;
  return seconds;
}

ICalendar::RecurrenceRule ICalendar::parseRecurrence(std::string_view text, const std::string& localTimeZone) {
  RecurrenceRule rule;
  auto integers = [](std::string_view value) {
    std::vector<std::int64_t> list;
    for (auto piece : split(value, ','))
      if (auto n = readInteger(piece)) list.push_back(*n);
    return list;
  };
  for (auto part : split(text, ';')) {
    std::size_t equals = part.find('=');
    if (equals == std::string_view::npos || equals == 0 || equals + 1 == part.size()) continue;
    std::string key = unicode::uppercased(part.substr(0, equals));
    std::string_view value = part.substr(equals + 1);
    if (key == "FREQ") rule.frequency = unicode::uppercased(value);
    else if (key == "INTERVAL") rule.interval = std::max<std::int64_t>(readInteger(value).value_or(1), 1);
    else if (key == "COUNT") rule.count = readInteger(value);
    else if (key == "UNTIL")
      rule.until = parseDate(value, value.find('T') == std::string_view::npos, std::nullopt, localTimeZone).date;
    else if (key == "BYDAY") {
      rule.byDay.clear();
      for (auto piece : split(value, ',')) rule.byDay.push_back(unicode::uppercased(piece));
    } else if (key == "BYMONTHDAY") rule.byMonthDay = integers(value);
    else if (key == "BYMONTH") rule.byMonth = integers(value);
    else if (key == "BYSETPOS") rule.bySetPosition = integers(value);
    else if (key == "WKST") rule.weekStart = unicode::uppercased(value);
  }
  return rule;
}

ICalendar::DateValue ICalendar::parseDate(std::string_view input, bool isDateOnly,
                                          const std::optional<std::string>& timeZone,
                                          const std::string& localTimeZone) {
  std::string text = unicode::trimmed(input);
  // Only the first fifteen characters are read; a sixteenth tells that there are more.
  std::vector<std::string_view> characters;
  unicode::forEachCharacterView(text, [&](std::string_view c) {
    characters.push_back(c);
    return characters.size() < 16;
  });
  if (characters.size() < 8) return {std::nullopt, isDateOnly};
  auto number = [&](std::size_t from, std::size_t count) {
    std::string digits;
    for (std::size_t i = from; i < from + count; ++i) digits += characters[i];
    return readInteger(digits);
  };
  Components parts{number(0, 4), number(4, 2), number(6, 2), {}, {}, {}};
  std::string zone = timeZone.value_or(localTimeZone);
  if (characters.size() >= 15 && characters[8] == "T") {
    parts.hour = number(9, 2);
    parts.minute = number(11, 2);
    parts.second = number(13, 2);
    if (text.ends_with('Z')) zone = "UTC";
    return {compose(parts, zone), false};
  }
  return {compose(parts, zone), true};
}

std::optional<ICalendar> ICalendar::parse(ByteView data, std::size_t maximumBytes, WorkMeter& meter,
                                          const std::string& localTimeZone) {
  if (data.size() > maximumBytes) return std::nullopt;
  if (unicode::isValidUTF8(data)) return parseText(data, meter, localTimeZone);
  const std::string text = Charset::decodeWindows1252(data);
  meter.charge(text.size());
  return parseText(text, meter, localTimeZone);
}

std::optional<ICalendar> ICalendar::parseText(std::string_view text, WorkMeter& meter,
                                              const std::string& localTimeZone) {
  auto lines = unfold(text);
  // The lines are kept, and each is read twice: once for zone definitions, once for events.
  meter.charge(text.size() * 3 + lines.size() * sizeof(std::string));
  bool isCalendar = false;
  for (const auto& line : lines)
    if (unicode::uppercased(line.substr(0, 32)).starts_with("BEGIN:VCALENDAR")) {
      isCalendar = true;
      break;
    }
  if (!isCalendar) return std::nullopt;

  ICalendar calendar;
  // Definitions may follow the events that use them: they are read first.
  ZoneDefinitions definitions = zoneDefinitions(lines);
  std::optional<Event> event;
  std::optional<Alarm> alarm;
  // Time-zone definitions carry DTSTART and RRULE lines of their own; none of them may
  // become the event's, wherever the definition stands.
  int timeZoneDepth = 0;
  for (const auto& line : lines) {
    auto p = property(line);
    if (!p) continue;
    const std::string name = unicode::uppercased(p->name);
    const std::string value = name == "BEGIN" || name == "END" ? unicode::uppercased(p->value) : std::string();
    if (name == "BEGIN" && value == "VTIMEZONE") {
      ++timeZoneDepth;
    } else if (name == "END" && value == "VTIMEZONE") {
      timeZoneDepth = std::max(timeZoneDepth - 1, 0);
    } else if (name == "BEGIN" && value == "VEVENT") {
      timeZoneDepth = 0;  // an event never lies inside a definition: one left open has ended
      meter.charge(sizeof(Event));
      event = Event{};
    } else if (timeZoneDepth > 0) {
      continue;
    } else if (name == "BEGIN") {
      if (value == "VALARM") {
        meter.charge(sizeof(Alarm));
        alarm = Alarm{};
      }
    } else if (name == "END") {
      if (value == "VEVENT" && event) {
        calendar.events.push_back(std::move(*event));
        event.reset();
      } else if (value == "VALARM" && alarm) {
        if (event) event->alarms.push_back(std::move(*alarm));
        alarm.reset();
      }
    } else if (alarm) {
      apply(*p, *alarm, DateContext{localTimeZone, definitions, meter});
    } else if (event) {
      apply(*p, *event, DateContext{localTimeZone, definitions, meter});
    } else if (name == "METHOD") {
      calendar.method = unicode::uppercased(p->value);
    } else if (name == "PRODID") {
      calendar.productID = unescaped(p->value);
    } else if (name == "VERSION") {
      calendar.version = p->value;
    }
  }
  if (calendar.events.empty() && !calendar.method) return std::nullopt;
  return calendar;
}

}  // namespace vb

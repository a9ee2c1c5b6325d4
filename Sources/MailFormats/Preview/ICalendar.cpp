#include "MailFormats/Preview/ICalendar.h"

#include <unicode/ucal.h>
#include <unicode/uchar.h>

#include <cmath>
#include <memory>

#include "Foundation/StrictNumber.h"
#include "Foundation/Unicode.h"
#include "MailCore/Charset.h"
#include "MailFormats/Preview/FloatLiteral.h"

namespace vb {

namespace {

// Seconds that still count as a whole number of seconds in 64 bits.
constexpr double largestDuration = 9.2e18;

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

// The zone named by TZID when ICU knows it.
std::optional<std::string> knownZone(const std::optional<std::string>& tzid) {
  if (!tzid || tzid->empty()) return std::nullopt;
  std::u16string id(tzid->begin(), tzid->end());
  for (char c : *tzid)
    if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
  UChar canonical[128];
  UBool isSystem = false;
  UErrorCode status = U_ZERO_ERROR;
  ucal_getCanonicalTimeZoneID(id.data(), static_cast<int32_t>(id.size()), canonical, 128, &isSystem, &status);
  if (U_FAILURE(status) || !isSystem) return std::nullopt;
  return tzid;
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

ICalendar::DateValue dateValue(const Property& p, const std::string& localTimeZone) {
  auto value = p.parameter("VALUE");
  bool hint = value ? unicode::uppercased(*value) == "DATE" : p.value.find('T') == std::string::npos;
  return ICalendar::parseDate(p.value, hint, knownZone(p.parameter("TZID")), localTimeZone);
}

std::vector<Date> dateList(const Property& p, const std::string& localTimeZone) {
  std::vector<Date> dates;
  auto zone = knownZone(p.parameter("TZID"));
  for (auto piece : split(p.value, ','))
    if (auto d = ICalendar::parseDate(piece, piece.find('T') == std::string_view::npos, zone, localTimeZone).date)
      dates.push_back(*d);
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

void apply(const Property& p, ICalendar::Event& event, const std::string& localTimeZone) {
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
    auto start = dateValue(p, localTimeZone);
    event.start = start.date;
    event.isAllDay = start.isDateOnly;
    event.startTimeZone = p.parameter("TZID");
  } else if (name == "DTEND") {
    event.end = dateValue(p, localTimeZone).date;
    event.endTimeZone = p.parameter("TZID");
  } else if (name == "DURATION") event.duration = ICalendar::parseDuration(p.value);
  else if (name == "CREATED") event.created = dateValue(p, localTimeZone).date;
  else if (name == "LAST-MODIFIED") event.lastModified = dateValue(p, localTimeZone).date;
  else if (name == "DTSTAMP") event.timeStamp = dateValue(p, localTimeZone).date;
  else if (name == "ORGANIZER") event.organizer = person(p);
  else if (name == "ATTENDEE") event.attendees.push_back(person(p));
  else if (name == "RRULE") event.recurrenceRule = ICalendar::parseRecurrence(p.value, localTimeZone);
  else if (name == "RDATE") {
    auto dates = dateList(p, localTimeZone);
    event.recurrenceDates.insert(event.recurrenceDates.end(), dates.begin(), dates.end());
  } else if (name == "EXDATE") {
    auto dates = dateList(p, localTimeZone);
    event.exceptionDates.insert(event.exceptionDates.end(), dates.begin(), dates.end());
  } else if (name == "GEO") {
    std::vector<double> numbers;
    for (auto piece : split(p.value, ';'))
      if (auto n = parseFloatLiteral(piece)) numbers.push_back(*n);
    if (numbers.size() == 2) event.geo = ICalendar::Geo{numbers[0], numbers[1]};
  }
}

void apply(const Property& p, ICalendar::Alarm& alarm, const std::string& localTimeZone) {
  const std::string name = unicode::uppercased(p.name);
  if (name == "ACTION") alarm.action = unicode::uppercased(p.value);
  else if (name == "DESCRIPTION") alarm.description = unescaped(p.value);
  else if (name == "TRIGGER") {
    auto value = p.parameter("VALUE");
    if (value && unicode::uppercased(*value) == "DATE-TIME") alarm.triggerDate = dateValue(p, localTimeZone).date;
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
  if (!std::isfinite(seconds) || std::fabs(seconds) > largestDuration) return std::nullopt;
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

std::optional<ICalendar> ICalendar::parse(ByteView data, std::size_t maximumBytes, const std::string& localTimeZone) {
  if (data.size() > maximumBytes) return std::nullopt;
  if (unicode::isValidUTF8(data)) return parseText(data, localTimeZone);
  return parseText(Charset::decodeWindows1252(data), localTimeZone);
}

std::optional<ICalendar> ICalendar::parseText(std::string_view text, const std::string& localTimeZone) {
  auto lines = unfold(text);
  bool isCalendar = false;
  for (const auto& line : lines)
    if (unicode::uppercased(line.substr(0, 32)).starts_with("BEGIN:VCALENDAR")) {
      isCalendar = true;
      break;
    }
  if (!isCalendar) return std::nullopt;

  ICalendar calendar;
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
      event = Event{};
    } else if (timeZoneDepth > 0) {
      continue;
    } else if (name == "BEGIN") {
      if (value == "VALARM") alarm = Alarm{};
    } else if (name == "END") {
      if (value == "VEVENT" && event) {
        calendar.events.push_back(std::move(*event));
        event.reset();
      } else if (value == "VALARM" && alarm) {
        if (event) event->alarms.push_back(std::move(*alarm));
        alarm.reset();
      }
    } else if (alarm) {
      apply(*p, *alarm, localTimeZone);
    } else if (event) {
      apply(*p, *event, localTimeZone);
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

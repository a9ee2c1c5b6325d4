// The English phrases of the calendar preview: recurrence sentences, people and alarms.
#include <unicode/uchar.h>
#include <unicode/udat.h>

#include <cmath>
#include <memory>

#include "Foundation/StrictNumber.h"
#include "Foundation/Unicode.h"
#include "MailFormats/Preview/ICalendar.h"

namespace vb {

namespace {

// The first letter of every word upper case, the others lower case; any character that
// is neither letter nor digit separates words ("X-WAITING" gives "X-Waiting").
std::string capitalized(std::string_view text) {
  std::string out;
  bool wordStart = true;
  for (char32_t c : unicode::decodeUTF8(text)) {
    bool inWord = u_isalnum(static_cast<UChar32>(c));
    char32_t mapped = !inWord ? c : wordStart ? static_cast<char32_t>(u_totitle(static_cast<UChar32>(c)))
                                              : static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
    out += unicode::encodeUTF8(mapped);
    wordStart = !inWord;
  }
  return out;
}

std::string formatted(Date date, UDateFormatStyle timeStyle, const ICalendar::DisplayContext& context) {
  std::u16string zone(context.timeZone.begin(), context.timeZone.end());
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UDateFormat, decltype(&udat_close)> formatter(
      udat_open(timeStyle, UDAT_MEDIUM, context.locale.empty() ? nullptr : context.locale.c_str(),
                context.timeZone.empty() ? nullptr : zone.data(), static_cast<int32_t>(zone.size()), nullptr, 0,
                &status),
      &udat_close);
  if (U_FAILURE(status)) return {};
  UChar buffer[256];
  int32_t length = udat_format(formatter.get(), date.secondsSince1970 * 1000.0, buffer, 256, nullptr, &status);
  if (U_FAILURE(status)) return {};
  std::string out;
  for (char32_t c : std::u16string(buffer, static_cast<std::size_t>(length))) out += unicode::encodeUTF8(c);
  return out;
}

}  // namespace

std::string ICalendar::RecurrenceRule::list(const std::vector<std::string>& phrases) {
  if (phrases.empty()) return {};
  std::string out = phrases.front();
  for (std::size_t i = 1; i < phrases.size(); ++i) out += (i + 1 == phrases.size() ? " and " : ", ") + phrases[i];
  return out;
}

std::string ICalendar::RecurrenceRule::ordinal(std::int64_t n) {
  if (n < 0) return "last day";
  const char* suffix = "th";
  if (n % 10 == 1 && n % 100 != 11) suffix = "st";
  else if (n % 10 == 2 && n % 100 != 12) suffix = "nd";
  else if (n % 10 == 3 && n % 100 != 13) suffix = "rd";
  return std::to_string(n) + suffix;
}

std::string ICalendar::RecurrenceRule::dayName(std::string_view entry) {
  static const std::pair<std::string_view, std::string_view> names[] = {
      {"MO", "Monday"}, {"TU", "Tuesday"},  {"WE", "Wednesday"}, {"TH", "Thursday"},
      {"FR", "Friday"}, {"SA", "Saturday"}, {"SU", "Sunday"}};
  std::string upper = unicode::uppercased(entry);
  std::size_t prefixLength = 0;
  while (prefixLength < upper.size() && (upper[prefixLength] == '-' || (upper[prefixLength] >= '0' && upper[prefixLength] <= '9')))
    ++prefixLength;
  std::string code = upper.substr(prefixLength);
  std::string day = code;
  for (const auto& [c, name] : names)
    if (c == code) day = name;
  auto number = parseInteger<std::int64_t>(std::string_view(upper).substr(0, prefixLength));
  if (!number) return day;
  if (*number < 0) return "the last " + day;
  return "the " + ordinal(*number) + " " + day;
}

std::string ICalendar::RecurrenceRule::described(const DisplayContext& context) const {
  static const std::pair<std::string_view, std::pair<std::string_view, std::string_view>> units[] = {
      {"DAILY", {"day", "days"}},         {"WEEKLY", {"week", "weeks"}}, {"MONTHLY", {"month", "months"}},
      {"YEARLY", {"year", "years"}},      {"HOURLY", {"hour", "hours"}}, {"MINUTELY", {"minute", "minutes"}}};
  static constexpr const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};
  std::string upper = unicode::uppercased(frequency);
  std::string unit = unicode::lowercased(frequency);
  for (const auto& [f, names] : units)
    if (f == upper) unit = interval == 1 ? names.first : names.second;
  std::vector<std::string> phrases{"Every " + (interval == 1 ? std::string() : std::to_string(interval) + " ") + unit};
  if (!byDay.empty()) {
    std::vector<std::string> days;
    for (const auto& d : byDay) days.push_back(dayName(d));
    phrases.push_back("on " + list(days));
  }
  if (!byMonthDay.empty()) {
    std::vector<std::string> days;
    for (auto d : byMonthDay) days.push_back(ordinal(d));
    phrases.push_back("on the " + list(days));
  }
  if (!byMonth.empty()) {
    std::vector<std::string> names;
    for (auto m : byMonth)
      if (m >= 1 && m <= 12) names.push_back(months[m - 1]);
    phrases.push_back("in " + list(names));
  }
  if (count) phrases.push_back(std::to_string(*count) + (*count == 1 ? " time" : " times"));
  if (until) phrases.push_back("until " + formatted(*until, UDAT_NONE, context));
  std::string sentence = phrases.front();
  for (std::size_t i = 1; i < phrases.size(); ++i) sentence += ", " + phrases[i];
  return sentence;
}

std::string ICalendar::Person::display() const {
  if (name && !name->empty()) return *name;
  if (address) return *address;
  return "(unknown)";
}

std::optional<std::string> ICalendar::Person::statusLabel() const {
  if (!participationStatus) return std::nullopt;
  std::string upper = unicode::uppercased(*participationStatus);
  if (upper == "ACCEPTED") return "Accepted";
  if (upper == "DECLINED") return "Declined";
  if (upper == "TENTATIVE") return "Tentative";
  if (upper == "NEEDS-ACTION") return "No reply yet";
  if (upper == "DELEGATED") return "Delegated";
  return capitalized(*participationStatus);
}

std::optional<std::string> ICalendar::Person::roleLabel() const {
  if (!role) return std::nullopt;
  std::string upper = unicode::uppercased(*role);
  if (upper == "CHAIR") return "Chair";
  if (upper == "OPT-PARTICIPANT") return "Optional";
  if (upper == "NON-PARTICIPANT") return "For information";
  if (upper == "REQ-PARTICIPANT") return std::nullopt;
  return capitalized(*role);
}

std::string ICalendar::Alarm::summary(const DisplayContext& context) const {
  if (triggerDate) return "at " + formatted(*triggerDate, UDAT_SHORT, context);
  if (triggerOffset && *triggerOffset == 0) return "at the start";
  if (triggerOffset && std::fabs(*triggerOffset) <= 9.2e18) {
    // The reader keeps offsets within 64-bit seconds, so every quotient fits.
    double a = std::fabs(*triggerOffset);
    std::string amount = a >= 86'400  ? std::to_string(static_cast<std::int64_t>(a / 86'400)) + " day(s)"
                         : a >= 3'600 ? std::to_string(static_cast<std::int64_t>(a / 3'600)) + " hour(s)"
                                      : std::to_string(static_cast<std::int64_t>(a / 60)) + " minute(s)";
    return amount + (*triggerOffset < 0 ? " before" : " after");
  }
  if (action) return capitalized(*action);
  return "Reminder";
}

}  // namespace vb

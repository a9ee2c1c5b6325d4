/*
 * Turns the parts of a parsed calendar entry into short texts in the interface language: when it
 * takes place, how long, its status, method, attendees, alarms and recurrence. The public
 * functions don't depend on one another; they share the small helpers above them and the default
 * QLocale, which is read at each call. Keywords the code knows get a translated wording, and other
 * words of the file are shown in a tidied form. Alarms and recurrence rules take one of two paths:
 * the ICalendar sentence in English, or phrases put together here. An empty optional means there
 * is nothing to show.
 */
#include "VellumboxApp/Model/CalendarTexts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <string_view>

#include "Foundation/StrictNumber.h"
#include "VellumboxApp/Model/QtDate.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"

namespace vb {

namespace {

// Gives the free functions here a tr() with the context "Vellumbox". The QT_TRANSLATE_NOOP texts
// must name the same context, or tr() would not find their translations.
struct Texts {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)
};

QString fullDate(Date date) { return QLocale().toString(qtDateTime(date).date(), QLocale::LongFormat); }
QString shortTime(Date date) { return QLocale().toString(qtDateTime(date).time(), QLocale::ShortFormat); }

// Lower-cases the text, then raises the first letter of each word: "IN-PROCESS" becomes
// "In-Process". It serves as the fallback for words that have no translation.
QString capitalised(const std::string& text) {
  QString result = qtext(text).toLower();
  bool start = true;
  for (QChar& c : result) {
    if (start && c.isLetter()) c = c.toUpper();
    // Any character that is neither letter nor digit starts a new word. A digit does not, so the
    // letters in "2nd" stay small.
    start = !c.isLetterOrNumber();
  }
  return result;
}

// In English the calendar's own sentences are shown as the reader writes them; the other
// languages tell the same in their words.
bool englishInterface() { return QLocale().language() == QLocale::English; }
ICalendar::DisplayContext displayContext() { return {FormatterCache::shared().localeID(), {}}; }

// How each language writes an ordinal number ("1.", "1er", "2e", "2°"); English also needs
// to know whether it ends in st, nd, rd or th. "the 2nd Tuesday", "on the 1st and 15th".
struct OrdinalWording {
  // `first` is used for 1 alone and has no %1, so a language can give it a form of its own; `st`
  // therefore serves 21, 31 and so on.
  const char *first, *st, *nd, *rd, *th;
};
// QT_TRANSLATE_NOOP only marks the texts for extraction and leaves the English in place. The
// translation is looked up when ordinal() calls tr(), so the constant can be constexpr and still
// follow the language.
constexpr OrdinalWording counted{QT_TRANSLATE_NOOP("Vellumbox", "1st"), QT_TRANSLATE_NOOP("Vellumbox", "%1st"),
                                 QT_TRANSLATE_NOOP("Vellumbox", "%1nd"), QT_TRANSLATE_NOOP("Vellumbox", "%1rd"),
                                 QT_TRANSLATE_NOOP("Vellumbox", "%1th")};
QString ordinal(std::uint64_t n, const OrdinalWording& wording) {
  if (n == 1) return Texts::tr(wording.first);
  // The last two digits catch the exceptions: 22 ends in 2 and gives "22nd", while 12 and 112 also
  // end in 2 but give "12th" and "112th".
  const std::uint64_t last = n % 10, lastTwo = n % 100;
  const char* form = last == 1 && lastTwo != 11   ? wording.st
                     : last == 2 && lastTwo != 12 ? wording.nd
                     : last == 3 && lastTwo != 13 ? wording.rd
                                                  : wording.th;
  return Texts::tr(form).arg(n);
}

std::uint64_t magnitude(std::int64_t n) {
  // Negates in unsigned arithmetic, because the smallest int64 has no positive counterpart and
  // negating it as signed would overflow.
  return n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
}

// A BYDAY entry: "TU" is Tuesday, "2TU" the second Tuesday, "-1FR" (any count from the end)
// the last Friday. An entry that names no weekday, or whose count is not a plain number
// ("+1MO"), is shown as written.
QString weekdayText(const std::string& entry) {
  static constexpr std::string_view codes[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
  // Splits the count from the weekday code: "2TU" splits at 1, "-1FR" at 2 and plain "TU" at 0. A
  // plus sign is not in the set, so "+1MO" splits at 0, matches no code and comes back as written.
  const std::size_t split = entry.find_first_not_of("-0123456789");
  if (split == std::string::npos) return qtext(entry);
  const auto code = std::find(std::begin(codes), std::end(codes), std::string_view(entry).substr(split));
  if (code == std::end(codes)) return qtext(entry);
  // Qt numbers weekdays from 1 for Monday, and `codes` is in the same order, hence the + 1: "TU"
  // at index 1 is day 2.
  const QString day = QLocale().dayName(static_cast<int>(code - std::begin(codes)) + 1);
  if (split == 0) return day;
  // The split lets through any mix of digits and minus signs, such as "--1MO", so the count can
  // still fail to parse.
  const auto n = parseInteger<std::int64_t>(std::string_view(entry).substr(0, split));
  if (!n) return qtext(entry);
  if (*n < 0) return Texts::tr("the last %1").arg(day);
  return Texts::tr("the %1 %2").arg(ordinal(magnitude(*n), counted), day);
}

// A BYMONTHDAY entry: "1st", "15th", and "last day" for any count from the end.
QString monthDayText(std::int64_t n) {
  if (n < 0) return Texts::tr("last day");
  return ordinal(magnitude(n), counted);
}

// A text for one and a text for more: the translation files hold no plural forms.
struct CountWording {
  const char *one, *many;
};
// Only exactly 1 takes the singular text; 0 gets the same wording as 2 or more.
QString counting(std::int64_t n, const CountWording& wording) {
  return n == 1 ? Texts::tr(wording.one) : Texts::tr(wording.many).arg(n);
}

}  // namespace

QString calendarWhenText(const ICalendar::Event& event) {
  if (!event.start) return Texts::tr("Not stated");
  const Date start = *event.start;
  if (event.isAllDay) {
    if (event.end) {
      // The end of an all-day event is the day after its last one. A start on 3 May with an end on
      // 6 May shows 3 to 5 May; an end on 4 May gives 3 May as the last day, which is not later
      // than the start, so the single date below is shown.
      const QDate last = qtDateTime(*event.end).date().addDays(-1);
      if (last > qtDateTime(start).date())
        return fullDate(start) + QStringLiteral(" – ") + QLocale().toString(last, QLocale::LongFormat) +
               Texts::tr(" — all day");
    }
    return fullDate(start) + Texts::tr(" — all day");
  }
  if (!event.end) return fullDate(start) + QStringLiteral(", ") + shortTime(start);
  // Within one day the date is written once, with the two times on a second line; across days each
  // end needs its own date.
  if (qtDateTime(*event.end).date() == qtDateTime(start).date())
    return fullDate(start) + QLatin1Char('\n') + shortTime(start) + QStringLiteral(" – ") + shortTime(*event.end);
  return qtext(Format::fullDate(start)) + QStringLiteral(" – ") + qtext(Format::fullDate(*event.end));
}

std::optional<QString> calendarEventStatusText(const ICalendar::Event& event) {
  // A confirmed event is the ordinary case and is treated like one with no status: there is
  // nothing to point out.
  if (!event.status || *event.status == "CONFIRMED") return std::nullopt;
  if (*event.status == "CANCELLED") return Texts::tr("Cancelled");
  if (*event.status == "TENTATIVE") return Texts::tr("Tentative");
  return capitalised(*event.status);
}

std::optional<QString> calendarDurationText(const ICalendar::Event& event) {
  const auto length = event.length();
  // Lengths beyond a few thousand years are nonsense written by a damaged file.
  if (!length || !(*length > 0) || event.isAllDay || *length > 1e11) return std::nullopt;
  // Rounds to whole seconds first, then cuts the rest to whole minutes: 5,400 seconds give 1 hour
  // and 30 minutes, shown as "1 h 30 min", and 119 seconds give "1 minute".
  const std::optional<std::int64_t> seconds = truncatedInteger<std::int64_t>(std::round(*length));
  if (!seconds) return std::nullopt;
  const std::int64_t hours = *seconds / 3600, minutes = *seconds % 3600 / 60;
  if (hours == 0) return minutes == 1 ? Texts::tr("1 minute") : Texts::tr("%1 minutes").arg(minutes);
  if (minutes == 0) return hours == 1 ? Texts::tr("1 hour") : Texts::tr("%1 hours").arg(hours);
  return Texts::tr("%1 h %2 min").arg(hours).arg(minutes);
}

QString calendarMethodText(const std::string& method) {
  static const std::map<std::string, const char*> names{
      {"REQUEST", QT_TRANSLATE_NOOP("Vellumbox", "Invitation")},
      {"CANCEL", QT_TRANSLATE_NOOP("Vellumbox", "Cancellation")},
      {"REPLY", QT_TRANSLATE_NOOP("Vellumbox", "Reply to an invitation")},
      {"COUNTER", QT_TRANSLATE_NOOP("Vellumbox", "Counter-proposal")},
      {"PUBLISH", QT_TRANSLATE_NOOP("Vellumbox", "Published event")}};
  // The map's keys are upper case, so the method is raised before the lookup and "request" finds
  // "Invitation" too. The values are source texts, translated at each call and not when the map is
  // built.
  const auto known = names.find(utf8(qtext(method).toUpper()));
  return known != names.end() ? Texts::tr(known->second) : capitalised(method);
}

std::optional<QString> calendarStatusText(const ICalendar::Person& person) {
  if (!person.participationStatus) return std::nullopt;
  const QString status = qtext(*person.participationStatus).toUpper();
  if (status == QLatin1String("ACCEPTED")) return Texts::tr("Accepted");
  if (status == QLatin1String("DECLINED")) return Texts::tr("Declined");
  if (status == QLatin1String("TENTATIVE")) return Texts::tr("Tentative");
  // Worded as a missing answer, since the capitalised keyword, "Needs-Action", would tell a reader
  // little.
  if (status == QLatin1String("NEEDS-ACTION")) return Texts::tr("No reply yet");
  if (status == QLatin1String("DELEGATED")) return Texts::tr("Delegated");
  return capitalised(*person.participationStatus);
}

std::optional<QString> calendarRoleText(const ICalendar::Person& person) {
  if (!person.role) return std::nullopt;
  const QString role = qtext(*person.role).toUpper();
  // Required participants are the usual case, so they get no label, just like a person without a
  // role.
  if (role == QLatin1String("REQ-PARTICIPANT")) return std::nullopt;
  if (role == QLatin1String("CHAIR")) return Texts::tr("Chair");
  if (role == QLatin1String("OPT-PARTICIPANT")) return Texts::tr("Optional");
  if (role == QLatin1String("NON-PARTICIPANT")) return Texts::tr("For information");
  return capitalised(*person.role);
}

// Outside English the first match decides: a fixed date, then an offset from the event, then the
// kind of action, and last a plain "Reminder". The action is thus named only when no usable time
// is known.
QString calendarAlarmText(const ICalendar::Alarm& alarm) {
  if (englishInterface()) return qtext(alarm.summary(displayContext()));
  if (alarm.triggerDate) return Texts::tr("at %1").arg(qtext(Format::fullDate(alarm.triggerDate)));
  if (alarm.triggerOffset && *alarm.triggerOffset == 0) return Texts::tr("at the start");
  // The bound lies just below the largest int64, about 9.22e18, so the casts below cannot
  // overflow. A NaN fails the comparison as well and falls through to the action.
  if (alarm.triggerOffset && std::fabs(*alarm.triggerOffset) <= 9.2e18) {
    // Whole days, else whole hours, else whole minutes, each cut short, as the file's own
    // English says it: 90 minutes before is "1 hour(s) before".
    const double seconds = std::fabs(*alarm.triggerOffset);
    // The sign gives the direction and the size alone picks the unit: -90,000 seconds is over a
    // day and reads "1 day(s) before", the remaining hour being dropped.
    const bool after = *alarm.triggerOffset > 0;
    if (seconds >= 86'400)
      return Texts::tr(after ? "%1 day(s) after" : "%1 day(s) before").arg(static_cast<std::int64_t>(seconds / 86'400));
    if (seconds >= 3'600)
      return Texts::tr(after ? "%1 hour(s) after" : "%1 hour(s) before").arg(static_cast<std::int64_t>(seconds / 3'600));
    return Texts::tr(after ? "%1 minute(s) after" : "%1 minute(s) before").arg(static_cast<std::int64_t>(seconds / 60));
  }
  if (alarm.action) {
    const QString action = qtext(*alarm.action).toUpper();
    if (action == QLatin1String("DISPLAY")) return Texts::tr("Display");
    if (action == QLatin1String("AUDIO")) return Texts::tr("Audio");
    if (action == QLatin1String("EMAIL")) return Texts::tr("Email");
    return capitalised(*alarm.action);
  }
  return Texts::tr("Reminder");
}

// Builds the sentence as separate phrases in a fixed order: frequency, weekdays, days of the
// month, months, count, end date. A rule of WEEKLY with interval 2, MO and WE and a count of 10
// gives three phrases, in the source wording "Every 2 weeks", "on" with the two days, and "10
// times".
QString calendarRecurrenceText(const ICalendar::RecurrenceRule& rule) {
  if (englishInterface()) return qtext(rule.described(displayContext()));
  static const std::map<std::string, CountWording> units{
      {"MINUTELY",
       {QT_TRANSLATE_NOOP("Vellumbox", "Every minute"), QT_TRANSLATE_NOOP("Vellumbox", "Every %1 minutes")}},
      {"HOURLY", {QT_TRANSLATE_NOOP("Vellumbox", "Every hour"), QT_TRANSLATE_NOOP("Vellumbox", "Every %1 hours")}},
      {"DAILY", {QT_TRANSLATE_NOOP("Vellumbox", "Every day"), QT_TRANSLATE_NOOP("Vellumbox", "Every %1 days")}},
      {"WEEKLY", {QT_TRANSLATE_NOOP("Vellumbox", "Every week"), QT_TRANSLATE_NOOP("Vellumbox", "Every %1 weeks")}},
      {"MONTHLY", {QT_TRANSLATE_NOOP("Vellumbox", "Every month"), QT_TRANSLATE_NOOP("Vellumbox", "Every %1 months")}},
      {"YEARLY", {QT_TRANSLATE_NOOP("Vellumbox", "Every year"), QT_TRANSLATE_NOOP("Vellumbox", "Every %1 years")}}};
  QStringList phrases;
  // Keys are upper case, so the frequency is raised to match them whatever its case in the file.
  const auto unit = units.find(utf8(qtext(rule.frequency).toUpper()));
  // A frequency these texts do not know is the file's own word, in lower case.
  const QString ownWord = qtext(rule.frequency).toLower();
  if (unit != units.end()) phrases << counting(rule.interval, unit->second);
  else if (rule.interval == 1) phrases << Texts::tr("Every %1").arg(ownWord);
  else phrases << Texts::tr("Every %1 %2").arg(QString::number(rule.interval), ownWord);
  if (!rule.byDay.empty()) {
    QStringList days;
    for (const std::string& entry : rule.byDay) days << weekdayText(entry);
    phrases << Texts::tr("on %1").arg(QLocale().createSeparatedList(days));
  }
  if (!rule.byMonthDay.empty()) {
    QStringList days;
    for (std::int64_t day : rule.byMonthDay) days << monthDayText(day);
    phrases << Texts::tr("on the %1").arg(QLocale().createSeparatedList(days));
  }
  if (!rule.byMonth.empty()) {
    QStringList months;
    // The range is checked before the cast to int, so a huge number cannot be narrowed into a
    // valid month. The standalone form is the one for a month named without a day.
    for (std::int64_t month : rule.byMonth)
      if (month >= 1 && month <= 12) months << QLocale().standaloneMonthName(static_cast<int>(month));
    phrases << Texts::tr("in %1").arg(QLocale().createSeparatedList(months));
  }
  static constexpr CountWording times{QT_TRANSLATE_NOOP("Vellumbox", "1 time"),
                                      QT_TRANSLATE_NOOP("Vellumbox", "%1 times")};
  // The count and the end date are tested separately, so a rule that carries both shows both.
  if (rule.count) phrases << counting(*rule.count, times);
  if (rule.until) phrases << Texts::tr("until %1").arg(qtext(Format::dateOnly(rule.until)));
  return phrases.join(QStringLiteral(", "));
}

}  // namespace vb

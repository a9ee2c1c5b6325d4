#pragma once
// The words of a calendar preview: times, lengths, the kind of calendar message, answers,
// roles, reminders and recurrence rules of a calendar file (read by PreviewKind), told in the
// interface language.
#include <QString>
#include <optional>
#include <string>

#include "MailFormats/Preview/ICalendar.h"

namespace vb {

// The event's time as the card shows it ("Not stated", one day with two times, "— all day", …).
QString calendarWhenText(const ICalendar::Event& event);
// "1 h 30 min", "1 hour", "45 minutes"; nothing for no length, a length of 0 or less, or an
// all-day event.
std::optional<QString> calendarDurationText(const ICalendar::Event& event);

// "Cancelled", "Tentative" or the file's own word; nothing for a confirmed event or none stated.
std::optional<QString> calendarEventStatusText(const ICalendar::Event& event);

// The calendar's words in the interface language. Values these texts do not know are the
// file's own words, capitalised ("X-Waiting").
// The banner: "Invitation", "Cancellation", "Reply to an invitation", ….
QString calendarMethodText(const std::string& method);
// "Accepted", "No reply yet", …; nothing without a status.
std::optional<QString> calendarStatusText(const ICalendar::Person& person);
// "Chair", "Optional", "For information"; nothing for a required participant or no role.
std::optional<QString> calendarRoleText(const ICalendar::Person& person);
// "15 minutes before", "at the start", "at <date and time>"; without a trigger the kind of
// alarm, else "Reminder".
QString calendarAlarmText(const ICalendar::Alarm& alarm);
// "Every 2 weeks, on Monday and the last Friday, until <date>".
QString calendarRecurrenceText(const ICalendar::RecurrenceRule& rule);

}  // namespace vb

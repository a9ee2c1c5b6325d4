#pragma once
// A calendar attachment as a readable page: what kind of calendar message it is
// (invitation, cancellation, reply, …), then one card per event with its time, place,
// recurrence, people, reminders, description and link. Read-only.
#include <QString>
#include <QWidget>
#include <optional>

#include "MailFormats/Preview/ICalendar.h"

namespace vb {

QWidget* makeCalendarPreview(const ICalendar& calendar, QWidget* parent);

// The event's time as the card shows it ("Not stated", one day with two times, "— all day", …).
QString calendarWhenText(const ICalendar::Event& event);
// "1 h 30 min", "1 hour", "45 minutes"; nothing for no length, a length of 0 or less, or an
// all-day event.
std::optional<QString> calendarDurationText(const ICalendar::Event& event);

}  // namespace vb

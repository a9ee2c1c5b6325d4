#pragma once
// A calendar attachment as a readable page: what kind of calendar message it is
// (invitation, cancellation, reply, …), then one card per event with its time, place,
// recurrence, people, reminders, description and link. Read-only.
#include <QWidget>

#include "VellumboxApp/Model/CalendarTexts.h"

namespace vb {

QWidget* makeCalendarPreview(const ICalendar& calendar, QWidget* parent);

}  // namespace vb

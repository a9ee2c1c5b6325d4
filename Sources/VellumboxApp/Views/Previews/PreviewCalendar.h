#pragma once
// A calendar attachment as a readable page: what kind of calendar message it is
// (invitation, cancellation, reply, …), then one card per event with its time, place,
// recurrence, people, reminders, description and link. Read-only.
#include <QWidget>
#include <cstddef>

#include "VellumboxApp/Model/CalendarTexts.h"

namespace vb {

// The events of one calendar that get a card, far beyond a calendar of years of
// appointments; the cards are made a few at a time as the page is scrolled to them, and the
// events past this many (a generated file of tens of thousands) are counted below the last
// card, so that scrolling to the end never makes more widgets than the window can hold.
inline constexpr std::size_t calendarPreviewCardLimit = 10'000;

QWidget* makeCalendarPreview(const ICalendar& calendar, QWidget* parent);

}  // namespace vb

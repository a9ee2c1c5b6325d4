// The calendar page with the calendar's own words in play: a counter-proposal to a
// tentative monthly meeting with a chair, delegated, declined and unknown answers, and
// reminders relative to the start and at a fixed time.
#include <QWidget>
#include <memory>

#include "MailFormats/Preview/ICalendar.h"
#include "VellumboxApp/Tools/ScreenshotScenes.h"
#include "VellumboxApp/Views/Previews/PreviewCalendar.h"

namespace {

bool shootCalendarWords(vb::ScreenshotSession& session) {
  const std::string_view text =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Northwind//Planner 4.2//EN\r\nMETHOD:COUNTER\r\n"
      "BEGIN:VEVENT\r\nUID:board-2024@northwind.example\r\nSTATUS:TENTATIVE\r\nSUMMARY:Board meeting\r\n"
      "DTSTART:20240312T140000Z\r\nDTEND:20240312T160000Z\r\n"
      "RRULE:FREQ=MONTHLY;INTERVAL=2;BYDAY=2TU,-1FR;UNTIL=20241231T000000Z\r\n"
      "ORGANIZER;CN=Anna Muster:mailto:anna@northwind.example\r\n"
      "ATTENDEE;CN=Anna Muster;ROLE=CHAIR;PARTSTAT=ACCEPTED:mailto:anna@northwind.example\r\n"
      "ATTENDEE;CN=Tom Berger;PARTSTAT=DELEGATED:mailto:tom@northwind.example\r\n"
      "ATTENDEE;CN=Ines Kovač;PARTSTAT=DECLINED;ROLE=NON-PARTICIPANT:mailto:ines@northwind.example\r\n"
      "ATTENDEE;CN=Lea Frei;PARTSTAT=X-WAITING:mailto:lea@northwind.example\r\n"
      "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-P1D\r\nEND:VALARM\r\n"
      "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER:PT0S\r\nEND:VALARM\r\n"
      "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER;VALUE=DATE-TIME:20240311T080000Z\r\nEND:VALARM\r\n"
      "END:VEVENT\r\nEND:VCALENDAR\r\n";
  vb::WorkMeter work("the calendar", text.size());
  const auto calendar = vb::ICalendar::parseText(text, work, "UTC");
  if (!calendar) return false;
  std::unique_ptr<QWidget> page(vb::makeCalendarPreview(*calendar, nullptr));
  page->resize(820, 760);
  page->show();
  vb::ScreenshotSession::settle();
  return session.write(page.get(), QStringLiteral("Preview-Calendar-Counter"));
}

const bool registered = vb::registerScreenshotScene("PreviewsCalendarWords", shootCalendarWords);

}  // namespace

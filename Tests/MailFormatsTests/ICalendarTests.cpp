/*
 * Checks the iCalendar reader from raw text to finished events. Small helpers wrap event lines in
 * a calendar, run the parser with a work meter sized to the input and a named local zone, and hand
 * back the result, so a test case is mostly a few property lines and the expected values. Instants
 * are compared as seconds since 1970, UTC. Two tests pass the same input to Python libraries and
 * require agreement, which ties the expectations to an independent reader. The tests share no
 * changing state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Foundation/FileIO.h"
#include "Foundation/ISO8601.h"
#include "MailFormats/Preview/ICalendar.h"

namespace vb {
namespace {

using Rule = ICalendar::RecurrenceRule;

// The zone is the local one, used for times that carry no usable zone of their own. Cases that
// depend on it should name it, since the default passes an empty name.
std::optional<ICalendar> parseCalendar(std::string_view text, const std::string& zone = {}) {
  WorkMeter meter("the calendar", text.size());
  return ICalendar::parseText(text, meter, zone);
}

// Takes the route that includes decoding and the size limit, which parseCalendar bypasses. The
// meter is sized to the input, not to the limit.
std::optional<ICalendar> parseBytes(ByteView bytes, std::size_t maximumBytes, const std::string& zone = {}) {
  WorkMeter meter("the calendar", bytes.size());
  return ICalendar::parse(bytes, maximumBytes, meter, zone);
}

// Each line passed in must bring its own CRLF, because the pieces are joined as they stand;
// without it the last line would run into END:VEVENT. The text in outside lands in the calendar
// but before the event.
std::string calendar(const std::string& eventLines, const std::string& outside = "") {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test\\, Inc//EN\r\n" + outside + "BEGIN:VEVENT\r\n" + eventLines +
         "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// Uses EXPECT rather than ASSERT because the fatal macros return void and cannot be used in a
// function with a result. After a failed parse it returns an empty Event, so the caller continues,
// and a test that dereferences a field unchecked relies on that field being present.
ICalendar::Event onlyEvent(const std::string& eventLines, const std::string& zone = "UTC") {
  auto parsed = parseCalendar(calendar(eventLines), zone);
  EXPECT_TRUE(parsed && parsed->events.size() == 1) << eventLines;
  return parsed && !parsed->events.empty() ? parsed->events.front() : ICalendar::Event{};
}

// The conversion result is dereferenced unchecked, so pass only real calendar dates and times.
double utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return static_cast<double>(*iso8601::secondsFromCivil(y, mo, d, h, mi, s));
}

// The script and each argument are wrapped in single quotes for the shell, so none of them may
// contain a single quote; the scripts here use double quotes only. The quoting also keeps the
// semicolons of recurrence rules from ending the command. TZ=UTC keeps the machine's own zone out
// of Python's results.
std::string pythonOutput(const std::string& script, const std::vector<std::string>& arguments) {
  std::string command = "TZ=UTC /usr/bin/python3 -c '" + script + "'";
  for (const auto& a : arguments) command += " '" + a + "'";
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  // A script that raises an exception exits non-zero and fails here, though whatever it printed
  // before that is still returned.
  EXPECT_EQ(::pclose(pipe), 0) << command;
  return output;
}

TEST(ICalendar, CalendarsThatAreAndAreNot) {
  // Empty text, an event outside any calendar, and a calendar holding neither an event nor a
  // method all count as no calendar.
  EXPECT_FALSE(parseCalendar(""));
  EXPECT_FALSE(parseCalendar("BEGIN:VEVENT\nEND:VEVENT\n"));
  EXPECT_FALSE(parseCalendar("BEGIN:VCALENDAR\nVERSION:2.0\nEND:VCALENDAR\n"));
  // Lone CRs make one long line: no calendar.
  EXPECT_FALSE(parseCalendar("BEGIN:VCALENDAR\rMETHOD:CANCEL\rEND:VCALENDAR\r"));

  // A method alone is enough to make a calendar, even without events. Lines before BEGIN are
  // passed over, names match in any letter case, and the method is stored in capitals.
  auto cancel = parseCalendar("X-FIRST:1\nbegin:vcalendar\nmethod:cancel\nEND:VCALENDAR\n");
  ASSERT_TRUE(cancel);
  EXPECT_TRUE(cancel->isEmpty());
  EXPECT_EQ(cancel->method, "CANCEL");

  // Two calendars in one text merge into one result: events add up, while the later PRODID
  // replaces the earlier and VERSION survives from the first because the second has none. The
  // alarm stands outside any event and so belongs to neither, and the event without an END is
  // dropped.
  auto two = parseCalendar(calendar("SUMMARY:one\r\n") + "BEGIN:VCALENDAR\r\nMETHOD:REQUEST\r\nPRODID:second\r\n"
                                  "BEGIN:VEVENT\r\nSUMMARY:two\r\nEND:VEVENT\r\nBEGIN:VALARM\r\nACTION:AUDIO\r\n"
                                  "END:VALARM\r\nBEGIN:VEVENT\r\nSUMMARY:never ended\r\nEND:VCALENDAR\r\n");
  ASSERT_TRUE(two);
  ASSERT_EQ(two->events.size(), 2u);
  EXPECT_EQ(two->events[0].summary, "one");
  EXPECT_EQ(two->events[1].summary, "two");
  EXPECT_TRUE(two->events[1].alarms.empty());
  EXPECT_EQ(two->method, "REQUEST");
  EXPECT_EQ(two->productID, "second");
  EXPECT_EQ(two->version, "2.0");
  EXPECT_TRUE(two->timeZones.empty());
}

TEST(ICalendar, FoldingEscapesAndSimpleProperties) {
  // The fold after Hello is removed together with its one leading space, giving HelloWorld. In
  // text values \n and \t become a newline and a tab, and a lone backslash at the end vanishes.
  // The SUMMARY literal is split before the e because a C++ hex escape would otherwise take that
  // letter as another digit.
  auto event = onlyEvent(
      "DESCRIPTION:Hello\r\n World\\nLine\\, two\\;\\\\ \\tend\\\r\n"
      "SUMMARY;LANGUAGE=de:Gr\xC3\xBC\xC3\x9F" "e\r\nuid:abc\\,x\r\nstatus:confirmed\r\nCLASS:private\r\nTRANSP:opaque\r\n"
      "PRIORITY:+5\r\nSEQUENCE: 2\r\nURL:https://example.org/a;b\r\nLOCATION:Room \"A\"\r\n"
      "CATEGORIES:A\\,B,C\r\nGEO:47.37;8.54\r\nGEO:1; 2\r\nX-UNKNOWN;P=1:ignored\r\nbroken line without colon\r\n");
  EXPECT_EQ(event.description, "HelloWorld\nLine, two;\\ \tend");
  EXPECT_EQ(event.summary, "Gr\u00FC\u00DFe");
  // Unlike text properties, the UID keeps its backslash, so it stays exactly as the sender wrote
  // it.
  EXPECT_EQ(event.uid, "abc\\,x");
  EXPECT_EQ(event.status, "CONFIRMED");
  EXPECT_EQ(event.classification, "PRIVATE");
  EXPECT_EQ(event.transparency, "OPAQUE");
  EXPECT_EQ(event.priority, 5);
  // A leading space makes the number unreadable and leaves the field unset, whereas the plus sign
  // in PRIORITY:+5 is accepted.
  EXPECT_FALSE(event.sequence);
  EXPECT_EQ(event.url, "https://example.org/a;b");
  EXPECT_EQ(event.location, "Room \"A\"");
  // The escaped comma separates too: the value A\,B,C gives three categories, not two.
  EXPECT_EQ(event.categories, (std::vector<std::string>{"A", "B", "C"}));
  ASSERT_TRUE(event.geo);
  // The second GEO has a space before its 2 and cannot be read, so it leaves the first pair in
  // place. An unreadable DTSTART behaves differently and clears the earlier one.
  EXPECT_EQ(*event.geo, (ICalendar::Geo{47.37, 8.54}));
  // A blank entry between commas is trimmed to an empty string but keeps its place in the list.
  EXPECT_EQ(onlyEvent("CATEGORIES:a, ,b\r\n").categories, (std::vector<std::string>{"a", "", "b"}));
  // A continuation with no line before it is dropped, a tab folds just as a space does, and blank
  // lines disappear.
  EXPECT_EQ(ICalendar::unfold(" dropped\nA:1\r\n\tx\n\nB:2"), (std::vector<std::string>{"A:1x", "B:2"}));
}

TEST(ICalendar, DatesZonesAndLengths) {
  // An absent start means the parser must yield no date at all; the zone is the TZID as written,
  // without its quotes.
  struct Case {
    std::string lines;
    std::optional<double> start;
    bool allDay;
    std::optional<std::string> zone;
  };
  // The form of the value decides, not the VALUE parameter: a full date and time marked VALUE=DATE
  // still keeps its time. A time without seconds falls back to the whole day. A trailing Z fixes
  // the instant even beside a TZID, which is still recorded. For Zurich, 09:00 is 08:00 UTC in
  // March at +1 and 07:00 UTC in July at +2. In the last case the later, unreadable DTSTART wipes
  // out the good one.
  const Case cases[] = {
      {"DTSTART;VALUE=DATE:20240315\r\n", utc(2024, 3, 15), true, std::nullopt},
      {"DTSTART:20240315T090000Z\r\n", utc(2024, 3, 15, 9), false, std::nullopt},
      {"DTSTART;VALUE=DATE:20240315T090000Z\r\n", utc(2024, 3, 15, 9), false, std::nullopt},
      {"DTSTART;TZID=Europe/Zurich:20240315T090000\r\n", utc(2024, 3, 15, 8), false, "Europe/Zurich"},
      {"DTSTART;TZID=\"Europe/Zurich\":20240715T090000\r\n", utc(2024, 7, 15, 7), false, "Europe/Zurich"},
      // Windows zone names stand for their IANA zones; a name nobody knows is the local zone.
      {"DTSTART;TZID=W. Europe Standard Time:20240315T090000\r\n", utc(2024, 3, 15, 8), false,
       "W. Europe Standard Time"},
      {"DTSTART;TZID=\"Tokyo Standard Time\":20240315T090000\r\n", utc(2024, 3, 15, 0), false,
       "Tokyo Standard Time"},
      {"DTSTART;TZID=Mars Standard Time:20240315T090000\r\n", utc(2024, 3, 15, 9), false, "Mars Standard Time"},
      {"DTSTART;TZID=Mars Standard Time:20240315T090000Z\r\n", utc(2024, 3, 15, 9), false, "Mars Standard Time"},
      {"DTSTART:20240315T0900\r\n", utc(2024, 3, 15), true, std::nullopt},
      {"DTSTART:2024031\r\n", std::nullopt, true, std::nullopt},
      {"DTSTART:20240315T090000Z\r\nDTSTART:garbage\r\n", std::nullopt, true, std::nullopt},
  };
  for (const auto& c : cases) {
    auto event = onlyEvent(c.lines);
    EXPECT_EQ(event.start ? std::optional<double>(event.start->secondsSince1970) : std::nullopt, c.start) << c.lines;
    EXPECT_EQ(event.isAllDay, c.allDay) << c.lines;
    EXPECT_EQ(event.startTimeZone, c.zone) << c.lines;
  }
  // Floating times, and times in a zone nobody knows, are placed in the local zone the caller names.
  EXPECT_EQ(onlyEvent("DTSTART:20240315T090000\r\n", "Asia/Tokyo").start->secondsSince1970, utc(2024, 3, 15, 0));
  EXPECT_EQ(onlyEvent("DTSTART;TZID=Mars Standard Time:20240315T090000\r\n", "Asia/Tokyo").start->secondsSince1970,
            utc(2024, 3, 15, 0));

  // DURATION wins over DTEND: 15 minutes give 900 seconds, where the end time would have given
  // 3600.
  auto both = onlyEvent("DTSTART:20240315T090000Z\r\nDTEND:20240315T100000Z\r\nDURATION:PT15M\r\n");
  EXPECT_EQ(both.length(), 900);
  // An end before the start is reported as a negative length, not clamped to zero, so users of
  // length() must expect one.
  EXPECT_EQ(onlyEvent("DTSTART:20240315T090000Z\r\nDTEND:20240315T083000Z\r\n").length(), -1800);
  EXPECT_FALSE(onlyEvent("DTSTART:20240315T090000Z\r\n").length());

  // Repeated RDATE lines add to one list, with empty and unreadable entries skipped: two dates,
  // then one, then the start of the period make four. Of a period only the start is kept.
  auto lists = onlyEvent("RDATE:20240101T000000Z,20240102T000000Z\r\nRDATE:20240103T000000Z,,bad\r\n"
                         "EXDATE;VALUE=DATE:20240105\r\nRDATE;VALUE=PERIOD:20240110T000000Z/PT1H\r\n");
  ASSERT_EQ(lists.recurrenceDates.size(), 4u);
  EXPECT_EQ(lists.recurrenceDates[2].secondsSince1970, utc(2024, 1, 3));
  EXPECT_EQ(lists.recurrenceDates[3].secondsSince1970, utc(2024, 1, 10));
  EXPECT_EQ(lists.exceptionDates.at(0).secondsSince1970, utc(2024, 1, 5));
}

TEST(ICalendar, Durations) {
  // M means months before the T and minutes after it: P1M counts 30 days, 2,592,000 seconds, while
  // -PT15M is -900. P1W2D is nine days of 86,400 seconds. A bare P is a duration of zero, but text
  // with no P, or with two signs, is none.
  const std::pair<std::string, std::optional<double>> cases[] = {
      {"P", 0},           {"PT", 0},         {"P1Y", 0},          {"P1M", 2'592'000}, {"-PT15M", -900},
      {"P1W2D", 777'600}, {"PT1.5H", 18'000}, {"+P1DT2H3M4S", 93'784}, {"pt1h", 3'600},  {"", std::nullopt},
      {"T1H", std::nullopt}, {"--P1D", std::nullopt},
      // Too many digits to count in seconds: no duration at all rather than a wrapped one.
      {"PT" + std::string(400, '9') + "S", 0}, {"P99999999999999999999W", std::nullopt},
      {"-P99999999999999999999W", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ICalendar::parseDuration(text), expected) << text;
}

TEST(ICalendar, PeopleAndAlarms) {
  // The quoted name holds a comma, a semicolon and a colon, so separators inside quotes must not
  // end the parameter or start the value. The second attendee's mailto: has nothing after it,
  // which must read as no address rather than an empty one.
  auto event = onlyEvent(
      "ORGANIZER;CN=Boss:mailto:boss@example.org\r\n"
      "ATTENDEE;CN=\"Doe, Jane; PhD: x\";PARTSTAT=needs-action;ROLE=REQ-PARTICIPANT;RSVP=true;CUTYPE=INDIVIDUAL:MAILTO:j@example.org\r\n"
      "ATTENDEE;RSVP=no;PARTSTAT=X-WAITING;ROLE=OPT-PARTICIPANT:mailto:\r\n"
      "BEGIN:VALARM\r\nACTION:display\r\nTRIGGER:-PT15M\r\nDESCRIPTION:Soon\\, now\r\nEND:VALARM\r\n"
      "BEGIN:VALARM\r\nTRIGGER;VALUE=DATE-TIME:20240315T080000Z\r\nEND:VALARM\r\n"
      "BEGIN:VALARM\r\nTRIGGER;RELATED=END:PT0S\r\nEND:VALARM\r\n");
  ASSERT_TRUE(event.organizer);
  EXPECT_EQ(event.organizer->address, "boss@example.org");
  ASSERT_EQ(event.attendees.size(), 2u);
  const auto& jane = event.attendees[0];
  EXPECT_EQ(jane.name, "Doe, Jane; PhD: x");
  EXPECT_EQ(jane.address, "j@example.org");
  EXPECT_EQ(jane.rsvp, true);
  EXPECT_EQ(jane.type, "INDIVIDUAL");
  EXPECT_EQ(jane.statusLabel(), "No reply yet");
  // A required participant gets no label, whereas an optional one does.
  EXPECT_FALSE(jane.roleLabel());
  const auto& other = event.attendees[1];
  EXPECT_FALSE(other.address);
  EXPECT_EQ(other.rsvp, false);
  EXPECT_EQ(other.display(), "(unknown)");
  // A status with no wording of its own is shown as sent, with only its capitals adjusted.
  EXPECT_EQ(other.statusLabel(), "X-Waiting");
  EXPECT_EQ(other.roleLabel(), "Optional");
  // An empty name counts as missing, so the address is shown instead.
  EXPECT_EQ((ICalendar::Person{"", "a@b", {}, "CHAIR", {}, {}}).display(), "a@b");

  ASSERT_EQ(event.alarms.size(), 3u);
  EXPECT_EQ(event.alarms[0].action, "DISPLAY");
  EXPECT_EQ(event.alarms[0].description, "Soon, now");
  EXPECT_EQ(event.alarms[0].triggerOffset, -900);
  EXPECT_EQ(event.alarms[0].summary(), "15 minute(s) before");
  EXPECT_EQ(event.alarms[1].triggerDate->secondsSince1970, utc(2024, 3, 15, 8));
  // Searching backwards from position 0 can match only at the very beginning, so this is a prefix
  // test. It leaves open what follows the minutes.
  EXPECT_EQ(event.alarms[1].summary({"en_US", "UTC"}).rfind("at Mar 15, 2024, 8:00", 0), 0u);
  EXPECT_EQ(event.alarms[2].summary(), "at the start");

  // The wording takes the largest unit that fits and drops the rest: 5,400 seconds are an hour and
  // a half but read as 1 hour, and 30 seconds read as 0 minutes. Without an offset or date the
  // action is named, and an offset too large to count becomes a plain Reminder.
  const std::pair<ICalendar::Alarm, std::string> summaries[] = {
      {{{}, {}, -86'400.0, {}}, "1 day(s) before"},   {{{}, {}, 7'200.0, {}}, "2 hour(s) after"},
      {{{}, {}, -5'400.0, {}}, "1 hour(s) before"},    {{{}, {}, -30.0, {}}, "0 minute(s) before"},
      {{"AUDIO", {}, {}, {}}, "Audio"},                 {{}, "Reminder"},
      {{{}, {}, 1e300, {}}, "Reminder"},
  };
  for (const auto& [alarm, text] : summaries) EXPECT_EQ(alarm.summary(), text);
}

// An invitation as Outlook writes it: Windows zone names, with the calendar's own
// definition of each zone, which may follow the event.
const std::string outlookZone =
    "BEGIN:VTIMEZONE\r\nTZID:W. Europe Standard Time\r\n"
    "BEGIN:STANDARD\r\nDTSTART:16010101T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
    "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=10\r\nEND:STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:16010101T020000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
    "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=3\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";

// The zones go after END:VEVENT, so a TZID is met before its definition and cannot be settled from
// the lines read so far.
std::string outlookInvitation(const std::string& eventLines, const std::string& zones) {
  return "BEGIN:VCALENDAR\r\nPRODID:-//Microsoft Corporation//Outlook 16.0 MIMEDIR//EN\r\nVERSION:2.0\r\n"
         "METHOD:REQUEST\r\nBEGIN:VEVENT\r\n" + eventLines +
         "END:VEVENT\r\n" + zones + "END:VCALENDAR\r\n";
}

TEST(ICalendar, OutlookInvitationsFollowTheirOwnZoneDefinitions) {
  // The definition gives the same instants as ICU's Europe/Berlin, at the changes too: a
  // time skipped in spring keeps the winter offset, one met twice in autumn is the first.
  const char* times[] = {"20240715T090000", "20241220T090000", "20240331T015959", "20240331T023000",
                         "20240331T030000", "20241027T015959", "20241027T023000", "20241027T030000",
                         "19991231T230000", "20370701T120000"};
  for (const char* time : times) {
    // The TZID is quoted here but bare in the definition, so the two match only once the quotes
    // are removed.
    auto parsed = parseCalendar(
        outlookInvitation(std::string("DTSTART;TZID=\"W. Europe Standard Time\":") + time + "\r\n", outlookZone), "UTC");
    ASSERT_TRUE(parsed && parsed->events.size() == 1) << time;
    auto berlin = ICalendar::parseDate(time, false, std::string("Europe/Berlin"), "UTC").date;
    ASSERT_TRUE(parsed->events[0].start && berlin) << time;
    EXPECT_EQ(parsed->events[0].start->secondsSince1970, berlin->secondsSince1970) << time;
  }
  // Fixes one instant outright, since the loop would also pass if both readings were wrong in the
  // same way. At 02:30 on the night the clocks go back, the first pass is still at +2, hence 00:30
  // UTC.
  EXPECT_EQ(ICalendar::parseDate("20241027T023000", false, std::string("Europe/Berlin"), "UTC").date->secondsSince1970,
            utc(2024, 10, 27, 0, 30));

  // A zone of the sender's own making (Fiji's rules of 2014: summer time from the Sunday
  // among 21 to 27 October) is read from its definition, whatever ICU says of Fiji.
  const std::string custom =
      "BEGIN:VTIMEZONE\r\nTZID:Customized Time Zone\r\n"
      "BEGIN:STANDARD\r\nDTSTART:16010101T030000\r\nTZOFFSETFROM:+1300\r\nTZOFFSETTO:+1200\r\n"
      "RRULE:FREQ=YEARLY;BYMONTH=1;BYMONTHDAY=18,19,20,21,22,23,24;BYDAY=SU\r\nEND:STANDARD\r\n"
      "BEGIN:DAYLIGHT\r\nDTSTART:16010101T020000\r\nTZOFFSETFROM:+1200\r\nTZOFFSETTO:+1300\r\n"
      "RRULE:FREQ=YEARLY;BYMONTH=10;BYMONTHDAY=21,22,23,24,25,26,27;BYDAY=SU\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
  auto fiji = parseCalendar(
      outlookInvitation("DTSTART;TZID=Customized Time Zone:20141019T100000\r\n"
                        "DTEND;TZID=Customized Time Zone:20141201T100000\r\n"
                        "EXDATE;TZID=Customized Time Zone:20150118T020000,20150118T030000\r\n",
                        custom),
      "UTC");
  ASSERT_TRUE(fiji);
  const auto& event = fiji->events.at(0);
  // In 2014 the Sunday among 21 to 27 October is the 26th, so the 19th is still at +12 and 10:00
  // is 22:00 UTC the day before. By December the offset is +13, which gives 21:00.
  EXPECT_EQ(event.start->secondsSince1970, utc(2014, 10, 18, 22));
  EXPECT_EQ(event.end->secondsSince1970, utc(2014, 11, 30, 21));
  ASSERT_EQ(event.exceptionDates.size(), 2u);
  EXPECT_EQ(event.exceptionDates[0].secondsSince1970, utc(2015, 1, 17, 13));  // the first 02:00, still summer
  // Clocks go back from 03:00 to 02:00 on 18 January 2015, so 03:00 is already at +12. The two
  // exceptions are an hour apart on the clock but two hours apart in time.
  EXPECT_EQ(event.exceptionDates[1].secondsSince1970, utc(2015, 1, 17, 15));

  // Without a definition the Windows name still reads; a name nobody defines or knows is
  // read in the local zone.
  auto bare = parseCalendar(
      outlookInvitation("DTSTART;TZID=W. Europe Standard Time:20240715T090000\r\n"
                        "DTEND;TZID=Customized Time Zone:20240715T100000\r\n"
                        "RDATE;TZID=Customized Time Zone:20240716T090000,20240717T090000\r\n",
                        ""),
      "UTC");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->events[0].start->secondsSince1970, utc(2024, 7, 15, 7));
  // The start's zone name is known and shifts by two hours, while this one is not, so 10:00 stays
  // 10:00 in the local zone, UTC.
  EXPECT_EQ(bare->events[0].end->secondsSince1970, utc(2024, 7, 15, 10));
  EXPECT_EQ(bare->events[0].recurrenceDates,
            (std::vector<Date>{Date::fromSecondsSince1970(utc(2024, 7, 16, 9)), Date::fromSecondsSince1970(utc(2024, 7, 17, 9))}));
}

TEST(ICalendar, TimeZoneDefinitionsNeverReachTheEvent) {
  // Both the DTSTART and the RRULE in here are also valid event properties, so a parser that
  // ignored nesting would take them for the event's own.
  const std::string zone =
      "BEGIN:VTIMEZONE\r\nTZID:Europe/Zurich\r\nBEGIN:DAYLIGHT\r\nDTSTART:19810329T020000\r\n"
      "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
  auto before = parseCalendar(calendar("SUMMARY:x\r\nDTSTART:20240101T100000Z\r\n", zone), "UTC");
  ASSERT_TRUE(before);
  EXPECT_FALSE(before->events[0].recurrenceRule);
  // A definition misplaced inside the event is skipped too.
  auto inside = onlyEvent("DTSTART:20240101T100000Z\r\n" + zone + "SUMMARY:after\r\n");
  EXPECT_FALSE(inside.recurrenceRule);
  // The misplaced definition comes after the real start, and a later DTSTART replaces an earlier
  // one, so a leak would show up here as a date in 1981.
  EXPECT_EQ(inside.start->secondsSince1970, utc(2024, 1, 1, 10));
  // Shows that skipping stops at the END of the definition and the event's remaining lines are
  // still read.
  EXPECT_EQ(inside.summary, "after");
}

TEST(ICalendar, RecurrenceRulesAndSentences) {
  // An interval of 0 is treated as 1. Day codes that do not fit, such as +1MO and XX, appear
  // unchanged, and months outside 1 to 12 are left out of the sentence. A frequency without its
  // own wording is shown in lower case, and an empty rule reads as daily.
  const std::pair<std::string, std::string> sentences[] = {
      {"FREQ=DAILY", "Every day"},
      {"FREQ=DAILY;INTERVAL=3", "Every 3 days"},
      {"FREQ=weekly;INTERVAL=0;BYDAY=mo,we", "Every week, on Monday and Wednesday"},
      {"FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;COUNT=10", "Every 2 weeks, on Monday and Wednesday, 10 times"},
      {"FREQ=WEEKLY;BYDAY=MO,WE,FR", "Every week, on Monday, Wednesday and Friday"},
      {"FREQ=MONTHLY;BYDAY=-1FR", "Every month, on the last Friday"},
      {"FREQ=MONTHLY;BYDAY=2TU,+1MO,XX,0MO", "Every month, on the 2nd Tuesday, +1MO, XX and the 0th Monday"},
      {"FREQ=MONTHLY;BYMONTHDAY=1,2,3,11,21,-1", "Every month, on the 1st, 2nd, 3rd, 11th, 21st and last day"},
      {"FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=1", "Every year, on the 1st, in March"},
      {"FREQ=YEARLY;BYMONTH=0,13", "Every year, in "},
      {"FREQ=YEARLY;BYMONTH=2,13", "Every year, in February"},
      {"FREQ=SECONDLY;INTERVAL=5", "Every 5 secondly"},
      {"FREQ=DAILY;COUNT=1", "Every day, 1 time"},
      {"FREQ=DAILY;COUNT=0", "Every day, 0 times"},
      {"FREQ=DAILY;UNTIL=20241231T120000Z", "Every day, until Dec 31, 2024"},
      {"", "Every day"},
  };
  for (const auto& [text, sentence] : sentences)
    EXPECT_EQ(ICalendar::parseRecurrence(text, "UTC").described({"en_US", "UTC"}), sentence) << text;
  // The last two digits decide before the last one does: 111 and 112 take th like 11 and 12, while
  // 101 takes st.
  EXPECT_EQ(Rule::ordinal(101), "101st");
  EXPECT_EQ(Rule::ordinal(111), "111th");
  EXPECT_EQ(Rule::ordinal(112), "112th");
  EXPECT_EQ(Rule::ordinal(0), "0th");
  EXPECT_EQ(Rule::list({}), "");
}

// dateutil reads the same rules: its canonical text of each must equal ours.
TEST(ICalendar, RecurrenceRulesAgreeWithDateutil) {
  const std::vector<std::string> rules = {
      "FREQ=weekly;INTERVAL=2;BYDAY=mo,we;COUNT=10", "FREQ=MONTHLY;BYDAY=-1FR",
      "FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=1",          "FREQ=DAILY;UNTIL=20241231T093000Z;WKST=SU",
      "FREQ=MONTHLY;BYDAY=MO,TU;BYSETPOS=-1;INTERVAL=3", "FREQ=YEARLY;BYMONTH=1,7;BYMONTHDAY=15,-1;COUNT=4",
  };
  // The start date needs a time zone because dateutil refuses an UNTIL in UTC beside a start
  // without one. The printed rule has a DTSTART line first, so only the last line is kept; chr(10)
  // spells the newline without escapes that C++ or the shell would have to pass through.
  auto output = pythonOutput(
      "import sys, datetime\nfrom dateutil.rrule import rrulestr\n"
      "for s in sys.argv[1:]:\n"
      "    r = rrulestr(s, dtstart=datetime.datetime(2024, 1, 1, tzinfo=datetime.timezone.utc))\n"
      "    print(str(r).split(chr(10))[-1])\n",
      rules);
  std::string ours;
  for (const auto& text : rules) {
    auto rule = ICalendar::parseRecurrence(text, "UTC");
    // Serves lists of numbers and of day codes alike. The choice must be made at compile time, as
    // std::to_string does not accept a string.
    auto join = [](const auto& list) {
      std::string out;
      for (const auto& v : list) {
        if (!out.empty()) out += ",";
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) out += v;
        else out += std::to_string(v);
      }
      return out;
    };
    // The order of the clauses from here on follows dateutil's output, not the order in the input,
    // because the two texts are compared character by character.
    std::string line = "RRULE:FREQ=" + rule.frequency;
    // An interval of 1 is the default and dateutil leaves it out, so it is left out here too.
    if (rule.interval != 1) line += ";INTERVAL=" + std::to_string(rule.interval);
    if (rule.weekStart) line += ";WKST=" + *rule.weekStart;
    if (rule.count) line += ";COUNT=" + std::to_string(*rule.count);
    if (rule.until) {
      // Cuts the separators out by position: 2024-12-31T09:30:00Z becomes 20241231T093000. The Z
      // is dropped because dateutil prints none.
      std::string iso = iso8601::formatWholeSeconds(*rule.until);
      line += ";UNTIL=" + iso.substr(0, 4) + iso.substr(5, 2) + iso.substr(8, 2) + "T" + iso.substr(11, 2) +
              iso.substr(14, 2) + iso.substr(17, 2);
    }
    if (!rule.bySetPosition.empty()) line += ";BYSETPOS=" + join(rule.bySetPosition);
    if (!rule.byMonth.empty()) line += ";BYMONTH=" + join(rule.byMonth);
    if (!rule.byMonthDay.empty()) line += ";BYMONTHDAY=" + join(rule.byMonthDay);
    if (!rule.byDay.empty()) line += ";BYDAY=" + join(rule.byDay);
    ours += line + "\n";
  }
  EXPECT_EQ(ours, output);
}

// python3-icalendar's own sample files, read by it and by us: the same events.
TEST(ICalendar, SampleFilesAgreeWithPythonIcalendar) {
  const std::filesystem::path samples = "/usr/lib/python3/dist-packages/icalendar/tests";
  if (!std::filesystem::exists(samples)) GTEST_SKIP() << "python3-icalendar is not installed";
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(samples))
    if (entry.path().extension() == ".ics") files.push_back(entry.path().string());
  // A directory lists its files in no particular order; sorting makes runs and their failures
  // repeatable.
  std::sort(files.begin(), files.end());
  // The script must mirror our own choices for the comparison to be fair: of a repeated property
  // it takes the last, a plain date counts from midnight, and a time without a zone is read as
  // UTC, matching the local zone given to our parser below. It prints one row per event, in the
  // order of the files, and passes over files the library rejects.
  auto expected = nlohmann::json::parse(pythonOutput(R"(
import sys, json, datetime, icalendar
def last(v): return v[-1] if isinstance(v, list) else v
def epoch(v):
    v = last(v).dt
    if not isinstance(v, datetime.datetime): v = datetime.datetime(v.year, v.month, v.day)
    if v.tzinfo is None: v = v.replace(tzinfo=datetime.timezone.utc)
    return int(v.timestamp())
out = []
for path in sys.argv[1:]:
    try: cal = icalendar.Calendar.from_ical(open(path, "rb").read())
    except Exception: continue
    for ev in cal.walk("VEVENT"):
        start = ev.get("DTSTART")
        tzid = last(start).params.get("TZID") if start is not None else None
        r = ev.get("RRULE")
        att = ev.get("ATTENDEE")
        out.append({"file": path.rsplit("/", 1)[-1], "summary": str(ev["SUMMARY"]) if "SUMMARY" in ev else None,
            "start": epoch(start) if start is not None else None, "tzid": tzid,
            "allDay": start is not None and not isinstance(last(start).dt, datetime.datetime),
            "freq": r["FREQ"][0] if r else None,
            "alarms": len([c for c in ev.subcomponents if c.name == "VALARM"]),
            "attendees": len(att) if isinstance(att, list) else (1 if att else 0)})
print(json.dumps(out))
)",
                                                     files));
  // A lower bound, so that a package with few or no readable samples cannot let the test pass
  // without comparing anything.
  ASSERT_GE(expected.size(), 10u);
  // Position in Python's rows, moved on by one for each event we read; both sides must therefore
  // find the events in the same order.
  std::size_t index = 0;
  for (const auto& file : files) {
    auto name = std::filesystem::path(file).filename().string();
    // A file with no events has no row either and is skipped the same way.
    if (index >= expected.size() || expected[index]["file"] != name) continue;  // a file Python refuses
    auto parsed = parseBytes(fileio::readFile(file), 1 << 20, "UTC");
    ASSERT_TRUE(parsed) << name;
    for (const auto& event : parsed->events) {
      // Stops before reading past the last row if we find more events than Python did.
      ASSERT_LT(index, expected.size()) << name;
      const auto& e = expected[index++];
      // If we find an extra event in one file, the next row already belongs to another file, and
      // the mismatch shows here.
      EXPECT_EQ(e["file"], name);
      EXPECT_EQ(e["summary"].is_null() ? std::optional<std::string>() : e["summary"].get<std::string>(), event.summary) << name;
      EXPECT_EQ(e["allDay"].get<bool>(), event.isAllDay) << name;
      EXPECT_EQ(e["freq"].is_null() ? std::optional<std::string>() : e["freq"].get<std::string>(),
                event.recurrenceRule ? std::optional<std::string>(event.recurrenceRule->frequency) : std::nullopt)
          << name;
      EXPECT_EQ(e["alarms"].get<std::size_t>(), event.alarms.size()) << name;
      EXPECT_EQ(e["attendees"].get<std::size_t>(), event.attendees.size()) << name;
      // Fatal on purpose: the comparison below reads both starts, so they must be present or
      // absent together.
      ASSERT_EQ(e["start"].is_null(), !event.start) << name;
      if (event.start) {
        EXPECT_EQ(e["start"].get<double>(), event.start->secondsSince1970) << name << " " << e["tzid"];
      }
    }
  }
  // Catches events we missed. The index would then lag behind, and later files would be skipped by
  // the name check instead of failing.
  EXPECT_EQ(index, expected.size());
}

TEST(ICalendar, BytesAreDecodedAndCapped) {
  // The single byte E9 is not valid UTF-8, so the decoder has to fall back to the older encoding
  // for the accent to come out right.
  std::string text = calendar("SUMMARY:Caf\xE9\r\n");  // Windows-1252
  auto parsed = parseBytes(text, text.size());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->events[0].summary, "Caf\u00E9");
  // The limit is inclusive and counts the bytes as received: the accented letter takes two bytes
  // once decoded, yet a limit of exactly the input size is accepted above. One byte less gives no
  // calendar at all, not a shortened one.
  EXPECT_FALSE(parseBytes(text, text.size() - 1));
}

}  // namespace
}  // namespace vb

// A calendar attachment (text/calendar, .ics).
#include "Fuzz/FuzzTarget.h"
#include "MailFormats/Preview/ICalendar.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vb::WorkMeter work("the calendar", size);
  try {
    vb::ICalendar::parse(vb::fuzz::text(data, size), 1 << 20, work, "Europe/Zurich");
  } catch (const vb::WorkMeter::Exhausted&) {
  }
  return 0;
}

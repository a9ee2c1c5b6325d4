// Date header values and zone tokens.
#include "Fuzz/FuzzTarget.h"
#include "MailCore/DateParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = vb::fuzz::text(data, size);
  if (auto date = vb::MailDate::parse(text)) vb::MailDate::format(*date, vb::MailDate::TimeZone::named("Europe/Zurich"));
  vb::MailDate::parseZone(text);
  return 0;
}

// A winmail.dat (TNEF) attachment.
#include "Fuzz/FuzzTarget.h"
#include "MailFormats/Outlook/TNEF.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vb::WorkMeter meter("winmail.dat", size);
  try {
    vb::TNEF::parse(vb::fuzz::text(data, size), meter);
  } catch (const vb::WorkMeter::Exhausted&) {
  }
  return 0;
}

// The MIME parser and header reader on a whole message.
#include "Fuzz/FuzzTarget.h"
#include "MailCore/Header.h"
#include "MailCore/MIMEParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vb::ByteView raw = vb::fuzz::text(data, size);
  vb::WorkMeter meter("the message", raw.size());
  try {
    vb::MIMEParser::parse(raw, meter);
  } catch (const vb::WorkMeter::Exhausted&) {
  }
  vb::HeaderSet::parse(raw);
  return 0;
}

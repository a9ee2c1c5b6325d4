// One response line of an IMAP server, as the client tokenises it.
#include "Fuzz/FuzzTarget.h"
#include "IMAPKit/IMAPResponse.h"
#include "IMAPKit/IMAPValues.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vb::WorkMeter work("the server", size);
  try {
    vb::IMAPResponse::parse(vb::fuzz::text(data, size), {}, work);
  } catch (const vb::IMAPError&) {
  } catch (const vb::WorkMeter::Exhausted&) {
  }
  return 0;
}

// One response line of an IMAP server, as the client tokenises it.
#include "Fuzz/FuzzTarget.h"
#include "IMAPKit/IMAPResponse.h"
#include "IMAPKit/IMAPValues.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    vb::IMAPResponse::parse(vb::fuzz::text(data, size), {});
  } catch (const vb::IMAPError&) {
  }
  return 0;
}

// Address lists of From, To, Cc and the like.
#include "Fuzz/FuzzTarget.h"
#include "MailCore/Address.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const vb::MailAddress& address : vb::AddressParser::parseList(vb::fuzz::text(data, size))) {
    address.domain();
    address.normalizedAddress();
    address.formatted();
  }
  return 0;
}

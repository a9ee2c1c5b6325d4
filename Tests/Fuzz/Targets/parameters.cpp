// Parameterised header values (Content-Type, Content-Disposition) with RFC 2231 parts.
#include "Fuzz/FuzzTarget.h"
#include "MailCore/ContentType.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (auto header = vb::ParameterizedHeader::parse(vb::fuzz::text(data, size))) {
    header->mediaType();
    header->subtype();
    header->name();
  }
  return 0;
}

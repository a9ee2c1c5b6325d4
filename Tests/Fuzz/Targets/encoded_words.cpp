// RFC 2047 encoded words and their Q and B decoders.
#include "Fuzz/FuzzTarget.h"
#include "MailCore/RFC2047.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = vb::fuzz::text(data, size);
  vb::RFC2047::decode(text);
  vb::RFC2047::decodeQEncoding(text);
  vb::Bytes decoded;
  vb::RFC2047::decodeBEncoding(text, decoded);
  return 0;
}

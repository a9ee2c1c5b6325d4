// Content-Transfer-Encoding values and the Base64 and quoted-printable decoders.
#include "Fuzz/FuzzTarget.h"
#include "MailCore/TransferEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [header, body] = vb::fuzz::splitFirstLine(vb::fuzz::text(data, size));
  vb::ContentTransferDecoder::decode(body, vb::transferEncodingFromHeader(header));
  vb::ContentTransferDecoder::decodeBase64(body);
  vb::ContentTransferDecoder::decodeQuotedPrintable(body);
  return 0;
}

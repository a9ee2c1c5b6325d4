#pragma once
// Content-Transfer-Encoding values and the codecs of the two encodings that change the
// bytes (base64 and quoted-printable). Decoders never fail: malformed input is decoded
// as far as the rules reach.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "Foundation/Bytes.h"
#include "Foundation/WorkMeter.h"

namespace vb {

enum class TransferEncoding { sevenBit, eightBit, binary, base64, quotedPrintable, unknown };

namespace transferencoding {
inline constexpr std::array<TransferEncoding, 6> allCases = {
    TransferEncoding::sevenBit, TransferEncoding::eightBit,        TransferEncoding::binary,
    TransferEncoding::base64,   TransferEncoding::quotedPrintable, TransferEncoding::unknown};
}

// "7bit", "8bit", "binary", "base64", "quoted-printable", "x-unknown".
std::string_view rawValue(TransferEncoding encoding);
// Whether decoding changes the bytes: base64 and quoted-printable do, every other encoding
// leaves them as they are.
constexpr bool isTransferEncoded(TransferEncoding encoding) {
  return encoding == TransferEncoding::base64 || encoding == TransferEncoding::quotedPrintable;
}
// Exactly one of the six texts, compared byte for byte ("Base64" is refused).
std::optional<TransferEncoding> transferEncodingFromRaw(std::string_view text);

// The project-wide spelling `vb::fromRaw<TransferEncoding>(text)`.
template <typename E>
std::optional<E> fromRaw(std::string_view text);
template <>
inline std::optional<TransferEncoding> fromRaw<TransferEncoding>(std::string_view text) {
  return transferEncodingFromRaw(text);
}

// The raw value of a Content-Transfer-Encoding field: absent or blank gives sevenBit,
// otherwise trimmed and lower-cased, and anything but the six texts gives unknown.
TransferEncoding transferEncodingFromHeader(const std::optional<std::string_view>& header);

struct ContentTransferDecoder {
  // base64 and quoted-printable are decoded; every other encoding returns the input.
  static Bytes decode(ByteView bytes, TransferEncoding encoding);
  // The same bytes, decoded in slices of about sliceBytes: each slice is charged twice its
  // length to the meter before it is decoded, so that a large body is given up (the
  // meter's budget, or its cancellation token) within one slice.
  static Bytes decode(ByteView bytes, TransferEncoding encoding, WorkMeter& meter);
  static constexpr std::size_t sliceBytes = std::size_t{1} << 20;
  // Skips bytes outside the alphabet (both the standard and the URL-safe one), stops at
  // the first "=", flushes a partial final group. Never fails.
  static Bytes decodeBase64(ByteView bytes);
  // RFC 2045 quoted-printable; malformed escapes stay as written. Never fails.
  static Bytes decodeQuotedPrintable(ByteView bytes);
  // Standard padded base64 cut into lines of lineLength characters, each ended by CR LF.
  // Throws std::invalid_argument when lineLength is below 1.
  static Bytes encodeBase64Wrapped(ByteView bytes, std::ptrdiff_t lineLength);
  // Standard padded base64 on one line.
  static std::string encodeBase64(ByteView bytes);
};

}  // namespace vb

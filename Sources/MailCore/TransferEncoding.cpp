#include "MailCore/TransferEncoding.h"

#include <algorithm>
#include <stdexcept>

#include "Foundation/Base64.h"
#include "Foundation/StrictBase64.h"
#include "Foundation/Unicode.h"

namespace vb {

std::string_view rawValue(TransferEncoding encoding) {
  switch (encoding) {
    case TransferEncoding::sevenBit: return "7bit";
    case TransferEncoding::eightBit: return "8bit";
    case TransferEncoding::binary: return "binary";
    case TransferEncoding::base64: return "base64";
    case TransferEncoding::quotedPrintable: return "quoted-printable";
    case TransferEncoding::unknown: return "x-unknown";
  }
  return "x-unknown";
}

std::optional<TransferEncoding> transferEncodingFromRaw(std::string_view text) {
  for (TransferEncoding e : transferencoding::allCases)
    if (rawValue(e) == text) return e;
  return std::nullopt;
}

TransferEncoding transferEncodingFromHeader(const std::optional<std::string_view>& header) {
  if (!header) return TransferEncoding::sevenBit;
  const std::string value = unicode::lowercased(unicode::trimmed(*header));
  if (value.empty()) return TransferEncoding::sevenBit;
  return transferEncodingFromRaw(value).value_or(TransferEncoding::unknown);
}

namespace {

int hexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

Bytes ContentTransferDecoder::decode(ByteView bytes, TransferEncoding encoding) {
  switch (encoding) {
    case TransferEncoding::base64: return decodeBase64(bytes);
    case TransferEncoding::quotedPrintable: return decodeQuotedPrintable(bytes);
    default: return Bytes(bytes);
  }
}

namespace {

bool isBase64Digit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
         c == '-' || c == '_';
}

// The end of the slice that starts at `from`: about sliceBytes on, where decoding may stop
// and start again with the same result. For base64, after whole groups of four digits;
// for quoted-printable, after a hard line break: an escape or a soft break never spans
// one, and the look past an encoded CR for the line break it stands before stops there.
std::size_t sliceEnd(ByteView bytes, TransferEncoding encoding, std::size_t from) {
  std::size_t to = from + std::min(bytes.size() - from, ContentTransferDecoder::sliceBytes);
  if (encoding == TransferEncoding::base64) {
    auto digits = static_cast<std::size_t>(std::count_if(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                                                         bytes.begin() + static_cast<std::ptrdiff_t>(to), isBase64Digit));
    while (digits % 4 != 0 && to < bytes.size())
      if (isBase64Digit(bytes[to++])) ++digits;
    return to;
  }
  const auto softBreakEnd = [&](std::size_t end) {
    return bytes[end - 2] == '=' || (bytes[end - 2] == '\r' && end >= 3 && bytes[end - 3] == '=');
  };
  for (; to < bytes.size(); ++to) {
    to = bytes.find('\n', to);
    if (to == ByteView::npos) return bytes.size();
    if (to == 0 || !softBreakEnd(to + 1)) return to + 1;
  }
  return bytes.size();
}

}  // namespace

Bytes ContentTransferDecoder::decode(ByteView bytes, TransferEncoding encoding, WorkMeter& meter) {
  if (!isTransferEncoded(encoding)) {
    meter.charge(2 * bytes.size());
    return Bytes(bytes);
  }
  // Base64 decoding ends at the first "=": nothing after it is read.
  if (encoding == TransferEncoding::base64)
    if (const std::size_t end = bytes.find('='); end != ByteView::npos) bytes = bytes.substr(0, end + 1);
  Bytes out;
  out.reserve(encoding == TransferEncoding::base64 ? bytes.size() / 4 * 3 + 3 : bytes.size());
  for (std::size_t from = 0; from < bytes.size();) {
    const std::size_t to = sliceEnd(bytes, encoding, from);
    meter.charge(2 * (to - from));
    out += decode(bytes.substr(from, to - from), encoding);
    from = to;
  }
  return out;
}

Bytes ContentTransferDecoder::decodeBase64(ByteView bytes) {
  return base64::decodeLenient(bytes, base64::Alphabet::standardAndURLSafe);
}

Bytes ContentTransferDecoder::decodeQuotedPrintable(ByteView b) {
  const std::size_t n = b.size();
  Bytes out;
  out.reserve(n);
  // Length of a soft line break ("=" CR LF or "=" LF) at i, or 0.
  auto softBreak = [&](std::size_t i) -> std::size_t {
    if (i >= n || b[i] != '=') return 0;
    if (i + 2 < n && b[i + 1] == '\r' && b[i + 2] == '\n') return 3;
    if (i + 1 < n && b[i + 1] == '\n') return 2;
    return 0;
  };
  std::size_t i = 0;
  while (i < n) {
    if (b[i] != '=') {
      out.push_back(b[i]);
      ++i;
      continue;
    }
    if (std::size_t soft = softBreak(i)) {
      i += soft;
      continue;
    }
    if (i + 2 >= n || hexValue(static_cast<unsigned char>(b[i + 1])) < 0 ||
        hexValue(static_cast<unsigned char>(b[i + 2])) < 0) {
      out.push_back('=');
      ++i;
      continue;
    }
    const auto v = static_cast<char>(16 * hexValue(static_cast<unsigned char>(b[i + 1])) +
                                     hexValue(static_cast<unsigned char>(b[i + 2])));
    i += 3;
    if (v == '\r') {
      // An encoded CR right before a hard line break (across soft breaks) is dropped:
      // the line break itself carries the CR LF.
      std::size_t j = i;
      while (std::size_t soft = softBreak(j)) j += soft;
      const bool hardBreak = j < n && (b[j] == '\n' || (b[j] == '\r' && j + 1 < n && b[j + 1] == '\n'));
      if (hardBreak) continue;
    }
    out.push_back(v);
  }
  return out;
}

std::string ContentTransferDecoder::encodeBase64(ByteView bytes) { return strictbase64::encode(bytes); }

Bytes ContentTransferDecoder::encodeBase64Wrapped(ByteView bytes, std::ptrdiff_t lineLength) {
  if (lineLength < 1) throw std::invalid_argument("base64 line length must be at least 1");
  const std::string encoded = encodeBase64(bytes);
  if (encoded.empty()) return {};
  const auto length = static_cast<std::size_t>(lineLength);
  Bytes out;
  out.reserve(encoded.size() + (encoded.size() / length + 1) * 2);
  for (std::size_t pos = 0; pos < encoded.size(); pos += length) {
    out.append(encoded, pos, length);
    out += "\r\n";
  }
  return out;
}

}  // namespace vb

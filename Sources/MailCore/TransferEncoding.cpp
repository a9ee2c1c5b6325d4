#include "MailCore/TransferEncoding.h"

#include <stdexcept>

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

constexpr unsigned char notBase64 = 255;

// Standard alphabet plus the URL-safe "-" and "_", so both decode and may be mixed.
struct Base64Values {
  unsigned char value[256];
  constexpr Base64Values() : value{} {
    for (unsigned char& v : value) v = notBase64;
    constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(alphabet[i])] = static_cast<unsigned char>(i);
    value[static_cast<unsigned char>('-')] = 62;
    value[static_cast<unsigned char>('_')] = 63;
  }
};
// Made at compile time: nothing to initialise at run time, nothing to race on.
constexpr Base64Values base64Values;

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

Bytes ContentTransferDecoder::decodeBase64(ByteView bytes) {
  const std::size_t n = bytes.size();
  if (n == 0 || bytes[0] == '=') return {};
  Bytes out(n / 4 * 3 + 3, '\0');
  std::size_t written = 0;
  std::uint32_t bits = 0;
  int k = 0;
  for (unsigned char c : bytes) {
    if (c == '=') break;  // everything after the first "=" is ignored
    const unsigned char v = base64Values.value[c];
    if (v == notBase64) continue;
    bits = (bits << 6) | v;
    if (++k == 4) {
      out[written++] = static_cast<char>((bits >> 16) & 0xFF);
      out[written++] = static_cast<char>((bits >> 8) & 0xFF);
      out[written++] = static_cast<char>(bits & 0xFF);
      bits = 0;
      k = 0;
    }
  }
  if (k == 3) {
    out[written++] = static_cast<char>((bits >> 10) & 0xFF);
    out[written++] = static_cast<char>((bits >> 2) & 0xFF);
  } else if (k == 2) {
    out[written++] = static_cast<char>((bits >> 4) & 0xFF);
  }
  out.resize(written);
  return out;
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

std::string ContentTransferDecoder::encodeBase64(ByteView bytes) {
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t v = (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16) |
                            (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8) |
                            static_cast<unsigned char>(bytes[i + 2]);
    out.push_back(alphabet[(v >> 18) & 63]);
    out.push_back(alphabet[(v >> 12) & 63]);
    out.push_back(alphabet[(v >> 6) & 63]);
    out.push_back(alphabet[v & 63]);
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    std::uint32_t v = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (rest == 2) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    out.push_back(alphabet[(v >> 18) & 63]);
    out.push_back(alphabet[(v >> 12) & 63]);
    out.push_back(rest == 2 ? alphabet[(v >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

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

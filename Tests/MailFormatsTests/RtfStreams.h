#pragma once
// Compressed RTF streams made by hand for the tests: a header, and LZFu payloads of
// literals only (eight literals after each zero control byte) closed by the end marker.
#include <cstdint>
#include <string>

#include "Foundation/Bytes.h"

namespace vb::testing {

// The CRC of MS-OXRTFCP: the CRC-32 polynomial, starting from 0, without final inversion.
inline std::uint32_t rtfCRC(ByteView payload) {
  std::uint32_t crc = 0;
  for (unsigned char byte : payload) {
    crc ^= byte;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc;
}

inline Bytes rtfHeader(std::uint32_t rawSize, const std::string& type, ByteView payload = {}) {
  Bytes out;
  appendLE32(out, static_cast<std::uint32_t>(payload.size() + 12));
  appendLE32(out, rawSize);
  out += type;
  appendLE32(out, type == "LZFu" ? rtfCRC(payload) : 0);
  return out;
}

inline Bytes lzfuLiterals(const std::string& rtf, bool endMarker = true) {
  Bytes payload;
  std::size_t i = 0;
  std::uint32_t write = 207;
  while (i < rtf.size() || endMarker) {
    const std::size_t literals = std::min<std::size_t>(8, rtf.size() - i);
    const bool marker = endMarker && literals < 8;
    payload.push_back(static_cast<char>(marker ? 1u << literals : 0));
    payload += rtf.substr(i, literals);
    i += literals;
    write = (write + static_cast<std::uint32_t>(literals)) % 4096;
    if (marker) {
      payload.push_back(static_cast<char>((write << 4) >> 8));
      payload.push_back(static_cast<char>((write << 4) & 0xF0));
      break;
    }
    if (!endMarker && i >= rtf.size()) break;
  }
  return rtfHeader(static_cast<std::uint32_t>(rtf.size()), "LZFu", payload) + payload;
}

// Item bodies kept only as RTF: one that encapsulates the HTML "<p>Hi</p>" between line
// breaks and RTF-only text, and one of plain text ("Hello", an empty line, "World").
inline const std::string rtfWithHTML =
    "{\\rtf1\\ansi\\fromhtml1 \\par {\\*\\htmltag <p>}\\htmlrtf RTF only\\htmlrtf0 Hi{\\*\\htmltag </p>}\\par }";
inline const std::string rtfWithText = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello\\par\\par\\par World\\par }";

}  // namespace vb::testing

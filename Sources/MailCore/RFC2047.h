#pragma once
// Encoded words of header fields (RFC 2047): "=?charset?B?...?=" and "=?charset?Q?...?=".
// Decoding is lenient and never fails: what cannot be read is copied through as written.
#include <string>
#include <string_view>

#include "Foundation/Bytes.h"

namespace vb {

struct RFC2047 {
  // Decodes every well-formed encoded word, drops the white space between adjacent
  // words, and trims the result. Adjacent words of one charset are read as one run of
  // bytes (Charset::decodeJoined), so a character split across two words comes out whole.
  static std::string decode(std::string_view value);
  // The value unchanged when every scalar lies in 0x20…0x7F, else one "=?UTF-8?B?…?="
  // word (never folded or split).
  static std::string encodeIfNeeded(std::string_view value);
  // The bytes of a Q word's encoded text ("_" is a space, "=XX" a byte).
  static Bytes decodeQEncoding(std::string_view encoded);
  // The bytes of a B word's encoded text, or nullopt when it is not well-formed base64.
  // White space is removed and a missing pad is supplied first (one stray character
  // beyond a group of four is dropped); characters outside the standard alphabet are
  // then skipped. What remains must be whole groups of four with "=" only as the one or
  // two last characters: a "=" before the end, three "=", or a count that is not a
  // multiple of four makes the word fail, and it is then copied through as written.
  static bool decodeBEncoding(std::string_view encoded, Bytes& out);
};

}  // namespace vb

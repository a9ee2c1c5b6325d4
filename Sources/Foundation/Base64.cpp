#include "Foundation/Base64.h"

#include <array>
#include <cstdint>

namespace vb::base64 {
namespace {

constexpr char alphabetCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Values 0–63 are digits; the two flags are above them, so that one OR over a group of
// four tells whether the group is plain digits.
constexpr std::uint8_t skipped = 0x40;
constexpr std::uint8_t stop = 0x80;

using ValueTable = std::array<std::uint8_t, 256>;

constexpr ValueTable makeTable(bool urlSafe) {
  ValueTable table{};
  for (auto& v : table) v = skipped;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabetCharacters[i])] = static_cast<std::uint8_t>(i);
  if (urlSafe) {
    table['-'] = 62;
    table['_'] = 63;
  }
  table['='] = stop;
  return table;
}
constexpr ValueTable standardValues = makeTable(false);
constexpr ValueTable extendedValues = makeTable(true);

void putTriple(char* out, std::uint32_t v) {
  out[0] = static_cast<char>((v >> 16) & 0xFF);
  out[1] = static_cast<char>((v >> 8) & 0xFF);
  out[2] = static_cast<char>(v & 0xFF);
}

}  // namespace

void encodeInto(ByteView bytes, char* out) {
  const auto* in = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  for (; i + 3 <= n; i += 3, out += 4) {
    const std::uint32_t v = (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) | in[i + 2];
    out[0] = alphabetCharacters[(v >> 18) & 63];
    out[1] = alphabetCharacters[(v >> 12) & 63];
    out[2] = alphabetCharacters[(v >> 6) & 63];
    out[3] = alphabetCharacters[v & 63];
  }
  const std::size_t rest = n - i;
  if (rest == 0) return;
  std::uint32_t v = std::uint32_t{in[i]} << 16;
  if (rest == 2) v |= std::uint32_t{in[i + 1]} << 8;
  out[0] = alphabetCharacters[(v >> 18) & 63];
  out[1] = alphabetCharacters[(v >> 12) & 63];
  out[2] = rest == 2 ? alphabetCharacters[(v >> 6) & 63] : '=';
  out[3] = '=';
}

Bytes decodeLenient(ByteView text, Alphabet alphabet) {
  const ValueTable& values = alphabet == Alphabet::standard ? standardValues : extendedValues;
  const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto* const end = p + text.size();
  Bytes out;
  out.reserve(text.size() / 4 * 3 + 3);
  // Bytes are gathered in a small buffer and appended from there: sizing the result up
  // front would first fill it with zeros, which costs as much as the decoding.
  std::array<char, 3072> staged;
  char* const stagedEnd = staged.data() + staged.size();
  char* o = staged.data();
  std::uint32_t acc = 0;
  int count = 0;
  while (p < end) {
    if (stagedEnd - o < 3) {
      out.append(staged.data(), static_cast<std::size_t>(o - staged.data()));
      o = staged.data();
    }
    // Between groups, whole groups of four digits are the common case: a line of a
    // mail body holds nothing else up to its line break.
    if (count == 0) {
      while (end - p >= 4 && stagedEnd - o >= 3) {
        const std::uint32_t a = values[p[0]], b = values[p[1]], c = values[p[2]], d = values[p[3]];
        if ((a | b | c | d) & (skipped | stop)) break;
        putTriple(o, (a << 18) | (b << 12) | (c << 6) | d);
        o += 3;
        p += 4;
      }
      if (p == end || stagedEnd - o < 3) continue;
    }
    const std::uint8_t v = values[*p++];
    if (v == stop) break;
    if (v == skipped) continue;
    acc = (acc << 6) | v;
    if (++count == 4) {
      putTriple(o, acc);
      o += 3;
      acc = 0;
      count = 0;
    }
  }
  if (stagedEnd - o < 2) {
    out.append(staged.data(), static_cast<std::size_t>(o - staged.data()));
    o = staged.data();
  }
  if (count == 2) {
    *o++ = static_cast<char>((acc >> 4) & 0xFF);
  } else if (count == 3) {
    *o++ = static_cast<char>((acc >> 10) & 0xFF);
    *o++ = static_cast<char>((acc >> 2) & 0xFF);
  }
  out.append(staged.data(), static_cast<std::size_t>(o - staged.data()));
  return out;
}

}  // namespace vb::base64

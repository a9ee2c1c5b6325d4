#include "IMAPKit/ModifiedUTF7.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "Foundation/Unicode.h"

namespace vb::ModifiedUTF7 {

namespace {

void flush(std::vector<std::uint16_t>& pending, std::string& out) {
  if (pending.empty()) return;
  out += '&';
  std::uint32_t bits = 0;
  int count = 0;
  for (std::uint16_t unit : pending) {
    bits = (bits << 16) | unit;
    count += 16;
    while (count >= 6) {
      count -= 6;
      out += base64Alphabet[(bits >> count) & 0x3F];
    }
    bits &= (1u << count) - 1;
  }
  if (count > 0) out += base64Alphabet[(bits << (6 - count)) & 0x3F];
  out += '-';
  pending.clear();
}

std::string fromUTF16(const std::vector<std::uint16_t>& units) {
  std::string out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    std::uint16_t unit = units[i];
    char32_t scalar = unit;
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      scalar = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00);
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      scalar = 0xFFFD;
    }
    out += unicode::encodeUTF8(scalar);
  }
  return out;
}

// The text a Base64 run stands for, or none when it holds a sign outside the alphabet.
std::optional<std::string> decodeBase64Run(const std::vector<std::string_view>& run) {
  std::vector<std::uint16_t> units;
  std::uint32_t bits = 0;
  int count = 0;
  for (std::string_view c : run) {
    std::size_t value = c.size() == 1 ? base64Alphabet.find(c[0]) : std::string_view::npos;
    if (value == std::string_view::npos) return std::nullopt;
    bits = (bits << 6) | static_cast<std::uint32_t>(value);
    count += 6;
    if (count >= 16) {
      count -= 16;
      units.push_back(static_cast<std::uint16_t>(bits >> count));
      bits &= (1u << count) - 1;
    }
  }
  return fromUTF16(units);
}

}  // namespace

std::string encode(std::string_view text) {
  std::string out;
  std::vector<std::uint16_t> pending;
  for (char32_t scalar : unicode::decodeUTF8(text)) {
    if (scalar == U'&') {
      flush(pending, out);
      out += "&-";
    } else if (scalar >= 0x20 && scalar <= 0x7E) {
      flush(pending, out);
      out += static_cast<char>(scalar);
    } else if (scalar > 0xFFFF) {
      char32_t v = scalar - 0x10000;
      pending.push_back(static_cast<std::uint16_t>(0xD800 + (v >> 10)));
      pending.push_back(static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF)));
    } else {
      pending.push_back(static_cast<std::uint16_t>(scalar));
    }
  }
  flush(pending, out);
  return out;
}

std::string decode(std::string_view wire) {
  if (wire.find('&') == std::string_view::npos) return std::string(wire);
  auto characters = unicode::characterViews(wire);
  std::string out;
  std::size_t i = 0;
  while (i < characters.size()) {
    if (characters[i] != "&") {
      out += characters[i++];
      continue;
    }
    if (i + 1 < characters.size() && characters[i + 1] == "-") {
      out += '&';
      i += 2;
      continue;
    }
    std::size_t end = i + 1;
    while (end < characters.size() && characters[end] != "-") ++end;
    std::vector<std::string_view> run(characters.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                      characters.begin() + static_cast<std::ptrdiff_t>(end));
    if (auto text = decodeBase64Run(run)) {
      out += *text;
    } else {
      out += '&';
      for (std::string_view c : run) out += c;
    }
    i = end < characters.size() ? end + 1 : end;
  }
  return out;
}

std::string textOf(std::string_view wire) {
  std::string text = decode(wire);
  if (encode(text) == wire) return text;
  return unicode::repairUTF8(wire);
}

}  // namespace vb::ModifiedUTF7

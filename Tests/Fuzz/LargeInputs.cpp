#include "LargeInputs.h"

#include <cstddef>
#include <cstdint>

namespace vb::fuzz {

namespace {

constexpr std::size_t target = 64 * 1024;

std::string repeated(const std::string& unit, std::size_t bytes = target) {
  std::string out;
  out.reserve(bytes + unit.size());
  while (out.size() < bytes) out += unit;
  return out;
}

// A DER SEQUENCE inside a SEQUENCE …, each with a definite two-byte length.
// SEQUENCEs each holding the next, around a NULL. Written outside in: prepending each
// header to the whole would copy the input once per level.
std::string derNesting() {
  std::vector<std::size_t> innerSizes;
  for (std::size_t n = 2; n + 4 < target; n += 4) innerSizes.push_back(n);
  std::string out;
  for (auto n = innerSizes.rbegin(); n != innerSizes.rend(); ++n)
    out += {'\x30', '\x82', static_cast<char>(*n >> 8), static_cast<char>(*n & 0xFF)};
  return out + std::string("\x05\x00", 2);
}

std::string manyKeys() {
  std::string out = "{";
  for (int i = 0; out.size() < target; ++i) out += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
  return out + "}";
}

}  // namespace

std::vector<std::pair<std::string, std::string>> largeInputs() {
  const std::size_t half = target / 2;
  return {
      {"json-array-nesting",
       "{\"archiveID\":\"x\",\"unknown\":" + std::string(half - 20, '[') + std::string(half - 20, ']') + ",\"k\":1}"},
      {"json-object-nesting", repeated("{\"a\":", half) + "1" + std::string(half / 5, '}')},
      {"json-many-keys", manyKeys()},
      {"json-long-string", "{\"id\":\"" + std::string(target, 'a') + "\"}"},
      {"digits", std::string(target, '1')},
      {"letters", std::string(target, 'A')},
      {"spaces", std::string(target, ' ')},
      {"line-feeds", std::string(target, '\n')},
      {"crlf", repeated("\r\n")},
      {"nul", std::string(target, '\0')},
      {"high-bytes", std::string(target, '\xFF')},
      {"quotes", std::string(target, '"')},
      {"backslashes", std::string(target, '\\')},
      {"equals", std::string(target, '=')},
      {"parentheses", std::string(target, '(')},
      {"angle-brackets", std::string(target, '<')},
      {"html-nesting", repeated("<div><a href=\"x\">")},
      {"html-comment", "<!--" + std::string(target, '-')},
      {"encoded-words", repeated("=?utf-8?q?a=C3=A9?= ")},
      {"parameters", "text/plain" + repeated("; a*0*=utf-8''%41")},
      {"addresses", repeated("a <b@c>, ")},
      {"address-groups", repeated("g: a@b, ")},
      {"headers", repeated("Subject: x\r\n") + "\r\nbody"},
      {"folded-header", "Subject: x" + repeated("\r\n y") + "\r\n\r\n"},
      {"mime-nesting", repeated("Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n")},
      {"mbox-from-lines", repeated("From a@b Sat Jan  1 00:00:00 2000\n")},
      {"quoted-from-lines", "From a@b Sat Jan  1 00:00:00 2000\n" + repeated(">>>>From x\n")},
      {"der-nesting", derNesting()},
      {"tab-separated", repeated("\t")},
  };
}

}  // namespace vb::fuzz

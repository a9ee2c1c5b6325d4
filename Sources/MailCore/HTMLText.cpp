#include "MailCore/HTMLText.h"

#include <unicode/uchar.h>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Foundation/Unicode.h"

namespace vb::HTMLText {

namespace {

// Built once, thread-safely, on first use; read-only afterwards.
const std::unordered_set<std::string_view>& blockTags() {
  static const std::unordered_set<std::string_view> tags = {
      "p",  "div", "br", "tr",    "li",         "h1",      "h2",      "h3",     "h4",
      "h5", "h6",  "table", "blockquote", "section", "article", "header", "footer", "pre"};
  return tags;
}

const std::unordered_set<std::string_view>& droppedTags() {
  static const std::unordered_set<std::string_view> tags = {"script", "style", "head", "title", "noscript", "svg"};
  return tags;
}

const std::unordered_map<std::string_view, std::string_view>& namedEntities() {
  static const std::unordered_map<std::string_view, std::string_view> entities = {
      {"amp", "&"},          {"lt", "<"},           {"gt", ">"},           {"quot", "\""},
      {"apos", "'"},         {"nbsp", "\u00A0"},    {"auml", "\u00E4"},    {"ouml", "\u00F6"},
      {"uuml", "\u00FC"},    {"Auml", "\u00C4"},    {"Ouml", "\u00D6"},    {"Uuml", "\u00DC"},
      {"szlig", "\u00DF"},   {"eacute", "\u00E9"},  {"egrave", "\u00E8"},  {"agrave", "\u00E0"},
      {"ccedil", "\u00E7"},  {"hellip", "\u2026"},  {"mdash", "\u2014"},   {"ndash", "\u2013"},
      {"rsquo", "'"},        {"lsquo", "'"},        {"ldquo", "\u201C"},   {"rdquo", "\u201D"},
      {"euro", "\u20AC"},    {"pound", "\u00A3"},   {"copy", "\u00A9"},    {"reg", "\u00AE"},
      {"trade", "\u2122"},   {"middot", "\u00B7"},  {"bull", "\u2022"},    {"deg", "\u00B0"},
  };
  return entities;
}

// A character whose first scalar has the White_Space property.
bool isWhiteSpaceCharacter(std::string_view character) {
  std::u32string scalars = unicode::decodeUTF8(character.substr(0, 4));
  return !scalars.empty() && unicode::isWhiteSpace(scalars.front());
}

std::string tagNameOf(const std::vector<std::string_view>& chars) {
  std::size_t i = 0;
  if (i < chars.size() && chars[i] == "/") ++i;
  if (i == chars.size()) return {};
  std::string name;
  for (; i < chars.size(); ++i) {
    const std::string_view c = chars[i];
    if (c == "/" || c == ">" || isWhiteSpaceCharacter(c)) break;
    name += c;
  }
  return unicode::lowercased(name);
}

// An output ends with an LF character only when its last byte is an LF that is not
// the second half of a CR LF pair.
bool endsWithLF(const std::string& out) {
  return !out.empty() && out.back() == '\n' && (out.size() < 2 || out[out.size() - 2] != '\r');
}

// A numeric reference's digits as an unsigned 32-bit value: one or more digits in the
// radix, an optional leading "+", a leading "-" only before zero.
std::optional<std::uint32_t> parseReferenceNumber(std::string_view text, unsigned radix) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (radix == 16 && c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (radix == 16 && c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    if (digit >= radix) return std::nullopt;
    value = value * radix + digit;
    if (value > UINT32_MAX) return std::nullopt;
  }
  if (negative && value != 0) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

// The replacement of one reference name (the text between "&" and ";"), if it is one.
std::optional<std::string> resolveReference(std::string_view name) {
  if (!name.empty() && name.front() == '#') {
    std::string_view rest = name.substr(1);
    unsigned radix = 10;
    if (!rest.empty() && (rest.front() == 'x' || rest.front() == 'X')) {
      radix = 16;
      rest.remove_prefix(1);
    }
    const auto value = parseReferenceNumber(rest, radix);
    if (!value || *value > 0x10FFFF || (*value >= 0xD800 && *value <= 0xDFFF)) return std::nullopt;
    return unicode::encodeUTF8(static_cast<char32_t>(*value));
  }
  const auto& table = namedEntities();
  if (auto it = table.find(name); it != table.end()) return std::string(it->second);
  return std::nullopt;
}

}  // namespace

std::string tagName(std::string_view tagText) { return tagNameOf(unicode::characterViews(tagText)); }

std::string strip(std::string_view html) {
  std::string out;
  out.reserve(html.size() / 2);
  std::optional<std::string> skipping;
  std::optional<std::size_t> tagStart;  // offset of the "<" of the tag being read

  auto handleTag = [&](std::string_view tagText) {
    const std::vector<std::string_view> chars = unicode::characterViews(tagText);
    const std::string name = tagNameOf(chars);
    const bool closing = !chars.empty() && chars.front() == "/";
    if (skipping) {
      if (closing && name == *skipping) skipping.reset();
      return;
    }
    if (!closing && droppedTags().count(name)) {
      const bool selfClosing = !chars.empty() && chars.back() == "/";
      if (!selfClosing) skipping = name;
      return;
    }
    if (blockTags().count(name)) {
      if (!endsWithLF(out)) out.push_back('\n');
    }
  };

  unicode::forEachCharacterView(html, [&](std::string_view c) {
    const auto offset = static_cast<std::size_t>(c.data() - html.data());
    if (tagStart) {
      if (c == ">") {
        handleTag(html.substr(*tagStart + 1, offset - *tagStart - 1));
        tagStart.reset();
      }
    } else if (c == "<") {
      tagStart = offset;
    } else if (!skipping) {
      out += c;
    }
    return true;
  });
  // A "<" that no ">" follows is text, kept exactly as written.
  if (tagStart && !skipping) out += html.substr(*tagStart);

  return collapse(decodeEntities(out));
}

std::string decodeEntities(std::string_view text) {
  if (text.find('&') == std::string_view::npos) return std::string(text);
  const std::vector<std::string_view> chars = unicode::characterViews(text);
  std::string out;
  out.reserve(text.size());
  constexpr std::size_t window = 12;  // "&", at most ten name characters, ";"
  for (std::size_t i = 0; i < chars.size();) {
    if (chars[i] != "&") {
      out += chars[i++];
      continue;
    }
    std::optional<std::size_t> semicolon;
    for (std::size_t j = i + 1; j < chars.size() && j < i + window; ++j)
      if (chars[j] == ";") {
        semicolon = j;
        break;
      }
    std::optional<std::string> replacement;
    if (semicolon) {
      const char* begin = chars[i + 1].data();
      const char* end = chars[*semicolon].data();
      replacement = resolveReference(std::string_view(begin, static_cast<std::size_t>(end - begin)));
    }
    if (replacement) {
      out += *replacement;
      i = *semicolon + 1;
    } else {
      out += "&";
      ++i;
    }
  }
  return out;
}

std::string collapse(std::string_view text) {
  std::vector<std::string> lines;
  auto addLine = [&](std::string_view raw) {
    std::string line;
    line.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '\xC2' && i + 1 < raw.size() && raw[i + 1] == '\xA0') {
        line.push_back(' ');
        ++i;
      } else {
        line.push_back(raw[i]);
      }
    }
    line = unicode::trimmed(line);
    if (!line.empty() || lines.empty() || !lines.back().empty()) lines.push_back(std::move(line));
  };
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The LF of a CR LF pair belongs to one character with the CR and does not split.
    if (text[i] == '\n' && !(i > 0 && text[i - 1] == '\r')) {
      addLine(text.substr(start, i - start));
      start = i + 1;
    }
  }
  addLine(text.substr(start));

  std::size_t first = 0, last = lines.size();
  while (first < last && lines[first].empty()) ++first;
  while (last > first && lines[last - 1].empty()) --last;
  std::string out;
  for (std::size_t i = first; i < last; ++i) {
    if (i > first) out.push_back('\n');
    out += lines[i];
  }
  return out;
}

std::string escape(std::string_view text, Apostrophe apostrophe) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'':
        if (apostrophe == Apostrophe::escaped) {
          out += "&#39;";
          break;
        }
        [[fallthrough]];
      default: out.push_back(c);
    }
  }
  return out;
}

}  // namespace vb::HTMLText

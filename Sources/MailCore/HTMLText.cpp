#include "MailCore/HTMLText.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include "Foundation/Unicode.h"
#include "Foundation/WorkMeter.h"
#include "MailCore/HTMLEntityTable.h"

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

// The character of a numeric reference (the text between "&" and ";", "#" first), if it
// is one.
std::optional<std::string> numericReference(std::string_view name) {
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

// A named reference that begins at chars[at] (just after its "&"): how many characters it
// takes and its text. The longest name wins, as in an HTML parser: «&notit;» is «¬it;».
struct NamedMatch {
  std::size_t length;
  std::string_view text;
};
using NamedLookup = std::optional<NamedMatch> (*)(const std::vector<std::string_view>&, std::size_t);

std::optional<NamedMatch> htmlReference(const std::vector<std::string_view>& chars, std::size_t at) {
  constexpr std::size_t longestName = 33;  // "CounterClockwiseContourIntegral;"
  std::string name;
  for (std::size_t i = at; i < chars.size() && name.size() < longestName; ++i) {
    const std::string_view c = chars[i];
    // A letter followed by a combining mark is a character of its own, and no name's.
    if (c.size() != 1 || !(std::isalnum(static_cast<unsigned char>(c[0])) || c[0] == ';')) break;
    name += c[0];
    if (c[0] == ';') break;
  }
  for (std::size_t length = name.size(); length > 0; --length) {
    const std::string_view candidate(name.data(), length);
    const auto it = std::lower_bound(namedReferences.begin(), namedReferences.end(), candidate,
                                     [](const NamedReference& r, std::string_view n) { return r.name < n; });
    if (it != namedReferences.end() && it->name == candidate) return NamedMatch{length, it->text};
  }
  return std::nullopt;
}

// XML knows five names, each with its ";".
std::optional<NamedMatch> xmlReference(const std::vector<std::string_view>& chars, std::size_t at) {
  static constexpr std::pair<std::string_view, std::string_view> names[] = {
      {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}};
  for (const auto& [name, text] : names) {
    if (at + name.size() >= chars.size() || chars[at + name.size()] != ";") continue;
    bool same = true;
    for (std::size_t k = 0; k < name.size() && same; ++k) same = chars[at + k] == name.substr(k, 1);
    if (same) return NamedMatch{name.size() + 1, text};
  }
  return std::nullopt;
}

std::string decodeReferences(std::string_view text, NamedLookup named) {
  if (text.find('&') == std::string_view::npos) return std::string(text);
  const std::vector<std::string_view> chars = unicode::characterViews(text);
  std::string out;
  out.reserve(text.size());
  constexpr std::size_t numericWindow = 12;  // "&#", at most nine digits or "x" and digits, ";"
  for (std::size_t i = 0; i < chars.size();) {
    if (chars[i] != "&") {
      out += chars[i++];
      continue;
    }
    if (i + 1 < chars.size() && chars[i + 1] == "#") {
      std::optional<std::string> character;
      std::size_t semicolon = i + 2;
      while (semicolon < chars.size() && semicolon < i + numericWindow && chars[semicolon] != ";") ++semicolon;
      if (semicolon < chars.size() && semicolon < i + numericWindow) {
        const char* begin = chars[i + 1].data();
        const char* end = chars[semicolon].data();
        character = numericReference(std::string_view(begin, static_cast<std::size_t>(end - begin)));
      }
      if (character) {
        out += *character;
        i = semicolon + 1;
        continue;
      }
    } else if (std::optional<NamedMatch> match = named(chars, i + 1)) {
      out += match->text;
      i += 1 + match->length;
      continue;
    }
    out += "&";
    ++i;
  }
  return out;
}

}  // namespace

std::string tagName(std::string_view tagText) { return tagNameOf(unicode::characterViews(tagText)); }

namespace {

// What is read between two looks at the cancellation.
constexpr std::size_t stripSlice = std::size_t{1} << 20;

std::string collapseLooking(std::string_view text, WorkMeter* meter);

std::string stripLooking(std::string_view html, WorkMeter* meter) {
  std::string out;
  // Never longer than the document (a tag gives at most one line end): room for that much
  // at once, so that a long text is never copied in one go part-way.
  out.reserve(html.size());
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

  std::size_t nextLook = stripSlice;
  unicode::forEachCharacterView(html, [&](std::string_view c) {
    const auto offset = static_cast<std::size_t>(c.data() - html.data());
    if (meter && offset >= nextLook) {
      meter->charge(0);
      nextLook = offset + stripSlice;
    }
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
  if (!meter) return collapse(decodeEntities(out));
  // In slices that end after a line feed no carriage return precedes: a character of its
  // own, which no reference reaches across.
  std::string decoded;
  decoded.reserve(out.size());
  for (std::size_t from = 0; from < out.size();) {
    meter->charge(0);
    std::size_t end = out.find('\n', std::min(out.size(), from + stripSlice));
    while (end != std::string::npos && end > 0 && out[end - 1] == '\r') end = out.find('\n', end + 1);
    end = end == std::string::npos ? out.size() : end + 1;
    decoded += decodeEntities(std::string_view(out).substr(from, end - from));
    from = end;
  }
  return collapseLooking(decoded, meter);
}

}  // namespace

std::string strip(std::string_view html) { return stripLooking(html, nullptr); }

std::string strip(std::string_view html, WorkMeter& meter) { return stripLooking(html, &meter); }

std::string decodeEntities(std::string_view text) { return decodeReferences(text, htmlReference); }

std::string decodeXMLEntities(std::string_view text) { return decodeReferences(text, xmlReference); }

std::string collapse(std::string_view text) { return collapseLooking(text, nullptr); }

namespace {

std::string collapseLooking(std::string_view text, WorkMeter* meter) {
  // Room for every line and for the text at once: a long text is never moved in one go
  // part-way.
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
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
  std::size_t nextLook = stripSlice;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (meter && i >= nextLook) {
      meter->charge(0);
      nextLook = i + stripSlice;
    }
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
  out.reserve(text.size());
  nextLook = stripSlice;
  for (std::size_t i = first; i < last; ++i) {
    if (meter && out.size() >= nextLook) {
      meter->charge(0);
      nextLook = out.size() + stripSlice;
    }
    if (i > first) out.push_back('\n');
    out += lines[i];
  }
  return out;
}

}  // namespace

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

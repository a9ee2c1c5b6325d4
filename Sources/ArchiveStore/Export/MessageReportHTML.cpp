// Message HTML made ready for paper: nothing in it may load from elsewhere.
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "ArchiveStore/Export/MessageReport.h"
#include "Foundation/Unicode.h"
#include "MailCore/HTMLPattern.h"
#include "MailCore/HeldBackLinks.h"
#include "MailCore/RemoteContent.h"

namespace vb {

namespace {

constexpr std::array<const char*, 10> fetchingElements{"link",  "base",  "script", "iframe", "frame",
                                                       "object", "embed", "source", "video",  "audio"};
constexpr std::array<const char*, 11> fetchingAttributes{"src",      "srcset", "poster", "background",
                                                         "data",     "xlink:href", "lowsrc", "dynsrc",
                                                         "usemap",   "profile", "codebase"};
// Removal passes; the last one leaves a blank where a tag stood, so that no remains of
// nested tags can join into a new one.
constexpr int elementPasses = 8;

// A dimension of a picture tag (width or height), in whole pixels from 1 to 9,999.
std::optional<int> pixels(const HTMLPattern& pattern, std::string_view tag) {
  const std::optional<HTMLPattern::Match> match = pattern.find(tag);
  if (!match) return std::nullopt;
  std::string digits;
  for (char c : tag.substr(match->begin, match->end - match->begin))
    if (c >= '0' && c <= '9') digits += c;
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size() || value < 1 || value > 9999) return std::nullopt;
  return value;
}

// Pictures whose source is gone keep the box the message declared for them, as an inline
// style (the page's own rules would otherwise let them collapse or grow).
std::string framedWhereTheSourceIsGone(std::string_view html) {
  static const HTMLPattern picture(R"re(<img\b[^>]*>)re");
  static const HTMLPattern source(R"re(\ssrc\s*=)re");
  static const HTMLPattern styleAttribute(R"re(style\s*=\s*")re");
  static const HTMLPattern widthAttribute(R"re(\swidth\s*=\s*["']?\d+(px)?["']?)re");
  static const HTMLPattern heightAttribute(R"re(\sheight\s*=\s*["']?\d+(px)?["']?)re");
  return picture.replacing(html, [&](const HTMLPattern::Match& match) {
    const std::string tag(html.substr(match.begin, match.end - match.begin));
    if (source.find(tag)) return tag;
    const std::optional<int> width = pixels(widthAttribute, tag), height = pixels(heightAttribute, tag);
    if (!width || !height) return tag;
    const std::string style = "width:" + std::to_string(*width) + "px;height:" +
                              std::to_string(*height <= 64 ? *height : 16) + "px;";
    if (const std::optional<HTMLPattern::Match> styled = styleAttribute.find(tag))
      return tag.substr(0, styled->end) + style + tag.substr(styled->end);
    return "<img style=\"" + style + "\"" + tag.substr(4);
  });
}


bool isURLSpace(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// A reference as a browser reads it: character references decoded, white space and
// control characters (which URL parsers drop) gone, lower case.
std::string asRead(std::string_view value, bool decodesCharacterReferences) {
  const std::string decoded =
      decodesCharacterReferences ? RemoteContentScanner::decodingCharacterReferences(value) : std::string(value);
  std::string out;
  for (char c : decoded)
    if (!isURLSpace(c)) out += unicode::asciiLower(c);
  return out;
}

// A value that stays: the message's own pictures (cid:), data carried inline, and
// references inside the document.
bool isCarriedInside(std::string_view reference) {
  return reference.starts_with("cid:") || reference.starts_with("data:") || reference.starts_with("#");
}

// Every address of a srcset: candidates are separated by commas that follow an address
// or end its descriptors (a data: address keeps its own commas).
std::vector<std::string> srcsetAddresses(std::string_view value) {
  std::vector<std::string> addresses;
  std::size_t i = 0;
  while (i < value.size()) {
    while (i < value.size() && (isURLSpace(value[i]) || value[i] == ',')) ++i;
    const std::size_t begin = i;
    while (i < value.size() && !isURLSpace(value[i])) ++i;
    std::string_view address = value.substr(begin, i - begin);
    const bool endsCandidate = address.ends_with(',');
    while (address.ends_with(',')) address.remove_suffix(1);
    if (!address.empty()) addresses.emplace_back(address);
    if (!endsCandidate)
      while (i < value.size() && value[i] != ',') ++i;
  }
  return addresses;
}

// CSS escapes ("\75 rl(", "\:") read as the characters they stand for, comments removed.
std::string unescapedCSS(std::string_view css) {
  std::string out;
  for (std::size_t i = 0; i < css.size();) {
    if (css.substr(i, 2) == "/*") {
      const std::size_t end = css.find("*/", i + 2);
      i = end == std::string_view::npos ? css.size() : end + 2;
    } else if (css[i] == '\\' && i + 1 < css.size()) {
      std::size_t j = i + 1;
      char32_t code = 0;
      while (j < css.size() && j < i + 7 && std::isxdigit(static_cast<unsigned char>(css[j]))) {
        const char digit = unicode::asciiLower(css[j++]);
        code = code * 16 + static_cast<char32_t>(digit <= '9' ? digit - '0' : digit - 'a' + 10);
      }
      if (j == i + 1) {
        out += css[j];
        i = j + 1;
      } else {
        out += unicode::encodeUTF8(code);
        i = j < css.size() && (css[j] == ' ' || css[j] == '\t' || css[j] == '\n') ? j + 1 : j;
      }
    } else {
      out += css[i++];
    }
  }
  return out;
}

// Whether a style sheet or style attribute would still fetch something: an import, an
// image set, or a url() of anything but data carried inside.
bool fetchesFromElsewhere(std::string_view css, bool isAttribute) {
  std::string text = asRead(unescapedCSS(css), isAttribute);
  // Character references that were not decoded may still hide a function from us.
  if (isAttribute && text.find('&') != std::string::npos && text.find('(') != std::string::npos) return true;
  if (text.find("@import") != std::string::npos || text.find("image-set(") != std::string::npos ||
      text.find("image(") != std::string::npos || text.find("src(") != std::string::npos)
    return true;
  for (std::size_t at = text.find("url("); at != std::string::npos; at = text.find("url(", at + 4)) {
    std::string_view argument = std::string_view(text).substr(at + 4);
    argument = argument.substr(0, argument.find(')'));
    while (!argument.empty() && (argument.front() == '"' || argument.front() == '\'')) argument.remove_prefix(1);
    if (!argument.empty() && !isCarriedInside(argument)) return true;
  }
  return false;
}

// Attributes whose value a browser loads. Links (href of a and area) are not loaded.
bool isLoadedAttribute(std::string_view element, std::string_view attribute) {
  static constexpr std::array<std::string_view, 16> loaded{
      "src",  "srcset", "imagesrcset", "poster",   "background", "data",    "lowsrc",  "dynsrc",
      "ping", "usemap", "profile",     "codebase", "manifest",   "longdesc", "classid", "archive"};
  if (attribute == "href" || attribute == "xlink:href") return element != "a" && element != "area";
  return std::find(loaded.begin(), loaded.end(), attribute) != loaded.end();
}

// A stretch of the HTML to replace: an attribute value (by an empty one) or the text of a
// style sheet (by nothing).
struct Neutralised {
  std::size_t begin = 0, end = 0;
  std::string_view replacement;
};

// Elements whose text a browser reads as text (or as a style sheet), not as markup; in
// SVG and MathML the same names hold markup.
bool holdsRawText(std::string_view element) {
  static constexpr std::array<std::string_view, 8> raw{"style",    "script",  "textarea", "title",
                                                       "xmp",      "iframe",  "noembed",  "noframes"};
  return std::find(raw.begin(), raw.end(), element) != raw.end();
}

// The first "<" + `name` (any case) at or after `from` that a white space, "/" or ">" (or the
// end) follows: a tag of that element; the end when there is none.
std::size_t tagStart(std::string_view html, std::size_t from, std::string_view name) {
  for (std::size_t at = html.find('<', from); at != std::string_view::npos; at = html.find('<', at + 1)) {
    if (!unicode::asciiMatchesAt(html, at, name)) continue;
    const std::size_t after = at + name.size();
    if (after >= html.size() || std::string_view(" \t\n\f\r/>").find(html[after]) != std::string_view::npos) return at;
  }
  return html.size();
}

// Where the raw text that starts at `from` ends: at "</element" followed by white space,
// "/" or ">", or at the end.
std::size_t rawTextEnd(std::string_view html, std::size_t from, std::string_view element) {
  return tagStart(html, from, "</" + std::string(element));
}

// Walks the markup as a browser's tokenizer does, with comments ending where HTML ends
// them, and collects what still loads from elsewhere. With `rawText` the text of style,
// script, textarea and the like is not markup (HTML); without, it is (SVG, MathML).
void collectHiddenReferences(std::string_view html, bool rawText, std::vector<Neutralised>& found) {
  for (std::size_t lt = html.find('<'); lt != std::string_view::npos; lt = html.find('<', lt + 1)) {
    const std::size_t next = lt + 1;
    if (next >= html.size()) break;
    if (html.substr(lt, 4) == "<!--") {
      const std::size_t body = lt + 4;
      std::size_t end = html.size();
      if (html.substr(body, 1) == ">") end = body + 1;
      else if (html.substr(body, 2) == "->") end = body + 2;
      else end = std::min(std::min(html.find("-->", body), html.size() - 3) + 3, std::min(html.find("--!>", body), html.size() - 4) + 4);
      lt = std::min(end, html.size()) - 1;
      continue;
    }
    if (html[next] == '!' || html[next] == '?' ||
        (html[next] == '/' && !(next + 1 < html.size() && std::isalpha(static_cast<unsigned char>(html[next + 1]))))) {
      lt = std::min(html.find('>', next), html.size() - 1);
      continue;
    }
    if (html[next] == '/') {
      lt = HeldBackLinks::tag(html, next + 1).end - 1;
      continue;
    }
    if (!std::isalpha(static_cast<unsigned char>(html[next]))) continue;
    const HeldBackLinks::Tag tag = HeldBackLinks::tag(html, next);
    const bool isMetaInstruction = tag.name == "meta" && std::any_of(tag.attributes.begin(), tag.attributes.end(),
                                                                     [](const auto& a) { return a.name == "http-equiv"; });
    for (const HeldBackLinks::Attribute& attribute : tag.attributes) {
      if (!attribute.valueRange) continue;
      bool hidden = false;
      if (attribute.name == "style") {
        hidden = fetchesFromElsewhere(attribute.value, true);
      } else if (attribute.name == "srcset" || attribute.name == "imagesrcset") {
        for (const std::string& address : srcsetAddresses(attribute.value))
          hidden = hidden || !isCarriedInside(asRead(address, true));
      } else if (isLoadedAttribute(tag.name, attribute.name)) {
        hidden = !isCarriedInside(asRead(attribute.value, true));
      } else if (isMetaInstruction && attribute.name == "content") {
        hidden = true;
      } else if ((tag.name == "set" || tag.name == "animate") &&
                 (attribute.name == "to" || attribute.name == "from" || attribute.name == "values" ||
                  attribute.name == "by")) {
        // An SVG animation could set a picture's address without any script.
        const std::string value = asRead(attribute.value, true);
        hidden = value.find(':') != std::string::npos || value.find("//") != std::string::npos ||
                 value.find("\\\\") != std::string::npos || value.find('&') != std::string::npos;
      }
      if (hidden) found.push_back({attribute.valueRange->first, attribute.valueRange->second, "\"\""});
    }
    const std::size_t end = std::max(tag.end, next);
    lt = end - 1;
    if (tag.name == "plaintext" && rawText) break;
    if (!holdsRawText(tag.name) || end >= html.size()) continue;
    // Read as SVG, only a style sheet's text matters, and the walk goes on inside it.
    if (!rawText && tag.name != "style") continue;
    const std::size_t close = rawTextEnd(html, end, tag.name);
    const std::string_view sheet = html.substr(end, close - end);
    // A sheet holding another style element (no real message has one) goes whole: read
    // as SVG, each inner one would otherwise have the rest of the sheet read again.
    const bool unsafeSheet =
        tag.name == "style" && (fetchesFromElsewhere(sheet, false) || (!rawText && tagStart(sheet, 0, "<style") < sheet.size()));
    if (unsafeSheet) found.push_back({end, close, ""});
    if (rawText || unsafeSheet) lt = close - 1;
  }
}

// What the patterns of withoutRemoteReferences cannot see: attributes a browser still
// reads (after a quote or "/" in place of white space, behind character references or
// in a srcset that begins with data:), meta refreshes and links, and style sheets that
// hide a fetch behind CSS escapes. Such values are emptied; the tags stay. The markup is
// read twice, once as HTML and once as SVG reads it, and what either reading finds goes.
std::string withoutHiddenReferences(std::string_view html) {
  std::vector<Neutralised> found;
  collectHiddenReferences(html, true, found);
  collectHiddenReferences(html, false, found);
  std::sort(found.begin(), found.end(), [](const Neutralised& a, const Neutralised& b) {
    return a.begin != b.begin ? a.begin < b.begin : a.end > b.end;
  });
  std::string out;
  std::size_t copied = 0;
  for (const Neutralised& stretch : found) {
    if (stretch.end <= copied) continue;
    // Overlapping stretches (the two readings disagree on a tag's end) go as one.
    out.append(html.substr(copied, std::max(stretch.begin, copied) - copied));
    if (stretch.begin >= copied) out += stretch.replacement;
    copied = stretch.end;
  }
  out.append(html.substr(copied));
  return out;
}

}  // namespace

std::string MessageReport::withoutRemoteReferences(std::string_view html) {
  static const std::vector<std::unique_ptr<HTMLPattern>> elements = [] {
    std::vector<std::unique_ptr<HTMLPattern>> patterns;
    for (const char* name : fetchingElements)
      patterns.push_back(std::make_unique<HTMLPattern>(std::string(R"re(<\s*/?\s*)re") + name +
                                                       R"re(\b[^>]*(?:>|$))re"));
    return patterns;
  }();
  static const std::vector<std::unique_ptr<HTMLPattern>> attributes = [] {
    std::vector<std::unique_ptr<HTMLPattern>> patterns;
    for (const char* name : fetchingAttributes)
      patterns.push_back(std::make_unique<HTMLPattern>(
          std::string(R"re(\s)re") + name + R"re(\s*=\s*(?!["']?\s*(?:cid:|data:))["']?[^"'>\s]*["']?)re"));
    return patterns;
  }();
  static const HTMLPattern imports(R"re(@import[^;>]*;?)re");
  static const HTMLPattern remoteURLs(R"re(url\(\s*["']?\s*(?:https?:|ftps?:|file:|//)[^)]*\))re");
  // What no page address can resolve must not depend on one either: relative and other
  // addresses in url() go too, all but the data carried inside.
  static const HTMLPattern otherURLs(R"re(url\(\s*(?!["']?\s*(?:data:|cid:|#|\)))[^)]*\))re");

  std::string text(html);
  for (int pass = 1; pass <= elementPasses; ++pass) {
    const std::string before = text;
    for (const auto& element : elements) text = element->replacing(text, pass == elementPasses ? " " : "");
    if (text == before) break;
  }
  for (const auto& attribute : attributes) text = attribute->replacing(text, "");
  text = framedWhereTheSourceIsGone(text);
  text = imports.replacing(text, "");
  return withoutHiddenReferences(otherURLs.replacing(remoteURLs.replacing(text, "url()"), "url()"));
}

std::string MessageReport::withoutImages(std::string_view html) {
  static const HTMLPattern pictures(R"re(<\s*img\b[^>]*>)re");
  static const HTMLPattern containers(R"re(<\s*/?\s*(?:picture|svg|canvas)\b[^>]*>)re");
  return containers.replacing(pictures.replacing(html, ""), "");
}

}  // namespace vb

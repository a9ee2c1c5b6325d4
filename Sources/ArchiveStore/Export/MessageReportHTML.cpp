// Message HTML made ready for paper: nothing in it may load from elsewhere.
#include <charconv>

#include "ArchiveStore/Export/MessageReport.h"
#include "MailCore/HTMLPattern.h"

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

// A dimension of a picture tag, in whole pixels from 1 to 9,999.
std::optional<int> pixels(std::string_view attribute, std::string_view tag) {
  const HTMLPattern pattern("\\s" + std::string(attribute) + R"re(\s*=\s*["']?\d+(px)?["']?)re");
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
  return picture.replacing(html, [&](const HTMLPattern::Match& match) {
    const std::string tag(html.substr(match.begin, match.end - match.begin));
    if (source.find(tag)) return tag;
    const std::optional<int> width = pixels("width", tag), height = pixels("height", tag);
    if (!width || !height) return tag;
    const std::string style = "width:" + std::to_string(*width) + "px;height:" +
                              std::to_string(*height <= 64 ? *height : 16) + "px;";
    if (const std::optional<HTMLPattern::Match> styled = styleAttribute.find(tag))
      return tag.substr(0, styled->end) + style + tag.substr(styled->end);
    return "<img style=\"" + style + "\"" + tag.substr(4);
  });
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

  std::string text(html);
  for (int pass = 1; pass <= elementPasses; ++pass) {
    const std::string before = text;
    for (const auto& element : elements) text = element->replacing(text, pass == elementPasses ? " " : "");
    if (text == before) break;
  }
  for (const auto& attribute : attributes) text = attribute->replacing(text, "");
  text = framedWhereTheSourceIsGone(text);
  text = imports.replacing(text, "");
  return remoteURLs.replacing(text, "url()");
}

std::string MessageReport::withoutImages(std::string_view html) {
  static const HTMLPattern pictures(R"re(<\s*img\b[^>]*>)re");
  static const HTMLPattern containers(R"re(<\s*/?\s*(?:picture|svg|canvas)\b[^>]*>)re");
  return containers.replacing(pictures.replacing(html, ""), "");
}

}  // namespace vb

#include "VellumboxApp/Support/PrintedHtml.h"

#include <algorithm>
#include <array>
#include <vector>

#include "ArchiveStore/Export/MessageHTMLDocument.h"

namespace vb {

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Elements without content, never closed.
bool isVoid(std::string_view name) {
  static constexpr std::array<std::string_view, 14> names{"area", "base",  "br",   "col",   "embed",  "hr",    "img",
                                                          "input", "link", "meta", "param", "source", "track", "wbr"};
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements whose content is not markup: it runs to their end tag.
bool isRawText(std::string_view name) {
  static constexpr std::array<std::string_view, 8> names{"script", "style",   "textarea", "title",
                                                         "xmp",    "iframe",  "noembed",  "noframes"};
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Where the tag that starts at `start` ends (one past its ">"); a ">" inside a quoted
// attribute value does not end it. npos when it never ends.
std::size_t tagEnd(std::string_view html, std::size_t start) {
  char quote = 0;
  for (std::size_t i = start + 1; i < html.size(); ++i) {
    const char c = html[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if ((c == '"' || c == '\'') && i > 0 && (html[i - 1] == '=' || isSpace(html[i - 1]))) {
      quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return std::string_view::npos;
}

// One past the end tag of the raw-text element `name` whose content starts at `from`.
std::size_t rawTextEnd(std::string_view html, std::size_t from, std::string_view name) {
  for (std::size_t at = html.find("</", from); at != std::string_view::npos; at = html.find("</", at + 2)) {
    std::size_t i = 0;
    while (i < name.size() && at + 2 + i < html.size() && lower(html[at + 2 + i]) == name[i]) ++i;
    if (i < name.size()) continue;
    const std::size_t end = html.find('>', at);
    return end == std::string_view::npos ? html.size() : end + 1;
  }
  return html.size();
}

}  // namespace

std::string printedHtml(std::string_view html, std::size_t maximumCharacters, std::size_t maximumBytes,
                        std::string_view rest) {
  std::vector<std::string> open;
  std::size_t characters = 0;
  bool inSpace = false;
  std::size_t cut = std::string_view::npos;
  std::size_t i = 0;
  while (i < html.size()) {
    const char c = html[i];
    std::size_t next = i + 1;
    bool counts = true;
    if (c == '<' && i + 1 < html.size() && (html[i + 1] == '!' || html[i + 1] == '?')) {
      const bool comment = html.substr(i, 4) == "<!--";
      const std::size_t end = comment ? html.find("-->", i + 4) : html.find('>', i);
      next = end == std::string_view::npos ? html.size() : end + (comment ? 3 : 1);
      counts = false;
    } else if (c == '<' && i + 1 < html.size() && (isLetter(html[i + 1]) || html[i + 1] == '/')) {
      const bool closing = html[i + 1] == '/';
      const std::size_t end = tagEnd(html, i);
      if (end == std::string_view::npos) {
        cut = i;  // a tag that never ends is not drawn
        break;
      }
      std::string name;
      for (std::size_t n = i + (closing ? 2 : 1); n < end && (isLetter(html[n]) || (html[n] >= '0' && html[n] <= '9'));
           ++n)
        name += lower(html[n]);
      next = end;
      counts = false;
      if (closing) {
        const auto found = std::find(open.rbegin(), open.rend(), name);
        if (found != open.rend()) open.erase(std::next(found).base(), open.end());
      } else if (isRawText(name)) {
        next = rawTextEnd(html, end, name);
      } else if (!isVoid(name) && name != "p" && html[end - 2] != '/') {
        // A paragraph is closed by the one that follows; an end tag for it would add one.
        open.push_back(std::move(name));
      }
    } else if (c == '&') {
      std::size_t end = i + 1;
      while (end < html.size() && end - i < 32 && (isLetter(html[end]) || html[end] == '#' ||
                                                    (html[end] >= '0' && html[end] <= '9')))
        ++end;
      if (end < html.size() && html[end] == ';' && end > i + 1) next = end + 1;
    } else if (isSpace(c)) {
      counts = !inSpace;
    } else {
      // One character of UTF-8 with its continuation bytes.
      while (next < html.size() && (static_cast<unsigned char>(html[next]) & 0xC0) == 0x80) ++next;
    }
    if (counts) {
      // White space after the last character printed is no text left out.
      if (characters == maximumCharacters && !isSpace(c)) {
        cut = i;
        break;
      }
      if (characters < maximumCharacters) ++characters;
    }
    inSpace = isSpace(c);
    if (next > maximumBytes) {
      cut = i;
      break;
    }
    i = next;
  }
  if (cut == std::string_view::npos) return std::string(html);
  std::string out(html.substr(0, cut));
  for (auto name = open.rbegin(); name != open.rend(); ++name) out += "</" + *name + ">";
  out += "<p>" + MessageHTMLDocument::escaped(rest) + "</p>";
  return out;
}

}  // namespace vb

// The message report typeset on A4 pages with the control report's page cursor, without
// a web engine: the whole report when no HTML renderer is at hand, or one message whose
// page the renderer could not draw.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "ArchiveStore/Compliance/ControlReport.h"
#include "ArchiveStore/Compliance/ControlReportPage.h"
#include "ArchiveStore/Export/MessageReport.h"
#include "Foundation/Unicode.h"
#include "MailCore/HTMLPattern.h"
#include "MailCore/HTMLText.h"
#include "MailCore/RemoteContent.h"

namespace vb {

namespace {

using Page = ControlReportPage;

// An HTML body's text with its bold, italic and underlined stretches.
struct StyledText {
  std::string text;
  std::vector<Page::Run> runs;
  bool cut = false;
};

bool isBlock(std::string_view name) {
  static constexpr std::array<std::string_view, 16> blocks{"p",  "div", "tr", "li", "ul", "ol", "table", "blockquote",
                                                           "h1", "h2",  "h3", "h4", "h5", "h6", "pre",   "hr"};
  return std::find(blocks.begin(), blocks.end(), name) != blocks.end();
}

bool isVoid(std::string_view name) {
  static constexpr std::array<std::string_view, 14> voids{"br",  "img",  "hr",   "meta", "link",   "input", "wbr",
                                                          "col", "area", "base", "embed", "source", "param", "track"};
  return std::find(voids.begin(), voids.end(), name) != voids.end();
}

std::optional<std::uint32_t> hexColour(std::string_view digits) {
  if (digits.size() != 3 && digits.size() != 4 && digits.size() != 6 && digits.size() != 8) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : digits) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return std::nullopt;
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  if (digits.size() <= 4) {  // #rgb and #rgba: each digit doubled
    if (digits.size() == 4) value >>= 4;
    return (value >> 8 & 0xF) * 0x110000 + (value >> 4 & 0xF) * 0x1100 + (value & 0xF) * 0x11;
  }
  return digits.size() == 8 ? value >> 8 : value;
}

// rgb(r, g, b) and rgba(r, g, b, a), with numbers or percentages, commas or blanks.
std::optional<std::uint32_t> functionalColour(std::string_view arguments) {
  std::uint32_t value = 0;
  std::size_t at = 0;
  for (int channel = 0; channel < 3; ++channel) {
    while (at < arguments.size() && (arguments[at] == ' ' || arguments[at] == ',')) ++at;
    double number = 0;
    const auto [end, error] = std::from_chars(arguments.data() + at, arguments.data() + arguments.size(), number);
    if (error != std::errc() || !std::isfinite(number)) return std::nullopt;
    at = static_cast<std::size_t>(end - arguments.data());
    if (at < arguments.size() && arguments[at] == '%') {
      number *= 2.55;
      ++at;
    }
    value = value << 8 | static_cast<std::uint32_t>(std::lround(std::clamp(number, 0.0, 255.0)));
  }
  return value;
}

// A CSS or HTML colour value; nothing for what is not one (the text keeps the colour around it).
std::optional<std::uint32_t> colourValue(std::string_view raw) {
  std::string value = unicode::asciiLowercased(unicode::trimmed(raw));
  if (const std::size_t important = value.find('!'); important != std::string::npos)
    value = unicode::trimmed(std::string_view(value).substr(0, important));
  if (value.starts_with('#')) return hexColour(std::string_view(value).substr(1));
  for (std::string_view function : {"rgb(", "rgba("})
    if (value.starts_with(function) && value.ends_with(')'))
      return functionalColour(std::string_view(value).substr(function.size(), value.size() - function.size() - 1));
  static constexpr std::array<std::pair<std::string_view, std::uint32_t>, 30> named{{
      {"black", 0x000000},  {"silver", 0xC0C0C0}, {"gray", 0x808080},     {"grey", 0x808080},
      {"white", 0xFFFFFF},  {"maroon", 0x800000}, {"red", 0xFF0000},      {"purple", 0x800080},
      {"fuchsia", 0xFF00FF}, {"magenta", 0xFF00FF}, {"green", 0x008000},  {"lime", 0x00FF00},
      {"olive", 0x808000},  {"yellow", 0xFFFF00}, {"navy", 0x000080},     {"blue", 0x0000FF},
      {"teal", 0x008080},   {"aqua", 0x00FFFF},   {"cyan", 0x00FFFF},     {"orange", 0xFFA500},
      {"darkred", 0x8B0000}, {"darkgreen", 0x006400}, {"darkblue", 0x00008B}, {"darkgray", 0xA9A9A9},
      {"darkgrey", 0xA9A9A9}, {"lightgray", 0xD3D3D3}, {"lightgrey", 0xD3D3D3}, {"dimgray", 0x696969},
      {"brown", 0xA52A2A},  {"pink", 0xFFC0CB},
  }};
  for (const auto& [name, rgb] : named)
    if (value == name) return rgb;
  return std::nullopt;
}

// The browser's colour for links that set none of their own.
constexpr std::uint32_t linkBlue = 0x0000EE;

// What an element sets for its text: the colour of its style's last valid "color"
// declaration, else of a font element's color attribute; and whether it is a link.
struct ElementStyle {
  std::optional<std::uint32_t> colour;
  bool link = false;
};

ElementStyle elementStyle(const std::string& name, std::string_view tagText) {
  const std::vector<RemoteContentScanner::Tag> tags = RemoteContentScanner::tags(tagText);
  if (tags.empty()) return {};
  const auto& attributes = tags.front().attributes;
  std::optional<std::uint32_t> colour;
  if (const auto style = attributes.find("style"); style != attributes.end()) {
    std::string_view declarations = style->second;
    while (!declarations.empty()) {
      const std::size_t end = std::min(declarations.find(';'), declarations.size());
      const std::string_view declaration = declarations.substr(0, end);
      declarations.remove_prefix(std::min(end + 1, declarations.size()));
      const std::size_t colon = declaration.find(':');
      if (colon == std::string_view::npos) continue;
      if (unicode::asciiLowercased(unicode::trimmed(declaration.substr(0, colon))) != "color") continue;
      if (std::optional<std::uint32_t> value = colourValue(declaration.substr(colon + 1))) colour = value;
    }
  }
  if (!colour && name == "font")
    if (const auto attribute = attributes.find("color"); attribute != attributes.end())
      colour = colourValue(attribute->second);
  const bool link = name == "a" && attributes.contains("href");
  if (!colour && link) colour = linkBlue;
  return {colour, link};
}

// The reading of HTML into styled text: text between tags with white space collapsed
// (kept inside pre), line breaks for br and block elements, bold for b, strong and
// headings, italic for i, em and cite, underline for u and links, and each element's
// text colour; script, style, head and title are not shown. Pictures, tables and style
// sheets are not reproduced.
StyledText styledText(std::string_view html) {
  StyledText out;
  int bold = 0, italic = 0, underline = 0, preformatted = 0;
  // Open elements from the first one that sets a colour, innermost last, each with the
  // colour and link state its text shows (its own or inherited); bounded so that a page of
  // unclosed tags cannot grow it without end.
  struct OpenElement {
    std::string name;
    std::optional<std::uint32_t> colour;
    bool link = false;
  };
  std::vector<OpenElement> styled;
  constexpr std::size_t openLimit = 1024;
  const auto colour = [&] { return styled.empty() ? std::nullopt : styled.back().colour; };
  const auto inLink = [&] { return !styled.empty() && styled.back().link; };
  const auto lineBreak = [&] {
    while (!out.text.empty() && out.text.back() == ' ') out.text.pop_back();
    if (!out.text.empty() && out.text.back() != '\n') out.text += '\n';
  };
  const auto append = [&](std::string_view raw) {
    std::string decoded = HTMLText::decodeEntities(raw);
    std::string piece;
    for (char c : decoded) {
      const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
      if (preformatted > 0 || !space) {
        piece += c;
      } else if (!(piece.empty() ? (out.text.empty() || out.text.back() == ' ' || out.text.back() == '\n')
                                 : piece.back() == ' ')) {
        piece += ' ';
      }
    }
    if (piece.empty()) return;
    const std::size_t begin = out.text.size();
    out.text += piece;
    const bool underlined = underline > 0 || inLink();
    const std::optional<std::uint32_t> shown = colour();
    if (bold > 0 || italic > 0 || underlined || shown)
      out.runs.push_back({begin, out.text.size(), bold > 0, italic > 0, underlined, shown});
  };

  std::size_t at = 0;
  while (at < html.size()) {
    const std::size_t open = html.find('<', at);
    append(html.substr(at, open == std::string_view::npos ? std::string_view::npos : open - at));
    if (open == std::string_view::npos) break;
    if (html.substr(open, 4) == "<!--") {
      const std::size_t end = html.find("-->", open + 4);
      at = end == std::string_view::npos ? html.size() : end + 3;
      continue;
    }
    const std::size_t close = html.find('>', open);
    if (close == std::string_view::npos) break;
    const std::string_view inner = html.substr(open + 1, close - open - 1);
    at = close + 1;
    const std::string name = HTMLText::tagName(inner);
    const bool closing = !inner.empty() && inner.front() == '/';
    if (!closing && (name == "script" || name == "style" || name == "head" || name == "title")) {
      static const HTMLPattern ends[] = {HTMLPattern(R"re(</\s*script\s*>)re"), HTMLPattern(R"re(</\s*style\s*>)re"),
                                         HTMLPattern(R"re(</\s*head\s*>)re"), HTMLPattern(R"re(</\s*title\s*>)re")};
      const HTMLPattern& end = ends[name == "script" ? 0 : name == "style" ? 1 : name == "head" ? 2 : 3];
      const std::optional<HTMLPattern::Match> match = end.find(html, at);
      at = match ? match->end : html.size();
      continue;
    }
    const int step = closing ? -1 : 1;
    const auto adjust = [step](int& depth) { depth = std::max(0, depth + step); };
    if (name == "b" || name == "strong" || (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6'))
      adjust(bold);
    if (name == "i" || name == "em" || name == "cite") adjust(italic);
    if (name == "u") adjust(underline);
    if (name == "pre") adjust(preformatted);
    if (closing) {
      // An end tag closes its element and whatever was left open inside it.
      const auto element =
          std::find_if(styled.rbegin(), styled.rend(), [&](const OpenElement& e) { return e.name == name; });
      if (element != styled.rend()) styled.erase(std::prev(element.base()), styled.end());
    } else if (!name.empty() && !isVoid(name) && !inner.ends_with('/')) {
      // A paragraph, list item or cell ends where the next one of its kind begins.
      static constexpr std::array<std::string_view, 6> selfClosing{"p", "li", "td", "th", "tr", "dd"};
      if (!styled.empty() && styled.back().name == name &&
          std::find(selfClosing.begin(), selfClosing.end(), name) != selfClosing.end())
        styled.pop_back();
      const std::string_view tagText = html.substr(open, close - open + 1);
      ElementStyle style = elementStyle(name, tagText);
      // Plain elements are tracked only inside styled ones, where their end tags must not
      // close the styled element by name.
      if ((style.colour || !styled.empty()) && styled.size() < openLimit)
        styled.push_back({name, style.colour ? style.colour : colour(), style.link || inLink()});
    }
    if (name == "br") {
      while (!out.text.empty() && out.text.back() == ' ') out.text.pop_back();
      out.text += '\n';
    } else if (name == "td" || name == "th") {
      if (!out.text.empty() && out.text.back() != '\n' && out.text.back() != ' ') out.text += ' ';
    } else if (isBlock(name)) {
      lineBreak();
    }
  }
  out.text = unicode::trimmed(out.text);
  for (Page::Run& run : out.runs) {
    run.end = std::min(run.end, out.text.size());
    run.begin = std::min(run.begin, run.end);
  }
  return out;
}

// The number of bytes of the text's first `limit` UTF-16 code units, at a character boundary.
std::size_t utf16Prefix(std::string_view text, std::int64_t limit) {
  std::int64_t units = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const int width = length == 4 ? 2 : 1;
    if (units + width > limit) break;
    units += width;
    i = std::min(text.size(), i + length);
  }
  return i;
}

// The item's HTML body as styled text, cut after `maximumBodyCharacters` UTF-16 units; nothing when
// the item has no HTML body or nothing readable comes of it (the plain-text body is printed then).
std::optional<StyledText> formatted(const MessageReport::Item& item, const MessageReport::Options& options) {
  if (!item.html || item.html->empty()) return std::nullopt;
  std::string html = MessageReport::withoutRemoteReferences(unicode::repairUTF8(*item.html));
  if (options.images == MessageReport::ImageHandling::omitted) html = MessageReport::withoutImages(html);
  StyledText styled = styledText(html);
  if (styled.text.empty()) return std::nullopt;
  const std::size_t kept = utf16Prefix(styled.text, options.maximumBodyCharacters);
  if (kept < styled.text.size()) {
    styled.text.resize(kept);
    styled.cut = true;
    std::erase_if(styled.runs, [kept](const Page::Run& run) { return run.begin >= kept; });
    for (Page::Run& run : styled.runs) run.end = std::min(run.end, kept);
  }
  return styled;
}

// Paragraphs of a plain-text body: split where two line ends (LF or CR LF) meet, trimmed,
// empty ones dropped.
std::vector<std::string> paragraphs(const std::string& body) {
  std::string text;
  for (std::size_t i = 0; i < body.size(); ++i)
    if (!(body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n')) text += body[i];
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find("\n\n", start);
    if (end == std::string::npos) end = text.size();
    std::string paragraph = unicode::trimmed(std::string_view(text).substr(start, end - start));
    if (!paragraph.empty()) out.push_back(std::move(paragraph));
    start = end + 2;
  }
  return out;
}

void drawPlainBody(Page& page, const std::string& body, bool& cut, std::int64_t maximum) {
  const std::string shown = unicode::prefixCharacters(body, static_cast<std::size_t>(maximum));
  cut = shown.size() < body.size();
  for (const std::string& paragraph : paragraphs(shown)) {
    page.paragraph(paragraph, 9.5, 0.1);
    page.y += 3;
  }
}

void drawItem(Page& page, const MessageReport::Item& item, std::size_t number, const MessageReport::Options& options,
              const MessageReport::Words& w) {
  if (options.itemHeadings)
    page.section(std::to_string(number) + ". " +
                 (item.subject.empty() ? w.noSubject : MessageReport::shownField(item.subject, w)));
  constexpr double captionWidth = MessageReport::messageCaptionWidth;
  page.field(w.from, MessageReport::shownField(item.from, w), captionWidth);
  page.field(w.to, MessageReport::shownField(item.to, w), captionWidth);
  page.field(w.date, item.date ? ControlReport::mediumDate(*item.date, options.language) : "\u2014", captionWidth);
  page.field(w.mailbox, MessageReport::shownField(item.mailbox, w), captionWidth);
  if (!item.attachments.empty())
    page.field(w.attachments, MessageReport::attachmentsField(item.attachments, w), captionWidth);
  page.field("SHA-256", item.sha256, captionWidth);
  if (options.includeBodies) {
    page.y += 4;
    bool cut = false;
    if (std::optional<StyledText> styled = formatted(item, options)) {
      // The HTML body may run down to the bottom margin and needs 40 points to begin on a page.
      page.flow(styled->text, styled->runs, 9.5, 0, Page::pageHeight - Page::margin, 40, 3);
      cut = styled->cut;
    } else {
      drawPlainBody(page, item.body, cut, options.maximumBodyCharacters);
    }
    if (cut) page.paragraph(w.rest, 8.5, 0.45);
  }
  page.y += 10;
}

}  // namespace

Bytes MessageReport::pdf(const std::vector<Item>& items, const Options& options) {
  const Words w = words(options.language);
  const std::string footer = options.producer + " \u00b7 " + options.archiveName + " \u00b7 " + options.archiveID;
  return Page::document(options.language, footer, [&](Page& page) {
    page.y += page.draw(shownField(options.title, w), Page::margin, page.y, 20, 0.08, Page::contentWidth, true) + 4;
    const std::string headerLine = header(options, static_cast<std::int64_t>(items.size()));
    page.ensure(16);
    page.y += page.draw(headerLine, Page::margin, page.y, 10, 0.35, Page::contentWidth) + 14;
    std::size_t number = 0;
    for (const Item& item : items) drawItem(page, item, ++number, options, w);
    if (options.provenanceNote) {
      page.y += 6;
      page.paragraph(w.provenance, 8.5, 0.4);
    }
  });
}

}  // namespace vb

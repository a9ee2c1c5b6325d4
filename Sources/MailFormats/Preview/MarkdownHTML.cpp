#include "MailFormats/Preview/MarkdownHTML.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Foundation/Unicode.h"
#include "MailCore/Charset.h"
#include "MailCore/HTMLPattern.h"
#include "MailCore/HTMLText.h"

namespace vb {

namespace {

constexpr std::string_view styleSheet = R"(:root { color-scheme: light dark; --text: #1d1d1f; --muted: #6e6e73; --rule: #d2d2d7; --code: rgba(0, 0, 0, 0.05); --link: #0b62c4; }
@media (prefers-color-scheme: dark) { :root { --text: #f5f5f7; --muted: #a1a1a6; --rule: #48484a; --code: rgba(255, 255, 255, 0.08); --link: #4da3ff; } }
html { background: transparent; }
body { font: 14px/1.55 -apple-system, "Helvetica Neue", sans-serif; color: var(--text); margin: 0; padding: 18px 24px 28px; max-width: 820px; overflow-wrap: break-word; }
h1, h2, h3, h4, h5, h6 { line-height: 1.25; margin: 1.3em 0 0.5em; font-weight: 600; }
h1 { font-size: 1.8em; border-bottom: 1px solid var(--rule); padding-bottom: 0.25em; }
h2 { font-size: 1.45em; border-bottom: 1px solid var(--rule); padding-bottom: 0.2em; }
h3 { font-size: 1.2em; }
h4, h5, h6 { font-size: 1em; }
h6 { color: var(--muted); }
body > :first-child { margin-top: 0; }
p, ul, ol, blockquote, pre, table { margin: 0 0 0.9em; }
ul, ol { padding-left: 1.8em; }
li > p { margin: 0.15em 0; }
li > ul, li > ol { margin: 0; }
li:has(> p:first-child > input.task:first-child) { list-style: none; }
input.task { appearance: none; -webkit-appearance: none; box-sizing: border-box; width: 13px; height: 13px; margin: 0 6px 0 -19px; vertical-align: -1px; border: 1px solid var(--muted); border-radius: 3px; background: transparent; }
input.task:checked { background: var(--link); border-color: var(--link); }
input.task:checked::after { content: ""; display: block; box-sizing: border-box; width: 4px; height: 8px; margin: 1px 0 0 4px; border: solid #ffffff; border-width: 0 1.5px 1.5px 0; transform: rotate(45deg); }
code { font: 0.9em ui-monospace, "SF Mono", Menlo, monospace; background: var(--code); padding: 0.1em 0.3em; border-radius: 4px; }
kbd { font: 0.85em ui-monospace, "SF Mono", Menlo, monospace; border: 1px solid var(--rule); border-bottom-width: 2px; border-radius: 4px; padding: 0 0.35em; }
pre { background: var(--code); padding: 10px 12px; border-radius: 6px; overflow-x: auto; line-height: 1.4; }
pre code { background: none; padding: 0; font-size: 12.5px; white-space: pre; }
blockquote { margin-left: 0; padding: 0 0 0 12px; border-left: 3px solid var(--rule); color: var(--muted); }
hr { border: 0; border-top: 1px solid var(--rule); margin: 1.4em 0; }
table { border-collapse: collapse; display: block; overflow-x: auto; max-width: 100%; }
th, td { border: 1px solid var(--rule); padding: 4px 10px; vertical-align: top; }
th { background: var(--code); font-weight: 600; }
a { color: var(--link); }
.link { color: var(--muted); }
.picture { color: var(--muted); border: 1px dashed var(--rule); border-radius: 4px; padding: 0 0.35em; }
img { max-width: 100%; }
)";

// The text of a match's capture group (0: the whole match); empty for a group that took nothing.
std::string_view group(const HTMLPattern::Match& match, std::string_view subject, std::size_t n) {
  if (n == 0) return subject.substr(match.begin, match.end - match.begin);
  const auto& range = match.groups[n - 1];
  return range ? subject.substr(range->first, range->second - range->first) : std::string_view();
}

std::string attributes(std::string_view text) {
  HTMLPattern pattern(R"(([A-Za-z-]+)\s*=\s*("[^"]*"|'[^']*'|[^\s"'>]+)|([A-Za-z-]+))", HTMLPattern::none);
  std::string out;
  std::optional<HTMLPattern::Match> match;
  for (std::size_t at = 0; at < text.size() && (match = pattern.find(text, at));) {
    bool bare = !match->groups[0];
    std::string name = unicode::asciiLowercased(group(*match, text, bare ? 3 : 1));
    std::string_view value = bare ? std::string_view() : group(*match, text, 2);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') value = value.substr(1, value.size() - 2);
    if (MarkdownHTML::formattingAttributes().count(name)) out += " " + name + "=\"" + MarkdownHTML::escaped(value) + "\"";
    at = match->end > match->begin ? match->end : match->end + 1;
  }
  return out;
}

std::optional<std::string> scheme(std::string_view url) {
  std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  for (std::size_t i = 0; i < colon; ++i) {
    char c = url[i];
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))) return std::nullopt;
  }
  return unicode::asciiLowercased(url.substr(0, colon));
}

std::string lastPathComponent(std::string_view url) {
  url = url.substr(0, url.find_first_of("?#"));
  while (url.size() > 1 && url.back() == '/') url.remove_suffix(1);
  auto slash = url.find_last_of('/');
  return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

std::string typeName(cmark_node* node) { return cmark_node_get_type_string(node); }

std::string plainText(cmark_node* node) {
  std::string text;
  cmark_iter* iter = cmark_iter_new(node);
  for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
    if (event != CMARK_EVENT_ENTER) continue;
    cmark_node* n = cmark_iter_get_node(iter);
    auto type = cmark_node_get_type(n);
    if (type == CMARK_NODE_TEXT || type == CMARK_NODE_CODE) text += cmark_node_get_literal(n);
    else if (type == CMARK_NODE_SOFTBREAK || type == CMARK_NODE_LINEBREAK) text += "\n";
  }
  cmark_iter_free(iter);
  return text;
}

class Writer {
 public:
  std::string write(cmark_node* document) {
    cmark_iter* iter = cmark_iter_new(document);
    for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
      cmark_node* node = cmark_iter_get_node(iter);
      if (event == CMARK_EVENT_ENTER) {
        if (enter(node)) cmark_iter_reset(iter, node, CMARK_EVENT_EXIT);  // its children are written already
      } else if (event == CMARK_EVENT_EXIT) {
        exit(node);
      }
    }
    cmark_iter_free(iter);
    std::string html;
    for (const auto& piece : pieces_) html += piece;
    return html;
  }

 private:
  void add(std::string piece) { pieces_.push_back(std::move(piece)); }

  // Text that belongs to a heading also names it.
  void addText(std::string_view text, std::string piece) {
    if (headingText_) *headingText_ += text;
    itemStart_ = nullptr;
    add(std::move(piece));
  }

  // Returns true when the node was written whole, children included.
  bool enter(cmark_node* node) {
    switch (cmark_node_get_type(node)) {
      case CMARK_NODE_DOCUMENT: return false;
      case CMARK_NODE_PARAGRAPH: add("<p>"); return false;
      case CMARK_NODE_HEADING: {
        headingIndex_ = pieces_.size();
        headingLevel_ = std::clamp(cmark_node_get_heading_level(node), 1, 6);
        headingText_ = std::string();
        add("<h" + std::to_string(headingLevel_) + ">");
        return false;
      }
      case CMARK_NODE_LIST: {
        if (cmark_node_get_list_type(node) != CMARK_ORDERED_LIST) add("<ul>");
        else if (int start = cmark_node_get_list_start(node); start != 1) add("<ol start=\"" + std::to_string(start) + "\">");
        else add("<ol>");
        return false;
      }
      case CMARK_NODE_ITEM: add("<li>"); itemStart_ = node; return false;
      case CMARK_NODE_BLOCK_QUOTE: add("<blockquote>"); return false;
      case CMARK_NODE_CODE_BLOCK: {
        std::string info = cmark_node_get_fence_info(node);
        std::string hint = info.substr(0, info.find_first_of(" \t"));
        std::string literal = cmark_node_get_literal(node);
        if (literal.ends_with('\n')) literal.pop_back();
        add(hint.empty() ? "<pre><code>" : "<pre><code class=\"language-" + MarkdownHTML::escaped(hint) + "\">");
        addText(literal, MarkdownHTML::escaped(literal));
        add("</code></pre>\n");
        return true;
      }
      case CMARK_NODE_THEMATIC_BREAK: add("<hr>\n"); return true;
      case CMARK_NODE_HTML_BLOCK:
      case CMARK_NODE_HTML_INLINE: add(MarkdownHTML::formatting(cmark_node_get_literal(node))); return true;
      case CMARK_NODE_TEXT: text(node, cmark_node_get_literal(node)); return true;
      case CMARK_NODE_CODE: {
        std::string literal = cmark_node_get_literal(node);
        addText(literal, "<code>" + MarkdownHTML::escaped(literal) + "</code>");
        return true;
      }
      case CMARK_NODE_SOFTBREAK: addText(" ", "\n"); return true;
      case CMARK_NODE_LINEBREAK: addText(" ", "<br>\n"); return true;
      case CMARK_NODE_EMPH: add("<em>"); return false;
      case CMARK_NODE_STRONG: add("<strong>"); return false;
      case CMARK_NODE_LINK: add(linkOpening(cmark_node_get_url(node))); return false;
      case CMARK_NODE_IMAGE: {
        std::string url = cmark_node_get_url(node);
        std::string label = plainText(node);
        std::string shown = label.empty() || label == "\uFFFC" ? lastPathComponent(url) : label;
        addText(label, "<span class=\"picture\" title=\"" + MarkdownHTML::escaped(url) + "\">" +
                           MarkdownHTML::escaped(shown) + "</span>");
        return true;
      }
      default: break;
    }
    std::string type = typeName(node);
    if (type == "strikethrough") add("<del>");
    else if (type == "table") enterTable(node);
    else if (type == "table_row" || type == "table_header") enterRow(node);
    else if (type == "table_cell") enterCell(node);
    else add("<div>");
    return false;
  }

  void exit(cmark_node* node) {
    switch (cmark_node_get_type(node)) {
      case CMARK_NODE_DOCUMENT: return;
      case CMARK_NODE_PARAGRAPH: add("</p>\n"); return;
      case CMARK_NODE_HEADING: {
        std::string slug = MarkdownHTML::slug(headingText_.value_or(""));
        auto [found, fresh] = slugCounts_.try_emplace(slug, 0);
        std::string identifier = fresh ? slug : slug + "-" + std::to_string(++found->second);
        std::string level = std::to_string(headingLevel_);
        pieces_[headingIndex_] = "<h" + level + " id=\"" + MarkdownHTML::escaped(identifier) + "\">";
        add("</h" + level + ">\n");
        headingText_.reset();
        return;
      }
      case CMARK_NODE_LIST: add(cmark_node_get_list_type(node) == CMARK_ORDERED_LIST ? "</ol>\n" : "</ul>\n"); return;
      case CMARK_NODE_ITEM: add("</li>\n"); itemStart_ = nullptr; return;
      case CMARK_NODE_BLOCK_QUOTE: add("</blockquote>\n"); return;
      case CMARK_NODE_EMPH: add("</em>"); return;
      case CMARK_NODE_STRONG: add("</strong>"); return;
      case CMARK_NODE_LINK: add(linkClosing_.back()); linkClosing_.pop_back(); return;
      default: break;
    }
    std::string type = typeName(node);
    if (type == "strikethrough") add("</del>");
    else if (type == "table") { add("</table>\n"); tables_.pop_back(); }
    else if (type == "table_row" || type == "table_header") {
      fillCells(tables_.back().alignments.size());
      add(tables_.back().headerRow ? "</tr></thead>\n" : "</tr>\n");
    } else if (type == "table_cell") add(tables_.back().headerRow ? "</th>" : "</td>");
    else add("</div>");
  }

  void text(cmark_node* node, std::string_view literal) {
    // The first text of a list item may begin with a task box: "[ ] " or "[x] ".
    cmark_node* block = cmark_node_parent(node);
    while (block && cmark_node_get_type(block) != CMARK_NODE_PARAGRAPH && cmark_node_parent(block)) block = cmark_node_parent(block);
    bool startsItem = itemStart_ && block && cmark_node_parent(block) == itemStart_;
    if (startsItem && literal.size() >= 4 && literal[3] == ' ') {
      std::string_view box = literal.substr(0, 3);
      const char* html = box == "[ ]" ? "<input type=\"checkbox\" class=\"task\" disabled>"
                         : box == "[x]" || box == "[X]" ? "<input type=\"checkbox\" class=\"task\" disabled checked>"
                                                        : nullptr;
      if (html) {
        addText(literal, html + MarkdownHTML::escaped(literal.substr(4)));
        return;
      }
    }
    addText(literal, MarkdownHTML::escaped(literal));
  }

  std::string linkOpening(const std::string& url) {
    std::string address = MarkdownHTML::escaped(url);
    auto s = scheme(url);
    if (s && (*s == "http" || *s == "https" || *s == "mailto")) {
      linkClosing_.push_back("</a>");
      return "<a href=\"" + address + "\" title=\"" + address + "\">";
    }
    if (!s && url.starts_with('#')) {
      linkClosing_.push_back("</a>");
      return "<a href=\"" + address + "\">";
    }
    linkClosing_.push_back("</span>");
    return "<span class=\"link\" title=\"" + address + "\">";
  }

  struct Table {
    std::vector<char> alignments;  // 'l', 'c', 'r' or 0, one per column
    bool headerRow = false;
    std::size_t nextColumn = 0;
  };

  void enterTable(cmark_node* node) {
    Table table;
    uint16_t columns = cmark_gfm_extensions_get_table_columns(node);
    uint8_t* alignments = cmark_gfm_extensions_get_table_alignments(node);
    for (uint16_t i = 0; i < columns; ++i) table.alignments.push_back(alignments ? static_cast<char>(alignments[i]) : 0);
    tables_.push_back(std::move(table));
    add("<table>");
  }

  void enterRow(cmark_node* node) {
    Table& table = tables_.back();
    table.headerRow = cmark_gfm_extensions_get_table_row_is_header(node) != 0;
    table.nextColumn = 0;
    add(table.headerRow ? "<thead><tr>" : "<tr>");
  }

  void enterCell(cmark_node* node) {
    std::size_t column = 0;
    for (cmark_node* n = cmark_node_previous(node); n; n = cmark_node_previous(n)) ++column;
    fillCells(column);
    add(cellTag(column));
    tables_.back().nextColumn = column + 1;
  }

  std::string cellTag(std::size_t column) const {
    const Table& table = tables_.back();
    std::string tag = table.headerRow ? "<th" : "<td";
    char alignment = column < table.alignments.size() ? table.alignments[column] : 0;
    if (alignment == 'c') return tag + " style=\"text-align:center\">";
    if (alignment == 'r') return tag + " style=\"text-align:right\">";
    return tag + ">";
  }

  void fillCells(std::size_t upTo) {
    Table& table = tables_.back();
    for (; table.nextColumn < upTo; ++table.nextColumn)
      add(cellTag(table.nextColumn) + (table.headerRow ? "</th>" : "</td>"));
  }

  std::vector<std::string> pieces_;
  std::size_t headingIndex_ = 0;
  int headingLevel_ = 0;
  std::optional<std::string> headingText_;
  std::map<std::string, std::int64_t> slugCounts_;
  cmark_node* itemStart_ = nullptr;  // the item whose first text is still to come
  std::vector<std::string> linkClosing_;
  std::vector<Table> tables_;
};

}  // namespace

const std::set<std::string, std::less<>>& MarkdownHTML::formattingTags() {
  static const std::set<std::string, std::less<>> tags{
      "b",     "i",     "u",       "s",     "em",    "strong", "kbd",        "code",  "sub",  "sup",  "br",
      "hr",    "p",     "div",     "span",  "details", "summary", "small",   "mark",  "ins",  "del",  "abbr",
      "dl",    "dt",    "dd",      "table", "thead", "tbody",  "tfoot",      "tr",    "th",   "td",   "caption",
      "ul",    "ol",    "li",      "blockquote", "pre", "h1",  "h2",         "h3",    "h4",   "h5",   "h6",
      "center", "q",    "cite",    "var",   "samp",  "tt",     "big",        "wbr"};
  return tags;
}

const std::set<std::string, std::less<>>& MarkdownHTML::formattingAttributes() {
  static const std::set<std::string, std::less<>> attributes{"align", "title", "open", "colspan", "rowspan", "dir", "lang"};
  return attributes;
}

std::string MarkdownHTML::escaped(std::string_view text) { return HTMLText::escape(text); }

std::string MarkdownHTML::formatting(std::string_view raw) {
  HTMLPattern tag(R"(<!--.*?-->|<(/?)([A-Za-z][A-Za-z0-9]*)((?:\s+[^<>]*?)?)\s*(/?)>)",
                  HTMLPattern::dotMatchesLineBreaks);
  std::string out;
  std::size_t at = 0;
  std::optional<HTMLPattern::Match> match;
  while (at < raw.size() && (match = tag.find(raw, at))) {
    out += escaped(raw.substr(at, match->begin - at));
    std::string_view whole = group(*match, raw, 0);
    if (match->groups[1]) {
      std::string name = unicode::asciiLowercased(group(*match, raw, 2));
      if (!formattingTags().count(name)) out += escaped(whole);
      else if (group(*match, raw, 1) == "/") out += "</" + name + ">";
      else out += "<" + name + attributes(group(*match, raw, 3)) + ">";
    }
    at = match->end;
  }
  out += escaped(raw.substr(std::min(at, raw.size())));
  return out;
}

std::string MarkdownHTML::slug(std::string_view heading) {
  std::string out;
  for (char32_t c : unicode::decodeUTF8(unicode::lowercased(heading))) {
    if (c == U'_' || c == U'-') out.push_back(static_cast<char>(c));
    else if (c == U' ') out.push_back('-');
    else if (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK))
      out += unicode::encodeUTF8(c);
  }
  return out;
}

std::uint64_t MarkdownHTML::tableCellsAtMost(std::string_view markdown) {
  // A line without the markers of the blocks it may sit in (quotes, list items, indents).
  const auto content = [](std::string_view line) {
    std::size_t at = 0;
    while (at < line.size()) {
      const char c = line[at];
      if (c == ' ' || c == '\t' || c == '>' || c == '-' || c == '*' || c == '+') {
        // A delimiter row may itself begin with "-": only a marker followed by a blank counts.
        if ((c == '-' || c == '*' || c == '+') && (at + 1 >= line.size() || (line[at + 1] != ' ' && line[at + 1] != '\t')))
          break;
        ++at;
      } else if (c >= '0' && c <= '9') {
        std::size_t end = at;
        while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
        if (end >= line.size() || (line[end] != '.' && line[end] != ')')) break;
        at = end + 1;
      } else {
        break;
      }
    }
    line.remove_prefix(at);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    return line;
  };
  // The columns of a delimiter row; 0 for any other line.
  const auto columns = [](std::string_view line) -> std::uint64_t {
    if (line.find('|') == std::string_view::npos || line.find('-') == std::string_view::npos ||
        line.find_first_not_of(" \t|:-") != std::string_view::npos)
      return 0;
    if (line.front() == '|') line.remove_prefix(1);
    if (!line.empty() && line.back() == '|') line.remove_suffix(1);
    return static_cast<std::uint64_t>(std::count(line.begin(), line.end(), '|')) + 1;
  };
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at <= markdown.size();) {
    const std::size_t end = std::min(markdown.find('\n', at), markdown.size());
    lines.push_back(content(markdown.substr(at, end - at)));
    at = end + 1;
  }
  std::uint64_t cells = 0;
  std::size_t blockEnd = lines.size();  // the first blank line after the current one
  for (std::size_t i = lines.size(); i-- > 0;) {
    if (lines[i].empty()) {
      blockEnd = i;
      continue;
    }
    // The header, the delimiter row and every line up to the blank one.
    if (const std::uint64_t width = columns(lines[i]);
        width > 0 && __builtin_add_overflow(cells, width * (blockEnd - i + 1), &cells))
      return UINT64_MAX;
  }
  return cells;
}

std::optional<std::string> MarkdownHTML::html(std::string_view markdown) {
  if (markdown.starts_with("\xEF\xBB\xBF")) markdown.remove_prefix(3);
  cmark_gfm_core_extensions_ensure_registered();
  std::unique_ptr<cmark_parser, decltype(&cmark_parser_free)> parser(cmark_parser_new(CMARK_OPT_DEFAULT),
                                                                     &cmark_parser_free);
  if (!parser) return std::nullopt;
  WorkMeter cells("the Markdown text", markdown.size(), tableCellBudget);
  const bool withTables = cells.fits(tableCellsAtMost(markdown));
  for (const char* name : {"table", "strikethrough"})
    if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name);
        extension && (withTables || std::string_view(name) != "table"))
      cmark_parser_attach_syntax_extension(parser.get(), extension);
  cmark_parser_feed(parser.get(), markdown.data(), markdown.size());
  std::unique_ptr<cmark_node, decltype(&cmark_node_free)> document(cmark_parser_finish(parser.get()), &cmark_node_free);
  if (!document) return std::nullopt;
  // Neighbouring texts become one, as the task-box test needs "[ ] " in one piece.
  cmark_consolidate_text_nodes(document.get());
  return Writer().write(document.get());
}

std::optional<std::string> MarkdownHTML::page(std::string_view markdown) {
  auto body = html(markdown);
  if (!body) return std::nullopt;
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"" + std::string(policy) + "\">\n"
         "<meta http-equiv=\"x-dns-prefetch-control\" content=\"off\">\n<style>\n" + std::string(styleSheet) +
         "</style></head><body>" + *body + "</body></html>";
}

std::size_t MarkdownHTML::completeUTF8End(ByteView bytes) {
  std::size_t end = bytes.size();
  std::size_t at = end;
  for (int steps = 0; at > 0 && steps < 3 && (static_cast<unsigned char>(bytes[at - 1]) & 0xC0) == 0x80; ++steps) --at;
  if (at == 0) return end;
  std::size_t lead = at - 1;
  auto byte = static_cast<unsigned char>(bytes[lead]);
  std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
  return end - lead < length ? lead : end;
}

std::string MarkdownHTML::text(ByteView bytes, bool cutShort) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    if (cutShort) bytes = bytes.substr(0, bytes.size() & ~std::size_t{1});
    auto utf16 = Charset::encoding("utf-16");
    auto text = utf16 ? Charset::decodeStrictly(bytes, *utf16) : std::nullopt;
    if (text && text->starts_with("\uFEFF")) text->erase(0, 3);
    return text.value_or("");
  }
  ByteView cut = cutShort ? bytes.substr(0, completeUTF8End(bytes)) : bytes;
  if (unicode::isValidUTF8(cut)) return std::string(cut);
  return Charset::decodeWindows1252(bytes);
}

}  // namespace vb

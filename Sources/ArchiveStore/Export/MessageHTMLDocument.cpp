/*
 * Builds the page for one message in two halves that are joined at the end. page() makes the
 * header rows from escaped values, the free-text ones cut to length by MessageReport, and hands an
 * HTML body to fragment(), which reads the body tag's attributes, strips the document wrapper and
 * passes the rest to stylesheetsBoundToTheMessage(). There the CSS of a style element first loses
 * its narrow-screen blocks and then has its root selectors turned into .body, the class page()
 * gives the box. Between calls only the compiled patterns are kept, built at first use and then
 * just read.
 */
#include "ArchiveStore/Export/MessageHTMLDocument.h"

#include <charconv>

#include "ArchiveStore/Compliance/ControlReport.h"
#include "Foundation/Unicode.h"
#include "MailCore/HTMLPattern.h"
#include "MailCore/HTMLText.h"

namespace vb {

namespace {

// The page's own rules. The header hangs off an id and is put back to the browser's
// defaults before it is styled, so that nothing the message says reaches it; the page has
// no margin because the sheet cutter puts one on every sheet.
constexpr const char* stylesheet =
    R"css(@page { size: A4; margin: 0; }
html { -webkit-text-size-adjust: none; background: #fff; }
body { margin: 0; padding: 0; font: 12px -apple-system, "Helvetica Neue", Helvetica, sans-serif; color: #111; background: #fff; }
* { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
#vellumbox-archive-header, #vellumbox-archive-header * { all: revert !important; }
#vellumbox-archive-header h1 { font: 600 18px -apple-system, "Helvetica Neue", Helvetica, sans-serif !important; line-height: 1.25 !important; letter-spacing: normal !important; margin: 0 0 2px !important; padding: 0 !important; color: #111 !important; text-align: left !important; text-transform: none !important; background: none !important; border: 0 !important; }
#vellumbox-archive-header .archive { font: 400 9.5px -apple-system, "Helvetica Neue", Helvetica, sans-serif !important; color: #767676 !important; margin: 0 0 10px !important; padding: 0 !important; background: none !important; }
#vellumbox-archive-header table { border-collapse: collapse !important; margin: 0 0 10px !important; width: 100% !important; background: none !important; border: 0 !important; font: 400 10.5px -apple-system, "Helvetica Neue", Helvetica, sans-serif !important; }
#vellumbox-archive-header th { text-align: left !important; font: inherit !important; color: #767676 !important; width: 88px !important; padding: 1px 8px 1px 0 !important; vertical-align: top !important; border: 0 !important; background: none !important; text-transform: none !important; letter-spacing: normal !important; }
#vellumbox-archive-header td { font: inherit !important; color: #111 !important; padding: 1px 0 !important; vertical-align: top !important; border: 0 !important; background: none !important; word-break: break-word; text-align: left !important; }
#vellumbox-archive-header td .vellumbox-attached { color: #0b62c4 !important; text-decoration: underline !important; }
#vellumbox-archive-header hr { border: 0 !important; border-top: 1px solid #d8d8d8 !important; margin: 8px 0 10px !important; height: 0 !important; background: none !important; }
.body { font: 14px/1.45 -apple-system, "Helvetica Neue", Helvetica, sans-serif; color: #111; }
.body img { max-width: 100%; height: auto; }
.body table { max-width: 100%; }
.body { overflow-wrap: anywhere; }
.body pre, .body code, .body [style*="white-space"], .body [nowrap] { white-space: pre-wrap !important; overflow-wrap: anywhere !important; }
.body blockquote { margin: 6px 0 6px 10px !important; padding-left: 10px !important; border-left: 2px solid #d0d0d0 !important; }
.body blockquote blockquote blockquote blockquote { margin-left: 0 !important; padding-left: 8px !important; }
.body.vellumbox-flat-quotes blockquote { margin: 6px 0 !important; padding-left: 5px !important; border-left-width: 1px !important; }
.body.vellumbox-clipped-width { overflow-x: hidden !important; }
.body.vellumbox-released-widths table, .body.vellumbox-released-widths td, .body.vellumbox-released-widths th, .body.vellumbox-released-widths div { width: auto !important; max-width: 100% !important; min-width: 0 !important; }
pre.plain { font: 14px/1.45 -apple-system, "Helvetica Neue", Helvetica, sans-serif; color: #111; white-space: pre-wrap; overflow-wrap: anywhere; margin: 0; }
.body mark, .body [style*="background"] { -webkit-box-decoration-break: clone; box-decoration-break: clone; }
p, li, tr, blockquote, pre { break-inside: avoid-page; }
)css";

// Empty pieces are dropped, so separators at the ends or side by side leave no gaps: class="a b"
// split at the quotes gives two pieces, class= and a b, while class="" gives only the first.
std::vector<std::string> split(std::string_view text, auto isSeparator) {
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : text) {
    if (isSeparator(c)) {
      if (!piece.empty()) pieces.push_back(std::move(piece));
      // A moved-from string has an unspecified value, so it is cleared before the next piece is
      // gathered.
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

// Class names as HTML authors separate them, by any white space (a no-break space too).
std::vector<std::string> whiteSpaceSeparated(std::string_view text) {
  std::vector<std::string> pieces;
  std::string piece;
  // The text is decoded first because a no-break space takes two bytes in UTF-8 and a test byte by
  // byte would miss it.
  for (char32_t c : unicode::decodeUTF8(text)) {
    if (unicode::isWhiteSpace(c)) {
      if (!piece.empty()) pieces.push_back(std::move(piece));
      piece.clear();
    } else {
      piece += unicode::encodeUTF8(c);
    }
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

std::string_view slice(std::string_view text, std::size_t begin, std::size_t end) {
  return text.substr(begin, end - begin);
}

// A media query meant for narrow screens: a maximum width below 900 and no minimum width.
bool isForNarrowScreens(std::string_view query) {
  // A query with both bounds describes a range of widths, not just a small screen, so its block
  // stays.
  if (unicode::asciiLowercased(query).find("min-width") != std::string::npos) return false;
  static const HTMLPattern maximum(R"re(max-width\s*:\s*\d+)re");
  const std::optional<HTMLPattern::Match> match = maximum.find(query);
  if (!match) return false;
  std::string digits;
  // The digits come from the matched part alone, so numbers elsewhere in the query do not count.
  // "(max-width: 600px)" gives 600 and is narrow, "(max-width: 900px)" gives 900 and is not.
  for (char c : slice(query, match->begin, match->end))
    if (c >= '0' && c <= '9') digits += c;
  long long value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A number too large for long long ends here, and its block is kept as one not meant for narrow
  // screens.
  if (error != std::errc() || end != digits.data() + digits.size()) return false;
  return value < 900;
}

// Selectors that address the document root (html, body, :root) address the box instead.
std::string rulesBoundToTheMessage(std::string_view css) {
  // Matches the text before an opening brace, back to the previous brace. Declarations are
  // followed by a closing brace, so they are never taken for a selector.
  static const HTMLPattern selector(R"re([^{}]*\{)re", HTMLPattern::none);
  static const HTMLPattern htmlBody(R"re(\bhtml\s*>?\s*body\b)re");
  static const HTMLPattern root(R"re(:root)re");
  static const HTMLPattern rootElement(R"re((?<![\w.#\-])(html|body)(?![\w\-]))re");
  return selector.replacing(css, [&](const HTMLPattern::Match& match) {
    std::string text(slice(css, match.begin, match.end - 1));
    // The prelude of an at-rule is no selector and stays as it is. The rules nested in it are
    // matched on their own afterwards, so body inside "@media print {" is still rebound.
    if (unicode::trimmed(text).starts_with("@")) return text + "{";
    // The pair has to shrink to one name before the single names are replaced. Otherwise "html
    // body p" would become ".body .body p", which asks for a box within the box and would miss the
    // message's paragraphs. Done in this order it ends as ".body p".
    text = htmlBody.replacing(text, "body");
    text = root.replacing(text, ".body");
    // The pattern refuses a name that follows a dot, a hash or a hyphen, so the ".body" written by
    // the step before does not turn into "..body", and a class such as ".body-text" stays whole.
    text = rootElement.replacing(text, ".body");
    return text + "{";
  });
}

// Escapes the caption but takes the value as finished markup, because the attachments row carries
// spans. Callers must escape plain text themselves.
void appendRow(std::string& out, std::string_view caption, std::string_view value) {
  out += "<tr><th>" + MessageHTMLDocument::escaped(caption) + "</th><td>" + std::string(value) + "</td></tr>";
}

}  // namespace

std::string MessageHTMLDocument::escaped(std::string_view text) { return HTMLText::escape(text); }

std::string MessageHTMLDocument::withoutNarrowScreenRules(std::string_view css) {
  // "@media" is found in a lower-cased copy; ASCII lower-casing keeps every byte offset.
  const std::string lower = unicode::asciiLowercased(css);
  std::string out;
  // Start of the CSS not yet copied to the result. Whatever ends the loop, the text from here on
  // is appended unchanged.
  std::size_t rest = 0;
  while (true) {
    const std::size_t media = lower.find("@media", rest);
    if (media == std::string::npos) break;
    const std::size_t brace = css.find('{', media);
    if (brace == std::string_view::npos) break;
    // Counts braces from the block's own opening one, so the rules nested in it do not end it
    // early: in "@media print{a{}b{}}" the depth falls back to zero only at the last brace.
    std::size_t depth = 0, end = std::string_view::npos;
    for (std::size_t i = brace; i < css.size(); ++i) {
      if (css[i] == '{') ++depth;
      if (css[i] == '}' && --depth == 0) {
        end = i + 1;
        break;
      }
    }
    if (end == std::string_view::npos) break;
    out.append(slice(css, rest, media));
    // The query is the text between "@media", six bytes long, and the brace. A block that stays is
    // copied whole, with its query.
    if (!isForNarrowScreens(slice(css, media + 6, brace))) out.append(slice(css, media, end));
    // Continues after the block whether it was kept or dropped, so a media block nested in a kept
    // one is not looked at separately. With a 600px limit, "a{}@media (max-width:600px){b{}}c{}"
    // becomes "a{}c{}".
    rest = end;
  }
  out.append(css.substr(rest));
  return out;
}

std::string MessageHTMLDocument::stylesheetsBoundToTheMessage(std::string_view html) {
  // The lazy group ends at the first closing tag, so two style elements are two matches and the
  // HTML between them is untouched. The dot has to match line breaks because style sheets usually
  // span lines.
  static const HTMLPattern styleElement(R"re(<style[^>]*>(.*?)</style>)re",
                                        HTMLPattern::ignoringCase | HTMLPattern::dotMatchesLineBreaks);
  return styleElement.replacing(html, [&](const HTMLPattern::Match& match) {
    // The group takes part in every match, if only as an empty range, so it can be dereferenced.
    // The opening tag is copied with its attributes.
    const auto [cssBegin, cssEnd] = *match.groups.at(0);
    return std::string(slice(html, match.begin, cssBegin)) +
           rulesBoundToTheMessage(withoutNarrowScreenRules(slice(html, cssBegin, cssEnd))) + "</style>";
  });
}

MessageHTMLDocument::Fragment MessageHTMLDocument::fragment(std::string_view html) {
  static const HTMLPattern bodyTag(R"re(<body[^>]*>)re");
  static const HTMLPattern classAttribute(R"re(class\s*=\s*"[^"]*")re");
  static const HTMLPattern styleAttribute(R"re(style\s*=\s*"[^"]*")re");
  static const HTMLPattern stylePrefix(R"re(^style\s*=\s*")re");
  static const HTMLPattern closingQuote(R"re("$)re", HTMLPattern::none);
  static const HTMLPattern backgroundAttribute(R"re(bgcolor\s*=\s*"?[#a-zA-Z0-9]+"?)re");
  static const HTMLPattern wrappers[] = {
      HTMLPattern(R"re(</?\s*html\b[^>]*>)re"), HTMLPattern(R"re(</?\s*body\b[^>]*>)re"),
      HTMLPattern(R"re(</?\s*head\b[^>]*>)re"), HTMLPattern(R"re(<\s*title\b[^>]*>.*?</\s*title\s*>)re"),
      HTMLPattern(R"re(<!DOCTYPE[^>]*>)re")};

  Fragment fragment;
  // The attributes must be read from the original HTML, as the wrapper patterns below remove the
  // body tag. Without such a tag, style and classes stay empty.
  if (const std::optional<HTMLPattern::Match> body = bodyTag.find(html)) {
    const std::string_view tag = slice(html, body->begin, body->end);
    if (const auto found = classAttribute.find(tag)) {
      // The second piece is the text between the quotes. An empty attribute has no second piece
      // and gives no classes.
      const std::vector<std::string> pieces = split(slice(tag, found->begin, found->end), [](char c) { return c == '"'; });
      if (pieces.size() >= 2)
        fragment.classes = whiteSpaceSeparated(pieces[1]);
    }
    if (const auto found = styleAttribute.find(tag))
      fragment.style = closingQuote.replacing(stylePrefix.replacing(slice(tag, found->begin, found->end), ""), "");
    if (const auto found = backgroundAttribute.find(tag)) {
      // The value is what follows the equals sign, with any quotes and blanks then peeled off:
      // bgcolor="#fff" gives #fff.
      const std::vector<std::string> pieces = split(slice(tag, found->begin, found->end), [](char c) { return c == '='; });
      std::string value = pieces.empty() ? std::string() : pieces.back();
      const auto quoteOrBlank = [](char c) { return c == '"' || c == ' ' || c == '\t'; };
      while (!value.empty() && quoteOrBlank(value.front())) value.erase(0, 1);
      while (!value.empty() && quoteOrBlank(value.back())) value.pop_back();
      // Joined to an existing style with a semicolon: color:red and #fff give
      // color:red;background:#fff.
      if (!value.empty()) fragment.style += (fragment.style.empty() ? "" : ";") + std::string("background:") + value;
    }
  }
  std::string text(html);
  // Only the tags of html, head and body go, not what they enclose, so style elements from the
  // head survive to be rebound below. The title goes with its text, which would otherwise be
  // printed above the message.
  for (const HTMLPattern& wrapper : wrappers) text = wrapper.replacing(text, "");
  fragment.html = unicode::trimmed(stylesheetsBoundToTheMessage(text));
  return fragment;
}

std::string MessageHTMLDocument::page(const MessageReport::Item& item, const MessageReport::Options& options,
                                      const std::optional<std::string>& body, const std::string& plainText) {
  const MessageReport::Words w = MessageReport::words(options.language);
  std::string rows;
  appendRow(rows, w.from, escaped(MessageReport::shownField(item.from, w)));
  appendRow(rows, w.to, escaped(MessageReport::shownField(item.to, w)));
  // A message without a date keeps its row and shows a dash in it.
  appendRow(rows, w.date, escaped(item.date ? ControlReport::mediumDate(*item.date, options.language) : "\u2014"));
  appendRow(rows, w.mailbox, escaped(MessageReport::shownField(item.mailbox, w)));
  if (!item.attachments.empty()) {
    // When files are embedded each name needs a span of its own to carry its anchor number, so the
    // cell is put together as markup here. Otherwise the joined plain text is escaped in one go.
    if (options.attachesFiles) {
      // Anchor i stands for embedded file i: names and files are listed in the same order.
      const std::size_t shown = MessageReport::attachmentsShown(item.attachments);
      std::string cell;
      for (std::size_t i = 0; i < shown; ++i)
        cell += (i ? ", " : "") + std::string("<span class=\"vellumbox-attachment vellumbox-attached\" data-pdf-anchor=\"") +
                std::to_string(i) + "\">" + escaped(MessageReport::shownField(item.attachments[i], w)) + "</span>";
      // The note stands outside the spans, so it belongs to no file's anchor.
      if (shown < item.attachments.size()) cell += escaped(" \u2026 " + w.restOfField);
      appendRow(rows, w.attachments, cell);
    } else {
      appendRow(rows, w.attachments, escaped(MessageReport::attachmentsField(item.attachments, w)));
    }
  }
  appendRow(rows, "SHA-256", escaped(item.sha256));

  std::string message;
  // Only an absent body selects the plain text. An empty HTML body still gets its box, with
  // nothing in it.
  if (!body) {
    message = "<pre class=\"plain\">" + escaped(plainText) + "</pre>";
  } else {
    const Fragment f = fragment(*body);
    // This class comes first and is always present, since both the page's own rules and the
    // rebound selectors of the message hang off it. The message's class names follow it.
    std::string classes = "body";
    for (const std::string& name : f.classes) classes += " " + name;
    message = "<div class=\"" + classes + "\"";
    // Neither source of the style can hold a double quote, as one was matched up to the next quote
    // and the other from letters, digits and hashes, so the attribute ends where it is closed
    // here.
    if (!f.style.empty()) message += " style=\"" + f.style + "\"";
    message += ">" + f.html + "</div>";
  }

  // The character set and the content policy stand at the top of the head, ahead of the message,
  // because a policy given in a meta element does not govern what comes before it.
  std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n";
  page += "<meta http-equiv=\"Content-Security-Policy\" content=\"" +
          std::string(contentSecurityPolicy) + "\">\n";
  page += "<style>\n" + std::string(stylesheet) + "</style>\n</head><body>\n";
  page += "<div id=\"vellumbox-archive-header\">\n";
  page += "  <h1>" + escaped(item.subject.empty() ? w.noSubject : MessageReport::shownField(item.subject, w)) + "</h1>\n";
  page += "  <div class=\"archive\">" + escaped(options.archiveName) + "</div>\n";
  page += "  <table>" + rows + "</table>\n";
  page += "  <hr>\n</div>\n";
  // Goes in unescaped: the HTML branch is meant as markup and the plain-text branch was escaped
  // when it was built.
  page += message;
  page += "\n</body></html>";
  return page;
}

}  // namespace vb

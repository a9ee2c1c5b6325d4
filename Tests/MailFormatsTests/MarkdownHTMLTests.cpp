/*
 * Pins down the HTML that MarkdownHTML makes from Markdown, mostly by comparing whole strings, so
 * a changed line break or attribute order fails too. Most tests go through body, which converts a
 * fragment; page wraps such a fragment in a document with its policy and styles. The helpers
 * behind the conversion are also called directly: slug for heading identifiers, formatting for raw
 * HTML, tableCellsAtMost for the size of tables, and text for turning file bytes into UTF-8.
 */
#include <gtest/gtest.h>

#include <string>

#include "MailFormats/Preview/MarkdownHTML.h"

namespace vb {
namespace {

// A conversion without a result becomes "<failed>", so a comparison shows it as a plain mismatch
// instead of reading an empty optional.
std::string body(const std::string& markdown) { return MarkdownHTML::html(markdown).value_or("<failed>"); }

TEST(MarkdownHTML, BlocksAndInlines) {
  // Two spaces before a line end make a break, one line end alone does not. An ordered list names
  // its start unless that is 1. Of a fence's info string only the first word, "sql", reaches the
  // class. The byte-order mark has to go before parsing, or "# T" would not begin its line and
  // would be no heading.
  const std::pair<std::string, std::string> cases[] = {
      {"Hello *world* and **bold** ~~gone~~ `x<y`", "<p>Hello <em>world</em> and <strong>bold</strong> <del>gone</del> <code>x&lt;y</code></p>\n"},
      {"a\nb  \nc", "<p>a\nb<br>\nc</p>\n"},
      {"- one\n- two", "<ul><li><p>one</p>\n</li>\n<li><p>two</p>\n</li>\n</ul>\n"},
      {"3. x\n4. y", "<ol start=\"3\"><li><p>x</p>\n</li>\n<li><p>y</p>\n</li>\n</ol>\n"},
      {"1. x", "<ol><li><p>x</p>\n</li>\n</ol>\n"},
      {"> quoted", "<blockquote><p>quoted</p>\n</blockquote>\n"},
      {"```sql extra\nSELECT 1 < 2;\n```", "<pre><code class=\"language-sql\">SELECT 1 &lt; 2;</code></pre>\n"},
      {"    indented\n", "<pre><code>indented</code></pre>\n"},
      {"---", "<hr>\n"},
      {"\xEF\xBB\xBF# T", "<h1 id=\"t\">T</h1>\n"},
  };
  for (const auto& [markdown, html] : cases) EXPECT_EQ(body(markdown), html) << markdown;
}

TEST(MarkdownHTML, HeadingIdentifiers) {
  // Punctuation is dropped before identifiers are compared, so "Intro!" is the third "intro" and
  // gets "-2". A heading of punctuation alone keeps an empty identifier. Markdown knows six
  // heading levels, so seven signs stay text.
  EXPECT_EQ(body("# Intro\n## Intro\n### Intro!\n# !!!\n####### seven"),
            "<h1 id=\"intro\">Intro</h1>\n<h2 id=\"intro-1\">Intro</h2>\n<h3 id=\"intro-2\">Intro!</h3>\n"
            "<h1 id=\"\">!!!</h1>\n<p>####### seven</p>\n");
  // Letters are lowered beyond ASCII as well, each space becomes a hyphen, and backticks and "&"
  // vanish, while "_" and "-" stay.
  EXPECT_EQ(MarkdownHTML::slug("\u00DCber `code` &_x-y 2"), "\u00FCber-code-_x-y-2");
  // The identifier comes from the heading's text and code; the tags around "x" add nothing to it.
  EXPECT_EQ(body("# a <b>x</b> `c`"), "<h1 id=\"a-x-c\">a <b>x</b> <code>c</code></h1>\n");
}

TEST(MarkdownHTML, LinksAndImagesNeverLoadAnything) {
  // Web and mail addresses, with the scheme in any case, and "#" fragments stay links. Other
  // targets become a span that shows the address in its title. A picture becomes a span too,
  // labelled with its description as plain text or, lacking one, with the last part of its path:
  // "img/diagram.png" gives "diagram.png".
  const std::pair<std::string, std::string> cases[] = {
      {"[a](https://example.org/?q=\"x\")", "<p><a href=\"https://example.org/?q=&quot;x&quot;\" title=\"https://example.org/?q=&quot;x&quot;\">a</a></p>\n"},
      {"[m](MAILTO:a@b)", "<p><a href=\"MAILTO:a@b\" title=\"MAILTO:a@b\">m</a></p>\n"},
      {"[j](javascript:alert(1))", "<p><span class=\"link\" title=\"javascript:alert(1)\">j</span></p>\n"},
      {"[f](other.md)", "<p><span class=\"link\" title=\"other.md\">f</span></p>\n"},
      {"[s](#section)", "<p><a href=\"#section\">s</a></p>\n"},
      {"<https://x.org>", "<p><a href=\"https://x.org\" title=\"https://x.org\">https://x.org</a></p>\n"},
      {"![](img/diagram.png)", "<p><span class=\"picture\" title=\"img/diagram.png\">diagram.png</span></p>\n"},
      {"![A *chart*](https://x.org/c.png)", "<p><span class=\"picture\" title=\"https://x.org/c.png\">A chart</span></p>\n"},
  };
  for (const auto& [markdown, html] : cases) EXPECT_EQ(body(markdown), html) << markdown;
  EXPECT_EQ(body("![x](a.png) <img src=x onerror=alert(1)>").find("<img"), std::string::npos);
}

TEST(MarkdownHTML, RawHTMLKeepsOnlyFormatting) {
  // Tags outside the permitted set are escaped, not removed, so the reader still sees them;
  // comments disappear whole. Permitted tags are written anew: names in lower case, values in
  // double quotes, and attributes such as onclick or style left out. "<a>" is escaped here
  // although Markdown links are allowed.
  const std::pair<std::string, std::string> cases[] = {
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"a<!-- secret\nnote -->b", "ab"},
      {"<b onclick=\"x()\" title='hi \"there\"'>t</b>", "<b title=\"hi &quot;there&quot;\">t</b>"},
      {"<details open><summary>S</summary></details>", "<details open=\"\"><summary>S</summary></details>"},
      {"<BR/>", "<br>"},
      {"<TD ColSpan=2 style=\"x\">", "<td colspan=\"2\">"},
      {"<a href=\"javascript:x\">y</a>", "&lt;a href=&quot;javascript:x&quot;&gt;y&lt;/a&gt;"},
      {"<iframe src=//evil>", "&lt;iframe src=//evil&gt;"},
      {"1 < 2 & 3 > 2", "1 &lt; 2 &amp; 3 &gt; 2"},
      {"<span lang=de dir=rtl>x</span>", "<span lang=\"de\" dir=\"rtl\">x</span>"},
  };
  for (const auto& [raw, filtered] : cases) EXPECT_EQ(MarkdownHTML::formatting(raw), filtered) << raw;
  // The blank lines end the HTML block, so the opening and closing tags arrive as separate pieces
  // and the text between them is parsed as Markdown.
  EXPECT_EQ(body("<div onmouseover=\"steal()\">\n\n*hi*\n\n</div>"),
            "<div>\n<p><em>hi</em></p>\n</div>\n");
  EXPECT_EQ(body("x <script>y</script>"), "<p>x &lt;script&gt;y&lt;/script&gt;</p>\n");
}

TEST(MarkdownHTML, TaskBoxesAndTables) {
  // A box counts only at the start of an item and with a space after it: the second "[ ]" and
  // "[X]no" remain text.
  EXPECT_EQ(body("- [ ] open\n- [x] done [ ] later\n- [X]no"),
            "<ul><li><p><input type=\"checkbox\" class=\"task\" disabled>open</p>\n</li>\n"
            "<li><p><input type=\"checkbox\" class=\"task\" disabled checked>done [ ] later</p>\n</li>\n"
            "<li><p>[X]no</p>\n</li>\n</ul>\n");
  // The row with one cell is filled up to the header's three, and the added cells carry their
  // column's alignment.
  EXPECT_EQ(body("| a | b | c |\n|---|:-:|--:|\n| 1 |\n| 1 | 2 | 3 |"),
            "<table><thead><tr><th>a</th><th style=\"text-align:center\">b</th><th style=\"text-align:right\">c</th></tr></thead>\n"
            "<tr><td>1</td><td style=\"text-align:center\"></td><td style=\"text-align:right\"></td></tr>\n"
            "<tr><td>1</td><td style=\"text-align:center\">2</td><td style=\"text-align:right\">3</td></tr>\n"
            "</table>\n");
}

// A header of n columns over n one-character rows: cmark-gfm would fill n² cells. Such
// tables are counted before it runs and shown as their lines; real tables stay tables.
TEST(MarkdownHTML, TablesThatWouldFillFarMoreCellsThanTheirTextAreNotBuilt) {
  // Builds a header and a delimiter line of n columns, then n rows holding a single bar. The text
  // grows with n, the filled table with n * n. The prefix starts every line, which puts the table
  // in a quote or in list items.
  const auto square = [](std::size_t n, const std::string& prefix) {
    std::string header = prefix, delimiter = prefix, rows;
    for (std::size_t i = 0; i < n; ++i) {
      header += "|a";
      delimiter += "|-";
      rows += prefix + "|\n";
    }
    return header + "\n" + delimiter + "\n" + rows;
  };
  struct Case {
    const char* what;
    std::string markdown;
    std::uint64_t cells;
    bool isTable;
  };
  // The expected count is columns times lines, delimiter line included: 8 columns over 1 + 1 + 8
  // lines give 80. Counting that line as well makes the result an upper bound, not the exact
  // number of cells.
  const Case cases[] = {
      {"small square", square(8, ""), 8 * 10, true},
      {"large square", square(2000, ""), 2000 * 2002, false},
      {"large square in a quote", square(2000, "> "), 2000 * 2002, false},
      {"large square in a list item", square(2000, "- "), 2000 * 2002, false},
      {"two tables", "|a|b|\n|-|-|\n|1|2|\n\n| a |\n| --- |\n", 2 * 3 + 1 * 2, true},
      {"no delimiter row", "| a | b |\n| 1 | 2 |\n- item\n", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MarkdownHTML::tableCellsAtMost(c.markdown), c.cells);
    // No column here sets an alignment, so cells would appear as bare tags without a style
    // attribute.
    EXPECT_EQ(body(c.markdown).find("<td>") != std::string::npos || body(c.markdown).find("<th>") != std::string::npos,
              c.isTable);
  }
}

TEST(MarkdownHTML, PageCarriesThePolicy) {
  auto page = MarkdownHTML::page("# Hi");
  ASSERT_TRUE(page);
  // Searching backwards from position 0 can match only at the start, so this tests a prefix. It
  // ends inside the style sheet, which leaves the rules themselves free to change.
  EXPECT_EQ(page->rfind("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
                        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
                        "'unsafe-inline'; base-uri 'none'; form-action 'none'\">\n"
                        "<meta http-equiv=\"x-dns-prefetch-control\" content=\"off\">\n<style>\n:root {",
                        0),
            0u);
  EXPECT_TRUE(page->ends_with("</style></head><body><h1 id=\"hi\">Hi</h1>\n</body></html>"));
  // Deep nesting is walked without recursion.
  EXPECT_TRUE(MarkdownHTML::html(std::string(100000, '>') + " deep"));
}

TEST(MarkdownHTML, DecodingBytes) {
  std::string euro = "a\xE2\x82\xAC";
  EXPECT_EQ(MarkdownHTML::text(euro, false), euro);
  // With true, a character cut off at the end is dropped: "a" plus two of the euro sign's three
  // bytes gives "a". With false the same bytes count as the whole text and so are not valid UTF-8.
  EXPECT_EQ(MarkdownHTML::text(euro.substr(0, 3), true), "a");
  EXPECT_EQ(MarkdownHTML::text(euro.substr(0, 3), false), "a\u00E2\u201A");  // read as Windows-1252, whole
  EXPECT_EQ(MarkdownHTML::completeUTF8End(""), 0u);
  // The result is the offset just after the last complete character: a lone lead byte at offset 2
  // is left out, and with its second byte the end moves to 4.
  EXPECT_EQ(MarkdownHTML::completeUTF8End("ab\xC3"), 2u);
  EXPECT_EQ(MarkdownHTML::completeUTF8End("ab\xC3\xA9"), 4u);
  // The length is given because the literal holds zero bytes, which would otherwise end the
  // string. Seven bytes are the mark, two 16-bit units and half of a third, and that half is
  // dropped.
  EXPECT_EQ(MarkdownHTML::text(std::string("\xFF\xFE" "h\0i\0!", 7), true), "hi");
  EXPECT_EQ(MarkdownHTML::text(std::string("\xFE\xFF\0h\0i", 6), false), "hi");
  EXPECT_EQ(MarkdownHTML::text("\xFF\xFE" "h", false), "");
}

}  // namespace
}  // namespace vb

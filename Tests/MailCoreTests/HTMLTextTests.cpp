#include <gtest/gtest.h>

#include <string>

#include "Foundation/WorkMeter.h"
#include "MailCore/HTMLText.h"

using namespace vb;

namespace {
std::string withNul(const char* before, const char* after) { return std::string(before) + '\0' + after; }

TEST(HTMLText, EscapesInOrderAndTheApostropheOnlyWhenAsked) {
  EXPECT_EQ(HTMLText::escape("a&lt; <b> \"q\" it's"), "a&amp;lt; &lt;b&gt; &quot;q&quot; it's");
  EXPECT_EQ(HTMLText::escape("it's", HTMLText::Apostrophe::escaped), "it&#39;s");
}

}  // namespace

TEST(HTMLText, StripsTagsAndBreaksLinesAtBlockTags) {
  struct Case { std::string html, text; };
  const Case cases[] = {
      {"<p>Hello</p><p>World</p>", "Hello\nWorld"},
      {"a<br><br><br>b", "a\nb"},
      {"<p>a</p>\n\n\n<p>b</p>", "a\n\nb"},
      {"<P>x</P>", "x"},
      {"<BR/>a<li>b<h6>c</h6>", "a\nb\nc"},
      {"<span>in</span>line<b>!</b>", "inline!"},
      {"a < b", "a < b"},
      {"a < b > c", "a  c"},
      {"x <p class=\"y\">z", "x\nz"},
      {"<p>Hello\r\nWorld</p>", "Hello\r\nWorld"},
      {"<!-- a > b -->", "b -->"},
      {"<!DOCTYPE html><html><body>Hi</body></html>", "Hi"},
      {"  \n\n<div>  a   b  </div>\n\n", "a   b"},
      {"a&nbsp;b", "a b"},
      {"&lt;b&gt;bold&lt;/b&gt;", "<b>bold</b>"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(HTMLText::strip(c.html), c.text) << c.html;
}

TEST(HTMLText, SkipsTheContentOfElementsThatAreNeverShown) {
  struct Case { std::string html, text; };
  const Case cases[] = {
      {"x<script>var a = 1;</script>y", "xy"},
      {"<head><title>T</title></head>Body", "Body"},
      {"<svg/>text", "text"},
      {"<style>p { color: red }</style><noscript>enable js</noscript>seen", "seen"},
      // The first matching closing tag ends the skip; nesting is not counted.
      {"<script><script>a</script>b</script>c", "bc"},
      // A "<" inside a script begins a tag that swallows the closing tag.
      {"x<script>if (a<b) {}</script>y", "x"},
      // An unterminated tag is kept as text, unless it stands inside a skipped element.
      {"a<script>b<c", "a"},
      {"a<b", "a<b"},
      // A closing tag of a dropped element outside a skip is just removed.
      {"a</script>b", "ab"},
  };
  for (const auto& c : cases) EXPECT_EQ(HTMLText::strip(c.html), c.text) << c.html;
}

TEST(HTMLText, SignsFollowedByCombiningMarksAreNoSigns) {
  // "<" + U+0301 is one character that does not open a tag.
  EXPECT_EQ(HTMLText::strip("a <\u0301b> c"), "a <\u0301b> c");
  // "&" + U+0301 does not start a reference.
  EXPECT_EQ(HTMLText::decodeEntities("&\u0301amp;"), "&\u0301amp;");
}

// Every name of HTML is read as an HTML parser reads it; XML text knows its five names only.
TEST(HTMLText, DecodesReferences) {
  struct Case { std::string in, out; };
  const Case cases[] = {
      {"Tom &amp; Jerry", "Tom & Jerry"},
      {"&#65;&#x42;&#X43;", "ABC"},
      {"&AMP;&Amp;", "&&Amp;"},
      {"S&oslash;ren &Aring;rhus &AElig;bel&oslash; Mül&shy;ler", "S\u00F8ren \u00C5rhus \u00C6bel\u00F8 Mül\u00ADler"},
      {"&CounterClockwiseContourIntegral;&NotEqualTilde;", "\u2233\u2242\u0338"},
      // Legacy names need no ";", and the longest name that follows the "&" is taken.
      {"&auml &copy2024 &notit; &notin;", "\u00E4 \u00A92024 \u00ACit; \u2209"},
      {"&Auml\u0301;", "&Auml\u0301;"},  // an l with a mark is no l of a name
      {"a&nbsp;b", "a\u00A0b"},
      {"&#xD800;", "&#xD800;"},
      {"&#x110000;", "&#x110000;"},
      {"&#;", "&#;"},
      {"&#x;", "&#x;"},
      {"&#4294967296;", "&#4294967296;"},
      {"&#-1;", "&#-1;"},
      {"&#+65;", "A"},
      {"&#x10FFFF;", "\U0010FFFF"},
      {"&verylongname;", "&verylongname;"},
      {"&foo;&amp;", "&foo;&"},
      {"&&lt;", "&<"},
      {"&rsquo;&lsquo;&ldquo;&rdquo;&euro;&hellip;", "\u2019\u2018\u201C\u201D\u20AC\u2026"},
      {"&Auml;&auml;&szlig;&deg;", "\u00C4\u00E4\u00DF\u00B0"},
      {"no reference", "no reference"},
      {"a & b; c", "a & b; c"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(HTMLText::decodeEntities(c.in), c.out) << c.in;
  EXPECT_EQ(HTMLText::decodeEntities("&#0;"), withNul("", ""));
  EXPECT_EQ(HTMLText::decodeEntities("a&#x-0;b"), withNul("a", "b"));
  EXPECT_EQ(HTMLText::decodeXMLEntities("&lt;&amp;&gt;&quot;&apos;&#xE4;&auml;&AMP;&amp"), "<&>\"'\u00E4&auml;&AMP;&amp");
  EXPECT_EQ(HTMLText::strip("<p>Gr&uuml;&szlig;e &ndash; S&oslash;ren</p>"), "Gr\u00FC\u00DFe \u2013 S\u00F8ren");
}

TEST(HTMLText, NamesTagsAndCollapsesLines) {
  struct Case { const char* tag; const char* name; };
  const Case names[] = {{"BR/", "br"}, {"/P", "p"}, {"p class=x", "p"}, {"!--", "!--"},
                        {"!DOCTYPE html", "!doctype"}, {"", ""}, {"/", ""}, {" p", ""}, {"//p", ""}};
  for (const auto& c : names) EXPECT_EQ(HTMLText::tagName(c.tag), c.name) << c.tag;

  EXPECT_EQ(HTMLText::collapse("\n\n a \n\n\n\u00A0b\u00A0\n\n"), "a\n\nb");
  EXPECT_EQ(HTMLText::collapse("a\r\n\r\nb"), "a\r\n\r\nb");
  EXPECT_EQ(HTMLText::collapse(" \n \n "), "");
}

// A long document stripped with looks at the cancellation reads as the one stripped
// without: references and line ends next to where a megabyte ends, blank lines around it,
// a CR LF that does not split a line. Cancelled, the strip throws instead.
TEST(HTMLText, ALongDocumentStripsAlikeWithLooksAtTheCancellationAndStopsWhenCancelled) {
  const std::size_t megabyte = std::size_t{1} << 20;
  std::string html = "<html><body>";
  for (int i = 0; html.size() < 3 * megabyte; ++i)
    html += "<p>Line " + std::to_string(i) + " &amp; &#65;&nbsp;caf&eacute;\r\n  </p>\n\n\n&#x42;\n";
  for (std::size_t at : {megabyte - 3, 2 * megabyte - 1}) html.insert(at, "\n&#6\n5;&am\np;\r\n\n");
  CancellationToken live;
  WorkMeter running("html", 0, WorkMeter::Budget{.factor = 0, .allowance = UINT64_MAX});
  running.stopWhen(live);
  EXPECT_EQ(HTMLText::strip(html, running), HTMLText::strip(html));
  CancellationToken cancelled;
  cancelled.cancel();
  WorkMeter stopped("html", 0, WorkMeter::Budget{.factor = 0, .allowance = UINT64_MAX});
  stopped.stopWhen(cancelled);
  EXPECT_THROW(HTMLText::strip(html, stopped), OperationCancelled);
}

/*
 * Checks how mail HTML is read for addresses that a viewer would load from the network, and how
 * ping attributes and link elements are taken out of it. The scanning tests pass markup to scan()
 * and compare the references in the summary, in order, with the expected address, host, kind and
 * tracker flag, often through expectReferences. Other tests call the tag reader, the character
 * reference decoder, the style sheet check and the removal functions directly on small inputs. The
 * last ones use very large or badly broken markup, where finishing at all is part of the check.
 * The tests share no state, only the two helpers at the top, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MailCore/RemoteContent.h"

using namespace vb;
using Kind = RemoteReference::Kind;

namespace {

// One expected reference, with its fields in the order the brace lists below use: address as
// reported, host, kind, tracker flag.
struct Ref {
  std::string url;
  std::string host;
  Kind kind;
  bool tracker;
};

// Scans the markup and compares position by position, so a right set of references in the wrong
// order fails too. The size is asserted first because the loop indexes both lists. A failed ASSERT
// returns only from this helper, and the calling test goes on with its next expectation.
void expectReferences(const std::string& html, const std::vector<Ref>& expected) {
  const auto summary = RemoteContentScanner::scan(html);
  ASSERT_EQ(summary.references.size(), expected.size()) << html;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& got = summary.references[i];
    EXPECT_EQ(got.url, expected[i].url) << html << " #" << i;
    EXPECT_EQ(got.host, expected[i].host) << html << " #" << i;
    EXPECT_EQ(got.kind, expected[i].kind) << html << " #" << i;
    EXPECT_EQ(got.looksLikeTracker, expected[i].tracker) << html << " #" << i;
  }
}

// A plain, case-sensitive substring search. It would also match "<linkage" or a "ping=" in
// ordinary text, so inputs checked with it must not hold such text in the parts that are kept.
bool containsPingOrLink(const std::string& text) {
  return text.find("ping=") != std::string::npos || text.find("<link") != std::string::npos;
}

}  // namespace

TEST(RemoteContentKinds, StoredTextsAndLabels) {
  // The rows stand in the order of allKinds, since the loop pairs them by index. The first text is
  // the stored value, the second the label; they differ for style ("style", "stylesheet") and
  // other ("other", "resource").
  const std::vector<std::pair<std::string, std::string>> table = {
      {"image", "image"}, {"style", "stylesheet"}, {"font", "font"},
      {"script", "script"}, {"frame", "frame"}, {"other", "resource"}};
  ASSERT_EQ(RemoteReference::allKinds.size(), table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    const Kind kind = RemoteReference::allKinds[i];
    EXPECT_EQ(rawValue(kind), table[i].first);
    EXPECT_EQ(label(kind), table[i].second);
    EXPECT_EQ(remoteReferenceKindFromRaw(table[i].first), kind);
  }
  // Stored values are matched exactly. A different case gives nullopt, and so does a label such as
  // "stylesheet", whose stored value is "style".
  EXPECT_EQ(remoteReferenceKindFromRaw("Image"), std::nullopt);
  EXPECT_EQ(remoteReferenceKindFromRaw("stylesheet"), std::nullopt);
}

// Three rows are images, but the one flagged as a tracker counts only as a tracker, so
// imageCount() is 2. Hosts come by falling number of references: b.example has three, while
// a.example and c.example have two each. That tie goes to a.example although c.example appears
// earlier in the list. The row with an empty host counts in count() but adds no host.
TEST(RemoteContentSummary, FiguresAndHostOrder) {
  RemoteContentSummary summary({
      {"https://b.example/1", "b.example", Kind::image, false},
      {"https://c.example/1", "c.example", Kind::image, true},
      {"https://a.example/1", "a.example", Kind::style, false},
      {"https://c.example/2", "c.example", Kind::script, false},
      {"https://a.example/2", "a.example", Kind::image, false},
      {"https://b.example/2", "b.example", Kind::font, false},
      {"https://b.example/3", "b.example", Kind::frame, false},
      {"https://x.example/3", "", Kind::other, false},
  });
  EXPECT_EQ(summary.count(), 8);
  EXPECT_EQ(summary.trackerCount(), 1);
  EXPECT_EQ(summary.imageCount(), 2);
  EXPECT_EQ(summary.hosts(), (std::vector<std::string>{"b.example", "a.example", "c.example"}));
  EXPECT_TRUE(RemoteContentSummary().isEmpty());
}

TEST(RemoteContentScan, FindsWhatAViewerWouldFetch) {
  expectReferences("plain text, no markup at all", {});
  // Relative paths, fragments, cid:, data: and mailto: addresses name no remote host to load from,
  // so none of them is reported.
  expectReferences(R"(<img src="logo.png"><img src="cid:part1@x"><img src="data:image/png;base64,AA">)"
                   R"(<a href="mailto:x@y.z">m</a><img src="#a"><img src="/abs/path.png">)",
                   {});
  // An address that starts with "//" has no scheme of its own and is reported with https.
  expectReferences(R"(<img src="//cdn.example.com/a.png">)",
                   {{"https://cdn.example.com/a.png", "cdn.example.com", Kind::image, false}});
  // The address keeps its case as written; only the host is lowercased, so hosts that differ in
  // case compare as one.
  expectReferences(R"(<IMG SRC="HTTP://Example.COM/A.png">)",
                   {{"HTTP://Example.COM/A.png", "example.com", Kind::image, false}});
  // Spaces around the address are trimmed and "&amp;" becomes "&", but "&lt;" in the same address
  // stays as written. This is narrower than decodingCharacterReferences, which decodes both.
  expectReferences(R"(<img src=" https://h.example/a?x=1&amp;y=2&lt;3 ">)",
                   {{"https://h.example/a?x=1&y=2&lt;3", "h.example", Kind::image, false}});
  // Parse failure (space in the host) falls back to reading the host by hand.
  expectReferences(R"(<img src="https://user:pw@Ex ample.com:8080/x.png">)",
                   {{"https://user:pw@Ex ample.com:8080/x.png", "ex ample.com", Kind::image, false}});
  // The host of an IPv6 address is reported without its brackets and port, in lower case.
  expectReferences(R"(<img src="https://[2001:DB8::1]:443/x.png">)",
                   {{"https://[2001:DB8::1]:443/x.png", "2001:db8::1", Kind::image, false}});
  // Unicode spaces are trimmed (no-break space, ideographic space, line separator).
  expectReferences("<img src=\"\xC2\xA0https://h.example/x\xE3\x80\x80\xE2\x80\xA8\">",
                   {{"https://h.example/x", "h.example", Kind::image, false}});
  // Bytes that are not UTF-8 are carried along, never a crash.
  expectReferences("<img src=\"http://h.example/\xff\">", {{"http://h.example/\xff", "h.example", Kind::image, false}});
  // Only the count is checked here: invalid bytes in the host and in an attribute name must not
  // make the scan lose the reference.
  EXPECT_EQ(RemoteContentScanner::scan("<img src=http://\xff\xfe.example/ \xc3=\xa0>").count(), 1);
  // No host at all: dropped.
  expectReferences(R"(<img src="https:///x.png"><img src="http://">)", {});
}

// Goes through the attributes that yield an address for each element, and the kind given to it.
// Addresses 8.png and feed are absent from the expected list: an input counts only with type
// image, and rel="alternate" alone loads nothing. The trailing commas in srcset and the url()
// entries that are empty or relative add nothing either. A video's src is other while its poster
// is an image, and object data counts as a frame.
TEST(RemoteContentScan, CandidatesByTag) {
  // The last piece of markup needs the delimiter h, because its text contains )" and would end a
  // plain raw string there.
  expectReferences(
      R"(<img src="http://a.example/1.png" lowsrc="http://a.example/2.png" srcset="http://a.example/3.png 1x, http://a.example/4.png 2x,,">)"
      R"(<picture><source srcset="http://a.example/5.png" src="http://a.example/6.png"></picture>)"
      R"(<INPUT TYPE=IMAGE SRC=http://a.example/7.png><input type=text src=http://a.example/8.png>)"
      R"(<link rel="StyleSheet" href="http://a.example/s.css"><link rel="shortcut icon" href="http://a.example/i.ico">)"
      R"(<link rel="preload" href="http://a.example/p.js"><link rel="alternate" href="http://a.example/feed">)"
      R"(<script src="http://a.example/s.js"></script><iframe src="http://a.example/f.html"></iframe>)"
      R"(<object data="http://a.example/o.swf"></object><video src="http://a.example/v.mp4" poster="http://a.example/v.png"></video>)"
      R"h(<td background="http://a.example/bg.png" style="background:url( 'http://a.example/u.png' ) url() url(&quot;x&quot;)">)h",
      {{"http://a.example/1.png", "a.example", Kind::image, false},
       {"http://a.example/2.png", "a.example", Kind::image, false},
       {"http://a.example/3.png", "a.example", Kind::image, false},
       {"http://a.example/4.png", "a.example", Kind::image, false},
       {"http://a.example/5.png", "a.example", Kind::image, false},
       {"http://a.example/6.png", "a.example", Kind::image, false},
       {"http://a.example/7.png", "a.example", Kind::image, false},
       {"http://a.example/s.css", "a.example", Kind::style, false},
       {"http://a.example/i.ico", "a.example", Kind::other, false},
       {"http://a.example/p.js", "a.example", Kind::other, false},
       {"http://a.example/s.js", "a.example", Kind::script, false},
       {"http://a.example/f.html", "a.example", Kind::frame, false},
       {"http://a.example/o.swf", "a.example", Kind::frame, false},
       {"http://a.example/v.mp4", "a.example", Kind::other, false},
       {"http://a.example/v.png", "a.example", Kind::image, false},
       {"http://a.example/bg.png", "a.example", Kind::image, false},
       {"http://a.example/u.png", "a.example", Kind::image, false}});
}

TEST(RemoteContentScan, TrackerTest) {
  struct Case {
    const char* html;
    bool tracker;
  };
  // Size, hiding and address each suffice alone: width=0 without a height, display:none in any
  // case, or an address like open.aspx?id=3 without a size. With both sizes given, 2 by 2 is still
  // a tracker but 3 by 1 is not. Signed whole numbers are read (+1 and -1 flag the image), whereas
  // 0.5 does not count as a small size.
  const Case cases[] = {
      {R"(<img src="http://t.example/a.png" width="1" height="1">)", true},
      {R"(<img src="http://t.example/a.png" width="1px" height='1px'>)", true},
      {R"(<img src="http://t.example/a.png" width=2 height=2>)", true},
      {R"(<img src="http://t.example/a.png" width=3 height=1>)", false},
      {R"(<img src="http://t.example/a.png" width=0>)", true},
      {R"(<img src="http://t.example/a.png" width=0.5 height=0.5>)", false},
      {R"(<img src="http://t.example/a.png" width=+1 height=-1>)", true},
      {R"(<img src="http://t.example/a.png" style="Display: None">)", true},
      {R"(<img src="http://t.example/a.png" style="max-width:100%">)", false},
      {R"(<img src="http://t.example/open.aspx?id=3">)", true},
      {R"(<img src="http://t.example/a.png?UTM_source=x">)", true},
      {R"(<img src="http://t.example/logo.png" width=600 height=80>)", false},
  };
  for (const auto& c : cases) {
    const auto summary = RemoteContentScanner::scan(c.html);
    // Must hold before references[0] is read below.
    ASSERT_EQ(summary.count(), 1) << c.html;
    EXPECT_EQ(summary.references[0].looksLikeTracker, c.tracker) << c.html;
    // Each image falls in exactly one of the two counts, so a tracker raises trackerCount() and
    // leaves imageCount() at 0.
    EXPECT_EQ(summary.trackerCount(), c.tracker ? 1 : 0) << c.html;
    EXPECT_EQ(summary.imageCount(), c.tracker ? 0 : 1) << c.html;
  }
  // Only images are ever trackers.
  expectReferences(R"(<script src="http://t.example/track.js"></script><link rel=stylesheet href="http://t.example/track.css">)",
                   {{"http://t.example/track.js", "t.example", Kind::script, false},
                    {"http://t.example/track.css", "t.example", Kind::style, false}});
}

// References from elements come first and those from style blocks after them, whatever their order
// in the markup. A repeated address is reported once, with the findings of its first report:
// bg.png comes from the img element with no tracker flag, although the first block also names it
// and contains display:none. A block with @font-face gives the kind font to its addresses, even to
// the background b.png.
TEST(RemoteContentScan, StyleBlocksComeLastAndDeduplicate) {
  expectReferences(
      "<style>.a{background:url(http://s.example/bg.png)} .p{display:none}</style>"
      "<img src='http://s.example/bg.png'><img src=\"http://i.example/x.png\">"
      "<img src=\"http://i.example/x.png\"><div style=\"background-image:url(http://i.example/x.png)\"></div>"
      "<style>@font-face{src:url('http://f.example/f.woff')} .b{background:url(http://f.example/b.png)}</STYLE>",
      {{"http://s.example/bg.png", "s.example", Kind::image, false},
       {"http://i.example/x.png", "i.example", Kind::image, false},
       {"http://f.example/f.woff", "f.example", Kind::font, false},
       {"http://f.example/b.png", "f.example", Kind::font, false}});
  // A block with display:none flags every image address in it.
  expectReferences("<style>.x{background:url(http://s.example/q.png);display:none}</style>",
                   {{"http://s.example/q.png", "s.example", Kind::image, true}});
}

TEST(RemoteContentScan, BrokenMarkup) {
  // A comment ends at its first ">".
  expectReferences("<!-- a > <img src=http://c.example/in-comment.png> -->",
                   {{"http://c.example/in-comment.png", "c.example", Kind::image, false}});
  // "<" before a name is part of it.
  expectReferences("<<img src=http://c.example/x.png>", {});
  // An unclosed comment ends the reading; what came before (and earlier blocks) stays.
  expectReferences("<style>p{background:url(http://c.example/s.png)}</style><img src=http://c.example/a.png>"
                   "<!-- never closed <img src=http://c.example/b.png",
                   {{"http://c.example/a.png", "c.example", Kind::image, false},
                    {"http://c.example/s.png", "c.example", Kind::image, false}});
  // A quoted value broken by "<" is read again unquoted.
  expectReferences("<img src=\"http://c.example/q.png <b>x</b>",
                   {{"http://c.example/q.png", "c.example", Kind::image, false}});
  // Tag at the very end, attribute without value, empty attribute name.
  expectReferences("<img =x src=http://c.example/e.png alt", {{"http://c.example/e.png", "c.example", Kind::image, false}});
  // Input that ends inside a tag name, or right after "<", gives no reference and must not be read
  // past its end.
  expectReferences("<img", {});
  expectReferences("<", {});
  expectReferences("<style", {});
}

// Tag and attribute names are lowercased, and closing tags give no entry of their own. A style
// block gives two entries: one for the element in its place, and one after all the elements that
// carries the block's text.
TEST(RemoteContentScan, TagReading) {
  const auto tags = RemoteContentScanner::tags(
      "<P Class=a CLASS='b' data-x = \"1\" =v novalue/><style>s{}</style ><br/>< x=1>");
  // Asserted because the checks below index up to tags[4].
  ASSERT_EQ(tags.size(), 5u);
  EXPECT_EQ(tags[0].name, "p");
  // The second class replaces the first, "=v" has no name and leaves no entry, and the slash
  // sticks to the name "novalue/" because no space stands before it. In "<br/>" below, the slash
  // does not become part of the tag name.
  EXPECT_EQ(tags[0].attributes, (std::map<std::string, std::string>{{"class", "b"}, {"data-x", "1"}, {"novalue/", ""}}));
  EXPECT_EQ(tags[1].name, "style");
  EXPECT_EQ(tags[2].name, "br");
  EXPECT_EQ(tags[3].name, "");
  EXPECT_EQ(tags[3].attributes, (std::map<std::string, std::string>{{"x", "1"}}));
  // The block's text sits under the attribute name "style", the same name an inline style
  // attribute has.
  EXPECT_EQ(tags[4].name, "style");
  EXPECT_EQ(tags[4].attributes, (std::map<std::string, std::string>{{"style", "s{}"}}));
}

TEST(RemoteContentScan, CharacterReferences) {
  // Names match in any case, and a plus sign before the digits is accepted: "&#+68;" gives "D". A
  // reference stays exactly as written when it lacks its semicolon, has a name outside the known
  // few such as nbsp, or has a number that is negative, a surrogate (D800) or above 10FFFF. In
  // "&&amp;;" the first "&" stays, the reference becomes the second, and the spare semicolon
  // follows.
  const std::pair<const char*, const char*> cases[] = {
      {"no references", "no references"},
      {"a&amp;b &LT; &Gt; &quot; &apos;", "a&b < > \" '"},
      {"&#65;&#x42;&#X43;&#+68;&#x+45;", "ABCDE"},
      {"&#x1F600;", "\xF0\x9F\x98\x80"},
      {"&#xD800; &#x110000; &#; &#x; &#-1; &#12a;", "&#xD800; &#x110000; &#; &#x; &#-1; &#12a;"},
      {"&nbsp; &amp &", "&nbsp; &amp &"},
      {"&#00000065;", "A"},              // a name of 9 characters still decodes
      {"&#000000065;", "&#000000065;"},  // 10 is too many
      {"&&amp;;", "&&;"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(RemoteContentScanner::decodingCharacterReferences(in), out) << in;
}

TEST(RemoteContentHints, IsStyleSheet) {
  // The words in rel may be only "stylesheet" and "alternate", in any case and after character
  // references are decoded. One further word, as in "stylesheet preload", turns the answer to
  // false, and so does an empty, absent or doubled rel.
  const std::pair<const char*, bool> cases[] = {
      {R"(<link rel="stylesheet" href=x>)", true},
      {R"(<link rel='alternate stylesheet' href=x>)", true},
      {R"(<link REL=StyleSheet href=x>)", true},
      {R"(<link rel="alternate" href=x>)", true},
      {R"(<link rel="&#115;tylesheet" href=x>)", true},
      {R"(<link rel="stylesheet preload" href=x>)", false},
      {R"(<link rel="" href=x>)", false},
      {R"(<link href=x>)", false},
      {R"(<link rel=stylesheet rel=stylesheet>)", false},
      {R"(<link relx=stylesheet>)", false},
  };
  for (const auto& [element, expected] : cases) EXPECT_EQ(RemoteContentScanner::isStyleSheet(element), expected) << element;
}

TEST(RemoteContentHints, RemovesPingsAndLinks) {
  struct Case {
    const char* in;
    // Passed as the second argument: when true, link elements that are style sheets stay; when
    // false, every link element goes.
    bool keep;
    const char* out;
  };
  // Pings are removed from a and area elements only, so those on img and abbr stay. Removing a
  // link can join its surroundings into a new one: "<li<link rel=x>nk rel=y>z" first becomes
  // "<link rel=y>z", and another pass leaves "z". A ">" inside quotes does not end the element,
  // but with an unclosed quote the removal stops before the quote. A link with a doubled rel is
  // removed even when style sheets are kept.
  const Case cases[] = {
      {"<p>nothing to do</p>", false, "<p>nothing to do</p>"},
      {R"(<a href="x" ping="http://t/1">a</a><AREA ping='http://t/2' href=y><a ping=http://t/3 PING = "z">)", false,
       R"(<a href="x">a</a><AREA href=y><a>)"},
      {R"(<img ping="http://t/4"><abbr ping="http://t/5">)", false, R"(<img ping="http://t/4"><abbr ping="http://t/5">)"},
      {R"(<a title="a > b" ping="http://t/6">)", false, R"(<a title="a > b">)"},
      {R"(x<link rel="alternate stylesheet" href=a><link rel=stylesheet href=b><link rel=alternate href=c>y)", true,
       R"(x<link rel="alternate stylesheet" href=a><link rel=stylesheet href=b><link rel=alternate href=c>y)"},
      {R"(x<link rel=preconnect href=a><link rel=dns-prefetch href=b><link rel=icon href=c><link href=d>y)", true, "xy"},
      {R"(x<link rel=stylesheet rel=stylesheet href=a>y)", true, "xy"},
      {R"(x<link rel=stylesheet href=a>y)", false, "xy"},
      {"<li<link rel=x>nk rel=y>z", true, "z"},
      {R"(<LINK href="a>b">after)", false, "after"},
      {"<link href=x", false, ""},
      {R"(<link href="unclosed)", false, R"("unclosed)"},
      {"<linkage>", false, "<linkage>"},
      // Bytes that are not UTF-8 neither stop nor confuse the patterns.
      {"\xff<a ping=\"\xfe\" href=\xc3>\xc3<link \xfe>", false, "\xff<a href=\xc3>\xc3"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RemoteContentScanner::withoutConnectionHints(c.in, c.keep), c.out) << c.in;
}

TEST(RemoteContentHints, EighthPassLeavesASpace) {
  // Each pass unwraps one level of nesting; after seven passes the eighth replaces by a space.
  std::string html = "<link>";
  // Builds ten nested levels around one another. Seven passes leave "<li<li<link>nk>nk>", and the
  // eighth turns the inner element into a space. The halves around it then read "<li nk>" and can
  // no longer join into a link.
  for (int i = 0; i < 9; ++i) html = "<li" + html + "nk>";
  const std::string out = RemoteContentScanner::withoutConnectionHints(html, false);
  EXPECT_EQ(out.find("<link"), std::string::npos) << out;
  EXPECT_NE(out.find(' '), std::string::npos) << out;
}

TEST(RemoteContentHints, FailsClosedOnPathologicalMarkup) {
  // Tens of thousands of "<a" that never close: the pattern route would take quadratic
  // time, so the plain scan takes over and still removes every ping and every link
  // element, style sheets included.
  std::string html = R"(<link rel=stylesheet href="http://s/x.css"><a href=x ping="http://t/1">)";
  for (int i = 0; i < 60000; ++i) html += "<a ping=http://t/2 ";
  const std::string out = RemoteContentScanner::withoutConnectionHints(html, true);
  EXPECT_FALSE(containsPingOrLink(out));
  // The well-formed first element loses its ping but keeps its other attribute.
  EXPECT_NE(out.find("<a href=x>"), std::string::npos);
  // Removing pings alone must cope with the same input.
  EXPECT_EQ(RemoteContentScanner::withoutPings(html).find("ping="), std::string::npos);
}

TEST(RemoteContentLargeBodies, FinishAndStayCorrect) {
  // A body of several megabytes with many ordinary elements.
  std::string big;
  for (int i = 0; i < 40000; ++i)
    big += "<p class=\"c\">Paragraph " + std::to_string(i) + " <a href=\"https://l.example/" + std::to_string(i) +
           "\" ping=\"https://t.example/p\">link</a> <img src=\"https://i.example/" + std::to_string(i % 100) +
           ".png\" width=600></p>\n<link rel=preload href=\"https://p.example/x\">";
  // Makes sure the body really has the size this test is about.
  ASSERT_GT(big.size(), 4u << 20);
  const auto summary = RemoteContentScanner::scan(big);
  // The image number is i % 100, so 40000 images come down to 100 addresses. The preload address,
  // the same in each round, makes 101. The a elements' targets add nothing, as they are not loaded
  // on display.
  EXPECT_EQ(summary.imageCount(), 100);
  EXPECT_EQ(summary.count(), 101);
  const std::string cleaned = RemoteContentScanner::withoutConnectionHints(big, false);
  EXPECT_FALSE(containsPingOrLink(cleaned));
  EXPECT_NE(cleaned.find("<a href=\"https://l.example/39999\">"), std::string::npos);

  // One tag of 100,000+ characters, in both of its usual shapes.
  const std::string filler(100000, 'x');
  // The ping stands between a quoted value and an attribute name of 100000 characters each, so
  // both have to be crossed to remove it.
  const std::string longTag = "<a title=\"" + filler + "\" ping=\"https://t/\" " + filler + " href=x>";
  EXPECT_EQ(RemoteContentScanner::withoutConnectionHints(longTag, false).find("ping"), std::string::npos);
  EXPECT_EQ(RemoteContentScanner::scan("<img " + filler + " src=http://h.example/a>").count(), 1);

  // Many quoted strings in one link element, unclosed comments, nested quotes.
  std::string quotes = "<link ";
  // Each quoted string holds one quote of the other kind, so the quotes pair up only if the
  // opening kind is remembered. The ">" then lies outside quotes and just "tail" remains.
  for (int i = 0; i < 200000; ++i) quotes += "'a\"b' \"c'd\" ";
  quotes += ">tail";
  EXPECT_EQ(RemoteContentScanner::withoutConnectionHints(quotes, true), "tail");
  std::string comments;
  // No ">" occurs in this text, so the first comment never ends and no image after it is reported.
  for (int i = 0; i < 100000; ++i) comments += "<!-- <img src=\"http://c.example/";
  EXPECT_EQ(RemoteContentScanner::scan(comments).count(), 0);
  EXPECT_FALSE(containsPingOrLink(RemoteContentScanner::withoutConnectionHints(comments + "<link>", false)));
  std::string nested;
  for (int i = 0; i < 100000; ++i) nested += "<a x=\"'<img src='\" ping='\"<link ";
  const std::string nestedOut = RemoteContentScanner::withoutConnectionHints(nested, false);
  EXPECT_EQ(nestedOut.find("<link"), std::string::npos);
  // The result is not examined; the call only has to finish.
  RemoteContentScanner::scan(nested);
  std::string styles;
  for (int i = 0; i < 50000; ++i) styles += "<style>url(http://s.example/" + std::to_string(i) + ") <b>";
  // The first block runs to the end and holds every address.
  EXPECT_EQ(RemoteContentScanner::scan(styles).count(), 50000);
}

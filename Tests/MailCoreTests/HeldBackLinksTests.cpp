#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MailCore/HeldBackLinks.h"
#include "MailCore/URLParts.h"

using namespace vb;

namespace {

struct Case {
  std::string in;
  std::string out;
  std::vector<std::string> destinations;
};

void expectRewrite(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    const HeldBackLinks links(c.in);
    EXPECT_EQ(links.html(), c.out) << c.in;
    EXPECT_EQ(links.destinations(), c.destinations) << c.in;
  }
}

}  // namespace

TEST(HeldBackLinks, HoldsBackWebAndRelativeLinks) {
  expectRewrite({
      {"no markup & no links", "no markup & no links", {}},
      {R"(<a href="https://x.example/x">t</a> <p><A HREF='page.html'>u</A>)",
       R"(<a href="vellumbox-link:0">t</a> <p><A HREF="vellumbox-link:1">u</A>)",
       {"https://x.example/x", "page.html"}},
      {"<a href=/abs/path class=c>1</a><a href=//cdn.example/y>2</a><a href=HTTP://X.example>3</a>",
       R"(<a href="vellumbox-link:0" class=c>1</a><a href="vellumbox-link:1">2</a><a href="vellumbox-link:2">3</a>)",
       {"/abs/path", "//cdn.example/y", "HTTP://X.example"}},
      {R"(<AREA SHAPE=rect HREF=x.html><a xlink:href="https://s.example/">)",
       R"(<AREA SHAPE=rect HREF="vellumbox-link:0"><a xlink:href="vellumbox-link:1">)",
       {"x.html", "https://s.example/"}},
      {"<a href=a href='b'>", R"(<a href="vellumbox-link:0" href="vellumbox-link:1">)", {"a", "b"}},
      {R"(<a href="https&#58;//x.example/&#x61;&amp;b">)", R"(<a href="vellumbox-link:0">)", {"https://x.example/a&b"}},
      {"<a href=\" \t\x01https://x.exa\nmple/p\r \">", R"(<a href="vellumbox-link:0">)", {"https://x.example/p"}},
      {"<a href=\"https://x.example/\xC3\xBC\">\xC3\xA4</a>", "<a href=\"vellumbox-link:0\">\xC3\xA4</a>",
       {"https://x.example/\xC3\xBC"}},
      // An unclosed value runs to the end and is replaced with its quotation marks.
      {R"(<p><a href="https://x.example/)", R"(<p><a href="vellumbox-link:0")", {"https://x.example/"}},
  });
}

TEST(HeldBackLinks, LeavesOtherSchemesAsWritten) {
  // Only web and relative addresses are held back; the scheme is read after character
  // references and tabs are taken out, so a disguised one is still recognised.
  for (const char* html :
       {R"(<a href="mailto:a@b.example">)", R"(<a href="cid:part@x">)", "<a href=tel:+41441234567>",
        R"h(<a href="javascript:alert(1)">)h", R"h(<a href="JavaScript&#58;alert(1)">)h",
        R"(<a href="java&#x09;script:x">)", R"(<a href="data:text/html,<b>x</b>">)", R"(<a href="file:///etc/passwd">)",
        R"(<a href="vellumbox-link:7">)"}) {
    const HeldBackLinks links(html);
    EXPECT_EQ(links.html(), html) << html;
    EXPECT_TRUE(links.destinations().empty()) << html;
  }
  // Not a scheme: a colon after a character a scheme cannot hold, or a leading digit.
  expectRewrite({{"<a href=\"a b:c\"><a href=1x:y><a href=x_y:z>",
                  R"(<a href="vellumbox-link:0"><a href="vellumbox-link:1"><a href="vellumbox-link:2">)",
                  {"a b:c", "1x:y", "x_y:z"}}});
  EXPECT_EQ(HeldBackLinks::schemeOf("HtTp+S.1-x:y"), "http+s.1-x");
  EXPECT_EQ(HeldBackLinks::schemeOf("//host/x:y"), "");
}

TEST(HeldBackLinks, LeavesEmptyValuesAndNonLinks) {
  const std::vector<std::string> untouched = {
      R"(<a href="">)", "<a href>", "<a href = >", "<a href='  '>", "<a name=top>", "<a href=#top>",
      "<abbr href=x>", "<a-b href=x>", "<img href=x>", "a < b <3 <", "<<a href"};
  for (const auto& html : untouched) {
    const HeldBackLinks links(html);
    EXPECT_EQ(links.html(), html) << html;
    EXPECT_TRUE(links.destinations().empty()) << html;
  }
}

TEST(HeldBackLinks, AnchorsOnlyWithABaseElement) {
  expectRewrite({
      {"<a href=#top>", "<a href=#top>", {}},
      {"<BASE href=https://b.example/><a href=#top>", R"(<BASE href=https://b.example/><a href="vellumbox-link:0">)", {"#top"}},
      {"<!-- <base> --><a href='#x'>", R"(<!-- <base> --><a href="vellumbox-link:0">)", {"#x"}},
  });
}

TEST(HeldBackLinks, NeverLeavesALinkOpeningInCopiedText) {
  expectRewrite({
      {"<!-- <a href=https://x.example> -->", "<!-- &lt;a href=https://x.example> -->", {}},
      {"<!-- <AREA href=x> <abbr> <a> -->", "<!-- &lt;AREA href=x> <abbr> &lt;a> -->", {}},
      {"<!DOCTYPE html <a href=x>>", "<!DOCTYPE html &lt;a href=x>>", {}},
      {"<?xml <a href=x>?>", "<?xml &lt;a href=x>?>", {}},
      {"</ <a href=x>", "</ &lt;a href=x>", {}},
      {"</p <a href=x>", "</p &lt;a href=x>", {}},
      {"<img alt=\"<a href=x>\" src=y>", "<img alt=\"&lt;a href=x>\" src=y>", {}},
      {"<a title=\"<a href=x>\" href=y>", "<a title=\"&lt;a href=x>\" href=\"vellumbox-link:0\">", {"y"}},
      {"<plaintext><a href=x></plaintext><a href=y>", "<plaintext>&lt;a href=x></plaintext>&lt;a href=y>", {}},
      {"<script>'<a href=x>'</SCRIPT ><a href=y>", "<script>'&lt;a href=x>'</SCRIPT ><a href=\"vellumbox-link:0\">", {"y"}},
      {"<script></scriptx><a href=x></script>", "<script></scriptx>&lt;a href=x></script>", {}},
      {"<style><a href=x>", "<style>&lt;a href=x>", {}},
      {"<!--><a href=x>", R"(<!--><a href="vellumbox-link:0">)", {"x"}},
      {"<!---><a href=x>", R"(<!---><a href="vellumbox-link:0">)", {"x"}},
      {"<!-- a --!><a href=x>", R"(<!-- a --!><a href="vellumbox-link:0">)", {"x"}},
      {"<!-- never closed <a href=x>", "<!-- never closed &lt;a href=x>", {}},
      {"<!-a><a href=x>", R"(<!-a><a href="vellumbox-link:0">)", {"x"}},
  });
  for (const char* element : {"script", "style", "xmp", "iframe", "noembed", "noframes", "textarea", "title"}) {
    const std::string name(element);
    const std::string in = "<" + name + "><a href=https://x.example></" + name + "><a href=y>";
    const HeldBackLinks links(in);
    EXPECT_EQ(links.html(), "<" + name + ">&lt;a href=https://x.example></" + name + "><a href=\"vellumbox-link:0\">") << in;
    EXPECT_EQ(links.destinations(), std::vector<std::string>{"y"}) << in;
  }
}

TEST(HeldBackLinks, TagReading) {
  const std::string doc = "<A Href = 'x' =y data-z=\"q\" flag / checked=>";
  const auto tag = HeldBackLinks::tag(doc, 1);
  EXPECT_EQ(tag.name, "a");
  EXPECT_EQ(tag.end, doc.size());
  ASSERT_EQ(tag.attributes.size(), 5u);
  EXPECT_EQ(tag.attributes[0], (HeldBackLinks::Attribute{"href", "x", std::make_pair(std::size_t{10}, std::size_t{13})}));
  EXPECT_EQ(tag.attributes[1].name, "=y");
  EXPECT_EQ(tag.attributes[1].valueRange, std::nullopt);
  EXPECT_EQ(tag.attributes[2].value, "q");
  EXPECT_EQ(tag.attributes[3].name, "flag");
  EXPECT_EQ(tag.attributes[3].valueRange, std::nullopt);
  EXPECT_EQ(tag.attributes[4].name, "checked");
  EXPECT_EQ(tag.attributes[4].valueRange, std::nullopt);
  EXPECT_EQ(HeldBackLinks::tag("<abc", 1).end, 4u);
}

TEST(HeldBackLinks, DestinationOfAHeldBackAddress) {
  const std::vector<std::string> destinations = {"a", "https://b.example/", "#c"};
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"vellumbox-link:1", "https://b.example/"},
      {"VELLUMBOX-LINK:1", "https://b.example/"},
      {"vellumbox-lin\xE2\x84\xAA:1", "https://b.example/"},  // KELVIN SIGN lower-cases to k
      {"vellumbox-link:\xCC\x81" "1", std::nullopt},            // the colon carries an accent
      {"vellumbox-link:+2", "#c"},
      {"vellumbox-link:0", "a"},
      {"vellumbox-link:3", std::nullopt},
      {"vellumbox-link:-1", std::nullopt},
      {"vellumbox-link:", std::nullopt},
      {"vellumbox-link:1x", std::nullopt},
      {"vellumbox-link: 1", std::nullopt},
      {"vellumbox-link:99999999999999999999999", std::nullopt},
      {"https://b.example/", std::nullopt},
      {"vellumbox-lin", std::nullopt},
  };
  for (const auto& [url, expected] : cases) EXPECT_EQ(HeldBackLinks::destination(url, destinations), expected) << url;
}

TEST(HeldBackLinks, URLForADestination) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"https://example.com/a?b=c#d", "https://example.com/a?b=c#d"},
      {"page.html", "page.html"},
      {"#top", "#top"},
      {"https://example.com/a b", "https://example.com/a%20b"},
      {"https://example.com/\xC3\xBC?q=\"x\"", "https://example.com/%C3%BC?q=%22x%22"},
      {"https://example.com/100%25", "https://example.com/100%25"},
      {"https://example.com/%zz", std::nullopt},
      {"a#b#c", std::nullopt},
      {"https://[::1/", std::nullopt},
  };
  for (const auto& [destination, expected] : cases) {
    const auto url = HeldBackLinks::url(destination);
    EXPECT_EQ(url ? std::optional<std::string>(url->text) : std::nullopt, expected) << destination;
  }
}

TEST(URLParts, ReadsURIReferences) {
  const auto full = URLParts::parse("HTTPS://user:pw@Example.COM:8443/p/a%20th?q=1&r#frag");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->scheme, "HTTPS");
  EXPECT_EQ(full->userInfo, "user:pw");
  EXPECT_EQ(full->host, "Example.COM");
  EXPECT_EQ(full->port, "8443");
  EXPECT_EQ(full->path, "/p/a%20th");
  EXPECT_EQ(full->query, "q=1&r");
  EXPECT_EQ(full->fragment, "frag");
  EXPECT_EQ(URLParts::parse("http://[fe80::1]:80/")->host, "fe80::1");
  EXPECT_EQ(URLParts::parse("http://ex%41mple.com/")->decodedHost(), "exAmple.com");
  EXPECT_EQ(URLParts::parse("mailto:a@b.example")->host, std::nullopt);
  for (const char* bad : {"http://a b/", "1http://x/", "a:b:c/d e", "http://x:8a/", "http://[x]/", "x/\xC3\xBC",
                          "rel:ative path", "ht%tp://x", "http://x/<"})
    EXPECT_EQ(URLParts::parse(bad), std::nullopt) << bad;
  EXPECT_EQ(url::percentDecoded("a%2Fb%zz"), std::nullopt);
  EXPECT_EQ(url::percentDecoded("a%2fb"), "a/b");
}

TEST(HeldBackLinks, LargeAndPathologicalDocuments) {
  // Several megabytes of ordinary mail markup.
  std::string big;
  for (int i = 0; i < 50000; ++i)
    big += "<tr><td class=\"c\">Row " + std::to_string(i) + " <a href=\"https://l.example/" + std::to_string(i) +
           "\">more</a> <a href=\"mailto:x@y.example\">mail</a></td></tr>\n";
  ASSERT_GT(big.size(), 4u << 20);
  const HeldBackLinks links(big);
  ASSERT_EQ(links.destinations().size(), 50000u);
  EXPECT_EQ(links.destinations()[49999], "https://l.example/49999");
  EXPECT_NE(links.html().find("<a href=\"vellumbox-link:49999\">more</a> <a href=\"mailto:x@y.example\">"),
            std::string::npos);

  // A tag of 100,000+ characters, unclosed comments, and unclosed quotes in many links.
  const std::string filler(100000, 'x');
  EXPECT_EQ(HeldBackLinks("<a " + filler + " href=" + filler + ">").destinations().size(), 1u);
  std::string comments;
  for (int i = 0; i < 100000; ++i) comments += "<!-- <a href=x> ";
  const HeldBackLinks commented(comments);
  EXPECT_TRUE(commented.destinations().empty());
  EXPECT_EQ(commented.html().find("<a "), std::string::npos);
  std::string quotes;
  for (int i = 0; i < 100000; ++i) quotes += "<a href='x\" title=\"<a href=y> ";
  const HeldBackLinks quoted(quotes);
  EXPECT_EQ(quoted.html().find("<a href=y"), std::string::npos);
  std::string scripts;
  for (int i = 0; i < 100000; ++i) scripts += "<script><a href=x>";
  EXPECT_TRUE(HeldBackLinks(scripts).destinations().empty());
}

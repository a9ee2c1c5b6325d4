// The printable page of one message: its header block, the message's own HTML rebound to
// its box, and the content-security policy.
#include <gtest/gtest.h>

#include "ArchiveStore/Export/MessageHTMLDocument.h"

namespace vb {
namespace {

// Checks the HTML page built for one message, mostly by comparing exact strings. The first two
// tests take the building steps one at a time: lifting the body element's style and classes off
// the message, dropping media blocks for narrow screens, and rewriting selectors for the page
// root. The last test builds whole pages from a shared item and options, and looks for the escaped
// header, the content policy and the attachment markers. It changes the same item between pages,
// so the order of its steps matters.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

MessageReport::Options pageOptions(ReportLanguage language = ReportLanguage::english) {
  return MessageReport::Options("A & B archive", "ID", "T", "Vellumbox", language, true, 20000);
}

// The subject holds an ampersand, angle brackets and quotes so that escaping shows. The date is
// absent, and the page must print a dash for it.
MessageReport::Item pageItem() {
  return {"Q3 <draft> & \"final\"", "Anna", "Bob", std::nullopt, "INBOX", {}, "abc", "", std::nullopt};
}

TEST(MessageHTMLDocument, TheFragmentTakesTheBodyElementOntoTheBox) {
  using Fragment = MessageHTMLDocument::Fragment;
  // The head is dropped, the white space around the content is trimmed, and bgcolor is appended to
  // the inline style after a semicolon.
  EXPECT_EQ(MessageHTMLDocument::fragment(
                "<!DOCTYPE html><html><head><title>News</title></head><body class=\"x y\" style=\"color:red\" "
                "bgcolor=#eeeeee>\n <p>Hi</p>\n</body></html>"),
            (Fragment{"color:red;background:#eeeeee", {"x", "y"}, "<p>Hi</p>"}));
  // Without a style attribute the background stands alone, with no semicolon before it.
  EXPECT_EQ(MessageHTMLDocument::fragment("<body bgcolor=\"#fff\">x</body>"), (Fragment{"background:#fff", {}, "x"}));
  EXPECT_EQ(MessageHTMLDocument::fragment("<body class=\"\">x"), (Fragment{"", {}, "x"}));
  // Any white space separates classes; blanks around a background value go.
  EXPECT_EQ(MessageHTMLDocument::fragment("<body class=\"a\fb\u00A0c\" bgcolor=\t\"red\">x"),
            (Fragment{"background:red", {"a", "b", "c"}, "x"}));
  // Without a body element the content is kept and only the surrounding html tags go.
  EXPECT_EQ(MessageHTMLDocument::fragment("<html><p>no body</p></html>"), (Fragment{"", {}, "<p>no body</p>"}));
  // A title running over a line break is not the title pattern's.
  EXPECT_EQ(MessageHTMLDocument::fragment("<title>a\nb</title>x").html, "<title>a\nb</title>x");
}

TEST(MessageHTMLDocument, NarrowScreenBlocksGoAndRootSelectorsAddressTheBox) {
  // The flag says whether the block stays. Of these only the plain max-width of 600px goes; a
  // min-width beside it, a width of 900px, a device width, print, or a number too large for an
  // integer type leaves the block in place.
  const std::vector<std::pair<std::string, bool>> media{
      {"@media only screen and (max-width: 600px) { .a { x: y } .b { p: q } }", false},
      {"@media (min-width: 480px) and (max-width: 600px) { .a {} }", true},
      {"@media (max-width: 900px) { .a {} }", true},
      {"@media screen and (max-device-width: 480px) { .a {} }", true},
      {"@media print { .a {} }", true},
      {"@media (max-width: 99999999999999999999px) { .a {} }", true},
  };
  // Removal takes the block up to its matching brace, inner rules included, but not the blanks on
  // either side: "p{} " and " q{}" meet with two spaces.
  for (const auto& [css, stays] : media)
    EXPECT_EQ(MessageHTMLDocument::withoutNarrowScreenRules("p{} " + css + " q{}"), stays ? "p{} " + css + " q{}" : "p{}  q{}")
        << css;
  // Two of the three opening braces are closed, so the media block has no end and the text stays
  // as it was, although 10px is narrow.
  EXPECT_EQ(MessageHTMLDocument::withoutNarrowScreenRules("@media (max-width: 10px) { .a { } b{}"),
            "@media (max-width: 10px) { .a { } b{}");

  // Chains such as "html body" shrink to one .body, and "html > body, :root" becomes ".body,
  // .body". Names that merely contain the word are left alone, as are the style attribute and the
  // text outside the style element. The closing tag comes out in lower case, the opening one as
  // written.
  EXPECT_EQ(MessageHTMLDocument::stylesheetsBoundToTheMessage(
                "<STYLE type=\"text/css\">\nbody { a: b }\nhtml body td { c: d }\nhtml > body, :root { e: f }\n"
                "#body, .body, tbody, my-body, bodyx { g: h }\n@media print { body { i: j } }\n</STYLE>"
                "<p style=\"body{}\">body</p>"),
            "<STYLE type=\"text/css\">\n.body { a: b }\n.body td { c: d }\n.body, .body { e: f }\n"
            "#body, .body, tbody, my-body, bodyx { g: h }\n@media print { .body { i: j } }\n</style>"
            "<p style=\"body{}\">body</p>");
}

TEST(MessageHTMLDocument, ThePageEscapesTheHeaderAndBlocksRemoteContent) {
  MessageReport::Item item = pageItem();
  // With no HTML body the plain text is escaped into a pre element. The apostrophe stays as it is;
  // quotes and angle brackets become entities.
  std::string page = MessageHTMLDocument::page(item, pageOptions(), std::nullopt, "it's \"quoted\" <b>");
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"));
  EXPECT_TRUE(contains(page, "content=\"default-src 'none'; img-src data:; style-src 'unsafe-inline'; font-src data:\""));
  EXPECT_TRUE(contains(page, "  <h1>Q3 &lt;draft&gt; &amp; &quot;final&quot;</h1>\n"));
  EXPECT_TRUE(contains(page, "<div class=\"archive\">A &amp; B archive</div>"));
  EXPECT_TRUE(contains(page, "<tr><th>Date</th><td>\u2014</td></tr><tr><th>Mailbox</th><td>INBOX</td></tr>"
                             "<tr><th>SHA-256</th><td>abc</td></tr>"));
  EXPECT_TRUE(contains(page, "<pre class=\"plain\">it's &quot;quoted&quot; &lt;b&gt;</pre>\n</body></html>"));
  EXPECT_TRUE(page.ends_with("</pre>\n</body></html>"));

  item.subject = "";
  item.attachments = {"a.pdf", "b<c>.txt", "c.zip"};
  // An empty subject gets the placeholder of the chosen language. With both bodies empty the page
  // still has its box, with nothing in it.
  page = MessageHTMLDocument::page(item, pageOptions(ReportLanguage::german), "", "");
  EXPECT_TRUE(contains(page, "<h1>(kein Betreff)</h1>"));
  EXPECT_TRUE(contains(page, "<tr><th>Anhänge</th><td>a.pdf, b&lt;c&gt;.txt, c.zip</td></tr>"));
  EXPECT_TRUE(contains(page, "<div class=\"body\"></div>"));

  MessageReport::Options attaching = pageOptions();
  // When files are attached, each name gets its own span with an index counted from 0 in list
  // order; without the flag the names are plain text joined by commas.
  attaching.attachesFiles = true;
  page = MessageHTMLDocument::page(item, attaching, "<body class=\"x\" style=\"margin:0\"><p>Hi</p></body>", "");
  EXPECT_TRUE(contains(page, "<span class=\"vellumbox-attachment vellumbox-attached\" data-pdf-anchor=\"0\">a.pdf</span>, "
                             "<span class=\"vellumbox-attachment vellumbox-attached\" data-pdf-anchor=\"1\">b&lt;c&gt;.txt</span>, "
                             "<span class=\"vellumbox-attachment vellumbox-attached\" data-pdf-anchor=\"2\">c.zip</span>"));
  // The message's class joins the box's own, giving "body x", and its inline style moves to the
  // same element.
  EXPECT_TRUE(contains(page, "<div class=\"body x\" style=\"margin:0\"><p>Hi</p></div>\n</body></html>"));
}

}  // namespace
}  // namespace vb

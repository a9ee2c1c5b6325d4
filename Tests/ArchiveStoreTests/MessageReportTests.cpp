// The message report: sizes and attachment lines, the plain-text report compared whole,
// and the PDF read back with poppler in more than one language.
#include <gtest/gtest.h>

#include "ArchiveStore/Export/MessageHTMLDocument.h"
#include "ArchiveStore/Export/MessageReport.h"
#include "Foundation/FileIO.h"
#include "Foundation/ISO8601.h"
#include "Support/PopplerTools.h"
#include "Support/ScratchFolder.h"

namespace vb {
namespace {

// Checks the message report in its plain-text and PDF forms, and the clean-up of HTML before it is
// printed. Text reports are split into lines, the header with its changing time is replaced by a
// marker, and the rest is compared by position. PDF reports are written to a scratch folder and
// read back with the poppler tools, for text, page count and coloured pixels; without those tools
// the PDF tests are skipped. Small builders supply options and items, so that a test states only
// what it varies.
MessageReport::Options options(ReportLanguage language = ReportLanguage::english, bool bodies = true,
                               std::int64_t maximum = 20000, std::string title = "Audit") {
  return MessageReport::Options("Firm archive", "4C9E-ID", std::move(title), "Vellumbox", language, bodies, maximum);
}

// The fixed date is 1700000000 seconds after the Unix epoch, which the text report shows as
// 2023-11-14T22:13:20Z. The last field, the HTML body, is left empty, so the plain body is printed
// unless a test sets `html`.
MessageReport::Item item(std::string subject, std::string body, std::vector<std::string> attachments = {}) {
  return {std::move(subject), "Anna Muster", "Bob <bob@example.com>", Date{1700000000}, "INBOX",
          std::move(attachments), "9f86d081884c7d65", std::move(body), std::nullopt};
}

// The report's lines; the header line (it carries the clock) is checked and replaced.
std::vector<std::string> lines(const std::string& text, const std::string& expectedHeaderStart) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // Empty lines are kept, and a text that ends in a line break yields one more empty entry: "a\n"
  // gives "a" and "". Thus the line count shows a stray break at the end.
  while (true) {
    const std::size_t end = text.find('\n', start);
    out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  EXPECT_GE(out.size(), 3u);
  // Guards the access to out[2]; the expectation above reports a short text but does not stop the
  // function.
  if (out.size() >= 3) {
    const std::string prefix = expectedHeaderStart + " \u00b7 ";
    EXPECT_TRUE(out[2].starts_with(prefix)) << out[2];
    // std::min keeps the start position within the line. substr throws when it starts past the
    // end, which a header shorter than the prefix would cause.
    EXPECT_TRUE(iso8601::parseWholeSeconds(out[2].substr(std::min(prefix.size(), out[2].size())))) << out[2];
    out[2] = "<header>";
  }
  return out;
}

const std::string provenance =
    "Each message is printed from the bytes held in the archive. The digest beside it identifies that record "
    "exactly, so any page of this document can be checked against the archive it came from.";
// The four leading blanks are part of the line, since the notice is indented like the body it cuts
// short.
const std::string rest =
    "    \u2014 the rest of this message is not printed; it is held whole in the archive under the digest above";

TEST(MessageReport, HumanBytesAndAttachmentLines) {
  // Units step by 1000. Below ten units one decimal is shown, above it none, and both choices come
  // before rounding: 9999 is 9.999 KB and prints as 10.0 KB, 10000 prints as 10 KB, and 999999
  // stays 1000 KB. TB is the last unit, so larger values just grow: 10000 TB. A negative size is
  // printed in bytes.
  const std::vector<std::pair<std::int64_t, std::string>> sizes{
      {0, "0 B"},          {999, "999 B"},          {-5, "-5 B"},           {1000, "1.0 KB"},
      {1536, "1.5 KB"},    {9999, "10.0 KB"},       {10000, "10 KB"},       {999999, "1000 KB"},
      {1000000, "1.0 MB"}, {1000000000000000, "1000 TB"}, {10000000000000000, "10000 TB"}};
  for (const auto& [bytes, text] : sizes) EXPECT_EQ(MessageReport::humanBytes(bytes), text) << bytes;

  // A blank or absent name becomes a placeholder, and a size of 0 is left out along with its
  // brackets.
  EXPECT_EQ(MessageReport::attachmentLine("   ", 0), "(unnamed)");
  EXPECT_EQ(MessageReport::attachmentLine(std::nullopt, 5), "(unnamed) (5 B)");
  // White space around the name is trimmed, and 2048 bytes are 2.048 KB, shown as 2.0 KB.
  EXPECT_EQ(MessageReport::attachmentLine(" a.pdf\n", 2048), "a.pdf (2.0 KB)");
  EXPECT_EQ(MessageReport::attachmentLine("empty.txt", 0), "empty.txt");

  // Each handling must survive the way to its raw value and back; a text that is no raw value
  // gives nullopt.
  for (MessageReport::ImageHandling handling : MessageReport::allImageHandlings)
    EXPECT_EQ(fromRaw<MessageReport::ImageHandling>(rawValue(handling)), handling);
  EXPECT_EQ(fromRaw<MessageReport::ImageHandling>("Included"), std::nullopt);
}

TEST(MessageReport, TheTextReportLaysOutEachMessage) {
  // The second item is nearly empty. Its To and Mailbox rows stay with nothing after the colon,
  // while the Attached row and the body vanish.
  const std::vector<MessageReport::Item> items{
      item("Quarterly figures", "Line one\r\n\r\nLine three", {"a.pdf (2.0 KB)", "(unnamed)"}),
      {"", "(unknown sender)", "", std::nullopt, "", {}, "00ff", "", std::nullopt}};
  // The rule under the title is as long as "Audit". The empty body line keeps its four blanks of
  // indentation, whereas the separator lines are truly empty.
  const std::vector<std::string> expected{"Audit",
                                          "=====",
                                          "<header>",
                                          "",
                                          "[1] Quarterly figures",
                                          "    From     : Anna Muster",
                                          "    To       : Bob <bob@example.com>",
                                          "    Date     : 2023-11-14T22:13:20Z",
                                          "    Mailbox  : INBOX",
                                          "    Attached : a.pdf (2.0 KB), (unnamed)",
                                          "    SHA-256  : 9f86d081884c7d65",
                                          "",
                                          "    Line one",
                                          "    ",
                                          "    Line three",
                                          "",
                                          "[2] (no subject)",
                                          "    From     : (unknown sender)",
                                          "    To       : ",
                                          "    Date     : \u2014",
                                          "    Mailbox  : ",
                                          "    SHA-256  : 00ff",
                                          "",
                                          provenance};
  EXPECT_EQ(lines(MessageReport::text(items, options()), "Firm archive \u00b7 2 messages"), expected);

  // Without bodies the body lines go; in French the caption column is 14 wide.
  const std::vector<std::string> french = lines(MessageReport::text({items[0]}, options(ReportLanguage::french, false)),
                                                "Firm archive \u00b7 1 message");
  // Thirteen lines: four at the top, the heading, six rows, an empty line and the closing
  // paragraph.
  ASSERT_EQ(french.size(), 13u);
  // The captions are padded by characters, not bytes: "Pièces jointes" has 14 characters but 15
  // bytes in UTF-8, and its colon must line up with the one after "De".
  EXPECT_EQ(french[5], "    De            : Anna Muster");
  EXPECT_EQ(french[9], "    Pièces jointes: a.pdf (2.0 KB), (unnamed)");
  EXPECT_EQ(french[11], "");
}

TEST(MessageReport, AnEmptyReportAndShortTitles) {
  // "Zü" has two characters, yet its rule is four long, so a short title does not shrink the rule
  // to its own length. A count of zero takes the plural.
  EXPECT_EQ(lines(MessageReport::text({}, options(ReportLanguage::german, true, 20000, "Zü")), "Firm archive \u00b7 0 Nachrichten"),
            (std::vector<std::string>{"Zü", "====", "<header>", "",
                                      "Jede Nachricht ist aus den im Archiv abgelegten Bytes gedruckt. Die Prüfsumme "
                                      "daneben bezeichnet genau diesen Datensatz, so dass jede Seite dieses Dokuments "
                                      "mit dem Archiv verglichen werden kann, aus dem sie stammt."}));
}

TEST(MessageReport, BodiesAreCutAtTheCharacterLimit) {
  struct Case {
    std::string body;
    std::int64_t maximum;
    std::vector<std::string> bodyLines;  // between the digest's empty line and the closing one
  };
  // A body of exactly the limit is printed without a notice; one character more brings it. A limit
  // of 0 still gives one indented empty line before the notice.
  const std::vector<Case> cases{
      {"abcde", 5, {"    abcde"}},
      {"abcdef", 5, {"    abcde", rest}},
      {"abc", 0, {"    ", rest}},
      // "é" written as e + combining accent is one character; CR LF and NEL break lines.
      {"e\u0301e\u0301\r\nx\u0085y\u2028z", 20, {"    e\u0301e\u0301", "    x", "    y", "    z"}},
      {"e\u0301e\u0301xyz", 2, {"    e\u0301e\u0301", rest}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got =
        lines(MessageReport::text({item("S", c.body)}, options(ReportLanguage::english, true, c.maximum)),
              "Firm archive \u00b7 1 message");
    // 13 is the smallest size at which the range below is valid: it starts at entry 11 and ends
    // two before the end.
    ASSERT_GE(got.size(), 13u);
    // Without attachments the body starts at entry 11, after four top lines, the heading, five
    // rows and an empty line. The last two entries are the closing empty line and the paragraph on
    // provenance.
    const std::vector<std::string> body(got.begin() + 11, got.end() - 2);
    EXPECT_EQ(body, c.bodyLines) << c.body;
  }
  // An empty body adds no empty line.
  const std::vector<std::string> empty =
      lines(MessageReport::text({item("S", "")}, options()), "Firm archive \u00b7 1 message");
  // The same layout without a body: eleven lines up to the empty one after the digest, then the
  // closing paragraph.
  EXPECT_EQ(empty.size(), 12u);
}

// A list of a million addresses or thousands of attachments is laid out up to what one sheet
// holds, in every form of the report, and says that the rest is in the archive.
TEST(MessageReport, FieldsAreCutAtWhatOneSheetHoldsAndSaySo) {
  // Three fields are far over the limit at once: the subject, the recipients (over two million
  // bytes) and the attachments.
  MessageReport::Item huge = item(std::string(100'000, 's'), "body");
  huge.to.clear();
  for (int i = 0; i < 200'000; ++i) huge.to += (i ? ", " : "") + std::to_string(i) + "@example.org";
  for (int i = 0; i < 5'000; ++i) huge.attachments.push_back("file-" + std::to_string(i) + ".pdf (2.0 KB)");
  const std::string cutNote = " \u2026 \u2014 the rest of this field is not printed";
  const std::vector<std::string> text =
      lines(MessageReport::text({huge}, options()), "Firm archive \u00b7 1 message");
  ASSERT_GE(text.size(), 11u);
  // Exact length of the cut heading in bytes: 4 for "[1] ", the permitted characters, the note,
  // and 5 for a blank, the three-byte ellipsis and another blank. Sizes in bytes work here because
  // the subject is plain ASCII.
  EXPECT_EQ(text[4].size(), 4 + MessageReport::maximumFieldCharacters + MessageReport::words(ReportLanguage::english).restOfField.size() + 5);
  for (const std::size_t line : {4u, 6u, 9u}) {
    EXPECT_LT(text[line].size(), MessageReport::maximumFieldCharacters + 200) << line;
    EXPECT_NE(text[line].find(cutNote), std::string::npos) << line;
  }
  EXPECT_TRUE(text[6].starts_with("    To       : 0@example.org, 1@example.org, "));
  // Attachment names are shown whole: the last one shown ends where the note begins.
  EXPECT_NE(text[9].find(".pdf (2.0 KB)" + cutNote), std::string::npos) << text[9];

  MessageReport::Options attaching = options();
  attaching.attachesFiles = true;
  const std::string page = MessageHTMLDocument::page(huge, attaching, std::nullopt, huge.body);
  // The page must stay small although the recipient list alone is many times this size.
  EXPECT_LT(page.size(), 40'000u);
  // The page has to stop at the same attachment as the text report. Anchors count from 0, so with
  // n shown the last is n - 1 and n must be missing.
  const std::size_t anchors = MessageReport::attachmentsShown(huge.attachments);
  EXPECT_NE(page.find("data-pdf-anchor=\"" + std::to_string(anchors - 1) + "\""), std::string::npos);
  EXPECT_EQ(page.find("data-pdf-anchor=\"" + std::to_string(anchors) + "\""), std::string::npos);

  // A field just within the limit is shown whole.
  const std::string within(MessageReport::maximumFieldCharacters, 'w');
  // The limit is inclusive: a field of exactly that length comes back unchanged, without a note.
  EXPECT_EQ(MessageReport::shownField(within, MessageReport::words(ReportLanguage::english)), within);
}

class MessageReportPDF : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running at all, so the tests below can call the
    // tools without asking again.
    if (!testing::hasPopplerTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  }
  std::filesystem::path write(const Bytes& pdf) {
    // The counter gives each report of a test its own file, report-1.pdf, then report-2.pdf, so a
    // later one does not replace a file still to be read.
    const std::filesystem::path file = scratch_.path() / ("report-" + std::to_string(++written_) + ".pdf");
    fileio::writeFileAtomically(file, pdf);
    return file;
  }
  testing::ScratchFolder scratch_{"message-report"};
  int written_ = 0;
};

TEST_F(MessageReportPDF, AnEmptyReportIsOneSheetWithTitleHeaderProvenanceAndFooter) {
  const std::filesystem::path file = write(MessageReport::pdf({}, options()));
  EXPECT_EQ(testing::pdfPageCount(file), 1);
  std::string text = testing::pdfText(file);
  // The layout may wrap a sentence anywhere, so line breaks become blanks before whole phrases are
  // looked for.
  std::replace(text.begin(), text.end(), '\n', ' ');
  for (const char* expected : {"Audit", "Firm archive · 0 messages", "Each message is printed from the bytes",
                               "Vellumbox · Firm archive · 4C9E-ID · Page 1"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

TEST_F(MessageReportPDF, LongReportsRunOverNumberedSheetsInTheirLanguage) {
  std::string longBody;
  for (int i = 0; i < 400; ++i) longBody += "Zeile " + std::to_string(i) + " des langen Textes\n";
  // Thirty paragraphs with empty lines between them, so that sheet breaks are tried with gaps as
  // well as with dense lines.
  std::string paragraphs;
  for (int i = 0; i < 30; ++i) paragraphs += "Absatz " + std::to_string(i) + "\n\n";
  // The plain text "unused" gives way to the HTML body set below, with 300 paragraphs and a bold
  // number in each.
  MessageReport::Item html = item("HTML", "unused");
  html.html = "<body>";
  for (int i = 0; i < 300; ++i) html.html->append("<p>Html-Zeile <b>" + std::to_string(i) + "</b></p>");
  const std::vector<MessageReport::Item> items{item("Erste Nachricht", longBody, {"plan.pdf (2.0 KB)"}),
                                               item("", paragraphs), html};
  const std::filesystem::path file = write(MessageReport::pdf(items, options(ReportLanguage::german)));
  const int pages = testing::pdfPageCount(file);
  ASSERT_GE(pages, 5);
  const std::string all = testing::pdfText(file);
  for (const char* expected :
       {"Von", "Anhänge", "plan.pdf (2.0 KB)", "Zeile 0 des", "Zeile 399 des", "Absatz 29", "Jede Nachricht ist aus den"})
    EXPECT_NE(all.find(expected), std::string::npos) << expected;
  // No line is lost where a body crosses a sheet.
  for (int i = 0; i < 400; ++i) EXPECT_NE(all.find("Zeile " + std::to_string(i) + " des"), std::string::npos) << i;
  // The line break after the number keeps 1 from matching within 10 or 100; " des" does the same
  // for the plain lines above.
  for (int i = 0; i < 300; ++i) EXPECT_NE(all.find("Html-Zeile " + std::to_string(i) + "\n"), std::string::npos) << i;
  // Headings are letter-spaced: pdftotext reads gaps into them.
  std::string packed = all;
  std::erase(packed, ' ');
  // Headings are printed in capitals, so after the blanks are removed "Erste Nachricht" reads as
  // one upper-case word behind its number.
  EXPECT_NE(packed.find("1.ERSTENACHRICHT"), std::string::npos);
  EXPECT_NE(packed.find("2.(KEINBETREFF)"), std::string::npos);
  // Every sheet carries its own footer, the last one included.
  for (int page = 1; page <= pages; ++page)
    EXPECT_NE(testing::pdfText(file, page).find("Seite " + std::to_string(page)), std::string::npos) << page;
}

TEST_F(MessageReportPDF, AFieldOfHundredsOfThousandsOfAddressesFitsItsSheet) {
  MessageReport::Item huge = item("Everyone", "body");
  huge.to.clear();
  for (int i = 0; i < 200'000; ++i) huge.to += (i ? ", " : "") + std::to_string(i) + "@example.org";
  const std::filesystem::path file = write(MessageReport::pdf({huge}, options()));
  // The field is cut before it is laid out, so the whole report still fits on one sheet.
  EXPECT_EQ(testing::pdfPageCount(file), 1);
  std::string text = testing::pdfText(file);
  std::replace(text.begin(), text.end(), '\n', ' ');
  EXPECT_NE(text.find("the rest of this field is not printed"), std::string::npos) << text;
}

TEST_F(MessageReportPDF, HTMLBodiesPrintTheirTextWithoutPicturesOrScriptsAndAreCutWithANotice) {
  MessageReport::Item html = item("Newsletter", "plain fallback");
  html.html = "<html><head><title>T</title><style>p{color:red}</style></head><body><p>Hello <b>bold</b> "
              "&amp; <i>fine</i> world</p><script>alert('x')</script><img src=\"https://tracker.example/p.gif\">"
              "<p>Second paragraph</p></body></html>";
  // "Hello bold & fine" has 17 characters and fits the limit of 18 only if tags do not count and
  // the entity counts as a single character.
  MessageReport::Options cut = options(ReportLanguage::english, true, 18);
  cut.itemHeadings = false;
  std::string text = testing::pdfText(write(MessageReport::pdf({html}, cut)));
  std::replace(text.begin(), text.end(), '\n', ' ');
  EXPECT_NE(text.find("Hello bold & fine"), std::string::npos) << text;
  // The second paragraph lies beyond the limit, the script's text is not printed, and the plain
  // body is not used while there is an HTML one.
  EXPECT_EQ(text.find("Second paragraph"), std::string::npos);
  EXPECT_EQ(text.find("alert"), std::string::npos);
  EXPECT_EQ(text.find("plain fallback"), std::string::npos);
  EXPECT_EQ(text.find("NEWSLETTER"), std::string::npos);
  EXPECT_NE(text.find("the rest of this message is not printed"), std::string::npos);

  // An empty HTML body prints the plain one.
  html.html = "";
  // An HTML body that is set but empty counts as absent, so the report falls back to the plain
  // text.
  text = testing::pdfText(write(MessageReport::pdf({html}, options())));
  EXPECT_NE(text.find("plain fallback"), std::string::npos);
}

TEST_F(MessageReportPDF, HTMLRunsKeepTheirColoursAndTheDocumentCarriesNoInformation) {
  MessageReport::Item html = item("Colours", "plain fallback");
  // Colour comes in by three ways: a font attribute, an inline style with rgb() and !important,
  // and a link that names no colour itself. The last span has an invalid colour and must not upset
  // the rest.
  html.html = "<p><font color=\"#D00000\">Red words in a font</font> <span style=\"font-weight:bold; color: "
              "rgb(0, 160, 0) !important\">green words in a span</span> <a href=\"https://example.com/\">a link "
              "in blue</a> <span style=\"color:nonsense\">plain words</span></p>";
  const std::filesystem::path file = write(MessageReport::pdf({html}, options()));
  struct Case {
    const char* colour;
    bool (*matches)(int, int, int);
  };
  // The bounds are loose because the edges of drawn letters blend with the paper. #D00000 is (208,
  // 0, 0) and rgb(0, 160, 0) has green 160, so full ink passes its own test and fails the others.
  // The lambdas capture nothing and so convert to plain function pointers.
  const Case colours[] = {{"red", [](int r, int g, int b) { return r > 150 && g < 90 && b < 90; }},
                          {"green", [](int r, int g, int b) { return g > 110 && r < 90 && b < 90; }},
                          {"blue", [](int r, int g, int b) { return b > 150 && r < 90 && g < 90; }}};
  for (const Case& c : colours) EXPECT_GT(testing::pdfPixelCount(file, 1, 100, c.matches), 10) << c.colour;

  // A plain-text report has no coloured ink at all.
  const std::filesystem::path plain = write(MessageReport::pdf({item("Plain", "Only grey words")}, options()));
  // Greys have equal channels, so the gap between the largest and the smallest shows colour: pure
  // grey gives 0, while the red above would give 208.
  EXPECT_EQ(testing::pdfPixelCount(plain, 1, 100, [](int r, int g, int b) { return std::max({r, g, b}) - std::min({r, g, b}) > 40; }), 0);

  // No information dictionary: neither the trailer nor any object names a producer or a date.
  const Bytes bytes = fileio::readFile(file);
  for (const char* absent : {"/Info", "/Producer", "/CreationDate", "cairo"})
    EXPECT_EQ(bytes.find(absent), std::string::npos) << absent;
  std::string info;
  // The quotes keep a path with blanks in one piece. Error output is dropped, and `info` receives
  // only what the tool prints.
  testing::runCommand("pdfinfo '" + file.string() + "' 2>/dev/null", &info);
  EXPECT_EQ(info.find("Producer:"), std::string::npos) << info;
  // The sheet size in points, as pdfinfo words it for A4.
  EXPECT_NE(info.find("595.28 x 841.89 pts (A4)"), std::string::npos) << info;
}

TEST(MessageReportHTML, NothingIsLeftThatLoadsFromElsewhere) {
  // Pairs of input and exact output. Taking the inner tag out of the first case forms a new script
  // tag, so one pass is not enough. Sources with cid: or data: stay, in upper or lower case, while
  // a remote source goes and its img tag remains. Sizes from attributes are put in front of an
  // existing style, so the message's own declarations come later; a width of 0 adds no style. An
  // @import rule goes whole, but a remote url() is only emptied.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"<scr<script>ipt>alert(1)</script>", "alert(1)"},
      {"<img src=\"cid:logo\"><img SRC=DATA:image/png;base64,AA><img src=\"https://x.example/a.png\" alt=a>",
       "<img src=\"cid:logo\"><img SRC=DATA:image/png;base64,AA><img alt=a>"},
      {"<img src=\"https://x.example/a b.png\">", "<img b.png\">"},
      {"<img width=\"600\" height=\"400\" src=\"http://t/p\">", "<img style=\"width:600px;height:16px;\" width=\"600\" height=\"400\">"},
      {"<img width=50px height='20'>", "<img style=\"width:50px;height:20px;\" width=50px height='20'>"},
      {"<img width=\"0\" height=\"20\">", "<img width=\"0\" height=\"20\">"},
      {"<img style=\"border:0\" width=\"5\" height=\"5\">", "<img style=\"width:5px;height:5px;border:0\" width=\"5\" height=\"5\">"},
      {"<style>@import url(x.css); p{background:url( 'https://t/x.png')}</style>", "<style> p{background:url()}</style>"},
      {"<link rel=stylesheet href=x><iframe src=y></iframe>", ""},
  };
  for (const auto& [html, expected] : cases) EXPECT_EQ(MessageReport::withoutRemoteReferences(html), expected) << html;

  // Eight passes at most; the eighth leaves blanks where tags stood.
  std::string nested = "<script>";
  for (int i = 0; i < 9; ++i) nested = "<scr" + nested + "ipt>";
  const std::string cleaned = MessageReport::withoutRemoteReferences(nested);
  EXPECT_NE(cleaned.find(' '), std::string::npos) << cleaned;

  // Tag names match in any case, and only the tags go: the "b" inside the svg element stays.
  EXPECT_EQ(MessageReport::withoutImages("a<IMG src=x><picture><svg>b</svg></picture>c"), "abc");
}

}  // namespace
}  // namespace vb

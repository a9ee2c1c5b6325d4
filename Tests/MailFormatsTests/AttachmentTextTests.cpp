/*
 * Checks how text is drawn from attachments: which reader the type and file name lead to, how
 * input, output and work are capped, and how a separate PDF reader program is run and stopped. The
 * PDF tests write small documents by hand and, through the variable VELLUMBOX_PDFTEXT, put shell
 * scripts in the reader's place. That variable belongs to the whole process, so a test that sets
 * it must not run beside another one in the same process. The office documents and a letter come
 * from a Python script, and pdftotext supplies the text to compare the letter with.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "MailFormats/Attachments/AttachmentText.h"
#include "MailFormats/Attachments/PdfText.h"
#include "Support/ScratchFolder.h"
#include "ZipTestSupport.h"

namespace vb {
namespace {

using AttachmentText::Outcome;

// One attachment alone, with a message's budget for its size.
AttachmentText::Result extract(ByteView bytes, const std::optional<std::string>& filename, std::string_view type) {
  // The meter is new for each call; the test of the shared budget goes past this helper and passes
  // one meter along itself.
  WorkMeter meter("message", bytes.size(), AttachmentText::messageWorkBudget);
  return AttachmentText::extract(bytes, filename, type, meter);
}
using testing::buildZip;

// Brings every run of white space down to one space and drops it at both ends, so "  a\n\nb "
// becomes "a b". Texts that differ only in line and page breaks then compare equal.
std::string collapsedWords(const std::string& text) {
  std::string out;
  bool space = false;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r') {
      // The space is only noted here and written before the next visible character, which is what
      // drops it at the end. With nothing written yet it isn't noted, which drops it at the start.
      space = !out.empty();
    } else {
      if (space) out += ' ';
      space = false;
      out += c;
    }
  }
  return out;
}

// A PDF written by hand: one page, no text layer, as a scan without OCR would be.
const char* const blankPdf =
    "%PDF-1.4\n1 0 obj <</Type /Catalog /Pages 2 0 R>> endobj\n"
    "2 0 obj <</Type /Pages /Kids [3 0 R] /Count 1>> endobj\n"
    "3 0 obj <</Type /Page /Parent 2 0 R /MediaBox [0 0 200 200]>> endobj\n"
    "trailer <</Root 1 0 R>>\n%%EOF\n";

TEST(AttachmentTextTests, ChoosesTheReaderFromTypeAndExtension) {
  struct Case {
    Bytes bytes;
    std::optional<std::string> filename;
    std::string type;
    Outcome outcome;
    std::string text;
  };
  // The type is matched without regard to case or parameters, and a telling type wins over the
  // extension: report.pdf sent as text/plain is read as text. A vague type such as
  // application/octet-stream leaves the choice to the extension. The outcomes differ in meaning:
  // unsupported when no reader fits, failed when the reader can't make sense of the bytes, noText
  // when nothing visible is found. Bytes that are not valid UTF-8, such as a lone 0xE9, are still
  // turned into letters.
  const std::vector<Case> cases{
      {"", std::nullopt, "application/x-unknown", Outcome::noText, ""},
      {"<p>Hello &amp; bye</p>", std::nullopt, "TEXT/HTML; charset=utf-8", Outcome::extracted, "Hello & bye"},
      {"<b>page</b>", "page.HTM", "application/octet-stream", Outcome::extracted, "page"},
      {"  # Notes\n", "notes.md", "application/octet-stream", Outcome::extracted, "# Notes"},
      {"not a pdf at all", "report.pdf", "text/plain", Outcome::extracted, "not a pdf at all"},
      {"caf\xE9 cr\xE8me", std::nullopt, "text/plain", Outcome::extracted, "caf\xC3\xA9 cr\xC3\xA8me"},
      {" \n\t\r\n ", "blank.txt", "text/plain", Outcome::noText, ""},
      {"PK\x03\x04", "archive.zip", "application/zip", Outcome::unsupported, ""},
      {"\x89PNG", "image.png", "image/png", Outcome::unsupported, ""},
      {"not a pdf", std::nullopt, "application/pdf", Outcome::failed, ""},
      {blankPdf, "scan.pdf", "application/octet-stream", Outcome::noText, ""},
      {"PK\x05\x06", "x.docx", "application/octet-stream", Outcome::failed, ""},
      {"{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\f0 Gr\\'fc\\'dfe\\par Zweite}", "letter.rtf", "",
       Outcome::extracted, "Gr\xC3\xBC\xC3\x9F" "e\nZweite"},
      {"{\\rtf1 }", std::nullopt, "text/rtf", Outcome::noText, ""},
      {"plain words", std::nullopt, "application/rtf", Outcome::failed, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filename.value_or("-") + " " + c.type);
    auto result = extract(c.bytes, c.filename, c.type);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.text, c.text);
    EXPECT_EQ(result.isSearchable(), c.outcome == Outcome::extracted);
  }
  // Each outcome must survive the way to its raw value and back.
  for (Outcome o : AttachmentText::allOutcomes) EXPECT_EQ(AttachmentText::outcomeFromRaw(AttachmentText::rawValue(o)), o);
}

TEST(AttachmentTextTests, InputAndTextAreCapped) {
  // The input limit is inclusive: one byte more is refused outright, while input of exactly that
  // size is read and its text cut to the text limit.
  EXPECT_EQ(extract(Bytes(AttachmentText::maximumInputBytes + 1, 'a'), std::nullopt, "text/plain").outcome,
            Outcome::tooLarge);
  auto atLimit = extract(Bytes(AttachmentText::maximumInputBytes, 'a'), std::nullopt, "text/plain");
  EXPECT_EQ(atLimit.outcome, Outcome::extracted);
  EXPECT_EQ(atLimit.text, std::string(AttachmentText::maximumTextBytes, 'a'));

  // A two-byte character cut at the limit becomes one replacement character.
  const Bytes text = std::string(AttachmentText::maximumTextBytes - 1, 'a') + "\xC3\xA9tail";
  auto cut = extract(text, std::nullopt, "text/plain");
  // The letters and the first byte of the cut character fill the limit exactly. The replacement
  // takes three bytes in place of that one, so the result is two bytes longer than the limit.
  EXPECT_EQ(cut.text, std::string(AttachmentText::maximumTextBytes - 1, 'a') + "\xEF\xBF\xBD");
}

TEST(AttachmentTextTests, RealDocumentsGiveTheirText) {
  testing::ScratchFolder folder("attachment-text");
  // Writes the documents read below into the scratch folder, so the test needs Python at this
  // path.
  testing::runTool("/usr/bin/python3 " + std::string(VB_SOURCE_TESTS_DIR) + "/AttachmentTextDocuments.py " +
                   folder.path().string());
  struct Case {
    const char* file;
    std::vector<std::string> words;
  };
  const std::vector<Case> cases{
      {"report.docx", {"Quarterly report for Zürich", "Hel lo", "Profit & loss", "Confidential header"}},
      {"figures.xlsx", {"Revenue", "Expenses", "4711"}},
      {"minutes.odt", {"Minutes of the board meeting", "Ärger & Freude"}},
      {"budget.ods", {"Travel budget"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto result = extract(testing::readText(folder.file(c.file)), std::string(c.file), "application/octet-stream");
    ASSERT_EQ(result.outcome, Outcome::extracted);
    for (const auto& w : c.words) EXPECT_NE(result.text.find(w), std::string::npos) << w << " in " << result.text;
  }

  const auto pdfPath = folder.file("letter.pdf");
  auto pdf = extract(testing::readText(pdfPath), std::string("letter.pdf"), "application/pdf");
  ASSERT_EQ(pdf.outcome, Outcome::extracted);
  // Only the words and their order are compared, as the two programs may break lines differently.
  EXPECT_EQ(collapsedWords(pdf.text), collapsedWords(testing::runTool("pdftotext " + pdfPath.string() + " -")));
  EXPECT_NE(pdf.text.find("Second page signed in Geneva"), std::string::npos);
}

// A PDF written by hand with one line of text on each page, "Page <n> of <count>".
std::string textPdf(int count) {
  std::string kids, objects;
  for (int i = 1; i <= count; ++i) {
    // Objects 1 to 3 are the catalog, the page tree and the font. Page 1 therefore gets object 4
    // with its content in 5, page 2 gets 6 and 7, and so on without a clash.
    const int page = 2 + 2 * i, content = page + 1;
    kids += std::to_string(page) + " 0 R ";
    // Kept in a variable because the object has to state the length of exactly these bytes.
    const std::string stream =
        "BT /F1 12 Tf 20 50 Td (Page " + std::to_string(i) + " of " + std::to_string(count) + ") Tj ET";
    objects += std::to_string(page) + " 0 obj <</Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] " +
               "/Resources <</Font <</F1 3 0 R>>>> /Contents " + std::to_string(content) + " 0 R>> endobj\n" +
               std::to_string(content) + " 0 obj <</Length " + std::to_string(stream.size()) + ">> stream\n" +
               stream + "\nendstream endobj\n";
  }
  // No cross-reference table is written, so the reader has to find the objects by going through
  // the file.
  return "%PDF-1.4\n1 0 obj <</Type /Catalog /Pages 2 0 R>> endobj\n"
         "2 0 obj <</Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + ">> endobj\n" +
         "3 0 obj <</Type /Font /Subtype /Type1 /BaseFont /Helvetica>> endobj\n" + objects +
         "trailer <</Root 1 0 R>>\n%%EOF\n";
}

// Both ends are included; count is the total printed on each page, which may be larger than last.
std::string textPdfPages(int first, int last, int count) {
  std::string text;
  // poppler ends the line with a line feed, and the reader adds one after each page.
  for (int i = first; i <= last; ++i) text += "Page " + std::to_string(i) + " of " + std::to_string(count) + "\n\n";
  return text;
}

// Sets an environment variable for one scope (tests of this process only, run one at a time).
class ScopedVariable {
 public:
  // Only the pointer to the name is kept, so the name must outlive the object, as a string literal
  // does.
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv runs, since that call may invalidate the pointer
    // getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    // A variable that was not set before is removed again, rather than left behind empty.
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }
  // A copy would restore the variable a second time, and possibly at the wrong moment.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A stand-in for the PDF reader program: a shell script, for the ways a reader misbehaves.
std::filesystem::path fakeReader(const testing::ScratchFolder& folder, const std::string& name,
                                 const std::string& script) {
  auto path = folder.write(name, "#!/bin/sh\n" + script + "\n");
  // Without the right to execute it, the script could not be started as a program.
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

// With a cap of 20 bytes, page 1 gives 14 ("Page 1 of 12" and two line feeds), so page 2 is still
// read and brings the total to 28. Page 3 is not.
TEST(AttachmentTextTests, PdfReaderGivesEachPagesTextUpToItsCap) {
  const std::string pdf = textPdf(12);
  EXPECT_EQ(PdfText::extract(pdf), textPdfPages(1, 12, 12));
  // No page is read once the cap is reached; the caller cuts what came beyond it.
  EXPECT_EQ(PdfText::extract(pdf, {.maximumTextBytes = 20}), textPdfPages(1, 2, 12));
  EXPECT_EQ(PdfText::extract(blankPdf), "");
  // Without its header and behind bytes of something else, poppler still finds the objects.
  EXPECT_EQ(PdfText::extract("\x89PNG junk\n" + pdf.substr(9)), textPdfPages(1, 12, 12));
  // The last one is the nine bytes of the header line alone. All three give no result, unlike the
  // blank page above, which was read and gives an empty text.
  for (const std::string& bad : {std::string(), std::string("not a pdf"), pdf.substr(0, 9)}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(PdfText::extract(bad));
  }
}

TEST(AttachmentTextTests, PdfReaderIsNotStartedForBytesWithoutAnyObject) {
  testing::ScratchFolder folder("pdf-reader");
  // This script answers to anything, so its output shows whether the reader was started at all.
  ScopedVariable reader("VELLUMBOX_PDFTEXT", fakeReader(folder, "answers", "echo started").string());
  std::string noise(100'000, '\0');
  // A fixed formula instead of random bytes, so that each run sees the same noise.
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + i / 251) % 256);
  // The test rests on this: if the noise happened to contain "obj", the reader would rightly be
  // started.
  ASSERT_EQ(noise.find("obj"), std::string::npos);
  EXPECT_FALSE(PdfText::extract(noise));
  EXPECT_EQ(PdfText::extract(noise + "1 0 obj"), "started\n");
}

TEST(AttachmentTextTests, PdfReaderThatRunsOutOfTimeOrWritesTooMuchIsStopped) {
  EXPECT_FALSE(PdfText::extract(blankPdf, {.timeLimit = std::chrono::milliseconds(0)}));

  testing::ScratchFolder folder("pdf-reader");
  const auto start = std::chrono::steady_clock::now();
  {
    // exec puts sleep in the place of the shell, so the process to be stopped is the one that
    // sleeps and no child is left behind.
    ScopedVariable reader("VELLUMBOX_PDFTEXT", fakeReader(folder, "sleeps", "exec sleep 60").string());
    EXPECT_FALSE(PdfText::extract(textPdf(1), {.timeLimit = std::chrono::milliseconds(300)}));
  }
  // Far more than the 300 milliseconds allowed, for a slow machine, and far less than the 60
  // seconds of the sleep.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  {
    ScopedVariable reader("VELLUMBOX_PDFTEXT", fakeReader(folder, "endless", "exec yes").string());
    auto text = PdfText::extract(textPdf(1), {.maximumTextBytes = 1000});
    ASSERT_TRUE(text);
    // The text may run past the cap by whatever the last read brought in, so only a lower bound is
    // checked.
    EXPECT_GE(text->size(), 1000u);
    EXPECT_EQ(text->substr(0, 6), "y\ny\ny\n");
  }
  {
    // Pages written before the reader crashed or ran out of time are kept.
    ScopedVariable reader("VELLUMBOX_PDFTEXT",
                          fakeReader(folder, "crashes", "printf 'page one\\n'; kill -SEGV $$").string());
    EXPECT_EQ(PdfText::extract(textPdf(1)), "page one\n");
  }
  {
    // The script ends its output with the first byte of a two-byte character and then stalls. That
    // half character must come out as one replacement character behind the text that is kept.
    ScopedVariable reader("VELLUMBOX_PDFTEXT",
                          fakeReader(folder, "stalls", "printf 'page one\\ncaf\\303'; exec sleep 60").string());
    // A limit the reader's first words come well within, on a busy machine too.
    EXPECT_EQ(PdfText::extract(textPdf(1), {.timeLimit = std::chrono::seconds(5)}), "page one\ncaf\uFFFD");
  }
  {
    // A reader that ends without reading its input: what it said stands, and this
    // process is not ended by a broken pipe.
    ScopedVariable reader("VELLUMBOX_PDFTEXT", fakeReader(folder, "ignores", "echo done").string());
    // Eight mebibytes are more than a pipe holds, so the input can't all be written before the
    // script ends. The object at the end is needed for the reader to be started.
    EXPECT_EQ(PdfText::extract(std::string(8 << 20, '%') + "1 0 obj"), "done\n");
  }
}

TEST(AttachmentTextTests, PdfReadersRunFromSeveralThreadsAtOnce) {
  const std::string pdf = textPdf(3);
  const std::string expected = textPdfPages(1, 3, 3);
  std::vector<std::thread> threads;
  std::atomic<int> right = 0;
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&] {
      // The threads only add to an atomic counter; the check follows once all are joined. Six
      // threads with two rounds each make 12.
      for (int i = 0; i < 2; ++i) right += PdfText::extract(pdf) == expected ? 1 : 0;
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(right, 12);
}

TEST(AttachmentTextTests, PdfReaderThatCannotBeFoundGivesNothing) {
  testing::ScratchFolder folder("pdf-reader");
  const auto notExecutable = folder.write("plain", "#!/bin/sh\necho text\n");
  // A missing file, a relative path, a file without the right to execute and a folder: none of
  // them may be run, nor may another reader step in for them.
  for (const std::string& path : {(folder.path() / "missing").string(), std::string("relative/vellumbox-pdftext"),
                                 notExecutable.string(), folder.path().string()}) {
    SCOPED_TRACE(path);
    ScopedVariable reader("VELLUMBOX_PDFTEXT", path);
    EXPECT_FALSE(PdfText::extract(blankPdf));
  }
  // With the variable restored the same document reads as empty text, so the missing results above
  // were due to the paths.
  EXPECT_EQ(PdfText::extract(blankPdf), "");
}

TEST(AttachmentTextTests, OfficeMembersAreChosenCountedAndBounded) {
  std::vector<testing::ZipMember> slides{
      {.name = "ppt/slides/slide1.xml", .data = "<p:sld><a:t>Roadmap</a:t></p:sld>"},
      {.name = "ppt/notesSlides/_rels/notesSlide1.xml.rels", .data = "<Relationships/>"},
      {.name = "ppt/notesSlides/notesSlide1.xml", .data = "<a:t>Speaker note</a:t>"},
      {.name = "ppt/theme/theme1.xml", .data = "<a:t>Not read</a:t>"},
  };
  auto pptx = extract(buildZip(slides), std::string("deck.pptx"), "application/octet-stream");
  // The slide and its note are joined by a blank line; the relationship file and the theme add
  // nothing.
  EXPECT_EQ(pptx.text, "Roadmap\n\nSpeaker note");

  std::vector<testing::ZipMember> headers;
  // Of 40 headers, number 32 is read and number 33 is not, so the count of members is bounded.
  for (int i = 1; i <= 40; ++i)
    headers.push_back({.name = "word/header" + std::to_string(i) + ".xml", .data = "<w:t>H" + std::to_string(i) + "</w:t>"});
  auto docx = extract(buildZip(headers), std::string("many.docx"), "");
  EXPECT_NE(docx.text.find("H32"), std::string::npos);
  EXPECT_EQ(docx.text.find("H33"), std::string::npos);

  // The member holds 8 bytes but claims 40,000,000, and the document fails instead of giving the
  // "x" inside.
  auto bigContent = buildZip({{.name = "content.xml", .data = "<t>x</t>", .claimedSize = 40'000'000}});
  EXPECT_EQ(extract(bigContent, std::string("big.odt"), "").outcome, Outcome::failed);
  // The file name is right but the folder is not, so the document counts as having no main part.
  auto noWord = buildZip({{.name = "other/document.xml", .data = "<t>x</t>"}});
  EXPECT_EQ(extract(noWord, std::string("x.docx"), "").outcome, Outcome::failed);
  auto emptyText = buildZip({{.name = "content.xml", .data = "<office:text> </office:text>"}});
  EXPECT_EQ(extract(emptyText, std::string("empty.odt"), "").outcome, Outcome::noText);
}

// One message's attachments share one budget: members of spaces that unpack to far more
// than the document, and attachments that yield no text, use it up for those after them.
TEST(AttachmentTextTests, AMessagesAttachmentsShareOneBudget) {
  const auto spaces = buildZip({{.name = "word/document.xml", .data = Bytes(4 << 20, ' ')}});
  // Makes sure the zip is small enough for the next step: 16 times less than 64 KiB is under 1
  // MiB, while the member unpacks to 4 MiB.
  ASSERT_LT(spaces.size(), 64u << 10);
  WorkMeter alone("spaces.docx", spaces.size(), {.factor = 16, .allowance = 0});
  EXPECT_EQ(AttachmentText::extract(spaces, std::string("spaces.docx"), "", alone).outcome, Outcome::tooLarge);

  const Bytes scan(200'000, '\x01');
  // Room for both scans and 10 bytes more. Each scan uses up its 200,000 though it is unsupported,
  // so the 20 bytes of text that follow no longer fit.
  WorkMeter message("message", 2 * scan.size() + 10, {.factor = 1, .allowance = 0});
  EXPECT_EQ(AttachmentText::extract(scan, std::string("scan.bin"), "", message).outcome, Outcome::unsupported);
  EXPECT_EQ(AttachmentText::extract(scan, std::string("scan.bin"), "", message).outcome, Outcome::unsupported);
  EXPECT_EQ(AttachmentText::extract(Bytes("plenty of words here"), std::string("a.txt"), "", message).outcome,
            Outcome::tooLarge);
}

TEST(AttachmentTextTests, XmlTextDropsTagsThenDecodes) {
  // Entities are decoded once and after the tags are gone: "&amp;amp;" ends as "&amp;", and an
  // escaped "<tag>" stays as text instead of being dropped as markup.
  EXPECT_EQ(AttachmentText::xmlText("<a>Fish &amp;amp; chips</a><!-- note --><b>&lt;tag&gt;</b>"),
            "Fish &amp; chips <tag>");
  // Tags leave no gap, so a word split over two runs is joined again. Line feeds, spaces and the
  // no-break space (C2 A0) shrink to a single space.
  EXPECT_EQ(AttachmentText::xmlText("<w:r>Hel</w:r><w:r>lo</w:r>\n\n  <x/>world\xC2\xA0 end"), "Hel lo world end");
}

}  // namespace
}  // namespace vb

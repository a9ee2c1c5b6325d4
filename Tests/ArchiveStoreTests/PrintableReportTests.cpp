// Printable reports written from a real archive: the text and PDF files read back (PDFs
// with poppler), the journal entry, the messages that cannot be read, pages drawn by a
// renderer the test supplies and joined with the engine's own.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ArchiveStore/Compliance/PrintableReport.h"
#include "ArchiveStore/Export/WebPagePDF.h"
#include "CairoPDF.h"
#include "Foundation/FileIO.h"
#include "Foundation/Unicode.h"
#include "RecordsManagementFixture.h"
#include "Support/PopplerTools.h"

namespace vb {
namespace {

using namespace archivetest;
namespace fs = std::filesystem;

// Draws every page as one marked sheet, or nothing / no PDF for the pages it is told to
// fail, on a drawing thread of its own, as a web engine draws on the GUI thread.
class TestRenderer final : public HtmlPdfRenderer {
 public:
  // Both failing kinds still call the completion, "nothing" with no value and "notAPDF" with bytes
  // of some other format, so whoever waits for the page is released either way.
  enum class Failure { none, nothing, notAPDF };
  // The list is read by page order: entry 0 applies to the first page rendered. Pages past its end
  // are drawn normally.
  explicit TestRenderer(std::vector<Failure> failures = {}) : failures_(std::move(failures)) {}
  ~TestRenderer() override {
    // The thread writes to this object's members, and destroying a std::thread that is still
    // joinable ends the process, so the last drawing has to finish first.
    if (drawing_.joinable()) drawing_.join();
  }
  void render(const std::string& html, Completion done) override {
    // One drawing at a time: assigning to drawing_ while it is joinable would end the process. It
    // follows that render must not be called from inside a completion, where the drawing thread
    // would be joining itself.
    if (drawing_.joinable()) drawing_.join();
    // Recorded on the caller's thread before the drawing starts. The thread gets the page number
    // by value and never touches this vector, so tests can read it without a lock.
    pages.push_back(html);
    // The page was just added, so size() is its one-based number: with three failures listed, page
    // 3 takes failures_[2] and page 4 is drawn normally.
    const Failure failure = pages.size() <= failures_.size() ? failures_[pages.size() - 1] : Failure::none;
    drawing_ = std::thread([this, failure, number = pages.size(), done = std::move(done)] {
      // Set before any completion runs, so that a completion asking drawsOnCurrentThread() already
      // gets true.
      drawingThread_ = std::this_thread::get_id();
      if (failure == Failure::nothing) return done(std::nullopt);
      if (failure == Failure::notAPDF) return done(Bytes("<html>not a pdf</html>"));
      done(cairoPDF(1, "RENDERED PAGE " + std::to_string(number)));
    });
  }
  // Before the first drawing the stored id is the default one, which belongs to no running thread,
  // so the answer is false.
  bool drawsOnCurrentThread() const override { return std::this_thread::get_id() == drawingThread_; }
  std::vector<std::string> pages;

 private:
  std::vector<Failure> failures_;
  std::thread drawing_;
  // Atomic because the drawing thread writes it while other threads may be asking
  // drawsOnCurrentThread().
  std::atomic<std::thread::id> drawingThread_;
};

// An archive with two messages of different shape: first_ is plain text without attachments,
// attached_ has an HTML body and two attachments.
class PrintableReportTest : public RecordsManagementTest {
 protected:
  void SetUp() override {
    RecordsManagementTest::SetUp();
    // Skipping here leaves SetUp at once and the test body is not run, so no test sees the ids at
    // their initial 0.
    if (!testing::hasPopplerTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    first_ = store(plainMessage("Quarterly figures", "Dear Bob,\r\n\r\nthe figures are attached.\r\n"));
    // The first attachment has no file name and holds 4 bytes (eight base64 characters, two of
    // them padding); the second has a name and no content. The report has to word the two
    // differently.
    attached_ = store(
        "From: Carla <carla@example.org>\r\nTo: \"Dr. Bob\" <bob@example.com>, eve@example.net\r\nSubject: Files\r\n"
        "Date: Tue, 14 Nov 2023 11:00:00 +0100\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n"
        "--b\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<p>See <b>both</b> files</p>\r\n"
        "--b\r\nContent-Type: application/octet-stream\r\nContent-Disposition: attachment\r\n"
        "Content-Transfer-Encoding: base64\r\n\r\nAAECAw==\r\n"
        "--b\r\nContent-Type: text/plain; name=\"empty.txt\"\r\nContent-Disposition: attachment; filename=\"empty.txt\"\r\n\r\n"
        "\r\n--b--\r\n");
  }

  // Ids and query are both optional here: without a query the ids choose the messages. The last
  // argument, 50, is the limit on the number of messages, well above what the fixture stores.
  PrintableReport::Collected collect(const std::vector<std::int64_t>& ids, bool bodies = true,
                                     const std::optional<SearchQuery>& query = std::nullopt) {
    return PrintableReport(*archive_).printableReport(query, ids, "Evidence", bodies, ReportLanguage::english, 50);
  }

  // Without a renderer the engine typesets the report itself; without an archive the fixture's own
  // is used. Bodies are always included, and the extension of the name decides between text and
  // PDF.
  fs::path write(const std::string& name, const std::vector<std::int64_t>& ids, HtmlPdfRenderer* renderer = nullptr,
                 ReportLanguage language = ReportLanguage::english, MailArchive* archive = nullptr) {
    return PrintableReport(archive ? *archive : *archive_)
        .writePrintableReport(scratch_.path() / name, std::nullopt, ids, "Evidence", true, language, renderer);
  }

  // Text read back is broken where the sheet breaks its lines, so a phrase may be split across
  // two. Each line break becomes one space before a phrase is searched for.
  static std::string flat(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
  }

  std::int64_t first_ = 0, attached_ = 0;
};

TEST_F(PrintableReportTest, ItemsComeFromTheCatalogAndTheStoredMessages) {
  // The ids are given against the order of storing, and the items must follow the order given:
  // attached_ is item 0 although it was stored second.
  const PrintableReport::Collected report = collect({attached_, 9999, first_});
  ASSERT_EQ(report.items.size(), 2u);  // the unknown id is left out
  const MessageReport::Item& files = report.items[0];
  EXPECT_EQ(files.subject, "Files");
  EXPECT_EQ(files.from, "Carla");
  // The sender appears by display name alone, but recipients keep their addresses. The quotes
  // around "Dr. Bob" belong to the header's syntax and are gone.
  EXPECT_EQ(files.to, "Dr. Bob <bob@example.com>, eve@example.net");
  EXPECT_EQ(files.mailbox, "INBOX");
  EXPECT_EQ(files.attachments, (std::vector<std::string>{"(unnamed) (4 B)", "empty.txt"}));
  EXPECT_EQ(files.sha256, row(attached_).sha256);
  // An assertion rather than an expectation, because the next check dereferences the optional.
  ASSERT_TRUE(files.html);
  EXPECT_NE(files.html->find("<b>both</b>"), std::string::npos);
  EXPECT_EQ(report.items[1].to, "Bob <bob@example.com>, carl@example.net");
  EXPECT_NE(report.items[1].body.find("the figures are attached."), std::string::npos);

  EXPECT_EQ(report.options.archiveName, "Test");
  EXPECT_EQ(report.options.archiveID, archive_->manifest().archiveID);
  EXPECT_EQ(report.options.producer, archive_->manifest().createdBy);
  EXPECT_EQ(report.options.maximumBodyCharacters, 20000);
  EXPECT_TRUE(report.options.provenanceNote);

  // The newest entry is the last. It counts the messages found, 2, not the three ids asked for.
  const AuditEntry printed = entries(AuditAction::messageExported).back();
  EXPECT_EQ(printed.subject, "printed");
  EXPECT_EQ(printed.details, (AuditEntry::Details{{"bodies", "included"}, {"messages", "2"}, {"title", "Evidence"}}));
}

TEST_F(PrintableReportTest, AQuerySelectsUpToTheLimitAndNothingSelectsNoItem) {
  // Only the first message contains the word, so one item is expected although both are within the
  // limit.
  SearchQuery query;
  query.text = "figures";
  EXPECT_EQ(collect({}, false, query).items.size(), 1u);
  // A query without any condition could return both stored messages; the limit of 1 cuts that to
  // one item.
  SearchQuery all;
  EXPECT_EQ(PrintableReport(*archive_).printableReport(all, {}, "t", false, ReportLanguage::english, 1).items.size(), 1u);

  // Neither a query nor ids means no message, not all of them. The empty report is still
  // journalled, with a count of 0.
  EXPECT_TRUE(collect({}, false).items.empty());
  const AuditEntry printed = entries(AuditAction::messageExported).back();
  EXPECT_EQ(printed.details.at("messages"), "0");
  EXPECT_EQ(printed.details.at("bodies"), "headers only");

  // With a renderer the empty report is an empty file; without one the engine's report has a sheet.
  TestRenderer renderer;
  EXPECT_EQ(fileio::readFile(write("none.pdf", {}, &renderer)), "");
  EXPECT_EQ(testing::pdfPageCount(write("none-typeset.pdf", {})), 1);
}

TEST_F(PrintableReportTest, AnErasedMessageKeepsItsDigestAndLosesItsText) {
  // Read before the erasure, so the comparison below is with the digest the message had while its
  // text existed.
  const std::string digest = row(first_).sha256;
  archive_->eraseMessage(first_, "request", "dpo");
  const PrintableReport::Collected report = collect({first_});
  ASSERT_EQ(report.items.size(), 1u);
  EXPECT_EQ(report.items[0].subject, "[erased]");
  EXPECT_EQ(report.items[0].to, "");
  EXPECT_EQ(report.items[0].body, "");
  // No HTML at all, which is distinct from an empty HTML body.
  EXPECT_EQ(report.items[0].html, std::nullopt);
  EXPECT_EQ(report.items[0].sha256, digest);
}

TEST_F(PrintableReportTest, TheTextReportIsChosenByTheExtensionInAnyCase) {
  const fs::path file = write("REPORT.TXT", {first_, attached_});
  const std::string text = fileio::readFile(file);
  EXPECT_TRUE(text.starts_with("Evidence\n========\nTest \u00b7 2 messages \u00b7 ")) << text;
  // Items are numbered from 1 in the order of the ids, so attached_, given second, is [2].
  EXPECT_NE(text.find("[2] Files\n    From     : Carla\n"), std::string::npos);
  EXPECT_NE(text.find("    Attached : (unnamed) (4 B), empty.txt\n"), std::string::npos);
  EXPECT_NE(text.find("    the figures are attached."), std::string::npos);
}

TEST_F(PrintableReportTest, TheTypesetPDFReadsBackInEachLanguage) {
  const std::string digest = row(attached_).sha256;
  struct Case {
    ReportLanguage language;
    std::vector<std::string> words;
  };
  // The words cover, in turn, a header label, the attachments label, the page number and the start
  // of the provenance sentence, so a text left in another language shows up in at least one of
  // them.
  for (const Case& c : {Case{ReportLanguage::english, {"From", "Attachments", "Page 1", "Each message is printed"}},
                        Case{ReportLanguage::german, {"Von", "Anhänge", "Seite 1", "Jede Nachricht ist"}},
                        Case{ReportLanguage::french, {"De", "Pièces jointes", "Page 1", "Chaque message est"}}}) {
    const fs::path file = write("report-" + std::string(rawValue(c.language)) + ".pdf", {first_, attached_}, nullptr,
                                c.language);
    const std::string text = flat(testing::pdfText(file));
    for (const std::string& word : c.words) EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
    // Headings are letter-spaced: pdftotext reads gaps into them.
    std::string packed = text;
    // The heading is then searched for without spaces, while the body and the digest are checked
    // in the text that still has them.
    std::erase(packed, ' ');
    EXPECT_NE(packed.find("1.QUARTERLYFIGURES"), std::string::npos);
    EXPECT_NE(text.find("See both files"), std::string::npos);
    // Line breaks have become spaces by now, so this also requires the digest to stand unbroken on
    // one line.
    EXPECT_NE(text.find(digest), std::string::npos);
  }
}

TEST_F(PrintableReportTest, RenderedPagesAreJoinedAndUndrawablePagesAreTypeset) {
  // Page 1 is drawn, page 2 yields nothing, page 3 yields bytes that are no PDF, and page 4, past
  // the end of the list, is drawn again.
  TestRenderer renderer({TestRenderer::Failure::none, TestRenderer::Failure::nothing, TestRenderer::Failure::notAPDF});
  // The log is shared beyond this test, so what earlier tests left in it is taken out first;
  // otherwise the count below could include their failures.
  WebPagePDF::failures().take();
  // Repeated ids are printed each time they occur: two messages given twice make four pages.
  const fs::path file = write("rendered.pdf", {first_, attached_, first_, attached_}, &renderer);
  // A renderer records why it drew nothing; bytes that are no PDF are recorded here.
  const WebPagePDF::FailureLog::Tally tally = WebPagePDF::failures().take();
  EXPECT_EQ(tally.count, 1);
  ASSERT_EQ(tally.reasons.size(), 1u);
  // The message's id follows this prefix, so only the start is compared.
  EXPECT_EQ(tally.reasons[0].rfind("the engine returned no readable PDF for message ", 0), 0u) << tally.reasons[0];
  ASSERT_EQ(renderer.pages.size(), 4u);
  EXPECT_NE(renderer.pages[1].find("<h1>Files</h1>"), std::string::npos);
  // An HTML body goes into the page as markup, while a plain text body is set in a pre element, as
  // page 1 shows.
  EXPECT_NE(renderer.pages[1].find("<div class=\"body\"><p>See <b>both</b> files</p></div>"), std::string::npos);
  EXPECT_NE(renderer.pages[0].find("<pre class=\"plain\">Dear Bob,"), std::string::npos);
  // The page carries a content policy that lets pictures load from data: URLs only.
  EXPECT_NE(renderer.pages[0].find("img-src data:;"), std::string::npos);

  // Every message takes exactly one sheet here, so the sheet number equals the position in the id
  // list, which the checks below rely on.
  EXPECT_EQ(testing::pdfPageCount(file), 4);
  EXPECT_NE(testing::pdfText(file, 1).find("RENDERED PAGE 1"), std::string::npos);
  // Pages 2 and 3 are the engine's, without a heading or the provenance sentence.
  for (int page : {2, 3}) {
    const std::string text = flat(testing::pdfText(file, page));
    EXPECT_EQ(text.find("RENDERED"), std::string::npos) << page;
    EXPECT_EQ(text.find("Each message is printed"), std::string::npos) << page;
    EXPECT_NE(text.find("SHA-256"), std::string::npos) << page;
  }
  EXPECT_NE(flat(testing::pdfText(file, 2)).find("Files"), std::string::npos);
  EXPECT_NE(testing::pdfText(file, 4).find("RENDERED PAGE 4"), std::string::npos);
}

// Only the printed start of a long body is read, and every form of the report says that
// the rest is not printed.
TEST_F(PrintableReportTest, ALongBodyIsPrintedToItsLimitWithTheRestNamed) {
  // Each line is 27 bytes encoded but 21 characters decoded, counting the line break as one. At a
  // limit of 20,000 the loop stops after 2,223 lines, about 46,700 characters, so the body exceeds
  // the limit even once decoded.
  std::string body;
  while (body.size() < 3 * PrintableReport::maximumBodyCharacters) body += "Line of a long log =C3=A4\r\n";
  const std::int64_t log = store("From: a@example.org\r\nSubject: Log\r\nMIME-Version: 1.0\r\n"
                                 "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" +
                                 body + "LAST LINE\r\n");
  const PrintableReport::Collected report = collect({log});
  ASSERT_EQ(report.items.size(), 1u);
  // One character more than is printed, so a body that was cut can be told from one that exactly
  // fits. The count is in graphemes: "ä" is two bytes but one character.
  EXPECT_EQ(unicode::graphemeCount(report.items[0].body), static_cast<std::size_t>(PrintableReport::maximumBodyCharacters) + 1);

  TestRenderer renderer;
  write("long.pdf", {log}, &renderer);
  ASSERT_EQ(renderer.pages.size(), 1u);
  const std::string& page = renderer.pages[0];
  EXPECT_NE(page.find("Line of a long log \u00E4"), std::string::npos);
  EXPECT_EQ(page.find("LAST LINE"), std::string::npos);
  EXPECT_NE(page.find("the rest of this message is not printed"), std::string::npos);
  EXPECT_NE(flat(fileio::readFile(write("long.txt", {log}))).find("the rest of this message is not printed"),
            std::string::npos);
}

TEST_F(PrintableReportTest, AnArchiveWhoseJournalCannotBeWrittenStillPrints) {
  const std::size_t before = entries(AuditAction::messageExported).size();
  // A second handle on the same folder, opened read only, while the fixture's own handle is used
  // below to count the journal entries.
  MailArchive readOnly(archive_->folder(), true);
  const fs::path file = write("read-only.txt", {first_}, nullptr, ReportLanguage::english, &readOnly);
  EXPECT_NE(fileio::readFile(file).find("Quarterly figures"), std::string::npos);
  EXPECT_EQ(entries(AuditAction::messageExported).size(), before);
}

TEST_F(PrintableReportTest, AFileThatCannotBeWrittenFailsAfterTheJournalEntry) {
  const std::size_t before = entries(AuditAction::messageExported).size();
  // The folder "missing" does not exist, so collecting succeeds and only the writing of the file
  // fails. The journal therefore keeps an entry for a report that has no file.
  EXPECT_THROW(PrintableReport(*archive_).writePrintableReport(scratch_.path() / "missing" / "r.txt", std::nullopt,
                                                               {first_}, "t", false, ReportLanguage::english),
               fileio::IOError);
  EXPECT_EQ(entries(AuditAction::messageExported).size(), before + 1);
}

TEST_F(PrintableReportTest, ProgressIsReportedAndCancellingWritesNoFile) {
  const std::size_t before = entries(AuditAction::messageExported).size();
  std::vector<std::pair<std::int64_t, std::int64_t>> calls;
  CancellationToken cancel;
  // Makes a progress callback that cancels on its nth call. n is copied because the callback
  // outlives this function; calls and cancel are the test's own variables, so both have to be
  // reset before the second run.
  const auto cancelAfter = [&](std::size_t n) {
    return [&calls, &cancel, n](std::int64_t done, std::int64_t total) {
      calls.emplace_back(done, total);
      if (calls.size() >= n) cancel.cancel();
    };
  };
  const fs::path file = scratch_.path() / "cancelled.pdf";
  try {
    // Cancelled after the first of two messages: collecting throws before it reaches the journal
    // entry.
    PrintableReport(*archive_).printableReport(std::nullopt, {first_, attached_}, "t", true, ReportLanguage::english, 10,
                                               cancelAfter(1), cancel);
    ADD_FAILURE() << "not cancelled";
  } catch (const PrintableReport::Error& error) {
    EXPECT_EQ(error.kind(), PrintableReport::Error::Kind::cancelled);
  }
  EXPECT_EQ(entries(AuditAction::messageExported).size(), before);

  // Cancelled while the pages are drawn: the report was journalled, no file is written.
  calls.clear();
  // A new token, since the old one stays cancelled. The callbacks refer to the variable, so the
  // next one cancels this token.
  cancel = CancellationToken();
  TestRenderer renderer;
  // Collecting two messages makes calls 1 and 2, and the first drawn page makes call 3, which
  // cancels. The second message is never handed to the renderer.
  EXPECT_THROW(PrintableReport(*archive_).writePrintableReport(file, std::nullopt, {first_, attached_}, "t", true,
                                                               ReportLanguage::english, &renderer, cancelAfter(3), cancel),
               PrintableReport::Error);
  EXPECT_EQ(calls, (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 2}, {2, 2}, {1, 2}}));
  EXPECT_EQ(renderer.pages.size(), 1u);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(entries(AuditAction::messageExported).size(), before + 1);
}

TEST(HtmlPdfRenderer, AWaitIsRefusedOnTheDrawingThreadAndEndsWithACancel) {
  TestRenderer drawing;
  std::atomic<bool> refused = false;
  // The completion runs on the drawing thread, where waiting for another page would block the only
  // thread able to draw it. The call must throw instead of waiting.
  drawing.render("<p>first</p>", [&](std::optional<RenderedPDF>) {
    try {
      drawing.pdf("<p>from the drawing thread</p>");
    } catch (const std::logic_error&) {
      refused = true;
    }
  });
  // Rendering the second page first joins the first page's thread, so by the time this returns the
  // first completion has ended and refused can be checked without a race.
  EXPECT_EQ(drawing.pdf("<p>second</p>").value_or("").substr(0, 5), "%PDF-");
  EXPECT_TRUE(refused);

  // A page that is never drawn: the wait ends with the cancel, and a completion that comes
  // after the waiter gave up finds its state still there.
  struct NeverDraws final : HtmlPdfRenderer {
    // Holds the completion instead of calling it, so the test decides when it runs.
    void render(const std::string&, Completion done) override { late = std::move(done); }
    bool drawsOnCurrentThread() const override { return false; }
    Completion late;
  } never;
  CancellationToken cancel;
  // Cancelled before the wait begins, so the test depends on no timing.
  cancel.cancel();
  EXPECT_FALSE(never.pdf("<p>never</p>", cancel));
  never.late(Bytes("%PDF-late"));
}

TEST(WebPagePDF, CombinedJoinsPagesInOrderAndDropsEmptyDocuments) {
  if (!testing::hasPopplerTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  testing::ScratchFolder scratch("combined");
  const Bytes two = cairoPDF(2, "FIRST"), three = cairoPDF(3, "SECOND");
  const fs::path file = scratch.path() / "joined.pdf";
  // The empty document in the middle adds no page and does not disturb the order: 2 + 0 + 3 = 5,
  // and page 3 of the result is the first page of the second document.
  fileio::writeFileAtomically(file, WebPagePDF::combined({two, "", three}));
  EXPECT_EQ(testing::pdfPageCount(file), 5);
  EXPECT_NE(testing::pdfText(file, 2).find("FIRST 2"), std::string::npos);
  EXPECT_NE(testing::pdfText(file, 3).find("SECOND 1"), std::string::npos);
  // The same document may be given twice and counts each time: 2 + 3 + 2 = 7.
  EXPECT_EQ(WebPagePDF::pageCount(WebPagePDF::combined({two, three, two})), 7);

  // When a single document is left after the empty ones are dropped, it comes back byte for byte.
  EXPECT_EQ(WebPagePDF::combined({"", three}), three);
  EXPECT_EQ(WebPagePDF::combined({"", ""}), "");
  EXPECT_EQ(WebPagePDF::combined({}), "");
  try {
    // Only empty documents are dropped. One that has content but cannot be read makes the whole
    // join fail, so no page goes missing unnoticed.
    WebPagePDF::combined({two, "%PDF-1.4 broken"});
    ADD_FAILURE() << "a broken document was joined";
  } catch (const WebPagePDF::Error& error) {
    EXPECT_EQ(error.kind(), WebPagePDF::Error::Kind::unreadableDocument);
  }
  // Unreadable input gives no count at all rather than 0, so it cannot be taken for a document
  // without pages.
  EXPECT_EQ(WebPagePDF::pageCount("not a pdf"), std::nullopt);
}

}  // namespace
}  // namespace vb

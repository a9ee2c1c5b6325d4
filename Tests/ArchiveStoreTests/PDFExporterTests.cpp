// The "pdf" export writer with a renderer the test supplies: files named per mailbox, pages
// the renderer cannot draw typeset instead, attachments embedded and read back with pdfdetach.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <set>

#include "ArchiveStore/Export/PDFExporter.h"
#include "CairoPDF.h"
#include "Support/PopplerTools.h"
#include "Support/ScratchFolder.h"

namespace vb {
namespace {

namespace fs = std::filesystem;

// Draws every page as one sheet with an area for each of three anchors, from whichever
// thread asks, and nothing for pages that contain "UNDRAWABLE".
class SheetRenderer final : public HtmlPdfRenderer {
 public:
  void render(const std::string& html, Completion done) override {
    {
      // The lock is released before done is called, so the exporter's completion never runs while
      // the mutex is held.
      std::lock_guard lock(mutex_);
      pages.push_back(html);
    }
    // By now the page has been recorded, so pages includes those that are not drawn.
    if (html.find("UNDRAWABLE") != std::string::npos) return done(std::nullopt);
    std::map<std::int64_t, std::vector<PDFArea>> anchors;
    // Anchor i stands for attachment i, on page 0 at heights 700, 680 and 660. All three are
    // reported for each drawn page, even for a message without attachments.
    for (std::int64_t i = 0; i < 3; ++i) anchors[i] = {{0, {51, 700.0 - 20 * static_cast<double>(i), 80, 10}}};
    done(RenderedPDF(archivetest::cairoPDF(1, "RENDERED"), anchors));
  }
  bool drawsOnCurrentThread() const override { return false; }
  // The tests read it without the lock, after finish(). Its order depends on the threads, so they
  // search it instead of counting on positions.
  std::vector<std::string> pages;

 private:
  std::mutex mutex_;
};

// Without attachments a plain text message, otherwise a multipart one with an HTML body. The
// second attachment is given no file name, so the exporter has to make one up.
std::string message(const std::string& subject, const std::string& body, int attachments = 0) {
  std::string raw = "From: Ann <ann@example.org>\r\nTo: bob@example.com\r\nSubject: " + subject +
                    "\r\nDate: Tue, 14 Nov 2023 11:00:00 +0100\r\nMIME-Version: 1.0\r\n";
  if (attachments == 0) return raw + "Content-Type: text/plain; charset=utf-8\r\n\r\n" + body + "\r\n";
  raw += "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<p>" +
         body + "</p>\r\n";
  for (int i = 1; i <= attachments; ++i)
    raw += "--b\r\nContent-Type: application/pdf\r\nContent-Disposition: attachment" +
           std::string(i == 2 ? "" : "; filename=\"file" + std::to_string(i) + ".txt\"") +
           "\r\nContent-Transfer-Encoding: base64\r\n\r\nSGVsbG8gZmlsZQ==\r\n";
  return raw + "--b--\r\n";
}

// The sequence is the number under which isDone and pageFailure are asked about the message later;
// tests that do not ask leave it at 0.
ExportedMessage exported(const std::string& folder, const std::string& subject, std::int64_t sequence = 0) {
  return ExportedMessage(folder, {}, std::nullopt, "0123456789abcdef0123", subject, "ann@example.org",
                         "bob@example.com", sequence);
}

class PDFExporterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::hasPopplerTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  }
  PDFExporter::Settings settings(int width = 4) {
    PDFExporter::Settings s;
    // Named by subject alone, two messages with the same subject in one folder want the same file
    // name.
    s.naming = ExportNaming{"{subject}"};
    s.archiveName = "Evidence";
    s.archiveID = "ID";
    s.producer = "Vellumbox";
    s.attachesFiles = true;
    s.width = width;
    return s;
  }
  testing::ScratchFolder scratch_;
};

TEST_F(PDFExporterTest, PagesAreDrawnOrTypesetAndAttachmentsEmbedded) {
  SheetRenderer renderer;
  const fs::path out = scratch_.path() / "pdf";
  PDFExporter exporter(out, settings(), &renderer);
  exporter.write(message("Files", "See the files", 3), exported("INBOX", "Files"));
  // The empty folder name ends up in INBOX, where "Files" is already in use, so this message
  // becomes "Files (2)". The same subject in Archive/2023 needs no number, and an empty subject
  // gives "message".
  exporter.write(message("Files", "Plain text"), exported("", "Files"));
  exporter.write(message("Files", "Elsewhere"), exported("Archive/2023", "Files"));
  exporter.write(message("", "UNDRAWABLE page"), exported("INBOX", ""));
  // The renderer may be called from other threads, so counts and files are looked at only after
  // finish().
  exporter.finish();

  EXPECT_EQ(exporter.written(), 4);
  EXPECT_EQ(exporter.pagesSetPlainly(), 1);
  EXPECT_EQ(exporter.attachmentsEmbedded(), 3);
  EXPECT_EQ(exporter.pdfsWithoutAttachments(), 0);
  for (const char* file : {"INBOX/Files.pdf", "INBOX/Files (2).pdf", "Archive/2023/Files.pdf", "INBOX/message.pdf"})
    EXPECT_TRUE(fs::exists(out / file)) << file;
  // The supplied sheet bears this word whatever the HTML says, so finding it shows that the
  // renderer's PDF was used.
  EXPECT_NE(testing::pdfText(out / "INBOX/Files.pdf").find("RENDERED"), std::string::npos);
  // The page the renderer could not draw is typeset, titled in the report's language.
  EXPECT_NE(testing::pdfText(out / "INBOX/message.pdf").find("(no subject)"), std::string::npos);
  // Beside each PDF the message itself, under the same name; the page names the sender as
  // the reading pane does, with the display name.
  EXPECT_EQ(fileio::readFile(out / "INBOX/Files.eml"), message("Files", "See the files", 3));
  EXPECT_EQ(fileio::readFile(out / "INBOX/Files (2).eml"), message("Files", "Plain text"));
  EXPECT_EQ(fileio::readFile(out / "INBOX/message.eml"), message("", "UNDRAWABLE page"));
  EXPECT_NE(testing::pdfText(out / "INBOX/message.pdf").find("Ann <ann@example.org>"), std::string::npos);
  // In the HTML the angle brackets must be escaped, or the address would be taken for a tag.
  EXPECT_TRUE(std::any_of(renderer.pages.begin(), renderer.pages.end(), [](const std::string& page) {
    return page.find("Ann &lt;ann@example.org&gt;") != std::string::npos;
  }));

  std::string listed;
  testing::runCommand("pdfdetach -list '" + (out / "INBOX/Files.pdf").string() + "'", &listed);
  // pdfdetach lists the three files, then once more the click area over each name.
  EXPECT_NE(listed.find("6 embedded files"), std::string::npos) << listed;
  // "attachment-2.pdf" is the name made up for the part without one, from its position counted
  // from 1 and its type.
  for (const char* name : {"file1.txt", "attachment-2.pdf", "file3.txt"})
    EXPECT_NE(listed.find(name), std::string::npos) << listed;
  // The page lists the same attachments, each name marked with its position.
  std::set<std::string> marked;
  // The marks count from 0 and are the keys under which the renderer reports its areas.
  for (const std::string& page : renderer.pages)
    for (const char* anchor : {"data-pdf-anchor=\"0\"", "data-pdf-anchor=\"1\"", "data-pdf-anchor=\"2\""})
      if (page.find(anchor) != std::string::npos) marked.insert(anchor);
  EXPECT_EQ(marked.size(), 3u);
}

TEST_F(PDFExporterTest, WithoutARendererEveryPageIsTypesetAndEachFailureIsTold) {
  const fs::path out = scratch_.path() / "plain";
  fs::create_directories(out / "INBOX");
  // Two of the three target names are occupied before the export starts, the first and the last,
  // so a good message stands between two failures.
  fileio::writeFileAtomically(out / "INBOX/Taken.pdf", Bytes("an earlier file"));
  fileio::writeFileAtomically(out / "INBOX/Also taken.pdf", Bytes("an earlier file"));
  PDFExporter exporter(out, settings(1), nullptr);
  exporter.write(message("Taken", "first"), exported("INBOX", "Taken", 1));
  exporter.write(message("Free", "second"), exported("INBOX", "Free", 2));
  exporter.write(message("Also taken", "third"), exported("INBOX", "Also taken", 3));
  // Failures are kept per message and do not come out of finish() as an exception.
  EXPECT_NO_THROW(exporter.finish());
  // A message whose page failed counts as done as well; pageFailure tells the two apart.
  for (std::int64_t sequence : {1, 2, 3}) EXPECT_TRUE(exporter.isDone(sequence)) << sequence;
  const auto taken = exporter.pageFailure(1), alsoTaken = exporter.pageFailure(3);
  ASSERT_TRUE(taken && alsoTaken);
  // The failure names the path first wanted: a file from before the export is not avoided by a
  // number, unlike a name used twice within it.
  EXPECT_EQ(taken->file, out / "INBOX/Taken.pdf");
  EXPECT_EQ(alsoTaken->file, out / "INBOX/Also taken.pdf");
  EXPECT_FALSE(exporter.pageFailure(2));
  // Counts pages a renderer was asked for and could not draw, so it stays 0 without a renderer,
  // although the pages are typeset.
  EXPECT_EQ(exporter.pagesSetPlainly(), 0);
  EXPECT_EQ(fileio::readFile(out / "INBOX/Taken.pdf"), "an earlier file");
  EXPECT_NE(testing::pdfText(out / "INBOX/Free.pdf").find("second"), std::string::npos);
}

}  // namespace
}  // namespace vb

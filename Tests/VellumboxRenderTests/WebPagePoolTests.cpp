// Messages exported as PDF through the real renderers, read back with poppler's tools
// (pdfinfo for the sheets, pdftotext for body and footer, pdfdetach for attachments); the
// typeset fallback after a time-out; parallel renderers giving the same sheets as one;
// and pages that fetch nothing, run none of their scripts and go nowhere.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <sstream>
#include <thread>

#include "ArchiveStore/Export/PDFExporter.h"
#include "ArchiveStore/Export/WebPagePDF.h"
#include "Foundation/FileIO.h"
#include "Support/PopplerTools.h"
#include "Support/ScratchFolder.h"
#include "VellumboxApp/Render/WebPagePool.h"

namespace vb {
namespace {

namespace fs = std::filesystem;

// Runs the GUI thread's events until `finished`, at most a minute.
void spinUntil(const std::atomic<bool>& finished) {
  QElapsedTimer clock;
  clock.start();
  while (!finished && clock.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // The check records a failure and returns, so a caller goes on with whatever result it has after
  // a time-out.
  EXPECT_TRUE(finished) << "not done within a minute";
}

// Gives the pool one page from the GUI thread and keeps that thread's events running until the
// callback has come, so a test can use the asynchronous render like a plain call. An empty
// optional from the callback is passed on as it is.
std::optional<RenderedPDF> renderNow(WebPagePool& pool, const std::string& html) {
  std::atomic<bool> finished = false;
  std::optional<RenderedPDF> result;
  pool.render(html, "Footer", [&](std::optional<RenderedPDF> pdf) {
    // The PDF is stored before the flag is set, because the waiting loop returns as soon as it
    // sees the flag and the result is read right after.
    result = std::move(pdf);
    finished = true;
  });
  spinUntil(finished);
  return result;
}

// The folder and subject also name the exported file, "INBOX" and "Plain" giving INBOX/Plain.pdf,
// so a subject may occur only once in a folder.
struct Mail {
  std::string folder, subject, raw;
};

// Builds a whole message with CRLF line ends. Given attachments must be complete parts that start
// with the boundary line "--b" and end with a line break, since the closing "--b--" is set
// straight after them.
std::string mail(const std::string& subject, const std::string& type, const std::string& body,
                 const std::string& attachments = "") {
  std::string raw = "From: Ann <ann@example.org>\r\nTo: bob@example.com\r\nSubject: " + subject +
        "\r\nDate: Tue, 14 Nov 2023 11:00:00 +0100\r\nMIME-Version: 1.0\r\n";
  if (attachments.empty()) return raw + "Content-Type: " + type + "; charset=utf-8\r\n\r\n" + body + "\r\n";
  return raw + "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: " + type +
         "; charset=utf-8\r\n\r\n" + body + "\r\n" + attachments + "--b--\r\n";
}

// One part for mail(), tied to its boundary "b". The name goes between quotes unescaped, so it
// must hold no quote itself; the content is the same for each name.
std::string attachment(const std::string& name) {
  return "--b\r\nContent-Type: text/plain\r\nContent-Disposition: attachment; filename=\"" + name +
         "\"\r\nContent-Transfer-Encoding: base64\r\n\r\nSGVsbG8gZmlsZQ==\r\n";
}

// A picture 2000 pixels wide, as a data: URL (a one-colour PNG made by hand would be long;
// an SVG is a picture all the same).
const std::string widePicture =
    "<img alt=wide src=\"data:image/svg+xml;base64,PHN2ZyB4bWxucz0naHR0cDovL3d3dy53My5vcmcvMjAwMC9zdmcnIHdpZHRoPScy"
    "MDAwJyBoZWlnaHQ9JzMwMCc+PHJlY3Qgd2lkdGg9JzIwMDAnIGhlaWdodD0nMzAwJyBmaWxsPScjMzY2Jy8+PC9zdmc+\" width=2000 "
    "height=300>";

// The set shared by the export tests. Its order matters: the time-out test takes the plain message
// by its index 1. The table and the picture, 1400 and 2000 pixels wide, are both wider than an A4
// sheet, which is about 794 pixels at 96 to the inch.
std::vector<Mail> realisticMessages() {
  std::string thread;
  // Numbered replies let a test look for the first, a middle and the last one, and so notice a
  // sheet lost from the thread.
  for (int i = 1; i <= 160; ++i)
    thread += "<p>Reply " + std::to_string(i) + ": we agreed on the figures of line " + std::to_string(i) + ".</p>";
  return {
      {"INBOX", "Table",
       mail("Table", "text/html",
            "<table border=1 style='width:1400px'><tr><td>Quarter</td><td>Revenue</td></tr><tr><td>Q3</td>"
            "<td>1,234,567 CHF</td></tr></table>" + widePicture + "<p>Wide content ends here</p>",
            attachment("figures.txt") + attachment("notes.txt"))},
      {"INBOX", "Plain", mail("Plain", "text/plain", "Dear Bob,\r\n\r\nplain text reaches the sheet.\r\n")},
      {"INBOX", "RTL", mail("RTL", "text/html", "<div dir=rtl><p>שלום עולם</p><p>مرحبا بالعالم</p></div>")},
      {"INBOX", "CJK", mail("CJK", "text/html", "<p>東京の会議は水曜日です。</p><p>请查收附件。</p>")},
      {"Threads", "Thread", mail("Thread", "text/html", thread)},
  };
}

// What an export leaves behind: the folder with the PDFs, and the exporter's own counts of pages
// that fell back to plain typesetting and of files embedded.
struct Exported {
  fs::path folder;
  std::int64_t plainly = 0, embedded = 0;
};

// Exports the messages on a worker, as the application does, while this thread draws.
Exported exportAll(WebPagePool& pool, const std::vector<Mail>& mails, const fs::path& folder) {
  Exported result{folder};
  // Made before the worker starts and kept until it is joined, because the exporter holds only a
  // bare pointer to it. The text is the footer's beginning; the page number and count follow it on
  // the sheet.
  std::unique_ptr<HtmlPdfRenderer> renderer = pool.renderer("Vellumbox · Evidence · ID");
  std::atomic<bool> finished = false;
  std::thread worker([&] {
    PDFExporter::Settings settings;
    // The file is named by the subject alone, which is what lets the tests work out each path from
    // a Mail.
    settings.naming = ExportNaming{"{subject}"};
    settings.archiveName = "Evidence";
    settings.archiveID = "ID";
    settings.producer = "Vellumbox";
    settings.attachesFiles = true;
    // Taken from the pool, so the exporter's setting follows the pool under test, whether that was
    // made with one renderer or four.
    settings.width = pool.width();
    PDFExporter exporter(folder, settings, renderer.get());
    for (const Mail& m : mails)
      exporter.write(m.raw, ExportedMessage(m.folder, {}, std::nullopt, "0123456789abcdef", m.subject,
                                            "ann@example.org", "bob@example.com", 0));
    // The counts are read only after the export is finished, and the flag is set last of all, when
    // nothing is left for the worker to write.
    exporter.finish();
    result.plainly = exporter.pagesSetPlainly();
    result.embedded = exporter.attachmentsEmbedded();
    finished = true;
  });
  spinUntil(finished);
  // The thread must be joined before this function returns, since it works on the locals here by
  // reference; after the join the counts can be read without a lock.
  worker.join();
  return result;
}

// The PDF with the digits of every date ("D:20231114…") taken out.
std::string withoutDates(std::string pdf) {
  // The search goes on behind the "D:" that stays in the text; from the same place it would find
  // that mark again without end.
  for (std::size_t at = pdf.find("D:"); at != std::string::npos; at = pdf.find("D:", at + 2)) {
    const std::size_t end = pdf.find_first_not_of("0123456789+-Z'", at + 2);
    // With "D:" at 10 and a date of 21 characters, such as 20231114110000+01'00', the end is 33
    // and 33 - 10 - 2 = 21 characters go. A date that runs to the end of the data is cut to there.
    pdf.erase(at + 2, (end == std::string::npos ? pdf.size() : end) - at - 2);
  }
  return pdf;
}

// The tool may bring its options with it, as in "pdfdetach -list". Its error output is dropped, so
// a failed run shows as missing text in the caller's check. The path stands in single quotes and
// must not contain one.
std::string info(const fs::path& pdf, const std::string& tool) {
  std::string out;
  testing::runCommand(tool + " '" + pdf.string() + "' 2>/dev/null", &out);
  return out;
}

class RenderTest : public ::testing::Test {
 protected:
  // A skip in SetUp keeps the test's body from running, so the tests can use the tools without
  // asking again.
  void SetUp() override {
    if (!testing::hasPopplerTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  }
  testing::ScratchFolder scratch_;
};

TEST_F(RenderTest, RealMessagesBecomeA4SheetsWithFooterBodyAndAttachments) {
  WebPagePool pool(WebPagePool::Settings{2});
  // The failure log is shared by the whole program; taking it here empties it, so that the reasons
  // read below come from this export alone.
  WebPagePDF::failures().take();
  const Exported out = exportAll(pool, realisticMessages(), scratch_.path() / "pdf");
  EXPECT_EQ(out.plainly, 0);
  // Both come from the table message, the only one with attachments.
  EXPECT_EQ(out.embedded, 2);
  struct Expected {
    const char* file;
    std::vector<std::string> texts;
  };
  for (const Expected& e : std::vector<Expected>{
           {"INBOX/Table.pdf", {"Quarter", "1,234,567 CHF", "Wide content ends here", "figures.txt"}},
           {"INBOX/Plain.pdf", {"plain text reaches the sheet."}},
           {"INBOX/RTL.pdf", {"שלום", "بالعالم"}},
           {"INBOX/CJK.pdf", {"東京の会議は水曜日です。", "请查收附件。"}},
           {"Threads/Thread.pdf", {"Reply 1:", "Reply 80:", "Reply 160: we agreed on the figures of line 160."}}}) {
    const fs::path file = out.folder / e.file;
    // The right-to-left message is checked by single words, so the word order pdftotext chooses
    // does not matter. Finding figures.txt in the table's text shows that the attachment's name is
    // printed on the sheet.
    const std::string text = testing::pdfText(file);
    for (const std::string& wanted : e.texts) EXPECT_NE(text.find(wanted), std::string::npos) << e.file << ": " << wanted << "\n" << text;
    const int pages = testing::pdfPageCount(file);
    EXPECT_GE(pages, 1) << e.file;
    // The footer's total must agree with the count pdfinfo reads: a PDF of four pages has to carry
    // "1/4".
    EXPECT_NE(text.find("Vellumbox · Evidence · ID · 1/" + std::to_string(pages)), std::string::npos) << e.file;
    std::string sizes;
    // Given a page range, pdfinfo prints one size line for each page, where it would otherwise
    // print a single one for the document.
    testing::runCommand("pdfinfo -f 1 -l " + std::to_string(pages) + " '" + file.string() + "'", &sizes);
    int sheets = 0;
    std::istringstream lines(sizes);
    for (std::string line; std::getline(lines, line);) {
      // Lets through lines such as "Page    1 size:" and drops "Pages:" as well as the other
      // details pdfinfo may print for a page.
      if (line.rfind("Page", 0) != 0 || line.find(" size:") == std::string::npos) continue;
      ++sheets;
      // A4 in points: 210 mm / 25.4 * 72 = 595.28 and 297 mm / 25.4 * 72 = 841.89.
      EXPECT_NE(line.find("size:  595.28 x 841.89 pts"), std::string::npos) << e.file << ": " << line;
    }
    // Without this count, output with no size line in it would pass the loop unnoticed.
    EXPECT_EQ(sheets, pages) << e.file;
  }
  // The thread has to cross sheet borders, or the check for cut lines below would have nothing to
  // look at.
  EXPECT_GE(testing::pdfPageCount(out.folder / "Threads/Thread.pdf"), 3);
  // A long thread is cut between its lines, never through one.
  for (const std::string& reason : WebPagePDF::failures().take().reasons)
    EXPECT_EQ(reason.find("cut through a line"), std::string::npos) << reason;
  const std::string listed = info(out.folder / "INBOX/Table.pdf", "pdfdetach -list");
  // Both files, then once more the click area over each printed name.
  EXPECT_NE(listed.find("4 embedded files"), std::string::npos) << listed;
  EXPECT_NE(listed.find("notes.txt"), std::string::npos) << listed;
}

// Exports the same messages through a pool of one and a pool of four and compares the files byte
// for byte, so neither the order in which pages get done nor the renderer that drew them may leave
// a trace in a PDF. Only the dates are taken out first.
TEST_F(RenderTest, ParallelRenderersGiveTheSameSheetsAsOne) {
  const std::vector<Mail> mails = realisticMessages();
  WebPagePool serial(WebPagePool::Settings{1});
  const Exported one = exportAll(serial, mails, scratch_.path() / "serial");
  WebPagePool parallel(WebPagePool::Settings{4});
  const Exported four = exportAll(parallel, mails, scratch_.path() / "parallel");
  for (const Mail& m : mails) {
    const fs::path name = fs::path(m.folder) / (m.subject + ".pdf");
    const std::string a = withoutDates(fileio::readFile(one.folder / name));
    const std::string b = withoutDates(fileio::readFile(four.folder / name));
    // Compared as a plain truth value, so that a failure prints the file's name and not two whole
    // PDFs.
    EXPECT_TRUE(a == b) << name << " differs between one renderer and four";
  }
}

TEST_F(RenderTest, APageThatRunsOutOfTimeIsTypesetAndItsRendererReplaced) {
  // One millisecond is too short to draw a page, which forces the time-out; with a single renderer
  // the replacement count can only be about that one.
  WebPagePool pool(WebPagePool::Settings{1, std::chrono::milliseconds(1)});
  WebPagePDF::failures().take();
  const Exported out = exportAll(pool, {realisticMessages()[1]}, scratch_.path() / "late");
  EXPECT_EQ(out.plainly, 1);
  EXPECT_EQ(pool.replacedRenderers(), 1);
  const WebPagePDF::FailureLog::Tally tally = WebPagePDF::failures().take();
  EXPECT_EQ(tally.count, 1);
  // The reason names the limit in milliseconds, so this text changes with the pool's setting
  // above.
  EXPECT_EQ(tally.reasons, std::vector<std::string>{"the page was not drawn within 1 milliseconds"});
  EXPECT_NE(testing::pdfText(out.folder / "INBOX/Plain.pdf").find("plain text reaches the sheet."), std::string::npos);
}

TEST_F(RenderTest, APageFetchesNothingRunsNoScriptAndGoesNowhere) {
  // A loopback HTTP server that no page may reach.
  const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(server, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // The port stays zero from the initialisation, which makes the system choose a free one;
  // getsockname reads it back below for the page's addresses.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Nothing ever accepts here. The system itself completes connections and queues them, so one
  // attempt is enough to make the socket readable for the poll at the end.
  ASSERT_EQ(::listen(server, 8), 0);
  socklen_t length = sizeof address;
  ::getsockname(server, reinterpret_cast<sockaddr*>(&address), &length);
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));

  WebPagePool pool(WebPagePool::Settings{1});
  // Tries many ways to load something, from style sheets and pictures to frames and media, and two
  // ways to leave the page: the refresh and the script's change of location.
  const std::string page =
      "<!DOCTYPE html><html><head><meta charset=utf-8><link rel=stylesheet href='" + url + "/style.css'>"
      "<style>@import url('" + url + "/import.css'); body { background: url('" + url + "/back.png') }</style>"
      "<meta http-equiv=refresh content='0; url=" + url + "/refresh'></head><body><div class=body>"
      "<p id=text>Stays put</p><img src='" + url + "/picture.png'><iframe src='" + url + "/frame'></iframe>"
      "<video src='" + url + "/video.mp4'></video><object data='" + url + "/object'></object>"
      "<img src='file:///etc/hostname'>"
      "<script>document.getElementById('text').textContent = 'SCRIPT RAN'; location = '" + url + "/script';</script>"
      "</div></body></html>";
  const std::optional<RenderedPDF> pdf = renderNow(pool, page);
  ASSERT_TRUE(pdf);
  const fs::path file = scratch_.path() / "page.pdf";
  fileio::writeFileAtomically(file, pdf->data);
  const std::string text = testing::pdfText(file);
  // The sentence is there only if the page was neither left for another nor rewritten by its
  // script.
  EXPECT_NE(text.find("Stays put"), std::string::npos) << text;
  EXPECT_EQ(text.find("SCRIPT RAN"), std::string::npos);
  // A wait of zero just looks at the queue: the page has been drawn by now, and a connection it
  // made would be waiting. Poll gives 0 when there is none.
  pollfd waiting{server, POLLIN, 0};
  EXPECT_EQ(::poll(&waiting, 1, 0), 0) << "a page reached the network";
  ::close(server);
}


// After PDF pages were drawn, closing the last window a person sees still ends the
// program: the pool's pages are no windows on a screen and keep nothing running.
TEST_F(RenderTest, ThePoolsPagesNeverKeepTheProgramRunning) {
  WebPagePool pool(WebPagePool::Settings{2});
  // The page is drawn first so that the pool has really put its views to use; the pool then lives
  // on through the event loop below.
  ASSERT_TRUE(renderNow(pool, "<!DOCTYPE html><p>Drawn before quitting</p>"));
  for (QWindow* window : QGuiApplication::topLevelWindows())
    EXPECT_FALSE(window->isVisible()) << window->title().toStdString() << " is shown as a window";

  QWidget archiveWindow;
  archiveWindow.show();
  // The close has to happen inside exec(), as closing the last window ends only a loop that is
  // already running. The zero timer fires once the loop has started.
  QTimer::singleShot(0, &archiveWindow, [&] { archiveWindow.close(); });
  QTimer giveUp;
  giveUp.setSingleShot(true);
  QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  // If the pool keeps the program going, this ends the loop after ten seconds with code 1, so the
  // test fails where it would otherwise hang.
  giveUp.start(10000);
  // This holds for the whole application and is not set back afterwards.
  QGuiApplication::setQuitOnLastWindowClosed(true);
  EXPECT_EQ(QCoreApplication::exec(), 0) << "the program went on after its last window closed";
}

// Offscreen the engine draws in software and no native window is ever made; under an X
// server it draws with OpenGL, whose surface made the pool's views native windows anew and
// mapped them. The test above runs again there, in a program of its own.
TEST(RenderWindows, UnderAnXServerThePoolsPagesStayOffTheScreen) {
  QProcess server;
  // With -displayfd 1 the server picks a free display itself and writes its number to standard
  // output, so it does not collide with a display already in use.
  server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                        QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                        QStringLiteral("1280x1024x24")});
  if (!server.waitForStarted(5000)) GTEST_SKIP() << "Xvfb (package xvfb) is not installed";
  QString display;
  for (QElapsedTimer waited; display.isEmpty() && waited.elapsed() < 10000;)
    if (server.waitForReadyRead(200)) display = QString::fromLatin1(server.readLine().trimmed());
  ASSERT_FALSE(display.isEmpty()) << "Xvfb told no display";

  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The server tells only the number, so 99 becomes ":99".
  environment.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + display);
  // What the X platform's own libraries keep until exit is not what this test looks at.
  const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
  // Options already set are kept and the new one is added after a colon.
  environment.insert(QStringLiteral("ASAN_OPTIONS"),
                     sanitizer + (sanitizer.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  // The filter names the one test to repeat, which also keeps the child from running this test and
  // starting yet another child. The platform option makes Qt use the X server whatever platform
  // the tests themselves run on.
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=RenderTest.ThePoolsPagesNeverKeepTheProgramRunning"),
               QStringLiteral("-platform"), QStringLiteral("xcb")});
  const bool ended = child.waitForFinished(120000);
  const std::string output = child.readAll().toStdString();
  // The server is stopped before the checks, because a failed ASSERT leaves the function at once.
  server.kill();
  server.waitForFinished(5000);
  ASSERT_TRUE(ended) << output;
  EXPECT_EQ(child.exitCode(), 0) << output;
  // Exit code 0 alone is not enough: a run that skipped its test, or whose filter matched none,
  // ends with 0 too. This line appears only if the test ran and passed.
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

}  // namespace
}  // namespace vb

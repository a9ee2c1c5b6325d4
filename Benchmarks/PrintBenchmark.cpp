// PrintBenchmark [--megabytes <n>] [--keep <archive to write and keep>] [--only <words>]
//
// Print… of one message of 59 MB (another size with --megabytes), in five shapes: a
// quoted-printable text of a third of it with attachments of 180 KB for the rest, one
// attachment, a plain text, an HTML text, and a message that is one HTML page. The pages
// are drawn by the off-screen web pages, as in the application, on the offscreen platform,
// and the message printed is the one the reading pane shows (its HTML drawn by the web
// engine). First the longest the GUI thread was busy in one go while the web engine starts
// and the page renderer is made ahead of need, as the application does once its window
// shows. Then for each shape: the stall of selecting it in the reading pane; how long
// Print… takes to show "Preparing the document", the GUI thread's longest stall until the
// print dialog would open, and when that would be; the stall of showing the print dialog
// and of a print to a file of every page, and how long that print took; then Print… again,
// cancelled 100 ms, 300 ms, 1 s and 3 s into the preparation, and how long each took from
// Cancel to the work's end (the job ends its activity with its outcome) with the longest
// stall from Cancel until then — beside the targets: at once, no stall over 100 ms, the
// work ended within 1 s of Cancel. Each print starts once the window's other work on the
// message (its reading pane's load) has ended. With --only, the shapes whose name holds
// <words>.
#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ArchiveStore/Core/MailArchive.h"
#include "Compliance/Journal/Timestamp.h"
#include "Foundation/StrictNumber.h"
#include "Support/ScratchFolder.h"
#include "Support/WebEngineSanitizerOptions.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/BackgroundWork.h"
#include "VellumboxApp/Model/ExportModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Render/HtmlMessageView.h"
#include "VellumboxApp/Render/WebPagePool.h"
#include "VellumboxApp/Views/List/PrintMessages.h"
#include "VellumboxApp/Views/Reading/MessageBodyView.h"
#include "VellumboxApp/Views/Reading/MessageDetailView.h"
#include "VellumboxApp/Views/Window/WindowColumns.h"
#include "VellumboxApp/Support/Preferences.h"
#include "GuiStall.h"

using namespace vb;
using benchmark::longestStall;
using Clock = std::chrono::steady_clock;

namespace {

// The four shapes, each of about `megabytes` MB.
std::vector<std::pair<std::string, Bytes>> largeMessages(long megabytes) {
  const std::size_t size = static_cast<std::size_t>(megabytes) * 1'000'000;
  const auto text = [](std::size_t length) {
    std::string out;
    for (int i = 0; out.size() < length; ++i)
      out += "Line " + std::to_string(i) + " of the minutes, with an =C3=A9 and a soft break =\r\nhere.\r\n";
    return out;
  };
  const auto base64 = [](std::size_t length, int seed) {
    std::string out;
    for (int line = 0; out.size() < length; ++line) {
      std::string row = std::to_string(seed) + "-" + std::to_string(line) + "-";
      while (row.size() < 76) row += static_cast<char>('A' + (row.size() * 7 + static_cast<std::size_t>(line + seed)) % 26);
      out += row + "\r\n";
    }
    return out;
  };
  const auto head = [](const std::string& type) {
    return "From: a@example.org\r\nTo: b@example.org\r\nSubject: Minutes and scans\r\nMIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: " + type + "; charset=utf-8\r\n"
           "Content-Transfer-Encoding: quoted-printable\r\n\r\n";
  };
  const auto attachment = [&](int n, std::size_t length) {
    return "\r\n--b\r\nContent-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n"
           "Content-Disposition: attachment; filename=\"scan-" + std::to_string(n) + ".bin\"\r\n\r\n" + base64(length, n);
  };
  std::string mixed = head("text/plain") + text(size / 3);
  // Attachments of 180 KB, each under the size whose blob a report leaves unread.
  for (int n = 0; mixed.size() < size; ++n) mixed += attachment(n, 240'000);
  return {{"text and attachments of 180 KB", mixed + "\r\n--b--\r\n"},
          {"one attachment", head("text/plain") + "See the scan.\r\n" + attachment(0, size) + "\r\n--b--\r\n"},
          {"plain text", head("text/plain") + text(size) + "\r\n--b--\r\n"},
          {"HTML text", head("text/html") + "<html><body><p>" + text(size) + "</p></body></html>\r\n--b--\r\n"},
          {"HTML page", "From: a@example.org\r\nTo: b@example.org\r\nSubject: A page\r\nMIME-Version: 1.0\r\n"
                        "Content-Type: text/html; charset=utf-8\r\n\r\n<html><body><p>" + text(size) +
                            "</p></body></html>\r\n"}};
}

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  long megabytes = 59;
  std::optional<std::filesystem::path> keep;
  std::string only;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--megabytes") megabytes = parseInteger<long>(argv[++i]).value_or(megabytes);
    else if (std::string(argv[i]) == "--keep") keep = std::filesystem::path(argv[++i]);
    else if (std::string(argv[i]) == "--only") only = argv[++i];
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  WebPagePool::registerScheme();
  HtmlMessageView::registerSchemes();
  WebPagePool::prepareForHeadlessUse();
  setMessageBodyFactory(&HtmlMessageView::make);
  QApplication application(argc, argv);
  TimestampDefaults::setAuthorities({});
  std::cout << std::unitbuf;

  testing::ScratchFolder scratch("print-shapes");
  const std::filesystem::path url = keep.value_or(scratch.path() / "print.vellumbox");
  std::vector<std::pair<std::string, std::int64_t>> messages;
  {
    auto archive = MailArchive::create(url, "Print", RetentionPolicy(), CompressionEffort::fast);
    const std::int64_t account = archive->upsertAccount("work", "imap", "imap.example.org", "anna", std::nullopt);
    const std::int64_t inbox = archive->upsertFolder(account, "INBOX", "/");
    for (const auto& [shape, raw] : largeMessages(megabytes))
      if (shape.find(only) != std::string::npos)
        messages.emplace_back(shape + " (" + formatFixed(static_cast<double>(raw.size()) / 1e6, 1) + " MB)",
                              archive->ingest(SourceMessage(raw, "INBOX", {MessageFlag::seen}, Date{1700000000},
                                                            std::nullopt, std::nullopt, MessageOrigin::received,
                                                            std::nullopt),
                                              inbox)
                                  .id);
    archive->close();
  }
  WebPagePool pages;
  {
    // As the application starts: the web engine with the reading pane's page, then the page
    // renderer in steps; each is done when it has gone quiet.
    auto start = Clock::now();
    const double engine = longestStall(&HtmlMessageView::warmUp, [&] { return millisecondsSince(start) > 5'000; });
    start = Clock::now();
    const double renderer = longestStall([&] { pages.prepareAheadOfNeed(std::chrono::milliseconds(100)); },
                                         [&] { return millisecondsSince(start) > 5'000; });
    std::cout << "The web engine started: longest stall " << formatFixed(engine, 1) << " ms"
              << (engine > 100 ? " OVER" : "") << "; the page renderer made ahead of need: longest stall "
              << formatFixed(renderer, 1) << " ms" << (renderer > 100 ? " OVER" : "") << "\n";
  }
  ExportModel::pdfRenderer = [&pages](const std::string& footer) { return pages.renderer(footer); };
  MemoryPreferenceStore preferences;
  AppModel model(preferences);
  model.open(qtext(url.string()));
  while (model.isOpening()) QApplication::processEvents(QEventLoop::AllEvents, 10);
  std::optional<Clock::time_point> dialog;
  QString printedFile;
  std::optional<int> printedPages;
  model.exports().presentForPrinting = [&](const QString& pdf, std::optional<int> pageCount) {
    dialog = Clock::now();
    printedFile = pdf;
    printedPages = pageCount;
  };
  // The print's work has ended when its activity has: the job ends it with its outcome.
  const auto printed = [&] { return !model.activity(); };
  MessageDetailView pane(messageActions(model), nullptr);
  prepareWindowForMessageBodies(&pane);
  pane.resize(760, 900);
  pane.show();
  // Each print starts with nothing else at work (the window's other loads of the message).
  const auto settle = [] {
    const auto start = Clock::now();
    while (backgroundWorkOutstanding() > 0 && millisecondsSince(start) < 300'000)
      QApplication::processEvents(QEventLoop::AllEvents, 5);
  };

  std::cout << "Print… of one message (targets: \"Preparing the document\" at once, no GUI-thread stall over 100 ms,"
               " the work ended within 1 s of Cancel)\n";
  for (const auto& [shape, id] : messages) {
    double answered = -1;
    dialog.reset();
    settle();
    // The web engine loads and lays out a page in its own process, and answers later.
    const auto selectedAt = Clock::now();
    const double selected = longestStall([&, id = id] { model.setSelectedMessageIDs({id}); }, [&] {
      return backgroundWorkOutstanding() == 0 && millisecondsSince(selectedAt) > 5'000;
    });
    auto start = Clock::now();
    const double stall = longestStall([&, id = id] {
      start = Clock::now();
      model.exports().printMessages({id}, true, true);
      if (model.activity()) answered = millisecondsSince(start);
    }, printed);
    std::cout << shape << ":\n  selected in the reading pane: longest stall " << formatFixed(selected, 1) << " ms"
              << (selected > 100 ? " OVER" : "") << "\n  \"Preparing the document\" after " << formatFixed(answered, 1) << " ms; longest stall "
              << formatFixed(stall, 1) << " ms" << (stall > 100 ? " OVER" : "") << "; the print dialog after "
              << (dialog ? formatFixed(std::chrono::duration<double>(*dialog - start).count(), 2) + " s" : "never")
              << (model.errorMessage() ? " (" + utf8(*model.errorMessage()) + ")" : "") << "\n";
    model.setErrorMessage(std::nullopt);
    if (dialog) {
      const double shown = longestStall([&] {
        QPrinter printer;
        QPrintDialog printDialog(&printer);
        PrintMessages::setUp(printDialog, printedPages);
        printDialog.show();
        QApplication::processEvents();
        printDialog.reject();
      }, [] { return true; });
      const auto begun = Clock::now();
      const double writing = longestStall([&] {
        model.exports().printToFile(printedFile, {}, qtext((scratch.path() / "printed.pdf").string()));
      }, printed);
      std::cout << "  the print dialog of " << printedPages.value_or(0) << " pages shown: longest stall "
                << formatFixed(shown, 1) << " ms" << (shown > 100 ? " OVER" : "") << "; every page printed to a file in "
                << formatFixed(millisecondsSince(begun) / 1000, 2) << " s, longest stall " << formatFixed(writing, 1)
                << " ms" << (writing > 100 ? " OVER" : "")
                << (model.errorMessage() ? " (" + utf8(*model.errorMessage()) + ")" : "") << "\n";
      model.setErrorMessage(std::nullopt);
    }
    std::cout << "  Cancel after";
    for (const int after : {100, 300, 1000, 3000}) {
      settle();
      dialog.reset();
      model.exports().printMessages({id}, true, true);
      const auto begun = Clock::now();
      while (millisecondsSince(begun) < after && !printed()) QApplication::processEvents(QEventLoop::AllEvents, 5);
      if (printed()) break;
      auto cancelled = Clock::now();
      std::optional<double> stopped;
      // Until the work has ended and the window has done what that set off.
      const double stall = longestStall([&] {
        cancelled = Clock::now();
        model.cancelActivity();
      }, [&] {
        if (printed() && !stopped) stopped = millisecondsSince(cancelled);
        return (printed() && backgroundWorkOutstanding() == 0) || millisecondsSince(cancelled) > 60'000;
      });
      std::cout << " " << after << " ms: the work ended " << formatFixed(stopped.value_or(-1), 1) << " ms later"
                << (!stopped || *stopped > 1000 ? " OVER" : "") << ", longest stall " << formatFixed(stall, 1) << " ms"
                << (stall > 100 ? " OVER" : "") << (dialog ? " (the dialog still came)" : "") << ";";
      model.setErrorMessage(std::nullopt);
    }
    std::cout << "\n";
  }
  return 0;
}

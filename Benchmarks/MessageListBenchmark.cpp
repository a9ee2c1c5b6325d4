// MessageListBenchmark <archive kept by ModelBenchmark --archive> [--frames <n>]
// MessageListBenchmark --shapes [--addresses <n>] [--keep <archive to write and keep>] [--only <words>]
//
// With --shapes: the reading pane, offscreen, showing messages of the shapes that freeze a
// window when laid out whole on its thread — a plain body of 20 KB, 1 MB, 6 MB and 59 MB,
// 1,000,000 lines of 15 characters, an HTML body of 59 MB (drawn by the web engine, as in
// the application; each of its steps lasts at least 5 s, for the engine's load), a Subject
// of 400 KB, 9,999 attachments with names of 200 characters, a To of 4,000,000 addresses
// (fewer with --addresses) — and each as an attached message in its preview: for each, the
// longest the GUI thread was busy in one go while it was selected, resized twice, had All
// Headers shown and hidden, and was selected whole and copied, beside the target of 100 ms.
// With --only, the shapes whose name holds <words>.
//
// The message list of a window scrolled from the top through every matching message (pages
// of 200 loaded as the list nears its end) on the offscreen platform: how many frames took
// longer than 16 ms to scroll and draw, the median and 95th percentile, the slowest frames
// with what the list was doing in each (rows it held, a page asked for, arriving or added),
// and the process's resident memory before and after, with the number of rows the list then
// holds.
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "ArchiveStore/Core/MailArchive.h"
#include "Compliance/Journal/Timestamp.h"
#include "Foundation/StrictNumber.h"
#include "Support/ScratchFolder.h"
#include "Support/WebEngineSanitizerOptions.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/BackgroundWork.h"
#include "VellumboxApp/Model/MessageDetail.h"
#include "VellumboxApp/Model/PreviewKind.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Render/HtmlMessageView.h"
#include "VellumboxApp/Render/WebPagePool.h"
#include "VellumboxApp/Support/Preferences.h"
#include "VellumboxApp/Views/Common/WrappedTextView.h"
#include "VellumboxApp/Views/List/MessageListModel.h"
#include "VellumboxApp/Views/List/MessageListView.h"
#include "VellumboxApp/Views/Previews/PreviewMessage.h"
#include "VellumboxApp/Views/Reading/MessageDetailView.h"
#include "VellumboxApp/Views/Window/WindowColumns.h"
#include "GuiStall.h"

using namespace vb;
using benchmark::longestStall;
using Clock = std::chrono::steady_clock;

namespace {

double residentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// One frame: its time and what the list was doing meanwhile.
struct Frame {
  long index = 0;
  double milliseconds = 0;
  int rowsBefore = 0;
  int rowsAfter = 0;
  bool loadingBefore = false;  // a page was being read when the frame began
  bool loadingAfter = false;
  int position = 0;  // the scroll bar's value at the frame's end
};

std::string activity(const Frame& f) {
  std::string text;
  if (f.rowsAfter != f.rowsBefore)
    text = "rows added " + std::to_string(f.rowsBefore) + " -> " + std::to_string(f.rowsAfter);
  else
    text = "scrolled within " + std::to_string(f.rowsAfter) + " rows";
  if (!f.loadingBefore && f.loadingAfter) text += ", asked for the next page";
  else if (f.loadingBefore && !f.loadingAfter) text += ", the page arrived";
  else if (f.loadingBefore) text += ", a page still loading";
  return text + " (scroll position " + std::to_string(f.position) + ")";
}

int shapes(long addresses, const std::optional<std::filesystem::path>& keep, const std::string& only) {
  TimestampDefaults::setAuthorities({});
  testing::ScratchFolder scratch("pane-shapes");
  const std::filesystem::path url = keep.value_or(scratch.path() / "shapes.vellumbox");
  struct Shape {
    std::string name;
    Bytes raw;
    std::int64_t id = 0;
  };
  const auto lines = [](std::size_t size) {
    std::string text;
    for (int i = 0; text.size() < size; ++i) text += "Line " + std::to_string(i) + " of a report mailed as plain text.\r\n";
    return text;
  };
  std::vector<Shape> shapes;
  shapes.push_back({"plain body of 20 KB", "From: a@example.org\r\nSubject: Small\r\n\r\n" + lines(20'000)});
  shapes.push_back({"plain body of 1 MB", "From: a@example.org\r\nSubject: Report\r\n\r\n" + lines(1'000'000)});
  shapes.push_back({"plain body of 6 MB", "From: a@example.org\r\nSubject: Log\r\n\r\n" + lines(6'000'000)});
  shapes.push_back({"plain body of 59 MB", "From: a@example.org\r\nSubject: Export\r\n\r\n" + lines(59'000'000)});
  std::string shortLines;
  for (int i = 0; i < 1'000'000; ++i) shortLines += "row " + std::to_string(1'000'000 + i).substr(1) + " ok\r\n";
  shapes.push_back({"1,000,000 lines of 15 characters", "From: a@example.org\r\nSubject: Rows\r\n\r\n" + shortLines});
  shapes.push_back({"HTML body of 59 MB", "From: a@example.org\r\nSubject: Page\r\nMIME-Version: 1.0\r\n"
                                          "Content-Type: text/html; charset=utf-8\r\n\r\n<html><body>" +
                                              lines(59'000'000) + "</body></html>\r\n"});
  std::string subject;
  while (subject.size() < 400'000) subject += "subject words ";
  shapes.push_back({"Subject of 400 KB", "From: a@example.org\r\nSubject: " + subject + "\r\n\r\nHello.\r\n"});
  std::string parts = "From: a@example.org\r\nSubject: Parts\r\nMIME-Version: 1.0\r\n"
                      "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\nSee.\r\n";
  for (int i = 0; i < 9'999; ++i)
    parts += "--b\r\nContent-Type: text/plain\r\nContent-Disposition: attachment; filename=\"" + std::to_string(i) +
             std::string(200, 'n') + ".txt\"\r\n\r\nx\r\n";
  shapes.push_back({"9,999 attachments with names of 200 characters", parts + "--b--\r\n"});
  std::string to = "From: a@example.org\r\nSubject: Everyone\r\nTo: ";
  for (long i = 0; i < addresses; ++i) to += (i ? ",\r\n " : "") + std::to_string(i) + "@example.org";
  shapes.push_back({"To of " + std::to_string(addresses) + " addresses", to + "\r\n\r\nHello all.\r\n"});
  std::erase_if(shapes, [&](const Shape& shape) { return shape.name.find(only) == std::string::npos; });
  {
    auto archive = MailArchive::create(url, "Shapes", RetentionPolicy(), CompressionEffort::fast);
    const std::int64_t account = archive->upsertAccount("work", "imap", "imap.example.org", "anna", std::nullopt);
    const std::int64_t inbox = archive->upsertFolder(account, "INBOX", "/");
    for (Shape& shape : shapes)
      shape.id = archive->ingest(SourceMessage(shape.raw, "INBOX", {MessageFlag::seen}, Date{1700000000}, std::nullopt,
                                               std::nullopt, MessageOrigin::received, std::nullopt),
                                 inbox)
                     .id;
    archive->close();
  }
  MemoryPreferenceStore preferences;
  AppModel model(preferences);
  model.open(qtext(url.string()));
  while (model.isOpening()) QApplication::processEvents(QEventLoop::AllEvents, 10);
  MessageDetailView pane(messageActions(model), nullptr);
  pane.resize(760, 900);
  pane.show();
  QApplication::processEvents();
  std::cout << "longest GUI-thread stall per shape and step, in ms (target: none over 100 ms)\n";
  for (const Shape& shape : shapes) {
    // A step has settled when no work is outstanding; an HTML page is loaded and laid out
    // by the web engine in its own process, which answers later: such a step lasts 5 s.
    const auto idle = [html = shape.name.starts_with("HTML")] {
      return [html, start = Clock::now()] {
        return backgroundWorkOutstanding() == 0 && (!html || Clock::now() - start > std::chrono::seconds(5));
      };
    };
    std::vector<std::pair<std::string, double>> steps;
    steps.push_back({"select", longestStall([&] { model.setSelectedMessageIDs({shape.id}); },
                                            [&, settled = idle()]() -> bool {
                                              return settled() && model.reading().detail() &&
                                                     model.reading().detail()->row.id == shape.id;
                                            })});
    steps.push_back({"resize", longestStall([&] { pane.resize(520, 900); }, idle())});
    steps.push_back({"resize back", longestStall([&] { pane.resize(760, 700); }, idle())});
    steps.push_back({"All Headers", longestStall([&] {
                       model.reading().setShowAllHeaders(true);
                       model.reading().setShowAllHeaders(false);
                     }, idle())});
    steps.push_back({"select all, copy", longestStall([&] {
                       if (auto* body = pane.findChild<WrappedTextView*>(QStringLiteral("plainBody"))) {
                         body->selectAll();
                         body->copy();
                       }
                     }, idle())});
    std::unique_ptr<QWidget> preview;
    const NestedMessagePreview nested = NestedMessagePreview::read(shape.raw);
    steps.push_back({"attached: open", longestStall([&] {
                       preview.reset(makeNestedMessagePreview(nested, nullptr));
                       preview->resize(900, 660);
                       preview->show();
                     }, idle())});
    steps.push_back({"attached: resize", longestStall([&] { preview->resize(600, 660); }, idle())});
    double worst = 0;
    std::string line;
    for (const auto& [step, ms] : steps) {
      worst = std::max(worst, ms);
      line += "  " + step + " " + formatFixed(ms, 1);
    }
    std::cout << shape.name << ": " << formatFixed(worst, 1) << " ms (target 100 ms)" << (worst > 100 ? "  OVER" : "")
              << "\n" << line << "\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const bool withShapes = argc >= 2 && std::string(argv[1]) == "--shapes";
  if (withShapes) {
    setenv("QT_QUICK_BACKEND", "software", 1);
    WebPagePool::prepareForHeadlessUse();
    HtmlMessageView::registerSchemes();
    setMessageBodyFactory(&HtmlMessageView::make);
  }
  QApplication application(argc, argv);
  if (withShapes) {
    long addresses = 4'000'000;
    std::optional<std::filesystem::path> keep;
    std::string only;
    for (int i = 2; i + 1 < argc; ++i) {
      if (std::string(argv[i]) == "--addresses") addresses = parseInteger<long>(argv[++i]).value_or(addresses);
      else if (std::string(argv[i]) == "--keep") keep = std::filesystem::path(argv[++i]);
      else if (std::string(argv[i]) == "--only") only = argv[++i];
    }
    return shapes(addresses, keep, only);
  }
  if (argc < 2 || !std::filesystem::exists(argv[1])) {
    std::cerr << "usage: MessageListBenchmark <archive kept by ModelBenchmark --archive> [--frames <n>]\n";
    return 2;
  }
  long frameLimit = 1000000;
  for (int i = 2; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--frames") frameLimit = parseInteger<long>(argv[++i]).value_or(frameLimit);

  MemoryPreferenceStore preferences;
  AppModel model(preferences);
  model.open(qtext(argv[1]));
  while (model.isOpening()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  if (!model.archive()) {
    std::cerr << "could not open " << argv[1] << "\n";
    return 1;
  }
  const auto waitUntil = [&](const std::function<bool()>& done) {
    const auto start = Clock::now();
    while (!done() && Clock::now() - start < std::chrono::seconds(60)) QApplication::processEvents(QEventLoop::AllEvents, 5);
  };
  waitUntil([&] { return !model.search().messages().empty(); });
  QWidget window;
  window.resize(460, 900);
  auto* view = new MessageListView(messageActions(model), &window);
  view->resize(460, 900);
  window.show();
  QApplication::processEvents();
  const double before = residentMegabytes();

  MessageList* list = view->list();
  QScrollBar* bar = list->verticalScrollBar();
  // Drawn into a pixmap of the viewport's size: the offscreen platform may skip a repaint.
  QPixmap canvas(list->viewport()->size());
  std::vector<Frame> frames;
  long frame = 0;
  // Scroll a third of the window's height per frame, as a quick flick of the wheel does; not
  // the viewport's, whose size the offscreen platform may not have laid out yet.
  const int step = window.height() / 3;
  for (; frame < frameLimit; ++frame) {
    Frame f;
    f.index = frame;
    f.rowsBefore = list->rows()->rowCount();
    f.loadingBefore = model.search().isLoadingMore();
    const auto start = Clock::now();
    bar->setValue(bar->value() + step);
    QApplication::processEvents();
    list->viewport()->render(&canvas);
    f.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    f.rowsAfter = list->rows()->rowCount();
    f.loadingAfter = model.search().isLoadingMore();
    f.position = bar->value();
    frames.push_back(f);
    if (bar->value() >= bar->maximum()) {
      if (!list->rows()->canFetchMore({})) {
        waitUntil([&] { return !model.search().isLoadingMore(); });
        if (bar->value() >= bar->maximum() && !list->rows()->canFetchMore({})) break;
      }
      waitUntil([&] { return !model.search().isLoadingMore(); });
    }
  }
  const double after = residentMegabytes();
  std::vector<Frame> sorted = frames;
  std::sort(sorted.begin(), sorted.end(), [](const Frame& a, const Frame& b) { return a.milliseconds > b.milliseconds; });
  const long slow = std::count_if(frames.begin(), frames.end(), [](const Frame& f) { return f.milliseconds > 16.0; });
  const auto slowestShare = [&](double share) {
    return sorted.empty() ? 0.0 : sorted[static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1))].milliseconds;
  };
  std::cout << "rows in the list: " << list->rows()->rowCount() << " of " << model.search().totalMatches() << "\n"
            << "frames: " << frames.size() << ", over 16 ms: " << slow << " ("
            << formatFixed(frames.empty() ? 0 : 100.0 * static_cast<double>(slow) / static_cast<double>(frames.size()), 1)
            << "%), median " << formatFixed(slowestShare(0.5), 1) << " ms, 95th percentile "
            << formatFixed(slowestShare(0.05), 1) << " ms, slowest " << formatFixed(slowestShare(0), 1) << " ms\n";
  std::cout << "slowest frames:\n";
  for (std::size_t i = 0; i < std::min<std::size_t>(sorted.size(), 10); ++i)
    std::cout << "  frame " << sorted[i].index << ": " << formatFixed(sorted[i].milliseconds, 1) << " ms, "
              << activity(sorted[i]) << "\n";
  std::cout << "resident memory: " << before << " MB before scrolling, " << after << " MB after\n";
  return 0;
}

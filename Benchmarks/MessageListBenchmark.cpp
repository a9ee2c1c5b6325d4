// MessageListBenchmark <archive kept by ModelBenchmark --archive> [--frames <n>]
//
// The message list of a window scrolled from the top through every matching message (pages
// of 200 loaded as the list nears its end) on the offscreen platform: how many frames took
// longer than 16 ms to scroll and draw, the median and 95th percentile, the slowest frames
// with what the list was doing in each (rows it held, a page asked for, arriving or added),
// and the process's resident memory before and after, with the number of rows the list then
// holds.
#include <QApplication>
#include <QPixmap>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "Foundation/StrictNumber.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Support/Preferences.h"
#include "VellumboxApp/Views/List/MessageListModel.h"
#include "VellumboxApp/Views/List/MessageListView.h"
#include "VellumboxApp/Views/Window/WindowColumns.h"

using namespace vb;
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

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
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

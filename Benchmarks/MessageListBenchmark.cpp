// MessageListBenchmark <archive kept by ModelBenchmark --archive> [--frames <n>]
//
// The message list of a window scrolled from the top through every matching message (pages
// of 200 loaded as the list nears its end) on the offscreen platform: how many frames took
// longer than 16 ms to scroll and draw, the slowest frame, and the process's resident memory
// before and after, with the number of rows the list then holds.
#include <QApplication>
#include <QPixmap>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <unistd.h>
#include <vector>

#include "Foundation/StrictNumber.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Preferences.h"
#include "VellumboxApp/Views/MessageListModel.h"
#include "VellumboxApp/Views/MessageListView.h"

using namespace vb;
using Clock = std::chrono::steady_clock;

namespace {

double residentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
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
  if (!model.archive()) {
    std::cerr << "could not open " << argv[1] << "\n";
    return 1;
  }
  const auto waitUntil = [&](const std::function<bool()>& done) {
    const auto start = Clock::now();
    while (!done() && Clock::now() - start < std::chrono::seconds(60)) QApplication::processEvents(QEventLoop::AllEvents, 5);
  };
  waitUntil([&] { return !model.messages().empty(); });
  QWidget window;
  window.resize(460, 900);
  auto* view = new MessageListView(model, &window);
  view->resize(460, 900);
  window.show();
  QApplication::processEvents();
  const double before = residentMegabytes();

  MessageList* list = view->list();
  QScrollBar* bar = list->verticalScrollBar();
  // Drawn into a pixmap of the viewport's size: the offscreen platform may skip a repaint.
  QPixmap canvas(list->viewport()->size());
  std::vector<double> frames;
  long frame = 0;
  // Scroll a third of the window's height per frame, as a quick flick of the wheel does; not
  // the viewport's, whose size the offscreen platform may not have laid out yet.
  const int step = window.height() / 3;
  for (; frame < frameLimit; ++frame) {
    const auto start = Clock::now();
    bar->setValue(bar->value() + step);
    QApplication::processEvents();
    list->viewport()->render(&canvas);
    frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (bar->value() >= bar->maximum()) {
      if (!list->rows()->canFetchMore({})) {
        waitUntil([&] { return !model.isLoadingMore(); });
        if (bar->value() >= bar->maximum() && !list->rows()->canFetchMore({})) break;
      }
      waitUntil([&] { return !model.isLoadingMore(); });
    }
  }
  const double after = residentMegabytes();
  std::vector<double> sorted = frames;
  std::sort(sorted.begin(), sorted.end());
  const long slow = std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 16.0; });
  std::cout << "rows in the list: " << list->rows()->rowCount() << " of " << model.totalMatches() << "\n"
            << "frames: " << frames.size() << ", over 16 ms: " << slow << ", median "
            << (sorted.empty() ? 0 : sorted[sorted.size() / 2]) << " ms, slowest "
            << (sorted.empty() ? 0 : sorted.back()) << " ms\n"
            << "resident memory: " << before << " MB before scrolling, " << after << " MB after\n";
  return 0;
}

// ModelBenchmark [<messages>] [--seed <n>] [--archive <kept archive>]
//
// The window model over a large archive (the realistic office mailbox, 100,000 messages
// unless told otherwise): from a keystroke to the first page shown (the 0.18 s live-search
// delay taken off), scrolling to page 50, selecting a message to its detail ready, and the
// sidebar counters. A 1 ms timer on the main thread measures the longest time the main
// thread was busy in one go, which must stay under 16 ms while all of this runs.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

#include "ArchiveStore/Core/MailArchive.h"
#include "Compliance/Journal/Timestamp.h"
#include "Foundation/StrictNumber.h"
#include "MailFormats/Import/SyntheticCorpus.h"
#include "Support/ScratchFolder.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/MessageDetail.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Preferences.h"

namespace fs = std::filesystem;
using namespace vb;

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs the main thread's events until `done` holds; false after 60 seconds.
bool runUntil(const std::function<bool()>& done) {
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (Clock::now() > deadline) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  return true;
}

// The longest gap between two ticks of a 1 ms timer, less the 1 ms: the longest time the
// main thread could not run anything else.
class MainThreadWatch {
 public:
  MainThreadWatch() {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const qint64 gap = clock_.restart();
      longest_ = std::max(longest_, gap - 1);
    });
    clock_.start();
    timer_.start(1);
  }
  qint64 longestMilliseconds() const { return longest_; }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 longest_ = 0;
};

fs::path buildArchive(const fs::path& folder, std::int64_t count, std::uint64_t seed) {
  TimestampDefaults::setAuthorities({});
  const fs::path url = folder / "Model.vellumbox";
  const auto start = Clock::now();
  auto archive = MailArchive::create(url, "Model benchmark", RetentionPolicy(), CompressionEffort::fast);
  SyntheticCorpus corpus = SyntheticCorpus::realisticMailbox(count, seed);
  MailArchive::IngestOptions options("Benchmark", "benchmark", std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  archive->ingestAll(corpus, options);
  archive->close();
  std::cout << "archive of " << count << " messages built in " << millisecondsSince(start) / 1000 << " s\n";
  return url;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  std::int64_t count = 100000;
  std::uint64_t seed = 1;
  std::optional<fs::path> kept;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--seed" && i + 1 < argc)
      seed = parseInteger<std::uint64_t>(argv[++i]).value_or(1);
    else if (argument == "--archive" && i + 1 < argc)
      kept = fs::path(argv[++i]);
    else if (auto number = parseInteger<std::int64_t>(argument); number && *number > 0)
      count = *number;
    else {
      std::cerr << "usage: ModelBenchmark [<messages>] [--seed <n>] [--archive <kept archive>]\n";
      return 2;
    }
  }
  vb::testing::ScratchFolder work("model-benchmark");
  const fs::path url = kept ? *kept : buildArchive(work.path(), count, seed);

  MemoryPreferenceStore preferences;
  preferences.setValue(prefkey::liveSearch, true);
  AppModel model(preferences);
  const auto openStart = Clock::now();
  model.open(qtext(url.string()));
  if (!model.archive()) {
    std::cerr << "could not open " << url << ": " << utf8(model.errorMessage().value_or(QString())) << "\n";
    return 1;
  }
  runUntil([&] { return !model.messages().empty() && model.detail(); });
  std::cout << "open to first page and detail: " << millisecondsSince(openStart) << " ms\n";

  MainThreadWatch watch;

  // A keystroke: the list reloads after the live-search delay.
  bool reloaded = false;
  auto connection = QObject::connect(&model, &AppModel::messagesChanged, [&] { reloaded = true; });
  model.setSearchText(QStringLiteral("meeting"));
  const auto typed = Clock::now();
  model.searchTextEdited();
  runUntil([&] { return reloaded; });
  std::cout << "keystroke to first page: " << millisecondsSince(typed) - 180 << " ms after the delay ("
            << model.totalMatches() << (model.totalIsExact() ? "" : "+") << " matches, "
            << utf8(model.statusLine()) << ")\n";
  QObject::disconnect(connection);

  // Scrolling: every page asked for when its last rows come into view.
  model.setSearchText(QString());
  model.submitSearch();
  runUntil([&] { return model.loadedPage() == 0 && model.messages().size() == 200u; });
  const auto scrolled = Clock::now();
  while (model.loadedPage() < 50 && static_cast<std::int64_t>(model.messages().size()) < model.totalMatches()) {
    const int page = model.loadedPage();
    model.loadMoreIfNeeded(model.messages().back());
    runUntil([&] { return model.loadedPage() > page && !model.isLoadingMore(); });
  }
  std::cout << "scrolling to page " << model.loadedPage() << ": " << millisecondsSince(scrolled) << " ms ("
            << model.messages().size() << " rows)\n";

  // Selecting a message until its detail is ready.
  const MessageRow chosen = model.messages()[model.messages().size() / 2];
  const auto selected = Clock::now();
  model.setSelectedMessageIDs({chosen.id});
  runUntil([&] { return model.detail() && model.detail()->row.id == chosen.id; });
  std::cout << "select to detail: " << millisecondsSince(selected) << " ms (" << chosen.size << " bytes)\n";

  // The sidebar counters.
  bool counted = false;
  QObject::connect(&model, &AppModel::accountMessageCountsChanged, [&] { counted = true; });
  const auto counting = Clock::now();
  model.refreshCounters();
  runUntil([&] { return counted; });
  std::cout << "sidebar counters: " << millisecondsSince(counting) << " ms\n";

  std::cout << "longest main-thread task: " << watch.longestMilliseconds() << " ms\n";
  model.close();
  return 0;
}

// ModelBenchmark [<messages>] [--seed <n>] [--archive <archive to use, or to build and keep>]
//                [--query <search text, "meeting" unless told>] [--import <messages, 20000 unless told>]
//
// The window model over a large archive (the realistic office mailbox, 100,000 messages
// unless told otherwise): from a keystroke to the first page shown (the 0.18 s live-search
// delay taken off) and to its count, scrolling to page 50, selecting a message to its detail ready, and the
// sidebar counters. A 1 ms timer on the main thread measures the longest time the main
// thread was busy in one go, which must stay under 16 ms while all of this runs.
// Then, while an import of more messages (20,000 unless told) commits, the user searches, scrolls, opens
// messages, places a hold and seals through the model: every late tick of the timer is
// noted, and the longest stall of the event loop and its 99th percentile are reported
// (target: no stall over 50 ms). Beside them, in rotation, the calls the views make on the
// main thread (showing a message and its sender's picture, opening the policy sheet and
// the internet settings, the sidebar's counts, the scheduled collection's hand-off), each
// timed: the slowest of each is reported (target: none over 16 ms). Last, a window is
// closed while it rebuilds the catalog (target: under 1 s).
#include <sys/resource.h>
#include <time.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ArchiveStore/Core/MailArchive.h"
#include "Compliance/Journal/Timestamp.h"
#include "Foundation/StrictNumber.h"
#include "MailFormats/Import/SyntheticCorpus.h"
#include "Support/ScratchFolder.h"
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/MessageDetail.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/PolicyDraft.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Model/SenderImageService.h"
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

// The longest time the main thread worked without returning to its event loop, measured
// as the main thread's own CPU time between two ticks of a 1 ms timer (so that time the
// machine gave to other processes does not count), and the longest wall-clock gap.
class MainThreadWatch {
 public:
  MainThreadWatch() {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const double cpu = threadCPUMilliseconds();
      longestBusy_ = std::max(longestBusy_, cpu - lastCPU_);
      lastCPU_ = cpu;
      longestGap_ = std::max(longestGap_, clock_.restart() - 1);
    });
    lastCPU_ = threadCPUMilliseconds();
    clock_.start();
    timer_.start(1);
  }
  // "busy X ms (gap Y ms)" for the phase just ended; the next phase starts fresh.
  std::string takePhase() {
    const std::string text = "busy " + formatFixed(longestBusy_, 1) + " ms (wall-clock gap " +
                             std::to_string(longestGap_) + " ms)";
    overallBusy_ = std::max(overallBusy_, longestBusy_);
    longestBusy_ = 0;
    longestGap_ = 0;
    return text;
  }
  double overallBusy() const { return std::max(overallBusy_, longestBusy_); }

 private:
  static double threadCPUMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
  }
  QTimer timer_;
  QElapsedTimer clock_;
  double lastCPU_ = 0;
  double longestBusy_ = 0;
  double overallBusy_ = 0;
  qint64 longestGap_ = 0;
};

// How late every tick of a 1 ms timer came: the stalls of the main thread's event loop, each
// with the user's step that was under way and what the model was doing when it ended.
class LateTicks {
 public:
  explicit LateTicks(const AppModel& model) : model_(model) {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const double late = static_cast<double>(clock_.nsecsElapsed()) / 1e6 - 1;
      clock_.restart();
      late_.push_back(std::max(0.0, late));
      const Usage now = Usage::ofThisThread();
      if (late > 16) stalls_.push_back({late, now.cpu - usage_.cpu, now.waits - usage_.waits, now.preemptions - usage_.preemptions, step_, state()});
      usage_ = now;
    });
    clock_.start();
    timer_.start(1);
  }
  void setStep(std::string step) { step_ = std::move(step); }
  double longest() const { return late_.empty() ? 0 : *std::max_element(late_.begin(), late_.end()); }
  // Over all ticks, on time ones included.
  double percentile(double fraction) const {
    std::vector<double> sorted = late_;
    if (sorted.empty()) return 0;
    std::sort(sorted.begin(), sorted.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1));
    return sorted[index];
  }
  std::size_t count() const { return late_.size(); }
  // The longest stalls over 16 ms, longest first, one line each.
  std::string slowest(std::size_t lines) const {
    std::vector<Stall> sorted = stalls_;
    std::sort(sorted.begin(), sorted.end(), [](const Stall& a, const Stall& b) { return a.late > b.late; });
    std::string text;
    for (std::size_t i = 0; i < std::min(lines, sorted.size()); ++i)
      text += "  " + formatFixed(sorted[i].late, 1) + " ms during " + sorted[i].step + ": main thread on a CPU " +
              formatFixed(sorted[i].cpu, 1) + " ms, waited " + std::to_string(sorted[i].waits) + " times, preempted " +
              std::to_string(sorted[i].preemptions) + " times (" + sorted[i].state + ")\n";
    return text;
  }

 private:
  // The main thread's CPU time, and how often it gave up its CPU to wait (a lock, a read) or
  // was made to give it up (the machine's other work).
  struct Usage {
    double cpu = 0;
    long waits = 0;
    long preemptions = 0;
    static Usage ofThisThread() {
      rusage usage{};
      getrusage(RUSAGE_THREAD, &usage);
      return {static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
                  static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000,
              usage.ru_nvcsw, usage.ru_nivcsw};
    }
  };
  struct Stall {
    double late = 0;
    double cpu = 0;
    long waits = 0;
    long preemptions = 0;
    std::string step;
    std::string state;
  };
  std::string state() const {
    std::string text = std::to_string(model_.search().messages().size()) + " rows";
    if (model_.search().isLoadingMore()) text += ", loading a page";
    if (model_.search().isCounting()) text += ", counting";
    return text + ", status \"" + utf8(model_.statusLine()) + "\"";
  }
  const AppModel& model_;
  QTimer timer_;
  QElapsedTimer clock_;
  std::vector<double> late_;
  std::vector<Stall> stalls_;
  std::string step_ = "start";
  Usage usage_ = Usage::ofThisThread();
};

// The slowest run of each call the views make on the main thread.
class ViewCalls {
 public:
  void time(const std::string& name, const std::function<void()>& call) {
    const auto start = Clock::now();
    call();
    double& slowest = slowest_[name];
    slowest = std::max(slowest, millisecondsSince(start));
  }
  std::string report() const {
    std::string text;
    for (const auto& [name, slowest] : slowest_) text += "  " + name + ": slowest " + formatFixed(slowest, 1) + " ms\n";
    return text;
  }

 private:
  std::map<std::string, double> slowest_;
};

// Runs the main thread's events for `milliseconds`.
void runFor(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

fs::path buildArchive(const fs::path& url, std::int64_t count, std::uint64_t seed) {
  TimestampDefaults::setAuthorities({});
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
  QString query = QStringLiteral("meeting");
  std::int64_t imported = 20000;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--seed" && i + 1 < argc)
      seed = parseInteger<std::uint64_t>(argv[++i]).value_or(1);
    else if (argument == "--archive" && i + 1 < argc)
      kept = fs::path(argv[++i]);
    else if (argument == "--query" && i + 1 < argc)
      query = qtext(std::string(argv[++i]));
    else if (argument == "--import" && i + 1 < argc)
      imported = parseInteger<std::int64_t>(argv[++i]).value_or(imported);
    else if (auto number = parseInteger<std::int64_t>(argument); number && *number > 0)
      count = *number;
    else {
      std::cerr << "usage: ModelBenchmark [<messages>] [--seed <n>] [--archive <kept archive>] [--query <text>] [--import <messages>]\n";
      return 2;
    }
  }
  vb::testing::ScratchFolder work("model-benchmark");
  // A kept archive that does not exist yet is built there and left for the next run.
  const fs::path url = kept && fs::exists(*kept) ? *kept : buildArchive(kept ? *kept : work.path() / "Model.vellumbox", count, seed);

  MemoryPreferenceStore preferences;
  preferences.setValue(prefkey::liveSearch, true);
  AppModel model(preferences);
  const auto openStart = Clock::now();
  model.open(qtext(url.string()));
  while (model.isOpening()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  if (!model.archive()) {
    std::cerr << "could not open " << url << ": " << utf8(model.errorMessage().value_or(QString())) << "\n";
    return 1;
  }
  runUntil([&] { return !model.search().messages().empty() && model.reading().detail(); });
  std::cout << "open to first page and detail: " << millisecondsSince(openStart) << " ms\n";

  MainThreadWatch watch;
  runUntil([&] { return model.threadPool().activeThreadCount() == 0; });
  watch.takePhase();

  // A keystroke: the list reloads after the live-search delay.
  bool reloaded = false;
  auto connection = QObject::connect(&model.search(), &SearchModel::messagesChanged, [&] { reloaded = true; });
  model.search().setSearchText(query);
  const auto typed = Clock::now();
  model.search().searchTextEdited();
  runUntil([&] { return reloaded; });
  std::cout << "keystroke to first page for \"" << utf8(query) << "\": " << millisecondsSince(typed) - 180
            << " ms after the delay; main thread " << watch.takePhase() << "\n";
  QObject::disconnect(connection);
  // The count follows the page, or came with it when the page held every hit (none included).
  runUntil([&] { return !model.search().isCounting(); });
  std::cout << "keystroke to count: " << millisecondsSince(typed) - 180 << " ms after the delay ("
            << utf8(model.statusLine()) << ")\n";

  // Scrolling: every page asked for when its last rows come into view.
  reloaded = false;
  connection = QObject::connect(&model.search(), &SearchModel::messagesChanged, [&] { reloaded = true; });
  model.search().setSearchText(QString());
  const QString searched = model.statusLine();
  model.search().submitSearch();
  runUntil([&] { return reloaded && model.statusLine() != searched; });
  QObject::disconnect(connection);
  std::cout << "reload of all mail: main thread " << watch.takePhase() << "\n";
  const auto scrolled = Clock::now();
  while (model.search().loadedPage() < 50 &&
         static_cast<std::int64_t>(model.search().messages().size()) < model.search().totalMatches()) {
    const int page = model.search().loadedPage();
    model.search().loadMoreIfNeeded(model.search().messages().back());
    runUntil([&] { return model.search().loadedPage() > page && !model.search().isLoadingMore(); });
  }
  std::cout << "scrolling to page " << model.search().loadedPage() << ": " << millisecondsSince(scrolled) << " ms ("
            << model.search().messages().size() << " rows); main thread " << watch.takePhase() << "\n";

  // Selecting a message until its detail is ready.
  const MessageRow chosen = model.search().messages()[model.search().messages().size() / 2];
  const auto selected = Clock::now();
  model.setSelectedMessageIDs({chosen.id});
  runUntil([&] { return model.reading().detail() && model.reading().detail()->row.id == chosen.id; });
  std::cout << "select to detail: " << millisecondsSince(selected) << " ms (" << chosen.size << " bytes); main thread " << watch.takePhase() << "\n";

  // The sidebar counters.
  bool counted = false;
  QObject::connect(&model.organisation(), &OrganisationModel::accountMessageCountsChanged, [&] { counted = true; });
  const auto counting = Clock::now();
  model.organisation().refreshCounters();
  runUntil([&] { return counted; });
  std::cout << "sidebar counters: " << millisecondsSince(counting) << " ms; main thread "
            << watch.takePhase() << "\n";

  std::cout << "longest main-thread task overall: " << formatFixed(watch.overallBusy(), 1) << " ms\n";

  // While an import commits: what the user does goes on through the model, never waiting
  // for the import's writer lock on the main thread.
  {
    LateTicks ticks(model);
    // The main thread's own work, apart from the time the machine's other work took from it.
    watch.takePhase();
    std::atomic<bool> importing = true;
    const auto started = Clock::now();
    std::thread importer([&importing, archive = model.archive(), seed, imported] {
      SyntheticCorpus corpus = SyntheticCorpus::realisticMailbox(imported, seed + 1);
      MailArchive::IngestOptions options("Imported", "benchmark", std::nullopt, std::nullopt, std::nullopt,
                                         std::nullopt);
      archive->ingestAll(corpus, options);
      importing = false;
    });
    ViewCalls calls;
    // One of them per round, in turn.
    const std::vector<std::pair<std::string, std::function<void()>>> rotation = {
        {"show a message and its sender's picture",
         [&] {
           if (const auto& detail = model.reading().detail()) {
             (void)model.reading().effectiveImagePolicy();
             (void)senderImage(model, qtext(detail->row.fromAddress.value_or("")));
           }
         }},
        {"open the policy sheet",
         [&] {
           PolicyDraft draft;
           model.compliance().loadPolicyDraft(draft);
         }},
        {"open the internet settings",
         [&] {
           (void)model.reading().storedImagePolicy();
           (void)model.reading().imagePolicyNeedsAuthorisation();
         }},
        {"the sidebar's counts", [&] { model.organisation().refreshCounters(); }},
        {"the scheduled collection's hand-off", [&] { model.accounts().collectScheduled(); }},
    };
    int rounds = 0;
    for (; importing; ++rounds) {
      const auto& [name, call] = rotation[static_cast<std::size_t>(rounds) % rotation.size()];
      ticks.setStep(name);
      calls.time(name, call);
      runFor(20);
      ticks.setStep("search");
      model.search().setSearchText(rounds % 2 == 0 ? QStringLiteral("invoice") : QStringLiteral("meeting"));
      model.search().submitSearch();
      runFor(100);
      ticks.setStep("scroll");
      for (int page = 0; page < 3 && !model.search().messages().empty() && !model.search().isLoadingMore(); ++page) {
        model.search().loadMoreIfNeeded(model.search().messages().back());
        runFor(30);
      }
      ticks.setStep("open");
      if (const std::vector<MessageRow>& listed = model.search().messages(); !listed.empty())
        model.setSelectedMessageIDs({listed[listed.size() / 2].id});
      runFor(50);
      ticks.setStep(rounds % 4 == 0 ? "hold" : rounds % 4 == 2 ? "seal" : "wait");
      if (rounds % 4 == 0) {
        LegalHold hold{"bench-" + std::to_string(rounds), "Benchmark hold " + std::to_string(rounds), "Benchmark",
                       "benchmark", Date::now(), std::nullopt, {}};
        hold.criteria.searchTerms = {"invoice"};
        model.compliance().placeHold(hold);
      } else if (rounds % 4 == 2) {
        model.compliance().sealNow();
      }
      runFor(50);
    }
    ticks.setStep("the import's end");
    importer.join();
    runUntil([&] { return model.threadPool().activeThreadCount() == 0; });
    std::cout << "during an import of " << imported << " messages (" << millisecondsSince(started) / 1000 << " s, "
              << rounds << " rounds of search, scroll, open, hold or seal): longest event-loop stall "
              << formatFixed(ticks.longest(), 1) << " ms, 99th percentile of " << ticks.count() << " ticks "
              << formatFixed(ticks.percentile(0.99), 1) << " ms (target: none over 50 ms); main thread "
              << watch.takePhase() << "\n"
              << "stalls over 16 ms, longest first:\n"
              << ticks.slowest(10) << "calls of the views on the main thread (target: none over 16 ms):\n"
              << calls.report();
  }

  // Closing a window while it rebuilds the catalog: the rebuild is cancelled, and the window
  // does not wait for it.
  model.rebuildCatalog();
  runFor(500);
  const auto closing = Clock::now();
  model.close();
  std::cout << "close during a catalog rebuild: " << formatFixed(millisecondsSince(closing), 1)
            << " ms (target: under 1000 ms)\n";
  return 0;
}

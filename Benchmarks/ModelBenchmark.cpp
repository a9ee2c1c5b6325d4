// ModelBenchmark [<messages>] [--seed <n>] [--archive <archive to use, or to build and keep>]
//                [--query <search text, "meeting" unless told>] [--import <messages, 20000 unless told>]
//
// The window model over a large archive (the realistic office mailbox, 100,000 messages
// unless told otherwise): from a keystroke to the first page shown (the 0.18 s live-search
// delay taken off) and to its count, scrolling to page 50, selecting a message to its detail ready, and the
// sidebar counters. A 1 ms timer on the main thread measures the longest time the main
// thread was busy in one go, which must stay under 16 ms while all of this runs. With a
// second window on the archive, the time from a write in one window (a tag, its renaming,
// a note on the message the other shows) to the change on the other's list and reading
// pane (target: under 100 ms).
// Then, while an import of more messages (20,000 unless told) commits, the user searches, scrolls, opens
// messages, places a hold and seals through the model: every late tick of the timer is
// noted, and the longest stall of the event loop and its 99th percentile are reported
// (target: no stall over 50 ms). Beside them, in rotation, the calls the views make on the
// main thread (showing a message and its sender's picture, opening the policy sheet and
// the internet settings, the sidebar's counts, the scheduled collection's hand-off), each
// timed: the slowest of each is reported (target: none over 16 ms). A watchdog samples the
// main thread's stack in every stall of over 30 ms and prints the longest ones' stacks. Last,
// a window is closed while it rebuilds the catalog, and windows are destroyed while they
// rebuild it and write a control report (target: each under 1 s); a window opened then, on
// the archive with the holds placed above, reaches its first page without waiting for a count.
#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <time.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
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
#include "VellumboxApp/Model/ArchiveSession.h"
#include "VellumboxApp/Model/SessionOrganisation.h"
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

// Runs the main thread's event loop as an application runs it, asleep while there are no
// events (processEvents with a time limit never waits, and a main thread that spins keeps a
// CPU busy and takes its turns from the machine's other work), until `done` holds, looked at
// every 5 ms; false after 60 seconds.
bool runUntil(const std::function<bool()>& done) {
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  QEventLoop loop;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    if (done() || Clock::now() > deadline) loop.quit();
  });
  look.start(5);
  if (!done()) loop.exec();
  return done();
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

// One stack as the SIGPROF handler found it.
struct StackSample {
  static constexpr int maxFrames = 64;
  std::array<void*, maxFrames> frames{};
  int depth = 0;
};
// Where the signal handler of one thread writes its stack.
struct StackSlot {
  enum State : int { idle, armed, writing, written };
  // The thread the slot is armed for.
  std::atomic<pid_t> thread{0};
  std::atomic<int> state{idle};
  StackSample sample;
};
// Static, so that a handler that runs late never writes into memory that is gone.
StackSlot mainStackSlot;
StackSlot otherStackSlot;

// Catches the main thread inside one event (or away from its event loop) for longer than a
// threshold and samples its stack meanwhile: a 1 ms timer on the main thread beats, and a
// watchdog thread that sees the beat stop interrupts the main thread with SIGPROF every
// 10 ms, whose handler writes the stack into a slot of static storage. When the main
// thread waits for a lock of the C library's allocator, every other thread is sampled once
// too, and those inside the allocator are told with their niceness: one of them holds the
// lock. The stacks are symbolised only after the measurement.
//
// A signal can reach its thread late, long after the watchdog stopped waiting for it (on a
// loaded machine the thread waits for a CPU), and its handler can be preempted halfway. So
// the handler writes only into its slot, which outlives the catcher, and only after it
// claimed the slot for its own thread; the watchdog takes a sample only from a slot the
// handler has finished with, and waits for a handler that is still writing.
class StallCatcher {
 public:
  explicit StallCatcher(std::chrono::milliseconds threshold) : threshold_(threshold), mainThread_(pthread_self()) {
    // The unwinder loads its library on its first use, which must not happen in the handler.
    std::array<void*, 4> warmUp{};
    (void)backtrace(warmUp.data(), static_cast<int>(warmUp.size()));
    struct sigaction action {};
    action.sa_handler = &StallCatcher::sample;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPROF, &action, &previous_);
    beat();
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { beat(); });
    timer_.start(1);
    watchdog_ = std::thread([this] { watch(); });
  }
  ~StallCatcher() {
    stop();
    // A signal still pending would meet the previous action, which by default ends the
    // process: ignoring the signal first discards what is pending.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPROF, &ignore, nullptr);
    sigaction(SIGPROF, &previous_, nullptr);
  }
  StallCatcher(const StallCatcher&) = delete;
  StallCatcher& operator=(const StallCatcher&) = delete;

  void setStep(const std::string& step) {
    const std::lock_guard lock(stepMutex_);
    step_ = step;
  }

  // Ends the watch; then report() tells what it caught.
  void stop() {
    stopping_ = true;
    if (watchdog_.joinable()) watchdog_.join();
    timer_.stop();
  }

  // The `count` longest stalls, longest first, each with its samples' innermost `frames`
  // frames (identical stacks told once, with how often they were seen).
  std::string report(std::size_t count, std::size_t frames) const {
    std::vector<const Stall*> sorted;
    for (const Stall& stall : stalls_) sorted.push_back(&stall);
    std::sort(sorted.begin(), sorted.end(), [](const Stall* a, const Stall* b) { return a->milliseconds > b->milliseconds; });
    sorted.resize(std::min(count, sorted.size()));
    std::map<void*, std::string> names;
    for (const Stall* stall : sorted)
      for (int s = 0; s < stall->samples; ++s)
        for (void* frame : stack(stall->stacks[static_cast<std::size_t>(s)], frames)) names[frame];
    for (const Stall* stall : sorted)
      for (const ThreadSample& other : stall->others)
        for (void* frame : stack(other.sample, frames)) names[frame];
    symbolise(names);
    std::string text = std::to_string(caught_) + " stalls over " + std::to_string(threshold_.count()) + " ms, longest first:\n";
    for (const Stall* stall : sorted) {
      text += "  " + formatFixed(stall->milliseconds, 1) + " ms during " + stall->step + ": main thread on a CPU " +
              formatFixed(stall->cpuMilliseconds, 1) + " ms, " + std::to_string(stall->samples) + " samples\n";
      std::map<std::vector<void*>, int> seen;
      std::vector<std::vector<void*>> order;
      for (int s = 0; s < stall->samples; ++s) {
        std::vector<void*> sampled = stack(stall->stacks[static_cast<std::size_t>(s)], frames);
        if (seen[sampled]++ == 0) order.push_back(std::move(sampled));
      }
      for (const std::vector<void*>& sampled : order) {
        text += "    seen " + std::to_string(seen[sampled]) + " times:\n";
        for (void* frame : sampled) text += "      " + names[frame] + "\n";
      }
      for (const ThreadSample& other : stall->others) {
        const std::vector<void*> threadFrames = stack(other.sample, frames);
        if (std::none_of(threadFrames.begin(), threadFrames.end(),
                         [&](void* frame) { return insideAllocator(names[frame]); }))
          continue;
        text += "    thread " + std::to_string(other.thread) + " (niceness " + std::to_string(other.niceness) +
                ") inside the allocator:\n";
        for (void* frame : threadFrames) text += "      " + names[frame] + "\n";
      }
    }
    return text;
  }

 private:
  static constexpr int maxFrames = StackSample::maxFrames;
  static constexpr std::size_t maxSamples = 16;
  static constexpr std::size_t maxStalls = 64;
  using Sample = StackSample;
  using Slot = StackSlot;
  // Another thread of the process, sampled once at the stall's start: which of them holds
  // what the main thread waits for.
  struct ThreadSample {
    pid_t thread = 0;
    int niceness = 0;
    Sample sample;
  };
  struct Stall {
    double milliseconds = 0;
    double cpuMilliseconds = 0;
    std::string step;
    int samples = 0;
    std::array<Sample, maxSamples> stacks;
    std::vector<ThreadSample> others;
  };

  static std::int64_t nanoseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
  }
  void beat() {
    const std::int64_t cpu = nanoseconds(CLOCK_THREAD_CPUTIME_ID);
    const std::int64_t now = nanoseconds(CLOCK_MONOTONIC);
    if (now - lastBeat_ >= std::chrono::nanoseconds(threshold_).count()) {
      const std::lock_guard lock(gapsMutex_);
      gaps_[lastBeat_] = {now - lastBeat_, cpu - beatCPU_};
    }
    beatCPU_ = cpu;
    lastBeat_ = now;
  }
  // The frames of a sample from the interrupted function out; the handler and the signal's
  // return trampoline are the first two.
  static std::vector<void*> stack(const Sample& sample, std::size_t frames) {
    const int skipped = std::min(2, sample.depth);
    std::vector<void*> stack(sample.frames.begin() + skipped, sample.frames.begin() + sample.depth);
    if (stack.size() > frames) stack.resize(frames);
    return stack;
  }

  static void sample(int) {
    const pid_t self = ::gettid();
    for (Slot* slot : {&mainStackSlot, &otherStackSlot}) {
      int armed = Slot::armed;
      if (slot->thread.load() != self || !slot->state.compare_exchange_strong(armed, Slot::writing)) continue;
      slot->sample.depth = backtrace(slot->sample.frames.data(), maxFrames);
      slot->state.store(Slot::written);
      return;
    }
  }

  // Arms `slot` for `thread`, signals it with `signal()` and waits while `keepWaiting()`;
  // the stack its handler wrote, or none. A signal that comes after the wait finds the
  // slot idle, and a handler that is writing by then is waited for.
  template <class Signal, class KeepWaiting>
  static std::optional<Sample> take(Slot& slot, pid_t thread, Signal signal, KeepWaiting keepWaiting) {
    slot.thread = thread;
    slot.state = Slot::armed;
    if (!signal()) {
      slot.state = Slot::idle;
      return std::nullopt;
    }
    while (slot.state.load() != Slot::written && keepWaiting())
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    int armed = Slot::armed;
    if (slot.state.compare_exchange_strong(armed, Slot::idle)) return std::nullopt;
    while (slot.state.load() != Slot::written) std::this_thread::yield();
    Sample taken = slot.sample;
    slot.state = Slot::idle;
    return taken;
  }

  // Whether the sampled thread waits for a lock of the C library's allocator.
  static bool waitsForTheAllocator(const Sample& sample) {
    for (void* frame : stack(sample, 6)) {
      Dl_info info{};
      if (dladdr(frame, &info) == 0 || !info.dli_sname) continue;
      for (const char* name : {"malloc", "free", "cfree", "realloc", "calloc", "__libc_malloc", "__libc_free", "__libc_realloc",
                               "__libc_calloc"})
        if (std::strcmp(info.dli_sname, name) == 0) return true;
    }
    return false;
  }

  // Every other thread's stack but the watchdog's, one after the other; a thread that does
  // not take its signal within 50 ms (it waits for a CPU) is left out.
  void sampleOtherThreads(std::vector<ThreadSample>& others) {
    std::error_code error;
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task", error)) {
      const pid_t thread = parseInteger<pid_t>(task.path().filename().string()).value_or(0);
      if (thread == 0 || thread == mainThreadID_ || thread == ::gettid()) continue;
      const auto asked = std::chrono::steady_clock::now();
      std::optional<Sample> taken = take(
          otherStackSlot, thread, [thread] { return ::tgkill(::getpid(), thread, SIGPROF) == 0; },
          [asked] { return std::chrono::steady_clock::now() - asked < std::chrono::milliseconds(50); });
      if (!taken) continue;
      errno = 0;
      others.push_back(ThreadSample{thread, ::getpriority(PRIO_PROCESS, static_cast<id_t>(thread)), *taken});
    }
  }

  void watch() {
    // A loaded machine would otherwise let the watchdog itself wait for a CPU, and see a
    // stall late or not at all (it needs the right to; without it, it watches as it can).
    const sched_param realtime{.sched_priority = 1};
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &realtime);
    while (!stopping_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      const std::int64_t since = lastBeat_;
      if (nanoseconds(CLOCK_MONOTONIC) - since < std::chrono::nanoseconds(threshold_).count()) continue;
      Stall stall;
      {
        const std::lock_guard lock(stepMutex_);
        stall.step = step_;
      }
      while (lastBeat_ == since && !stopping_) {
        if (static_cast<std::size_t>(stall.samples) < maxSamples) {
          // A main thread that waits for a CPU takes the signal once it gets one.
          std::optional<Sample> taken = take(
              mainStackSlot, mainThreadID_, [this] { return pthread_kill(mainThread_, SIGPROF) == 0; },
              [this, since] { return lastBeat_ == since && !stopping_; });
          if (taken) stall.stacks[static_cast<std::size_t>(stall.samples++)] = *taken;
          if (taken && stall.samples == 1 && waitsForTheAllocator(stall.stacks[0])) sampleOtherThreads(stall.others);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      {
        const std::lock_guard lock(gapsMutex_);
        const auto [wall, cpu] = gaps_[since];
        stall.milliseconds = static_cast<double>(wall) / 1e6;
        stall.cpuMilliseconds = static_cast<double>(cpu) / 1e6;
      }
      ++caught_;
      // The longest ones are kept.
      if (stalls_.size() < maxStalls) {
        stalls_.push_back(std::move(stall));
      } else {
        auto shortest = std::min_element(stalls_.begin(), stalls_.end(), [](const Stall& a, const Stall& b) {
          return a.milliseconds < b.milliseconds;
        });
        if (shortest->milliseconds < stall.milliseconds) *shortest = std::move(stall);
      }
    }
  }

  // "function at file:line" for each return address, by one addr2line per loaded object.
  static void symbolise(std::map<void*, std::string>& names) {
    std::map<std::string, std::vector<std::pair<void*, std::uintptr_t>>> byObject;
    for (auto& [address, name] : names) {
      Dl_info info{};
      // A return address points past its call: one byte less is inside the call.
      const std::uintptr_t pc = reinterpret_cast<std::uintptr_t>(address) - 1;
      if (dladdr(reinterpret_cast<void*>(pc), &info) == 0 || !info.dli_fname) {
        name = "?";
        continue;
      }
      name = std::string(info.dli_sname ? info.dli_sname : "?") + " in " + info.dli_fname;
      byObject[info.dli_fname].emplace_back(address, pc - reinterpret_cast<std::uintptr_t>(info.dli_fbase));
    }
    for (const auto& [object, addresses] : byObject) {
      std::string command = "addr2line -C -f -p -e '" + object + "'";
      for (const auto& [address, offset] : addresses) command += " 0x" + hexadecimal(offset);
      FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
      if (!pipe) continue;
      std::array<char, 4096> buffer{};
      for (const auto& [address, offset] : addresses) {
        if (!fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) break;
        std::string line = buffer.data();
        while (!line.empty() && line.back() == '\n') line.pop_back();
        if (!line.starts_with("??")) names[address] = line;
      }
      pclose(pipe);
    }
  }
  static bool insideAllocator(const std::string& frame) {
    const std::string function = frame.substr(0, frame.find(' '));
    for (const char* name : {"malloc", "_int_free", "libc_free", "realloc", "calloc", "systrim", "heap_trim", "mtrim",
                             "arena_get"})
      if (function.find(name) != std::string::npos) return true;
    return false;
  }
  static std::string hexadecimal(std::uintptr_t value) {
    std::array<char, 20> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value, 16).ptr;
    return std::string(text.data(), end);
  }

  const std::chrono::milliseconds threshold_;
  const pthread_t mainThread_;
  struct sigaction previous_ {};
  QTimer timer_;
  // The main thread's last beat and its CPU time then.
  std::atomic<std::int64_t> lastBeat_{0};
  std::atomic<std::int64_t> beatCPU_{0};
  // Each stall's length and the main thread's CPU time in it, by the beat it began after.
  std::mutex gapsMutex_;
  std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> gaps_;
  const pid_t mainThreadID_ = ::gettid();
  std::atomic<bool> stopping_{false};
  std::mutex stepMutex_;
  std::string step_ = "start";
  // The watchdog's own until stop().
  std::vector<Stall> stalls_;
  std::size_t caught_ = 0;
  std::thread watchdog_;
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
  QEventLoop loop;
  QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

// A window on `url` that could open it for writing, and the time from its open to its first
// page and detail: a job of a window closed before may still hold the archive for a while.
// No window after 60 seconds.
struct WritableWindow {
  std::unique_ptr<AppModel> window;
  double toFirstPage = 0;
};
WritableWindow openWritable(PreferenceStore& preferences, const QString& url) {
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  while (Clock::now() < deadline) {
    auto window = std::make_unique<AppModel>(preferences);
    const auto opened = Clock::now();
    window->open(url);
    runUntil([&] { return !window->isOpening(); });
    if (window->archive() && !window->openedReadOnly()) {
      runUntil([&] { return !window->search().messages().empty() && window->reading().detail(); });
      const double toFirstPage = millisecondsSince(opened);
      runUntil([&] { return window->threadPool().activeThreadCount() == 0; });
      return {std::move(window), toFirstPage};
    }
    window.reset();
    runFor(200);
  }
  return {};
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
  runUntil([&] { return !model.isOpening(); });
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
  model.session()->organisation().refreshCounters();
  runUntil([&] { return counted; });
  std::cout << "sidebar counters: " << millisecondsSince(counting) << " ms; main thread "
            << watch.takePhase() << "\n";

  // Two windows on the archive: from a write in one to the change on the other's list and
  // reading pane.
  {
    AppModel other(preferences);
    other.setWantsAdditionalView(true);
    other.open(qtext(url.string()));
    runUntil([&] { return !other.isOpening(); });
    runUntil([&] { return !other.search().messages().empty() && other.reading().detail(); });
    // No work of either window or of the archive's session left running.
    const auto idle = [&] {
      return other.threadPool().activeThreadCount() == 0 && model.threadPool().activeThreadCount() == 0 &&
             model.session()->threadPool().activeThreadCount() == 0;
    };
    runUntil(idle);
    const std::int64_t shown = other.reading().detail()->row.id;
    std::optional<Clock::time_point> announced, listed, paned;
    const QMetaObject::Connection announcing =
        QObject::connect(model.session().get(), &ArchiveSession::changed, [&] { announced = Clock::now(); });
    QObject::connect(&other.search(), &SearchModel::messagesChanged, [&] { listed = Clock::now(); });
    const auto showsTag = [&](const std::string& name) {
      const std::vector<ArchiveTag>& tags = other.organisation().tagsForSelection();
      return std::any_of(tags.begin(), tags.end(), [&](const ArchiveTag& tag) { return tag.name == name; });
    };
    // Names of this run's own: a kept archive has the tags of the runs before.
    const std::string tagName = "Benchmark " + std::to_string(static_cast<std::int64_t>(Date::now().secondsSince1970));
    const std::string renamed = tagName + " renamed";
    const auto tagged = [&] {
      const std::vector<ArchiveTag>& tags = model.organisation().tags();
      return *std::find_if(tags.begin(), tags.end(), [&](const ArchiveTag& tag) { return tag.name == tagName; });
    };
    const std::vector<std::pair<std::string, std::function<void()>>> writes = {
        {"a tag on the shown message", [&] { model.organisation().applyTag(tagName, "blue", {shown}); }},
        {"the tag renamed", [&] { model.organisation().renameTag(tagged(), renamed, "red"); }},
        {"a note beside the shown message",
         [&] { model.reading().addNote(shown, QStringLiteral("Benchmark note"), &model, {}); }},
    };
    const std::vector<std::function<bool()>> shownInOther = {
        [&] { return showsTag(tagName); },
        [&] { return showsTag(renamed); },
        [&] { return true; },
    };
    for (std::size_t at = 0; at < writes.size(); ++at) {
      announced.reset();
      listed.reset();
      paned.reset();
      QMetaObject::Connection pane =
          QObject::connect(&other.reading(), &ReadingModel::detailChanged, [&] { paned = Clock::now(); });
      QMetaObject::Connection tags = QObject::connect(&other.organisation(), &OrganisationModel::tagsForSelectionChanged,
                                                      [&] { paned = Clock::now(); });
      const auto written = Clock::now();
      writes[at].second();
      const bool arrived = runUntil([&] { return announced && listed && paned && shownInOther[at](); });
      QObject::disconnect(pane);
      QObject::disconnect(tags);
      if (!arrived) {
        std::cout << "two windows, " << writes[at].first << ": not on the other window within 60 s\n";
        continue;
      }
      const auto last = std::max(*listed, *paned);
      std::cout << "two windows, " << writes[at].first << ": the write "
                << formatFixed(std::chrono::duration<double, std::milli>(*announced - written).count(), 1)
                << " ms, then to the other window's list and pane "
                << formatFixed(std::chrono::duration<double, std::milli>(last - *announced).count(), 1)
                << " ms (target: under 100 ms)\n";
      runUntil(idle);
    }
    QObject::disconnect(announcing);
    other.close();
  }

  std::cout << "longest main-thread task overall: " << formatFixed(watch.overallBusy(), 1) << " ms\n";

  // While an import commits: what the user does goes on through the model, never waiting
  // for the import's writer lock on the main thread.
  {
    LateTicks ticks(model);
    // What the main thread does in a stall of over 30 ms.
    StallCatcher stalls(std::chrono::milliseconds(30));
    const auto step = [&](const std::string& name) {
      ticks.setStep(name);
      stalls.setStep(name);
    };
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
             (void)senderImage(model.reading(), qtext(detail->row.fromAddress.value_or("")));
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
        {"the sidebar's counts", [&] { model.session()->organisation().refreshCounters(); }},
        {"the scheduled collection's hand-off", [&] { model.accounts().collectScheduled(); }},
    };
    int rounds = 0;
    for (; importing; ++rounds) {
      const auto& [name, call] = rotation[static_cast<std::size_t>(rounds) % rotation.size()];
      step(name);
      calls.time(name, call);
      runFor(20);
      step("search");
      model.search().setSearchText(rounds % 2 == 0 ? QStringLiteral("invoice") : QStringLiteral("meeting"));
      model.search().submitSearch();
      runFor(100);
      step("scroll");
      for (int page = 0; page < 3 && !model.search().messages().empty() && !model.search().isLoadingMore(); ++page) {
        model.search().loadMoreIfNeeded(model.search().messages().back());
        runFor(30);
      }
      step("open");
      if (const std::vector<MessageRow>& listed = model.search().messages(); !listed.empty())
        model.setSelectedMessageIDs({listed[listed.size() / 2].id});
      runFor(50);
      step(rounds % 4 == 0 ? "hold" : rounds % 4 == 2 ? "seal" : "wait");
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
    step("the import's end");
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
    stalls.stop();
    std::cout << "the main thread's stacks in the longest of " << stalls.report(5, 28);
  }

  // Closing a window while it rebuilds the catalog: the rebuild is cancelled, and the window
  // does not wait for it.
  model.rebuildCatalog();
  runFor(500);
  const auto closing = Clock::now();
  model.close();
  std::cout << "close during a catalog rebuild: " << formatFixed(millisecondsSince(closing), 1)
            << " ms (target: under 1000 ms)\n";

  // A window destroyed (quit) while a long job of it runs goes as quickly; each window opens once
  // the job of the one before has let go of the archive.
  const std::vector<std::pair<std::string, std::function<void(AppModel&)>>> longJobs = {
      {"a catalog rebuild", [](AppModel& window) { window.rebuildCatalog(); }},
      {"a control report",
       [&work](AppModel& window) {
         window.compliance().writeControlReport(qtext((work.path() / "control.pdf").string()),
                                                QStringLiteral("Benchmark"), std::nullopt, std::nullopt);
       }},
  };
  for (const auto& [name, start] : longJobs) {
    std::unique_ptr<AppModel> window = openWritable(preferences, qtext(url.string())).window;
    if (!window) {
      std::cout << "destroyed during " << name << ": the archive could not be opened for writing within 60 s\n";
      continue;
    }
    start(*window);
    runFor(500);
    const bool running = window->activity().has_value();
    const auto destroying = Clock::now();
    window.reset();
    std::cout << "window destroyed during " << name << (running ? "" : " (already ended)") << ": "
              << formatFixed(millisecondsSince(destroying), 1) << " ms (target: under 1000 ms)\n";
  }

  // Opening again, now that the archive has the holds placed above: the first page and the
  // detail never wait for the count of held messages.
  if (WritableWindow reopened = openWritable(preferences, qtext(url.string())); reopened.window) {
    // The holds are the archive's, read on its own pool after the first page.
    const auto settled = Clock::now() + std::chrono::seconds(2);
    runUntil([&] { return !reopened.window->compliance().holds().empty() || Clock::now() > settled; });
    std::cout << "reopened with " << reopened.window->compliance().holds().size()
              << " holds: open to first page and detail " << formatFixed(reopened.toFirstPage, 1) << " ms\n";
  }
  return 0;
}

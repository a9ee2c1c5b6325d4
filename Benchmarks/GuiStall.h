#pragma once
// What the window benchmarks measure of the GUI thread: the longest time it went without
// answering a 1 ms timer.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>

namespace vb::benchmark {

// The longest time the GUI thread went without answering a 1 ms timer while `work` ran and
// the events it left behind were handled until `settled` (at most 300 s), in milliseconds.
inline double longestStall(const std::function<void()>& work, const std::function<bool()>& settled) {
  using Clock = std::chrono::steady_clock;
  QElapsedTimer clock;
  double longest = 0;
  qint64 last = 0;
  QTimer beat;
  beat.setInterval(1);
  QObject::connect(&beat, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    longest = std::max(longest, static_cast<double>(now - last) / 1e6);
    last = now;
  });
  clock.start();
  beat.start();
  const auto start = Clock::now();
  work();
  longest = std::max(longest, static_cast<double>(clock.nsecsElapsed() - last) / 1e6);
  last = clock.nsecsElapsed();
  while (!settled() && Clock::now() - start < std::chrono::seconds(300)) QApplication::processEvents(QEventLoop::AllEvents, 5);
  // A little longer, for what the last results set off.
  for (const auto until = Clock::now() + std::chrono::milliseconds(200); Clock::now() < until;)
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  return longest;
}

}  // namespace vb::benchmark

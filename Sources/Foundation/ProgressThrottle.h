#pragma once
// Keeps a long job's progress reports to a pace a window can show: at most one per
// interval (100 ms unless told otherwise), the first one always. The job asks due() where
// it has something to report and reports only when told yes; its last state goes out with
// its result. A plain value with the steady clock; not shared between threads.
#include <chrono>

namespace vb {

class ProgressThrottle {
 public:
  static constexpr std::chrono::milliseconds defaultInterval{100};

  ProgressThrottle() = default;
  explicit ProgressThrottle(std::chrono::milliseconds interval) : interval_(interval) {}

  // True when a report may go out now, which then counts as made.
  bool due() { return due(std::chrono::steady_clock::now()); }
  // The same at a given moment of the steady clock (moments handed in never go back).
  bool due(std::chrono::steady_clock::time_point now) {
    if (started_ && now - last_ < interval_) return false;
    started_ = true;
    last_ = now;
    return true;
  }

 private:
  std::chrono::milliseconds interval_ = defaultInterval;
  bool started_ = false;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace vb

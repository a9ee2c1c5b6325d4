#pragma once
// How fast a long job moves messages: running totals and a smoothed rate of messages
// and bytes per second, renewed once per window of at least one second. A plain value
// without a clock or thread of its own; its holder records one message per call and
// serialises the calls.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Foundation/Date.h"

namespace vb {

class ThroughputMeter {
 public:
  explicit ThroughputMeter(Date startedAt = Date::now()) : startedAt_(startedAt), windowStart_(startedAt) {}

  Date startedAt() const { return startedAt_; }
  // Smoothed rates; 0 until the first window closes.
  double messagesPerSecond() const { return messagesPerSecond_; }
  double bytesPerSecond() const { return bytesPerSecond_; }
  std::int64_t totalMessages() const { return totalMessages_; }
  std::int64_t totalBytes() const { return totalBytes_; }

  // Adds to the totals; closes the window when at least one second has passed since it
  // began (a clock that went back closes nothing).
  void record(std::int64_t messages, std::int64_t bytes, Date now);

  // Seconds since startedAt; `now` defaults to the system clock.
  double elapsed(Date now = Date::now()) const { return now.secondsSince(startedAt_); }
  double averageMessagesPerSecond(Date now = Date::now()) const;
  double averageBytesPerSecond(Date now = Date::now()) const;
  bool hasRate() const { return messagesPerSecond_ > 0 || bytesPerSecond_ > 0; }

  // "12 msg/s · 3.4 MB/s" with the caller's byte formatter; nothing while there is no rate.
  std::optional<std::string> describe(const std::function<std::string(std::int64_t)>& bytesFormatter) const;

 private:
  static constexpr double windowSeconds = 1.0;
  static constexpr double smoothing = 0.4;

  Date startedAt_;
  double messagesPerSecond_ = 0;
  double bytesPerSecond_ = 0;
  std::int64_t totalMessages_ = 0;
  std::int64_t totalBytes_ = 0;
  Date windowStart_;
  std::int64_t windowMessages_ = 0;
  std::int64_t windowBytes_ = 0;
};

}  // namespace vb

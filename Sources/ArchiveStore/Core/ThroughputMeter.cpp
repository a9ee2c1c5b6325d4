#include "ArchiveStore/Core/ThroughputMeter.h"

#include <cmath>
#include <limits>

#include "Foundation/StrictNumber.h"

namespace vb {

namespace {

double blended(double windowRate, double stored, double smoothing) {
  return stored != 0 ? windowRate * smoothing + stored * (1 - smoothing) : windowRate;
}

}  // namespace

void ThroughputMeter::record(std::int64_t messages, std::int64_t bytes, Date now) {
  totalMessages_ += messages;
  totalBytes_ += bytes;
  windowMessages_ += messages;
  windowBytes_ += bytes;
  double span = now.secondsSince(windowStart_);
  if (windowSeconds > span || !std::isfinite(span)) return;
  messagesPerSecond_ = blended(static_cast<double>(windowMessages_) / span, messagesPerSecond_, smoothing);
  bytesPerSecond_ = blended(static_cast<double>(windowBytes_) / span, bytesPerSecond_, smoothing);
  windowStart_ = now;
  windowMessages_ = 0;
  windowBytes_ = 0;
}

double ThroughputMeter::averageMessagesPerSecond(Date now) const {
  double span = now.secondsSince(startedAt_);
  return span > 0 ? static_cast<double>(totalMessages_) / span : 0;
}

double ThroughputMeter::averageBytesPerSecond(Date now) const {
  double span = now.secondsSince(startedAt_);
  return span > 0 ? static_cast<double>(totalBytes_) / span : 0;
}

std::optional<std::string> ThroughputMeter::describe(
    const std::function<std::string(std::int64_t)>& bytesFormatter) const {
  if (!hasRate()) return std::nullopt;
  std::string text = formatFixed(messagesPerSecond_, messagesPerSecond_ >= 10 ? 0 : 1) + " msg/s";
  text += " \u00B7 ";
  // Truncation toward zero, kept inside the range of the integer.
  double rate = std::trunc(bytesPerSecond_);
  std::int64_t bytes = 0;
  if (rate >= 9.2e18) bytes = std::numeric_limits<std::int64_t>::max();
  else if (rate <= -9.2e18) bytes = std::numeric_limits<std::int64_t>::min();
  else if (std::isfinite(rate)) bytes = static_cast<std::int64_t>(rate);
  text += bytesFormatter ? bytesFormatter(bytes) : std::to_string(bytes);
  text += "/s";
  return text;
}

}  // namespace vb

#include "Compliance/Journal/ChainSeal.h"

#include <charconv>
#include <cmath>

namespace vb {

namespace {

std::string decimal(std::int64_t value) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)ec;
  return std::string(buffer, end);
}

// "%.0f" of a value already rounded down, without the locale.
std::string wholeSeconds(double seconds) {
  double floored = std::floor(seconds);
  if (!std::isfinite(floored)) return "0";
  char buffer[400];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, floored, std::chars_format::fixed, 0);
  if (ec != std::errc{}) return "0";
  return std::string(buffer, end);
}

}  // namespace

Bytes ChainSeal::signedPayload() const {
  std::string text;
  text += "seal=" + decimal(sealNumber) + "\n";
  text += "ts=" + wholeSeconds(createdAt.secondsSince1970) + "\n";
  text += "head=" + chainHead + "\n";
  text += "entries=" + decimal(entryCount) + "\n";
  text += "messages=" + decimal(messageCount) + "\n";
  text += "alg=" + algorithm;
  return text;
}

}  // namespace vb

#include "Foundation/Date.h"

#include <chrono>
#include <cmath>

#include "Foundation/StrictNumber.h"

namespace vb {

Date Date::now() {
  using namespace std::chrono;
  auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  return Date{static_cast<double>(us) / 1e6};
}

std::optional<std::int64_t> Date::flooredSeconds() const {
  return truncatedInteger<std::int64_t>(std::floor(secondsSince1970));
}

std::optional<std::int64_t> Date::roundedMilliseconds() const {
  return truncatedInteger<std::int64_t>(std::round(secondsSince1970 * 1000));
}

}  // namespace vb

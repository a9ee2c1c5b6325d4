#include "Foundation/Date.h"

#include <chrono>

namespace vb {

Date Date::now() {
  using namespace std::chrono;
  auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  return Date{static_cast<double>(us) / 1e6};
}

}  // namespace vb

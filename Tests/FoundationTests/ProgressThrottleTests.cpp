#include "Foundation/ProgressThrottle.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vb {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Reports asked for every millisecond over `seconds`: how many the throttle lets out.
int reportsOver(ProgressThrottle& throttle, int seconds, Clock::time_point start) {
  int reports = 0;
  for (int ms = 0; ms < seconds * 1000; ++ms)
    if (throttle.due(start + std::chrono::milliseconds(ms))) ++reports;
  return reports;
}

TEST(ProgressThrottle, LetsOutAtMostTenReportsPerSecondAndTheFirstAtOnce) {
  const Clock::time_point start = Clock::now();
  ProgressThrottle throttle;
  EXPECT_TRUE(throttle.due(start));
  EXPECT_FALSE(throttle.due(start + 99ms));
  EXPECT_TRUE(throttle.due(start + 100ms));

  ProgressThrottle steady;
  EXPECT_EQ(reportsOver(steady, 3, start), 30);  // every 100 ms, the first at 0

  // A job that asks rarely is never held back.
  ProgressThrottle rare;
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(rare.due(start + std::chrono::milliseconds(250 * i)));

  ProgressThrottle unthrottled(0ms);
  EXPECT_EQ(reportsOver(unthrottled, 1, start), 1000);
}

}  // namespace
}  // namespace vb

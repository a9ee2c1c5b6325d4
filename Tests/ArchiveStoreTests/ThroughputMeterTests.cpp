#include <gtest/gtest.h>

#include <string>

#include "ArchiveStore/Core/ThroughputMeter.h"
#include "Foundation/StrictNumber.h"

namespace vb {
namespace {

const Date t0{1000};
Date at(double seconds) { return t0.addingSeconds(seconds); }
std::string megabytes(std::int64_t bytes) { return std::to_string(bytes) + " B"; }

TEST(ThroughputMeter, NoRateUntilAWindowCloses) {
  ThroughputMeter meter(t0);
  EXPECT_FALSE(meter.hasRate());
  EXPECT_FALSE(meter.describe(megabytes));
  EXPECT_EQ(meter.averageMessagesPerSecond(t0), 0);
  meter.record(1, 100, at(0.5));
  meter.record(1, 100, at(0.999));
  EXPECT_EQ(meter.totalMessages(), 2);
  EXPECT_EQ(meter.totalBytes(), 200);
  EXPECT_EQ(meter.messagesPerSecond(), 0);
  EXPECT_FALSE(meter.describe(megabytes));
  meter.record(1, 100, at(-5));  // a clock that went back closes nothing
  EXPECT_EQ(meter.messagesPerSecond(), 0);
  EXPECT_EQ(meter.averageMessagesPerSecond(at(3)), 1.0);
  EXPECT_EQ(meter.averageBytesPerSecond(at(3)), 100.0);
  EXPECT_EQ(meter.elapsed(at(3)), 3.0);
}

TEST(ThroughputMeter, WindowsCloseAndBlend) {
  ThroughputMeter meter(t0);
  for (int i = 0; i < 4; ++i) meter.record(1, 10, at(0.5));
  meter.record(1, 10, at(2.0));  // 5 messages over 2.0 s, unblended
  EXPECT_DOUBLE_EQ(meter.messagesPerSecond(), 2.5);
  EXPECT_DOUBLE_EQ(meter.bytesPerSecond(), 25);
  for (int i = 0; i < 9; ++i) meter.record(1, 0, at(2.5));
  meter.record(1, 0, at(3.0));  // exactly 1.0 s: closes; 0.4 × 10 + 0.6 × 2.5
  EXPECT_DOUBLE_EQ(meter.messagesPerSecond(), 5.5);
  EXPECT_DOUBLE_EQ(meter.bytesPerSecond(), 0.6 * 25);  // an empty byte window blends to 0.6 × old
  meter.record(0, 1000, at(4.0));  // bytes without messages
  EXPECT_DOUBLE_EQ(meter.messagesPerSecond(), 0.6 * 5.5);
  EXPECT_DOUBLE_EQ(meter.bytesPerSecond(), 0.4 * 1000 + 0.6 * 15);

  ThroughputMeter bytesOnly(t0);
  bytesOnly.record(0, 500, at(1));
  EXPECT_EQ(bytesOnly.messagesPerSecond(), 0);
  EXPECT_DOUBLE_EQ(bytesOnly.bytesPerSecond(), 500);
  EXPECT_TRUE(bytesOnly.hasRate());
}

TEST(ThroughputMeter, Describe) {
  struct Case {
    std::int64_t messages, bytes;
    double span;
    std::string text;
  };
  const Case cases[] = {
      {124, 3400, 10.0, "12 msg/s \u00B7 340 B/s"},
      {10, 0, 1.0, "10 msg/s \u00B7 0 B/s"},
      {996, 0, 100.0, "10.0 msg/s \u00B7 0 B/s"},  // 9.96 is below 10: one decimal
      {0, 5, 1.0, "0.0 msg/s \u00B7 5 B/s"},
      {0, 12349, 10.0, "0.0 msg/s \u00B7 1234 B/s"},  // 1234.9 truncated
  };
  for (const auto& c : cases) {
    ThroughputMeter meter(t0);
    meter.record(c.messages, c.bytes, at(c.span));
    EXPECT_EQ(meter.describe(megabytes), c.text);
  }
}

}  // namespace
}  // namespace vb

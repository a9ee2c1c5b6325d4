#include <gtest/gtest.h>

#include <cstdint>

#include "Foundation/WorkMeter.h"

namespace vb {
namespace {

TEST(WorkMeter, BudgetIsAMultipleOfTheInputAndRunsOutForGood) {
  struct Case {
    const char* what;
    std::uint64_t size;
    WorkMeter::Budget budget;
    std::uint64_t limit;
  };
  const Case cases[] = {
      {"default", 1000, {}, 16'000 + (1 << 20)},
      {"no allowance", 1000, {.factor = 4, .allowance = 0}, 4000},
      {"saturates", UINT64_MAX / 2, {.factor = 4, .allowance = 0}, UINT64_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WorkMeter("in", c.size, c.budget).limit(), c.limit);
  }

  WorkMeter meter("letter.msg", 100, {.factor = 2, .allowance = 0});
  meter.charge(150);
  EXPECT_TRUE(meter.fits(50));
  EXPECT_FALSE(meter.fits(51));
  try {
    meter.charge(51);
    ADD_FAILURE() << "charged past the budget";
  } catch (const WorkMeter::Exhausted& e) {
    EXPECT_EQ(e.input, "letter.msg");
    EXPECT_STREQ(e.what(),
                 "letter.msg: stopped reading: it takes more than 200 bytes of work, more than its size can account for");
  }
  EXPECT_EQ(meter.used(), 150u);
  EXPECT_TRUE(meter.isSpent());
  EXPECT_THROW(meter.charge(1), WorkMeter::Exhausted);
}

TEST(WorkMeter, PartsChargeTheirWholeAndNameWhicheverRanOut) {
  WorkMeter store("store.pst", 100, {.factor = 1, .allowance = 0});
  {
    WorkMeter first("message 1", 80, {.factor = 1, .allowance = 0}, store);
    first.charge(80);
    EXPECT_THROW(first.charge(1), WorkMeter::Exhausted);
    EXPECT_FALSE(store.isSpent());
  }
  WorkMeter second("message 2", 80, {.factor = 1, .allowance = 0}, store);
  try {
    second.charge(21);
    ADD_FAILURE() << "the store's budget was not charged";
  } catch (const WorkMeter::Exhausted& e) {
    EXPECT_EQ(e.input, "store.pst");
  }
  EXPECT_EQ(second.used(), 0u);
  EXPECT_TRUE(second.isSpent());

  // An allowance raises the part and every whole above it; a spent meter stays spent, and
  // an unlimited one does not wrap.
  WorkMeter message("message", 10, {.factor = 1, .allowance = 0});
  WorkMeter tree("tree", 10, {.factor = 1, .allowance = 0}, message);
  tree.allow(5);
  EXPECT_EQ(tree.limit(), 15u);
  EXPECT_EQ(message.limit(), 15u);
  EXPECT_NO_THROW(tree.charge(15));
  EXPECT_THROW(tree.charge(1), WorkMeter::Exhausted);
  tree.allow(5);
  EXPECT_TRUE(tree.isSpent());
  WorkMeter unlimited("stored", 0, {.factor = 0, .allowance = UINT64_MAX});
  unlimited.allow(1);
  EXPECT_EQ(unlimited.limit(), UINT64_MAX);
}

TEST(WorkMeter, ACancelledTokenStopsEveryChargeBelowIt) {
  CancellationToken cancel;
  WorkMeter message("message", 0, {.factor = 0, .allowance = UINT64_MAX});
  message.stopWhen(cancel);
  WorkMeter part("part", 100, {.factor = 1, .allowance = 0}, message);
  part.charge(10);
  cancel.cancel();
  EXPECT_THROW(part.charge(1), OperationCancelled);
  EXPECT_THROW(message.charge(1), OperationCancelled);
  EXPECT_EQ(part.used(), 10u);
  EXPECT_EQ(message.used(), 10u);
  // Only the token stops it: the budget is not spent.
  EXPECT_FALSE(part.isSpent());
}

}  // namespace
}  // namespace vb

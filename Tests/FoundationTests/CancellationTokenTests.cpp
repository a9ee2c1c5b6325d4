#include "Foundation/CancellationToken.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "Foundation/SQLiteDatabase.h"
#include "Support/ScratchFolder.h"

namespace vb {
namespace {

using namespace std::chrono_literals;

TEST(CancellationToken, CopiesShareOneStateAndAChildNeverCancelsItsParent) {
  CancellationToken token;
  const CancellationToken copy = token;
  EXPECT_FALSE(copy.isCancelled());
  EXPECT_NO_THROW(copy.throwIfCancelled());

  const CancellationToken child = token.limitedTo(1h);
  child.cancel();
  EXPECT_TRUE(child.isCancelled());
  EXPECT_FALSE(token.isCancelled());

  const CancellationToken second = token.limitedTo(1h);
  const CancellationToken third = token.child();
  EXPECT_FALSE(third.deadline());
  token.cancel();
  EXPECT_TRUE(copy.isCancelled());
  EXPECT_TRUE(second.isCancelled());
  EXPECT_TRUE(third.wasCancelled());
  try {
    copy.throwIfCancelled();
    ADD_FAILURE() << "not thrown";
  } catch (const OperationCancelled& e) {
    EXPECT_EQ(e.kind, OperationCancelled::Kind::cancelled);
    EXPECT_STREQ(e.what(), "The operation was cancelled.");
  }
}

TEST(CancellationToken, ADeadlineCountsAsCancelledButNotAsACall) {
  const CancellationToken past = CancellationToken::until(CancellationToken::Clock::now() - 1s);
  EXPECT_TRUE(past.isCancelled());
  EXPECT_FALSE(past.wasCancelled());
  try {
    past.throwIfCancelled();
    ADD_FAILURE() << "not thrown";
  } catch (const OperationCancelled& e) {
    EXPECT_EQ(e.kind, OperationCancelled::Kind::timedOut);
  }
  // A child keeps the earlier of its own limit and its parent's deadline.
  EXPECT_EQ(past.limitedTo(1h).deadline(), past.deadline());
  EXPECT_FALSE(CancellationToken().deadline());
  // Waiting on an expired token returns at once.
  EXPECT_TRUE(past.waitFor(1h));
}

TEST(CancellationToken, ACancelFromAnotherThreadEndsWaitsOnTheTokenAndItsChildren) {
  CancellationToken token;
  const CancellationToken child = token.limitedTo(1h);
  auto waiting = std::async(std::launch::async, [token] { return token.waitFor(1h); });
  auto childWaiting = std::async(std::launch::async, [child] { return child.waitFor(1h); });
  EXPECT_FALSE(CancellationToken().waitFor(1ms));  // a wait that runs out answers false
  token.cancel();
  EXPECT_TRUE(waiting.get());
  EXPECT_TRUE(childWaiting.get());
}

TEST(SQLiteCancellation, AStatementOfTheScopesThreadStopsAndOthersRunOn) {
  testing::ScratchFolder scratch;
  SQLiteDatabase db((scratch.path() / "c.sqlite").string(), false, false, "cancel-test");
  const std::string endless = "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT count(*) FROM n";

  CancellationToken cancel;
  auto running = std::async(std::launch::async, [&] {
    SQLiteDatabase::CancellationScope scope(db, cancel);
    db.scalar(endless);
  });
  cancel.cancel();
  EXPECT_THROW(running.get(), OperationCancelled);

  // Another thread's statements are not the scope's to stop, and a scope that ended stops
  // nothing.
  const std::string counting =
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 100000) SELECT count(*) FROM n";
  {
    SQLiteDatabase::CancellationScope scope(db, cancel);
    std::async(std::launch::async, [&] { EXPECT_EQ(db.scalar(counting).intValue(), 100000); }).get();
  }
  EXPECT_EQ(db.scalar(counting).intValue(), 100000);
}

}  // namespace
}  // namespace vb

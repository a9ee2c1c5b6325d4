/*
 * Checks that a task run on a thread pool hands its value or its exception to a callback on the
 * receiver's thread, that nothing is delivered once the receiver is destroyed, and that each new
 * request number makes the one before it stale. Delivery goes through the main thread's event
 * loop, so the tests have to process events before they look at a result.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <memory>
#include <stdexcept>

#include "VellumboxApp/Model/BackgroundWork.h"

namespace vb {
namespace {

// Runs the event loop until `done` holds or five seconds pass.
template <class Condition>
bool processEventsUntil(Condition done) {
  QDeadlineTimer deadline(5000);
  while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

TEST(BackgroundWork, HandsBackTheValueOrTheErrorOnTheReceiversThread) {
  QThreadPool pool;
  QObject receiver;
  std::optional<int> value;
  bool onReceiverThread = false;
  std::exception_ptr error;
  runInBackground(pool, &receiver, [] { return 42; }, [&](const BackgroundOutcome<int>& outcome) {
    value = outcome.get();
    onReceiverThread = QThread::currentThread() == receiver.thread();
  });
  // The throw happens on a pool thread and arrives as a stored exception_ptr, rethrown below to
  // check its type.
  runInBackground(pool, &receiver, []() -> int { throw std::runtime_error("disk gone"); },
                  [&](const BackgroundOutcome<int>& outcome) { error = outcome.error; });
  ASSERT_TRUE(processEventsUntil([&] { return value.has_value() && error; }));
  EXPECT_EQ(*value, 42);
  EXPECT_TRUE(onReceiverThread);
  EXPECT_THROW(std::rethrow_exception(error), std::runtime_error);
}

TEST(BackgroundWork, DropsTheResultWhenTheReceiverIsGone) {
  QThreadPool pool;
  bool delivered = false;
  std::atomic<bool> release{false};
  {
    QObject receiver;
    runInBackground(pool, &receiver, [&] { while (!release) QThread::msleep(1); },
                    [&](const BackgroundOutcome<void>&) { delivered = true; });
  }
  // The task is held back until the receiver's block has ended, so it cannot finish before the
  // receiver is destroyed.
  release = true;
  pool.waitForDone();
  QCoreApplication::processEvents();
  EXPECT_FALSE(delivered);
}

TEST(BackgroundWork, OnlyTheNewestRequestIsCurrent) {
  RequestGeneration searches;
  const auto first = searches.next();
  const auto second = searches.next();
  EXPECT_FALSE(searches.isCurrent(first));
  EXPECT_TRUE(searches.isCurrent(second));
  searches.invalidate();
  EXPECT_FALSE(searches.isCurrent(second));
}

}  // namespace
}  // namespace vb

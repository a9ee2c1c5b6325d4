/*
 * Checks that a pipeline preparing messages on worker threads returns them in submission order,
 * stays within its count and byte limits, and leaves the submitting thread's priority alone. Each
 * test submits raw strings and drains them with takeOldest. The prepare functions smuggle evidence
 * out in the result's fields: the hash carries the raw text or a niceness, the subject a thread
 * id.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ArchiveStore/Core/PreparationPipeline.h"

namespace vb {
namespace {

SourceMessage message(std::string raw) {
  return SourceMessage(std::move(raw), "INBOX", {}, std::nullopt, std::nullopt, std::nullopt,
                       MessageOrigin::received, std::nullopt);
}

// Prepares "<n>" after n % 5 milliseconds, so that later messages often finish first;
// "empty" yields nothing and "throw" throws.
std::optional<PreparedMessage> slowly(const SourceMessage& source) {
  // Both words must be caught before std::stoi, which would throw on either and leave the "yields
  // nothing" case untested.
  if (source.raw == "throw") throw std::runtime_error("cannot parse");
  if (source.raw == "empty") return std::nullopt;
  // "4" sleeps 4 ms and "5" not at all, so with several workers 5 can be ready before 4.
  std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(source.raw) % 5));
  PreparedMessage prepared(source);
  prepared.hash = source.raw;
  prepared.envelope.subject = std::to_string(
      static_cast<unsigned long long>(std::hash<std::thread::id>{}(std::this_thread::get_id())));
  return prepared;
}

TEST(PreparationPipeline, HandsMessagesBackInTheOrderTheyCameIn) {
  for (const std::size_t workers : {0u, 1u, 4u}) {
    SCOPED_TRACE(workers);
    PreparationPipeline pipeline(slowly, workers, 16, 1 << 20);
    EXPECT_EQ(pipeline.workerCount(), workers);
    std::vector<std::string> submitted;
    // One failure and one empty result sit mid-stream, so a lost or shifted item would misalign
    // those after it.
    for (int i = 0; i < 60; ++i) submitted.push_back(i == 17 ? "throw" : i == 31 ? "empty" : std::to_string(i));

    std::vector<PreparationPipeline::Item> taken;
    // With 60 messages and a limit of 16, room has to be made by taking the oldest before
    // submitting more.
    for (const std::string& raw : submitted) {
      while (!pipeline.hasRoom(static_cast<std::int64_t>(raw.size()))) taken.push_back(pipeline.takeOldest());
      pipeline.submit(message(raw));
    }
    while (!pipeline.empty()) taken.push_back(pipeline.takeOldest());

    ASSERT_EQ(taken.size(), submitted.size());
    for (std::size_t i = 0; i < taken.size(); ++i) {
      const PreparationPipeline::Item& item = taken[i];
      if (submitted[i] == "throw" || submitted[i] == "empty") {
        // Nothing prepared: the message is handed back whole, to be reported.
        EXPECT_FALSE(item.prepared) << i;
        EXPECT_EQ(item.source.raw, submitted[i]);
      } else {
        // Stops the test here, since the next lines dereference the optional.
        ASSERT_TRUE(item.prepared) << i;
        EXPECT_EQ(item.prepared->hash, submitted[i]);
        EXPECT_EQ(item.prepared->source.raw, submitted[i]);
        EXPECT_TRUE(item.source.raw.empty()) << "the bytes are kept once, in the prepared message";
      }
    }
    EXPECT_GT(pipeline.preparingSeconds(), 0.0);
  }
}

TEST(PreparationPipeline, RunsAheadOnlyWithinItsLimits) {
  PreparationPipeline pipeline(slowly, 2, 3, 100);
  // A message above the byte limit still gets in when nothing waits, or it would never.
  EXPECT_TRUE(pipeline.hasRoom(500));
  // These 500 digits overflow std::stoi, so slowly throws; only the admission matters and the item
  // is discarded.
  pipeline.submit(message("1" + std::string(499, '0')));
  EXPECT_FALSE(pipeline.hasRoom(1));
  pipeline.takeOldest();

  pipeline.submit(message("1"));
  pipeline.submit(message("2"));
  // Two bytes wait, so 98 more reach the limit of 100 exactly, while 99 would make 101.
  EXPECT_TRUE(pipeline.hasRoom(98));
  EXPECT_FALSE(pipeline.hasRoom(99)) << "over the byte limit";
  pipeline.submit(message("3"));
  EXPECT_FALSE(pipeline.hasRoom(1)) << "over the count limit";
  EXPECT_EQ(pipeline.takeOldest().prepared->hash, "1");
  EXPECT_TRUE(pipeline.hasRoom(1));
}

TEST(PreparationPipeline, WorkersOtherThanTheSubmittingThreadPrepare) {
  const std::string here =
      std::to_string(static_cast<unsigned long long>(std::hash<std::thread::id>{}(std::this_thread::get_id())));
  PreparationPipeline pipeline(slowly, 3, 8, 1 << 20);
  for (int i = 0; i < 8; ++i) pipeline.submit(message(std::to_string(i)));
  while (!pipeline.empty()) EXPECT_NE(pipeline.takeOldest().prepared->envelope.subject, here);
}

TEST(PreparationPipeline, WorkersPrepareAtALowerPriorityThanTheSubmittingThread) {
  // On Linux niceness belongs to each thread, hence the thread id; a higher number means a lower
  // priority.
  const auto niceness = [] { return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid())); };
  const int here = niceness();
  // 19 is the highest niceness, so no worker could exceed it.
  if (here >= 19) GTEST_SKIP() << "this thread already runs at the lowest priority";
  // The lambda holds niceness by reference, so niceness must be declared before the pipeline and
  // outlive its workers.
  PreparationPipeline pipeline(
      [&](const SourceMessage& source) {
        PreparedMessage prepared(source);
        prepared.hash = std::to_string(niceness());
        return std::optional<PreparedMessage>(std::move(prepared));
      },
      2, 4, 1 << 20);
  for (int i = 0; i < 4; ++i) pipeline.submit(message(std::to_string(i)));
  while (!pipeline.empty()) EXPECT_GT(std::stoi(pipeline.takeOldest().prepared->hash), here);
  // The submitting thread keeps its own.
  EXPECT_EQ(niceness(), here);
}

}  // namespace
}  // namespace vb

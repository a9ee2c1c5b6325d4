// The tally of pages the browser engine did not draw: counting, the five reasons kept,
// the closing sentence, and records from many threads at once.
#include <gtest/gtest.h>

#include <thread>

#include "ArchiveStore/Export/WebPagePDF.h"

namespace vb {
namespace {

using FailureLog = WebPagePDF::FailureLog;

// Walks one log through its states. Count and reasons grow apart, because a repeated reason raises
// only the count. A snapshot leaves the log as it is; take also empties it.
TEST(RenderFailureLog, CountsKeepsFiveDistinctReasonsAndSaysSo) {
  FailureLog log;
  EXPECT_TRUE(log.snapshot().isEmpty());
  EXPECT_EQ(log.snapshot().sentence(), "");
  log.record("the engine returned an empty document");
  EXPECT_EQ(log.snapshot().sentence(),
            "1 page could not be drawn by the browser engine and were set plainly: the engine returned an empty document");
  log.record("the engine returned an empty document");
  EXPECT_EQ(log.snapshot(), (FailureLog::Tally{2, {"the engine returned an empty document"}}));
  EXPECT_EQ(log.snapshot().sentence(),
            "2 pages could not be drawn by the browser engine and were set plainly: the engine returned an empty document");

  // Two failures with one reason come out, and the log starts again from zero.
  const FailureLog::Tally taken = log.take();
  EXPECT_EQ(taken.count, 2);
  EXPECT_TRUE(log.snapshot().isEmpty());
  EXPECT_EQ(log.snapshot().sentence(), "");

  // The sixth reason is counted but not kept, so the sentence says 6 pages and lists five reasons.
  for (int i = 1; i <= 6; ++i) log.record("reason " + std::to_string(i));
  const FailureLog::Tally six = log.snapshot();
  EXPECT_EQ(six.count, 6);
  EXPECT_EQ(six.sentence(), "6 pages could not be drawn by the browser engine and were set plainly: "
                            "reason 1; reason 2; reason 3; reason 4; reason 5");
}

TEST(RenderFailureLog, RecordsFromManyThreadsAreAllCounted) {
  FailureLog& log = WebPagePDF::failures();
  EXPECT_EQ(&log, &WebPagePDF::failures());
  // This log is shared by the whole process, so anything recorded earlier is thrown away first.
  log.take();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&log, t] {
      // The text depends only on the thread: 4 × 25 records give a count of 100 but four reasons,
      // below the limit of five.
      for (int i = 0; i < 25; ++i) log.record("a sheet was cut through a line of text at " + std::to_string(t));
    });
  for (std::thread& thread : threads) thread.join();
  const FailureLog::Tally tally = log.take();
  EXPECT_EQ(tally.count, 100);
  EXPECT_EQ(tally.reasons.size(), 4u);
}

}  // namespace
}  // namespace vb

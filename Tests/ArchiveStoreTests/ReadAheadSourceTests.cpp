#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "ArchiveStore/Core/ReadAheadSource.h"

namespace vb {
namespace {

// Yields "0", "1", … up to `count` messages, an unreadable item after every fifth one,
// and throws after `failAfter` messages when that is set. Counts what it yielded.
class CountingSource final : public MessageImporter {
 public:
  CountingSource(int count, int failAfter = -1) : count_(count), failAfter_(failAfter) {}
  std::string displayName() const override { return "counting"; }
  std::int64_t estimatedCount() const override { return count_; }
  void forEachMessage(const Body& body) const override {
    forEachMessage(body, [](const std::string&) {});
  }
  void forEachMessage(const Body& body, const Unreadable& unreadable) const override {
    for (int i = 0; i < count_; ++i) {
      if (i == failAfter_) throw std::runtime_error("the source broke");
      ++yielded;
      if (!body(SourceMessage(std::to_string(i), "INBOX", {}, std::nullopt, std::nullopt, std::nullopt,
                              MessageOrigin::received, std::nullopt)))
        return;
      if (i % 5 == 4) unreadable("item " + std::to_string(i));
    }
  }
  mutable std::atomic<int> yielded{0};

 private:
  int count_;
  int failAfter_;
};

// What the callbacks saw, in order: message texts and "!" followed by unreadable names.
struct Walk {
  std::vector<std::string> seen;
  std::string error;
};

Walk walk(const MessageImporter& source, int stopAfter = -1, int throwAfter = -1) {
  Walk w;
  try {
    ReadAheadSource(source, 3, 1 << 20)
        .forEachMessage(
            [&](SourceMessage&& m) {
              if (static_cast<int>(w.seen.size()) == throwAfter) throw std::runtime_error("the body broke");
              w.seen.push_back(m.raw);
              return static_cast<int>(w.seen.size()) != stopAfter;
            },
            [&](const std::string& name) { w.seen.push_back("!" + name); });
  } catch (const std::exception& e) {
    w.error = e.what();
  }
  return w;
}

std::vector<std::string> expectedItems(int messages) {
  std::vector<std::string> items;
  for (int i = 0; i < messages; ++i) {
    items.push_back(std::to_string(i));
    if (i % 5 == 4) items.push_back("!item " + std::to_string(i));
  }
  return items;
}

TEST(ReadAheadSource, HandsOverEverythingInTheSourcesOrder) {
  CountingSource source(200);
  Walk w = walk(source);
  EXPECT_EQ(w.seen, expectedItems(200));
  EXPECT_EQ(w.error, "");
}

TEST(ReadAheadSource, StopsTheSourceWhenTheBodySaysSoOrThrows) {
  CountingSource stopped(1000);
  Walk w = walk(stopped, 7);
  EXPECT_EQ(w.seen, (std::vector<std::string>{"0", "1", "2", "3", "4", "!item 4", "5"}));
  EXPECT_EQ(w.error, "");
  // The source was read no further than the bounded look-ahead: the messages handed
  // over, three held, and one waiting for room.
  EXPECT_LE(stopped.yielded.load(), 6 + 3 + 1);

  CountingSource thrown(1000);
  w = walk(thrown, -1, 4);
  EXPECT_EQ(w.error, "the body broke");
  EXPECT_LE(thrown.yielded.load(), 5 + 3 + 1);
}

TEST(ReadAheadSource, TheSourcesFailureComesAfterWhatWasReadBeforeIt) {
  CountingSource broken(100, 12);
  Walk w = walk(broken);
  EXPECT_EQ(w.seen, expectedItems(12));
  EXPECT_EQ(w.error, "the source broke");
}

}  // namespace
}  // namespace vb

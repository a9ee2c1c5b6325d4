#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ArchiveStore/Core/SolidBlockQueue.h"

namespace vb {
namespace {

PendingSolidMember member(std::int64_t id, std::size_t size) {
  PendingSolidMember m;
  m.messageID = id;
  m.hash = std::to_string(id);
  m.plain = Bytes(size, static_cast<char>('a' + id % 26));
  return m;
}

TEST(SolidBlockQueue, AMemberLeavesOnlyWithItsWrittenBlock) {
  std::vector<std::vector<std::int64_t>> written;
  bool failing = true;
  SolidBlockQueue queue([&](const Bytes& container, const SolidBlock::EncodedBlock& encoded,
                            const std::vector<PendingSolidMember>& members) {
    if (failing) throw std::runtime_error("disk full");
    EXPECT_FALSE(encoded.payload.empty());
    std::vector<std::int64_t> ids;
    for (std::size_t i = 0; i < members.size(); ++i) {
      EXPECT_EQ(SolidBlock::member(static_cast<std::int64_t>(i), container), members[i].plain);
      ids.push_back(members[i].messageID);
    }
    written.push_back(ids);
  });

  queue.enqueue(member(1, 1000));
  queue.enqueue(member(2, 1000));
  EXPECT_TRUE(queue.contains(2));
  // A failed write keeps every member for the next attempt, also at the size threshold.
  EXPECT_THROW(queue.flush(), std::runtime_error);
  EXPECT_THROW(queue.enqueue(member(3, static_cast<std::size_t>(SolidBlock::blockBytes))), std::runtime_error);
  EXPECT_EQ(queue.size(), 3u);

  // Members whose rows went away are dropped, and the threshold counts only those left.
  queue.dropIf([](const PendingSolidMember& m) { return m.messageID == 3; });
  EXPECT_FALSE(queue.contains(3));
  failing = false;
  queue.enqueue(member(4, 1000));
  EXPECT_EQ(queue.size(), 3u);
  EXPECT_EQ(queue.flush(), 3);
  EXPECT_TRUE(queue.empty());
  EXPECT_EQ(queue.flush(), 0);
  EXPECT_EQ(written, (std::vector<std::vector<std::int64_t>>{{1, 2, 4}}));
}

}  // namespace
}  // namespace vb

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
  m.plain = std::make_shared<const Bytes>(size, static_cast<char>('a' + id % 26));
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
      EXPECT_EQ(SolidBlock::member(static_cast<std::int64_t>(i), container), *members[i].plain);
      ids.push_back(members[i].messageID);
    }
    written.push_back(ids);
  });

  queue.enqueue(member(1, 1000));
  queue.enqueue(member(2, 1000));
  EXPECT_TRUE(queue.contains(2));
  // A failed write keeps every member for the next attempt, also once sealed at the size
  // threshold (that block is compressed aside and written at a later call).
  EXPECT_THROW(queue.flush(), std::runtime_error);
  try {
    queue.enqueue(member(3, static_cast<std::size_t>(SolidBlock::blockBytes)));
  } catch (const std::runtime_error&) {
  }
  EXPECT_THROW(queue.flush(), std::runtime_error);
  EXPECT_EQ(queue.size(), 3u);
  EXPECT_TRUE(queue.contains(3));

  // Members whose rows went away are dropped, also from a sealed block, which is packed
  // again without them.
  queue.dropIf([](const PendingSolidMember& m) { return m.messageID == 3; });
  EXPECT_FALSE(queue.contains(3));
  failing = false;
  // The next call writes the sealed block that is ready; the new member waits.
  queue.enqueue(member(4, 1000));
  EXPECT_EQ(written, (std::vector<std::vector<std::int64_t>>{{1, 2}}));
  EXPECT_EQ(queue.size(), 1u);
  EXPECT_EQ(queue.flush(), 1);
  EXPECT_TRUE(queue.empty());
  EXPECT_EQ(queue.flush(), 0);
  EXPECT_EQ(written, (std::vector<std::vector<std::int64_t>>{{1, 2}, {4}}));
}

TEST(SolidBlockQueue, FullBlocksAreWrittenInOrderWhileMoreAreQueued) {
  std::vector<std::vector<std::int64_t>> written;
  SolidBlockQueue queue([&](const Bytes& container, const SolidBlock::EncodedBlock& encoded,
                            const std::vector<PendingSolidMember>& members) {
    auto back = Compressor::decompress(encoded.payload, encoded.flags.codec(), std::nullopt, encoded.originalLength);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, container);
    std::vector<std::int64_t> ids;
    for (const PendingSolidMember& m : members) ids.push_back(m.messageID);
    written.push_back(ids);
  });
  // Each member fills half a block: every second one seals a block. More blocks than may
  // wait at once, so the queue writes the oldest before it seals another.
  const std::size_t half = static_cast<std::size_t>(SolidBlock::blockBytes / 2);
  const std::int64_t count = 2 * static_cast<std::int64_t>(SolidBlockQueue::maxBlocksInFlight) + 4;
  for (std::int64_t id = 1; id <= count; ++id) queue.enqueue(member(id, half));
  EXPECT_GE(written.size(), 2u);
  EXPECT_EQ(queue.size() + 2 * written.size(), static_cast<std::size_t>(count));
  // The last member waits, unless its block's compression already finished while the
  // block before it was written.
  EXPECT_TRUE(queue.contains(count) ||
              written.back() == (std::vector<std::int64_t>{count - 1, count}));
  queue.enqueue(member(count + 1, 10));
  queue.flush();
  EXPECT_TRUE(queue.empty());
  std::vector<std::vector<std::int64_t>> expected;
  for (std::int64_t id = 1; id <= count; id += 2) expected.push_back({id, id + 1});
  expected.push_back({count + 1});
  EXPECT_EQ(written, expected);
}

TEST(SolidBlockQueue, AnUncompressedFlushWritesEveryMemberStoredInOrder) {
  std::vector<std::pair<std::uint16_t, std::vector<std::int64_t>>> written;
  SolidBlockQueue queue([&](const Bytes& container, const SolidBlock::EncodedBlock& encoded,
                            const std::vector<PendingSolidMember>& members) {
    std::vector<std::int64_t> ids;
    for (std::size_t i = 0; i < members.size(); ++i) {
      EXPECT_EQ(SolidBlock::member(static_cast<std::int64_t>(i), container), *members[i].plain);
      ids.push_back(members[i].messageID);
    }
    if (encoded.flags.rawValue == RecordFlags::solidStored) {
      EXPECT_EQ(encoded.payload, container);
    }
    written.emplace_back(encoded.flags.rawValue, ids);
  });
  // One block sealed at the threshold (its compression may still run) and two open members.
  queue.enqueue(member(1, static_cast<std::size_t>(SolidBlock::blockBytes)));
  queue.enqueue(member(2, 1000));
  queue.enqueue(member(3, 1000));
  EXPECT_EQ(queue.flushUncompressed(), 3);
  EXPECT_TRUE(queue.empty());
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].second, (std::vector<std::int64_t>{1}));
  // The open members were never compressed.
  EXPECT_EQ(written[1], (std::pair<std::uint16_t, std::vector<std::int64_t>>{RecordFlags::solidStored, {2, 3}}));
}

}  // namespace
}  // namespace vb

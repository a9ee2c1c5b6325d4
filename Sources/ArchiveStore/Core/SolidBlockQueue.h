#pragma once
// The solid-block queue: with the effort "smallest" and without crypto-shredding, new
// message records are collected uncompressed and written together as one LZMA block.
// A member leaves the queue only once its block and its catalog rows are stored, so a
// failed write keeps every member for the next attempt. The queue knows nothing of packs
// or rows: the archive that owns it writes each block, under its writer lock.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "ArchiveStore/Storage/SolidBlock.h"
#include "Foundation/Bytes.h"

namespace vb {

class SolidBlockQueue {
 public:
  // Stores one block: the container of the members' records, its encoded form and the
  // members in their block order. Throws when the block or its rows could not be stored.
  using BlockWriter = std::function<void(const Bytes& container, const SolidBlock::EncodedBlock& encoded,
                                         const std::vector<PendingSolidMember>& members)>;

  explicit SolidBlockQueue(BlockWriter writer);

  // Queues one member and writes the block once the queue holds SolidBlock::blockBytes.
  // Throws the writer's error; the member stays queued then.
  void enqueue(PendingSolidMember member);
  // Writes the queued members as one block; the number written (0 for an empty queue).
  // Throws the writer's error and keeps the queue.
  std::int64_t flush();

  bool empty() const { return members_.empty(); }
  std::size_t size() const { return members_.size(); }
  bool contains(std::int64_t messageID) const;
  // Drops the members `gone` selects (their rows were rolled back: a block written for
  // them would belong to nobody).
  void dropIf(const std::function<bool(const PendingSolidMember&)>& gone);

 private:
  BlockWriter writer_;
  std::vector<PendingSolidMember> members_;
  std::int64_t bytes_ = 0;
};

}  // namespace vb

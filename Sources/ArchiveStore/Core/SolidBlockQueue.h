#pragma once
// The solid-block queue: with the effort "smallest" and without crypto-shredding, new
// message records are collected uncompressed and written together as one LZMA block.
// A member leaves the queue only once its block and its catalog rows are stored, so a
// failed write keeps every member for the next attempt. The queue knows nothing of packs
// or rows: the archive that owns it writes each block, under its writer lock.
//
// Compressing a block takes about a second, so a full block is sealed and compressed on
// one of the threads the process keeps for that while the owner goes on queueing; the
// owner's thread writes it, in the order the blocks were sealed, at a later enqueue or at
// the flush. At most maxBlocksInFlight blocks wait to be written (each compression needs
// about 50 MiB): the next seal waits for the oldest.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <optional>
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

  static constexpr std::size_t maxBlocksInFlight = 2;

  explicit SolidBlockQueue(BlockWriter writer);
  // Waits for the compressions still running; their members are not written.
  ~SolidBlockQueue();
  SolidBlockQueue(const SolidBlockQueue&) = delete;
  SolidBlockQueue& operator=(const SolidBlockQueue&) = delete;

  // Queues one member, seals a block once the open members reach SolidBlock::blockBytes,
  // and writes every sealed block whose compression has finished. Throws the writer's
  // error; the member stays queued then.
  void enqueue(PendingSolidMember member);
  // Seals the open members and writes every block, waiting for their compression; the
  // number of members written (0 for an empty queue). Throws the writer's error and keeps
  // the blocks not written.
  std::int64_t flush();
  // As flush, without waiting for any compression: the open members, and every sealed
  // block whose compression has not finished, are written uncompressed (a stored block).
  // A compression still running finishes on its thread and is thrown away. For
  // closing, which must not wait seconds for LZMA.
  std::int64_t flushUncompressed();

  bool empty() const { return open_.empty() && sealed_.empty(); }
  // A block is sealed (full) and waits to be written.
  bool hasSealedBlock() const { return !sealed_.empty(); }
  std::size_t size() const;
  bool contains(std::int64_t messageID) const;
  // Drops the members `gone` selects (their rows were rolled back: a block written for
  // them would belong to nobody). Sealed blocks that lose a member are packed again.
  void dropIf(const std::function<bool(const PendingSolidMember&)>& gone);

 private:
  struct SealedBlock {
    std::vector<PendingSolidMember> members;
    std::shared_ptr<const Bytes> container;
    std::future<SolidBlock::EncodedBlock> encoding;
    std::optional<SolidBlock::EncodedBlock> encoded;  // once the compression has been collected
  };

  // Seals the open members into blocks while they reach the block size.
  void sealFullBlocks();
  void seal(std::vector<PendingSolidMember> members);
  // Packs the block's members and starts compressing them.
  void startEncoding(SealedBlock& block);
  // Waits for the oldest block's compression and writes it; the number of its members.
  std::int64_t writeOldest();
  // Writes the oldest block in the form given; the number of its members.
  std::int64_t writeOldestAs(const SolidBlock::EncodedBlock& encoded);
  // Writes sealed blocks from the oldest on; with wait, all of them, else only those whose
  // compression has finished.
  std::int64_t writeSealed(bool wait);

  BlockWriter writer_;
  std::deque<SealedBlock> sealed_;
  std::vector<PendingSolidMember> open_;
  std::int64_t openBytes_ = 0;
};

}  // namespace vb

#include "ArchiveStore/Core/SolidBlockQueue.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <system_error>
#include <thread>
#include <utility>

namespace vb {

namespace {

std::shared_ptr<const Bytes> containerOf(const std::vector<PendingSolidMember>& members) {
  std::vector<ByteView> views;
  views.reserve(members.size());
  for (const PendingSolidMember& m : members) views.emplace_back(m.plain);
  return std::make_shared<const Bytes>(SolidBlock::pack(views));
}

}  // namespace

SolidBlockQueue::SolidBlockQueue(BlockWriter writer) : writer_(std::move(writer)) {}

// The futures of std::async wait for their task when destroyed.
SolidBlockQueue::~SolidBlockQueue() = default;

void SolidBlockQueue::enqueue(PendingSolidMember member) {
  openBytes_ += static_cast<std::int64_t>(member.plain.size());
  open_.push_back(std::move(member));
  sealFullBlocks();
  writeSealed(false);
}

std::int64_t SolidBlockQueue::flush() {
  if (!open_.empty()) {
    seal(std::move(open_));
    open_.clear();
    openBytes_ = 0;
  }
  return writeSealed(true);
}

std::int64_t SolidBlockQueue::flushUncompressed() {
  if (!open_.empty()) {
    sealed_.push_back(SealedBlock{std::move(open_), nullptr, {}, std::nullopt});
    open_.clear();
    openBytes_ = 0;
  }
  std::int64_t written = 0;
  while (!sealed_.empty()) {
    SealedBlock& block = sealed_.front();
    if (block.encoded) {
      written += writeOldestAs(*block.encoded);
      continue;
    }
    if (block.encoding.valid()) {
      const std::future_status status = block.encoding.wait_for(std::chrono::seconds(0));
      if (status == std::future_status::ready) {
        block.encoded = block.encoding.get();
        written += writeOldestAs(*block.encoded);
        continue;
      }
      // A running compression is left to finish alone: destroying its future here would
      // wait for it. A deferred one never started and goes with its future.
      if (status == std::future_status::timeout) {
        try {
          std::thread([running = std::move(block.encoding)]() mutable { running.wait(); }).detach();
        } catch (const std::system_error&) {
        }
      }
    }
    if (!block.container) block.container = containerOf(block.members);
    block.encoded = SolidBlock::stored(*block.container);
    written += writeOldestAs(*block.encoded);
  }
  return written;
}

std::size_t SolidBlockQueue::size() const {
  std::size_t n = open_.size();
  for (const SealedBlock& block : sealed_) n += block.members.size();
  return n;
}

bool SolidBlockQueue::contains(std::int64_t messageID) const {
  const auto isIt = [&](const PendingSolidMember& m) { return m.messageID == messageID; };
  return std::any_of(open_.begin(), open_.end(), isIt) ||
         std::any_of(sealed_.begin(), sealed_.end(), [&](const SealedBlock& block) {
           return std::any_of(block.members.begin(), block.members.end(), isIt);
         });
}

void SolidBlockQueue::dropIf(const std::function<bool(const PendingSolidMember&)>& gone) {
  std::erase_if(open_, [&](const PendingSolidMember& m) {
    if (!gone(m)) return false;
    openBytes_ -= static_cast<std::int64_t>(m.plain.size());
    return true;
  });
  for (SealedBlock& block : sealed_) {
    if (std::erase_if(block.members, gone) == 0) continue;
    // Its container holds a member that is gone: it is packed and compressed again when
    // written.
    block.encoding = {};
    block.encoded.reset();
    block.container.reset();
  }
  std::erase_if(sealed_, [](const SealedBlock& block) { return block.members.empty(); });
}

void SolidBlockQueue::sealFullBlocks() {
  while (openBytes_ >= SolidBlock::blockBytes) {
    // Bounded memory: the oldest block is written before another one is compressed.
    while (sealed_.size() >= maxBlocksInFlight) writeOldest();
    std::size_t count = 0;
    std::int64_t bytes = 0;
    while (bytes < SolidBlock::blockBytes) bytes += static_cast<std::int64_t>(open_[count++].plain.size());
    std::vector<PendingSolidMember> members(std::make_move_iterator(open_.begin()),
                                            std::make_move_iterator(open_.begin() + static_cast<std::ptrdiff_t>(count)));
    open_.erase(open_.begin(), open_.begin() + static_cast<std::ptrdiff_t>(count));
    openBytes_ -= bytes;
    seal(std::move(members));
  }
}

void SolidBlockQueue::seal(std::vector<PendingSolidMember> members) {
  sealed_.push_back(SealedBlock{std::move(members), nullptr, {}, std::nullopt});
  startEncoding(sealed_.back());
}

void SolidBlockQueue::startEncoding(SealedBlock& block) {
  block.encoding = {};
  block.encoded.reset();
  block.container = containerOf(block.members);
  auto encode = [container = block.container] { return SolidBlock::encode(*container); };
  try {
    block.encoding = std::async(std::launch::async, encode);
  } catch (const std::system_error&) {
    // No thread to spare: the block is compressed when it is written.
    block.encoding = std::async(std::launch::deferred, encode);
  }
}

std::int64_t SolidBlockQueue::writeOldest() {
  SealedBlock& block = sealed_.front();
  if (!block.encoded) {
    // A block packed again after a drop, or whose compression failed, starts over.
    if (!block.container || !block.encoding.valid()) startEncoding(block);
    block.encoded = block.encoding.get();
  }
  return writeOldestAs(*block.encoded);
}

std::int64_t SolidBlockQueue::writeOldestAs(const SolidBlock::EncodedBlock& encoded) {
  SealedBlock& block = sealed_.front();
  writer_(*block.container, encoded, block.members);
  const auto written = static_cast<std::int64_t>(block.members.size());
  sealed_.pop_front();
  return written;
}

std::int64_t SolidBlockQueue::writeSealed(bool wait) {
  std::int64_t written = 0;
  while (!sealed_.empty()) {
    const SealedBlock& oldest = sealed_.front();
    const bool ready = oldest.encoded || (oldest.encoding.valid() &&
                                          oldest.encoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
    if (!wait && !ready) break;
    written += writeOldest();
  }
  return written;
}

}  // namespace vb

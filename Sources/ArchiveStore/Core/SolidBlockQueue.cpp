#include "ArchiveStore/Core/SolidBlockQueue.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

namespace vb {

namespace {

// The threads that compress sealed blocks, started when first needed and kept for the
// life of the process: a thread per block would be started and ended a few hundred times
// over one large import, each time with its own stack and malloc arena to set up again.
// As many as blocks may be in flight, so that two blocks still compress side by side.
class EncodingThreads;
EncodingThreads& encodingThreads();

class EncodingThreads {
 public:
  // A forked child has none of the threads: it starts its own when it needs them. The lock
  // is held across the fork, so that the child's copy of the state is consistent.
  EncodingThreads() {
    pthread_atfork([] { encodingThreads().mutex_.lock(); }, [] { encodingThreads().mutex_.unlock(); },
                   [] { encodingThreads().startOverInChild(); });
  }

  // The block's encoding, compressed on one of the threads; a deferred one (compressed
  // when asked for) when no thread can be started. A block gone before its turn, whose
  // result nobody waits for any more, is not compressed.
  std::future<SolidBlock::EncodedBlock> start(const std::shared_ptr<const Bytes>& container) {
    std::packaged_task<SolidBlock::EncodedBlock()> task([weak = std::weak_ptr<const Bytes>(container)] {
      const std::shared_ptr<const Bytes> block = weak.lock();
      return block ? SolidBlock::encode(*block) : SolidBlock::EncodedBlock{};
    });
    std::future<SolidBlock::EncodedBlock> encoding = task.get_future();
    std::lock_guard lock(mutex_);
    if (!startThreadIfNeeded())
      return std::async(std::launch::deferred, [container] { return SolidBlock::encode(*container); });
    tasks_.push_back(std::move(task));
    wake_.notify_one();
    return encoding;
  }

 private:
  // Caller holds mutex_. False when there is no thread and none can be started.
  bool startThreadIfNeeded() {
    if (threads_ < SolidBlockQueue::maxBlocksInFlight && tasks_.size() >= idle_) {
      try {
        std::thread([this] { work(); }).detach();
        ++threads_;
        ++idle_;
      } catch (const std::system_error&) {
        // The threads already running take the block; with none, the false below makes the caller compress it.
      }
    }
    return threads_ > 0;
  }

  void startOverInChild() {
    tasks_.clear();
    threads_ = 0;
    idle_ = 0;
    // The parent's waiting threads are not in the child: its condition starts empty.
    new (&wake_) std::condition_variable;
    mutex_.unlock();
  }

  void work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return !tasks_.empty(); });
      std::packaged_task<SolidBlock::EncodedBlock()> task = std::move(tasks_.front());
      tasks_.pop_front();
      --idle_;
      lock.unlock();
      task();
      lock.lock();
      ++idle_;
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::packaged_task<SolidBlock::EncodedBlock()>> tasks_;
  std::size_t threads_ = 0;
  std::size_t idle_ = 0;
};

// Never destroyed: its threads live as long as the process.
EncodingThreads& encodingThreads() {
  static EncodingThreads& instance = *new EncodingThreads;
  return instance;
}

std::shared_ptr<const Bytes> containerOf(const std::vector<PendingSolidMember>& members) {
  std::vector<ByteView> views;
  views.reserve(members.size());
  for (const PendingSolidMember& m : members) views.emplace_back(*m.plain);
  return std::make_shared<const Bytes>(SolidBlock::pack(views));
}

}  // namespace

SolidBlockQueue::SolidBlockQueue(BlockWriter writer) : writer_(std::move(writer)) {}

// A compression still running finishes on its thread and is thrown away.
SolidBlockQueue::~SolidBlockQueue() = default;

void SolidBlockQueue::enqueue(PendingSolidMember member) {
  openBytes_ += static_cast<std::int64_t>(member.plain->size());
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
    // A running compression is left to finish alone on its thread; a deferred one never
    // started and goes with its future.
    if (block.encoding.valid() && block.encoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
      block.encoded = block.encoding.get();
      written += writeOldestAs(*block.encoded);
      continue;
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
    openBytes_ -= static_cast<std::int64_t>(m.plain->size());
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
    while (bytes < SolidBlock::blockBytes) bytes += static_cast<std::int64_t>(open_[count++].plain->size());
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
  block.encoding = encodingThreads().start(block.container);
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

#pragma once
// Prepares an import's messages on a fixed set of worker threads, ahead of the one thread
// that commits them, and hands them back in the order they came in. The workers live as
// long as the pipeline: an import does not start threads per batch, whose malloc arenas
// would each keep memory of their own.
//
// Bounded: a message is let in only while those submitted and not yet taken stay under a
// count and a byte limit (a single message larger than the byte limit is let in alone),
// so memory stays flat whatever the source's size. Not thread-safe: one thread submits
// and takes.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Core/PreparedMessage.h"

namespace vb {

class PreparationPipeline {
 public:
  // A message that cannot be prepared yields nothing, or throws to say why. A message
  // prepared may have its bytes moved into the prepared one; one that is not keeps them.
  using Prepare = std::function<std::optional<PreparedMessage>(SourceMessage&)>;

  struct Item {
    // The message as submitted; once it is prepared, without its bytes (the prepared
    // message carries them).
    SourceMessage source;
    std::optional<PreparedMessage> prepared;
    std::optional<std::string> failure;  // what preparing it threw, if it did
  };

  // Starts up to `workers` threads (fewer when the system has none to spare; with none,
  // each message is prepared as it is submitted, on the submitting thread).
  PreparationPipeline(Prepare prepare, std::size_t workers, std::size_t maxMessages, std::int64_t maxBytes);
  // Stops the workers once their current message is prepared; messages not taken are dropped.
  ~PreparationPipeline();
  PreparationPipeline(const PreparationPipeline&) = delete;
  PreparationPipeline& operator=(const PreparationPipeline&) = delete;

  // Whether `bytes` more may be submitted now.
  bool hasRoom(std::int64_t bytes) const;
  void submit(SourceMessage message);
  bool empty() const { return slots_.empty(); }
  // Whether the oldest message is prepared, so that takeOldest would not wait.
  bool oldestReady() const;
  // The oldest message, waiting until it is prepared. Precondition: !empty().
  Item takeOldest();
  // Takes back an item its taker is done with, for a worker to free. Freed on the taking
  // thread, a message's many blocks, allocated by the workers, would each wait for the
  // malloc arena a worker is busy in.
  void giveBack(Item item);

  std::size_t workerCount() const { return workers_.size(); }
  // CPU seconds the workers (or the submitting thread, without workers) spent preparing.
  double preparingSeconds() const;

 private:
  struct Slot {
    Item item;
    std::int64_t bytes;
    bool done;
  };

  void work();
  // Prepares one message, timing it and keeping what it threw; holds no lock.
  std::optional<PreparedMessage> prepareTimed(SourceMessage& source, double& seconds,
                                              std::optional<std::string>& failure) const;

  Prepare prepare_;
  const std::size_t maxMessages_;
  const std::int64_t maxBytes_;
  mutable std::mutex mutex_;
  std::condition_variable submitted_;
  std::condition_variable prepared_;
  // Slots stay where they are while a worker prepares theirs: a deque keeps its elements
  // in place when others are added at the back or removed at the front.
  std::deque<Slot> slots_;
  std::size_t nextToPrepare_ = 0;  // index into slots_ of the first one no worker has taken
  std::vector<Item> spent_;        // given back, for the next free worker to free
  std::int64_t spentBytes_ = 0;    // what those still hold of their messages
  std::int64_t bytes_ = 0;
  double preparingSeconds_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace vb

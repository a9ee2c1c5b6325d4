#include "ArchiveStore/Core/PreparationPipeline.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <string>
#include <system_error>
#include <utility>

#include "Foundation/Log.h"

namespace vb {

namespace {

double threadCPUSeconds() {
  timespec now{};
  if (::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return 0;
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// How much lower than the importing thread's the preparing threads' priority is. They
// compress and index with every core they can get; lowered, they still use every core that
// is idle but no longer keep a window's main thread waiting for a core for tens of ms.
constexpr int preparationNiceness = 5;
// Items given back before an idle worker is woken to free them. A worker frees what was
// given back before it takes its next message anyway, so that a wake-up for each item
// mostly cost the giving thread a system call and a worker a needless turn.
constexpr std::size_t spentBeforeWaking = 16;
// Nor more bytes than this: large messages given back at the end of an import, when no
// worker takes another message, were all held until the pipeline ended.
constexpr std::int64_t spentBytesBeforeWaking = 4ll << 20;

// What an item given back still holds of its message: the bytes, and their stored forms.
std::int64_t heldBytes(const PreparationPipeline::Item& item) {
  auto held = static_cast<std::int64_t>(item.source.raw.size());
  if (const auto& prepared = item.prepared) {
    held += static_cast<std::int64_t>(prepared->source.raw.size() + prepared->compressed.payload.size());
    for (const PreparedBlob& blob : prepared->extracted) held += static_cast<std::int64_t>(blob.compressed.payload.size());
  }
  return held;
}

void lowerThisThreadsPriority() {
  // A thread's own niceness on Linux; a failure leaves it as it was, which only costs speed.
  const auto thread = static_cast<id_t>(::gettid());
  errno = 0;
  const int current = ::getpriority(PRIO_PROCESS, thread);
  if (errno == 0) ::setpriority(PRIO_PROCESS, thread, std::min(current + preparationNiceness, 19));
}

}  // namespace

PreparationPipeline::PreparationPipeline(Prepare prepare, std::size_t workers, std::size_t maxMessages,
                                         std::int64_t maxBytes)
    : prepare_(std::move(prepare)), maxMessages_(std::max<std::size_t>(maxMessages, 1)), maxBytes_(maxBytes) {
  workers_.reserve(workers);
  try {
    for (std::size_t i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
  } catch (const std::system_error& e) {
    log::warning("import", std::string("preparing with fewer threads: ") + e.what());
  }
}

PreparationPipeline::~PreparationPipeline() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  submitted_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

bool PreparationPipeline::hasRoom(std::int64_t bytes) const {
  std::lock_guard lock(mutex_);
  if (slots_.empty()) return true;
  return slots_.size() < maxMessages_ && bytes_ + bytes <= maxBytes_;
}

void PreparationPipeline::submit(SourceMessage message) {
  const auto bytes = static_cast<std::int64_t>(message.raw.size());
  if (workers_.empty()) {
    double seconds = 0;
    std::optional<std::string> failure;
    std::optional<PreparedMessage> prepared = prepareTimed(message, seconds, failure);
    if (prepared) Bytes().swap(message.raw);
    std::lock_guard lock(mutex_);
    preparingSeconds_ += seconds;
    slots_.push_back(Slot{Item{std::move(message), std::move(prepared), std::move(failure)}, bytes, true});
    ++nextToPrepare_;
    bytes_ += bytes;
    return;
  }
  {
    std::lock_guard lock(mutex_);
    slots_.push_back(Slot{Item{std::move(message), std::nullopt, std::nullopt}, bytes, false});
    bytes_ += bytes;
  }
  submitted_.notify_one();
}

bool PreparationPipeline::oldestReady() const {
  std::lock_guard lock(mutex_);
  return !slots_.empty() && slots_.front().done;
}

PreparationPipeline::Item PreparationPipeline::takeOldest() {
  std::unique_lock lock(mutex_);
  prepared_.wait(lock, [&] { return slots_.front().done; });
  Item item = std::move(slots_.front().item);
  bytes_ -= slots_.front().bytes;
  slots_.pop_front();
  --nextToPrepare_;
  return item;
}

void PreparationPipeline::giveBack(Item item) {
  if (workers_.empty()) return;  // freed here, as it leaves this scope
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    spentBytes_ += heldBytes(item);
    spent_.push_back(std::move(item));
    wake = spent_.size() >= spentBeforeWaking || spentBytes_ >= spentBytesBeforeWaking;
  }
  if (wake) submitted_.notify_one();
}

double PreparationPipeline::preparingSeconds() const {
  std::lock_guard lock(mutex_);
  return preparingSeconds_;
}

void PreparationPipeline::work() {
  lowerThisThreadsPriority();
  std::unique_lock lock(mutex_);
  for (;;) {
    submitted_.wait(lock, [&] { return stopping_ || nextToPrepare_ < slots_.size() || !spent_.empty(); });
    if (stopping_) return;
    if (!spent_.empty()) {
      std::vector<Item> freeing;
      freeing.swap(spent_);
      spentBytes_ = 0;
      lock.unlock();
      freeing.clear();
      lock.lock();
      continue;
    }
    Slot& slot = slots_[nextToPrepare_++];
    lock.unlock();
    double seconds = 0;
    std::optional<std::string> failure;
    std::optional<PreparedMessage> prepared = prepareTimed(slot.item.source, seconds, failure);
    if (prepared) Bytes().swap(slot.item.source.raw);
    lock.lock();
    slot.item.prepared = std::move(prepared);
    slot.item.failure = std::move(failure);
    slot.done = true;
    preparingSeconds_ += seconds;
    prepared_.notify_all();
  }
}

std::optional<PreparedMessage> PreparationPipeline::prepareTimed(SourceMessage& source, double& seconds,
                                                                 std::optional<std::string>& failure) const {
  // CPU time, not wall time: a worker that the system let wait for a core was not busy.
  const double started = threadCPUSeconds();
  std::optional<PreparedMessage> prepared;
  try {
    prepared = prepare_(source);
  } catch (const std::exception& e) {
    log::warning("import", std::string("a message could not be prepared: ") + e.what());
    failure = e.what();
  } catch (...) {
    log::warning("import", "a message could not be prepared");
  }
  seconds = threadCPUSeconds() - started;
  return prepared;
}

}  // namespace vb

#include "ArchiveStore/Storage/EncoderMemory.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace vb::EncoderMemory {
namespace {

using Clock = std::chrono::steady_clock;

// In front of every block: the length of its mapped region, 0 when it came from malloc.
// 64 bytes keep the blocks cache-line aligned.
constexpr std::size_t headerSize = 64;

struct Region {
  void* base = nullptr;
  std::size_t size = 0;
  Clock::time_point idleSince;
};

// Regions are mapped in steps of an eighth of a power of two, so that encoders of
// slightly different sizes (LZMA's tables follow the input's length) can share them.
// Only the pages an encoder touches become resident.
std::size_t regionSize(std::size_t bytes) {
  const std::size_t step = std::max<std::size_t>(std::bit_floor(bytes) / 8, 4096);
  return (bytes + step - 1) / step * step;
}

void unmap(const std::vector<Region>& regions) {
  for (const Region& r : regions) munmap(r.base, r.size);
}

class Pool {
 public:
  // Kept regions are not unmapped for a new lease: its encoder most likely reuses one of
  // them (the same encoder at the same settings asks for the same sizes), and unmapping it
  // first would make the encoder fault every page in again. Room is made when a region
  // must be mapped (see map).
  void acquire(std::uint64_t bytes) {
    std::unique_lock lock(mutex_);
    leaseReleased_.wait(lock, [&] { return leased_ + bytes <= budget; });
    leased_ += bytes;
  }

  void giveBack(std::uint64_t bytes) {
    {
      std::lock_guard lock(mutex_);
      leased_ -= bytes;
    }
    leaseReleased_.notify_all();
  }

  // The smallest kept region that holds bytes without wasting more than its size again.
  void* reuse(std::size_t bytes, std::size_t& size) {
    std::lock_guard lock(mutex_);
    auto best = cached_.end();
    for (auto it = cached_.begin(); it != cached_.end(); ++it)
      if (it->size >= bytes && it->size / 2 <= bytes && (best == cached_.end() || it->size < best->size))
        best = it;
    if (best == cached_.end()) return nullptr;
    void* base = best->base;
    size = best->size;
    cachedBytes_ -= size;
    cached_.erase(best);
    return base;
  }

  // A new region; kept regions are unmapped first, oldest first, as far as the regions in
  // use, the kept ones and the new one would otherwise exceed the budget.
  void* map(std::size_t size) {
    {
      std::vector<Region> victims;
      {
        std::lock_guard lock(mutex_);
        victims = trimToBudget(size);
      }
      unmap(victims);
    }
    void* base = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return nullptr;
    std::lock_guard lock(mutex_);
    mappedBytes_ += size;
    return base;
  }

  // A region back from an encoder, kept for the next one.
  void keep(void* base, std::size_t size) {
    {
      std::lock_guard lock(mutex_);
      if (size > budget) {
        mappedBytes_ -= size;
      } else {
        cached_.push_back({base, size, Clock::now()});
        cachedBytes_ += size;
        if (!reaper_.joinable()) reaper_ = std::thread([this] { reapIdle(); });
        base = nullptr;
      }
    }
    reaperWake_.notify_all();
    if (base) munmap(base, size);
  }

  Usage usage() {
    std::lock_guard lock(mutex_);
    return {leased_, cachedBytes_, cached_.size(), mappedBytes_};
  }

  void releaseAll() {
    std::vector<Region> victims;
    {
      std::lock_guard lock(mutex_);
      victims = takeOldest(cached_.size());
    }
    unmap(victims);
  }

 private:
  std::vector<Region> takeOldest(std::size_t count) {
    std::vector<Region> taken(cached_.begin(), cached_.begin() + static_cast<std::ptrdiff_t>(count));
    cached_.erase(cached_.begin(), cached_.begin() + static_cast<std::ptrdiff_t>(count));
    for (const Region& r : taken) {
      cachedBytes_ -= r.size;
      mappedBytes_ -= r.size;
    }
    return taken;
  }

  // Oldest first until every mapped region and `adding` more fit the budget again.
  std::vector<Region> trimToBudget(std::uint64_t adding) {
    std::size_t count = 0;
    std::uint64_t mapped = mappedBytes_ + adding;
    while (count < cached_.size() && mapped > budget) mapped -= cached_[count++].size;
    return takeOldest(count);
  }

  void reapIdle() {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (cached_.empty()) {
        reaperWake_.wait(lock);
        continue;
      }
      // Regions are kept in the order they came back, so the oldest is the first.
      const Clock::time_point due = cached_.front().idleSince + keepIdle;
      if (Clock::now() < due) {
        reaperWake_.wait_until(lock, due);
        continue;
      }
      const Clock::time_point now = Clock::now();
      std::size_t count = 0;
      while (count < cached_.size() && cached_[count].idleSince + keepIdle <= now) ++count;
      std::vector<Region> victims = takeOldest(count);
      lock.unlock();
      unmap(victims);
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable leaseReleased_;
  std::condition_variable reaperWake_;
  std::uint64_t leased_ = 0;
  std::uint64_t cachedBytes_ = 0;
  std::uint64_t mappedBytes_ = 0;
  std::vector<Region> cached_;  // in the order they came back
  std::thread reaper_;
};

// Never destroyed: a compression that closing an archive left to finish alone (see
// SolidBlockQueue::flushUncompressed) may still be returning its memory while the process
// runs its exit handlers.
Pool& pool() {
  static Pool& instance = *new Pool;
  return instance;
}

}  // namespace

Lease::Lease(std::uint64_t bytes) : bytes_(bytes < leaseAbove ? 0 : std::min(bytes, budget)) {
  if (bytes_ == 0) return;
  pool().acquire(bytes_);
}

Lease::~Lease() {
  if (bytes_ == 0) return;
  pool().giveBack(bytes_);
}

void* allocate(std::size_t size) noexcept {
  if (size > SIZE_MAX - headerSize - regionFrom) return nullptr;
  const std::size_t total = size + headerSize;
  void* base = nullptr;
  std::size_t mapped = 0;
  if (total < regionFrom) {
    base = std::malloc(total);
  } else {
    base = pool().reuse(total, mapped);
    if (!base) {
      mapped = regionSize(total);
      base = pool().map(mapped);
    }
  }
  if (!base) return nullptr;
  *static_cast<std::size_t*>(base) = mapped;
  return static_cast<std::uint8_t*>(base) + headerSize;
}

void release(void* block) noexcept {
  if (!block) return;
  void* base = static_cast<std::uint8_t*>(block) - headerSize;
  const std::size_t mapped = *static_cast<std::size_t*>(base);
  if (mapped == 0)
    std::free(base);
  else
    pool().keep(base, mapped);
}

Scratch::Scratch(std::size_t size) noexcept
    : data_(static_cast<std::uint8_t*>(allocate(size))), size_(size) {}

Usage usage() { return pool().usage(); }

void releaseCached() { pool().releaseAll(); }

}  // namespace vb::EncoderMemory

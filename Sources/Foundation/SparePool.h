#pragma once
// Costly working state (match tables, compressor streams) kept between uses, so that the
// next use on any thread skips setting it up. Bounded: beyond the capacity, values
// handed back are dropped. Any number of threads may take and give at once.
#include <algorithm>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace vb {

template <class T>
class SparePool {
 public:
  explicit SparePool(std::size_t capacity) : capacity_(capacity) {}
  // As many as the threads that can use them at once on this machine, and a few more.
  SparePool() : SparePool(std::max(4u, std::thread::hardware_concurrency() + 1)) {}

  // A kept value, or nothing when none is left.
  std::optional<T> take() {
    const std::lock_guard lock(lock_);
    if (spare_.empty()) return std::nullopt;
    std::optional<T> value(std::move(spare_.back()));
    spare_.pop_back();
    return value;
  }

  void give(T value) {
    const std::lock_guard lock(lock_);
    if (spare_.size() < capacity_) spare_.push_back(std::move(value));
  }

 private:
  std::mutex lock_;
  std::vector<T> spare_;
  std::size_t capacity_;
};

}  // namespace vb

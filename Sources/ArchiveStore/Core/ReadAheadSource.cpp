#include "ArchiveStore/Core/ReadAheadSource.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace vb {

ReadAheadSource::ReadAheadSource(const MessageImporter& source, std::size_t maxMessages, std::int64_t maxBytes,
                                 std::chrono::milliseconds patience, std::function<void()> waiting)
    : source_(source),
      maxMessages_(std::max<std::size_t>(maxMessages, 1)),
      maxBytes_(maxBytes),
      patience_(patience),
      waiting_(std::move(waiting)) {}

void ReadAheadSource::allowMoreMessages(std::size_t maxMessages) {
  // The reading thread sees the new limit when the taker next takes an item and wakes it.
  std::size_t held = maxMessages_.load();
  while (held < maxMessages && !maxMessages_.compare_exchange_weak(held, maxMessages)) {
  }
}

// What the two threads of a walk share, all under `mutex`.
struct ReadAheadSource::Walk {
  struct Item {
    std::optional<SourceMessage> message;  // absent for an unreadable item
    std::optional<Unread> unreadable;
    std::int64_t bytes = 0;
  };
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Item> items;
  std::int64_t bytes = 0;
  bool stopping = false;  // the taking side wants no more
  bool walked = false;    // the source's walk returned or threw
  std::exception_ptr failure;
  std::uint64_t read = 0;     // items read
  std::uint64_t taken = 0;    // items taken
  std::uint64_t settled = 0;  // items the taker is done with
};

void ReadAheadSource::settled() {
  if (!walk_) return;
  std::lock_guard lock(walk_->mutex);
  walk_->settled = walk_->taken;
  walk_->changed.notify_all();
}

void ReadAheadSource::forEachMessage(const Body& body) const {
  forEachMessage(body, [](const std::string&) {});
}

void ReadAheadSource::forEachMessage(const Body& body, const Unreadable& unreadable) const {
  Walk walk;
  walk_ = &walk;
  struct Forget {
    Walk*& walk;
    ~Forget() { walk = nullptr; }
  } forget{walk_};
  std::mutex& mutex = walk.mutex;
  std::condition_variable& changed = walk.changed;

  // Waits for room for `size` more bytes; false once the taking side stopped.
  const auto waitForRoom = [&](std::unique_lock<std::mutex>& lock, std::int64_t size) {
    changed.wait(lock, [&] {
      return walk.stopping || walk.items.empty() ||
             (walk.items.size() < maxMessages_ && walk.bytes + size <= maxBytes_);
    });
    return !walk.stopping;
  };
  std::thread reader([&] {
    try {
      source_.forEachMessage(
          [&](SourceMessage&& message) {
            const auto size = static_cast<std::int64_t>(message.raw.size());
            std::unique_lock lock(mutex);
            if (!waitForRoom(lock, size)) return false;
            walk.items.push_back(Walk::Item{std::move(message), std::nullopt, size});
            walk.bytes += size;
            ++walk.read;
            changed.notify_all();
            if (size > maxBytes_ && settleAfterLarge_)
              changed.wait(lock, [&] { return walk.stopping || walk.settled >= walk.read; });
            return !walk.stopping;
          },
          [&](const Unread& unread) {
            std::unique_lock lock(mutex);
            if (!waitForRoom(lock, 0)) return;
            walk.items.push_back(Walk::Item{std::nullopt, unread, 0});
            ++walk.read;
            changed.notify_all();
          });
    } catch (...) {
      std::lock_guard lock(mutex);
      walk.failure = std::current_exception();
    }
    std::lock_guard lock(mutex);
    walk.walked = true;
    changed.notify_all();
  });
  // However the taking ends (a false, a callback's exception), the reader is told to stop
  // and has ended before the shared state above goes out of scope.
  struct Stop {
    Walk& walk;
    std::thread& reader;
    ~Stop() {
      {
        std::lock_guard lock(walk.mutex);
        walk.stopping = true;
      }
      walk.changed.notify_all();
      reader.join();
    }
  } stop{walk, reader};

  for (;;) {
    Walk::Item item;
    {
      std::unique_lock lock(mutex);
      const auto ready = [&] { return !walk.items.empty() || walk.walked; };
      if (waiting_ && !changed.wait_for(lock, patience_, ready)) {
        lock.unlock();
        waiting_();
        lock.lock();
      }
      changed.wait(lock, ready);
      if (walk.items.empty()) break;
      item = std::move(walk.items.front());
      walk.items.pop_front();
      walk.bytes -= item.bytes;
      ++walk.taken;
      changed.notify_all();
    }
    if (!item.message) {
      unreadable(*item.unreadable);
    } else if (!body(std::move(*item.message))) {
      return;  // a failure the source met further on is not this walk's any more
    }
  }
  std::exception_ptr thrown;
  {
    std::lock_guard lock(mutex);
    thrown = walk.failure;
  }
  if (thrown) std::rethrow_exception(thrown);
}

}  // namespace vb

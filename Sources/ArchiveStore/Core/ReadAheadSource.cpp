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

void ReadAheadSource::forEachMessage(const Body& body) const {
  forEachMessage(body, [](const std::string&) {});
}

void ReadAheadSource::forEachMessage(const Body& body, const Unreadable& unreadable) const {
  struct Item {
    std::optional<SourceMessage> message;  // absent for an unreadable item
    std::string unreadable;
    std::int64_t bytes = 0;
  };
  // Shared between the two threads, all under `mutex`.
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Item> items;
  std::int64_t bytes = 0;
  bool stopping = false;  // the taking side wants no more
  bool walked = false;    // the source's walk returned or threw
  std::exception_ptr failure;

  // Waits for room for `size` more bytes; false once the taking side stopped.
  const auto waitForRoom = [&](std::unique_lock<std::mutex>& lock, std::int64_t size) {
    changed.wait(lock, [&] {
      return stopping || items.empty() || (items.size() < maxMessages_ && bytes + size <= maxBytes_);
    });
    return !stopping;
  };
  std::thread reader([&] {
    try {
      source_.forEachMessage(
          [&](SourceMessage&& message) {
            const auto size = static_cast<std::int64_t>(message.raw.size());
            std::unique_lock lock(mutex);
            if (!waitForRoom(lock, size)) return false;
            items.push_back(Item{std::move(message), std::string(), size});
            bytes += size;
            changed.notify_all();
            return true;
          },
          [&](const std::string& name) {
            std::unique_lock lock(mutex);
            if (!waitForRoom(lock, 0)) return;
            items.push_back(Item{std::nullopt, name, 0});
            changed.notify_all();
          });
    } catch (...) {
      std::lock_guard lock(mutex);
      failure = std::current_exception();
    }
    std::lock_guard lock(mutex);
    walked = true;
    changed.notify_all();
  });
  // However the taking ends (a false, a callback's exception), the reader is told to stop
  // and has ended before the shared state above goes out of scope.
  struct Stop {
    std::mutex& mutex;
    std::condition_variable& changed;
    bool& stopping;
    std::thread& reader;
    ~Stop() {
      {
        std::lock_guard lock(mutex);
        stopping = true;
      }
      changed.notify_all();
      reader.join();
    }
  } stop{mutex, changed, stopping, reader};

  for (;;) {
    Item item;
    {
      std::unique_lock lock(mutex);
      const auto ready = [&] { return !items.empty() || walked; };
      if (waiting_ && !changed.wait_for(lock, patience_, ready)) {
        lock.unlock();
        waiting_();
        lock.lock();
      }
      changed.wait(lock, ready);
      if (items.empty()) break;
      item = std::move(items.front());
      items.pop_front();
      bytes -= item.bytes;
      changed.notify_all();
    }
    if (!item.message) {
      unreadable(item.unreadable);
    } else if (!body(std::move(*item.message))) {
      return;  // a failure the source met further on is not this walk's any more
    }
  }
  std::exception_ptr thrown;
  {
    std::lock_guard lock(mutex);
    thrown = failure;
  }
  if (thrown) std::rethrow_exception(thrown);
}

}  // namespace vb

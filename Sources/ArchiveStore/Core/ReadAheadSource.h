#pragma once
// Walks a mail source on a thread of its own, a bounded number of messages ahead of the
// thread that takes them, so that reading files and splitting mailboxes cost the thread
// that commits nothing. The callbacks run on the calling thread and receive messages and
// unreadable items in the source's order. A false from the body stops the walk: what was
// read ahead is dropped. The source's exception reaches the caller once the items read
// before it were handed over; an exception of a callback reaches the caller at once, the
// reading thread having ended.
//
// The source is walked on the reading thread only: its displayName and estimatedCount are
// read on the calling thread, as without read-ahead.
//
// A slow source (a network share, a store decoded message by message) is told apart from a
// slow taker where it shows: when the calling thread has nothing to take for `patience`,
// `waiting` runs on it once, before it waits on.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "MailFormats/Import/MessageImporter.h"

namespace vb {

class ReadAheadSource final : public MessageImporter {
 public:
  // At most `maxMessages` items and `maxBytes` bytes of messages are held (a single larger
  // message is let in alone).
  ReadAheadSource(const MessageImporter& source, std::size_t maxMessages, std::int64_t maxBytes,
                  std::chrono::milliseconds patience = {}, std::function<void()> waiting = {});

  std::string displayName() const override { return source_.displayName(); }
  std::int64_t estimatedCount() const override { return source_.estimatedCount(); }
  void forEachMessage(const Body& body) const override;
  void forEachMessage(const Body& body, const Unreadable& unreadable) const override;
  // From now on up to `maxMessages` items are held (never fewer than before): a taker that
  // goes on to larger batches lets the reading run further ahead. Safe during a walk.
  void allowMoreMessages(std::size_t maxMessages);
  // For a taker that keeps what it took a while (prepares it, commits it in batches): a
  // message larger than `maxBytes` is then followed by no further reading until the taker
  // said, by settled(), that it is done with everything it took. Large messages are then
  // never read while one is still held, which bounds the walk's memory by what one of them
  // needs. The taker must call settled() also from `waiting`, or the walk waits for good.
  void settleAfterLargeMessages() { settleAfterLarge_ = true; }
  // The taker is done with every item it took so far. Safe during a walk, from the taking
  // thread.
  void settled();

 private:
  struct Walk;

  const MessageImporter& source_;
  std::atomic<bool> settleAfterLarge_ = false;
  // The walk in progress, for settled(), which only the taking thread calls.
  mutable Walk* walk_ = nullptr;
  std::atomic<std::size_t> maxMessages_;
  const std::int64_t maxBytes_;
  const std::chrono::milliseconds patience_;
  const std::function<void()> waiting_;
};

}  // namespace vb

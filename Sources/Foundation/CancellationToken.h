#pragma once
// The one way to stop a long operation. The side that wants it stopped (a window's Stop
// button, a signal handler's thread, a time limit) calls cancel(); the operation polls
// isCancelled() between units of work, or waits on it instead of sleeping, and ends the
// way its own crash-safety rules say a stop part-way ends it.
//
// A token is a handle: copies share one state, so a copy handed to a worker sees the
// cancel() made on the original. Polling is one atomic load (plus a clock read when a
// deadline is set); cancel() and the waits are safe from any thread. A default-made token
// is live and can be cancelled like any other; an operation given none simply never sees
// it cancelled.
//
// A token may carry a deadline of its own, after which it counts as cancelled. limitedTo()
// makes a child with a deadline: cancelling the parent cancels the child, never the other
// way round, so that an operation's own time limit does not stop its caller.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include "Foundation/LocalizedMessage.h"

namespace vb {

// Thrown by an operation that cannot end normally once it was cancelled. Its text says
// only that it was cancelled; the operation's documentation says what it left behind.
class OperationCancelled : public TranslatableError {
 public:
  enum class Kind {
    cancelled,  // cancel() was called
    timedOut    // the token's deadline passed
  };
  // "The operation was cancelled." / "The operation took too long and was stopped."
  explicit OperationCancelled(Kind kind);
  Kind kind;
};

class CancellationToken {
 public:
  using Clock = std::chrono::steady_clock;

  // A live token without a deadline.
  CancellationToken();
  // A live token that counts as cancelled once `deadline` has passed.
  static CancellationToken until(Clock::time_point deadline);
  // A child of this token that also counts as cancelled once `limit` has passed from now.
  CancellationToken limitedTo(std::chrono::milliseconds limit) const;
  // A child of this token with its deadline: one part of an operation that can be
  // cancelled alone.
  CancellationToken child() const;

  // Idempotent; wakes every wait on this token and on its children.
  void cancel() const;
  // cancel() was called on it or on a parent, or its deadline has passed.
  bool isCancelled() const;
  // Only cancel() (of it or a parent) was called; a passed deadline does not count.
  bool wasCancelled() const;
  std::optional<Clock::time_point> deadline() const;

  // Waits until the token is cancelled or `timeout` has passed, whichever comes first
  // (and never past the token's own deadline); true when it is cancelled. A worker that
  // would sleep between retries waits here instead, so that a cancel ends the sleep.
  bool waitFor(std::chrono::milliseconds timeout) const;
  bool waitUntil(Clock::time_point until) const;

  // Throws OperationCancelled (timedOut when only the deadline passed) once isCancelled().
  void throwIfCancelled() const;

 private:
  struct State {
    std::atomic<bool> cancelled{false};
    // Clock ticks since its epoch; Clock::time_point::max() for none.
    std::atomic<Clock::rep> deadline{Clock::time_point::max().time_since_epoch().count()};
    std::shared_ptr<const State> parent;
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
  };
  explicit CancellationToken(std::shared_ptr<State> state) : state_(std::move(state)) {}
  static bool cancelledByCall(const State& state);
  static bool pastDeadline(const State& state, Clock::time_point now);

  std::shared_ptr<State> state_;
};

}  // namespace vb

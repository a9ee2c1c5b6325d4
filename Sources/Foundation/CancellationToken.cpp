#include "Foundation/CancellationToken.h"

#include <algorithm>

namespace vb {

namespace {

// A child cannot be notified by its parent's cancel(), so its waits look at the parent at
// least this often.
constexpr std::chrono::milliseconds parentPollInterval{50};

}  // namespace

OperationCancelled::OperationCancelled(Kind k)
    : TranslatableError(LocalizedMessage(k == Kind::cancelled ? "The operation was cancelled."
                                                              : "The operation took too long and was stopped.")),
      kind(k) {}

CancellationToken::CancellationToken() : state_(std::make_shared<State>()) {}

CancellationToken CancellationToken::until(Clock::time_point deadline) {
  CancellationToken token;
  token.state_->deadline.store(deadline.time_since_epoch().count(), std::memory_order_relaxed);
  return token;
}

CancellationToken CancellationToken::limitedTo(std::chrono::milliseconds limit) const {
  const Clock::time_point own = Clock::now() + limit;
  CancellationToken child = until(std::min(own, deadline().value_or(Clock::time_point::max())));
  child.state_->parent = state_;
  return child;
}

CancellationToken CancellationToken::child() const {
  CancellationToken made;
  made.state_->deadline.store(state_->deadline.load(std::memory_order_relaxed), std::memory_order_relaxed);
  made.state_->parent = state_;
  return made;
}

void CancellationToken::cancel() const {
  {
    std::lock_guard lock(state_->mutex);
    state_->cancelled.store(true, std::memory_order_release);
  }
  state_->changed.notify_all();
}

bool CancellationToken::cancelledByCall(const State& state) {
  for (const State* s = &state; s != nullptr; s = s->parent.get())
    if (s->cancelled.load(std::memory_order_acquire)) return true;
  return false;
}

bool CancellationToken::pastDeadline(const State& state, Clock::time_point now) {
  const Clock::rep deadline = state.deadline.load(std::memory_order_relaxed);
  if (deadline == Clock::time_point::max().time_since_epoch().count()) return false;
  return now.time_since_epoch().count() >= deadline;
}

bool CancellationToken::isCancelled() const {
  if (cancelledByCall(*state_)) return true;
  if (state_->deadline.load(std::memory_order_relaxed) == Clock::time_point::max().time_since_epoch().count())
    return false;
  return pastDeadline(*state_, Clock::now());
}

bool CancellationToken::wasCancelled() const { return cancelledByCall(*state_); }

std::optional<CancellationToken::Clock::time_point> CancellationToken::deadline() const {
  const Clock::rep ticks = state_->deadline.load(std::memory_order_relaxed);
  if (ticks == Clock::time_point::max().time_since_epoch().count()) return std::nullopt;
  return Clock::time_point(Clock::duration(ticks));
}

bool CancellationToken::waitFor(std::chrono::milliseconds timeout) const {
  return waitUntil(Clock::now() + timeout);
}

bool CancellationToken::waitUntil(Clock::time_point until) const {
  const Clock::time_point end = std::min(until, deadline().value_or(Clock::time_point::max()));
  std::unique_lock lock(state_->mutex);
  while (!cancelledByCall(*state_)) {
    const Clock::time_point now = Clock::now();
    if (now >= end) break;
    const Clock::time_point wake = state_->parent ? std::min(end, now + parentPollInterval) : end;
    state_->changed.wait_until(lock, wake);
  }
  return isCancelled();
}

void CancellationToken::throwIfCancelled() const {
  if (cancelledByCall(*state_)) throw OperationCancelled(OperationCancelled::Kind::cancelled);
  if (isCancelled()) throw OperationCancelled(OperationCancelled::Kind::timedOut);
}

}  // namespace vb

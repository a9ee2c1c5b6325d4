#pragma once
// Engine work off the main thread. A window must never wait for the archive, so every read
// and write of the window model runs on the model's thread pool and hands its outcome back
// to the receiver's own thread. The hand-back is dropped when the receiver is gone (the
// watcher is the receiver's child and dies with it) or when a newer request of the same
// kind made this one stale (RequestGeneration).
#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include <utility>

#include "Foundation/CancellationToken.h"

namespace vb {

// What a piece of background work ended with: its value, or the exception it threw.
template <class Value>
struct BackgroundOutcome {
  std::optional<Value> value;
  std::exception_ptr error;

  bool succeeded() const { return value.has_value(); }
  // The value; rethrows the work's exception when there is none.
  const Value& get() const {
    if (error) std::rethrow_exception(error);
    return *value;
  }
};

template <>
struct BackgroundOutcome<void> {
  std::exception_ptr error;

  bool succeeded() const { return !error; }
  void get() const {
    if (error) std::rethrow_exception(error);
  }
};

// Counts requests of one kind (a search, a detail load) so that only the newest one's
// result is shown. next() starts a request; isCurrent tells whether it is still the newest.
// Used on the receiver's thread only.
class RequestGeneration {
 public:
  unsigned long long next() { return ++current_; }
  bool isCurrent(unsigned long long generation) const { return generation == current_; }
  // The newest request, for work that must be dropped once another request of this kind starts.
  unsigned long long current() const { return current_; }
  // Makes every request started so far stale (the archive was closed, the selection cleared).
  void invalidate() { ++current_; }

 private:
  unsigned long long current_ = 0;
};

// How many pieces of background work of the process have yet to hand back their outcome
// (or to be dropped with their receiver): tests wait until there are none.
inline std::atomic<int>& backgroundWorkOutstanding() {
  static std::atomic<int> count{0};
  return count;
}

// Counts one piece of background work as outstanding for its lifetime.
class OutstandingWork {
 public:
  OutstandingWork() { ++backgroundWorkOutstanding(); }
  ~OutstandingWork() { --backgroundWorkOutstanding(); }
  OutstandingWork(const OutstandingWork&) = delete;
  OutstandingWork& operator=(const OutstandingWork&) = delete;
};

// Lets go of a pool without waiting for the work still running on it: the pool is deleted
// at once when it is idle, otherwise once its work has ended (looked at on the main
// thread, every half second), and at the latest when the process ends, which waits for
// that work. The work must not need whoever let go of the pool. Main thread only.
void retirePool(std::unique_ptr<QThreadPool> pool);
// Waits for the work of the pools let go of, and deletes them: once the event loop has
// ended, before what that work may still use (the page renderers) goes.
void finishRetiredPools();

// Cancelled when the application is about to quit. Every job of a window takes a child of
// it, so that work which goes on after its window closed (a print) still stops at Quit and
// the process ends. Main thread only.
const CancellationToken& applicationQuits();

// Runs `work` on `pool` and calls `done` with its outcome on `receiver`'s thread, unless the
// receiver has been destroyed by then. `work` must not touch the receiver: it runs on
// another thread.
template <class Work, class Done>
void runInBackground(QThreadPool& pool, QObject* receiver, Work work, Done done) {
  using Value = std::invoke_result_t<Work>;
  auto future = QtConcurrent::run(&pool, [work = std::move(work)]() mutable {
    BackgroundOutcome<Value> outcome;
    try {
      if constexpr (std::is_void_v<Value>)
        work();
      else
        outcome.value.emplace(work());
    } catch (...) {
      outcome.error = std::current_exception();
    }
    return outcome;
  });
  auto* watcher = new QFutureWatcher<BackgroundOutcome<Value>>(receiver);
  // Outstanding until `done` has run, or until the watcher goes with its receiver.
  QObject::connect(watcher, &QFutureWatcherBase::finished, receiver,
                   [watcher, done = std::move(done), outstanding = std::make_shared<OutstandingWork>()]() mutable {
                     watcher->deleteLater();
                     // Taken, not copied: a result may hold hundreds of entries.
                     done(watcher->future().takeResult());
                     outstanding.reset();
                   });
  watcher->setFuture(future);
}

// The handle of one kind of cancellable background work of a window (a statistics load, a
// recount, a detail load): starting a new one cancels the one before and makes its result
// stale. Used on the receiver's thread only; the work gets the ticket's token.
class TaskHandle {
 public:
  struct Ticket {
    unsigned long long generation = 0;
    CancellationToken cancel;
  };

  Ticket start() {
    token_.cancel();
    token_ = CancellationToken();
    running_ = true;
    return Ticket{generation_.next(), token_};
  }
  // Stops the running work; its result, should it still come, is stale.
  void cancel() {
    token_.cancel();
    generation_.invalidate();
    running_ = false;
  }
  bool isCurrent(const Ticket& ticket) const { return generation_.isCurrent(ticket.generation); }
  // The work of `ticket` has handed back its result; true when it was still the current one.
  bool finish(const Ticket& ticket) {
    if (!isCurrent(ticket)) return false;
    running_ = false;
    return true;
  }
  bool isRunning() const { return running_; }

 private:
  RequestGeneration generation_;
  CancellationToken token_;
  bool running_ = false;
};

}  // namespace vb

#pragma once
// The small HTTP/1.1 server that catches the redirect of an OAuth browser sign-in on
// 127.0.0.1 at a port the system picks. It answers each connection on a thread of its
// own, so that connections left idle cannot hold up the browser's redirect, and hands
// exactly one result to the waiting sign-in: the
// first redirect with a code or a final error, a cancellation, or a time-out. After a
// code it goes on answering, so the page can poll "/status" for the mailbox check,
// until it is stopped.
//
// Against other local web pages and slow peers: a request must name this receiver in
// its Host header ("127.0.0.1:<port>", against DNS rebinding); once the sign-in's state
// is known, redirects carrying another state (error replies too) change nothing; every
// connection has a read time-out and a size limit, and every socket is closed.
//
// Lock order: none; `mutex_`, `verdictMutex_` and `callbackMutex_` are never held
// together, and callbacks run with only `callbackMutex_` held.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "Foundation/CancellationToken.h"
#include "Foundation/LocalizedMessage.h"

namespace vb {

class LoopbackReceiver {
 public:
  // What the redirect's query carried, or one of the receiver's own results, which carry
  // only `error`: "timed out", "cancelled", "unreadable request".
  struct Received {
    std::optional<std::string> code;
    std::optional<std::string> state;
    std::optional<std::string> error;
    std::optional<std::string> errorDescription;

    // "error — description", or the error alone; none without an error.
    std::optional<std::string> errorText() const;
    friend bool operator==(const Received&, const Received&) = default;
  };

  // What the mailbox check after the sign-in found, shown by the page through "/status".
  struct Verdict {
    enum class Kind { checking, connected, cannotFetch };
    Kind kind = Kind::checking;
    std::string detail;
    static Verdict checking() { return {Kind::checking, {}}; }
    static Verdict connected(std::string detail) { return {Kind::connected, std::move(detail)}; }
    static Verdict cannotFetch(std::string detail) { return {Kind::cannotFetch, std::move(detail)}; }
    friend bool operator==(const Verdict&, const Verdict&) = default;
  };

  struct Options {
    // How long one connection may take to send its request.
    std::chrono::milliseconds readTimeout{5000};
    // How long a connection may stay silent before its first byte: idle local connections
    // must not hold the slots the browser's redirect needs.
    std::chrono::milliseconds idleTimeout{1000};
    // The largest request head accepted.
    std::size_t maximumRequest = 16384;
    // Connections served at once. One more takes the place of the oldest that has not
    // sent its whole request yet; with none such, it is closed without an answer.
    std::size_t maximumConnections = 32;
    // The page language key; the user's preferred language when empty.
    std::string language;
  };

  // The listening socket could not be made.
  class StartError : public TranslatableError {
   public:
    explicit StartError(std::string reason);
  };

  // Binds 127.0.0.1 at a free port and listens. Throws StartError.
  LoopbackReceiver();
  explicit LoopbackReceiver(Options options);
  // Stops listening, ends the serving thread and closes every socket.
  ~LoopbackReceiver();
  LoopbackReceiver(const LoopbackReceiver&) = delete;
  LoopbackReceiver& operator=(const LoopbackReceiver&) = delete;

  std::uint16_t port() const { return port_; }
  // "http://127.0.0.1:<port>", no path.
  std::string redirectURI() const;

  // Set before wait(). Called on a serving thread, never two at once.
  std::function<void()> onFocusRequested;
  // Given an error redirect, a fresh authorisation URL for the page's "Try again"; none
  // makes the error the result.
  std::function<std::optional<std::string>(const Received&)> retry;
  // The sign-in's state: redirects (code or error) carrying another state, or none, are
  // answered "400 Bad Request" and change nothing. Set before wait().
  void expectState(std::string state);

  // Starts serving (once) and blocks until the first result, the time-out (the result is
  // then "timed out") or the token's cancellation (as cancel()); listening stops after the
  // last two. Never throws.
  Received wait(double timeoutSeconds, const CancellationToken& cancelled = {});
  // Replaces the verdict that "/status" shows.
  void report(Verdict verdict);
  // Stops listening; the waiting caller, when no result went out yet, gets "cancelled".
  // Safe to call repeatedly and from any thread.
  void cancel();
  // Stops listening this many seconds from now (a page still polling after a sign-in).
  void cancelAfter(double seconds);
  // Whether listening has stopped, for whatever reason.
  bool stopped();

 private:
  struct Request;
  // How far a connection's request has come.
  enum class Progress { silent, partial, complete };
  void serve();
  // Sets `progress` as the connection's request arrives.
  void handle(int connection, std::atomic<Progress>& progress);
  bool finish(const Received& result);
  void stopListening();
  void send(int connection, std::string_view status, std::string_view body, std::string_view type);

  Options options_;
  std::uint16_t port_ = 0;
  std::thread thread_;

  // Guards the fields below it.
  std::mutex mutex_;
  std::condition_variable resultReady_;
  int listener_ = -1;
  int wakeup_ = -1;  // eventfd that interrupts the serving thread's poll
  int stopSignal_ = -1;  // eventfd set once listening stops, never drained: ends every connection's wait
  bool finished_ = false;  // listening has stopped; set once
  bool started_ = false;
  std::optional<Received> result_;
  bool delivered_ = false;
  std::optional<std::string> expectedState_;
  std::optional<std::chrono::steady_clock::time_point> stopAt_;

  // Guards verdict_.
  std::mutex verdictMutex_;
  Verdict verdict_;

  // Held while onFocusRequested or retry runs.
  std::mutex callbackMutex_;
};

}  // namespace vb

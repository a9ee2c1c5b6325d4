/*
 * Accepts HTTP connections on a loopback socket and turns a redirect's query into the result that
 * wait() blocks for. The constructor already binds and listens, so the redirect address is valid
 * before wait() starts serve() on its own thread. serve() gives each accepted connection a thread
 * running handle(), which checks the Host header and the state and publishes through finish(),
 * where the first result wins. stopListening() only signals: it wakes the accept loop and the
 * connection threads, and serve() then joins them and closes the sockets.
 */
#include "SyncEngine/SignIn/LoopbackReceiver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include "Foundation/Unicode.h"
#include "MailCore/URLParts.h"
#include "SyncEngine/SignIn/SignInPage.h"

namespace vb {

namespace {

using Clock = std::chrono::steady_clock;

// Rounds down and caps at 60 s for poll(). serve() takes a longer wait in rounds: a stop 90 s away
// is polled as 60 s, then about 30 s. A deadline already past gives 0, never a negative number,
// which poll() would take as waiting without end.
int millisecondsUntil(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 60'000));
}

// A read resets the eventfd's counter. The descriptor must be non-blocking: the read that finds
// the counter at zero then fails and ends the loop instead of hanging.
void drain(int eventFd) {
  std::uint64_t count;
  while (::read(eventFd, &count, sizeof count) > 0) {
  }
}

// Drops empty pieces, so "a&&b" gives two. The views point into `text`, which must outlive them.
// The separator must not be empty: it would be found at 0 for ever and the loop would not end.
std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  while (true) {
    std::size_t at = text.find(separator);
    std::string_view piece = text.substr(0, at);
    if (!piece.empty()) pieces.push_back(piece);
    if (at == std::string_view::npos) return pieces;
    text.remove_prefix(at + separator.size());
  }
}

// The request target of the request line; none without one.
std::optional<std::string_view> target(std::string_view request) {
  auto lines = split(request, "\r\n");
  if (lines.empty()) return std::nullopt;
  auto words = split(lines.front(), " ");
  if (words.size() < 2) return std::nullopt;
  return words[1];
}

std::optional<std::string> path(std::string_view request) {
  auto t = target(request);
  if (!t) return std::nullopt;
  return std::string(t->substr(0, t->find('?')));
}

LoopbackReceiver::Received ownResult(std::string error) {
  LoopbackReceiver::Received r;
  r.error = std::move(error);
  return r;
}

// An unreadable target comes back as an error without a state, so handle() refuses it once a state
// is expected and otherwise treats it like an error redirect.
LoopbackReceiver::Received parse(std::string_view request) {
  auto t = target(request);
  if (!t) return ownResult("unreadable request");
  auto url = URLParts::parse("http://127.0.0.1" + std::string(*t));
  if (!url) return ownResult("unreadable request");
  LoopbackReceiver::Received received;
  std::pair<const char*, std::optional<std::string>*> fields[] = {{"code", &received.code},
                                                                  {"state", &received.state},
                                                                  {"error", &received.error},
                                                                  {"error_description", &received.errorDescription}};
  bool seen[4] = {};
  // A named copy, because the pieces from split() point into it throughout the loop.
  const std::string query = url->query.value_or("");
  for (std::string_view item : split(query, "&")) {
    std::size_t eq = item.find('=');
    std::string_view name = item.substr(0, eq);
    for (std::size_t i = 0; i < 4; ++i) {
      if (seen[i] || name != fields[i].first) continue;
      seen[i] = true;  // the first item of a name counts
      // A bare "code" leaves the field unset but still uses up the name, so "code&code=x" yields
      // no code; "code=" yields an empty one.
      if (eq == std::string_view::npos) break;
      std::string value(item.substr(eq + 1));
      // Plus signs are turned before percent-decoding, so an escaped plus survives: "a+b%2Bc"
      // becomes "a b+c". A value that cannot be decoded is kept raw.
      for (char& c : value)
        if (c == '+') c = ' ';
      *fields[i].second = url::percentDecoded(value).value_or(std::string(item.substr(eq + 1)));
    }
  }
  return received;
}

// The Host header names this receiver, exactly once.
bool hostIsOurs(std::string_view request, std::uint16_t port) {
  // Compared exactly, port included: with port 49152, "localhost:49152" is refused. A missing Host
  // header leaves the count at 0 and a repeated one makes it 2, and both fail.
  const std::string expected = "127.0.0.1:" + std::to_string(port);
  auto lines = split(request, "\r\n");
  int matches = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::size_t colon = lines[i].find(':');
    if (colon == std::string_view::npos || !unicode::asciiEqualsIgnoringCase(unicode::asciiTrimmed(lines[i].substr(0, colon)), "host"))
      continue;
    if (unicode::asciiTrimmed(lines[i].substr(colon + 1)) != expected) return false;
    ++matches;
  }
  return matches == 1;
}

}  // namespace

std::optional<std::string> LoopbackReceiver::Received::errorText() const {
  if (!error) return std::nullopt;
  if (errorDescription && !errorDescription->empty()) return *error + " \u2014 " + *errorDescription;
  return *error;
}

LoopbackReceiver::StartError::StartError(std::string reason)
    : TranslatableError(LocalizedMessage(
          "The sign-in could not wait for the browser on this computer (%@). Nothing was changed; try again.",
          reason)) {}

LoopbackReceiver::LoopbackReceiver() : LoopbackReceiver(Options{}) {}

LoopbackReceiver::LoopbackReceiver(Options options) : options_(std::move(options)) {
  if (options_.language.empty()) options_.language = SignInPage::language(SignInPage::preferredLanguages());
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw StartError(std::strerror(errno));
  // The destructor does not run when a constructor throws, so this closes what has been opened so
  // far; descriptors not made yet are still -1. The reason is built first because close() may
  // change errno.
  auto fail = [this](const char* what) {
    std::string reason = std::string(what) + ": " + std::strerror(errno);
    ::close(listener_);
    if (wakeup_ >= 0) ::close(wakeup_);
    if (stopSignal_ >= 0) ::close(stopSignal_);
    throw StartError(reason);
  };
  int one = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // Port 0 lets the kernel choose; getsockname() below reads back the choice.
  address.sin_port = 0;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) fail("bind");
  // Connections wait in the kernel until serving starts and between two accepts: with a
  // short queue, a few idle local connections would leave the browser's connect retrying
  // for seconds, or for minutes when they came before wait().
  if (::listen(listener_, SOMAXCONN) != 0) fail("listen");
  socklen_t length = sizeof address;
  if (::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) fail("getsockname");
  port_ = ntohs(address.sin_port);
  // No system call failed here, so errno is set by hand for fail() to describe.
  if (port_ == 0) {
    errno = EADDRNOTAVAIL;
    fail("port");
  }
  wakeup_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeup_ < 0) fail("eventfd");
  stopSignal_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (stopSignal_ < 0) fail("eventfd");
}

// The eventfds are closed after the join because the serving threads poll them. serve() leaves
// listener_ at -1, so it is closed here only when wait() was never called. Destroying the receiver
// from one of its callbacks would deadlock: the join waits for serve(), which waits for that
// callback's thread.
LoopbackReceiver::~LoopbackReceiver() {
  stopListening();
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) ::close(listener_);
  ::close(wakeup_);
  ::close(stopSignal_);
}

std::string LoopbackReceiver::redirectURI() const { return "http://127.0.0.1:" + std::to_string(port_); }

void LoopbackReceiver::expectState(std::string state) {
  std::lock_guard lock(mutex_);
  expectedState_ = std::move(state);
}

LoopbackReceiver::Received LoopbackReceiver::wait(double timeoutSeconds, const CancellationToken& cancelled) {
  std::unique_lock lock(mutex_);
  // A later call starts no second thread and returns the stored result at once. After an early
  // cancel(), serve() still starts, ends immediately and supplies "cancelled".
  if (!started_) {
    started_ = true;
    thread_ = std::thread([this] { serve(); });
  }
  auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(std::max(0.0, timeoutSeconds)));
  // In slices, so that a cancelled token ends the wait within a tenth of a second.
  constexpr auto slice = std::chrono::milliseconds(100);
  while (!result_) {
    // The lock is released because stopListening() takes the same non-recursive mutex. No result
    // is set here: serve() publishes "cancelled" as it ends, unless a redirect's result came
    // first.
    if (cancelled.isCancelled()) {
      lock.unlock();
      stopListening();
      lock.lock();
      continue;
    }
    const auto now = Clock::now();
    if (now >= deadline) {
      lock.unlock();
      // finish() returns false when a redirect won the race while the lock was open. That result
      // is then returned and listening goes on, as after any code.
      if (finish(ownResult("timed out"))) stopListening();
      lock.lock();
      continue;
    }
    resultReady_.wait_until(lock, std::min(deadline, now + slice), [this] { return result_.has_value(); });
  }
  return *result_;
}

void LoopbackReceiver::report(Verdict verdict) {
  std::lock_guard lock(verdictMutex_);
  verdict_ = std::move(verdict);
}

void LoopbackReceiver::cancel() { stopListening(); }

void LoopbackReceiver::cancelAfter(double seconds) {
  {
    std::lock_guard lock(mutex_);
    stopAt_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(std::max(0.0, seconds)));
  }
  // Without this, serve() could sleep on in a poll() begun with no time limit. The wake-up makes
  // it compute its time-out from the new stopAt_; a later call replaces the earlier time.
  std::uint64_t one = 1;
  [[maybe_unused]] auto n = ::write(wakeup_, &one, sizeof one);
}

// True only for the call that set the result; later ones leave it untouched. The waiter is
// notified after the lock is released, so it does not wake just to block on the mutex.
bool LoopbackReceiver::finish(const Received& result) {
  {
    std::lock_guard lock(mutex_);
    if (result_) return false;
    result_ = result;
  }
  resultReady_.notify_all();
  return true;
}

// Joins nothing, so a connection thread may call it from handle(). The first call does the work
// and later ones return at once. Two eventfds are needed because serve() drains wakeup_, and a
// connection thread polling afterwards would miss the signal.
void LoopbackReceiver::stopListening() {
  {
    std::lock_guard lock(mutex_);
    if (finished_) return;
    finished_ = true;
    // Refuses new connections at once; the serving thread closes the socket.
    if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);
  }
  std::uint64_t one = 1;
  [[maybe_unused]] auto n = ::write(wakeup_, &one, sizeof one);
  [[maybe_unused]] auto m = ::write(stopSignal_, &one, sizeof one);
}

bool LoopbackReceiver::stopped() {
  std::lock_guard lock(mutex_);
  return finished_;
}

void LoopbackReceiver::serve() {
  // A connection's socket is closed here, after its thread ended, so that a socket this
  // loop shuts down is always still the connection's own.
  struct Connection {
    int socket = -1;
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
    std::shared_ptr<std::atomic<Progress>> progress;
  };
  std::vector<Connection> connections;
  // With `all` false it takes only finished threads, so the accept loop is not held up; with `all`
  // true it waits for every one.
  auto reap = [&connections](bool all) {
    for (auto it = connections.begin(); it != connections.end();) {
      if (!all && !it->done->load()) {
        ++it;
        continue;
      }
      it->thread.join();
      ::close(it->socket);
      it = connections.erase(it);
    }
  };
  while (true) {
    int timeout = -1;
    {
      std::lock_guard lock(mutex_);
      if (finished_) break;
      if (stopAt_) {
        if (Clock::now() >= *stopAt_) break;
        timeout = millisecondsUntil(*stopAt_);
      }
    }
    pollfd fds[2] = {{listener_, POLLIN, 0}, {wakeup_, POLLIN, 0}};
    int ready = ::poll(fds, 2, timeout);
    if (ready < 0 && errno != EINTR) break;
    if (fds[1].revents) drain(wakeup_);
    if (stopped()) break;
    if (!(fds[0].revents & POLLIN)) continue;
    // Non-blocking, so that handle() and send() wait in poll(), where their deadlines apply, and
    // not in recv() or send().
    int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (connection < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == ECONNABORTED) continue;
      break;
    }
    reap(false);
    // Finished connections were reaped just above, so they do not count. The one that gives way
    // stays listed until a later reap, so the list can briefly exceed the maximum.
    if (connections.size() >= options_.maximumConnections) {
      // The oldest connection that has not sent a whole request gives way: the newcomer
      // may be the browser's redirect, which sends its whole request at once. The oldest,
      // not the one that has sent nothing: a redirect just taken in has sent nothing yet
      // as far as its thread knows, and would give way to the next of many connections
      // that keep sending part of a request and coming back.
      auto givesWay = std::find_if(connections.begin(), connections.end(), [](const Connection& c) {
        return c.progress->load() != Progress::complete && !c.done->load();
      });
      if (givesWay == connections.end()) {
        ::close(connection);
        continue;
      }
      ::shutdown(givesWay->socket, SHUT_RDWR);
    }
    // Shared, because the vector moves its elements as it grows and erases, while the thread needs
    // these flags at a fixed place.
    auto done = std::make_shared<std::atomic<bool>>(false);
    auto progress = std::make_shared<std::atomic<Progress>>(Progress::silent);
    connections.push_back({connection, std::thread([this, connection, done, progress] {
                             handle(connection, *progress);
                             ::shutdown(connection, SHUT_RDWR);  // the peer sees the end now
                             done->store(true);
                           }),
                           done, progress});
  }
  // Whatever ended the loop, the caller still waiting learns it was cancelled and no
  // one can connect any more.
  finish(ownResult("cancelled"));
  // Must come before reap(true): the loop may have ended through stopAt_ or an error, and without
  // the stop signal the joins would wait for each connection's time-out.
  stopListening();
  reap(true);
  std::lock_guard lock(mutex_);
  ::close(listener_);
  listener_ = -1;
}

void LoopbackReceiver::send(int connection, std::string_view status, std::string_view body, std::string_view type) {
  std::string response = "HTTP/1.1 " + std::string(status) + "\r\nContent-Type: " + std::string(type) +
                         "\r\nContent-Length: " + std::to_string(body.size()) +
                         "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + std::string(body);
  // The answer gets a time allowance of its own, apart from the time spent reading.
  auto deadline = Clock::now() + options_.readTimeout;
  std::string_view rest = response;
  while (!rest.empty()) {
    // May take only part of the text, hence the loop. Without MSG_NOSIGNAL, writing to a peer that
    // has gone would raise SIGPIPE and by default end the process.
    ssize_t n = ::send(connection, rest.data(), rest.size(), MSG_NOSIGNAL);
    if (n > 0) {
      rest.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd fd = {connection, POLLOUT, 0};
      if (::poll(&fd, 1, millisecondsUntil(deadline)) > 0) continue;
    }
    return;  // a peer that does not take the answer is dropped
  }
}

void LoopbackReceiver::handle(int connection, std::atomic<Progress>& progress) {
  // Read the request head within the time-out and the size limit; a connection silent
  // from the start has a shorter time.
  std::string request;
  const auto start = Clock::now();
  // With the default options a silent connection gets 408 after 1 s. Once bytes arrive the limit
  // becomes 5 s, still counted from the start, so sending slowly does not extend it.
  auto deadline = start + std::min<Clock::duration>(options_.idleTimeout, options_.readTimeout);
  enum class Read { complete, closed, timedOut, tooLarge, stopped } outcome = Read::timedOut;
  char buffer[4096];
  while (true) {
    if (request.find("\r\n\r\n") != std::string::npos) {
      outcome = Read::complete;
      progress.store(Progress::complete);
      break;
    }
    // Checked between reads of up to 4096 bytes, so with the default limit of 16384 the text holds
    // at most 20480 bytes.
    if (request.size() > options_.maximumRequest) {
      outcome = Read::tooLarge;
      break;
    }
    pollfd fds[2] = {{connection, POLLIN, 0}, {stopSignal_, POLLIN, 0}};
    int ready = ::poll(fds, 2, millisecondsUntil(deadline));
    if (ready == 0) break;
    if (ready < 0 && errno != EINTR) break;
    if (fds[1].revents) {
      outcome = Read::stopped;
      break;
    }
    // Also reached after an interrupted poll(), which leaves both revents at zero.
    if (!fds[0].revents) continue;
    ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      outcome = Read::closed;
      break;
    }
    if (progress.exchange(Progress::partial) == Progress::silent) deadline = start + options_.readTimeout;
    request.append(buffer, static_cast<std::size_t>(n));
  }
  switch (outcome) {
    case Read::stopped: return;
    case Read::timedOut: return send(connection, "408 Request Timeout", "", "text/plain");
    case Read::tooLarge: return send(connection, "431 Request Header Fields Too Large", "", "text/plain");
    case Read::closed:
    case Read::complete: break;
  }

  auto route = path(request);
  if (!route || outcome != Read::complete) return send(connection, "400 Bad Request", "", "text/plain");
  if (!hostIsOurs(request, port_)) return send(connection, "421 Misdirected Request", "", "text/plain");

  const std::string& language = options_.language;
  if (*route == "/logo.svg") return send(connection, "200 OK", SignInPage::logoSVG(), "image/svg+xml");
  if (*route == "/status") {
    // Copied out, so that a slow peer does not keep report() waiting on the mutex.
    Verdict verdict;
    {
      std::lock_guard lock(verdictMutex_);
      verdict = verdict_;
    }
    std::string_view state = verdict.kind == Verdict::Kind::checking    ? "checking"
                             : verdict.kind == Verdict::Kind::connected ? "connected"
                                                                        : "failed";
    return send(connection, "200 OK", SignInPage::statusJSON(state, verdict.detail, language), "application/json");
  }
  if (*route == "/focus") {
    if (onFocusRequested) {
      std::lock_guard lock(callbackMutex_);
      onFocusRequested();
    }
    send(connection, "204 No Content", "", "text/plain");
    return stopListening();
  }
  if (*route == "/close") {
    send(connection, "200 OK", SignInPage::html(SignInPage::Outcome::closed(), std::nullopt, language),
         "text/html; charset=utf-8");
    // Changes nothing when a code was already delivered; the request then just ends serving.
    finish(ownResult("cancelled"));
    return stopListening();
  }

  // Any other path counts as a possible redirect. One with neither code nor error, such as a
  // browser's request for an icon, gets an empty answer and the wait goes on.
  Received received = parse(request);
  if (!received.code && !received.error) return send(connection, "204 No Content", "", "text/plain");
  std::optional<std::string> expected;
  {
    std::lock_guard lock(mutex_);
    expected = expectedState_;
  }
  if (expected && received.state != expected) return send(connection, "400 Bad Request", "", "text/plain");

  // A code takes precedence over an error in the same query. The page is sent before finish()
  // wakes the caller, and listening continues because that page asks for "/status".
  if (received.code) {
    send(connection, "200 OK", SignInPage::html(SignInPage::Outcome::checking(), std::nullopt, language),
         "text/html; charset=utf-8");
    finish(received);
    return;
  }
  std::optional<std::string> again;
  if (retry) {
    std::lock_guard lock(callbackMutex_);
    again = retry(received);
  }
  std::optional<std::string> detail = received.errorDescription ? received.errorDescription : received.error;
  send(connection, "200 OK", SignInPage::html(SignInPage::Outcome::refused(detail), again, language),
       "text/html; charset=utf-8");
  // With a fresh URL nothing is finished: wait() keeps blocking for the redirect of the next
  // attempt.
  if (!again) {
    finish(received);
    stopListening();
  }
}

}  // namespace vb

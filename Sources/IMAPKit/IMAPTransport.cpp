/*
 * Carries one client connection over a non-blocking socket, plain or under TLS, and hands out its
 * bytes as lines or as counted blocks. Connecting runs a name lookup, tries the addresses in turn
 * and then shakes hands, all against one deadline. Afterwards both directions share one pattern:
 * try the call, and when it would block, wait in slices that watch the cancellation token and the
 * time-out. Reading takes from a buffer first and then from the socket, so bytes past a line stay
 * for the next read. A failed send or receive abandons the connection, and later calls then throw
 * notConnected.
 */
#include "IMAPKit/IMAPTransport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>

#include "Foundation/Unicode.h"
#include "IMAPKit/IMAPDiagnostics.h"

namespace vb {

namespace {

// The longest single wait, and so roughly how long a cancellation can go unnoticed while poll or
// the name lookup blocks.
constexpr int pollSliceMs = 100;

// The steady clock keeps deadlines right when the system's wall clock is set forward or back.
std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Reads and writes on the socket with MSG_NOSIGNAL, so a peer that goes away makes the
// write fail with EPIPE instead of killing the process with SIGPIPE.
BIO_METHOD* socketMethod() {
  // Built once, on first use, and shared by each TLS connection of the process. It has no destroy
  // callback, so freeing a BIO leaves the descriptor open; the transport closes that itself.
  static BIO_METHOD* method = [] {
    BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "vellumbox socket");
    BIO_meth_set_write_ex(m, [](BIO* bio, const char* data, std::size_t size, std::size_t* written) -> int {
      int fd = static_cast<int>(reinterpret_cast<std::intptr_t>(BIO_get_data(bio)));
      // A retry flag left from an earlier call would make a hard error now look like a socket that
      // is merely not ready, and the caller would wait instead of failing.
      BIO_clear_retry_flags(bio);
      ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
      if (n >= 0) {
        *written = static_cast<std::size_t>(n);
        return 1;
      }
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) BIO_set_retry_write(bio);
      return 0;
    });
    BIO_meth_set_read_ex(m, [](BIO* bio, char* data, std::size_t size, std::size_t* read) -> int {
      int fd = static_cast<int>(reinterpret_cast<std::intptr_t>(BIO_get_data(bio)));
      BIO_clear_retry_flags(bio);
      ssize_t n = ::recv(fd, data, size, 0);
      if (n > 0) {
        *read = static_cast<std::size_t>(n);
        return 1;
      }
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) BIO_set_retry_read(bio);
      // The flag is what BIO_CTRL_EOF answers with below, so that OpenSSL can tell a peer that
      // hung up from a read that failed.
      if (n == 0) BIO_set_flags(bio, BIO_FLAGS_IN_EOF);
      return 0;
    });
    // A flush must report success because OpenSSL flushes during the handshake; nothing is
    // buffered here, so there is nothing to do. Other commands get 0, meaning unsupported.
    BIO_meth_set_ctrl(m, [](BIO* bio, int cmd, long, void*) -> long {
      if (cmd == BIO_CTRL_FLUSH) return 1;
      if (cmd == BIO_CTRL_EOF) return BIO_test_flags(bio, BIO_FLAGS_IN_EOF) != 0;
      return 0;
    });
    BIO_meth_set_create(m, [](BIO* bio) -> int {
      // OpenSSL refuses to read or write through a BIO that is not marked as initialised.
      BIO_set_init(bio, 1);
      return 1;
    });
    return m;
  }();
  return method;
}

std::string openSSLErrorText(unsigned long error) {
  char text[256];
  ERR_error_string_n(error, text, sizeof text);
  return text;
}

bool isIPAddress(const std::string& host) {
  unsigned char address[sizeof(in6_addr)];
  return inet_pton(AF_INET, host.c_str(), address) == 1 || inet_pton(AF_INET6, host.c_str(), address) == 1;
}

}  // namespace

std::int64_t wholeSeconds(double timeout) {
  // Fractions are cut off, so 2.9 gives 2. The checks come before the cast because converting NaN,
  // an infinity or a double beyond the integer's range is undefined in C++.
  if (!std::isfinite(timeout) || timeout <= 0) return 0;
  if (timeout >= 9.0e15) return 9'000'000'000'000'000;
  return static_cast<std::int64_t>(timeout);
}

struct IMAPTransport::TLS {
  SSL_CTX* context = nullptr;
  SSL* ssl = nullptr;
  // Both free functions accept null, so a set-up that stopped halfway is released here too.
  ~TLS() {
    SSL_free(ssl);
    SSL_CTX_free(context);
  }
};

IMAPTransport::IMAPTransport(IMAPServer server, CancellationToken cancel)
    : server_(std::move(server)), cancel_(std::move(cancel)) {}

IMAPTransport::~IMAPTransport() { close(); }

std::int64_t IMAPTransport::deadline() const {
  double ms = server_.timeout * 1000.0;
  // A time-out that is zero, negative or not finite gives a deadline that has already come: calls
  // that need no waiting still succeed, but the first wait times out. The cap of 1.0e15 ms below
  // keeps the sum within 64 bits.
  if (!std::isfinite(ms) || ms <= 0) return nowMs();
  return nowMs() + static_cast<std::int64_t>(std::min(ms, 1.0e15));
}

void IMAPTransport::throwIfCancelled() const {
  if (cancel_.isCancelled()) throw IMAPError::cancelled();
}

// `purpose` is the middle of the sentence, with its own spaces: with 30 seconds, receive's text
// gives the host, then " accepted the connection but sent nothing for ", then "30 seconds".
void IMAPTransport::throwTimeout(const char* purpose) const {
  throw IMAPError::timedOut(server_.host + purpose + std::to_string(wholeSeconds(server_.timeout)) + " seconds");
}

// Waits in short slices so that a cancelled token ends the wait promptly.
void IMAPTransport::waitFor(Wait what, std::int64_t deadlineMs, const char* purpose) {
  for (;;) {
    // Cancellation is looked at before the deadline, so a wait that meets both ends as cancelled.
    throwIfCancelled();
    std::int64_t left = deadlineMs - nowMs();
    if (left <= 0) throwTimeout(purpose);
    pollfd p{fd_, static_cast<short>(what == Wait::readable ? POLLIN : POLLOUT), 0};
    // With 250 ms left the waits are at most 100, 100 and 50 ms. A slice that runs out (n is 0) or
    // is interrupted by a signal goes round again.
    int n = ::poll(&p, 1, static_cast<int>(std::min<std::int64_t>(left, pollSliceMs)));
    if (n > 0) return;  // readiness, an error or a hang-up: the next call says which
    if (n < 0 && errno != EINTR) throw IMAPError::connectionFailed(std::strerror(errno));
  }
}

namespace {

// Shared by the three stages of connecting, name lookup, socket and TLS handshake, so that running
// out of time reads the same whichever stage it happened in.
IMAPDiagnostic connectTimeoutDiagnosis(const IMAPServer& server) {
  return IMAPDiagnostic{
      LocalizedMessage("No answer from %1$@ within %2$@ seconds.", server.host + ":" + std::to_string(server.port),
                       wholeSeconds(server.timeout)),
      LocalizedMessage("The connection never became ready."),
      {LocalizedMessage("Check the host name and port."),
       LocalizedMessage("A firewall that drops rather than refuses traffic looks exactly like this.")},
      "timeout",
      std::nullopt,
      std::nullopt,
      std::nullopt};
}

// One name lookup, shared by the thread that runs it and the connect that waits for it.
// getaddrinfo cannot be interrupted, so a connect that gives up (cancelled, or past its
// deadline) walks away and the lookup finishes on its own; whichever side lets go last
// frees the addresses.
struct NameLookup {
  std::mutex mutex;
  std::condition_variable answered;
  // Set last, under the mutex. The lookup thread writes nothing after it, so the waiting side may
  // go on reading the address list without holding the lock.
  bool done = false;
  int status = 0;
  int systemError = 0;  // errno, for EAI_SYSTEM
  addrinfo* found = nullptr;

  ~NameLookup() {
    if (found) ::freeaddrinfo(found);
  }
};

}  // namespace

std::shared_ptr<const addrinfo> IMAPTransport::lookUpAddresses(std::int64_t deadlineMs) {
  auto lookup = std::make_shared<NameLookup>();
  try {
    // The thread gets its own copies of host and port and a share of the lookup, and nothing of
    // the transport, which may be destroyed while getaddrinfo still runs.
    std::thread([lookup, host = server_.host, port = std::to_string(server_.port)] {
      addrinfo hints{};
      hints.ai_family = AF_UNSPEC;
      hints.ai_socktype = SOCK_STREAM;
      addrinfo* found = nullptr;
      const int status = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
      // Read at once, before taking the lock, since later calls may change errno.
      const int systemError = errno;
      std::lock_guard lock(lookup->mutex);
      lookup->status = status;
      lookup->systemError = systemError;
      // After a failure `found` holds nothing that may be freed, and the destructor frees whatever
      // is non-null.
      lookup->found = status == 0 ? found : nullptr;
      lookup->done = true;
      lookup->answered.notify_all();
    }).detach();
  } catch (const std::system_error& e) {
    throw IMAPError::diagnosed(IMAPDiagnostics::describe(NetworkFailure::posix(e.code().value()), server_));
  }
  std::unique_lock lock(lookup->mutex);
  // Testing `done` each time covers wake-ups without an answer and an answer that came before the
  // wait began. A throw from inside the loop releases the lock and this side's share of the
  // lookup.
  while (!lookup->done) {
    throwIfCancelled();
    const std::int64_t left = deadlineMs - nowMs();
    if (left <= 0) throw IMAPError::diagnosed(connectTimeoutDiagnosis(server_));
    lookup->answered.wait_for(lock, std::chrono::milliseconds(std::min<std::int64_t>(left, pollSliceMs)));
  }
  if (lookup->status != 0) {
    // EAI_SYSTEM says only that the cause is in errno; the other codes name the lookup failure
    // themselves.
    auto failure = lookup->status == EAI_SYSTEM ? NetworkFailure::posix(lookup->systemError)
                                                : NetworkFailure::nameLookup(lookup->status);
    throw IMAPError::diagnosed(IMAPDiagnostics::describe(failure, server_));
  }
  // The list lives as long as the lookup that holds it.
  return {lookup, lookup->found};
}

int IMAPTransport::connectSocket(std::int64_t deadlineMs) {
  const std::shared_ptr<const addrinfo> addresses = lookUpAddresses(deadlineMs);
  // Reported if no address gives an error of its own; otherwise the error of the last address
  // tried is the one the user sees.
  int lastError = ECONNREFUSED;
  for (const addrinfo* a = addresses.get(); a; a = a->ai_next) {
    int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      lastError = errno;
      continue;
    }
    // Stored before the connection is complete because waitFor polls fd_. Each failing path below
    // sets it back to -1, so that close() cannot close a descriptor number that has since been
    // reused.
    fd_ = fd;
    if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) return fd;
    if (errno == EINPROGRESS) {
      try {
        // All addresses share the one deadline: an address that never answers can use up the time
        // of those after it. A time-out or cancellation therefore ends the whole attempt, while a
        // refusal moves on to the next address.
        waitFor(Wait::writable, deadlineMs, "");
      } catch (const IMAPError& e) {
        ::close(fd);
        fd_ = -1;
        if (e.kind() == IMAPError::Kind::timedOut) throw IMAPError::diagnosed(connectTimeoutDiagnosis(server_));
        throw;
      }
      // Poll also returns for a connection that failed, so SO_ERROR has to be asked; 0 means
      // connected.
      int error = 0;
      socklen_t length = sizeof error;
      ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
      if (error == 0) return fd;
      lastError = error;
    } else {
      lastError = errno;
    }
    ::close(fd);
    fd_ = -1;
  }
  throw IMAPError::diagnosed(IMAPDiagnostics::describe(NetworkFailure::posix(lastError), server_));
}

void IMAPTransport::connect() {
  // Nothing here clears closed_, so a transport that was closed or abandoned cannot be connected
  // again.
  if (closed_) throw IMAPError::notConnected();
  throwIfCancelled();
  // One deadline covers lookup, socket and handshake together: with a 30 second time-out, a lookup
  // that takes 10 leaves 20 for the rest.
  std::int64_t deadlineMs = deadline();
  fd_ = connectSocket(deadlineMs);
  int on = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  if (server_.useTLS) startTLS(deadlineMs);
}

void IMAPTransport::startTLS(std::int64_t deadlineMs) {
  tls_ = std::make_unique<TLS>();
  ERR_clear_error();
  tls_->context = SSL_CTX_new(TLS_client_method());
  if (!tls_->context) throw IMAPError::connectionFailed(openSSLErrorText(ERR_get_error()));
  SSL_CTX_set_min_proto_version(tls_->context, TLS1_2_VERSION);
  bool verify = !server_.allowUntrustedCertificate;
  if (verify) {
    SSL_CTX_set_default_verify_paths(tls_->context);
    SSL_CTX_set_verify(tls_->context, SSL_VERIFY_PEER, nullptr);
  } else {
    SSL_CTX_set_verify(tls_->context, SSL_VERIFY_NONE, nullptr);
  }
  SSL* ssl = tls_->ssl = SSL_new(tls_->context);
  if (!ssl) throw IMAPError::connectionFailed(openSSLErrorText(ERR_get_error()));
  // The server name extension carries DNS names and not literal addresses, so it is left out when
  // the host is an address.
  if (!isIPAddress(server_.host)) SSL_set_tlsext_host_name(ssl, server_.host.c_str());
  // The expected name becomes part of certificate verification, so a mismatch fails the handshake
  // and shows up in verifyResult below. The flag lets a pattern like "*.example.org" match but not
  // "w*.example.org".
  if (verify) {
    SSL_set_hostflags(ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    SSL_set1_host(ssl, server_.host.c_str());
  }
  BIO* bio = BIO_new(socketMethod());
  BIO_set_data(bio, reinterpret_cast<void*>(static_cast<std::intptr_t>(fd_)));
  // Passing the same BIO for both directions hands over its single reference, so SSL_free releases
  // it and it must not be freed separately.
  SSL_set_bio(ssl, bio, bio);

  for (;;) {
    // SSL_get_error also looks at this thread's error queue, and the code below reads errno;
    // something left over from earlier work would be taken for the cause of this failure.
    ERR_clear_error();
    errno = 0;
    int result = SSL_connect(ssl);
    if (result == 1) return;
    int error = SSL_get_error(ssl, result);
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
      try {
        waitFor(error == SSL_ERROR_WANT_READ ? Wait::readable : Wait::writable, deadlineMs, "");
      } catch (const IMAPError& e) {
        if (e.kind() == IMAPError::Kind::timedOut) throw IMAPError::diagnosed(connectTimeoutDiagnosis(server_));
        throw;
      }
      continue;
    }
    // Saved before the calls that follow can overwrite it.
    int savedErrno = errno;
    long verifyResult = SSL_get_verify_result(ssl);
    NetworkFailure failure;
    // Asked first because a rejected certificate also leaves an entry in the error queue, and the
    // branch below would report it as a general TLS problem.
    if (verify && verifyResult != X509_V_OK) {
      bool nameMismatch = verifyResult == X509_V_ERR_HOSTNAME_MISMATCH || verifyResult == X509_V_ERR_IP_ADDRESS_MISMATCH;
      failure = NetworkFailure::tls(nameMismatch ? NetworkFailure::TLSProblem::hostNameMismatch
                                                 : NetworkFailure::TLSProblem::certificateNotAccepted,
                                    std::to_string(verifyResult) + ", " + X509_verify_cert_error_string(verifyResult));
    } else if (unsigned long sslError = ERR_peek_error(); sslError != 0) {
      int reason = ERR_GET_REASON(sslError);
      const char* words = ERR_reason_error_string(sslError);
      std::string status = std::to_string(reason) + ", " + (words ? words : "unknown");
      switch (reason) {
        case SSL_R_UNEXPECTED_EOF_WHILE_READING:
          failure = NetworkFailure::posix(ECONNRESET);
          break;
        // These reasons have in common that the two sides never got to speak a shared protocol
        // version: the answer was not a TLS record, as from a plain-text port, or the versions do
        // not meet.
        case SSL_R_WRONG_VERSION_NUMBER:
        case SSL_R_PACKET_LENGTH_TOO_LONG:
        case SSL_R_RECORD_LENGTH_MISMATCH:
        case SSL_R_HTTP_REQUEST:
        case SSL_R_UNSUPPORTED_PROTOCOL:
        case SSL_R_NO_PROTOCOLS_AVAILABLE:
        case SSL_R_TLSV1_ALERT_PROTOCOL_VERSION:
          failure = NetworkFailure::tls(NetworkFailure::TLSProblem::noHandshake, status);
          break;
        default:
          failure = NetworkFailure::tls(NetworkFailure::TLSProblem::other, status);
      }
    } else if (savedErrno != 0) {
      failure = NetworkFailure::posix(savedErrno);
    } else {
      failure = NetworkFailure::posix(ECONNRESET);  // the peer hung up during the handshake
    }
    throw IMAPError::diagnosed(IMAPDiagnostics::describe(failure, server_));
  }
}

void IMAPTransport::close() {
  closed_ = true;
  // Needs the descriptor still open, hence the order: notify, free the TLS state, then close the
  // socket. After abandon() fd_ is -1 and the whole step is skipped.
  if (tls_ && tls_->ssl && fd_ >= 0) SSL_shutdown(tls_->ssl);  // one close_notify, never waited for
  tls_.reset();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// Unlike close(), it sends no close_notify: the stream may have stopped in the middle of a record
// or a command. It runs inside catch blocks with the exception still to be rethrown, so it must
// not throw.
void IMAPTransport::abandon() noexcept {
  lost_ = true;
  closed_ = true;
  tls_.reset();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void IMAPTransport::sendLine(std::string_view line, std::optional<std::string_view> secret) {
  if (traceHandler) {
    // An empty secret must take this path: find would match it at `start` each time without moving
    // on, and the loop below would not end.
    if (!secret || secret->empty()) {
      traceHandler(line, true);
    } else {
      std::string traced;
      std::size_t start = 0;
      // Replaces each occurrence: the line "a LOGIN u pw" with the secret "pw" is traced as "a
      // LOGIN u " and six bullets. The mask has a fixed length, so it does not show how long the
      // secret is. The bytes sent are the unmasked line.
      for (std::size_t at; (at = line.find(*secret, start)) != std::string_view::npos; start = at + secret->size())
        traced.append(line.substr(start, at - start)).append("\u2022\u2022\u2022\u2022\u2022\u2022");
      traced.append(line.substr(start));
      traceHandler(traced, true);
    }
  }
  Bytes bytes(line);
  bytes += "\r\n";
  send(bytes);
}

void IMAPTransport::send(ByteView bytes) {
  if (fd_ < 0 || closed_) throw IMAPError::notConnected();
  // Counted before sending, so the total includes bytes of a send that then failed.
  bytesSent_ += static_cast<std::int64_t>(bytes.size());
  // A new send opens a new progress window, so the pace of earlier answers does not count against
  // the next one.
  progressWaitedMs_ = 0;
  progressBytes_ = 0;
  std::size_t offset = 0;
  std::int64_t deadlineMs = deadline();
  const char* purpose = " to take what was sent; it took nothing for ";
  try {
    sendAll(bytes, offset, deadlineMs, purpose);
  } catch (...) {
    // Part of the bytes may already be out, and whatever was sent next would be read as their
    // continuation. A cancellation ends the connection for the same reason.
    abandon();
    throw;
  }
}

void IMAPTransport::sendAll(ByteView bytes, std::size_t offset, std::int64_t deadlineMs, const char* purpose) {
  while (offset < bytes.size()) {
    throwIfCancelled();
    std::size_t written = 0;
    if (tls_) {
      ERR_clear_error();
      errno = 0;
      int result = SSL_write_ex(tls_->ssl, bytes.data() + offset, bytes.size() - offset, &written);
      if (result <= 0) {
        int error = SSL_get_error(tls_->ssl, result);
        if (error == SSL_ERROR_WANT_WRITE || error == SSL_ERROR_WANT_READ) {
          waitFor(error == SSL_ERROR_WANT_READ ? Wait::readable : Wait::writable, deadlineMs, purpose);
          // The retry passes the same pointer and length, as OpenSSL requires after a write that
          // would block; offset moves only once a write has succeeded.
          continue;
        }
        unsigned long sslError = ERR_peek_error();
        throw IMAPError::connectionFailed(sslError ? openSSLErrorText(sslError)
                                                   : std::strerror(errno ? errno : EPIPE));
      }
    } else {
      ssize_t n = ::send(fd_, bytes.data() + offset, bytes.size() - offset, MSG_NOSIGNAL);
      if (n < 0) {
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
          waitFor(Wait::writable, deadlineMs, purpose);
          continue;
        }
        throw IMAPError::connectionFailed(std::strerror(errno));
      }
      written = static_cast<std::size_t>(n);
    }
    offset += written;
    deadlineMs = deadline();  // the time-out counts from the last progress
  }
}

// One receive into `into` (at most `capacity` bytes); the number of bytes received.
std::size_t IMAPTransport::receive(char* into, std::size_t capacity) {
  if (fd_ < 0 || closed_) throw IMAPError::notConnected();
  const std::int64_t startedMs = nowMs();
  // Set once per call and not renewed in the loop, so TLS records that carry no application data
  // do not extend the wait. Since the call returns with the first bytes, each receive gets the
  // full time-out.
  std::int64_t deadlineMs = deadline();
  const char* purpose = " accepted the connection but sent nothing for ";
  std::size_t received = 0;
  try {
    for (;;) {
      throwIfCancelled();
      if (tls_) {
        ERR_clear_error();
        errno = 0;
        int result = SSL_read_ex(tls_->ssl, into, capacity, &received);
        if (result == 1) break;
        int error = SSL_get_error(tls_->ssl, result);
        if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
          waitFor(error == SSL_ERROR_WANT_READ ? Wait::readable : Wait::writable, deadlineMs, purpose);
          continue;
        }
        // Three forms of the same event: a proper close_notify, a hang-up reported without an
        // errno, and a hang-up that OpenSSL puts in its error queue. All are worded like the plain
        // socket's end of stream.
        if (error == SSL_ERROR_ZERO_RETURN || (error == SSL_ERROR_SYSCALL && errno == 0) ||
            (error == SSL_ERROR_SSL && ERR_GET_REASON(ERR_peek_error()) == SSL_R_UNEXPECTED_EOF_WHILE_READING))
          throw IMAPError::connectionFailed("server closed the connection");
        unsigned long sslError = ERR_peek_error();
        throw IMAPError::connectionFailed(sslError ? openSSLErrorText(sslError) : std::strerror(errno));
      }
      ssize_t n = ::recv(fd_, into, capacity, 0);
      if (n > 0) {
        received = static_cast<std::size_t>(n);
        break;
      }
      if (n == 0) throw IMAPError::connectionFailed("server closed the connection");
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        waitFor(Wait::readable, deadlineMs, purpose);
        continue;
      }
      throw IMAPError::connectionFailed(std::strerror(errno));
    }
  } catch (...) {
    abandon();
    throw;
  }
  bytesReceived_ += static_cast<std::int64_t>(received);
  checkProgress(nowMs() - startedMs, received);
  return received;
}

// Catches a server that sends a few bytes just often enough to keep each receive from timing out.
// Time and bytes add up over receives until the waiting reaches the time-out: at 30 seconds,
// receives that took 20 and 11 are judged together at the second. Time the client spends between
// receives is not counted.
void IMAPTransport::checkProgress(std::int64_t waitedMs, std::size_t received) {
  progressWaitedMs_ += waitedMs;
  progressBytes_ += static_cast<std::int64_t>(received);
  const double windowMs = server_.timeout * 1000.0;
  if (!std::isfinite(windowMs) || windowMs <= 0 || static_cast<double>(progressWaitedMs_) < windowMs) return;
  if (progressBytes_ < minimumProgressBytes) {
    const std::int64_t bytes = progressBytes_;
    // Rounded to the nearest second: 31,499 ms gives 31 and 31,500 ms gives 32.
    const std::int64_t seconds = (progressWaitedMs_ + 500) / 1000;
    stalled_ = true;
    abandon();
    throw IMAPError::timedOut(server_.host + ", which sent " + std::to_string(bytes) + " bytes in " +
                              std::to_string(seconds) + " seconds \u2014 too slow to go on");
  }
  // The window had enough bytes, so the next one starts from nothing; a fast start cannot make up
  // for a later stall.
  progressWaitedMs_ = 0;
  progressBytes_ = 0;
}

// One receive, appended to the buffer. The bytes already taken from its front are let go
// first once they are the larger part, so that each byte is moved a bounded number of times.
void IMAPTransport::fill() {
  // With 100 bytes buffered, 50 taken are erased but 49 are not. Erasing moves the remaining bytes
  // to the front, so positions held across a call to fill() are no longer valid.
  if (taken_ > 0 && taken_ >= buffer_.size() / 2) {
    buffer_.erase(0, taken_);
    taken_ = 0;
  }
  if (!chunk_) chunk_ = std::make_unique_for_overwrite<char[]>(receiveChunkBytes);
  buffer_.append(chunk_.get(), receive(chunk_.get(), receiveChunkBytes));
}

// A line ends at the first LF, and a CR right before it is dropped: the same bytes give
// the same lines however the network cut them into receives.
Bytes IMAPTransport::readLine() {
  std::size_t searched = taken_;
  for (;;) {
    std::size_t end = buffer_.find('\n', searched);
    if (end != Bytes::npos) {
      // The test against taken_ keeps the CR check inside this line. If a block just read ended in
      // CR and the next byte is LF, the line is empty; looking back would make the length wrap
      // round and take in the rest of the buffer.
      Bytes line = buffer_.substr(taken_, (end > taken_ && buffer_[end - 1] == '\r' ? end - 1 : end) - taken_);
      taken_ = end + 1;
      if (traceHandler) traceHandler(unicode::repairUTF8(ByteView(line).substr(0, 512)), false);
      return line;
    }
    // Reached only when no LF was found, so it bounds what an unfinished line can make the client
    // hold. The rest of such a line cannot be skipped reliably, so the connection is given up.
    if (buffer_.size() - taken_ > maximumLineBytes) {
      abandon();
      throw IMAPError::protocolViolation("the server sent a line without an end to it");
    }
    // Kept relative to taken_ because fill() may shift the buffer. With 100 bytes and 60 taken it
    // is 40; fill() erases the 60 and taken_ becomes 0, so the search resumes at 40, the first new
    // byte, and old bytes are not scanned twice.
    searched = buffer_.size() - taken_;
    fill();
    searched += taken_;
  }
}

// What is buffered is taken first; the rest is appended receive by receive, so that the
// result grows as bytes arrive and no buffer holds them in between.
Bytes IMAPTransport::readBytes(std::size_t n) {
  // For n = 100 with 30 bytes buffered, 30 come from the buffer and 70 from the socket. Going to
  // the socket directly keeps the order because the buffer is then fully taken, and each receive
  // asks for no more than is missing, so the line after the block stays unread.
  const std::size_t buffered = std::min(n, buffer_.size() - taken_);
  // Room for the whole literal at once (its size is within the reader's limit): grown as it
  // arrives, a message of hundreds of megabytes was held twice at each step and kept up to
  // twice its size. Pages the server never fills are never touched.
  Bytes out;
  out.reserve(n);
  out.append(buffer_, taken_, buffered);
  taken_ += buffered;
  if (out.size() < n && !chunk_) chunk_ = std::make_unique_for_overwrite<char[]>(receiveChunkBytes);
  while (out.size() < n) out.append(chunk_.get(), receive(chunk_.get(), std::min(receiveChunkBytes, n - out.size())));
  return out;
}

void IMAPTransport::readBytes(std::uint64_t n, const std::function<void(ByteView)>& piece) {
  const std::size_t buffered = static_cast<std::size_t>(std::min<std::uint64_t>(n, buffer_.size() - taken_));
  const std::size_t from = taken_;
  // Moved on before `piece` runs, so these bytes count as taken even if it throws. In that case
  // the rest of the n bytes is still unread and the next read would start in the middle of the
  // block.
  taken_ += buffered;
  if (buffered > 0) piece(ByteView(buffer_).substr(from, buffered));
  if (buffered < n && !chunk_) chunk_ = std::make_unique_for_overwrite<char[]>(receiveChunkBytes);
  for (std::uint64_t left = n - buffered; left > 0;) {
    const std::size_t got = receive(chunk_.get(), static_cast<std::size_t>(std::min<std::uint64_t>(receiveChunkBytes, left)));
    // The view points into chunk_, which the next receive overwrites, so `piece` must use or copy
    // the bytes before it returns.
    piece(ByteView(chunk_.get(), got));
    left -= got;
  }
}

}  // namespace vb

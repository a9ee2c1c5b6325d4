#pragma once
// The byte layer under one IMAP session: one TCP connection, TLS from the first byte or
// plain, lines and counted blocks out of a receive buffer, byte counters and a trace.
//
// Every wait (connect, TLS handshake, each receive, each send) is bounded by the server's
// `timeout` and polls the cancellation token at least ten times a second. Silence is not
// the only way a server stops making progress: one that trickles a byte now and then
// never lets a single wait run out. So, while the answer to one command is read, every
// `timeout` seconds spent waiting must bring at least minimumProgressBytes, or the
// connection is given up as stalled (isStalled()). TLS checks
// the chain against the system trust store (SSL_CERT_FILE and SSL_CERT_DIR are honoured)
// and the host name, and sends the host name as SNI, unless the server's
// allowUntrustedCertificate opts out of the check.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Foundation/CancellationToken.h"
#include "IMAPKit/IMAPResponse.h"
#include "IMAPKit/IMAPValues.h"

struct addrinfo;

namespace vb {

class IMAPTransport : public IMAPByteSource {
 public:
  static constexpr std::size_t maximumLineBytes = 1'048'576;
  static constexpr std::size_t receiveChunkBytes = 262'144;
  static constexpr std::int64_t minimumProgressBytes = 1024;
  // Called with one line without its ending; true for what the client sends. Sent lines
  // come with their secret already replaced; received lines are cut to 512 bytes.
  using TraceHandler = std::function<void(std::string_view line, bool sent)>;

  explicit IMAPTransport(IMAPServer server, CancellationToken cancel = {});
  ~IMAPTransport() override;
  IMAPTransport(const IMAPTransport&) = delete;
  IMAPTransport& operator=(const IMAPTransport&) = delete;

  // Opens the connection. Throws IMAPError::diagnosed for every failure to connect (name
  // look-up, refused, unreachable, TLS and certificate failures, the time-out) and
  // IMAPError::cancelled when the token is cancelled.
  void connect();
  // Final: later sends and receives throw notConnected; buffered lines can still be read.
  void close();
  // After a failed send or receive: closes without a goodbye (a TLS session after a fatal
  // error must not send one) and marks the connection lost. A send or receive that fails
  // does this itself, since the byte stream is out of step from then on.
  void abandon() noexcept;
  bool isLost() const { return lost_; }
  bool isStalled() const { return stalled_; }

  // Traces the line (every occurrence of a non-empty secret replaced by six bullets), then
  // sends it with CR LF. Throws as send().
  void sendLine(std::string_view line, std::optional<std::string_view> secret = std::nullopt);
  // Throws notConnected, connectionFailed (the system's words), timedOut or cancelled.
  void send(ByteView bytes);
  // Throws notConnected, connectionFailed ("server closed the connection" at the end of
  // the stream), timedOut (silence, or too little progress), cancelled, or
  // protocolViolation when more than maximumLineBytes arrive without a line end.
  Bytes readLine() override;
  Bytes readBytes(std::size_t n) override;
  void readBytes(std::uint64_t n, const std::function<void(ByteView)>& piece) override;

  std::int64_t bytesReceived() const { return bytesReceived_; }
  std::int64_t bytesSent() const { return bytesSent_; }
  const IMAPServer& server() const { return server_; }

  TraceHandler traceHandler;

 private:
  struct TLS;
  enum class Wait { readable, writable };

  std::size_t receive(char* into, std::size_t capacity);
  void fill();
  void sendAll(ByteView bytes, std::size_t offset, std::int64_t deadlineMs, const char* purpose);
  void waitFor(Wait what, std::int64_t deadlineMs, const char* purpose);
  void throwIfCancelled() const;
  // The server's addresses, looked up within the deadline and the token's reach. Throws as
  // connect().
  std::shared_ptr<const addrinfo> lookUpAddresses(std::int64_t deadlineMs);
  int connectSocket(std::int64_t deadlineMs);
  void startTLS(std::int64_t deadlineMs);
  std::int64_t deadline() const;
  [[noreturn]] void throwTimeout(const char* purpose) const;
  // After a receive that took `waitedMs`: gives the connection up when the time waited for
  // this command's answer adds up to the time-out with too few bytes in it.
  void checkProgress(std::int64_t waitedMs, std::size_t received);

  IMAPServer server_;
  CancellationToken cancel_;
  int fd_ = -1;
  std::unique_ptr<TLS> tls_;
  bool closed_ = false;
  bool lost_ = false;
  // Received and not yet read: the bytes of buffer_ from taken_ on.
  Bytes buffer_;
  std::size_t taken_ = 0;
  std::unique_ptr<char[]> chunk_;  // what one receive lands in
  std::int64_t bytesReceived_ = 0;
  std::int64_t bytesSent_ = 0;
  bool stalled_ = false;
  // Time spent waiting for the current answer since the last look at its progress, and
  // the bytes that arrived in it; both start again with each command sent.
  std::int64_t progressWaitedMs_ = 0;
  std::int64_t progressBytes_ = 0;
};

// The whole seconds of a time-out as the texts show them (fraction dropped; 0 when the
// value is not a usable number of seconds).
std::int64_t wholeSeconds(double timeout);

}  // namespace vb

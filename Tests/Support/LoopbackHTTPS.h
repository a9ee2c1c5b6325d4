#pragma once
// A small HTTPS server on 127.0.0.1 for the tests of what the program fetches: a
// certificate for 127.0.0.1 made with openssl in the given folder, one answer per path
// (404 for the rest), one request per connection, and a record of every path asked for.
// An answer may send the client elsewhere (302) or never come (the server then hangs on
// that request until it is destroyed, serving no other).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Support/RunCommand.h"

namespace vb::testing {

class LoopbackHTTPS {
 public:
  struct Answer {
    std::string contentType;
    std::string body;
    std::string location{};  // not empty: a 302 to there
    bool hangs = false;
  };

  LoopbackHTTPS(const std::filesystem::path& folder, std::map<std::string, Answer> answers)
      : answers_(std::move(answers)), certificate_((folder / "loopback-certificate.pem").string()) {
    const std::string key = (folder / "loopback-key.pem").string();
    ready_ = runCommand("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                        "-addext subjectAltName=IP:127.0.0.1 -keyout '" + key + "' -out '" + certificate_ +
                        "' 2>/dev/null") == 0;
    context_ = SSL_CTX_new(TLS_server_method());
    ready_ = ready_ && context_ && SSL_CTX_use_certificate_file(context_, certificate_.c_str(), SSL_FILETYPE_PEM) == 1 &&
             SSL_CTX_use_PrivateKey_file(context_, key.c_str(), SSL_FILETYPE_PEM) == 1;
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ready_ = ready_ && listener_ >= 0 && ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
             ::listen(listener_, 16) == 0 &&
             ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    port_ = ntohs(address.sin_port);
    if (ready_) thread_ = std::thread([this] { serve(); });
  }

  ~LoopbackHTTPS() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
    SSL_CTX_free(context_);
  }

  bool ready() const { return ready_; }
  // The trust anchor a client needs: the server's own certificate.
  const std::string& certificateFile() const { return certificate_; }
  std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }
  std::vector<std::string> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  void serve() {
    // A client that gives up (a cancelled fetch) closes its end first; the closing TLS alert
    // written to it then must fail with EPIPE, not end the test program with SIGPIPE.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    while (!stopping_) {
      pollfd waiting{listener_, POLLIN, 0};
      if (::poll(&waiting, 1, 50) <= 0) continue;
      const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) continue;
      SSL* tls = SSL_new(context_);
      SSL_set_fd(tls, connection);
      if (SSL_accept(tls) == 1) answer(tls);
      SSL_shutdown(tls);
      SSL_free(tls);
      ::close(connection);
    }
  }

  void answer(SSL* tls) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      const int n = SSL_read(tls, buffer, sizeof buffer);
      if (n <= 0) return;
      request.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(path);
    }
    const auto found = answers_.find(path);
    if (found != answers_.end() && found->second.hangs) {
      while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      return;
    }
    if (found != answers_.end() && !found->second.location.empty()) {
      const std::string reply = "HTTP/1.1 302 Found\r\nLocation: " + found->second.location +
                                "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      SSL_write(tls, reply.data(), static_cast<int>(reply.size()));
      return;
    }
    const std::string body = found == answers_.end() ? "not here" : found->second.body;
    const std::string reply = std::string(found == answers_.end() ? "HTTP/1.1 404 Not Found" : "HTTP/1.1 200 OK") +
                              "\r\nContent-Type: " + (found == answers_.end() ? "text/plain" : found->second.contentType) +
                              "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    SSL_write(tls, reply.data(), static_cast<int>(reply.size()));
  }

  std::map<std::string, Answer> answers_;
  std::string certificate_;
  SSL_CTX* context_ = nullptr;
  int listener_ = -1;
  int port_ = 0;
  bool ready_ = false;
  std::atomic<bool> stopping_ = false;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
};

}  // namespace vb::testing

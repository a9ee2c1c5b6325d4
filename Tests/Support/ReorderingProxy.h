#pragma once
// A relay on 127.0.0.1 in front of a real IMAP server (plain connections): it answers each
// body fetch (UID FETCH … BODY.PEEK[]) with the server's FETCH responses last-first, as
// IMAP allows, and can cut the first connection after it passed on a number of them, as a
// server or a network that drops mid-batch does. Every later connection is relayed whole,
// still last-first.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vb::testing {

class ReorderingProxy {
 public:
  // `cutAfter`: how many FETCH responses the first connection carries before it is cut
  // (0: never cut).
  ReorderingProxy(std::uint16_t serverPort, int cutAfter) : serverPort_(serverPort), cutAfter_(cutAfter) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 8);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { accept(); });
  }
  ~ReorderingProxy() {
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    acceptor_.join();
    std::lock_guard lock(mutex_);
    for (std::thread& relay : relays_) relay.join();
  }
  ReorderingProxy(const ReorderingProxy&) = delete;
  ReorderingProxy& operator=(const ReorderingProxy&) = delete;

  std::uint16_t port() const { return port_; }
  // Whether the first connection was cut.
  bool cut() const { return cut_; }

 private:
  void accept() {
    for (bool first = true; !stopping_; first = false) {
      const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) return;
      std::lock_guard lock(mutex_);
      relays_.emplace_back([this, client, first] { relay(client, first ? cutAfter_ : 0); });
    }
  }

  // The length of the first whole response in `buffer` (its literals included), if any.
  static std::optional<std::size_t> wholeResponse(const std::string& buffer) {
    for (std::size_t at = 0;;) {
      const std::size_t end = buffer.find("\r\n", at);
      if (end == std::string::npos) return std::nullopt;
      const std::size_t open = buffer.rfind('{', end);
      if (end == 0 || buffer[end - 1] != '}' || open == std::string::npos || open < at) return end + 2;
      const std::size_t literal = std::stoull(buffer.substr(open + 1, end - open - 1));
      at = end + 2 + literal;
      if (buffer.size() < at) return std::nullopt;
    }
  }

  static bool sendAll(int fd, const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
      const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }

  void relay(int client, int cutAfter) {
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(serverPort_);
    if (::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      std::string fromClient, fromServer;
      std::string bodyFetchTag;             // the tag of the body fetch under way
      std::vector<std::string> held;        // its FETCH responses, held until it completes
      int passed = 0;
      bool open = true;
      while (open && !stopping_) {
        pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        if (::poll(fds, 2, 200) <= 0) continue;
        char chunk[65536];
        if (fds[0].revents) {
          const ssize_t n = ::recv(client, chunk, sizeof chunk, 0);
          if (n <= 0 || !sendAll(server, std::string(chunk, static_cast<std::size_t>(n)))) break;
          fromClient.append(chunk, static_cast<std::size_t>(n));
          for (std::size_t end; (end = fromClient.find("\r\n")) != std::string::npos; fromClient.erase(0, end + 2)) {
            const std::string line = fromClient.substr(0, end);
            if (line.find(" UID FETCH ") != std::string::npos && line.find("BODY.PEEK[]") != std::string::npos)
              bodyFetchTag = line.substr(0, line.find(' '));
          }
        }
        if (fds[1].revents) {
          const ssize_t n = ::recv(server, chunk, sizeof chunk, 0);
          if (n <= 0) break;
          fromServer.append(chunk, static_cast<std::size_t>(n));
          while (open) {
            const std::optional<std::size_t> length = wholeResponse(fromServer);
            if (!length) break;
            std::string response = fromServer.substr(0, *length);
            fromServer.erase(0, *length);
            if (!bodyFetchTag.empty() && response.starts_with("* ") && response.find(" FETCH ") != std::string::npos) {
              held.push_back(std::move(response));
              continue;
            }
            if (!bodyFetchTag.empty() && response.starts_with(bodyFetchTag + " ")) {
              bodyFetchTag.clear();
              for (auto it = held.rbegin(); open && it != held.rend(); ++it) {
                open = sendAll(client, *it);
                if (cutAfter > 0 && ++passed == cutAfter) {
                  cut_ = true;
                  open = false;
                }
              }
              held.clear();
              if (!open) break;
            }
            open = sendAll(client, response);
          }
        }
      }
    }
    ::shutdown(client, SHUT_RDWR);
    ::close(client);
    ::close(server);
  }

  std::uint16_t serverPort_;
  int cutAfter_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> cut_{false};
  std::mutex mutex_;
  std::vector<std::thread> relays_;
  std::thread acceptor_;
};

}  // namespace vb::testing

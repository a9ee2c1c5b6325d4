#pragma once
// A relay on 127.0.0.1 in front of a real IMAP server (plain connections) that ends the
// session, on both sides, whenever the client sends a given text: an APPEND of the one
// message holding it is cut each time, on every connection, as a destination does that
// cannot take that message. Everything else is relayed unchanged.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vb::testing {

class DroppingProxy {
 public:
  DroppingProxy(std::uint16_t serverPort, std::string dropOn) : serverPort_(serverPort), dropOn_(std::move(dropOn)) {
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
  ~DroppingProxy() {
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    acceptor_.join();
    std::lock_guard lock(mutex_);
    for (std::thread& relay : relays_) relay.join();
  }
  DroppingProxy(const DroppingProxy&) = delete;
  DroppingProxy& operator=(const DroppingProxy&) = delete;

  std::uint16_t port() const { return port_; }
  // How many sessions were ended over the text.
  int drops() const { return drops_; }

 private:
  void accept() {
    while (!stopping_) {
      const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) return;
      std::lock_guard lock(mutex_);
      relays_.emplace_back([this, client] { relay(client); });
    }
  }

  static bool sendAll(int fd, const char* bytes, std::size_t size) {
    for (std::size_t sent = 0; sent < size;) {
      const ssize_t n = ::send(fd, bytes + sent, size - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }

  void relay(int client) {
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(serverPort_);
    if (::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      // The client's latest bytes, enough to find the text across two reads.
      std::string tail;
      while (!stopping_) {
        pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        if (::poll(fds, 2, 200) <= 0) continue;
        char chunk[65536];
        if (fds[0].revents) {
          const ssize_t n = ::recv(client, chunk, sizeof chunk, 0);
          if (n <= 0) break;
          tail.append(chunk, static_cast<std::size_t>(n));
          if (tail.find(dropOn_) != std::string::npos) {
            ++drops_;
            break;
          }
          if (tail.size() > dropOn_.size()) tail.erase(0, tail.size() - dropOn_.size());
          if (!sendAll(server, chunk, static_cast<std::size_t>(n))) break;
        }
        if (fds[1].revents) {
          const ssize_t n = ::recv(server, chunk, sizeof chunk, 0);
          if (n <= 0 || !sendAll(client, chunk, static_cast<std::size_t>(n))) break;
        }
      }
    }
    ::shutdown(client, SHUT_RDWR);
    ::close(client);
    ::close(server);
  }

  std::uint16_t serverPort_;
  std::string dropOn_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::thread acceptor_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> drops_{0};
  std::mutex mutex_;
  std::vector<std::thread> relays_;
};

}  // namespace vb::testing

#pragma once
// A Dovecot of one test's own, on the shared instance's users and mail but listening on a
// port of its own, so that the test can stop and start it without disturbing any other.
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "IMAPKitTests/DovecotSupport.h"

namespace vb::collectiontest {

class PrivateDovecot {
 public:
  // Writes the configuration under `folder`: the shared TLS instance's, with its own
  // run, state and log places, implicit TLS on a free port and no other listener.
  PrivateDovecot(const testing::Dovecot& shared, const std::filesystem::path& folder) : folder_(folder) {
    port_ = freePort();
    std::ifstream in(shared.endpoints.at("config"));
    std::ostringstream out;
    std::string listener;
    for (std::string line; std::getline(in, line);) {
      const std::string trimmed = line.substr(std::min(line.size(), line.find_first_not_of(' ')));
      if (trimmed.starts_with("inet_listener ")) listener = trimmed;
      if (trimmed.starts_with("base_dir ="))
        line = "base_dir = " + (folder / "run").string();
      else if (trimmed.starts_with("state_dir ="))
        line = "state_dir = " + (folder / "state").string();
      else if (trimmed.starts_with("log_path ="))
        line = "log_path = " + (folder / "dovecot.log").string();
      else if (trimmed.starts_with("port ="))
        line = "port = " + std::to_string(listener.starts_with("inet_listener imaps") ? port_ : 0);
      out << line << '\n';
    }
    std::filesystem::create_directories(folder / "state");
    std::ofstream(folder / "dovecot.conf") << out.str();
  }
  ~PrivateDovecot() { stop(); }
  PrivateDovecot(const PrivateDovecot&) = delete;
  PrivateDovecot& operator=(const PrivateDovecot&) = delete;

  std::uint16_t port() const { return port_; }

  // Returns once the port accepts connections; false when it never did.
  bool start() {
    const std::string config = (folder_ / "dovecot.conf").string();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setpgid(0, 0);  // its IMAP processes with it, so that stop() reaches them all
      ::execl("/usr/sbin/dovecot", "dovecot", "-F", "-c", config.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    for (int i = 0; i < 200; ++i) {
      if (accepts()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // The master and every IMAP process it started: each open session is cut off, as when
  // the service is stopped.
  void stop() {
    if (pid_ <= 0) return;
    ::kill(-pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  static std::uint16_t freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
  }
  bool accepts() const {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port_);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
  }

  std::filesystem::path folder_;
  std::uint16_t port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace vb::collectiontest

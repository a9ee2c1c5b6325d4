#pragma once
// Helpers of the sign-in tests: the fake OAuth server (Tests/Integration/oauth-server.py)
// started by the test itself, a small HTTP client that plays the browser, and raw
// socket exchanges for the loopback receiver.
#include <arpa/inet.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "MailCore/URLParts.h"

extern char** environ;

namespace vb::testing {

// The fake authorisation and token server, alive as long as this object.
class FakeOAuthServer {
 public:
  static constexpr const char* clientID = "vb-test-client";

  FakeOAuthServer() {
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string log = std::string(VB_BUILD_DIR) + "/oauth-server.log";
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    std::string script = std::string(VB_FIXTURES_DIR) + "/../Integration/oauth-server.py";
    // The system's interpreter directly: version-manager shims on PATH cost seconds a start.
    std::string python = ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    std::string client = clientID;
    char* argv[] = {python.data(), script.data(), client.data(), nullptr};
    if (::posix_spawnp(&pid_, python.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    FILE* in = ::fdopen(out[0], "r");
    char line[32] = {};
    if (in && std::fgets(line, sizeof line, in)) port_ = std::atoi(line);
    if (in) std::fclose(in);
  }
  ~FakeOAuthServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  FakeOAuthServer(const FakeOAuthServer&) = delete;
  FakeOAuthServer& operator=(const FakeOAuthServer&) = delete;

  bool running() const { return port_ > 0; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  pid_t pid_ = 0;
  int port_ = 0;
};

struct HTTPReply {
  long status = 0;
  std::string location;
  std::string body;
};

// One GET without following redirects.
inline HTTPReply httpGet(const std::string& url) {
  HTTPReply reply;
  CURL* h = curl_easy_init();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(h, CURLOPT_TIMEOUT, 10L);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, +[](char* d, std::size_t s, std::size_t n, void* u) {
    static_cast<std::string*>(u)->append(d, s * n);
    return s * n;
  });
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &reply.body);
  if (curl_easy_perform(h) == CURLE_OK) {
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply.status);
    char* location = nullptr;
    curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location);
    if (location) reply.location = location;
  }
  curl_easy_cleanup(h);
  return reply;
}

// Plays the user's browser: opens the authorisation address on the fake server and
// follows its redirect to the loopback receiver; `then` runs afterwards on the same
// thread (a further request of the page, a cancellation).
struct Browser {
  std::thread thread;
  std::string redirectURI;  // the receiver's, read from the authorisation address
  HTTPReply authorisation, landing;
  std::function<void(Browser&)> then;
  bool opened = false;

  void open(const std::string& url) {
    opened = true;
    std::string query = url.substr(url.find("redirect_uri=") + 13);
    redirectURI = url::percentDecoded(query.substr(0, query.find('&'))).value_or("");
    thread = std::thread([this, url] {
      authorisation = httpGet(url);
      if (!authorisation.location.empty()) landing = httpGet(authorisation.location);
      if (then) then(*this);
    });
  }
  ~Browser() {
    if (thread.joinable()) thread.join();
  }
};

// Sends `request` on a fresh connection to 127.0.0.1:port (optionally closing the
// sending side), and returns everything the peer answers until it closes; an empty
// text when the connection was refused.
inline std::string converse(std::uint16_t port, const std::string& request, bool closeSending = false,
                            std::chrono::milliseconds pauseBefore = {}) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return {};
  }
  if (pauseBefore.count()) ::usleep(static_cast<useconds_t>(pauseBefore.count() * 1000));
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  if (closeSending) ::shutdown(fd, SHUT_WR);
  std::string answer;
  char buffer[4096];
  pollfd p{fd, POLLIN, 0};
  while (::poll(&p, 1, 10'000) > 0) {
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return answer;
}

inline std::string getRequest(std::uint16_t port, const std::string& target) {
  return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
}

// The status line of an answer ("HTTP/1.1 200 OK").
inline std::string statusLine(const std::string& answer) { return answer.substr(0, answer.find("\r\n")); }
inline std::string bodyOf(const std::string& answer) {
  auto at = answer.find("\r\n\r\n");
  return at == std::string::npos ? std::string() : answer.substr(at + 4);
}

}  // namespace vb::testing

#pragma once
// Reaching the throw-away Dovecot that Tests/Integration/start-dovecot.sh starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace vb::testing {

struct Dovecot {
  std::map<std::string, std::string> endpoints;

  std::uint16_t port(const std::string& name) const {
    return static_cast<std::uint16_t>(std::stoi(endpoints.at(name)));
  }
  // Runs doveadm against the TLS instance's configuration; returns its exit status.
  int doveadm(const std::string& arguments) const {
    std::string command = endpoints.at("doveadm") + " -c " + endpoints.at("config") + " " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str());
  }
  // Cuts every session of `user` and returns once the server has ended them, so that the
  // client's next command meets a closed connection rather than racing the kick.
  bool kick(const std::string& user) const {
    if (doveadm("kick " + user) != 0) return false;
    const std::string who = endpoints.at("doveadm") + " -c " + endpoints.at("config") + " who " + user + " 2>/dev/null";
    for (int attempt = 0; attempt < 200; ++attempt) {
      bool signedIn = false;
      if (FILE* out = ::popen(who.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, out))
          if (std::string(line).rfind(user + " ", 0) == 0) signedIn = true;
        ::pclose(out);
      }
      if (!signedIn) return true;
      ::usleep(50'000);
    }
    return false;
  }

  static std::optional<Dovecot> find() {
    const char* services = std::getenv("VB_TEST_SERVICES_DIR");
    if (!services || !*services) return std::nullopt;
    std::ifstream in(std::filesystem::path(services) / "dovecot" / "endpoints");
    if (!in) return std::nullopt;
    Dovecot d;
    for (std::string line; std::getline(in, line);) {
      auto eq = line.find('=');
      if (eq != std::string::npos) d.endpoints[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return d;
  }
};

// For a fixture's SetUp: the Dovecot of scripts/test into `into`. Missing, it fails the test
// inside scripts/test and skips it outside; the caller returns when the test is skipped or failed.
inline void findDovecot(Dovecot& into) {
  auto found = Dovecot::find();
  if (!found) {
    if (std::getenv("VB_IN_TEST_SCRIPT")) FAIL() << "Dovecot was not started by scripts/test";
    GTEST_SKIP() << "Dovecot tests run under scripts/test (Tests/Integration/start-dovecot.sh)";
  }
  into = *found;
}

// A mailbox name no other test process uses.
inline std::string uniqueMailbox(const std::string& stem) {
  return stem + "-" + std::to_string(::getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

}  // namespace vb::testing


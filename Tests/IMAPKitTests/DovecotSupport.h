#pragma once
// Reaching the throw-away Dovecot that Tests/Integration/start-dovecot.sh starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

  // Renames the message file of `user` that holds `text` so that its name gives half its
  // size (",S=<n>"), as files copied or edited by hand end up: Dovecot then ends the session
  // each time that message's body is fetched ("Cached message size smaller than expected").
  // The file holds the message with bare LF line ends, so `text` is best one line. The
  // server takes the renamed file for a new message, with a new UID, when it next looks at
  // the folder. True when one file was renamed.
  bool giveWrongSize(const std::string& user, const std::string& text) const {
    namespace fs = std::filesystem;
    const fs::path maildir = fs::path(endpoints.at("ca")).parent_path() / "mail" / user / "Maildir";
    for (const auto& entry : fs::recursive_directory_iterator(maildir)) {
      const std::string parent = entry.path().parent_path().filename().string();
      if (!entry.is_regular_file() || (parent != "cur" && parent != "new")) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (content.find(text) == std::string::npos) continue;
      const std::string name = entry.path().filename().string();
      const std::size_t at = name.find(",S=");
      if (at == std::string::npos) return false;
      const std::size_t end = name.find_first_not_of("0123456789", at + 3);
      const std::string digits = name.substr(at + 3, end == std::string::npos ? std::string::npos : end - at - 3);
      const std::string renamed = name.substr(0, at + 3) + std::to_string(std::stoull(digits) / 2) +
                                  (end == std::string::npos ? "" : name.substr(end));
      fs::rename(entry.path(), entry.path().parent_path() / renamed);
      return true;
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


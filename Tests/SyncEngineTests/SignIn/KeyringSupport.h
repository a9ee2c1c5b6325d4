#pragma once
// Reaching the throw-away Secret Service instances that Tests/Integration/start-keyring.sh
// starts: "open" (an unlocked login keyring) and "locked" (a locked one holding the item
// server "locked.example", account "alice").
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "Support/RunCommand.h"

namespace vb::testing {

struct Keyrings {
  std::map<std::string, std::string> buses;

  static std::optional<Keyrings> find() {
    const char* services = std::getenv("VB_TEST_SERVICES_DIR");
    if (!services || !*services) return std::nullopt;
    std::ifstream in(std::filesystem::path(services) / "keyring" / "buses");
    if (!in) return std::nullopt;
    Keyrings k;
    for (std::string line; std::getline(in, line);) {
      auto eq = line.find('=');
      if (eq != std::string::npos) k.buses[line.substr(0, eq)] = line.substr(eq + 1);
    }
    if (!k.buses.count("open") || !k.buses.count("locked")) return std::nullopt;
    return k;
  }
};

// libsecret talks to the session bus, which GLib connects to once per process; the
// test process uses the "open" keyring. A test that needs another bus runs itself again
// in a child process with that bus (see runOnBus).
constexpr const char* kChildBusVariable = "VB_SIGNIN_TEST_CHILD";

inline void useSessionBus(const std::string& address) {
  ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
}

// Runs the current test again in a child process whose session bus is `address`; the
// child sees kChildBusVariable set. Returns the child's exit status; its output goes to
// `output`.
inline int runOnBus(const std::string& address, std::string& output) {
  auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string self = std::filesystem::read_symlink("/proc/self/exe");
  std::string command = std::string(kChildBusVariable) + "=1 DBUS_SESSION_BUS_ADDRESS='" + address + "' '" + self +
                        "' --gtest_filter='" + info->test_suite_name() + "." + info->name() + "' 2>&1";
  return runCommand(command, &output);
}

// Skips the test outside scripts/test, fails it there when the keyrings are missing.
#define VB_REQUIRE_KEYRINGS(keyrings)                                                           \
  do {                                                                                          \
    auto found_ = ::vb::testing::Keyrings::find();                                              \
    if (!found_) {                                                                              \
      if (std::getenv("VB_IN_TEST_SCRIPT")) FAIL() << "the keyrings were not started by scripts/test"; \
      GTEST_SKIP() << "keyring tests run under scripts/test (Tests/Integration/start-keyring.sh)"; \
    }                                                                                           \
    keyrings = *found_;                                                                         \
    if (!std::getenv(::vb::testing::kChildBusVariable)) ::vb::testing::useSessionBus(keyrings.buses["open"]); \
  } while (0)

// An account name no other test process uses, so tests can share one keyring.
inline std::string uniqueAccount(const std::string& stem) {
  return stem + "-" + std::to_string(::getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name() + "@example.org";
}

}  // namespace vb::testing

// For a test that reads the "open" keyring through libsecret, which keeps the first session
// bus it meets: in the test process the test runs again in a child on that keyring's bus and
// returns with the child's outcome; in the child it goes on. The test process keeps its own
// session bus for its other tests.
#define VB_RUN_ON_OPEN_KEYRING()                                                               \
  do {                                                                                         \
    const char* testBus_ = std::getenv("DBUS_SESSION_BUS_ADDRESS");                            \
    const std::string ownBus_ = testBus_ ? testBus_ : "";                                      \
    ::vb::testing::Keyrings keyrings_;                                                         \
    VB_REQUIRE_KEYRINGS(keyrings_);                                                            \
    if (!std::getenv(::vb::testing::kChildBusVariable)) {                                      \
      ::vb::testing::useSessionBus(ownBus_);                                                   \
      std::string output_;                                                                     \
      EXPECT_EQ(::vb::testing::runOnBus(keyrings_.buses["open"], output_), 0) << output_;      \
      return;                                                                                  \
    }                                                                                          \
  } while (0)

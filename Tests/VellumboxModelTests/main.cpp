// The window model's tests share one QCoreApplication and run on a private session bus.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "VellumboxModelTests/ChildProcess.h"

namespace {

constexpr const char* privateBusVariable = "VB_MODEL_TESTS_PRIVATE_BUS";

bool listingOnly(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // No archive made here asks a time-stamp authority on the network.
  setenv("VELLUMBOX_NO_TIMESTAMP", "1", 1);
  if (!listingOnly(argc, argv) && std::getenv(privateBusVariable) == nullptr) {
    setenv(privateBusVariable, "1", 1);
    std::vector<char*> command{const_cast<char*>("dbus-run-session"), const_cast<char*>("--")};
    for (int i = 0; i < argc; ++i) command.push_back(argv[i]);
    command.push_back(nullptr);
    execvp(command[0], command.data());
    std::perror("dbus-run-session");
    return 2;
  }
  if (const std::optional<int> status = vb::testing::runChildMode(argc, argv)) return *status;
  testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}

// GLib keeps data of its own for each thread that talked to the Secret Service (the
// window's worker threads) until the process ends, and fontconfig keeps its font lists
// for the life of the process (every run that typesets a PDF).
extern "C" const char* __lsan_default_suppressions() { return "leak:libglib-2.0.so\nleak:libfontconfig.so\n"; }

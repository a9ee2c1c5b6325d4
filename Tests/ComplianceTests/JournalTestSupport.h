#pragma once
// Scratch folders, services and commands for the journal and seal tests.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "Support/ScratchFolder.h"

namespace vb::testing {

// The folder of the integration services, or none when the tests run by hand.
inline std::optional<std::filesystem::path> servicesFolder(const std::string& name) {
  const char* dir = std::getenv("VB_TEST_SERVICES_DIR");
  if (!dir || !*dir) return std::nullopt;
  auto folder = std::filesystem::path(dir) / name;
  if (!std::filesystem::exists(folder / "port")) return std::nullopt;
  return folder;
}

inline bool inTestScript() { return std::getenv("VB_IN_TEST_SCRIPT") != nullptr; }

// Runs a shell command line; returns its exit status and collects its stdout.
inline int runCommand(const std::string& command, std::string* output = nullptr) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return -1;
  std::string out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  int status = ::pclose(pipe);
  if (output) *output = out;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace vb::testing

#pragma once
// Scratch folders, services and commands for the journal and seal tests.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "Support/RunCommand.h"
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

}  // namespace vb::testing

#pragma once
// Scratch folders and walk helpers shared by the reader tests.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MailFormats/Import/MessageImporter.h"
#include "Support/ScratchFolder.h"

namespace vb::testing {

inline std::filesystem::path importFixture(const std::string& name) {
  return std::filesystem::path(VB_FIXTURES_DIR) / "import" / name;
}

struct WalkResult {
  std::vector<SourceMessage> messages;
  std::vector<std::string> unreadable;
};

// Walks with unreadable reports; stops after `limit` messages when limit > 0.
inline WalkResult walk(const MessageImporter& importer, std::size_t limit = 0) {
  WalkResult result;
  importer.forEachMessage(
      [&](SourceMessage&& m) {
        result.messages.push_back(std::move(m));
        return limit == 0 || result.messages.size() < limit;
      },
      [&](const std::string& text) { result.unreadable.push_back(text); });
  return result;
}

}  // namespace vb::testing

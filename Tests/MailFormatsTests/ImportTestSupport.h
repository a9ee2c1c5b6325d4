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

namespace vb::testing {

inline std::filesystem::path importFixture(const std::string& name) {
  return std::filesystem::path(VB_FIXTURES_DIR) / "import" / name;
}

// A folder under the temp directory, removed with everything in it at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("vb-import-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
             std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& relative) const { return path_ / relative; }

  std::filesystem::path write(const std::string& relative, const std::string& bytes) const {
    auto p = path_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }

 private:
  std::filesystem::path path_;
};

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

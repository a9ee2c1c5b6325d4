#pragma once
// Scratch folders for the journal and seal tests. Seal files may carry the immutable
// flag (the tests run as root on file systems that honour it), so removal clears it.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace vb::testing {

inline void clearImmutableFlags(const std::filesystem::path& root) {
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL)) {
      flags &= ~FS_IMMUTABLE_FL;
      ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    ::close(fd);
  }
}

struct ScratchFolder {
  std::filesystem::path path;
  explicit ScratchFolder(const std::string& topic) {
    static std::atomic<int> counter{0};
    path = std::filesystem::temp_directory_path() /
           ("vb-" + topic + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~ScratchFolder() {
    clearImmutableFlags(path);
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
};

inline std::string readText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void writeText(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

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

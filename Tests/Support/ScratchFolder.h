#pragma once
// Private scratch folders for tests and benchmarks, and their complete removal. Archives
// made in them hold seal files and sealed packs with the immutable flag (the tests run as
// root on file systems that honour it), which stops a plain recursive removal halfway.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace vb::testing {

// Creates "<prefix>-XXXXXX" in the temporary directory, readable by its owner only, so that
// keys written into it stay private and a leftover is recognisable. Throws
// std::system_error when the folder cannot be made.
inline std::filesystem::path makePrivateFolder(const std::string& prefix) {
  std::string name = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (::mkdtemp(name.data()) == nullptr)
    throw std::system_error(errno, std::generic_category(), "cannot create a scratch folder " + name);
  return name;
}

// Clears the immutable flag on the regular files under `root` that carry it, and only there:
// the walk follows no symbolic link, so nothing outside `root` is touched. Returns the files
// whose flag stayed set, each with the reason.
inline std::vector<std::string> clearImmutableFlags(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::vector<std::string> problems;
  std::error_code ec, statusError;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->symlink_status(statusError).type() != fs::file_type::regular) continue;
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL)) {
      flags &= ~FS_IMMUTABLE_FL;
      if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)
        problems.push_back(it->path().string() + ": cannot clear the immutable flag: " + std::strerror(errno));
    }
    ::close(fd);
  }
  return problems;
}

// Removes `root`, a folder this process made, with everything in it, immutable files
// included. Returns what stayed behind and why (empty when everything is gone).
inline std::vector<std::string> removeScratchTree(const std::filesystem::path& root) {
  std::vector<std::string> problems = clearImmutableFlags(root);
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  if (ec) problems.push_back(root.string() + ": " + ec.message());
  return problems;
}

class ScratchFolder {
 public:
  // `topic` only makes the folder name readable when a test leaves something behind.
  explicit ScratchFolder(const std::string& topic = "test") : path_(makePrivateFolder("vellumbox-" + topic)) {}
  ~ScratchFolder() {
    for (const std::string& problem : removeScratchTree(path_))
      std::cerr << "scratch folder left behind: " << problem << "\n";
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path file(const std::string& relative) const { return path_ / relative; }
  std::filesystem::path operator/(const std::string& relative) const { return path_ / relative; }

  // Writes `bytes` to a file inside the folder, creating folders on the way; returns its path.
  std::filesystem::path write(const std::string& relative, const std::string& bytes) const {
    auto p = path_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }

 private:
  std::filesystem::path path_;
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

}  // namespace vb::testing

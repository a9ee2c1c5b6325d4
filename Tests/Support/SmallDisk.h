#pragma once
// A 16 MB tmpfs mounted on a folder for the length of a test, to run out of space for
// real; unmounted again when it goes. Mounting needs root: mounted() says whether it worked.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace vb::testing {

class SmallDisk {
 public:
  explicit SmallDisk(std::filesystem::path at) : at_(std::move(at)) {
    std::filesystem::create_directories(at_);
    mounted_ = ::geteuid() == 0 && ::mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=16m") == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::filesystem::path& path() const { return at_; }

  // Fills what is left with a file, then gives `spare` bytes of it back.
  void fill(off_t spare = 0) const {
    const int fd = ::open((at_ / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const std::string block(65536, 'x');
    off_t written = 0;
    for (ssize_t n; (n = ::write(fd, block.data(), block.size())) > 0;) written += n;
    for (ssize_t n; (n = ::write(fd, block.data(), 1)) > 0;) written += n;
    if (spare > 0) [[maybe_unused]] int ignored = ::ftruncate(fd, written > spare ? written - spare : 0);
    ::close(fd);
  }

 private:
  std::filesystem::path at_;
  bool mounted_ = false;
};

}  // namespace vb::testing

#pragma once
// What the fuzz targets share. A target is one file under Targets/ that defines the
// entry point below and hands the bytes to one reader of untrusted input. It catches
// only the errors the reader documents: anything else escaping, a crash, a hang or a
// sanitizer report is a fault to mend.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace vb::fuzz {

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The input up to its first line feed (a setting such as a charset label) and the rest;
// without a line feed the whole input is the rest.
inline std::pair<std::string_view, std::string_view> splitFirstLine(std::string_view input) {
  const std::size_t end = input.find('\n');
  if (end == std::string_view::npos) return {{}, input};
  return {input.substr(0, end), input.substr(end + 1)};
}

// The input as a file, for readers that open a path: an anonymous memory file reached
// through /proc/self/fd, gone with this object. Nothing touches the disk, so libFuzzer's
// many runs per second cost no file-system work.
class MemoryFile {
 public:
  explicit MemoryFile(std::string_view bytes) : fd_(::memfd_create("fuzz-input", MFD_CLOEXEC)) {
    for (std::size_t done = 0; fd_ >= 0 && done < bytes.size();) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n <= 0) __builtin_trap();
      done += static_cast<std::size_t>(n);
    }
    if (fd_ < 0) __builtin_trap();
  }
  ~MemoryFile() { ::close(fd_); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

 private:
  int fd_;
};

}  // namespace vb::fuzz

#pragma once
// A new file written as a stream: created with O_EXCL (a file of the same name, an
// earlier export's or a planted link, is never replaced or followed), buffered, and
// synchronised when it is closed.
#include <filesystem>
#include <string>

#include "Foundation/Bytes.h"
#include "Foundation/FileIO.h"

namespace vb {

class ExclusiveFile {
 public:
  // Throws fileio::IOError when the file exists or cannot be created.
  explicit ExclusiveFile(std::filesystem::path path);
  // Closes without reporting: a caller that needs to know calls close().
  ~ExclusiveFile();
  ExclusiveFile(const ExclusiveFile&) = delete;
  ExclusiveFile& operator=(const ExclusiveFile&) = delete;

  // Throws fileio::IOError when the buffer cannot be written.
  void write(ByteView bytes);
  // Writes what is buffered, synchronises and closes. Throws fileio::IOError.
  void close();

  const std::filesystem::path& path() const { return path_; }

  // A whole file copied into a new one. Throws fileio::IOError.
  static void copy(const std::filesystem::path& from, const std::filesystem::path& to);

 private:
  void flush();

  static constexpr std::size_t bufferLimit = 1 << 16;
  std::filesystem::path path_;
  fileio::FileDescriptor fd_;
  Bytes buffer_;
};

}  // namespace vb

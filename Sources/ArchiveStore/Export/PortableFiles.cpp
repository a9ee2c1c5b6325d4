/*
 * Creates files that did not exist before, removing them again when writing fails, and flushes the
 * file system once for all of them.
 */
#include "ArchiveStore/Export/PortableFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Foundation/FileIO.h"

namespace vb::portablefiles {

void createNew(const std::filesystem::path& path, ByteView bytes) {
  fileio::FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                                   fileio::privateFileMode));
  if (!fd) {
    // Saved first, because building the message may change errno.
    const int error = errno;
    throw fileio::IOError("cannot create " + path.string() + ": " + std::strerror(error), error);
  }
  try {
    fileio::writeAll(fd.get(), bytes, path.string());
  } catch (...) {
    // Closed before the name is removed; the exception then goes on to the caller.
    fd.reset();
    ::unlink(path.c_str());
    throw;
  }
  // Closed by hand because some file systems report a failed write only at close.
  if (::close(fd.release()) != 0) {
    const int error = errno;
    ::unlink(path.c_str());
    throw fileio::IOError("cannot write " + path.string() + ": " + std::strerror(error), error);
  }
}

void synchronize(const std::filesystem::path& folder) {
  fileio::FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd || ::syncfs(fd.get()) != 0) {
    const int error = errno;
    throw fileio::IOError("cannot synchronise " + folder.string() + ": " + std::strerror(error), error);
  }
}

}  // namespace vb::portablefiles

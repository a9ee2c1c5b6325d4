/*
 * Streams bytes into a newly created file through a memory buffer. write() gathers bytes and
 * flush() hands them to the descriptor once bufferLimit is reached; close() flushes the rest,
 * synchronises and releases the descriptor, whose absence then marks the object as closed. copy()
 * runs a whole file through the same path.
 */
#include "ArchiveStore/Export/ExclusiveFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vb {

ExclusiveFile::ExclusiveFile(std::filesystem::path path) : path_(std::move(path)) {
  fd_.reset(::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, fileio::privateFileMode));
  if (!fd_) throw fileio::IOError("cannot create " + path_.string() + ": " + std::strerror(errno));
}

ExclusiveFile::~ExclusiveFile() {
  try {
    if (fd_) flush();
  } catch (const fileio::IOError&) {
    // Only close() reports; an abandoned file keeps what reached it.
  }
}

void ExclusiveFile::write(ByteView bytes) {
  if (!fd_) throw fileio::IOError("cannot write " + path_.string() + ": it is closed");
  buffer_.append(bytes);
  if (buffer_.size() >= bufferLimit) flush();
}

void ExclusiveFile::flush() {
  if (buffer_.empty()) return;
  // The buffer is emptied before the write, so bytes whose write failed are not sent again by a
  // later close() or the destructor.
  Bytes pending;
  pending.swap(buffer_);
  fileio::writeAll(fd_.get(), pending, path_.string());
}

void ExclusiveFile::close() {
  if (!fd_) return;
  flush();
  if (::fsync(fd_.get()) != 0) throw fileio::IOError("cannot synchronise " + path_.string() + ": " + std::strerror(errno));
  fd_.reset();
}

void ExclusiveFile::copy(const std::filesystem::path& from, const std::filesystem::path& to) {
  fileio::FileDescriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!in) throw fileio::IOError("cannot open " + from.string() + ": " + std::strerror(errno));
  ExclusiveFile out(to);
  char chunk[1 << 16];
  for (;;) {
    ssize_t n = ::read(in.get(), chunk, sizeof chunk);
    // A signal can interrupt the read before any byte arrives; that is a retry, not a failure.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw fileio::IOError("cannot read " + from.string() + ": " + std::strerror(errno));
    if (n == 0) break;
    out.write(ByteView(chunk, static_cast<std::size_t>(n)));
  }
  out.close();
}

}  // namespace vb

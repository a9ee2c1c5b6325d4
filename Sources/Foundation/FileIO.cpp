#include "Foundation/FileIO.h"
#include "Foundation/TemporaryFolder.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <random>

namespace vb::fileio {

namespace {

thread_local std::uint64_t threadBytesRead = 0;

IOError failure(const std::string& what, int error) { return IOError(what + ": " + std::strerror(error), error); }

// The file's name and ".tmp-" with 16 hexadecimal digits. A name too long to take the
// suffix within the 255 bytes a file name may have is shortened first (never inside a
// UTF-8 sequence), so that every name a file can have can also be written through a
// temporary one.
std::filesystem::path temporarySibling(const std::filesystem::path& path) {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  char suffix[32];
  const int length = std::snprintf(suffix, sizeof suffix, ".tmp-%016llx", static_cast<unsigned long long>(rng()));
  constexpr std::size_t nameMax = 255;
  std::string name = path.filename().string();
  const std::size_t room = nameMax - static_cast<std::size_t>(length);
  if (name.size() > room) {
    std::size_t end = room;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    name.resize(end);
  }
  return path.parent_path() / (name + suffix);
}

bool isTemporaryName(const std::string& name) {
  const std::size_t at = name.rfind(".tmp-");
  if (at == std::string::npos || at == 0 || name.size() - at != 5 + 16) return false;
  for (std::size_t i = at + 5; i < name.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

void overwriteWithZeros(const std::filesystem::path& path) {
  FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW));
  struct stat st {};
  if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  const std::string zeros(4096, '\0');
  for (off_t done = 0; done < st.st_size;) {
    const auto chunk = static_cast<std::size_t>(std::min<off_t>(st.st_size - done, 4096));
    if (::pwrite(fd.get(), zeros.data(), chunk, done) <= 0) return;
    done += static_cast<off_t>(chunk);
  }
  ::fsync(fd.get());
}

// Writes bytes to a new temporary file beside path and fsyncs it; returns its path.
std::filesystem::path writeTemporary(const std::filesystem::path& path, ByteView bytes, mode_t mode) {
  auto temp = temporarySibling(path);
  FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
  if (!fd) throw failure("cannot create " + path.string(), errno);
  try {
    writeAll(fd.get(), bytes, path.string());
    if (::fsync(fd.get()) != 0) throw failure("cannot write " + path.string(), errno);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  return temp;
}

IOError tooLarge(const std::filesystem::path& path, std::uint64_t maximumBytes) {
  return IOError(path.string() + " is larger than " + std::to_string(maximumBytes) + " bytes");
}

// The rest of an open file; throws IOError naming `path` when it fails or passes
// maximumBytes.
Bytes readToEnd(int fd, const std::filesystem::path& path, std::uint64_t maximumBytes) {
  Bytes out;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw failure("cannot read " + path.string(), errno);
    }
    if (n == 0) break;
    if (out.size() + static_cast<std::uint64_t>(n) > maximumBytes) throw tooLarge(path, maximumBytes);
    out.append(buffer, static_cast<std::size_t>(n));
    threadBytesRead += static_cast<std::uint64_t>(n);
  }
  return out;
}

}  // namespace

void removeWritePermission(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) == 0) ::fchmod(fd, st.st_mode & 07555);
}

IOError IOError::fromErrno(const std::string& what) { return failure(what, errno); }

IOError::Kind IOError::kindOf(int errorNumber) {
  switch (errorNumber) {
    case ENOSPC:
    case EDQUOT: return Kind::noSpace;
    case EACCES:
    case EPERM: return Kind::noPermission;
    case ENOENT: return Kind::notFound;
    case EROFS: return Kind::readOnlyFileSystem;
    default: return Kind::other;
  }
}

std::filesystem::path temporaryFolder() {
  std::error_code error;
  const std::filesystem::path base = std::filesystem::temp_directory_path(error);
  return error ? std::filesystem::path("/tmp") : base;
}

FileDescriptor createUnnamedPrivateFile(const std::string& purpose) {
  const std::filesystem::path base = temporaryFolder();
  std::string pattern = (base / ("vellumbox-" + purpose + "-XXXXXX")).string();
  // mkdtemp makes a new folder of its own (0700) or fails: never one somebody prepared.
  if (::mkdtemp(pattern.data()) == nullptr)
    throw IOError::fromErrno("cannot make a private temporary folder in " + base.string());
  const std::filesystem::path folder(pattern);
  const std::filesystem::path file = folder / "data";
  FileDescriptor fd(::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, privateFileMode));
  const int openError = errno;
  if (fd) ::unlink(file.c_str());
  ::rmdir(folder.c_str());
  if (!fd) {
    errno = openError;
    throw IOError::fromErrno("cannot make a private temporary file in " + base.string());
  }
  return fd;
}

FileDescriptor::~FileDescriptor() { reset(); }

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) reset(other.release());
  return *this;
}

void FileDescriptor::reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

void writeAll(int fd, ByteView bytes, const std::string& what) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw failure("cannot write " + what, errno);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

std::optional<Bytes> readFileIfExists(const std::filesystem::path& path) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) {
    if (errno == ENOENT) return std::nullopt;
    throw failure("cannot open " + path.string(), errno);
  }
  return readToEnd(fd.get(), path, std::numeric_limits<std::uint64_t>::max());
}

Bytes readRegularFile(const std::filesystem::path& path, std::uint64_t maximumBytes) {
  // Non-blocking, so that opening a pipe without a writer does not wait for one.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd) throw failure("cannot open " + path.string(), errno);
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) throw failure("cannot read " + path.string(), errno);
  if (!S_ISREG(status.st_mode)) throw IOError(path.string() + " is not a regular file");
  if (static_cast<std::uint64_t>(status.st_size) > maximumBytes) throw tooLarge(path, maximumBytes);
  // A file that grows while it is read is held to the same bound.
  return readToEnd(fd.get(), path, maximumBytes);
}

Bytes readAt(int fd, std::int64_t offset, std::size_t length, const std::string& what) {
  Bytes out(length, '\0');
  std::size_t done = 0;
  while (done < length) {
    ssize_t n = ::pread(fd, out.data() + done, length - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw failure("cannot read " + what, errno);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
    threadBytesRead += static_cast<std::uint64_t>(n);
  }
  out.resize(done);
  return out;
}

std::uint64_t bytesReadOnThisThread() { return threadBytesRead; }

Bytes readFile(const std::filesystem::path& path) {
  auto bytes = readFileIfExists(path);
  if (!bytes) throw failure("cannot open " + path.string(), ENOENT);
  return std::move(*bytes);
}

void fsyncDirectory(const std::filesystem::path& directory) {
  FileDescriptor fd(::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) throw failure("cannot open folder " + directory.string(), errno);
  if (::fsync(fd.get()) != 0 && errno != EINVAL)
    throw failure("cannot flush folder " + directory.string(), errno);
}

void createPrivateDirectories(const std::filesystem::path& folder) {
  std::filesystem::path made;
  for (const auto& level : folder) {
    made /= level;
    if (::mkdir(made.c_str(), privateFolderMode) == 0) continue;
    const int error = errno;
    if (error == EEXIST && std::filesystem::is_directory(made)) continue;
    throw failure("cannot create folder " + made.string(), error == EEXIST ? ENOTDIR : error);
  }
}

void writeFileAtomically(const std::filesystem::path& path, ByteView bytes, mode_t mode) {
  auto temp = writeTemporary(path, bytes, mode);
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    int error = errno;
    ::unlink(temp.c_str());
    throw failure("cannot replace " + path.string(), error);
  }
  fsyncDirectory(path.parent_path());
}

bool createFileExclusively(const std::filesystem::path& path, ByteView bytes, mode_t mode) {
  auto temp = writeTemporary(path, bytes, mode);
  // link() never replaces an existing name, so two writers cannot take the same file.
  int result = ::link(temp.c_str(), path.c_str());
  int error = errno;
  ::unlink(temp.c_str());
  if (result != 0) {
    if (error == EEXIST) return false;
    throw failure("cannot create " + path.string(), error);
  }
  fsyncDirectory(path.parent_path());
  return true;
}

std::int64_t directorySize(const std::filesystem::path& directory) {
  std::int64_t total = 0;
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code sizeError;
    if (!it->is_regular_file(sizeError) || it->is_symlink(sizeError)) continue;
    auto size = it->file_size(sizeError);
    if (!sizeError) total += static_cast<std::int64_t>(size);
  }
  return total;
}

bool renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EINVAL || errno == ENOSYS) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(to, ec))) {
      error = to.filename().string() + " already exists";
      return false;
    }
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
  }
  error = std::strerror(errno);
  return false;
}

bool shredFile(const std::filesystem::path& path) {
  overwriteWithZeros(path);
  return ::unlink(path.c_str()) == 0;
}

std::size_t removeLeftoverTemporaryFiles(const std::filesystem::path& directory, bool shred) {
  std::size_t removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    if (!isTemporaryName(it->path().filename().string()) || !it->is_regular_file(ec)) continue;
    if (shred ? shredFile(it->path()) : ::unlink(it->path().c_str()) == 0) ++removed;
  }
  if (removed > 0) {
    try {
      fsyncDirectory(directory);
    } catch (const IOError&) {
      // The files are gone for this run; one that a crash brings back is only removed again next time.
    }
  }
  return removed;
}

}  // namespace vb::fileio

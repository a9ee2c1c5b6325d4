/*
 * Opens or creates the lock file, tries for the flock without waiting and, once past that,
 * replaces the file's content with a record of this process. The record only words the refusal
 * given to a later opener; it never decides who gets in. The descriptor stays open for the
 * object's lifetime, because closing it would drop the lock. On destruction the file is emptied
 * before the unlock, so a successor's fresh record cannot be wiped.
 */
#include "ArchiveStore/Storage/ArchiveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ArchiveStore/Core/ArchiveError.h"
#include "Foundation/FileIO.h"
#include "MailCore/LocalHostName.h"

namespace vb {

namespace {

std::string processName() {
  // The kernel's name of this process (at most 15 bytes), as ps shows it.
  std::string name;
  int fd = ::open("/proc/self/comm", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    char buffer[64];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) name.assign(buffer, static_cast<std::size_t>(n));
    ::close(fd);
  }
  while (!name.empty() && (name.back() == '\n' || name.back() == '\0')) name.pop_back();
  if (name.empty()) name = program_invocation_short_name;
  return name;
}

std::optional<std::string> readAll(int fd) {
  std::string data;
  char buffer[4096];
  // Reading by explicit offset starts at byte 0 wherever the descriptor's own position is.
  off_t offset = 0;
  for (;;) {
    ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
    offset += n;
    // Checked after appending: 256 full reads make exactly 1048576 bytes and pass, one byte more
    // gives nothing.
    if (data.size() > (1 << 20)) return std::nullopt;  // no holder record is this large
  }
  return data;
}

}  // namespace

std::string ArchiveLock::Holder::description() const {
  return application + " (process " + std::to_string(processID) + ") on " + hostName + ", as " + userName;
}

ArchiveLock::ArchiveLock(const std::filesystem::path& archiveFolder) : path_(archiveFolder / "lock") {
  // O_CLOEXEC: a child process must never inherit, and so keep, the archive's lock.
  int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, fileio::openFileMode);
  if (fd < 0) throw ArchiveError::lockUnavailable(std::strerror(errno));

  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    int error = errno;
    if (error == EWOULDBLOCK) {
      // Stays empty if the winner has locked but not yet written its record.
      std::optional<std::string> holderText;
      if (auto content = readAll(fd); content && !content->empty())
        if (auto holder = Holder::fromJSONText(*content)) holderText = holder->description();
      ::close(fd);
      throw ArchiveError::lockedByAnother(holderText);
    }
    // Any other error is not fatal: construction goes on without a lock, and only unsupported()
    // tells the caller.
    unsupported_ = true;
    unsupportedReason_ = std::strerror(error);
  }
  descriptor_ = fd;

  Holder holder;
  holder.processID = static_cast<std::int32_t>(::getpid());
  holder.hostName = LocalHostName::current();
  holder.userName = currentUserName();
  holder.acquiredAt = Date::now();
  holder.application = processName();
  write(holder);
}

ArchiveLock::~ArchiveLock() {
  if (descriptor_ < 0) return;
  if (::ftruncate(descriptor_, 0) != 0) {
    // The record stays; it does not block anyone once the lock is gone.
  }
  ::flock(descriptor_, LOCK_UN);
  ::close(descriptor_);
}

void ArchiveLock::write(const Holder& holder) {
  std::string bytes;
  try {
    bytes = holder.jsonText();
  } catch (const std::exception&) {
    return;
  }
  // Without emptying first, an 80-byte record over a 120-byte one would keep 40 stale bytes at its
  // end.
  if (::ftruncate(descriptor_, 0) != 0) return;
  // The record is informational: a short or failed write is not reported.
  ssize_t written = ::pwrite(descriptor_, bytes.data(), bytes.size(), 0);
  (void)written;
}

std::optional<ArchiveLock::Holder> ArchiveLock::readHolder(const std::filesystem::path& lockFile) {
  // A record found here does not prove the lock is held: a killed process leaves its text behind.
  int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  auto content = readAll(fd);
  ::close(fd);
  if (!content || content->empty()) return std::nullopt;
  return Holder::fromJSONText(*content);
}

}  // namespace vb

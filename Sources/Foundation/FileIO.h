#pragma once
// Files that must survive a crash. Every descriptor is opened O_CLOEXEC.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "Foundation/Bytes.h"

namespace vb::fileio {

// A file operation that failed. The text names the file the caller asked for (never a
// temporary file of ours) and says why; the kind lets callers tell apart the failures a
// user can act on.
class IOError : public std::runtime_error {
 public:
  enum class Kind { other, noSpace, noPermission, notFound, readOnlyFileSystem };

  // `errorNumber` is the errno that caused the failure, 0 when there was none.
  explicit IOError(const std::string& text, int errorNumber = 0)
      : std::runtime_error(text), errorNumber_(errorNumber) {}

  // "<what>: <the system's text for errno>", carrying errno: for the call that just failed.
  static IOError fromErrno(const std::string& what);

  int errorNumber() const { return errorNumber_; }
  Kind kind() const { return kindOf(errorNumber_); }
  // ENOSPC and EDQUOT: no space; EACCES and EPERM: no permission; ENOENT: not found;
  // EROFS: read-only file system; anything else: other.
  static Kind kindOf(int errorNumber);

 private:
  int errorNumber_;
};

// Whole-file read; throws IOError naming the path on failure.
Bytes readFile(const std::filesystem::path& path);
// nullopt when the file does not exist; throws on any other failure.
std::optional<Bytes> readFileIfExists(const std::filesystem::path& path);
// A whole file given by a person, which must be a regular file of at most maximumBytes:
// throws IOError naming the path when it cannot be opened or read, is something else (a
// device such as /dev/zero, a pipe, a folder: "<path> is not a regular file") or is larger
// ("<path> is larger than <maximumBytes> bytes"). Never reads more than maximumBytes + 1
// bytes, nor waits for a writer.
Bytes readRegularFile(const std::filesystem::path& path, std::uint64_t maximumBytes);
// Up to `length` bytes of an open file from `offset` on, fewer only at its end; throws
// IOError with `what`.
Bytes readAt(int fd, std::int64_t offset, std::size_t length, const std::string& what);

// How many bytes the reads above have returned to the calling thread so far: lets a test
// see how much of a file an operation reads.
std::uint64_t bytesReadOnThisThread();

// Files that belong to an archive: only their owner may read them. Like every mode given
// here, the umask can narrow it further, never widen it.
inline constexpr mode_t privateFileMode = 0600;
inline constexpr mode_t privateFolderMode = 0700;
// The lock, the packs and their recovery indexes. Readable by others as far as the file's
// own mode goes; the archive's folders (privateFolderMode) keep them from everyone but the
// owner.
inline constexpr mode_t openFileMode = 0644;

// Replaces path whole: temporary file in the same folder created with `mode` (narrowed by
// the umask) from its first byte, write, fsync, rename over path, fsync of the folder.
void writeFileAtomically(const std::filesystem::path& path, ByteView bytes, mode_t mode = 0644);
// Like writeFileAtomically, but fails with EEXIST instead of replacing an existing file.
// Returns false when the file already exists.
bool createFileExclusively(const std::filesystem::path& path, ByteView bytes, mode_t mode = 0644);

void fsyncDirectory(const std::filesystem::path& directory);

// Creates the folder and its missing parents with privateFolderMode; folders that exist
// keep their mode. Throws IOError when one cannot be made or a part is not a folder.
void createPrivateDirectories(const std::filesystem::path& folder);

// The logical sizes of all regular files below a folder, hidden ones included, without
// following symbolic links; 0 for a folder that is missing or cannot be read.
std::int64_t directorySize(const std::filesystem::path& directory);

// rename(2) that never replaces an existing file. Falls back to a check and a plain
// rename where the file system does not know RENAME_NOREPLACE. False with `error` set when
// the file was not renamed.
bool renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error);

// Overwrites a regular file with zeros, synchronises it and unlinks it, for a file whose
// bytes must not outlive it; never follows a symbolic link. False when it was not unlinked.
bool shredFile(const std::filesystem::path& path);

// Removes the temporary files that writeFileAtomically and createFileExclusively leave in
// `directory` when the process dies between writing and renaming ("<name>.tmp-<16 hex>").
// With `shred`, each is overwritten with zeros and synchronised before it is unlinked,
// for folders that hold key material. Returns how many were removed; never throws.
std::size_t removeLeftoverTemporaryFiles(const std::filesystem::path& directory, bool shred);

// Unique descriptor owner.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset(int fd = -1);

 private:
  int fd_ = -1;
};

// A file of the user's alone, opened for reading and writing: made with privateFileMode in
// a fresh folder of privateFolderMode in the temporary directory ($TMPDIR, else /tmp: not
// $XDG_RUNTIME_DIR, which is held in memory), and both removed before this returns, so
// that the file lives while the descriptor is open and nothing of it outlives the process,
// however it ends. `purpose` names the folder while it exists. Throws IOError.
FileDescriptor createUnnamedPrivateFile(const std::string& purpose);

// Clears the file's write bits and leaves its other bits as they are (a read-only mark for
// files that no longer change, never wider than the file was); never fails.
void removeWritePermission(int fd);

// Writes every byte (retrying on EINTR and short writes); throws IOError with `what`.
void writeAll(int fd, ByteView bytes, const std::string& what);

}  // namespace vb::fileio

#include "ArchiveStore/Storage/PackStore.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "ArchiveStore/Storage/Deflate.h"
#include "Foundation/GuardedCopy.h"
#include "Foundation/SHA256.h"
#include "Foundation/StrictNumber.h"

namespace vb {
namespace fs = std::filesystem;

namespace {

[[noreturn]] void throwErrno(const std::string& what, const fs::path& path) {
  throw fileio::IOError::fromErrno(what + " " + path.string());
}

// Network and user-space file systems can change or vanish under a mapping (SIGBUS);
// their packs are read into memory instead.
bool isLocalFileSystem(int fd) {
  struct statfs st {};
  if (fstatfs(fd, &st) != 0) return false;
  switch (static_cast<unsigned long>(st.f_type)) {
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x65735546:  // FUSE
    case 0x00C36400:  // Ceph
    case 0x5346414F:  // AFS
    case 0x73757245:  // Coda
    case 0x01021997:  // 9P
      return false;
    default:
      return true;
  }
}

void preadAll(int fd, char* out, std::size_t n, off_t at, const fs::path& path) {
  while (n > 0) {
    ssize_t k = ::pread(fd, out, n, at);
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) throwErrno("cannot read", path);
    if (k == 0) throw fileio::IOError("file shrank while reading " + path.string());
    out += k;
    n -= static_cast<std::size_t>(k);
    at += k;
  }
}

// Writes a record's header and payload back to back at `at`, in one call unless the kernel
// takes less; false with errno set on failure.
bool pwriteAll(int fd, ByteView header, ByteView payload, std::int64_t at) {
  while (!header.empty() || !payload.empty()) {
    iovec parts[2];
    int count = 0;
    for (ByteView part : {header, payload})
      if (!part.empty()) parts[count++] = iovec{const_cast<char*>(part.data()), part.size()};
    ssize_t k = ::pwritev(fd, parts, count, static_cast<off_t>(at));
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) {
      if (k == 0) errno = EIO;
      return false;
    }
    at += k;
    const auto written = static_cast<std::size_t>(k);
    const std::size_t ofHeader = std::min(written, header.size());
    header.remove_prefix(ofHeader);
    payload.remove_prefix(written - ofHeader);
  }
  return true;
}

// Once an append [from, to) completes a step of the pack, the disk starts writing the
// completed steps while later records are still being appended, so that the flush before a commit
// finds little left to wait for. Only a start: the flush still makes the bytes durable,
// and where the file system cannot start early the flush just waits as long as before.
void startWriteback(int fd, std::int64_t from, std::int64_t to) {
  constexpr std::int64_t step = 4ll << 20;
  if (from / step == to / step) return;
  const std::int64_t start = from / step * step;
  const std::int64_t end = to / step * step;
  ::sync_file_range(fd, static_cast<off_t>(start), static_cast<off_t>(end - start), SYNC_FILE_RANGE_WRITE);
}

std::string hashFile(const fs::path& path, std::int64_t& count, const std::string& name) {
  fileio::FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) throw PackError::packMissing(name);
  SHA256Hasher hasher;
  Bytes chunk(4 * 1024 * 1024, '\0');
  count = 0;
  for (;;) {
    ssize_t k = ::read(fd.get(), chunk.data(), chunk.size());
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) throwErrno("cannot read", path);
    if (k == 0) break;
    hasher.update(ByteView(chunk.data(), static_cast<std::size_t>(k)));
    count += k;
  }
  return digestHex(hasher.finish());
}

}  // namespace

bool hasImmutableFlag(const fs::path& path) {
  fileio::FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd) return false;
  int flags = 0;
  if (::ioctl(fd.get(), FS_IOC_GETFLAGS, &flags) != 0) return false;
  return (flags & FS_IMMUTABLE_FL) != 0;
}

bool setImmutableFlag(const fs::path& path, bool immutable) {
  fileio::FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd) return false;
  int flags = 0;
  if (::ioctl(fd.get(), FS_IOC_GETFLAGS, &flags) != 0) return false;
  const int wanted = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
  if (wanted == flags) return true;
  return ::ioctl(fd.get(), FS_IOC_SETFLAGS, &wanted) == 0;
}

std::shared_ptr<const MappedPack> MappedPack::open(const fs::path& path) {
  fileio::FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) throwErrno("cannot open", path);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) throwErrno("cannot stat", path);
  std::shared_ptr<MappedPack> pack(new MappedPack());
  pack->path_ = path;
  const auto size = static_cast<std::size_t>(st.st_size);
  if (size == 0) return pack;
  if (isLocalFileSystem(fd.get())) {
    void* p = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd.get(), 0);
    if (p != MAP_FAILED) {
      pack->data_ = static_cast<const char*>(p);
      pack->size_ = size;
      pack->mapped_ = true;
      return pack;
    }
  }
  pack->inMemory_.resize(size);
  preadAll(fd.get(), pack->inMemory_.data(), size, 0, path);
  pack->data_ = pack->inMemory_.data();
  pack->size_ = size;
  return pack;
}

MappedPack::~MappedPack() {
  if (mapped_) ::munmap(const_cast<char*>(data_), size_);
}

void MappedPack::copy(std::size_t offset, std::size_t length, char* destination) const {
  if (offset > size_ || length > size_ - offset)
    throw std::out_of_range("bytes " + std::to_string(offset) + "+" + std::to_string(length) + " outside " +
                            path_.string());
  if (!guardedCopy(destination, data_ + offset, length)) {
    errno = EIO;
    throwErrno("cannot read", path_);
  }
}

Bytes MappedPack::copy(std::size_t offset, std::size_t length) const {
  Bytes out(length, '\0');
  copy(offset, length, out.data());
  return out;
}

std::optional<std::size_t> MappedPack::find(std::string_view needle, std::size_t from) const {
  // A window at a time, each overlapping the last by less than a needle, so that a match
  // across two windows is found and no copy grows with the pack.
  constexpr std::size_t window = 1 << 20;
  if (needle.empty() || needle.size() > window)
    throw std::invalid_argument("cannot look for " + std::to_string(needle.size()) + " bytes");
  Bytes bytes;
  while (from < size_ && needle.size() <= size_ - from) {
    const std::size_t length = std::min(window, size_ - from);
    bytes.resize(length);
    copy(from, length, bytes.data());
    if (const std::size_t at = bytes.find(needle); at != Bytes::npos) return from + at;
    if (length < window) break;
    from += length - (needle.size() - 1);
  }
  return std::nullopt;
}

PackStore::PackStore(fs::path directory, std::int64_t maxPackBytes, bool readOnly)
    : directory_(std::move(directory)), maxPackBytes_(maxPackBytes), readOnly_(readOnly) {
  fs::create_directories(directory_);
}

PackStore::~PackStore() = default;  // the write handle closes without fsync

std::string PackStore::packName(std::int64_t id) {
  std::string digits = std::to_string(id < 0 ? -id : id);
  if (digits.size() < 8) digits.insert(0, 8 - digits.size(), '0');
  if (id < 0) digits.insert(0, "-");
  return digits + ".pack";
}

fs::path PackStore::packPath(std::int64_t id) const { return directory_ / packName(id); }

std::int64_t PackStore::highestPackFileID() const {
  std::int64_t highest = 0;
  std::error_code ec;
  for (fs::directory_iterator it(directory_, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& path = it->path();
    if (path.extension() != ".pack") continue;
    if (auto id = parseInteger<std::int64_t>(path.stem().string()); id && *id > highest) highest = *id;
  }
  return highest;
}

bool PackStore::isWriteProtected(const fs::path& path) {
  if (hasImmutableFlag(path)) return true;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  // Where the flag cannot be set, a sealed pack is marked by having no write bit at all;
  // root would otherwise write through mode 0444.
  return (st.st_mode & 0222) == 0;
}

void PackStore::closeWriteHandleLocked(bool synchronize) {
  if (writeHandle_ && synchronize && ::fsync(writeHandle_.get()) == 0) unsynced_ = false;
  writeHandle_.reset();
}

std::int64_t PackStore::openLocked(std::int64_t packID) {
  if (readOnly_) throw PackError::readOnly();
  if (currentPackID_ == packID && writeHandle_) return packID;
  closeWriteHandleLocked(false);
  const fs::path path = packPath(packID);
  Bytes header(fileMagic);
  header.append(8, '\0');
  if (!fs::exists(path)) fileio::createFileExclusively(path, header, fileio::openFileMode);
  if (isWriteProtected(path)) throw PackError::sealed(packName(packID));
  fileio::FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
  if (!fd) throwErrno("cannot open", path);
  off_t end = ::lseek(fd.get(), 0, SEEK_END);
  if (end < 0) throwErrno("cannot seek", path);
  writeHandle_ = std::move(fd);
  unsynced_ = true;
  currentOffset_ = end;
  currentPackID_ = packID;
  return packID;
}

std::int64_t PackStore::openForWriting(std::int64_t packID) {
  std::lock_guard guard(mutex_);
  return openLocked(packID);
}

PackLocation PackStore::append(ByteView payload, std::int64_t originalLength, RecordFlags flags,
                               std::uint16_t dictionaryID, std::int64_t packID,
                               std::optional<std::uint32_t> payloadCRC32) {
  const auto size = static_cast<std::int64_t>(payload.size());
  if (size > maxRecordSize) throw PackError::tooLarge(size);
  if (originalLength < 0 || originalLength > 0xFFFFFFFFLL)
    throw std::invalid_argument("original length " + std::to_string(originalLength) +
                                " does not fit a pack record header");
  std::lock_guard guard(mutex_);
  openLocked(packID);
  if (!writeHandle_) throw PackError::readOnly();
  Bytes header(recordMagic);
  appendLE16(header, flags.rawValue);
  appendLE16(header, dictionaryID);
  appendLE32(header, static_cast<std::uint32_t>(originalLength));
  appendLE32(header, static_cast<std::uint32_t>(size));
  appendLE32(header, payloadCRC32 ? *payloadCRC32 : Deflate::crc32(payload));
  const std::int64_t offset = currentOffset_;
  unsynced_ = true;
  if (!pwriteAll(writeHandle_.get(), header, payload, offset)) {
    const int saved = errno;
    // Cut the half-written record off so the next record starts where this one did.
    // If even that fails, drop the handle: the next open continues at the true end.
    if (::ftruncate(writeHandle_.get(), static_cast<off_t>(offset)) != 0) {
      closeWriteHandleLocked(false);
      currentPackID_ = 0;
      currentOffset_ = 0;
    }
    errno = saved;
    throwErrno("cannot append to", packPath(packID));
  }
  currentOffset_ += headerSize + size;
  appended_ += headerSize + size;
  startWriteback(writeHandle_.get(), offset, currentOffset_);
  return PackLocation{packID, offset, headerSize + size, originalLength};
}

std::shared_ptr<const MappedPack> PackStore::mappedPack(std::int64_t packID) {
  std::lock_guard guard(mutex_);
  if (auto it = readCache_.find(packID); it != readCache_.end()) return it->second;
  const fs::path path = packPath(packID);
  if (!fs::exists(path)) throw PackError::packMissing(packName(packID));
  // Appends are pwrite()s into the page cache, which a new mapping sees without fsync.
  auto pack = MappedPack::open(path);
  if (packID != currentPackID_) {
    if (readCache_.size() >= readCacheLimit) {
      for (auto it = readCache_.begin(); it != readCache_.end(); ++it) {
        if (it->first != currentPackID_) {
          readCache_.erase(it);
          break;
        }
      }
    }
    readCache_[packID] = pack;
  }
  return pack;
}

PackStore::RawRecord PackStore::read(const PackLocation& location) {
  const auto pack = mappedPack(location.packID);
  const auto size = static_cast<std::int64_t>(pack->size());
  const std::int64_t offset = location.offset;
  if (offset < 0 || size < headerSize || offset > size - headerSize)
    throw PackError::corruptRecord("offset " + std::to_string(offset) + " past end of pack " +
                                   std::to_string(location.packID));
  char h[headerSize];
  pack->copy(static_cast<std::size_t>(offset), sizeof h, h);
  namespace layout = packRecordLayout;
  if (ByteView(h + layout::magic.offset, layout::magic.size) != recordMagic)
    throw PackError::corruptRecord("bad record magic in pack " + std::to_string(location.packID) +
                                   " at " + std::to_string(offset));
  RawRecord record;
  record.flags = RecordFlags{readLE16(h + layout::flags.offset)};
  record.dictionaryID = readLE16(h + layout::dictionaryID.offset);
  record.originalLength = readLE32(h + layout::originalLength.offset);
  const std::int64_t length = readLE32(h + layout::payloadLength.offset);
  const std::uint32_t crc = readLE32(h + layout::crc32.offset);
  if (length > size - offset - headerSize)
    throw PackError::corruptRecord("record runs past end of pack " + std::to_string(location.packID));
  // Summed from the copy: what was checked is what is returned.
  record.payload = pack->copy(static_cast<std::size_t>(offset + headerSize), static_cast<std::size_t>(length));
  if (Deflate::crc32(record.payload) != crc) throw PackError::checksumMismatch(location.packID, offset);
  return record;
}

void PackStore::flush() {
  std::lock_guard guard(mutex_);
  if (!writeHandle_ || !unsynced_) return;
  if (::fsync(writeHandle_.get()) != 0) throwErrno("cannot synchronise", packPath(currentPackID_));
  unsynced_ = false;
}

std::int64_t PackStore::bytesAppended() const {
  std::lock_guard guard(mutex_);
  return appended_;
}

std::int64_t PackStore::currentPackBytes() const {
  std::lock_guard guard(mutex_);
  return currentOffset_;
}

std::int64_t PackStore::currentPackID() {
  std::lock_guard guard(mutex_);
  return currentPackID_;
}

bool PackStore::needsRolloverLocked(std::int64_t adding) const {
  return currentOffset_ > fileHeaderSize && adding > maxPackBytes_ - currentOffset_;
}

bool PackStore::needsRollover(std::int64_t adding) {
  std::lock_guard guard(mutex_);
  return needsRolloverLocked(adding);
}

PackStore::SealResult PackStore::seal(std::int64_t packID, bool enforceWORM) {
  {
    std::lock_guard guard(mutex_);
    if (packID == currentPackID_) {
      closeWriteHandleLocked(true);
      currentPackID_ = 0;
      currentOffset_ = 0;
    }
    readCache_.erase(packID);
  }
  const fs::path path = packPath(packID);
  SealResult result;
  result.sha256 = hashFile(path, result.bytes, packName(packID));
  if (enforceWORM) {
    if (fileio::FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW)); fd)
      ::fchmod(fd.get(), sealedPackMode);  // a failure leaves the pack as it was
    setImmutableFlag(path, true);
  }
  return result;
}

std::string PackStore::digest(std::int64_t packID) const {
  std::int64_t count = 0;
  return hashFile(packPath(packID), count, packName(packID));
}

void PackStore::unlockForAppend(std::int64_t packID) {
  const fs::path path = packPath(packID);
  setImmutableFlag(path, false);
  ::chmod(path.c_str(), fileio::openFileMode);  // a failure shows at the next open
}

void PackStore::invalidateCache() {
  std::lock_guard guard(mutex_);
  readCache_.clear();
}

}  // namespace vb

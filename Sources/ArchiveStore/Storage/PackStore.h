#pragma once
// The append-only pack files of an archive ("packs/%08d.pack"): a 16-byte file header,
// then records of a 20-byte little-endian header and their payload. Records are
// addressed by offset, read back through a small cache of memory maps, and a full
// pack is sealed (SHA-256, and write protection when WORM is enforced).

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "ArchiveStore/Storage/Codec.h"
#include "ArchiveStore/Storage/PackError.h"
#include "Foundation/Bytes.h"
#include "Foundation/FileIO.h"

namespace vb {

// The whole bytes of one pack file, memory-mapped on a local file system and read into
// memory elsewhere. Shared: a reader keeps it alive after it left the cache.
// Bytes leave it only by copy: a mapped file can lose pages under the mapping (cut short,
// a sector the disk cannot read), and touching those must fail one read, not end the
// process.
class MappedPack {
 public:
  // Throws IOError when the file cannot be opened or (where it is read into memory) read.
  static std::shared_ptr<const MappedPack> open(const std::filesystem::path& path);
  ~MappedPack();
  MappedPack(const MappedPack&) = delete;
  MappedPack& operator=(const MappedPack&) = delete;
  // The file's size when it was opened.
  std::size_t size() const { return size_; }
  bool isMapped() const { return mapped_; }
  // Copies `length` bytes from `offset` on, which must lie within size(). Throws IOError
  // "cannot read <path>: Input/output error" when the file no longer holds them, as a
  // failed read of the file would.
  void copy(std::size_t offset, std::size_t length, char* destination) const;
  Bytes copy(std::size_t offset, std::size_t length) const;
  // Where `needle` next occurs at or after `from`; nothing when it does not. Throws like
  // copy().
  std::optional<std::size_t> find(std::string_view needle, std::size_t from) const;

 private:
  MappedPack() = default;
  std::filesystem::path path_;
  const char* data_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;
  Bytes inMemory_;
};

// One field of a record header: where it starts, counted from the record's first byte,
// and how many bytes it takes. Numbers are little-endian.
struct PackRecordField {
  std::int64_t offset = 0;
  std::int64_t size = 0;
};

// The byte layout of a pack, as FORMAT.md describes it to readers without this program
// (a test keeps the two in step). A pack starts with a 16-byte file header: fileMagic,
// then zero bytes. Records follow back to back, each a 20-byte header and its payload:
//   offset  size  field
//        0     4  record magic "VBR1"
//        4     2  flags (RecordFlags)
//        6     2  dictionary number the payload needs (0: none)
//        8     4  original length, before compression and encryption
//       12     4  payload length n (at most maxRecordSize)
//       16     4  CRC-32 of the n payload bytes
//       20     n  payload
namespace packRecordLayout {
inline constexpr PackRecordField magic{0, 4};
inline constexpr PackRecordField flags{4, 2};
inline constexpr PackRecordField dictionaryID{6, 2};
inline constexpr PackRecordField originalLength{8, 4};
inline constexpr PackRecordField payloadLength{12, 4};
inline constexpr PackRecordField crc32{16, 4};
inline constexpr std::int64_t payload = 20;
}  // namespace packRecordLayout

class PackStore {
 public:
  static constexpr std::int64_t headerSize = packRecordLayout::payload;
  static constexpr std::int64_t fileHeaderSize = 16;
  static constexpr std::int64_t maxRecordSize = 0x20000000;
  static constexpr std::size_t readCacheLimit = 6;
  static constexpr std::string_view recordMagic{"VBR1", 4};
  static constexpr std::string_view fileMagic{"VBPACK\x01\x00", 8};
  static constexpr mode_t sealedPackMode = 0444;

  struct RawRecord {
    Bytes payload;
    RecordFlags flags;
    std::uint16_t dictionaryID = 0;
    std::int64_t originalLength = 0;
  };
  struct SealResult {
    std::string sha256;  // lower-case hex
    std::int64_t bytes = 0;
  };

  // Creates the folder with its parents (also for a read-only store). Opens no pack.
  PackStore(std::filesystem::path directory, std::int64_t maxPackBytes, bool readOnly);
  ~PackStore();
  PackStore(const PackStore&) = delete;
  PackStore& operator=(const PackStore&) = delete;

  static std::string packName(std::int64_t id);  // "%08d.pack"
  // The highest number among the folder's "%08d.pack" files; 0 when there are none.
  std::int64_t highestPackFileID() const;
  std::filesystem::path packPath(std::int64_t id) const;
  const std::filesystem::path& directory() const { return directory_; }
  std::int64_t maxPackBytes() const { return maxPackBytes_; }
  bool isReadOnly() const { return readOnly_; }

  // Opens (creating when missing) a pack for appending. Fails with readOnly for a
  // read-only store or a write-protected pack.
  std::int64_t openForWriting(std::int64_t packID);
  // Appends one record; tooLarge beyond maxRecordSize. A write that fails is cut back so
  // that no partial record stays behind the last complete one. `payloadCRC32` is the
  // payload's CRC-32 when the caller summed it where the payload was made (summed here
  // otherwise), so that the one thread that appends need not read the payload twice.
  PackLocation append(ByteView payload, std::int64_t originalLength, RecordFlags flags,
                      std::uint16_t dictionaryID, std::int64_t packID,
                      std::optional<std::uint32_t> payloadCRC32 = std::nullopt);
  // Reads and verifies one record: bounds against the file, magic, CRC-32.
  RawRecord read(const PackLocation& location);
  // fsync of the open pack when it was written to (or opened) since the last; nothing else.
  void flush();
  std::int64_t bytesAppended() const;
  std::int64_t currentPackBytes() const;
  std::int64_t currentPackID();
  // True when the current pack holds a record and adding n bytes would pass the limit.
  bool needsRollover(std::int64_t adding);
  // Closes the pack when current, hashes it, and with enforceWORM makes it read-only
  // (sealedPackMode, and the immutable flag where the file system and privileges allow).
  SealResult seal(std::int64_t packID, bool enforceWORM);
  std::string digest(std::int64_t packID) const;
  // Clears the immutable flag and sets the mode a new pack has (openFileMode); never fails.
  void unlockForAppend(std::int64_t packID);
  void invalidateCache();
  // The whole pack, shared with the cache.
  std::shared_ptr<const MappedPack> mappedPack(std::int64_t packID);

  // For the commit's rollover: take lock(), then openLocked() / the *Locked readers.
  std::mutex& lock() { return mutex_; }
  std::int64_t openLocked(std::int64_t packID);
  std::int64_t currentPackBytesLocked() const { return currentOffset_; }
  bool needsRolloverLocked(std::int64_t adding) const;

  // Whether a file carries the immutable flag, or has no write permission at all.
  static bool isWriteProtected(const std::filesystem::path& path);

 private:
  void closeWriteHandleLocked(bool synchronize);

  std::filesystem::path directory_;
  mutable std::mutex mutex_;
  fileio::FileDescriptor writeHandle_;
  std::int64_t currentPackID_ = 0;
  std::int64_t currentOffset_ = 0;
  std::map<std::int64_t, std::shared_ptr<const MappedPack>> readCache_;
  std::int64_t appended_ = 0;
  // Something was written through writeHandle_ (or it was opened) since its last fsync: a
  // collection flushes after every mailbox, most of which add nothing.
  bool unsynced_ = false;
  std::int64_t maxPackBytes_;
  bool readOnly_;
};

// Sets or clears FS_IMMUTABLE_FL; false when the file system or privileges refuse.
bool setImmutableFlag(const std::filesystem::path& path, bool immutable);
// Whether FS_IMMUTABLE_FL is set.
bool hasImmutableFlag(const std::filesystem::path& path);

}  // namespace vb

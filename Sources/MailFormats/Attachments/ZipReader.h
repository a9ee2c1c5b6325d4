#pragma once
// Reader of ZIP archives, held in memory or read from a file a range at a time: the
// central directory (with the ZIP64 extensions for sizes and offsets), and stored or
// deflated members checked against their listed length and CRC-32. Nothing here fails on a malformed archive: a missing
// end record gives no members, a broken directory entry ends the walk, and a member that
// cannot be read is flagged, reported by name or yields nothing.
//
// Records read (little-endian; fields not listed are never read):
//   end of central directory   0x06054B50   +16 (4) directory offset
//   ZIP64 locator (20 before)  0x07064B50   +8  (8) position of the ZIP64 end record
//   ZIP64 end record           0x06064B50   +48 (8) directory offset (fixed part 56 bytes)
//   central directory header   0x02014B50   +8 flags, +10 method, +12 time, +14 date,
//                                           +16 CRC-32, +20 compressed, +24 uncompressed,
//                                           +28 name length n, +30 extra length e,
//                                           +32 comment length c, +42 local offset,
//                                           +46 name, +46+n extra, +46+n+e comment
//   local file header          0x04034B50   +26 name length, +28 extra length; data at 30+both
// Extra block 0x0001 (ZIP64) holds 8-byte uncompressed size, compressed size and local
// offset, each present only when its 32-bit field is 0xFFFFFFFF. The directory's sizes
// always rule; the local header's method, flags, CRC and sizes are not read.
//
// All functions are stateless and may run on any thread at once, also on one source.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Foundation/Bytes.h"

namespace vb::ZipReader {

// Where an archive's bytes lie: a buffer in memory, or an open file read a range at a
// time (pread), so that an archive larger than the memory is read member by member and
// holds no more than the member in hand. A buffer or file must outlive every use.
class Source {
 public:
  // Every caller that holds the archive in memory hands it over as it is.
  Source(ByteView bytes) : bytes_(bytes), size_(bytes.size()) {}
  Source(const Bytes& bytes) : Source(ByteView(bytes)) {}
  // The file stays the caller's, open while the source is used; `size` is its length.
  static Source file(int fd, std::uint64_t size);

  std::uint64_t size() const { return size_; }
  // Copies [at, at + length) into `into`; false when the range is not all there (past the
  // end, a read error, a file cut short meanwhile).
  bool copy(std::uint64_t at, std::uint64_t length, char* into) const;
  // The bytes from `at` on, at most `length` of them (fewer at the end or on a read
  // error): a view of the buffer itself, or of `scratch` filled from the file.
  ByteView view(std::uint64_t at, std::uint64_t length, Bytes& scratch) const;

 private:
  Source() = default;
  ByteView bytes_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

// One central-directory entry. A damaged entry (sizes or offset past the end of the
// file, or an uncompressed size above 0x1F_FFFF_FFC0) keeps name, crc32 and compression
// and carries 0 as its sizes and offset.
struct Member {
  std::string name;  // UTF-8, malformed sequences replaced by U+FFFD
  std::uint32_t crc32 = 0;
  std::uint16_t compression = 0;  // 0 stored, 8 deflate; others are recorded, never read
  std::int64_t compressedSize = 0;
  std::int64_t uncompressedSize = 0;
  std::int64_t localOffset = 0;
  bool damaged = false;
  friend bool operator==(const Member&, const Member&) = default;
};

// One member read in full.
struct Entry {
  std::string name;
  Bytes data;
};

// A directory entry with the fields the container listing needs beside the member.
struct DirectoryRecord {
  Member member;
  ByteView rawName;  // the name's bytes as stored; valid during the callback that gets the record
  std::uint16_t flags = 0;
  std::uint16_t dosTime = 0;
  std::uint16_t dosDate = 0;
  // The listed sizes (ZIP64 applied) also for damaged members.
  std::uint64_t listedCompressedSize = 0;
  std::uint64_t listedUncompressedSize = 0;
};

// An archive prepared for reading members by name, with one walk of the directory.
// It keeps the caller's source, whose buffer or file must outlive it; it copies nothing.
class Index {
 public:
  explicit Index(const Source& archive);

  // Every entry by name; of two entries with one name the later one in directory order.
  const std::unordered_map<std::string, Member>& members() const { return members_; }
  // The names of members(), in no particular order.
  std::vector<std::string> names() const;
  bool contains(const std::string& name) const { return members_.count(name) != 0; }
  // The member's unpacked bytes; nothing for an unknown name, a damaged member, one
  // above maximumBytes or one that cannot be read intact. A member of size 0 gives an
  // empty buffer without being read.
  std::optional<Bytes> data(const std::string& name, std::int64_t maximumBytes) const;

 private:
  Source archive_;
  std::unordered_map<std::string, Member> members_;
};

using NameFilter = std::function<bool(const std::string& name)>;
using UnreadableReport = std::function<void(const std::string& name, const std::string& reason)>;
// Asked about a member just before it is unpacked: nothing lets it be read, a reason
// reports it as unreadable instead (a caller's own budget, for instance).
using ReadCheck = std::function<std::optional<std::string>(const Member& member)>;

// The name of every directory entry in directory order, damaged and repeated ones too.
std::vector<std::string> names(const Source& archive);

// Walks the members in directory order. Each member `wanted` accepts is either reported
// through `unreadable` ("listed with sizes past the end of the file", "empty", "larger
// than N MB", "shares its data with another member", the reason `check` gives, "damaged,
// or compressed in a way this does not read") or handed to `body`, which returns whether
// to go on. Only one member is unpacked at a time, and the bytes of a member are
// unpacked at most once: entries whose data overlap a member read before give nothing,
// so that a small archive cannot hand on one large member again and again. What `body`
// or `check` throws ends the walk and reaches the caller; nothing else throws.
void forEachEntry(const Source& archive, std::int64_t maximumMemberBytes, const NameFilter& wanted,
                  const UnreadableReport& unreadable, const std::function<bool(Entry&&)>& body);
void forEachEntry(const Source& archive, std::int64_t maximumMemberBytes, const NameFilter& wanted,
                  const ReadCheck& check, const UnreadableReport& unreadable, const std::function<bool(Entry&&)>& body);

// The readable wanted members in directory order, until the list holds `limit` entries
// (a limit below 1 still gives the first one). Unreadable members are left out silently.
std::vector<Entry> entries(const Source& archive, std::int64_t limit, std::int64_t maximumMemberBytes,
                           const NameFilter& wanted);

// Building blocks shared with the container listing.

// The offset of the central directory, from the end record searched for in the last
// `searchWindow` bytes (the ZIP64 end record's offset when a valid locator points to
// it); nothing when there is none or it does not lie inside the buffer.
std::optional<std::uint64_t> centralDirectoryOffset(const Source& archive, std::uint64_t searchWindow = 66000);
// The directory walk; stops at the first entry without its signature, at one whose name
// or extra field runs past the end, after 50,000,000 entries, or when `body` says false.
void forEachDirectoryRecord(const Source& archive, const std::function<bool(const DirectoryRecord&)>& body);
// The file ranges of the members taken so far: their local header (without name and
// extra field, which only lengthen it) and compressed data. In a real archive they never
// overlap; entries that share one member, or whose data lie inside another member's,
// would let a small file unpack the same bytes again and again.
class MemberRanges {
 public:
  // Whether the member's range is clear of every range taken, and takes it if so.
  bool take(const Member& member);

 private:
  std::map<std::uint64_t, std::uint64_t> taken_;  // start to end, disjoint
};
// The bytes of one member, stored or deflated, checked against uncompressedSize and
// crc32; nothing when they cannot be read intact. The size is checked against what the
// compressed bytes can hold (deflate expands at most 1032:1) before anything is
// allocated, and members of 4 GiB or more are never read. From a file, a member takes
// its unpacked size and, while it is inflated, its compressed size beside it.
std::optional<Bytes> readMember(const Source& archive, const Member& member);

}  // namespace vb::ZipReader

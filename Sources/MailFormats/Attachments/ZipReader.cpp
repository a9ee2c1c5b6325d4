/*
 * Finds the directory at the end of a ZIP archive, walks its records and unpacks members, from
 * bytes in memory or from a file descriptor. Reads go through Source, which hides that difference;
 * Window sits on top of it for the many small reads of a directory walk. forEachDirectoryRecord is
 * the one parser: Index, names and forEachEntry each hand it a callback, and the Member it fills
 * in is later given to readMember. Sizes and offsets come from the archive itself, so they are
 * compared with its length before being used to read or allocate.
 */
#include "MailFormats/Attachments/ZipReader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>

#include "CZlibShim/vbz.h"
#include "Foundation/Unicode.h"

namespace vb::ZipReader {
namespace {

constexpr std::uint32_t endSignature = 0x06054B50;
constexpr std::uint32_t zip64LocatorSignature = 0x07064B50;
constexpr std::uint32_t zip64EndSignature = 0x06064B50;
constexpr std::uint32_t directorySignature = 0x02014B50;
constexpr std::uint32_t localSignature = 0x04034B50;
constexpr std::uint64_t maximumDirectoryEntries = 50'000'000;
// The listed unpacked size cannot be bounded by the archive's length as the compressed size is, so
// it has this ceiling of its own, which also keeps the later cast to a signed 64-bit number
// positive.
constexpr std::uint64_t maximumListedSize = 0x1F'FFFF'FFC0ULL;
constexpr std::uint32_t zip64Marker = 0xFFFFFFFF;
// Deflate cannot expand data by more than 1032:1 (two bits for a 258-byte match).
constexpr std::uint64_t maximumInflateRatio = 1032;

// Position is tested before the subtraction so the unsigned difference cannot wrap. A read past
// the end gives 0, which matches none of the signatures above, so a signature test on short data
// simply fails.
std::uint16_t read16(ByteView data, std::uint64_t at) {
  if (at > data.size() || data.size() - at < 2) return 0;
  return readLE16(data.data() + at);
}

std::uint32_t read32(ByteView data, std::uint64_t at) {
  if (at > data.size() || data.size() - at < 4) return 0;
  return readLE32(data.data() + at);
}

// Two 4-byte halves, low half first; a half past the end reads as 0.
std::uint64_t read64(ByteView data, std::uint64_t at) {
  return static_cast<std::uint64_t>(read32(data, at)) | (static_cast<std::uint64_t>(read32(data, at + 4)) << 32);
}

const std::uint8_t* u8(const char* p) { return reinterpret_cast<const std::uint8_t*>(p); }

// The shift rounds down to whole units of 1,048,576 bytes: a limit of 1,572,864 is reported as "1
// MB".
std::string reasonTooLarge(std::int64_t limit) {
  return "larger than " + std::to_string(limit >> 20) + " MB";
}

}  // namespace

// The size is taken as given, not asked of the descriptor; a file that turns out shorter shows up
// later as a failed copy().
Source Source::file(int fd, std::uint64_t size) {
  Source source;
  source.fd_ = fd;
  source.size_ = size;
  return source;
}

// All or nothing for the caller: false means the range is outside the source or a read failed, and
// `into` may then be partly written.
bool Source::copy(std::uint64_t at, std::uint64_t length, char* into) const {
  if (at > size_ || length > size_ - at) return false;
  if (fd_ < 0) {
    std::copy_n(bytes_.data() + at, length, into);
    return true;
  }
  while (length > 0) {
    const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(length, std::uint64_t{1} << 30));
    // pread takes its own position and leaves the descriptor's offset alone. It may deliver less
    // than asked, so the loop advances by what arrived; an interrupted call is repeated, and 0
    // bytes means the file ended before the stated size.
    const ssize_t n = ::pread(fd_, into, chunk, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    into += n;
    at += static_cast<std::uint64_t>(n);
    length -= static_cast<std::uint64_t>(n);
  }
  return true;
}

// For a source in memory the view points straight into its bytes and `scratch` stays untouched;
// for a file it points into `scratch` and lasts only until that buffer changes. The length is cut
// at the end of the source and a failed read gives an empty view, so callers must compare the size
// they got with the size they asked for.
ByteView Source::view(std::uint64_t at, std::uint64_t length, Bytes& scratch) const {
  if (at >= size_) return {};
  length = std::min(length, size_ - at);
  if (fd_ < 0) return bytes_.substr(at, length);
  scratch.resize(length);
  if (!copy(at, length, scratch.data())) scratch.clear();
  return scratch;
}

namespace {

// Reads a source front to back in windows of a megabyte or more, so that walking a
// directory in a file costs a read per window rather than one per record. A view it hands
// out lasts until the next call.
class Window {
 public:
  // Keeps a reference, so the source must outlive the window.
  explicit Window(const Source& source) : source_(source) {}

  ByteView bytes(std::uint64_t at, std::uint64_t length) {
    if (at >= source_.size()) return {};
    length = std::min(length, source_.size() - at);
    // Refills when the request begins before the held range or ends after it. With a window
    // starting at 0 and holding 1,048,576 bytes, 46 bytes at 1,048,550 would end at 1,048,596, so
    // a new window is read starting at 1,048,550. A request longer than windowBytes enlarges the
    // window to fit.
    if (at < start_ || at - start_ + length > held_.size()) {
      start_ = at;
      held_ = source_.view(at, std::max<std::uint64_t>(length, windowBytes), buffer_);
    }
    return held_.substr(static_cast<std::size_t>(at - start_), static_cast<std::size_t>(length));
  }
  // The qualified name reaches the free function; a plain read32 here would find this member
  // instead.
  std::uint32_t read32(std::uint64_t at) { return ZipReader::read32(bytes(at, 4), 0); }
  std::uint64_t read64(std::uint64_t at) { return ZipReader::read64(bytes(at, 8), 0); }

 private:
  static constexpr std::uint64_t windowBytes = std::uint64_t{1} << 20;
  const Source& source_;
  Bytes buffer_;
  ByteView held_;
  std::uint64_t start_ = 0;
};

}  // namespace

// Searches backwards for the end record, because an archive comment of varying length may follow
// it. In a 1,000-byte archive the first position tried is 978, where a record without a comment
// would sit. Nothing is returned when no record is found in the search window or the directory
// offset lies outside the archive.
std::optional<std::uint64_t> centralDirectoryOffset(const Source& archive, std::uint64_t searchWindow) {
  const std::uint64_t length = archive.size();
  if (length < 22) return std::nullopt;
  const std::uint64_t lowest = length > searchWindow ? length - searchWindow : 0;
  Bytes scratch;
  const ByteView tail = archive.view(lowest, length - lowest, scratch);
  if (tail.size() != length - lowest) return std::nullopt;
  std::optional<std::uint64_t> record;
  for (std::uint64_t at = length - 22;; --at) {
    if (read32(tail, at - lowest) == endSignature) {
      record = at;
      break;
    }
    // Tested before the decrement: `at` is unsigned, so stepping below a `lowest` of 0 would wrap
    // instead of ending the loop.
    if (at == lowest) break;
  }
  if (!record) return std::nullopt;
  Window window(archive);
  std::uint64_t offset = window.read32(*record + 16);
  // A ZIP64 archive has a 20-byte locator directly before the end record. Its field at 8 gives the
  // position of the ZIP64 end record, whose field at 48 holds the 64-bit directory offset. If
  // either signature or the 56-byte room is missing, the 32-bit offset stands.
  if (*record >= 20 && window.read32(*record - 20) == zip64LocatorSignature) {
    const std::uint64_t r = window.read64(*record - 20 + 8);
    if (r < length && length - r >= 56 && window.read32(r) == zip64EndSignature) offset = window.read64(r + 48);
  }
  if (offset >= length) return std::nullopt;
  return offset;
}

// Delivers records in directory order until the body returns false, a signature does not match or
// a record does not fit. Records already delivered are not taken back, so a broken directory
// yields its readable beginning.
void forEachDirectoryRecord(const Source& archive, const std::function<bool(const DirectoryRecord&)>& body) {
  auto start = centralDirectoryOffset(archive);
  if (!start) return;
  const std::uint64_t length = archive.size();
  Window window(archive);
  std::uint64_t at = *start;
  for (std::uint64_t delivered = 0; delivered < maximumDirectoryEntries; ++delivered) {
    if (at > length || length - at < 46) return;
    // The fixed part is read first to learn the variable lengths. The second bytes() call may
    // refill the window and invalidate `fixed`, so it must not be used after that call.
    ByteView fixed = window.bytes(at, 46);
    if (fixed.size() < 46 || read32(fixed, 0) != directorySignature) return;
    const std::uint64_t n = read16(fixed, 28);
    const std::uint64_t e = read16(fixed, 30);
    const std::uint64_t c = read16(fixed, 32);
    // The comment length `c` is left out: a record whose comment runs past the end is still
    // delivered, and the next pass then stops.
    if (length - at < 46 + n + e) return;
    // The whole record (name and extra field too) as one view.
    const ByteView entry = window.bytes(at, 46 + n + e);
    if (entry.size() < 46 + n + e) return;

    DirectoryRecord record;
    record.flags = read16(entry, 8);
    record.member.compression = read16(entry, 10);
    record.dosTime = read16(entry, 12);
    record.dosDate = read16(entry, 14);
    record.member.crc32 = read32(entry, 16);
    std::uint64_t compressed = read32(entry, 20);
    std::uint64_t uncompressed = read32(entry, 24);
    std::uint64_t offset = read32(entry, 42);
    record.rawName = entry.substr(46, n);
    record.member.name = unicode::repairUTF8(record.rawName);

    const std::uint64_t extraStart = 46 + n;
    const std::uint64_t extraEnd = extraStart + e;
    for (std::uint64_t block = extraStart; block < extraEnd && extraEnd - block >= 4;) {
      const std::uint16_t id = read16(entry, block);
      const std::uint64_t dataStart = block + 4;
      const std::uint64_t dataEnd = dataStart + read16(entry, block + 2);
      if (id == 0x0001) {
        std::uint64_t cursor = dataStart;
        // The ZIP64 block stores only the values whose 32-bit field holds the marker, in this
        // fixed order, so the cursor moves only for those. With the unpacked size and offset
        // marked but not the compressed size, they are read at dataStart and dataStart + 8.
        for (std::uint64_t* value : {&uncompressed, &compressed, &offset}) {
          if (*value != zip64Marker) continue;
          if (dataEnd < cursor + 8) continue;
          *value = read64(entry, cursor);
          cursor += 8;
        }
      }
      block = dataEnd;
    }
    record.listedCompressedSize = compressed;
    record.listedUncompressedSize = uncompressed;
    // Decided before the casts to signed numbers. A damaged record is still delivered, with its
    // listed sizes, but its member's sizes and offset are not filled in; users must test `damaged`
    // first.
    record.member.damaged = compressed > length || offset > length || uncompressed > maximumListedSize;
    if (!record.member.damaged) {
      record.member.compressedSize = static_cast<std::int64_t>(compressed);
      record.member.uncompressedSize = static_cast<std::int64_t>(uncompressed);
      record.member.localOffset = static_cast<std::int64_t>(offset);
    }
    if (!body(record)) return;
    at += 46 + n + e + c;
  }
}

// Sizes, method and checksum come from the directory; the local header supplies only its signature
// and the lengths of its own name and extra field, which may differ from the directory's. A header
// at 100 with a 5-byte name and 20 extra bytes puts the data at 155.
std::optional<Bytes> readMember(const Source& archive, const Member& member) {
  const std::uint64_t length = archive.size();
  if (member.damaged || length < 30 || member.localOffset < 0 || member.compressedSize < 0 ||
      member.uncompressedSize < 0)
    return std::nullopt;
  const auto local = static_cast<std::uint64_t>(member.localOffset);
  if (local > length - 30) return std::nullopt;
  Bytes scratch;
  const ByteView header = archive.view(local, 30, scratch);
  if (header.size() < 30 || read32(header, 0) != localSignature) return std::nullopt;
  const std::uint64_t dataStart = local + 30 + read16(header, 26) + read16(header, 28);
  const auto compressedSize = static_cast<std::uint64_t>(member.compressedSize);
  const auto size = static_cast<std::uint64_t>(member.uncompressedSize);
  if (dataStart > length || length - dataStart < compressedSize) return std::nullopt;
  // The C layer counts in 32 bits: larger members cannot be read or checked.
  if (size >= 0xFFFFFFFFULL || compressedSize > 0xFFFFFFFFULL) return std::nullopt;

  Bytes out;
  if (member.compression == 0) {
    if (compressedSize != size) return std::nullopt;
    // Read straight into the member's own buffer: a large stored member is held once.
    out.resize(size);
    if (!archive.copy(dataStart, size, out.data())) return std::nullopt;
  } else if (member.compression == 8) {
    // Refuses an impossible size before allocating for it: 10 compressed bytes may claim at most
    // 10 × 1032 + 1024 = 11,344. The product cannot overflow, since compressedSize was held to 32
    // bits above.
    if (size > compressedSize * maximumInflateRatio + 1024) return std::nullopt;
    const ByteView stored = archive.view(dataStart, compressedSize, scratch);
    if (stored.size() != compressedSize) return std::nullopt;
    // One spare byte tells "exactly the listed size" from "more than that".
    out.assign(size + 1, '\0');
    const std::int64_t written = vbz_inflate_raw_whole(u8(stored.data()), stored.size(),
                                                       reinterpret_cast<std::uint8_t*>(out.data()), out.size());
    if (written < 0 || static_cast<std::uint64_t>(written) != size) return std::nullopt;
    out.resize(size);
  } else {
    return std::nullopt;
  }
  if (vbz_crc32(0, u8(out.data()), static_cast<std::uint32_t>(out.size())) != member.crc32) return std::nullopt;
  return out;
}

// When several records share a name after UTF-8 repair, the last one in the directory replaces the
// earlier ones.
Index::Index(const Source& archive) : archive_(archive) {
  forEachDirectoryRecord(archive, [this](const DirectoryRecord& record) {
    members_.insert_or_assign(record.member.name, record.member);
    return true;
  });
}

std::vector<std::string> Index::names() const {
  std::vector<std::string> result;
  result.reserve(members_.size());
  for (const auto& [name, member] : members_) result.push_back(name);
  return result;
}

// An empty member gives empty bytes without touching its local header, while nothing means
// unknown, damaged, above the limit or unreadable.
std::optional<Bytes> Index::data(const std::string& name, std::int64_t maximumBytes) const {
  auto it = members_.find(name);
  if (it == members_.end()) return std::nullopt;
  const Member& member = it->second;
  if (member.damaged || member.uncompressedSize > maximumBytes) return std::nullopt;
  if (member.uncompressedSize == 0) return Bytes();
  return readMember(archive_, member);
}

// Unlike Index::names(), this keeps directory order and repeats duplicate names.
std::vector<std::string> names(const Source& archive) {
  std::vector<std::string> result;
  forEachDirectoryRecord(archive, [&result](const DirectoryRecord& record) {
    result.push_back(record.member.name);
    return true;
  });
  return result;
}

// Records the half-open range a member occupies and refuses one that overlaps a range already
// taken. The end counts the 30-byte header and the data, but not the local name and extra field,
// whose lengths are not known here. Since accepted ranges never overlap, checking the two
// neighbours is enough: after [0, 130), a start of 130 is accepted and a start of 100 is refused.
// Call it only for members not marked damaged, whose offset and size are filled in.
bool MemberRanges::take(const Member& member) {
  const auto start = static_cast<std::uint64_t>(member.localOffset);
  const std::uint64_t end = start + 30 + static_cast<std::uint64_t>(member.compressedSize);
  const auto next = taken_.lower_bound(start);
  if (next != taken_.end() && next->first < end) return false;
  if (next != taken_.begin() && std::prev(next)->second > start) return false;
  taken_.emplace(start, end);
  return true;
}

void forEachEntry(const Source& archive, std::int64_t maximumMemberBytes, const NameFilter& wanted,
                  const UnreadableReport& unreadable, const std::function<bool(Entry&&)>& body) {
  forEachEntry(archive, maximumMemberBytes, wanted, nullptr, unreadable, body);
}

// The tests run from cheap to costly and their order matters: `damaged` must be ruled out before
// the sizes are used, and overlap before anything is unpacked, so the same data cannot be unpacked
// again under many names. Of overlapping members the first in the directory wins, and it keeps its
// range even if `check` refuses it or reading fails. Members the filter rejects are neither
// reported nor given a range. Only the body can end the walk early.
void forEachEntry(const Source& archive, std::int64_t maximumMemberBytes, const NameFilter& wanted,
                  const ReadCheck& check, const UnreadableReport& unreadable, const std::function<bool(Entry&&)>& body) {
  auto report = [&unreadable](const std::string& name, const std::string& reason) {
    if (unreadable) unreadable(name, reason);
  };
  MemberRanges ranges;
  forEachDirectoryRecord(archive, [&](const DirectoryRecord& record) {
    const Member& member = record.member;
    if (wanted && !wanted(member.name)) return true;
    std::optional<std::string> refused;
    if (member.damaged) {
      report(member.name, "listed with sizes past the end of the file");
    } else if (member.uncompressedSize < 1) {
      report(member.name, "empty");
    } else if (member.uncompressedSize > maximumMemberBytes) {
      report(member.name, reasonTooLarge(maximumMemberBytes));
    } else if (!ranges.take(member)) {
      report(member.name, "shares its data with another member");
    } else if (check && (refused = check(member))) {
      report(member.name, *refused);
    } else if (auto data = readMember(archive, member)) {
      return body(Entry{member.name, std::move(*data)});
    } else {
      report(member.name, "damaged, or compressed in a way this does not read");
    }
    return true;
  });
}

std::vector<Entry> entries(const Source& archive, std::int64_t limit, std::int64_t maximumMemberBytes,
                           const NameFilter& wanted) {
  std::vector<Entry> result;
  // Unreadable members are left out silently, as no report is passed, and do not count towards the
  // limit. With a limit of 3 the third entry makes the body return false, so no later member is
  // unpacked.
  forEachEntry(archive, maximumMemberBytes, wanted, nullptr, [&](Entry&& entry) {
    result.push_back(std::move(entry));
    return static_cast<std::int64_t>(result.size()) < limit;
  });
  return result;
}

}  // namespace vb::ZipReader

#include "MailFormats/Attachments/ZipReader.h"

#include <algorithm>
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
constexpr std::uint64_t maximumListedSize = 0x1F'FFFF'FFC0ULL;
constexpr std::uint32_t zip64Marker = 0xFFFFFFFF;
// Deflate cannot expand data by more than 1032:1 (two bits for a 258-byte match).
constexpr std::uint64_t maximumInflateRatio = 1032;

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

std::string reasonTooLarge(std::int64_t limit) {
  return "larger than " + std::to_string(limit >> 20) + " MB";
}

}  // namespace

std::optional<std::uint64_t> centralDirectoryOffset(ByteView archive, std::uint64_t searchWindow) {
  const std::uint64_t length = archive.size();
  if (length < 22) return std::nullopt;
  const std::uint64_t lowest = length > searchWindow ? length - searchWindow : 0;
  std::optional<std::uint64_t> record;
  for (std::uint64_t at = length - 22;; --at) {
    if (read32(archive, at) == endSignature) {
      record = at;
      break;
    }
    if (at == lowest) break;
  }
  if (!record) return std::nullopt;
  std::uint64_t offset = read32(archive, *record + 16);
  if (*record >= 20 && read32(archive, *record - 20) == zip64LocatorSignature) {
    const std::uint64_t r = read64(archive, *record - 20 + 8);
    if (r < length && length - r >= 56 && read32(archive, r) == zip64EndSignature) offset = read64(archive, r + 48);
  }
  if (offset >= length) return std::nullopt;
  return offset;
}

void forEachDirectoryRecord(ByteView archive, const std::function<bool(const DirectoryRecord&)>& body) {
  auto start = centralDirectoryOffset(archive);
  if (!start) return;
  const std::uint64_t length = archive.size();
  std::uint64_t at = *start;
  for (std::uint64_t delivered = 0; delivered < maximumDirectoryEntries; ++delivered) {
    if (at > length || length - at < 46 || read32(archive, at) != directorySignature) return;
    const std::uint64_t n = read16(archive, at + 28);
    const std::uint64_t e = read16(archive, at + 30);
    const std::uint64_t c = read16(archive, at + 32);
    if (length - at < 46 + n + e) return;

    DirectoryRecord record;
    record.flags = read16(archive, at + 8);
    record.member.compression = read16(archive, at + 10);
    record.dosTime = read16(archive, at + 12);
    record.dosDate = read16(archive, at + 14);
    record.member.crc32 = read32(archive, at + 16);
    std::uint64_t compressed = read32(archive, at + 20);
    std::uint64_t uncompressed = read32(archive, at + 24);
    std::uint64_t offset = read32(archive, at + 42);
    record.rawName = archive.substr(at + 46, n);
    record.member.name = unicode::repairUTF8(record.rawName);

    const std::uint64_t extraStart = at + 46 + n;
    const std::uint64_t extraEnd = extraStart + e;
    for (std::uint64_t block = extraStart; block < extraEnd && extraEnd - block >= 4;) {
      const std::uint16_t id = read16(archive, block);
      const std::uint64_t dataStart = block + 4;
      const std::uint64_t dataEnd = dataStart + read16(archive, block + 2);
      if (id == 0x0001) {
        std::uint64_t cursor = dataStart;
        for (std::uint64_t* value : {&uncompressed, &compressed, &offset}) {
          if (*value != zip64Marker) continue;
          if (dataEnd < cursor + 8) continue;
          *value = read64(archive, cursor);
          cursor += 8;
        }
      }
      block = dataEnd;
    }
    record.listedCompressedSize = compressed;
    record.listedUncompressedSize = uncompressed;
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

std::optional<Bytes> readMember(ByteView archive, const Member& member) {
  const std::uint64_t length = archive.size();
  if (member.damaged || length < 30 || member.localOffset < 0 || member.compressedSize < 0 ||
      member.uncompressedSize < 0)
    return std::nullopt;
  const auto local = static_cast<std::uint64_t>(member.localOffset);
  if (local > length - 30 || read32(archive, local) != localSignature) return std::nullopt;
  const std::uint64_t dataStart = local + 30 + read16(archive, local + 26) + read16(archive, local + 28);
  const auto compressedSize = static_cast<std::uint64_t>(member.compressedSize);
  const auto size = static_cast<std::uint64_t>(member.uncompressedSize);
  if (dataStart > length || length - dataStart < compressedSize) return std::nullopt;
  // The C layer counts in 32 bits: larger members cannot be read or checked.
  if (size >= 0xFFFFFFFFULL || compressedSize > 0xFFFFFFFFULL) return std::nullopt;
  ByteView stored = archive.substr(dataStart, compressedSize);

  Bytes out;
  if (member.compression == 0) {
    if (compressedSize != size) return std::nullopt;
    out.assign(stored);
  } else if (member.compression == 8) {
    if (size > compressedSize * maximumInflateRatio + 1024) return std::nullopt;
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

Index::Index(ByteView archive) : archive_(archive) {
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

std::optional<Bytes> Index::data(const std::string& name, std::int64_t maximumBytes) const {
  auto it = members_.find(name);
  if (it == members_.end()) return std::nullopt;
  const Member& member = it->second;
  if (member.damaged || member.uncompressedSize > maximumBytes) return std::nullopt;
  if (member.uncompressedSize == 0) return Bytes();
  return readMember(archive_, member);
}

std::vector<std::string> names(ByteView archive) {
  std::vector<std::string> result;
  forEachDirectoryRecord(archive, [&result](const DirectoryRecord& record) {
    result.push_back(record.member.name);
    return true;
  });
  return result;
}

bool MemberRanges::take(const Member& member) {
  const auto start = static_cast<std::uint64_t>(member.localOffset);
  const std::uint64_t end = start + 30 + static_cast<std::uint64_t>(member.compressedSize);
  const auto next = taken_.lower_bound(start);
  if (next != taken_.end() && next->first < end) return false;
  if (next != taken_.begin() && std::prev(next)->second > start) return false;
  taken_.emplace(start, end);
  return true;
}

void forEachEntry(ByteView archive, std::int64_t maximumMemberBytes, const NameFilter& wanted,
                  const UnreadableReport& unreadable, const std::function<bool(Entry&&)>& body) {
  forEachEntry(archive, maximumMemberBytes, wanted, nullptr, unreadable, body);
}

void forEachEntry(ByteView archive, std::int64_t maximumMemberBytes, const NameFilter& wanted, const ReadCheck& check,
                  const UnreadableReport& unreadable, const std::function<bool(Entry&&)>& body) {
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

std::vector<Entry> entries(ByteView archive, std::int64_t limit, std::int64_t maximumMemberBytes,
                           const NameFilter& wanted) {
  std::vector<Entry> result;
  forEachEntry(archive, maximumMemberBytes, wanted, nullptr, [&](Entry&& entry) {
    result.push_back(std::move(entry));
    return static_cast<std::int64_t>(result.size()) < limit;
  });
  return result;
}

}  // namespace vb::ZipReader

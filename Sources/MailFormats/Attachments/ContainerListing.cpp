// ZIP and TAR listings for the container preview.
#include <ctime>

#include "Foundation/StrictNumber.h"
#include "Foundation/Unicode.h"
#include "MailCore/ByteScanner.h"
#include "MailCore/Charset.h"
#include "MailFormats/Attachments/Containers.h"
#include "MailFormats/Attachments/ZipReader.h"

namespace vb {

namespace Zip {

std::optional<Date> dosDate(std::uint16_t date, std::uint16_t time) {
  if (date == 0) return std::nullopt;
  std::tm fields{};
  fields.tm_year = ((date >> 9) & 0x7F) + 1980 - 1900;
  fields.tm_mon = ((date >> 5) & 0x0F) - 1;
  fields.tm_mday = date & 0x1F;
  fields.tm_hour = (time >> 11) & 0x1F;
  fields.tm_min = (time >> 5) & 0x3F;
  fields.tm_sec = (time & 0x1F) * 2;
  fields.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&fields);
  return Date::fromSecondsSince1970(static_cast<double>(seconds));
}

namespace {

// UTF-8; else Windows-1252 unless the UTF-8 flag (bit 11) claims UTF-8; else one
// character per byte.
std::string memberName(ByteView raw, std::uint16_t flags) {
  if (unicode::isValidUTF8(raw)) return std::string(raw);
  if ((flags & 0x0800) == 0) return Charset::decodeWindows1252(raw);
  return asciiScalarString(raw);
}

}  // namespace

std::vector<ContainerEntry> entries(ByteView bytes, const ContainerWork& work) {
  std::vector<ContainerEntry> result;
  if (!ZipReader::centralDirectoryOffset(bytes, 65557)) return result;
  auto archive = std::make_shared<const Bytes>(bytes);
  ZipReader::MemberRanges ranges;
  ZipReader::forEachDirectoryRecord(*archive, [&](const ZipReader::DirectoryRecord& record) {
    if (!Containers::chargeEntry(*work, record.rawName.size())) return false;
    ContainerEntry entry;
    entry.path = memberName(record.rawName, record.flags);
    entry.size = static_cast<std::int64_t>(record.listedUncompressedSize);
    entry.compressedSize = static_cast<std::int64_t>(record.listedCompressedSize);
    entry.isDirectory = !entry.path.empty() && entry.path.back() == '/';
    entry.modified = dosDate(record.dosDate, record.dosTime);
    const bool encrypted = (record.flags & 0x0001) != 0;
    const std::uint16_t method = record.member.compression;
    entry.extractable = !encrypted && (method == 0 || method == 8) && !entry.isDirectory;
    if (entry.extractable) {
      // A member that overlaps one listed before it stays listed, but gives nothing.
      const bool own = !record.member.damaged && ranges.take(record.member);
      const ZipReader::Member& member = record.member;
      if (own && member.uncompressedSize <= Containers::maximumUnpackedBytes) {
        entry.work = work;
        entry.extractor = Containers::charged(work, static_cast<std::uint64_t>(member.uncompressedSize),
                                              [archive, member] { return ZipReader::readMember(*archive, member); });
      } else {
        entry.extractor = [] { return std::optional<Bytes>(); };
      }
    }
    result.push_back(std::move(entry));
    return true;
  });
  return result;
}

}  // namespace Zip

namespace Tar {
namespace {

constexpr std::uint64_t blockSize = 512;

std::string textField(ByteView block, std::size_t at, std::size_t length) {
  ByteView field = block.substr(at, length);
  field = field.substr(0, field.find('\0'));
  return unicode::isValidUTF8(field) ? std::string(field) : asciiScalarString(field);
}

// Octal text, or the GNU base-256 form when the top bit of the first byte is set.
std::optional<std::uint64_t> numberField(ByteView block, std::size_t at, std::size_t length) {
  ByteView field = block.substr(at, length);
  if (field.empty()) return std::nullopt;
  if (static_cast<unsigned char>(field[0]) & 0x80) {
    std::uint64_t value = static_cast<unsigned char>(field[0]) & 0x7F;
    for (std::size_t i = 1; i < field.size(); ++i) {
      if (value > (std::uint64_t{1} << 55) - 1) return std::nullopt;
      value = (value << 8) | static_cast<unsigned char>(field[i]);
    }
    return value;
  }
  std::string text = textField(block, at, length);
  std::size_t first = text.find_first_not_of(std::string_view(" \0", 2));
  if (first == std::string::npos) return 0;
  std::size_t last = text.find_last_not_of(std::string_view(" \0", 2));
  std::uint64_t value = 0;
  for (char c : std::string_view(text).substr(first, last - first + 1)) {
    if (c < '0' || c > '7') return std::nullopt;
    if (value > (std::uint64_t{1} << 60)) return std::nullopt;  // would leave signed 64 bits
    value = value * 8 + static_cast<std::uint64_t>(c - '0');
  }
  if (value > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
  return value;
}

std::string trimmedLineFeeds(std::string text) {
  std::size_t first = text.find_first_not_of('\n');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of('\n') - first + 1);
}

// What a pax extended header says of the next member: the last "path" and "size" of its
// "length key=value\n" records (other keys are not read).
struct PaxHeader {
  std::optional<std::string> path;
  std::optional<std::uint64_t> size;
};

PaxHeader paxHeader(ByteView data) {
  PaxHeader header;
  std::size_t at = 0;
  while (at < data.size()) {
    std::size_t space = data.find(' ', at);
    if (space == ByteView::npos) break;
    auto length = parseInteger<std::int64_t>(unicode::repairUTF8(data.substr(at, space - at)));
    if (!length || *length <= static_cast<std::int64_t>(space - at + 1) ||
        static_cast<std::uint64_t>(*length) > data.size() - at)
      break;
    const std::size_t end = at + static_cast<std::size_t>(*length);
    std::string record = trimmedLineFeeds(unicode::repairUTF8(data.substr(space + 1, end - space - 1)));
    if (auto eq = record.find('='); eq != std::string::npos) {
      const std::string_view key = std::string_view(record).substr(0, eq);
      if (key == "path") header.path = record.substr(eq + 1);
      if (key == "size") header.size = parseInteger<std::uint64_t>(record.substr(eq + 1));
    }
    at = end;
  }
  return header;
}

}  // namespace

std::vector<ContainerEntry> entries(ByteView bytes, const ContainerWork& work) {
  return entries(std::make_shared<const Bytes>(bytes), work);
}

std::vector<ContainerEntry> entries(std::shared_ptr<const Bytes> archive, const ContainerWork& work) {
  std::vector<ContainerEntry> result;
  const ByteView data(*archive);
  std::optional<std::string> longName, paxPath;
  std::optional<std::uint64_t> paxSize;
  std::uint64_t at = 0;
  while (data.size() - at >= blockSize) {
    ByteView header = data.substr(at, blockSize);
    if (header.find_first_not_of('\0') == ByteView::npos) break;
    if (!Containers::chargeEntry(*work, blockSize)) break;
    std::string prefix;
    std::string name;
    if (paxPath) {
      name = *paxPath;
    } else if (longName) {
      name = *longName;
    } else {
      name = textField(header, 0, 100);
      prefix = textField(header, 345, 155);
    }
    auto headerSize = numberField(header, 124, 12);
    if (!headerSize) break;
    const std::uint64_t size = paxSize ? *paxSize : *headerSize;
    const std::uint64_t modified = numberField(header, 136, 12).value_or(0);
    const char type = header[156];
    const std::uint64_t available = data.size() - at - blockSize;
    if (available < size || available < *headerSize) break;
    const std::uint64_t dataStart = at + blockSize;
    ByteView content = data.substr(dataStart, size);
    const std::uint64_t span = std::max(size, *headerSize);
    at = dataStart + (span + blockSize - 1) / blockSize * blockSize;
    if (at > data.size()) at = data.size();

    if (type == 'K') {
      longName.reset(), paxPath.reset(), paxSize.reset();
      continue;
    }
    if ((type == 'x' || type == 'g' || type == 'L') && !Containers::chargeEntry(*work, content.size())) break;
    if (type == 'x' || type == 'g') {
      PaxHeader pax = paxHeader(content);
      paxPath = std::move(pax.path);
      paxSize = pax.size;
      longName.reset();
      continue;
    }
    if (type == 'L') {
      longName.reset();
      if (unicode::isValidUTF8(content)) {
        std::string text(content);
        std::size_t first = text.find_first_not_of('\0');
        longName = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of('\0') - first + 1);
      }
      paxPath.reset(), paxSize.reset();
      continue;
    }
    longName.reset(), paxPath.reset(), paxSize.reset();

    std::string path = prefix.empty() ? name : prefix + "/" + name;
    if (path.empty()) continue;
    ContainerEntry entry;
    entry.path = std::move(path);
    entry.size = entry.compressedSize = static_cast<std::int64_t>(size);
    entry.isDirectory = type == '5' || entry.path.back() == '/';
    if (modified >= 1) entry.modified = Date::fromSecondsSince1970(static_cast<double>(modified));
    entry.extractable = !entry.isDirectory;
    if (entry.extractable) {
      entry.work = work;
      entry.extractor = Containers::charged(work, size, [archive, dataStart, size]() -> std::optional<Bytes> {
        return Bytes(ByteView(*archive).substr(dataStart, size));
      });
    }
    result.push_back(std::move(entry));
  }
  return result;
}

}  // namespace Tar
}  // namespace vb

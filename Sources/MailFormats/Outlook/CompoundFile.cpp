/*
 * Opens a compound file from a buffer and hands out its directory entries and stream bytes. The
 * constructor does the parsing in a fixed order, as each table is needed to find the next: header,
 * FAT sector list, FAT, directory, then mini FAT and mini stream. After that the object is only
 * read. Streams at or above the cut-off size are gathered sector by sector through the FAT,
 * smaller ones in 64-byte pieces of the mini stream through the mini FAT. Damage found on the way
 * is thrown as a Failure.
 */
#include "MailFormats/Outlook/CompoundFile.h"

#include <algorithm>
#include <cstring>

#include "Foundation/Unicode.h"

namespace vb {

namespace {

constexpr char signature[] = {'\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1'};
// Sector numbers above this are marks, not places in the file. From endOfChain upwards they end a
// chain quietly; the two between, fatSectorMark among them, are refused by sector() when a chain
// leads to them.
constexpr std::uint32_t lastRegularSector = 0xFFFFFFF9;
constexpr std::uint32_t endOfChain = 0xFFFFFFFE;
constexpr std::uint32_t fatSectorMark = 0xFFFFFFFD;
constexpr std::size_t headerDIFATEntries = 109;
constexpr std::size_t directorySlot = 128;
constexpr std::size_t miniSectorSize = 64;

// A remainder of fewer than four bytes is dropped.
std::vector<std::uint32_t> uint32s(ByteView bytes) {
  std::vector<std::uint32_t> words;
  words.reserve(bytes.size() / 4);
  for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) words.push_back(readLE32(bytes.data() + i));
  return words;
}

}  // namespace

CompoundFile::Failure CompoundFile::Failure::damaged(std::string detail) {
  // The description is built before detail is moved from, as it needs the same text.
  std::string description = "damaged: " + detail;
  return Failure(Kind::damaged, std::move(detail), description);
}

CompoundFile::Failure CompoundFile::Failure::notACompoundFile() {
  return Failure(Kind::notACompoundFile, {}, "not a compound file");
}

bool CompoundFile::looksLikeCompoundFile(ByteView data) {
  return data.size() >= 512 && std::memcmp(data.data(), signature, sizeof signature) == 0;
}

std::uint16_t CompoundFile::read16(ByteView data, std::size_t offset) {
  // The offset is compared first so that the subtraction cannot wrap below zero.
  if (offset > data.size() || data.size() - offset < 2) return 0;
  return readLE16(data.data() + offset);
}

std::uint32_t CompoundFile::read32(ByteView data, std::size_t offset) {
  if (offset > data.size() || data.size() - offset < 4) return 0;
  return readLE32(data.data() + offset);
}

// Gives the start of a whole sector inside data_, or null for a mark or a sector that the end of
// the file cuts off. The arithmetic is 64-bit because a large number times the sector size would
// overflow 32 bits. With 512-byte sectors, sector 0 starts at byte 512, just behind the header.
const char* CompoundFile::sector(std::uint32_t number) const {
  if (number > lastRegularSector) return nullptr;
  const std::uint64_t size = static_cast<std::uint64_t>(sectorSize_);
  const std::uint64_t begin = (static_cast<std::uint64_t>(number) + 1) * size;
  if (begin > data_.size() || data_.size() - begin < size) return nullptr;
  return data_.data() + begin;
}

// Joins the sectors of a chain, each table word naming the one that follows. The result is a whole
// number of sectors, so callers that know the true size cut it themselves.
Bytes CompoundFile::chain(std::uint32_t start, const std::vector<std::uint32_t>& table) const {
  Bytes out;
  if (start > fatSectorMark) return out;
  // A readable sector number is below the file's sector count, which bounds the walk.
  std::vector<bool> visited(data_.size() / static_cast<std::size_t>(sectorSize_) + 1, false);
  std::uint32_t current = start;
  while (true) {
    if (current < visited.size() && visited[current]) throw Failure::damaged("a sector chain loops");
    const char* bytes = sector(current);
    if (!bytes) throw Failure::damaged("a sector outside the file");
    // This index is in range because sector() has accepted the number, so the order of the checks
    // matters.
    visited[current] = true;
    out.append(bytes, static_cast<std::size_t>(sectorSize_));
    // A sector that the table does not cover counts as the last of its chain, not as damage.
    if (current >= table.size()) return out;
    const std::uint32_t next = table[current];
    if (next >= endOfChain) return out;
    current = next;
  }
}

CompoundFile::CompoundFile(Bytes data) : data_(std::move(data)) {
  if (!looksLikeCompoundFile(data_)) throw Failure::notACompoundFile();

  const std::uint16_t shift = read16(data_, 30);
  if (shift != 9 && shift != 12) throw Failure::damaged("sector size 2^" + std::to_string(shift));
  sectorSize_ = 1 << shift;
  miniCutoff_ = read32(data_, 56);
  const std::uint32_t fatSectorCount = read32(data_, 44);

  const std::uint64_t fileSectors = data_.size() / static_cast<std::size_t>(sectorSize_);
  // The count comes from the file and sizes the allocations below, so it is held to the sectors
  // that exist besides the header: a 5120-byte file of 512-byte sectors has 10, hence at most 9
  // FAT sectors.
  if ((fileSectors >= 1 && fatSectorCount > fileSectors - 1) || (fileSectors == 0 && fatSectorCount != 0))
    throw Failure::damaged(std::to_string(fatSectorCount) + " FAT sectors");

  std::vector<std::uint32_t> fatSectors;
  fatSectors.reserve(fatSectorCount);
  const std::size_t fromHeader = std::min<std::size_t>(fatSectorCount, headerDIFATEntries);
  for (std::size_t i = 0; i < fromHeader; ++i) fatSectors.push_back(read32(data_, 76 + 4 * i));

  const std::size_t wordsPerSector = static_cast<std::size_t>(sectorSize_) / 4;
  std::vector<bool> seenDIFAT(fileSectors + 1, false);
  std::uint32_t difat = read32(data_, 68);
  // Only needed when the header's 109 entries do not list every FAT sector. A chain that ends
  // early leaves the FAT shorter instead of failing.
  while (fatSectors.size() < fatSectorCount && difat < endOfChain) {
    const char* bytes = sector(difat);
    if (!bytes || seenDIFAT[difat]) throw Failure::damaged("the DIFAT chain");
    seenDIFAT[difat] = true;
    // The last word of a DIFAT sector links to the next one, so a 512-byte sector holds 127 FAT
    // sector numbers and one link.
    for (std::size_t i = 0; i + 1 < wordsPerSector && fatSectors.size() < fatSectorCount; ++i)
      fatSectors.push_back(readLE32(bytes + 4 * i));
    difat = readLE32(bytes + 4 * (wordsPerSector - 1));
  }

  fat_.reserve(fatSectors.size() * wordsPerSector);
  // FAT sectors are joined in the order listed, since a word's position in fat_ is the number of
  // the sector it describes.
  for (std::uint32_t number : fatSectors) {
    const char* bytes = sector(number);
    if (!bytes) throw Failure::damaged("a FAT sector outside the file");
    for (std::size_t i = 0; i < wordsPerSector; ++i) fat_.push_back(readLE32(bytes + 4 * i));
  }

  const Bytes directory = chain(read32(data_, 48), fat_);
  entries_.reserve(directory.size() / directorySlot);
  for (std::size_t offset = 0; offset + directorySlot <= directory.size(); offset += directorySlot) {
    const ByteView slot = ByteView(directory).substr(offset, directorySlot);
    Entry entry;
    // The stored length is in bytes and counts the closing null: 10 gives 8 bytes, or four UTF-16
    // units. Clamping to 2 through 66 keeps the subtraction from wrapping and the name inside its
    // 64 bytes.
    const std::size_t nameLength = std::clamp<std::size_t>(read16(slot, 64), 2, 66) - 2;
    entry.name = unicode::decodeUTF16LE(slot.substr(0, std::min<std::size_t>(nameLength, 64))).value_or("");
    entry.type = static_cast<std::uint8_t>(slot[66]);
    entry.left = read32(slot, 68);
    entry.right = read32(slot, 72);
    entry.child = read32(slot, 76);
    entry.start = read32(slot, 116);
    entry.size = read32(slot, 120);
    // With 512-byte sectors the high word is ignored and the size stays 32-bit.
    if (sectorSize_ == 4096) entry.size |= static_cast<std::uint64_t>(read32(slot, 124)) << 32;
    entries_.push_back(std::move(entry));
  }
  if (entries_.empty() || entries_[0].type != Entry::root) throw Failure::damaged("no root entry");

  miniFAT_ = uint32s(chain(read32(data_, 60), fat_));
  const Entry& root = entries_[0];
  // The root entry's start and size describe the mini stream, which itself lies in ordinary
  // sectors. It must be loaded before stream() can read any small stream.
  if (root.size > 0) {
    miniStream_ = chain(root.start, fat_);
    if (miniStream_.size() > root.size) miniStream_.resize(static_cast<std::size_t>(root.size));
  }
}

std::vector<std::int64_t> CompoundFile::children(std::int64_t index) const {
  std::vector<std::int64_t> result;
  if (index < 0 || static_cast<std::uint64_t>(index) >= entries_.size()) return result;
  std::vector<bool> visited(entries_.size(), false);
  std::vector<std::uint32_t> stack{entries_[static_cast<std::size_t>(index)].child};
  while (!stack.empty()) {
    const std::uint32_t number = stack.back();
    stack.pop_back();
    // noLink is larger than any entry number, so this test also drops absent siblings. The visited
    // set ends loops in a damaged tree.
    if (number >= entries_.size() || visited[number]) continue;
    visited[number] = true;
    result.push_back(number);
    stack.push_back(entries_[number].left);
    // Pushed last and so popped first, which puts the right subtree ahead of the left.
    stack.push_back(entries_[number].right);
  }
  return result;
}

Bytes CompoundFile::stream(std::int64_t index, WorkMeter& meter) const {
  if (index < 0 || static_cast<std::uint64_t>(index) >= entries_.size() ||
      entries_[static_cast<std::size_t>(index)].type != Entry::stream)
    throw Failure::damaged("not a stream");
  const Entry& entry = entries_[static_cast<std::size_t>(index)];
  if (entry.size == 0) return {};
  // No read yields more than the size it names, and no more than the file holds.
  meter.charge(std::min<std::uint64_t>(entry.size, data_.size()));

  // With a cut-off of 4096, a stream of 4096 bytes is read through the FAT and one of 4095 from
  // the mini stream.
  if (entry.size >= miniCutoff_) {
    if (entry.size > data_.size()) throw Failure::damaged("a stream larger than the file");
    Bytes out = chain(entry.start, fat_);
    if (out.size() > entry.size) out.resize(static_cast<std::size_t>(entry.size));
    return out;
  }

  Bytes out;
  if (entry.start > fatSectorMark) return out;
  std::vector<bool> visited(miniStream_.size() / miniSectorSize + 1, false);
  std::uint32_t current = entry.start;
  // Stops as soon as enough bytes are gathered, so links beyond the stream's size are not
  // followed, unlike in chain().
  while (out.size() < entry.size) {
    if (current < visited.size() && visited[current]) throw Failure::damaged("a mini stream chain loops");
    const std::uint64_t begin = static_cast<std::uint64_t>(current) * miniSectorSize;
    if (begin > miniStream_.size() || miniStream_.size() - begin < miniSectorSize)
      throw Failure::damaged("a mini sector outside the mini stream");
    visited[current] = true;
    out.append(miniStream_, static_cast<std::size_t>(begin), miniSectorSize);
    if (current >= miniFAT_.size()) break;
    current = miniFAT_[current];
    if (current >= endOfChain) break;
  }
  // Whole mini sectors were added, so the last may overshoot: a 100-byte stream gathers 128 bytes
  // and is cut back.
  if (out.size() > entry.size) out.resize(static_cast<std::size_t>(entry.size));
  return out;
}

}  // namespace vb

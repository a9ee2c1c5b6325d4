#pragma once
// Read-only access to an OLE2 compound file (MS-CFB) held whole in memory: its
// directory and the bytes of its streams. Used to open Outlook .msg files.
//
// Header fields read (little-endian, offsets in the 512-byte header):
//
//   0   8  signature D0 CF 11 E0 A1 B1 1A E1
//   30  2  sector shift: 9 (512-byte sectors) or 12 (4096-byte sectors)
//   44  4  number of FAT sectors
//   48  4  first directory sector
//   56  4  mini stream cut-off size
//   60  4  first mini FAT sector
//   68  4  first DIFAT sector
//   76  436  the first 109 DIFAT entries (FAT sector numbers)
//
// Sector n starts at byte (n + 1) × sector size. Directory slots are 128 bytes: the
// UTF-16LE name (64 bytes) and its byte length with the null (offset 64), the object
// type (66), left/right sibling and child (68, 72, 76), the start sector (116) and the
// stream size (120; with 4096-byte sectors the word at 124 is its high half).
//
// Every chain walk keeps the set of sectors it has visited and checks every sector
// against the end of the file, so a damaged or hostile file ends in a Failure, never in
// an endless walk or a read outside the buffer.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "Foundation/Bytes.h"
#include "Foundation/WorkMeter.h"

namespace vb {

class CompoundFile {
 public:
  // Damage of the file. Not shown alone: readers put what() into their own messages.
  class Failure : public std::runtime_error {
   public:
    enum class Kind { damaged, notACompoundFile };
    // what(): "damaged: <detail>".
    static Failure damaged(std::string detail);
    // what(): "not a compound file".
    static Failure notACompoundFile();

    Kind kind;
    std::string detail;  // empty for notACompoundFile

   private:
    Failure(Kind kind, std::string detail, const std::string& description)
        : std::runtime_error(description), kind(kind), detail(std::move(detail)) {}
  };

  struct Entry {
    enum Type : std::uint8_t { unallocated = 0, storage = 1, stream = 2, root = 5 };
    std::string name;
    std::uint8_t type = unallocated;
    std::uint32_t left = noLink;
    std::uint32_t right = noLink;
    std::uint32_t child = noLink;
    std::uint32_t start = 0;
    std::uint64_t size = 0;

    bool isStorage() const { return type == storage || type == root; }
  };

  static constexpr std::uint32_t noLink = 0xFFFFFFFF;

  // Parses header, FAT (with the DIFAT chain), directory, mini FAT and mini stream.
  // Throws Failure: notACompoundFile when looksLikeCompoundFile fails; damaged with the
  // details "sector size 2^<shift>", "<n> FAT sectors", "the DIFAT chain",
  // "a FAT sector outside the file", "a sector chain loops", "a sector outside the
  // file" and "no root entry".
  explicit CompoundFile(Bytes data);

  // At least 512 bytes beginning with the compound-file signature.
  static bool looksLikeCompoundFile(ByteView data);

  // Every 128-byte directory slot in order; the index is the entry number (0: root).
  const std::vector<Entry>& entries() const { return entries_; }
  int sectorSize() const { return sectorSize_; }
  std::uint64_t miniCutoff() const { return miniCutoff_; }

  // The entry numbers reachable from the storage's child through the sibling tree, each
  // once, pre-order with the right subtree first. Empty for a number outside the
  // directory or an entry without children; never fails.
  std::vector<std::int64_t> children(std::int64_t index) const;

  // The stream's bytes, `size` long when the file is intact (shorter when its chain ends
  // early). Throws Failure::damaged: "not a stream", "a stream larger than the file",
  // "a sector chain loops", "a sector outside the file", "a mini stream chain loops",
  // "a mini sector outside the mini stream". Every read is charged to the meter, also a
  // stream read again or one whose chain another stream shares (WorkMeter::Exhausted).
  Bytes stream(std::int64_t index, WorkMeter& meter) const;

  // Little-endian values at an offset; 0 when they do not lie wholly inside the buffer.
  static std::uint16_t read16(ByteView data, std::size_t offset);
  static std::uint32_t read32(ByteView data, std::size_t offset);

 private:
  Bytes chain(std::uint32_t start, const std::vector<std::uint32_t>& table) const;
  const char* sector(std::uint32_t number) const;

  std::vector<Entry> entries_;
  Bytes data_;
  int sectorSize_ = 512;
  std::uint64_t miniCutoff_ = 0;
  std::vector<std::uint32_t> fat_;
  std::vector<std::uint32_t> miniFAT_;
  Bytes miniStream_;
};

}  // namespace vb

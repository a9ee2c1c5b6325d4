#pragma once
// Errors of the pack layer and where a record lies in the pack files.

#include <cstdint>
#include <functional>
#include <string>

#include "Foundation/LocalizedMessage.h"

namespace vb {

// Where one record lies: pack number, offset of its 20-byte header, header plus
// payload length, and the length before compression and encryption.
struct PackLocation {
  std::int64_t packID = 0;
  std::int64_t offset = 0;
  std::int64_t storedLength = 0;
  std::int64_t originalLength = 0;
  friend bool operator==(const PackLocation&, const PackLocation&) = default;
};

class PackError : public TranslatableError {
 public:
  enum class Kind { corruptRecord, checksumMismatch, packMissing, tooLarge, readOnly, sealed };

  // "Corrupt pack record: %@" with an English reason.
  static PackError corruptRecord(std::string reason);
  // "Checksum mismatch in pack %1$@ at offset %2$@".
  static PackError checksumMismatch(std::int64_t packID, std::int64_t offset);
  // "Pack file %@ is missing" with the file name ("%08d.pack").
  static PackError packMissing(std::string fileName);
  // "Record of %@ bytes exceeds the pack record limit".
  static PackError tooLarge(std::int64_t byteCount);
  // "Archive is open read-only".
  static PackError readOnly();
  // A sealed, write-protected pack was chosen for appending.
  static PackError sealed(const std::string& fileName);

  Kind kind;
  std::string detail;  // reason text or file name
  std::int64_t packID = 0;
  std::int64_t offset = 0;
  std::int64_t byteCount = 0;

 private:
  PackError(Kind k, LocalizedMessage message) : TranslatableError(std::move(message)), kind(k) {}
};

}  // namespace vb

template <>
struct std::hash<vb::PackLocation> {
  std::size_t operator()(const vb::PackLocation& l) const noexcept {
    std::size_t h = std::hash<std::int64_t>()(l.packID);
    for (std::int64_t v : {l.offset, l.storedLength, l.originalLength})
      h = h * 1000003u ^ std::hash<std::int64_t>()(v);
    return h;
  }
};

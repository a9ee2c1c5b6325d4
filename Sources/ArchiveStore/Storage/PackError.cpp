#include "ArchiveStore/Storage/PackError.h"

namespace vb {

PackError PackError::corruptRecord(std::string reason) {
  PackError e(Kind::corruptRecord, LocalizedMessage("Corrupt pack record: %@", reason));
  e.detail = std::move(reason);
  return e;
}

PackError PackError::checksumMismatch(std::int64_t packID, std::int64_t offset) {
  PackError e(Kind::checksumMismatch,
              LocalizedMessage("Checksum mismatch in pack %1$@ at offset %2$@", packID, offset));
  e.packID = packID;
  e.offset = offset;
  return e;
}

PackError PackError::packMissing(std::string fileName) {
  PackError e(Kind::packMissing, LocalizedMessage("Pack file %@ is missing", fileName));
  e.detail = std::move(fileName);
  return e;
}

PackError PackError::tooLarge(std::int64_t byteCount) {
  PackError e(Kind::tooLarge,
              LocalizedMessage("Record of %@ bytes exceeds the pack record limit", byteCount));
  e.byteCount = byteCount;
  return e;
}

PackError PackError::sealed(const std::string& fileName) {
  return PackError(Kind::sealed, LocalizedMessage("Pack %@ is sealed and write-protected; nothing more can be appended to it",
                                                  fileName));
}

PackError PackError::readOnly() {
  return PackError(Kind::readOnly, LocalizedMessage("Archive is open read-only"));
}

}  // namespace vb

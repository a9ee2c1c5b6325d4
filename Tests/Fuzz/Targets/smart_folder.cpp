// A stored smart folder, read and written back.
#include "ArchiveStore/Catalog/SmartFolder.h"
#include "Fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    vb::SmartFolder::fromJSON(vb::fuzz::text(data, size), vb::JSONDateForm::secondsSince1970)
        .toJSON(vb::JSONDateForm::secondsSince1970);
  } catch (const vb::DecodingError&) {
  }
  return 0;
}

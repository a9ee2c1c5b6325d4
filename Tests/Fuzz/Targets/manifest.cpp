// An archive's manifest (archive.json), read and written back.
#include "ArchiveStore/Core/ArchiveManifest.h"
#include "Foundation/JSONCoding.h"
#include "Fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    vb::ArchiveManifest::decode(vb::fuzz::text(data, size)).encode();
  } catch (const vb::DecodingError&) {
  }
  return 0;
}

// The reimport manifest of a portable export, read before anything is uploaded.
#include "Foundation/JSONCoding.h"
#include "Fuzz/FuzzTarget.h"
#include "SyncEngine/Transfer/IMAPUploader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    vb::IMAPUploader::Manifest::decode(vb::fuzz::text(data, size)).encode();
  } catch (const vb::DecodingError&) {
  }
  return 0;
}

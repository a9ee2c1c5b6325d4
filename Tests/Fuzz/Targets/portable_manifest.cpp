// The re-import manifest of a portable export (reimport-manifest.json).
#include "Foundation/JSONCoding.h"
#include "Fuzz/FuzzTarget.h"
#include "MailFormats/MailFormatsJSON.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    (void)vb::decodePortableExportManifest(vb::fuzz::text(data, size));
  } catch (const vb::DecodingError&) {
  }
  return 0;
}

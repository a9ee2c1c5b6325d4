// What a picture attachment says about itself (EXIF, GPS, IPTC and XMP through libexiv2,
// and the file's own header), read from a file as the information panel reads it.
#include "Fuzz/FuzzTarget.h"
#include "VellumboxApp/Support/ImageMetadata.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vb::fuzz::MemoryFile file(vb::fuzz::text(data, size));
  (void)vb::ImageMetadata::read(file.path());
  return 0;
}

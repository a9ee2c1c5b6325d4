// A picture made printable: its header read, then scaled down and written as JPEG by
// libvips. Only pictures above the size kept unchanged are scaled, so the input (whose
// length the fuzzer keeps far below it) is padded with zeros behind the picture's end,
// which the loaders ignore.
#include <algorithm>

#include "ArchiveStore/Export/MessageReport.h"
#include "Fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vb::Bytes picture(vb::fuzz::text(data, size));
  picture.resize(std::max(picture.size(), vb::MessageReport::largestUnchangedPicture + 1), '\0');
  const auto printed = vb::MessageReport::forPrinting(picture, "image/png");
  // Either the picture as given, or a smaller JPEG of it.
  if (printed.bytes != picture && (printed.mediaType != "image/jpeg" || printed.bytes.size() >= picture.size()))
    __builtin_trap();
  return 0;
}

// A message record from a pack, and the Base64 recipe of its rebuilt attachments.
#include "ArchiveStore/Storage/MessageRecord.h"
#include "ArchiveStore/Storage/PackError.h"
#include "Fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = vb::fuzz::text(data, size);
  try {
    vb::MessageRecord::decode(bytes).blobHashes();
  } catch (const vb::PackError&) {
  }
  try {
    vb::Base64Recipe::fromJSON(bytes).encode("fuzz");
  } catch (const std::invalid_argument&) {
  }
  if (auto analysed = vb::Base64Recipe::analyze(bytes)) analysed->first.encode(analysed->second);
  return 0;
}

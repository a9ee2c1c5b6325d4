// The holder record in an archive's lock file.
#include "ArchiveStore/Storage/ArchiveLock.h"
#include "Fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (auto holder = vb::ArchiveLock::Holder::fromJSONText(vb::fuzz::text(data, size))) holder->description();
  return 0;
}

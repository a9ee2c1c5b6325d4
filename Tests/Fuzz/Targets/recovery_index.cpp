// A pack's recovery index, read line by line as a catalog rebuild reads it.
#include "ArchiveStore/Storage/RecoveryIndex.h"
#include "Fuzz/FuzzTarget.h"
#include "Support/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const vb::testing::ScratchFolder folder("fuzz-recovery");
  const auto pack = folder.file("pack-000001.vbp");
  folder.write(vb::RecoveryIndex::indexPath(pack).filename().string(), std::string(vb::fuzz::text(data, size)));
  vb::RecoveryIndex::read(pack, [](const vb::RecoveryIndex::Entry&) {});
  return 0;
}

// A solid block container and its members.
#include "ArchiveStore/Storage/PackError.h"
#include "ArchiveStore/Storage/SolidBlock.h"
#include "Fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vb::ByteView block = vb::fuzz::text(data, size);
  try {
    const auto members = vb::SolidBlock::members(block);
    for (std::size_t i = 0; i < members.size() && i < 64; ++i)
      vb::SolidBlock::member(static_cast<std::int64_t>(i), block);
    vb::SolidBlock::member(static_cast<std::int64_t>(members.size()), block);
  } catch (const vb::PackError&) {
  }
  return 0;
}

/*
 * Joins byte strings into one container and takes it apart again. The layout is the 4-byte magic,
 * a little-endian 32-bit count, one 32-bit length per member, then the members back to back. pack
 * builds it, encode or stored turns it into a pack record, decode restores it, and members and
 * member locate the pieces. No offsets are stored, so positions come from adding up the lengths in
 * order.
 */
#include "ArchiveStore/Storage/SolidBlock.h"

#include <algorithm>
#include <stdexcept>

namespace vb::SolidBlock {

Bytes pack(const std::vector<ByteView>& members) {
  if (members.size() > 0xFFFFFFFFull) throw std::length_error("too many solid block members");
  // Magic and count take 8 bytes, the table 4 per member: two members of 10 and 20 bytes make 8 +
  // 8 + 30 = 46.
  std::size_t total = 8 + 4 * members.size();
  for (ByteView m : members) {
    if (m.size() > 0xFFFFFFFFull) throw std::length_error("solid block member exceeds 4 GiB");
    total += m.size();
  }
  Bytes out;
  out.reserve(total);
  out += magic;
  appendLE32(out, static_cast<std::uint32_t>(members.size()));
  for (ByteView m : members) appendLE32(out, static_cast<std::uint32_t>(m.size()));
  for (ByteView m : members) out += m;
  return out;
}

std::vector<Range> members(ByteView block) {
  if (block.size() < 8 || block.substr(0, 4) != magic)
    throw PackError::corruptRecord("not a solid block");
  // Held in 64 bits so that 4 * n cannot wrap. The check below comes before the reserve, so a
  // damaged count cannot ask for memory beyond what the block's size justifies.
  const std::uint64_t n = readLE32(block.data() + 4);
  if (8 + 4 * n > block.size())
    throw PackError::corruptRecord("solid block member table runs past the block");
  std::vector<Range> ranges;
  ranges.reserve(static_cast<std::size_t>(n));
  // Members start right after the table: lengths 10 and 20 give the ranges 16 to 26 and 26 to 46.
  std::uint64_t cursor = 8 + 4 * n;
  for (std::uint64_t i = 0; i < n; ++i) {
    const std::uint64_t end = cursor + readLE32(block.data() + 8 + 4 * i);
    if (end > block.size())
      throw PackError::corruptRecord("solid block member " + std::to_string(i) +
                                     " runs past the block");
    ranges.push_back({static_cast<std::size_t>(cursor), static_cast<std::size_t>(end)});
    cursor = end;
  }
  return ranges;
}

Bytes member(std::int64_t index, ByteView block) {
  // Walks the whole table on each call, so a bad length in another member fails this one too. Use
  // members once to read many.
  const std::vector<Range> ranges = members(block);
  if (index < 0 || static_cast<std::uint64_t>(index) >= ranges.size())
    throw PackError::corruptRecord("solid block has no member " + std::to_string(index));
  const Range r = ranges[static_cast<std::size_t>(index)];
  return Bytes(block.substr(r.begin, r.end - r.begin));
}

EncodedBlock encode(ByteView container) {
  std::optional<Bytes> compressed = Compressor::encodeWhole(container, Codec::lzma);
  if (compressed && !compressed->empty() && compressed->size() < container.size())
    return EncodedBlock{std::move(*compressed), RecordFlags{RecordFlags::solidLZMA},
                        static_cast<std::int64_t>(container.size())};
  return stored(container);
}

EncodedBlock stored(ByteView container) {
  return EncodedBlock{Bytes(container), RecordFlags{RecordFlags::solidStored}, static_cast<std::int64_t>(container.size())};
}

Bytes decode(const PackStore::RawRecord& record, std::int64_t packID) {
  // A stored container is returned as it is, without comparing its size to originalLength.
  if (!record.flags.isCompressed()) return record.payload;
  std::optional<Bytes> container =
      Compressor::decompress(record.payload, record.flags.codec(), std::nullopt,
                             std::max<std::int64_t>(record.originalLength, 1));
  if (!container)
    throw PackError::corruptRecord("decompression failed for a solid block in pack " +
                                   std::to_string(packID));
  return std::move(*container);
}

std::int64_t storedShare(std::int64_t plainLength, std::int64_t containerLength,
                         std::int64_t storedLength) {
  // Computed in floating point because the product of two 64-bit lengths could overflow. 1000
  // bytes of a 4000-byte container stored in 1000 give 250; 1 byte gives 0.25, which becomes 1.
  const double share = static_cast<double>(plainLength) /
                       static_cast<double>(std::max<std::int64_t>(containerLength, 1)) *
                       static_cast<double>(storedLength);
  const auto truncated = static_cast<std::int64_t>(share);
  return std::max<std::int64_t>(truncated, 1);
}

}  // namespace vb::SolidBlock

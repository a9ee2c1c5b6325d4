#include "MailFormats/Outlook/PSTHeap.h"

#include <string>
#include <unordered_set>

#include "MailFormats/Outlook/PSTFile.h"

namespace vb {

namespace {

using Ranges = std::vector<std::pair<std::uint16_t, std::uint16_t>>;

Ranges pageMap(ByteView block, std::size_t index) {
  const std::size_t map = PSTFile::read16(block, 0);
  if (block.size() < map + 4) throw PSTFile::Failure::damaged("heap block " + std::to_string(index) + " has no page map");
  const std::size_t count = PSTFile::read16(block, static_cast<std::int64_t>(map));
  if (map + 2 * count + 6 > block.size()) {
    throw PSTFile::Failure::damaged("heap block " + std::to_string(index) + " claims " + std::to_string(count) +
                                    " allocations");
  }
  Ranges ranges;
  ranges.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    const auto start = PSTFile::read16(block, static_cast<std::int64_t>(map + 4 + 2 * k));
    const auto end = PSTFile::read16(block, static_cast<std::int64_t>(map + 6 + 2 * k));
    if (start > end || end > block.size()) {
      throw PSTFile::Failure::damaged("heap allocation " + std::to_string(k) + " runs past its block");
    }
    ranges.emplace_back(start, end);
  }
  return ranges;
}

}  // namespace

PSTHeap::PSTHeap(std::vector<Bytes> blocksIn, bool wide) : blocks(std::move(blocksIn)), wideIDs(wide) {
  if (blocks.empty() || blocks.front().size() < 12) throw PSTFile::Failure::damaged("a heap with no header");
  if (static_cast<std::uint8_t>(blocks.front()[2]) != 0xEC) throw PSTFile::Failure::damaged("not a heap node");
  clientSignature = static_cast<std::uint8_t>(blocks.front()[3]);
  userRoot = PSTFile::read32(blocks.front(), 4);
  allocations.reserve(blocks.size());
  for (std::size_t i = 0; i < blocks.size(); ++i) allocations.push_back(pageMap(blocks[i], i));
}

Bytes PSTHeap::item(std::uint32_t hid) const {
  if (hid == 0) return {};
  if ((hid & 0x1F) != 0) throw PSTFile::Failure::damaged(std::to_string(hid) + " is not a heap id");
  const std::size_t index = wideIDs ? (hid >> 5) & 0x3FFF : (hid >> 5) & 0x7FF;
  const std::size_t block = wideIDs ? hid >> 19 : hid >> 16;
  if (index == 0 || block >= blocks.size() || index > allocations[block].size()) {
    throw PSTFile::Failure::damaged("heap id " + std::to_string(hid) + " points at nothing");
  }
  const auto [start, end] = allocations[block][index - 1];
  return blocks[block].substr(start, end - start);
}

std::vector<PSTHeap::Record> PSTHeap::tree(std::uint32_t hid) const {
  std::vector<Record> records;
  const Bytes header = item(hid);
  if (header.size() < 8 || static_cast<std::uint8_t>(header[0]) != 0xB5) return records;
  const std::size_t keySize = static_cast<std::uint8_t>(header[1]);
  const std::size_t entrySize = static_cast<std::uint8_t>(header[2]);
  const int levels = static_cast<std::uint8_t>(header[3]);
  const std::uint32_t root = PSTFile::read32(header, 4);
  if (root == 0 || keySize == 0 || entrySize == 0) return records;
  std::unordered_set<std::uint32_t> seen;
  collect(root, keySize, entrySize, levels, records, seen);
  return records;
}

// The depth is bounded by the header's level count (at most 255). An allocation is read
// once per tree: index entries that name one child many times would otherwise multiply
// the work level by level.
void PSTHeap::collect(std::uint32_t hid, std::size_t keySize, std::size_t entrySize, int levels,
                      std::vector<Record>& into, std::unordered_set<std::uint32_t>& seen) const {
  if (!seen.insert(hid).second) return;
  const Bytes bytes = item(hid);
  if (levels < 1) {
    for (std::size_t at = 0; at + keySize + entrySize <= bytes.size(); at += keySize + entrySize) {
      into.push_back(Record{bytes.substr(at, keySize), bytes.substr(at + keySize, entrySize)});
    }
    return;
  }
  for (std::size_t at = 0; at + keySize + 4 <= bytes.size(); at += keySize + 4) {
    collect(PSTFile::read32(bytes, static_cast<std::int64_t>(at + keySize)), keySize, entrySize, levels - 1, into,
            seen);
  }
}

}  // namespace vb

#pragma once
// The heap-on-node of an Outlook store: a node's data blocks turned into addressable
// allocations (named by heap IDs), and the small B-tree on the heap (BTH) whose records
// carry a property context's properties.
#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Foundation/Bytes.h"

namespace vb {

struct PSTHeap {
  struct Record {
    Bytes key;
    Bytes value;
  };

  std::uint8_t clientSignature = 0;  // 0xBC property context, 0x7C table context
  std::uint32_t userRoot = 0;        // the HID of the client's root structure
  std::vector<Bytes> blocks;
  // Per block, the allocations as half-open byte ranges.
  std::vector<std::vector<std::pair<std::uint16_t, std::uint16_t>>> allocations;
  // How a HID splits: 11 bits of allocation index and 16 of block index (512-byte pages),
  // or 14 and 13 (4096-byte pages).
  bool wideIDs = false;

  // Throws PSTFile::Failure::damaged: "a heap with no header", "not a heap node",
  // "heap block <i> has no page map", "heap block <i> claims <n> allocations",
  // "heap allocation <k> runs past its block".
  PSTHeap(std::vector<Bytes> blocks, bool wideIDs);

  // A copy of the allocation a HID names; empty for 0. Throws "<hid> is not a heap id"
  // (low five bits set) and "heap id <hid> points at nothing".
  Bytes item(std::uint32_t hid) const;
  // The records of the BTH whose header sits at the HID, in stored order; none when the
  // header is not a BTH header. Throws what item() throws.
  std::vector<Record> tree(std::uint32_t hid) const;

 private:
  void collect(std::uint32_t hid, std::size_t keySize, std::size_t entrySize, int levels,
               std::vector<Record>& into, std::unordered_set<std::uint32_t>& seen) const;
};

}  // namespace vb

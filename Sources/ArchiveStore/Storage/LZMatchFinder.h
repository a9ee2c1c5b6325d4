#pragma once
// The match search that the LZVN and LZFSE encoders share: hash chains over 4-byte
// sequences, limited to a window and to a number of candidates per position, so that
// memory is bounded by the window and time by the chain depth. A finished search leaves
// its tables for the next one (on any thread), so that a search of a small record
// neither clears half a megabyte nor touches fresh pages for it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Foundation/Bytes.h"

namespace vb {

template <class T>
class SparePool;

class LZMatchFinder {
 public:
  static constexpr std::size_t minimumLength = 4;

  struct Match {
    std::size_t distance = 0;
    std::size_t length = 0;  // 0: none found
  };

  // maxDistance below 2^24; chainDepth at least 1.
  LZMatchFinder(ByteView input, std::size_t maxDistance, int chainDepth);
  ~LZMatchFinder();
  LZMatchFinder(const LZMatchFinder&) = delete;
  LZMatchFinder& operator=(const LZMatchFinder&) = delete;

  // The longest earlier match for the bytes at pos (at most maxLength bytes, at least
  // minimumLength), then records pos. Positions must be visited in increasing order;
  // skipped positions are recorded with insert().
  Match findAndInsert(std::size_t pos, std::size_t maxLength);
  void insert(std::size_t pos);

 private:
  std::uint32_t hashAt(std::size_t pos) const;

  // Tables outlive the search that filled them. An entry holds origin + position + 1,
  // where origin lies past every entry an earlier search left: an entry at or below
  // origin means none, so the tables are never cleared.
  struct Tables {
    std::vector<std::uint64_t> head;      // most recent entry for each hash
    std::vector<std::uint64_t> previous;  // for each position in the window, the one before it
    std::uint64_t origin = 0;
  };
  static SparePool<Tables>& sparePool();

  ByteView input_;
  std::size_t maxDistance_;
  int chainDepth_;
  std::size_t windowMask_;
  Tables tables_;
};

}  // namespace vb

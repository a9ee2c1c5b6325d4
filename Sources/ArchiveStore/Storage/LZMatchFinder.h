#pragma once
// The match search that the LZVN and LZFSE encoders share: hash chains over 4-byte
// sequences, limited to a window and to a number of candidates per position, so that
// memory is bounded by the window and time by the chain depth.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Foundation/Bytes.h"

namespace vb {

class LZMatchFinder {
 public:
  static constexpr std::size_t minimumLength = 4;

  struct Match {
    std::size_t distance = 0;
    std::size_t length = 0;  // 0: none found
  };

  // maxDistance below 2^24; chainDepth at least 1.
  LZMatchFinder(ByteView input, std::size_t maxDistance, int chainDepth);

  // The longest earlier match for the bytes at pos (at most maxLength bytes, at least
  // minimumLength), then records pos. Positions must be visited in increasing order;
  // skipped positions are recorded with insert().
  Match findAndInsert(std::size_t pos, std::size_t maxLength);
  void insert(std::size_t pos);

 private:
  std::uint32_t hashAt(std::size_t pos) const;

  ByteView input_;
  std::size_t maxDistance_;
  int chainDepth_;
  std::size_t windowMask_;
  // Most recent position + 1 for each hash (0: none), and for each position in the
  // window the previous one with the same hash.
  std::vector<std::size_t> head_;
  std::vector<std::size_t> previous_;
};

}  // namespace vb

#include "ArchiveStore/Storage/LZMatchFinder.h"

#include <algorithm>
#include <cstring>

namespace vb {
namespace {

constexpr int hashBits = 16;

std::size_t windowFor(std::size_t maxDistance) {
  std::size_t window = 1;
  while (window <= maxDistance) window <<= 1;
  return window;
}

}  // namespace

LZMatchFinder::LZMatchFinder(ByteView input, std::size_t maxDistance, int chainDepth)
    : input_(input),
      maxDistance_(maxDistance),
      chainDepth_(chainDepth),
      windowMask_(windowFor(maxDistance) - 1),
      head_(std::size_t{1} << hashBits, 0),
      previous_(std::min(windowFor(maxDistance), input.size() + 1), 0) {}

std::uint32_t LZMatchFinder::hashAt(std::size_t pos) const {
  std::uint32_t v;
  std::memcpy(&v, input_.data() + pos, 4);
  return (v * 2654435761u) >> (32 - hashBits);
}

void LZMatchFinder::insert(std::size_t pos) {
  if (pos + minimumLength > input_.size()) return;
  std::size_t& head = head_[hashAt(pos)];
  previous_[pos & windowMask_] = head;
  head = pos + 1;
}

LZMatchFinder::Match LZMatchFinder::findAndInsert(std::size_t pos, std::size_t maxLength) {
  Match best;
  if (pos + minimumLength > input_.size() || maxLength < minimumLength) {
    insert(pos);
    return best;
  }
  const char* data = input_.data();
  maxLength = std::min(maxLength, input_.size() - pos);
  std::size_t candidate = head_[hashAt(pos)];
  for (int depth = 0; depth < chainDepth_ && candidate != 0; ++depth) {
    const std::size_t ref = candidate - 1;
    const std::size_t distance = pos - ref;
    if (distance > maxDistance_) break;
    if (data[ref + best.length] == data[pos + best.length] || best.length == 0) {
      std::size_t length = 0;
      while (length < maxLength && data[ref + length] == data[pos + length]) ++length;
      if (length >= minimumLength && length > best.length) {
        best = {distance, length};
        if (length == maxLength) break;
      }
    }
    const std::size_t next = previous_[ref & windowMask_];
    // Older entries only: a slot reused by a newer position ends the chain.
    if (next == 0 || next - 1 >= ref) break;
    candidate = next;
  }
  insert(pos);
  return best;
}

}  // namespace vb

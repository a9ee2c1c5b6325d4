#include "ArchiveStore/Storage/LZMatchFinder.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vb {
namespace {

constexpr int hashBits = 16;

// How many bytes a and b share from the start, up to max; eight at a time where the
// byte order lets the lowest differing bit name the first differing byte.
std::size_t commonLength(const char* a, const char* b, std::size_t max) {
  std::size_t n = 0;
  if constexpr (std::endian::native == std::endian::little) {
    while (n + 8 <= max) {
      std::uint64_t x, y;
      std::memcpy(&x, a + n, 8);
      std::memcpy(&y, b + n, 8);
      if (x != y) return n + static_cast<std::size_t>(std::countr_zero(x ^ y) / 8);
      n += 8;
    }
  }
  while (n < max && a[n] == b[n]) ++n;
  return n;
}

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
      const std::size_t length = commonLength(data + ref, data + pos, maxLength);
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

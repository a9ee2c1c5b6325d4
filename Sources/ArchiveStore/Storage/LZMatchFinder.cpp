#include "ArchiveStore/Storage/LZMatchFinder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "Foundation/SparePool.h"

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

// Tables larger than this are given back to the system after the search.
constexpr std::size_t keptPreviousEntries = std::size_t{1} << 18;

}  // namespace

SparePool<LZMatchFinder::Tables>& LZMatchFinder::sparePool() {
  static SparePool<Tables> pool;
  return pool;
}

LZMatchFinder::LZMatchFinder(ByteView input, std::size_t maxDistance, int chainDepth)
    : input_(input),
      maxDistance_(maxDistance),
      chainDepth_(chainDepth),
      windowMask_(windowFor(maxDistance) - 1),
      tables_(sparePool().take().value_or(Tables{})) {
  if (tables_.head.empty()) tables_.head.assign(std::size_t{1} << hashBits, 0);
  // Every slot is written before it is read (see findAndInsert), so its old value is moot.
  const std::size_t window = std::min(windowFor(maxDistance), input.size() + 1);
  if (tables_.previous.size() < window) tables_.previous.resize(window);
}

LZMatchFinder::~LZMatchFinder() {
  if (tables_.previous.size() > keptPreviousEntries) return;
  tables_.origin += input_.size() + 1;
  sparePool().give(std::move(tables_));
}

std::uint32_t LZMatchFinder::hashAt(std::size_t pos) const {
  std::uint32_t v;
  std::memcpy(&v, input_.data() + pos, 4);
  return (v * 2654435761u) >> (32 - hashBits);
}

void LZMatchFinder::insert(std::size_t pos) {
  if (pos + minimumLength > input_.size()) return;
  std::uint64_t& head = tables_.head[hashAt(pos)];
  tables_.previous[pos & windowMask_] = head;
  head = tables_.origin + pos + 1;
}

LZMatchFinder::Match LZMatchFinder::findAndInsert(std::size_t pos, std::size_t maxLength) {
  Match best;
  if (pos + minimumLength > input_.size() || maxLength < minimumLength) {
    insert(pos);
    return best;
  }
  const char* data = input_.data();
  const std::uint64_t origin = tables_.origin;
  maxLength = std::min(maxLength, input_.size() - pos);
  std::uint64_t entry = tables_.head[hashAt(pos)];
  for (int depth = 0; depth < chainDepth_ && entry > origin; ++depth) {
    const auto ref = static_cast<std::size_t>(entry - origin - 1);
    const std::size_t distance = pos - ref;
    if (distance > maxDistance_) break;
    if (data[ref + best.length] == data[pos + best.length] || best.length == 0) {
      const std::size_t length = commonLength(data + ref, data + pos, maxLength);
      if (length >= minimumLength && length > best.length) {
        best = {distance, length};
        if (length == maxLength) break;
      }
    }
    // ref was inserted by this search, so its slot was written by it: either with the
    // entry before ref, or since with a newer position that reused the slot.
    const std::uint64_t next = tables_.previous[ref & windowMask_];
    // Older entries only: a slot reused by a newer position ends the chain.
    if (next <= origin || next - origin - 1 >= ref) break;
    entry = next;
  }
  insert(pos);
  return best;
}

}  // namespace vb

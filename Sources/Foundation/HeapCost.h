#pragma once
// What things take on the heap, for the work meters of readers that keep what they read:
// small things cost far more than their bytes, and a meter that counts only the bytes lets
// many small things fill the memory long before it stops them.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace vb::heapcost {

// One allocation of `bytes`: a chunk of at least 32 bytes, in steps of 16, with 8 of its
// own (glibc's malloc).
constexpr std::uint64_t block(std::uint64_t bytes) {
  return bytes == 0 ? 0 : std::max<std::uint64_t>(32, (bytes + 8 + 15) / 16 * 16);
}

// The block a string keeps beside its object: none while its text fits inside the object.
inline std::uint64_t of(const std::string& text) {
  return text.capacity() < sizeof(std::string) / 2 ? 0 : block(text.capacity() + 1);
}

// The block a vector keeps for its elements (not what they keep themselves).
template <class T>
std::uint64_t of(const std::vector<T>& list) {
  return block(list.capacity() * sizeof(T));
}

// What one more element costs a vector: the block it grows into when it is full (to twice
// its length), else nothing.
template <class T>
std::uint64_t growth(const std::vector<T>& list) {
  return list.size() < list.capacity() ? 0 : block(std::max<std::size_t>(1, 2 * list.capacity()) * sizeof(T));
}

}  // namespace vb::heapcost

#include "ArchiveStore/Storage/Deflate.h"

#include <algorithm>

#include "ArchiveStore/Storage/EncoderMemory.h"
#include "CZlibShim/vbz.h"

namespace vb::Deflate {
namespace {

const std::uint8_t* u8(ByteView v) { return reinterpret_cast<const std::uint8_t*>(v.data()); }

// Deflate cannot expand data by more than 1032:1 (two bits for a 258-byte match); a
// header that claims more than that is damaged, and is refused before allocating.
constexpr std::uint64_t maxInflateRatio = 1032;

}  // namespace

std::optional<Bytes> compress(ByteView input, const std::optional<Bytes>& dictionary, int level) {
  if (input.empty()) return Bytes();
  // The worst case goes to a reused scratch buffer; the result is copied out at its length.
  const EncoderMemory::Scratch out(vbz_deflate_bound(input.size()));
  if (!out) return std::nullopt;
  const bool withDictionary = dictionary && !dictionary->empty();
  std::int64_t k = vbz_deflate(u8(input), input.size(), out.data(), out.size(),
                               withDictionary ? u8(*dictionary) : nullptr,
                               withDictionary ? dictionary->size() : 0, level);
  if (k < 1) return std::nullopt;
  return Bytes(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(k));
}

std::optional<Bytes> decompress(ByteView input, const std::optional<Bytes>& dictionary,
                                std::int64_t expectedSize) {
  if (input.empty()) return Bytes();
  if (expectedSize < 0 || expectedSize > 0xFFFFFFFFLL) return std::nullopt;
  const auto expected = static_cast<std::uint64_t>(expectedSize);
  if (expected > static_cast<std::uint64_t>(input.size()) * maxInflateRatio + 1024)
    return std::nullopt;
  const bool withDictionary = dictionary && !dictionary->empty();
  // One byte of spare room tells "exactly expectedSize" from "more than that".
  Bytes out(static_cast<std::size_t>(expected) + 1, '\0');
  std::int64_t k = vbz_inflate(u8(input), input.size(), reinterpret_cast<std::uint8_t*>(out.data()),
                               out.size(), withDictionary ? u8(*dictionary) : nullptr,
                               withDictionary ? dictionary->size() : 0);
  if (k < 0 || static_cast<std::uint64_t>(k) != expected) return std::nullopt;
  out.resize(static_cast<std::size_t>(k));
  return out;
}

std::uint32_t crc32(ByteView bytes) {
  std::uint32_t crc = 0;
  while (!bytes.empty()) {
    const std::size_t chunk = std::min<std::size_t>(bytes.size(), 0x40000000);
    crc = vbz_crc32(crc, u8(bytes), static_cast<std::uint32_t>(chunk));
    bytes.remove_prefix(chunk);
  }
  return crc;
}

}  // namespace vb::Deflate

#include "ArchiveStore/Storage/Deflate.h"

#include <algorithm>
#include <memory>

#include "ArchiveStore/Storage/EncoderMemory.h"
#include "CZlibShim/vbz.h"
#include "Foundation/SparePool.h"

namespace vb::Deflate {
namespace {

const std::uint8_t* u8(ByteView v) { return reinterpret_cast<const std::uint8_t*>(v.data()); }

// Deflate cannot expand data by more than 1032:1 (two bits for a 258-byte match); a
// header that claims more than that is damaged, and is refused before allocating.
constexpr std::uint64_t maxInflateRatio = 1032;

// What is inflated between two looks at the cancellation: a few milliseconds of work.
constexpr std::uint64_t inflateSlice = std::uint64_t{1} << 20;

// The level records are written at; other levels get a stream of their own each time.
constexpr int keptLevel = 9;

// The output room a kept stream keeps; larger records get a scratch buffer.
constexpr std::size_t keptRoomSize = std::size_t{1} << 18;

struct DeflaterRelease {
  void operator()(vbz_deflater* deflater) const { vbz_deflater_free(deflater); }
};

struct KeptDeflater {
  std::unique_ptr<vbz_deflater, DeflaterRelease> stream;
  std::unique_ptr<std::uint8_t[]> room;  // keptRoomSize bytes, once needed
};

SparePool<KeptDeflater>& keptDeflaters() {
  static SparePool<KeptDeflater> pool;
  return pool;
}

}  // namespace

std::optional<Bytes> compress(ByteView input, const std::optional<Bytes>& dictionary, int level,
                              std::size_t maximumLength) {
  if (input.empty()) return Bytes();
  const std::size_t bound = std::min(vbz_deflate_bound(input.size()), maximumLength);
  const bool withDictionary = dictionary && !dictionary->empty();
  const std::uint8_t* dictionaryBytes = withDictionary ? u8(*dictionary) : nullptr;
  const std::size_t dictionaryLength = withDictionary ? dictionary->size() : 0;
  if (level != keptLevel) {
    const EncoderMemory::Scratch out(bound);
    if (!out) return std::nullopt;
    const std::int64_t k =
        vbz_deflate(u8(input), input.size(), out.data(), out.size(), dictionaryBytes, dictionaryLength, level);
    if (k < 1) return std::nullopt;
    return Bytes(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(k));
  }
  // zlib sets up a quarter of a megabyte for each stream: records reuse kept ones, and
  // their output room, which is never cleared since only what deflate wrote is read. A
  // record too large for the kept room gets a scratch buffer for its worst case.
  KeptDeflater kept = keptDeflaters().take().value_or(KeptDeflater{});
  if (!kept.stream) kept.stream.reset(vbz_deflater_create(level));
  if (!kept.stream) return std::nullopt;
  std::optional<EncoderMemory::Scratch> large;
  std::uint8_t* room = nullptr;
  if (bound > keptRoomSize) {
    large.emplace(bound);
    room = large->data();
  } else {
    if (!kept.room) kept.room.reset(new std::uint8_t[keptRoomSize]);
    room = kept.room.get();
  }
  std::optional<Bytes> out;
  if (room) {
    const std::int64_t k = vbz_deflater_run(kept.stream.get(), u8(input), input.size(), room, bound,
                                            dictionaryBytes, dictionaryLength);
    if (k >= 1) out.emplace(reinterpret_cast<const char*>(room), static_cast<std::size_t>(k));
  }
  keptDeflaters().give(std::move(kept));
  return out;
}

std::optional<Bytes> decompress(ByteView input, const std::optional<Bytes>& dictionary,
                                std::int64_t expectedSize, const CancellationToken& cancel) {
  if (input.empty()) return Bytes();
  if (expectedSize < 0 || expectedSize > 0xFFFFFFFFLL) return std::nullopt;
  const auto expected = static_cast<std::uint64_t>(expectedSize);
  if (expected > static_cast<std::uint64_t>(input.size()) * maxInflateRatio + 1024)
    return std::nullopt;
  const bool withDictionary = dictionary && !dictionary->empty();
  // Inflated a slice at a time into scratch room and appended to the output, with a look
  // at `cancel` after each: the output's pages are first touched slice by slice too.
  // One byte of spare room tells "exactly expectedSize" from "more than that".
  struct Output {
    Bytes bytes;
    const CancellationToken& cancel;
  } output{Bytes(), cancel};
  output.bytes.reserve(static_cast<std::size_t>(expected) + 1);
  const auto take = [](void* context, const std::uint8_t* bytes, std::uint64_t length) {
    auto& into = *static_cast<Output*>(context);
    into.bytes.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
    return into.cancel.isCancelled() ? 0 : 1;
  };
  const std::uint64_t sliceLength = std::min(inflateSlice, expected + 1);
  const std::unique_ptr<std::uint8_t[]> slice(new std::uint8_t[sliceLength]);
  const std::int64_t k = vbz_inflate_into(u8(input), input.size(), expected + 1,
                                          withDictionary ? u8(*dictionary) : nullptr,
                                          withDictionary ? dictionary->size() : 0, slice.get(), sliceLength, take, &output);
  if (k == VBZ_STOPPED) cancel.throwIfCancelled();
  if (k < 0 || static_cast<std::uint64_t>(k) != expected) return std::nullopt;
  return std::move(output.bytes);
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

#include "ArchiveStore/Storage/Codec.h"
#include "ArchiveStore/Storage/CodecCancellation.h"

#include <brotli/decode.h>
#include <brotli/encode.h>
#include <lzma.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "ArchiveStore/Storage/Deflate.h"
#include "ArchiveStore/Storage/EncoderMemory.h"
#include "ArchiveStore/Storage/LZFSE.h"
#include "CZlibShim/vbz.h"

namespace vb {

std::optional<Codec> codecFromRaw(std::uint16_t raw) {
  if (raw <= 4) return static_cast<Codec>(raw);
  return std::nullopt;
}

std::string_view label(Codec c) {
  switch (c) {
    case Codec::deflateDictionary: return "deflate+dictionary";
    case Codec::lzfse: return "LZFSE";
    case Codec::lzma: return "LZMA";
    case Codec::stored: return "stored";
    case Codec::brotli: return "Brotli";
  }
  return "stored";
}

RecordFlags RecordFlags::make(Codec codec, bool isEncrypted, bool isBlob) {
  std::uint16_t raw = codec == Codec::stored
                          ? std::uint16_t{0x30}
                          : static_cast<std::uint16_t>(((vb::rawValue(codec) & 7u) << 4) | deflated);
  if (isEncrypted) raw |= encrypted;
  if (isBlob) raw |= blob;
  return RecordFlags{raw};
}

Codec RecordFlags::codec() const {
  return codecFromRaw(static_cast<std::uint16_t>((rawValue >> 4) & 7u))
      .value_or(Codec::deflateDictionary);
}

namespace {

constexpr std::uint32_t lzmaPreset = 6;
constexpr lzma_check lzmaCheck = LZMA_CHECK_CRC64;
constexpr int brotliQuality = 9;
constexpr int brotliWindow = 22;
// Enough for any xz preset up to 9; a stream that asks for more is refused.
constexpr std::uint64_t lzmaMemoryLimit = 256ull << 20;
// What a decoder makes between two looks at the cancellation: a few milliseconds of work.
constexpr std::size_t decodeSlice = std::size_t{1} << 20;
// A record that shrinks by no more than 3 per cent is stored as it is.
constexpr double storedAbove = 0.97;
// The smallest dictionary the .xz format allows.
constexpr std::uint32_t lzmaMinimumDictionary = 4096;

// The output of a decoder, made a slice at a time in scratch room and appended, with a
// look at the cancellation after each slice: the output's pages are first touched slice by
// slice too. Room for the whole is kept at once where the payload could plausibly make it
// (as much as deflate at its best); beyond that the output grows as it is made, so that a
// damaged size costs no large allocation.
class SlicedOutput {
 public:
  SlicedOutput(std::size_t limit, std::size_t payloadSize, const CancellationToken& cancel)
      : limit_(limit), slice_(std::min(limit, decodeSlice)), cancel_(cancel) {
    bytes_.reserve(std::min(limit, payloadSize * 1032 + 1024));
  }
  // Room for the next slice: none once the output reached its limit.
  std::uint8_t* room() { return slice_.data(); }
  std::size_t roomSize() const { return std::min(slice_.size(), limit_ - bytes_.size()); }
  // Appends what the decoder made in the room; throws OperationCancelled once cancelled.
  void made(std::size_t length) {
    bytes_.append(reinterpret_cast<const char*>(slice_.data()), length);
    cancel_.throwIfCancelled();
  }
  std::size_t size() const { return bytes_.size(); }
  Bytes take() && { return std::move(bytes_); }

 private:
  std::size_t limit_;
  std::vector<std::uint8_t> slice_;
  const CancellationToken& cancel_;
  Bytes bytes_;
};

// The encoders' allocations go to EncoderMemory: large tables are reused between calls
// and stay out of malloc's arenas.
void* lzmaAllocate(void*, std::size_t count, std::size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  return EncoderMemory::allocate(count * size);
}
void lzmaRelease(void*, void* block) { EncoderMemory::release(block); }
const lzma_allocator lzmaAllocator{lzmaAllocate, lzmaRelease, nullptr};

void* brotliAllocate(void*, std::size_t size) { return EncoderMemory::allocate(size); }
void brotliRelease(void*, void* block) { EncoderMemory::release(block); }

// The preset's settings with a dictionary no larger than the input: matches cannot reach
// further back than its start, so the output is as small as with the preset's 8 MiB, and
// the encoder needs a fraction of the memory (about 11 times the dictionary). The stream
// header names the smaller dictionary, which every decoder honours.
std::optional<Bytes> encodeLZMA(ByteView input, std::size_t capacity) {
  lzma_options_lzma options;
  if (lzma_lzma_preset(&options, lzmaPreset)) return std::nullopt;
  options.dict_size = static_cast<std::uint32_t>(
      std::clamp<std::size_t>(input.size(), lzmaMinimumDictionary, options.dict_size));
  lzma_filter filters[] = {{LZMA_FILTER_LZMA2, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
  const EncoderMemory::Lease lease(lzma_raw_encoder_memusage(filters));
  const EncoderMemory::Scratch out(capacity);
  if (!out) return std::nullopt;
  std::size_t pos = 0;
  const lzma_ret rc = lzma_stream_buffer_encode(
      filters, lzmaCheck, &lzmaAllocator, reinterpret_cast<const std::uint8_t*>(input.data()),
      input.size(), out.data(), &pos, out.size());
  if (rc != LZMA_OK || pos == 0) return std::nullopt;
  // Copied out at its length: the record waits for its commit, the scratch is reused.
  return Bytes(reinterpret_cast<const char*>(out.data()), pos);
}

// The library's one-shot call with our allocator: the same settings in the same order
// (size hint included) as BrotliEncoderCompress, so the stream is the same byte for byte.
// Where the one-shot call would fall back to an uncompressed stream (the encoder did not
// finish within capacity, or came out larger than that stream) this gives nothing: such
// a stream is longer than the input and is never kept.
std::optional<Bytes> encodeBrotli(ByteView input, std::size_t capacity) {
  if (input.empty()) return Bytes(1, '\x06');  // the empty stream, as the one-shot call writes it
  // As with LZMA, a window beyond the input gains nothing; a small one also spares the
  // encoder its 32 MiB hash table.
  int window = BROTLI_MIN_WINDOW_BITS;
  while (window < brotliWindow && (std::size_t{1} << window) - 16 < input.size()) ++window;
  const EncoderMemory::Lease lease(window > 16 ? (34ull << 20) + 2 * input.size() : 0);
  const std::unique_ptr<BrotliEncoderState, void (*)(BrotliEncoderState*)> state(
      BrotliEncoderCreateInstance(brotliAllocate, brotliRelease, nullptr), BrotliEncoderDestroyInstance);
  const EncoderMemory::Scratch out(capacity);
  if (!state || !out) return std::nullopt;
  BrotliEncoderSetParameter(state.get(), BROTLI_PARAM_QUALITY, brotliQuality);
  BrotliEncoderSetParameter(state.get(), BROTLI_PARAM_LGWIN, static_cast<std::uint32_t>(window));
  BrotliEncoderSetParameter(state.get(), BROTLI_PARAM_MODE, BROTLI_MODE_GENERIC);
  BrotliEncoderSetParameter(state.get(), BROTLI_PARAM_SIZE_HINT, static_cast<std::uint32_t>(input.size()));
  std::size_t availIn = input.size();
  const auto* nextIn = reinterpret_cast<const std::uint8_t*>(input.data());
  std::size_t availOut = out.size();
  std::uint8_t* nextOut = out.data();
  std::size_t total = 0;
  if (!BrotliEncoderCompressStream(state.get(), BROTLI_OPERATION_FINISH, &availIn, &nextIn, &availOut,
                                   &nextOut, &total) ||
      !BrotliEncoderIsFinished(state.get()) || total == 0 ||
      total > BrotliEncoderMaxCompressedSize(input.size()))
    return std::nullopt;
  return Bytes(reinterpret_cast<const char*>(out.data()), total);
}

std::optional<Bytes> decodeLZMA(ByteView payload, std::size_t expected, const CancellationToken& cancel) {
  lzma_stream strm = LZMA_STREAM_INIT;
  // No LZMA_CONCATENATED: exactly one stream, so trailing bytes are seen below.
  if (lzma_stream_decoder(&strm, lzmaMemoryLimit, 0) != LZMA_OK) return std::nullopt;
  std::unique_ptr<lzma_stream, void (*)(lzma_stream*)> guard(&strm, lzma_end);
  // One byte beyond the expected size tells "exactly" from "more".
  SlicedOutput out(expected + 1, payload.size(), cancel);
  strm.next_in = reinterpret_cast<const std::uint8_t*>(payload.data());
  strm.avail_in = payload.size();
  for (;;) {
    const std::size_t room = out.roomSize();
    if (room == 0) return std::nullopt;
    strm.next_out = out.room();
    strm.avail_out = room;
    lzma_ret rc = lzma_code(&strm, LZMA_FINISH);
    out.made(room - strm.avail_out);
    if (rc == LZMA_STREAM_END) break;
    if (rc != LZMA_OK) return std::nullopt;
    // Room left yet no end while the input is used up: the stream was cut short.
    if (strm.avail_out != 0 && strm.avail_in == 0) return std::nullopt;
  }
  if (strm.avail_in != 0 || out.size() != expected) return std::nullopt;
  return std::move(out).take();
}

std::optional<Bytes> decodeBrotli(ByteView payload, std::size_t expected, const CancellationToken& cancel) {
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (!state) return std::nullopt;
  std::unique_ptr<BrotliDecoderState, void (*)(BrotliDecoderState*)> guard(
      state, BrotliDecoderDestroyInstance);
  SlicedOutput out(expected + 1, payload.size(), cancel);
  const std::uint8_t* nextIn = reinterpret_cast<const std::uint8_t*>(payload.data());
  std::size_t availIn = payload.size();
  for (;;) {
    const std::size_t room = out.roomSize();
    if (room == 0) return std::nullopt;
    std::uint8_t* nextOut = out.room();
    std::size_t availOut = room;
    BrotliDecoderResult rc =
        BrotliDecoderDecompressStream(state, &availIn, &nextIn, &availOut, &nextOut, nullptr);
    out.made(room - availOut);
    if (rc == BROTLI_DECODER_RESULT_SUCCESS) break;
    if (rc != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) return std::nullopt;  // damaged or cut
  }
  if (availIn != 0 || out.size() != expected) return std::nullopt;
  return std::move(out).take();
}

// Whether some stretch of 63 bytes or more occurs twice further than reach apart. Every
// 32nd position's 32 bytes are kept as an anchor, and every later position looked up
// among them (a rolling hash, a bit filter, then the bytes themselves), so any such
// repeat meets an anchor whatever its alignment. Linear time, memory n / 2 bytes.
bool repeatsBeyond(ByteView input, std::size_t reach) {
  constexpr std::size_t span = 32;
  constexpr std::uint64_t base = 0x100000001B3ull;
  const std::size_t n = input.size();
  if (n <= reach + span) return false;
  const auto* data = reinterpret_cast<const std::uint8_t*>(input.data());
  std::uint64_t outWeight = 1;  // base^(span - 1): the weight of the byte leaving the window
  for (std::size_t i = 1; i < span; ++i) outWeight *= base;
  constexpr int filterBits = 20;
  std::vector<bool> filter(std::size_t{1} << filterBits);
  const auto slot = [](std::uint64_t h) { return static_cast<std::size_t>((h * 0x9E3779B97F4A7C15ull) >> (64 - filterBits)); };
  // The anchors lie in one flat table, at most half full, each slot a position and the low
  // half of its hash: a map of nodes took about as much memory as the input itself. One
  // anchor is kept for each stretch of bytes, the first.
  if (n >= std::numeric_limits<std::uint32_t>::max()) return true;  // longer than any record
  struct Anchor {
    std::uint32_t tag = 0;
    std::uint32_t position = 0;  // plus one; 0 marks a free slot
  };
  const std::uint64_t tableSize = 2 * (n / span + 1);
  std::vector<Anchor> anchors(tableSize);
  // The slot of the anchor with hash h and the bytes at p, or the free slot where it goes.
  const auto anchorSlot = [&](std::uint64_t h, std::size_t p) -> Anchor& {
    const auto tag = static_cast<std::uint32_t>(h);
    for (std::uint64_t i = ((h * 0x9E3779B97F4A7C15ull) >> 32) * tableSize >> 32;;
         i = i + 1 == tableSize ? 0 : i + 1) {
      Anchor& a = anchors[i];
      if (a.position == 0 || (a.tag == tag && std::memcmp(data + a.position - 1, data + p, span) == 0)) return a;
    }
  };
  std::uint64_t h = 0;
  for (std::size_t i = 0; i < span; ++i) h = h * base + data[i];
  for (std::size_t p = 0;; ++p) {
    if (p > reach && filter[slot(h)]) {
      const Anchor& a = anchorSlot(h, p);
      if (a.position != 0 && p - (a.position - 1) > reach) return true;
    }
    if (p % span == 0) {
      Anchor& a = anchorSlot(h, p);
      if (a.position == 0) a = {static_cast<std::uint32_t>(h), static_cast<std::uint32_t>(p + 1)};
      filter[slot(h)] = true;
    }
    if (p + span >= n) return false;
    h = (h - data[p] * outWeight) * base + data[p + span];
  }
}

// Written into a scratch room of the capacity and copied out at its length, as LZMA and
// Brotli are: a stream that grew as it was written would hold its old room and its new one
// at once, each about the input's size when the input does not compress.
std::optional<Bytes> encodeLZFSE(ByteView input, std::size_t capacity) {
  const EncoderMemory::Scratch out(capacity);
  if (!out) return std::nullopt;
  const std::optional<std::size_t> length =
      LZFSE::encode(input, std::span(reinterpret_cast<char*>(out.data()), out.size()));
  if (!length) return std::nullopt;
  return Bytes(reinterpret_cast<const char*>(out.data()), *length);
}

// One-shot encoding with the LZMA, Brotli or LZFSE codec into at most capacity bytes.
std::optional<Bytes> encodeWithin(ByteView input, Codec codec, std::size_t capacity) {
  switch (codec) {
    case Codec::lzma: return encodeLZMA(input, capacity);
    case Codec::brotli: return encodeBrotli(input, capacity);
    case Codec::lzfse: return encodeLZFSE(input, capacity);
    case Codec::deflateDictionary:
    case Codec::stored:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

namespace Compressor {

std::optional<Bytes> encodeWhole(ByteView input, Codec codec) {
  return encodeWithin(input, codec, input.size() + 4096);
}

std::optional<Bytes> decodeWhole(ByteView payload, Codec codec, std::int64_t expectedSize) {
  return decodeWhole(payload, codec, expectedSize, CancellationToken());
}

std::optional<Bytes> decodeWhole(ByteView payload, Codec codec, std::int64_t expectedSize,
                                 const CancellationToken& cancel) {
  if (expectedSize < 0 || expectedSize > maxDecodedSize) return std::nullopt;
  if (payload.empty()) return std::nullopt;
  const auto expected = static_cast<std::size_t>(expectedSize);
  switch (codec) {
    case Codec::lzma: return decodeLZMA(payload, expected, cancel);
    case Codec::brotli: return decodeBrotli(payload, expected, cancel);
    case Codec::lzfse: return LZFSE::decode(payload, expected, cancel);
    case Codec::deflateDictionary:
    case Codec::stored:
      return std::nullopt;
  }
  return std::nullopt;
}

namespace {

// The smallest encoding worth keeping, or nothing when the input is best stored as it is.
std::optional<CompressedRecord> compressedForm(ByteView input, const std::optional<Bytes>& dictionary,
                                               CompressionEffort effort) {
  const std::size_t n = input.size();
  if (n < minimumCompressedSize) return std::nullopt;

  std::vector<Codec> candidates{Codec::deflateDictionary};
  if (n >= smallRecordLimit) {
    if (effort == CompressionEffort::balanced) candidates.push_back(Codec::lzfse);
    if (effort == CompressionEffort::smallest)
      candidates.insert(candidates.end(), {Codec::lzfse, Codec::brotli, Codec::lzma});
  }

  std::optional<Bytes> best;
  Codec bestCodec = Codec::stored;
  std::size_t bestLength = n;
  double deflateRatio = 1.0;
  std::optional<bool> distantRepeats;
  for (Codec c : candidates) {
    if (c == Codec::lzma && deflateRatio > 0.5) continue;
    // Brotli and LZMA add context modelling and a longer reach to what deflate and LZFSE
    // try. When neither of those found anything worth keeping and nothing repeats beyond
    // LZFSE's reach, there is no repeat left for them to find and no order to model:
    // random-looking data (photos, archives), which they would only churn through.
    if ((c == Codec::brotli || c == Codec::lzma) &&
        static_cast<double>(bestLength) > storedAbove * static_cast<double>(n)) {
      if (!distantRepeats) distantRepeats = repeatsBeyond(input, LZFSE::maxDistance);
      if (!*distantRepeats) continue;
    }
    // A stream longer than what is worth keeping is not made: for a large attachment that
    // does not compress, it and its room would each be the attachment's size again.
    const auto worthKeeping = static_cast<std::size_t>(storedAbove * static_cast<double>(n));
    std::optional<Bytes> out;
    if (c == Codec::deflateDictionary) {
      out = Deflate::compress(input, dictionary, 9, worthKeeping);
      if (!out || out->empty()) continue;
      deflateRatio = static_cast<double>(out->size()) / static_cast<double>(std::max<std::size_t>(n, 1));
    } else {
      out = encodeWithin(input, c, worthKeeping);
      if (!out || out->empty()) continue;
    }
    // An output that would not be kept is let go at once, not held while the next codec
    // makes its own: for a large attachment that does not compress, both are its size.
    if (out->size() < bestLength && static_cast<double>(out->size()) <= storedAbove * static_cast<double>(n)) {
      bestLength = out->size();
      best = std::move(out);
      bestCodec = c;
    }
  }
  if (!best || bestCodec == Codec::stored) return std::nullopt;
  if (static_cast<double>(bestLength) > storedAbove * static_cast<double>(n)) return std::nullopt;
  // The record waits for its commit: it holds its length, not the encoder's worst case.
  best->shrink_to_fit();
  return CompressedRecord{std::move(*best), bestCodec, static_cast<std::int64_t>(n)};
}

}  // namespace

CompressedRecord compress(ByteView input, const std::optional<Bytes>& dictionary, CompressionEffort effort) {
  if (std::optional<CompressedRecord> compressed = compressedForm(input, dictionary, effort)) return std::move(*compressed);
  // Copied only when kept: most records are compressed.
  return CompressedRecord{Bytes(input), Codec::stored, static_cast<std::int64_t>(input.size())};
}

CompressedRecord compress(Bytes&& input, const std::optional<Bytes>& dictionary, CompressionEffort effort) {
  if (std::optional<CompressedRecord> compressed = compressedForm(input, dictionary, effort)) return std::move(*compressed);
  const auto length = static_cast<std::int64_t>(input.size());
  return CompressedRecord{std::move(input), Codec::stored, length};
}

std::optional<Bytes> decompress(ByteView payload, Codec codec, const std::optional<Bytes>& dictionary,
                                std::int64_t expectedSize) {
  return decompress(payload, codec, dictionary, expectedSize, CancellationToken());
}

std::optional<Bytes> decompress(ByteView payload, Codec codec, const std::optional<Bytes>& dictionary,
                                std::int64_t expectedSize, const CancellationToken& cancel) {
  switch (codec) {
    case Codec::stored: return Bytes(payload);
    case Codec::deflateDictionary: return Deflate::decompress(payload, dictionary, expectedSize, cancel);
    case Codec::lzfse:
    case Codec::lzma:
    case Codec::brotli:
      return decodeWhole(payload, codec, expectedSize, cancel);
  }
  return std::nullopt;
}

}  // namespace Compressor
}  // namespace vb

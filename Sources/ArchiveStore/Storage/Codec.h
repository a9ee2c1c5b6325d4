#pragma once
// Codec numbers, the 16-bit record flag word, and the codec choice that compresses
// every record before it goes into a pack.
//
// Payload formats on Linux:
//   deflateDictionary  zlib stream (RFC 1950), level 9, window 15, memory level 8,
//                      with the archive's preset dictionary (Deflate.h).
//   lzfse              one LZFSE stream (LZFSE.h), ending with its end block; nothing after it.
//   lzma               one .xz stream (xz file format 1.0.4) with a single LZMA2
//                      filter at preset 6 (its dictionary cut to the input's size, at
//                      least 4 KiB) and a CRC-64 check; nothing after it.
//   stored             the bytes unchanged.
//   brotli             one raw Brotli stream (RFC 7932), quality 9, window 22 (or the
//                      smallest window that holds the input), generic mode; nothing after it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ArchiveStore/Storage/CompressionEffort.h"
#include "Foundation/Bytes.h"

namespace vb {

enum class Codec : std::uint16_t {
  deflateDictionary = 0,
  lzfse = 1,
  lzma = 2,
  stored = 3,
  brotli = 4,
};

namespace codec {
inline constexpr std::array allCases{Codec::deflateDictionary, Codec::lzfse, Codec::lzma, Codec::stored,
                              Codec::brotli};
}

constexpr std::uint16_t rawValue(Codec c) { return static_cast<std::uint16_t>(c); }
// 0 to 4; anything else gives nothing.
std::optional<Codec> codecFromRaw(std::uint16_t raw);
// Fixed display name: "deflate+dictionary", "LZFSE", "LZMA", "stored", "Brotli".
std::string_view label(Codec c);

// The flag word of every pack record header and of the catalog's record_flags columns.
struct RecordFlags {
  static constexpr std::uint16_t deflated = 0x0001;  // payload compressed (any codec but stored)
  static constexpr std::uint16_t encrypted = 0x0002;
  static constexpr std::uint16_t blob = 0x0004;
  static constexpr std::uint16_t solidBlock = 0x0008;
  static constexpr std::uint16_t codecMask = 0x0070;
  // Solid blocks: LZMA-compressed, or stored.
  static constexpr std::uint16_t solidLZMA = 0x29;
  static constexpr std::uint16_t solidStored = 0x38;

  std::uint16_t rawValue = 0;

  static RecordFlags make(Codec codec, bool isEncrypted, bool isBlob);
  // The codec of bits 4–6; the unassigned numbers 5, 6 and 7 read as deflateDictionary.
  Codec codec() const;
  bool isCompressed() const { return (rawValue & deflated) != 0; }
  bool contains(std::uint16_t mask) const { return (rawValue & mask) == mask; }
  friend bool operator==(const RecordFlags&, const RecordFlags&) = default;
};

struct CompressedRecord {
  Bytes payload;
  Codec codec = Codec::stored;
  std::int64_t originalLength = 0;
};

// Stateless; every call may run on any thread. The encoders draw their memory from one
// shared budget (EncoderMemory.h): a call may wait there while others hold it.
namespace Compressor {

// Records shorter than this are stored; shorter than smallRecordLimit try deflate only.
inline constexpr std::size_t minimumCompressedSize = 128;
inline constexpr std::size_t smallRecordLimit = 32768;
// No decoded record can be longer than the header's 32-bit original length.
inline constexpr std::int64_t maxDecodedSize = 0xFFFFFFFFLL;

// Tries the effort's codecs and keeps the smallest result, or the input itself when
// nothing gains more than 3 per cent. Never fails.
CompressedRecord compress(ByteView input, const std::optional<Bytes>& dictionary,
                          CompressionEffort effort);
// The same, taking the input: bytes that do not compress are kept without a copy.
CompressedRecord compress(Bytes&& input, const std::optional<Bytes>& dictionary, CompressionEffort effort);

// The decoded bytes, or nothing. A compressed payload decodes only when its stream is
// complete and yields exactly expectedSize bytes; memory never exceeds expectedSize
// (itself at most maxDecodedSize). A stored payload is returned unchanged.
std::optional<Bytes> decompress(ByteView payload, Codec codec, const std::optional<Bytes>& dictionary,
                                std::int64_t expectedSize);

// One-shot encoding of a whole buffer with the LZMA, Brotli or LZFSE codec into at most
// input length + 4,096 bytes; nothing when the encoder fails or the output would not fit.
std::optional<Bytes> encodeWhole(ByteView input, Codec codec);
// Decoding of a whole LZMA, Brotli or LZFSE payload that must yield exactly expectedSize
// bytes; nothing otherwise.
std::optional<Bytes> decodeWhole(ByteView payload, Codec codec, std::int64_t expectedSize);

}  // namespace Compressor

}  // namespace vb

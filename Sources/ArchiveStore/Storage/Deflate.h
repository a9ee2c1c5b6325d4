#pragma once
// One-shot zlib compression of whole records with an optional preset dictionary, and
// the CRC-32 of pack records. All through the CZlibShim layer.

#include <cstdint>
#include <optional>

#include "Foundation/Bytes.h"
#include "Foundation/CancellationToken.h"

namespace vb::Deflate {

inline constexpr std::size_t maxDictionarySize = 32768;

// The zlib stream of input, or nothing on failure; empty input gives empty bytes. Nothing
// too when the stream would be longer than `maximumLength`: a caller that would not keep
// such a stream has none made, nor room for one.
std::optional<Bytes> compress(ByteView input, const std::optional<Bytes>& dictionary, int level = 9,
                              std::size_t maximumLength = SIZE_MAX);

// The decoded bytes, or nothing. Empty input gives empty bytes. Succeeds only when the
// stream is complete and decodes to exactly expectedSize bytes; a stream that names a
// dictionary needs the same one. expectedSize is checked against what the payload can
// hold before anything is allocated. The stream is decoded a slice at a time, with a
// look at `cancel` after each: throws OperationCancelled once it is cancelled.
std::optional<Bytes> decompress(ByteView input, const std::optional<Bytes>& dictionary,
                                std::int64_t expectedSize, const CancellationToken& cancel = {});

// CRC-32 (ISO-HDLC) from 0; 0 for empty input.
std::uint32_t crc32(ByteView bytes);

}  // namespace vb::Deflate

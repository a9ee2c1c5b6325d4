#pragma once
// Decoding a record's payload for a reader that may be cancelled part-way. Apart from
// Codec.h, which nearly the whole store includes, for the few readers that stop on Cancel.
#include <cstdint>
#include <optional>

#include "ArchiveStore/Storage/Codec.h"
#include "Foundation/Bytes.h"
#include "Foundation/CancellationToken.h"

namespace vb::Compressor {

// decompress() and decodeWhole(), a slice of about a megabyte at a time with a look at
// `cancel` after each: throw OperationCancelled once it is cancelled, never giving a part
// of the payload. The output's memory is first touched slice by slice too.
std::optional<Bytes> decompress(ByteView payload, Codec codec, const std::optional<Bytes>& dictionary,
                                std::int64_t expectedSize, const CancellationToken& cancel);
std::optional<Bytes> decodeWhole(ByteView payload, Codec codec, std::int64_t expectedSize,
                                 const CancellationToken& cancel);

}  // namespace vb::Compressor

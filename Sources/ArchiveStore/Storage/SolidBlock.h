#pragma once
// Solid blocks: several uncompressed message records joined into one "VBB1" container,
// compressed together with LZMA and stored as a single pack record (flags 0x29, or 0x38
// when LZMA gains nothing). The queue that collects members during ingest belongs to
// the archive; this is the container and its pack record.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ArchiveStore/Storage/Codec.h"
#include "ArchiveStore/Storage/PackStore.h"
#include "Foundation/Bytes.h"
#include "Foundation/Date.h"

namespace vb {

// A message queued for the next solid block.
struct PendingSolidMember {
  std::int64_t messageID = 0;
  std::string hash;
  std::shared_ptr<const Bytes> plain;  // the encoded message record, uncompressed; never null
  RecordFlags flags{RecordFlags::solidLZMA};
  std::uint16_t dictionaryID = 0;
  std::string folder;
  std::string account;
  std::optional<std::int64_t> uid;
  std::string flagText;
  std::optional<Date> internalDate;
  std::string retentionClass;
  // Its "message.ingested" details, journalled once the block is on disk.
  std::map<std::string, std::string> ingestDetails;
};

namespace SolidBlock {

inline constexpr std::string_view magic{"VBB1", 4};
inline constexpr std::int64_t blockBytes = 4194304;  // a block is flushed at 4 MiB

// Byte range of one member, counted from the container's first byte.
struct Range {
  std::size_t begin = 0;
  std::size_t end = 0;
  friend bool operator==(const Range&, const Range&) = default;
};

// The container of the given members in order. Throws std::length_error when the count
// or a length does not fit 32 bits.
Bytes pack(const std::vector<ByteView>& members);
// Fails with PackError::corruptRecord: "not a solid block", "solid block member table
// runs past the block", "solid block member <i> runs past the block".
std::vector<Range> members(ByteView block);
// A copy of member i; "solid block has no member <i>" when out of range.
Bytes member(std::int64_t index, ByteView block);

// The pack record of a container: LZMA when it comes out at least one byte and strictly
// smaller, else the container itself.
struct EncodedBlock {
  Bytes payload;
  RecordFlags flags;
  std::int64_t originalLength = 0;
};
EncodedBlock encode(ByteView container);
// The pack record of a container stored as it is (flags 0x38), for a block that must be
// written without waiting for a compression.
EncodedBlock stored(ByteView container);

// The container of a block record read back from a pack (CRC already checked).
// "decompression failed for a solid block in pack <id>" when it does not decode to
// exactly the recorded length.
Bytes decode(const PackStore::RawRecord& record, std::int64_t packID);

// A member's share of the block's stored length for its catalog row:
// plain ÷ max(container, 1) × storedLength, truncated, at least 1.
std::int64_t storedShare(std::int64_t plainLength, std::int64_t containerLength,
                         std::int64_t storedLength);

}  // namespace SolidBlock
}  // namespace vb

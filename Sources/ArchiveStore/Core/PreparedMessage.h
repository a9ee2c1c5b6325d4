#pragma once
// The values of the archive's write path: a message prepared for its commit (parsed,
// hashed, cut into attachment blobs, compressed) on any thread, then committed by the one
// writer. Only the concerns that prepare and commit messages need them (the import, the
// merge, the collection, the preparation pipeline); an application hands sources to the
// archive's operations instead.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ArchiveStore/Core/MessageRows.h"
#include "ArchiveStore/Storage/Codec.h"
#include "ArchiveStore/Storage/MessageRecord.h"
#include "Foundation/Bytes.h"
#include "Foundation/Date.h"
#include "MailCore/ParsedMessage.h"
#include "MailFormats/Import/SourceMessage.h"

namespace vb {

// One attachment cut out of a message, stored once as a deduplicated blob.
struct PreparedBlob {
  AttachmentRef ref;
  std::int64_t encodedLength = 0;
  // The decoded bytes when a base64 recipe re-creates the text, else the text, compressed;
  // its original length is theirs. The uncompressed bytes are not kept: the blob waits for
  // its commit in this compressed form only.
  CompressedRecord compressed;
  // The CRC-32 of `compressed.payload` for its pack record, summed on the preparing thread.
  std::optional<std::uint32_t> compressedCRC32;
  std::optional<std::string> recipe;  // JSON of the Base64Recipe
  // The dictionary that compressed `compressed` (0: none).
  std::uint16_t dictionaryID = 0;
};

// How the archive names a message it reads: where it came from and which one it is
// ("/mail/Inbox.mbox, message 2"), or "the message".
std::string messagePlace(const SourceMessage& source);

// One message ready for its commit: its catalog rows as its bytes decide them, and its
// record. It keeps what the commit needs and nothing it was made from (the parsed tree,
// the record's segments, decoded attachments): the import holds many prepared messages at
// once, and each of those would be another copy of the message.
struct PreparedMessage : MessageRows {
  explicit PreparedMessage(SourceMessage source) : source(std::move(source)) {}

  SourceMessage source;
  std::string hash;
  std::vector<PreparedBlob> extracted;
  // The encoded record, kept only for a solid block and shared with its queue without a
  // copy on the committing thread; a record stored alone waits in `compressed` only.
  std::shared_ptr<const Bytes> recordPlain;
  // The length of the encoded record, before compression.
  std::int64_t recordLength = 0;
  CompressedRecord compressed;
  // The CRC-32 of `compressed.payload` for its pack record, summed on the preparing thread.
  std::optional<std::uint32_t> compressedCRC32;
  // The record goes into a solid block (effort "smallest" without crypto-shredding), which
  // compresses it with the others: `compressed` is then left empty. Should the settings
  // change before the commit, the record is stored on its own, uncompressed; a record
  // prepared to be stored alone is stored alone.
  bool forSolidBlock = false;
  // The dictionary that compressed the record and every blob, read together with its
  // bytes, so that a retraining between preparation and commit cannot mislabel them.
  std::uint16_t dictionaryID = 0;
  // When the message was first taken into an archive, for one carried over from another
  // archive that keeps its date; absent: the time of the commit.
  std::optional<Date> archivedAt;
  // For one carried over with its retention class, the expiry it had there (absent inside:
  // it never expired), kept with the class; absent: computed from the class.
  std::optional<std::optional<Date>> keptExpiry;
};

}  // namespace vb

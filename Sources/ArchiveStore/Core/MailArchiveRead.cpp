// Reading stored messages back byte for byte: the record is read, opened, decompressed
// and decoded, and every attachment blob is spliced back in its original encoding.
#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Core/SolidBlockQueue.h"
#include "ArchiveStore/Storage/Codec.h"
#include "ArchiveStore/Storage/CodecCancellation.h"
#include "ArchiveStore/Storage/ContentKeyStore.h"
#include "ArchiveStore/Storage/MessageRecord.h"
#include "ArchiveStore/Storage/PackStore.h"
#include "Foundation/Log.h"
#include "Foundation/SHA256.h"
#include "Foundation/SQLiteDatabase.h"
#include "MailCore/TransferEncoding.h"

#include <algorithm>

namespace vb {

namespace {

std::string shortHash(const std::string& hash) { return hash.substr(0, 12); }

Bytes decodedByEncoding(Bytes bytes, TransferEncoding encoding) {
  if (encoding == TransferEncoding::base64) return ContentTransferDecoder::decodeBase64(bytes);
  if (encoding == TransferEncoding::quotedPrintable) return ContentTransferDecoder::decodeQuotedPrintable(bytes);
  return bytes;
}

}  // namespace

MessageRow MailArchive::settled(const MessageRow& row) {
  if ((row.packID && row.packOffset) || readOnly_) return row;
  WriterMutex::Guard writer(writerMutex_);
  if (solidBlocks_->empty()) return row;
  flushSolidBlockLocked();
  if (auto fresh = catalog_->message(row.id)) return *fresh;
  return row;
}

namespace {

// A message's record as read from its pack, opened with the key `key` gives where it is
// encrypted and decompressed with the dictionary `dictionary` gives for its number, a
// slice at a time with a look at `cancel` after each.
template <class Key, class Dictionary>
Bytes openedPayload(PackStore::RawRecord raw, const MessageRow& row, const PackLocation& location, Key&& key,
                    Dictionary&& dictionary, const CancellationToken& cancel) {
  if (raw.flags.contains(RecordFlags::encrypted)) {
    // The key unwrapped under the master key, so the master key is not what is wrong.
    try {
      raw.payload = ContentKeyStore::open(raw.payload, key(), row.sha256);
    } catch (const ContentKeyStore::CryptoError&) {
      throw ArchiveError::recordNotOpened(row.id, "pack " + Catalog::packFileName(location.packID) + ", offset " +
                                                      std::to_string(location.offset));
    }
  }
  if (!raw.flags.isCompressed()) return std::move(raw.payload);
  auto decompressed = Compressor::decompress(raw.payload, raw.flags.codec(), dictionary(raw.dictionaryID),
                                             raw.originalLength, cancel);
  if (!decompressed) throw PackError::corruptRecord("decompression failed for message " + std::to_string(row.id));
  return std::move(*decompressed);
}

}  // namespace

Bytes MailArchive::decodedRecordPayload(const MessageRow& row, const PackLocation& location,
                                        const std::optional<SymmetricKey>& given) {
  if (row.blockMember) return solidMember(*row.blockMember, location);
  return openedPayload(
      packs_->read(location), row, location, [&] { return given ? *given : messageKey(row.id); },
      [this](std::uint16_t id) { return dictionary(id); }, CancellationToken());
}

namespace {

// What is copied between two looks at the cancellation: a few milliseconds of work, also
// where every page a copy touches is new.
constexpr std::size_t copySlice = std::size_t{1} << 20;

// `bytes` appended to `out` a slice at a time, with a look at `cancel` before each.
void appendInSlices(Bytes& out, ByteView bytes, const CancellationToken& cancel) {
  for (std::size_t at = 0; at < bytes.size(); at += copySlice) {
    cancel.throwIfCancelled();
    out += bytes.substr(at, copySlice);
  }
}

// The digest of a message taken in slices of 4 MiB, each after a look at `cancel`: hashing
// a large message is a step of its own.
std::string digestOf(ByteView bytes, const CancellationToken& cancel) {
  constexpr std::size_t slice = std::size_t{4} << 20;
  SHA256Hasher hasher;
  for (std::size_t at = 0; at < bytes.size(); at += slice) {
    cancel.throwIfCancelled();
    hasher.update(bytes.substr(at, slice));
  }
  return digestHex(hasher.finish());
}

}  // namespace

Bytes MailArchive::rawMessage(const MessageRow& row) {
  return rawMessageForDisplay(row, -1);
}

Bytes MailArchive::rawMessageForDisplay(const MessageRow& row, std::int64_t inlineBlobLimit,
                                         const CancellationToken& cancel) {
  if (row.erased || erasedByJournal(row.id)) throw ArchiveError::erased(row.id);
  MessageRow r = settled(row);
  if (!r.packID || !r.packOffset) throw ArchiveError::messageMissing(r.id);
  cancel.throwIfCancelled();
  // The runs are copied once, from the record's plain form into the message, which is held
  // twice while it is put together. A large message is copied a slice at a time.
  const PackLocation location{*r.packID, *r.packOffset, r.storedSize, r.size};
  const Bytes payload = r.blockMember ? solidMember(*r.blockMember, location)
                                      : openedPayload(
                                            packs_->read(location), r, location, [&] { return messageKey(r.id); },
                                            [this](std::uint16_t id) { return dictionary(id); }, cancel);
  const std::vector<MessageRecord::Located> segments = MessageRecord::locate(payload);
  const auto blanked = [&](const MessageRecord::Located& s) {
    return s.kind == MessageRecord::Segment::Kind::blob && inlineBlobLimit >= 0 && s.length > inlineBlobLimit;
  };
  Bytes raw;
  if (r.size > 0) raw.reserve(static_cast<std::size_t>(r.size));
  for (const MessageRecord::Located& s : segments) {
    if (s.kind == MessageRecord::Segment::Kind::literal) {
      appendInSlices(raw, s.bytes, cancel);
    } else if (blanked(s)) {
      for (auto left = static_cast<std::size_t>(s.length); left > 0;) {
        cancel.throwIfCancelled();
        const std::size_t n = std::min(left, copySlice);
        raw.append(n, '\0');
        left -= n;
      }
    } else {
      cancel.throwIfCancelled();
      raw += blobBytes(s.hash, s.length);
    }
  }
  cancel.throwIfCancelled();
  // A damaged row (offset, block member) can point at another message's intact record:
  // only bytes with the row's digest are the message. Display bytes with blanked
  // attachments cannot be checked this way; their record is the same.
  const bool complete = std::none_of(segments.begin(), segments.end(), blanked);
  if (complete && digestOf(raw, cancel) != r.sha256) throw ArchiveError::contentMismatch(r.id);
  return raw;
}

Bytes MailArchive::rawMessage(std::int64_t id) {
  auto row = catalog().message(id);
  if (!row) throw ArchiveError::messageMissing(id);
  return rawMessage(*row);
}

bool MailArchive::isKeyStoreDamage(const std::exception& error) {
  if (dynamic_cast<const ContentKeyStore::CryptoError*>(&error)) return true;
  const auto* sql = dynamic_cast<const SQLiteError*>(&error);
  return sql && sql->damagedFile();
}

SymmetricKey MailArchive::messageKey(std::int64_t messageID) {
  std::optional<SymmetricKey> key;
  try {
    key = keys_->key(messageID);
  } catch (const std::exception& e) {
    if (!isKeyStoreDamage(e)) throw;
    log::error("keys", "the content key of message " + std::to_string(messageID) + " cannot be read: " + e.what());
  }
  if (key) return *key;
  bool erased = false;
  try {
    erased = keys_->isErased(messageID);
  } catch (const std::exception& e) {
    // A register that cannot be read never makes a message erased.
    if (!isKeyStoreDamage(e)) throw;
  }
  throw erased ? ArchiveError::erased(messageID) : ArchiveError::keyUnreadable(messageID);
}

Bytes MailArchive::decryptedBlobPayload(const std::string& hash, const RecordFlags& flags, Bytes payload) {
  if (!flags.contains(RecordFlags::encrypted)) return payload;
  std::optional<SymmetricKey> key;
  try {
    key = keys_->blobKey(hash, false);
  } catch (const std::exception& e) {
    if (!isKeyStoreDamage(e)) throw;
    log::error("keys", "the content key of attachment " + shortHash(hash) + " cannot be read: " + e.what());
    throw ArchiveError::blobKeyUnreadable(hash);
  }
  if (!key) throw isErasedBlob(hash) ? ArchiveError::blobErased(hash) : ArchiveError::blobKeyUnreadable(hash);
  return ContentKeyStore::open(payload, *key, hash);
}

bool MailArchive::isErasedBlob(const std::string& hash) {
  // An erasure destroys a blob's key only once no message it leaves cites the blob.
  bool cited = false;
  bool allErased = true;
  catalog().forEachSelected(
      "SELECT DISTINCT attachment.message_id FROM attachment JOIN blob ON blob.id = attachment.blob_id "
      "WHERE blob.hash = ?",
      {hash}, [&](const Row& row) {
        cited = true;
        allErased = keys_->isErased(row.integer("message_id").value_or(0));
        return allErased;
      });
  return cited && allErased;
}

Bytes MailArchive::blobBytes(const std::string& hash, std::int64_t expectedEncodedLength) {
  auto entry = catalog().blob(hash);
  if (!entry) throw ArchiveError::blobMissing(hash);
  PackStore::RawRecord raw = packs_->read(entry->location);
  const RecordFlags flags{entry->flags};
  Bytes bytes = decryptedBlobPayload(hash, flags, std::move(raw.payload));
  if (flags.isCompressed()) {
    std::optional<Bytes> dictionaryBytes = dictionary(entry->dictID);
    auto decompressed = Compressor::decompress(bytes, flags.codec(), dictionaryBytes, raw.originalLength);
    if (!decompressed) throw PackError::corruptRecord("decompression failed for blob " + shortHash(hash));
    bytes = std::move(*decompressed);
  }
  bytes = blobText(hash, entry->recipe, std::move(bytes));
  if (expectedEncodedLength != 0 && static_cast<std::int64_t>(bytes.size()) != expectedEncodedLength)
    throw PackError::corruptRecord("blob " + shortHash(hash) + " is " + std::to_string(bytes.size()) +
                                   " bytes, expected " + std::to_string(expectedEncodedLength));
  return bytes;
}

Bytes MailArchive::blobText(const std::string& hash, const std::optional<std::string>& recipe, Bytes stored) {
  if (!recipe) return stored;
  Base64Recipe parsed;
  try {
    parsed = Base64Recipe::fromJSON(*recipe);
  } catch (const std::exception& e) {
    throw PackError::corruptRecord("blob " + shortHash(hash) + " has an unreadable recipe: " + e.what());
  }
  return parsed.encode(stored);
}

Bytes MailArchive::attachmentData(const AttachmentRow& row) {
  // An erased message gives out no part of itself: its attachment's blob may still be
  // readable for another message that shares it, or on a catalog put back from before the
  // erasure, which a read-only open cannot mark.
  std::optional<MessageRow> message = catalog().message(row.messageID);
  if (!message) throw ArchiveError::messageMissing(row.messageID);
  if (message->erased || erasedByJournal(row.messageID) || keys_->isErased(row.messageID))
    throw ArchiveError::erased(row.messageID);
  TransferEncoding encoding = transferEncodingFromHeader(std::optional<std::string_view>(row.transferEncoding));
  if (row.blobHash) return decodedByEncoding(blobBytes(*row.blobHash, row.sizeEncoded), encoding);
  WorkMeter reading = storedMessageMeter("message " + std::to_string(row.messageID));
  ParsedMessage parsed(rawMessage(*message), reading);
  std::optional<Bytes> body;
  parsed.root().walk([&](const MIMEPart& part) {
    if (body || part.section().empty() || part.section() != row.section) return;
    Bytes encoded(part.rawBody(parsed.raw()));
    std::optional<std::string> header = part.headers()["content-transfer-encoding"];
    std::optional<std::string_view> headerView;
    if (header) headerView = *header;
    body = decodedByEncoding(std::move(encoded), transferEncodingFromHeader(headerView));
  });
  return body.value_or(Bytes());
}

ParsedMessage MailArchive::parsedMessage(std::int64_t id) {
  WorkMeter reading = storedMessageMeter("message " + std::to_string(id));
  return ParsedMessage(rawMessage(id), reading);
}

WorkMeter MailArchive::storedMessageMeter(std::string name) {
  return WorkMeter(std::move(name), 0, WorkMeter::Budget{.factor = 0, .allowance = UINT64_MAX});
}

}  // namespace vb

// The solid-block queue: with the effort "smallest" and without crypto-shredding, new
// message records are collected uncompressed and written together as one LZMA block.
#include <algorithm>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Storage/PackStore.h"
#include "ArchiveStore/Storage/RecoveryIndex.h"
#include "Foundation/SQLiteDatabase.h"

namespace vb {

bool MailArchive::writesSolidBlocks() const {
  std::lock_guard guard(manifestMutex_);
  return manifest_.compressionEffort == CompressionEffort::smallest && !manifest_.policy.cryptoShreddingEnabled;
}

std::size_t MailArchive::pendingSolidMemberCount() const {
  std::lock_guard writer(writerMutex_);
  return pendingBlock_.size();
}

void MailArchive::enqueueSolidMember(PendingSolidMember member) {
  std::lock_guard writer(writerMutex_);
  enqueueSolidMemberLocked(std::move(member));
}

void MailArchive::enqueueSolidMemberLocked(PendingSolidMember member) {
  pendingBlockBytes_ += static_cast<std::int64_t>(member.plain.size());
  pendingBlock_.push_back(std::move(member));
  if (pendingBlockBytes_ >= solidBlockBytes) flushSolidBlockLocked();
}

std::int64_t MailArchive::flushSolidBlock() {
  std::lock_guard writer(writerMutex_);
  return flushSolidBlockLocked();
}

std::int64_t MailArchive::flushSolidBlockLocked() {
  if (pendingBlock_.empty()) return 0;
  if (readOnly_) throw ArchiveError::readOnly();

  // The queue stays as it is until the block and its rows are stored: a failure leaves
  // every member queued for the next attempt.
  std::vector<ByteView> views;
  views.reserve(pendingBlock_.size());
  for (const PendingSolidMember& m : pendingBlock_) views.emplace_back(m.plain);
  const Bytes container = SolidBlock::pack(views);
  const SolidBlock::EncodedBlock encoded = SolidBlock::encode(container);

  raiseMinimumReaderVersion(3);

  const std::int64_t packID = nextPack(static_cast<std::int64_t>(encoded.payload.size()) + PackStore::headerSize);
  const PackLocation location =
      packs_->append(encoded.payload, static_cast<std::int64_t>(container.size()), encoded.flags, 0, packID);
  unsynchronizedWrites_ = true;

  if (RecoveryIndex* index = currentRecoveryIndex(location.packID)) {
    for (std::size_t i = 0; i < pendingBlock_.size(); ++i) {
      const PendingSolidMember& m = pendingBlock_[i];
      index->appendMessage(location.offset, m.hash, m.folder, m.account, m.uid, m.flagText, m.internalDate,
                           m.retentionClass, static_cast<std::int64_t>(i), m.messageID);
    }
  }
  // Block bytes and lines reach the disk before any row points at them.
  if (catalog_->batchDepth() < 1) synchronizeStorageLocked();

  catalog_->inTransaction([&] {
    for (std::size_t i = 0; i < pendingBlock_.size(); ++i) {
      const PendingSolidMember& m = pendingBlock_[i];
      std::int64_t share = SolidBlock::storedShare(static_cast<std::int64_t>(m.plain.size()),
                                                   static_cast<std::int64_t>(container.size()),
                                                   location.storedLength);
      catalog_->db().run(
          "UPDATE message SET pack_id = ?, pack_offset = ?, block_member = ?, stored_size = ?, record_flags = ?, "
          "dictionary_id = ? WHERE id = ?",
          {location.packID, location.offset, static_cast<std::int64_t>(i), share,
           static_cast<std::int64_t>(encoded.flags.rawValue), static_cast<std::int64_t>(m.dictionaryID),
           m.messageID});
    }
  });

  const auto written = static_cast<std::int64_t>(pendingBlock_.size());
  pendingBlock_.clear();
  pendingBlockBytes_ = 0;
  return written;
}

Bytes MailArchive::solidMember(std::int64_t index, const PackLocation& location) {
  std::lock_guard guard(openBlockMutex_);
  if (openBlock_ && openBlock_->packID == location.packID && openBlock_->offset == location.offset)
    return SolidBlock::member(index, openBlock_->plain);
  PackStore::RawRecord raw = packs_->read(location);
  Bytes container = SolidBlock::decode(raw, location.packID);
  openBlock_ = OpenBlock{location.packID, location.offset, std::move(container)};
  return SolidBlock::member(index, openBlock_->plain);
}

}  // namespace vb

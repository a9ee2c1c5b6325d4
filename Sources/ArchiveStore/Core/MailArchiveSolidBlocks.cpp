// The archive's side of the solid-block queue (SolidBlockQueue): writing a block with its
// recovery lines and rows, and reading members back.

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Core/SolidBlockQueue.h"
#include "ArchiveStore/Storage/PackStore.h"
#include "ArchiveStore/Storage/RecoveryIndex.h"
#include "Foundation/SQLiteDatabase.h"

namespace vb {

std::size_t MailArchive::pendingSolidMemberCount() const {
  WriterMutex::Guard writer(writerMutex_);
  return solidBlocks_->size();
}

void MailArchive::enqueueSolidMemberLocked(PendingSolidMember member) { solidBlocks_->enqueue(std::move(member)); }

std::int64_t MailArchive::flushSolidBlock() {
  WriterMutex::Guard writer(writerMutex_);
  return flushSolidBlockLocked();
}

std::int64_t MailArchive::flushSolidBlockLocked() {
  if (solidBlocks_->empty()) return 0;
  if (readOnly_) throw ArchiveError::readOnly();
  return solidBlocks_->flush();
}

void MailArchive::writeSolidBlockLocked(const Bytes& container, const SolidBlock::EncodedBlock& encoded,
                                        const std::vector<PendingSolidMember>& members) {
  raiseMinimumReaderVersion(3);

  const std::int64_t packID = nextPack(static_cast<std::int64_t>(encoded.payload.size()) + PackStore::headerSize);
  const PackLocation location =
      packs_->append(encoded.payload, static_cast<std::int64_t>(container.size()), encoded.flags, 0, packID);
  unsynchronizedWrites_ = true;

  if (RecoveryIndex* index = currentRecoveryIndex(location.packID)) {
    for (std::size_t i = 0; i < members.size(); ++i) {
      const PendingSolidMember& m = members[i];
      index->appendMessage(location.offset, m.hash, m.folder, m.account, m.uid, m.flagText, m.internalDate,
                           m.retentionClass, static_cast<std::int64_t>(i), m.messageID);
    }
  }
  // Block bytes and lines reach the disk before any row points at them.
  const bool bytesOnDisk = catalog_->batchDepth() < 1;
  if (bytesOnDisk) synchronizeStorageLocked();

  catalog_->inTransaction([&] {
    writerMutex_.assertHeld();  // run inside this function
    for (const PendingSolidMember& m : members) {
      AuditEntry::Details details = m.ingestDetails;
      details["pack"] = Catalog::packFileName(location.packID);
      journalIngestLocked(m.hash, std::move(details), bytesOnDisk);
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
      const PendingSolidMember& m = members[i];
      std::int64_t share = SolidBlock::storedShare(static_cast<std::int64_t>(m.plain->size()),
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

// Attachment blobs stored once per archive, the choice of the pack (with rollover), and
// the recovery index of the pack being written.
#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Core/PreparedMessage.h"
#include "ArchiveStore/Storage/ContentKeyStore.h"
#include "ArchiveStore/Storage/PackStore.h"
#include "ArchiveStore/Storage/RecoveryIndex.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/Log.h"

namespace vb {

std::int64_t MailArchive::nextPack(std::int64_t needed) {
  const std::int64_t current = catalog_->currentPackID();
  std::int64_t offset = 0;
  std::int64_t maximum = 0;
  {
    std::lock_guard guard(packs_->lock());
    offset = packs_->currentPackBytesLocked();
    maximum = packs_->maxPackBytes();
  }
  if (!(offset > PackStore::fileHeaderSize && offset + needed > maximum)) return current;

  const bool worm = manifest().policy.wormEnforcement;
  // The old pack's recovery lines are complete once it is sealed.
  if (recoveryIndex_ && recoveryIndexPackID_ == current) recoveryIndex_->synchronize();
  PackStore::SealResult sealed = packs_->seal(current, worm);
  catalog_->markPackSealed(current, sealed.sha256, sealed.bytes, worm);
  journal_->append(AuditAction::packSealed, PackStore::packName(current),
                   {{"sha256", sealed.sha256}, {"bytes", std::to_string(sealed.bytes)}});
  const std::int64_t next = current + 1;
  catalog_->setCurrentPack(next);
  catalog_->registerPack(next);
  {
    std::lock_guard guard(packs_->lock());
    packs_->openLocked(next);
  }
  return next;
}

std::int64_t MailArchive::appendablePackIDLocked() {
  const std::int64_t current = catalog_->currentPackID();
  bool sealed = PackStore::isWriteProtected(packs_->packPath(current));
  if (!sealed) {
    for (const Catalog::PackEntry& pack : catalog_->packs())
      if (pack.id == current && pack.sealed) sealed = true;
  }
  // A pack whose file is gone while its index or rows name it takes no new record under
  // its number: it may come back from a backup, and a new file there would clash with it.
  std::error_code ec;
  if (!sealed && !std::filesystem::exists(packs_->packPath(current), ec) && !ec)
    sealed = std::filesystem::exists(RecoveryIndex::indexPath(packs_->packPath(current)), ec) ||
             catalog_->db()
                     .scalar("SELECT EXISTS(SELECT 1 FROM message WHERE pack_id = ?) OR "
                             "EXISTS(SELECT 1 FROM blob WHERE pack_id = ?)",
                             {current, current})
                     .intValue()
                     .value_or(0) != 0;
  if (!sealed) return current;
  const std::int64_t next = std::max(current, packs_->highestPackFileID()) + 1;
  catalog_->setCurrentPack(next);
  catalog_->registerPack(next);
  log::info("archive", "pack " + PackStore::packName(current) + " is sealed; new records go to " +
                           PackStore::packName(next));
  return next;
}

RecoveryIndex* MailArchive::currentRecoveryIndex(std::int64_t packID) {
  if (recoveryIndex_ && recoveryIndexPackID_ == packID) return recoveryIndex_.get();
  closeRecoveryIndexLocked();
  recoveryIndex_ = std::make_unique<RecoveryIndex>(packs_->packPath(packID));
  recoveryIndexPackID_ = packID;
  return recoveryIndex_.get();
}

void MailArchive::closeRecoveryIndexLocked() {
  if (!recoveryIndex_) return;
    recoveryIndex_->synchronize();
    recoveryIndex_->close();
    recoveryIndex_.reset();
    recoveryIndexPackID_ = -1;
}

void MailArchive::synchronizeStorageLocked() {
  if (!unsynchronizedWrites_) return;
  packs_->flush();
  if (recoveryIndex_) recoveryIndex_->synchronize();
  unsynchronizedWrites_ = false;
}

std::int64_t MailArchive::commitBlob(const PreparedBlob& blob) {
  const std::string& hash = blob.ref.encodedHash;
  if (auto existing = catalog_->blob(hash)) return existing->id;

  const bool crypto = manifest().policy.cryptoShreddingEnabled;
  RecordFlags flags = RecordFlags::make(blob.compressed.codec, crypto, false);
  // Written from the prepared bytes themselves: a copy would cost the committing thread
  // as much as the write.
  Bytes sealed;
  if (crypto) {
    auto key = keys_->blobKey(hash, true);
    if (!key) throw ContentKeyStore::KeyError::wrapFailed();
    sealed = ContentKeyStore::seal(blob.compressed.payload, *key, hash);
  }
  const Bytes& payload = crypto ? sealed : blob.compressed.payload;
  flags.rawValue |= RecordFlags::blob;
  const std::int64_t packID = nextPack(static_cast<std::int64_t>(payload.size()) + PackStore::headerSize);
  // The prepared sum covers the compressed bytes, not sealed ones.
  PackLocation location = packs_->append(payload, blob.compressed.originalLength, flags,
                                         blob.dictionaryID, packID, crypto ? std::nullopt : blob.compressedCRC32);
  unsynchronizedWrites_ = true;
  std::optional<std::string> contentHash = blob.ref.contentHash;
  if (RecoveryIndex* index = currentRecoveryIndex(location.packID))
    index->appendBlob(location.offset, hash, contentHash, blob.encodedLength, blob.recipe);
  // The blob row points into the pack: its bytes and line are on disk first.
  if (catalog_->batchDepth() < 1) synchronizeStorageLocked();
  return catalog_->insertBlob(hash, contentHash, location, flags.rawValue, blob.dictionaryID, blob.recipe,
                              blob.encodedLength);
}

// For the commit's duplicate branch: the recovery line of the new mailbox.
void MailArchive::recordDuplicateMembership(std::int64_t messageID, std::int64_t folderID,
                                            std::optional<std::int64_t> uid, const MessageFlagSet& flags,
                                            std::optional<Date> internalDate) {
  std::optional<MessageRow> row = catalog_->message(messageID);
  if (!row || !row->packID || !row->packOffset) return;
  const FolderDescription where = folderDescriptionLocked(folderID);
  if (RecoveryIndex* index = currentRecoveryIndex(*row->packID))
    index->appendMessage(*row->packOffset, row->sha256, where.folder, where.account, uid, Catalog::flagsText(flags),
                         internalDate, row->retentionClass, row->blockMember, messageID);
  unsynchronizedWrites_ = true;
  if (catalog_->batchDepth() < 1) synchronizeStorageLocked();
}

}  // namespace vb

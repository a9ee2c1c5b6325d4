// Message ids are never handed out twice. The catalog gives a new row the lowest free id
// above its rows, but a batch that never committed (killed, or its COMMIT refused) leaves
// records, recovery lines, content keys and "message.ingested" entries under ids that
// the rolled-back catalog no longer has. Another message under such an id would contest
// it with the never-acknowledged one, and every rebuild would give the loser a new id.
// Kept out of use, the id stays the uncommitted message's own, which a rebuild restores
// under it every time.
#include <algorithm>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Storage/ContentKeyStore.h"
#include "ArchiveStore/Storage/PackStore.h"
#include "ArchiveStore/Storage/RecoveryIndex.h"
#include "Foundation/SQLiteDatabase.h"

namespace vb {

void MailArchive::noteUncommittedMessageIDsLocked(std::int64_t fromPack) {
  // Lines written after the catalog's last commit are in its current pack or above it.
  std::int64_t highest = 0;
  for (std::int64_t packID = std::max<std::int64_t>(fromPack, 1); packID <= packs_->highestPackFileID(); ++packID)
    RecoveryIndex::read(packs_->packPath(packID), [&](const RecoveryIndex::Entry& entry) {
      if (entry.kind == RecoveryIndex::Kind::message && entry.messageID) highest = std::max(highest, *entry.messageID);
    });
  highestHandedOutMessageID_ = std::max(highestHandedOutMessageID_, highest);
}

std::int64_t MailArchive::handOutMessageIDLocked() {
  const std::int64_t used = std::max(keys_->highestMessageID(), highestHandedOutMessageID_);
  const std::int64_t catalogHighest =
      catalog_->db().scalar("SELECT COALESCE(MAX(id),0) FROM message").intValue().value_or(0);
  highestHandedOutMessageID_ = std::max(catalogHighest, used) + 1;
  return highestHandedOutMessageID_;
}

}  // namespace vb

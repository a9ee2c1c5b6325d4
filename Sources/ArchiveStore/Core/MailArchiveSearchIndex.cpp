// The writes of a full-text index rebuild. The texts are prepared outside the writer lock
// (reading and parsing every message takes long); only the index rows are written under it.
#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "ArchiveStore/Search/HoldCoverage.h"
#include "Compliance/Journal/AuditJournal.h"

namespace vb {

void MailArchive::resetSearchIndex() {
  if (isReadOnly()) throw ArchiveError::readOnly();
  WriterMutex::Guard writer(writerMutex_);
  catalog_->inTransaction([&] {
    catalog_->discardUnusableSearchIndex();
    catalog_->db().execute("DROP TABLE IF EXISTS message_fts");
    catalog_->createSearchIndex();
  });
  // Rows in this build's layout follow: an earlier version must no longer write here.
  raiseFormatVersionWithSearchIndex();
}

std::int64_t MailArchive::writeSearchIndex(const std::vector<SearchIndexText>& rows) {
  if (isReadOnly()) throw ArchiveError::readOnly();
  WriterMutex::Guard writer(writerMutex_);
  return catalog_->inTransaction([&] {
    std::int64_t written = 0;
    for (const SearchIndexText& row : rows) {
      // Erasure removes a message's index row; a text read before it must not put it back.
      const SQLValue erased = catalog_->db().scalar("SELECT erased FROM message WHERE id = ?", {row.messageID});
      if (erased.intValue() != std::optional<std::int64_t>(0)) continue;
      catalog_->indexText(row.messageID, row.subject, row.participants, row.body, row.attachments);
      ++written;
    }
    return written;
  });
}

void MailArchive::finishSearchIndexRebuild(std::int64_t processed) {
  if (isReadOnly()) throw ArchiveError::readOnly();
  WriterMutex::Guard writer(writerMutex_);
  // Only now is every message in it; until here any open finds the index partial. Holds
  // that select by words and were linked while the index lacked messages or missed
  // spellings (by an earlier version, or completed at an open) cover the rest from now
  // on: their criteria are applied again in the same transaction, adding links and
  // removing none, so that a failure leaves the index marked partial for the next rebuild.
  std::int64_t holdsApplied = 0;
  catalog_->inTransaction([&] {
    catalog_->markSearchIndexWhole();
    if (catalog_->searchIndexGap() != SearchIndexGap::none) return;
    for (const LegalHold& hold : catalog_->holds(true)) {
      if (!holdcoverage::selectsByWords(hold.criteria)) continue;
      catalog_->applyHold(hold.id, holdcoverage::messageIDs(hold.criteria, *catalog_));
      ++holdsApplied;
    }
  });
  catalog_->optimizeSearchIndex();
  AuditEntry::Details details{{"reindexed", std::to_string(processed)}, {"reason", "index rules changed"}};
  if (holdsApplied > 0) details["holds_applied_again"] = std::to_string(holdsApplied);
  journal_->append(AuditAction::integrityVerified, std::string("search-index"), details);
}

}  // namespace vb

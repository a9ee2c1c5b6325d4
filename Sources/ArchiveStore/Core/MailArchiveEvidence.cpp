// Where the archive's duplicate copy is kept: a setting verification reads for regimes
// that require a second copy.
#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Compliance/Journal/AuditJournal.h"

namespace vb {

void MailArchive::setDuplicateCopyPath(const std::optional<std::string>& path) {
  if (isReadOnly()) throw ArchiveError::readOnly();
  WriterMutex::Guard writer(writerMutex_);
  catalog_->inTransaction([&] {
    if (path)
      catalog_->setMeta("duplicate_copy_path", *path);
    else
      catalog_->db().run("DELETE FROM meta WHERE key = 'duplicate_copy_path'", {});
    journal_->append(AuditAction::policyChanged, "duplicate_copy", {{"path", path.value_or("(cleared)")}});
  });
}

}  // namespace vb

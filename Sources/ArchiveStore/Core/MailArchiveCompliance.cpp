// The records that verification and periodic controls leave in an archive.
#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Compliance/Journal/AuditJournal.h"

namespace vb {

// The meta values commit before the entry is appended, so when that transaction fails no entry
// claims them. With empty meta, as convert passes, no transaction is opened and the journal entry
// is the whole effect.
AuditEntry MailArchive::recordComplianceFacts(const std::vector<std::pair<std::string, std::string>>& meta,
                                              AuditAction action, const std::string& subject,
                                              const AuditEntry::Details& details) {
  if (isReadOnly()) throw ArchiveError::readOnly();
  WriterMutex::Guard writer(writerMutex_);
  if (!meta.empty())
    catalog_->inTransaction([&] {
      for (const auto& [key, value] : meta) catalog_->setMeta(key, value);
    });
  return journal_->append(action, subject, details);
}

}  // namespace vb

// The record a restore leaves in the archive: the server's new copy as a mailbox member
// and the journal's account of what left the archive. The archived message itself is
// never touched.
#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Compliance/Journal/AuditJournal.h"

namespace vb {

void MailArchive::recordRestoredCopy(std::int64_t messageID, const RestoredCopy& copy) {
  if (isReadOnly()) throw ArchiveError::readOnly();
  WriterMutex::Guard writer(writerMutex_);
  auto message = catalog_->message(messageID);
  if (!message) throw ArchiveError::messageMissing(messageID);
  catalog_->inTransaction([&] {
    if (copy.uid) {
      const std::int64_t folderID = catalog_->upsertFolder(copy.accountID, copy.mailbox, "/");
      catalog_->linkMessage(messageID, folderID, copy.uid, MessageFlagSet{}, std::nullopt);
    }
    journal_->append(AuditAction::messageExported, message->sha256,
                     {{"action", "restored to a mail server"},
                      {"host", copy.host},
                      {"mailbox", copy.mailbox},
                      {"uid", copy.uid ? std::to_string(*copy.uid) : "not reported"},
                      {"note", "a copy was appended to the server; the archived message is unchanged"}});
  });
}

}  // namespace vb

// The merge of another archive as an operation of the archive, and the writes it makes
// (MailArchive::MergeWriter): each under the writer lock the writer holds for the whole
// merge, each catalog change with its journal entry.
#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/ArchiveMerge.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "ArchiveStore/Core/PreparedMessage.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Compliance/LegalHold.h"

namespace vb {

MailArchive::MergeOutcome MailArchive::merge(MailArchive& other, const std::string& by,
                                             const std::function<void(std::int64_t, std::int64_t)>& progress,
                                             const CancellationToken& cancel) {
  return ArchiveMerge(*this).merge(other, by, progress, cancel);
}

MailArchive::MergeWriter MailArchive::beginMerge() {
  if (readOnly_) throw ArchiveError::readOnly();
  return MergeWriter(*this);
}

MailArchive::MergeWriter::MergeWriter(MailArchive& archive) : archive_(archive), writer_(archive.writerMutex_) {}

std::int64_t MailArchive::MergeWriter::account(const std::string& name, const std::string& kind,
                                               const std::optional<std::string>& host,
                                               const std::optional<std::string>& username,
                                               const std::optional<std::string>& sourcePath) {
  return archive_.catalog_->inTransaction(
      [&] { return archive_.catalog_->upsertAccount(name, kind, host, username, sourcePath); });
}

std::int64_t MailArchive::MergeWriter::folder(std::int64_t accountID, const std::string& path) {
  return archive_.catalog_->inTransaction([&] { return archive_.catalog_->upsertFolder(accountID, path, "/"); });
}

IngestOutcome MailArchive::MergeWriter::store(const SourceMessage& message, std::int64_t folderID) {
  archive_.writerMutex_.assertHeld();  // by writer_ while the merge writer lives
  IngestOutcome stored;
  if (std::optional<PreparedMessage> prepared = archive_.prepareOrFail(message, stored))
    stored = archive_.commitHoldingWriter(*prepared, folderID, std::nullopt);
  return stored;
}

void MailArchive::MergeWriter::addToFolder(std::int64_t messageID, std::int64_t folderID, std::optional<Date> sentAt) {
  archive_.catalog_->linkMessage(messageID, folderID, std::nullopt, {}, sentAt);
}

void MailArchive::MergeWriter::tag(const std::string& name, const std::string& colour, std::int64_t messageID,
                                   const std::string& by) {
  archive_.writerMutex_.assertHeld();  // by writer_ while the merge writer lives
  archive_.applyTagLocked(name, colour, {messageID}, by);
}

void MailArchive::MergeWriter::carryNote(std::int64_t messageID, const std::string& messageHash,
                                         const MessageNote& note) {
  archive_.catalog_->inTransaction([&] {
    archive_.catalog_->addNote(messageID, note.body, note.author, note.createdAt);
    archive_.journal_->append(AuditAction::noteAdded, messageHash,
                              {{"author", note.author}, {"note", note.body}, {"message_id", std::to_string(messageID)}});
  });
}

void MailArchive::MergeWriter::carryHold(const LegalHold& hold, const std::vector<std::int64_t>& messageIDs,
                                         const std::string& origin) {
  archive_.writerMutex_.assertHeld();  // by writer_ while the merge writer lives
  archive_.placeHoldLocked(hold, messageIDs, {{"origin", origin}});
  // A rebuild replays the journal: a hold carried over released must read as released there.
  if (hold.releasedAt)
    archive_.journal_->append(AuditAction::legalHoldReleased, hold.id,
                              {{"name", hold.name}, {"reason", "released before it was carried over"}, {"origin", origin}});
}

void MailArchive::MergeWriter::journal(AuditAction action, const std::string& subject,
                                       const AuditEntry::Details& details) {
  archive_.journal_->append(action, subject, details);
}

ChainSeal MailArchive::MergeWriter::seal() {
  archive_.writerMutex_.assertHeld();  // by writer_ while the merge writer lives
  return archive_.sealNowLocked();
}

}  // namespace vb

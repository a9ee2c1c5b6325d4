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
#include "Foundation/ISO8601.h"
#include "Foundation/Log.h"

#include <nlohmann/json.hpp>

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

void MailArchive::MergeWriter::asOneUnit(const std::function<void()>& body) {
  archive_.writerMutex_.assertHeld();  // by writer_ while the merge writer lives
  Catalog& catalog = *archive_.catalog_;
  catalog.beginBatch();
  try {
    body();
    archive_.synchronizeStorageLocked();
    archive_.journalSynchronizedIngestsLocked();
    catalog.commitBatch();
  } catch (...) {
    catalog.rollbackBatch();
    archive_.forgetRolledBackRowsLocked();
    throw;
  }
}

bool MailArchive::MergeWriter::tag(const std::string& name, const std::string& colour, std::int64_t messageID,
                                   const std::string& by) {
  archive_.writerMutex_.assertHeld();  // by writer_ while the merge writer lives
  const bool tagged = archive_.catalog_->db()
                          .scalar("SELECT EXISTS(SELECT 1 FROM message_tag mt JOIN tag t ON t.id = mt.tag_id "
                                  "WHERE mt.message_id = ? AND t.name = ?)",
                                  {messageID, name})
                          .intValue()
                          .value_or(0) != 0;
  if (tagged) return false;
  archive_.applyTagLocked(name, colour, {messageID}, by);
  return true;
}

bool MailArchive::MergeWriter::carryNote(std::int64_t messageID, const std::string& messageHash,
                                         const MessageNote& note, const std::string& otherID) {
  return archive_.catalog_->inTransaction([&] {
    const bool present = archive_.catalog_->db()
                             .scalar("SELECT EXISTS(SELECT 1 FROM message_note WHERE message_id = ? AND body = ? "
                                     "AND author = ? AND created_at = ?)",
                                     {messageID, note.body, note.author, note.createdAt})
                             .intValue()
                             .value_or(0) != 0;
    if (present) return false;
    archive_.catalog_->addNote(messageID, note.body, note.author, note.createdAt);
    archive_.journal_->append(AuditAction::noteAdded, messageHash,
                              {{"author", note.author},
                               {"note", note.body},
                               {"message_id", std::to_string(messageID)},
                               {"carried_from", otherID},
                               {"created_at", iso8601::formatWholeSeconds(note.createdAt)}});
    return true;
  });
}

void MailArchive::MergeWriter::carryHold(const LegalHold& hold, const std::vector<std::int64_t>& messageIDs,
                                         const std::string& origin, std::int64_t sourceMessages) {
  archive_.writerMutex_.assertHeld();  // by writer_ while the merge writer lives
  const bool here =
      !archive_.catalog_->db().scalar("SELECT id FROM hold WHERE id = ?", {hold.id}).isNull();
  if (here) {
    archive_.catalog_->inTransaction([&] { archive_.catalog_->applyHold(hold.id, messageIDs); });
    return;
  }
  archive_.placeHoldLocked(hold, messageIDs, {{"origin", origin}, {"messages", std::to_string(sourceMessages)}});
  // A rebuild replays the journal: a hold carried over released must read as released there.
  if (hold.releasedAt)
    archive_.journal_->append(AuditAction::legalHoldReleased, hold.id,
                              {{"name", hold.name}, {"reason", "released before it was carried over"}, {"origin", origin}});
}

void MailArchive::MergeWriter::journal(AuditAction action, const std::string& subject,
                                       const AuditEntry::Details& details) {
  archive_.journal_->append(action, subject, details);
}

void MailArchive::MergeWriter::markRunning(const std::string& otherID, const std::string& otherName) {
  archive_.catalog_->setMeta(runningMergeKey, nlohmann::json{{"source", otherID}, {"name", otherName}}.dump());
}

void MailArchive::MergeWriter::finish(const AuditEntry::Details& details) {
  archive_.writerMutex_.assertHeld();  // by writer_ while the merge writer lives
  archive_.flushSolidBlockLocked();
  archive_.catalog_->inTransaction([&] {
    archive_.journal_->append(AuditAction::policyChanged, std::string("merge"), details);
    archive_.catalog_->removeMeta(runningMergeKey);
  });
}

std::optional<std::string> MailArchive::completeInterruptedMergeLocked() {
  const std::optional<std::string> stored = catalog_->metaValue(runningMergeKey);
  if (!stored) return std::nullopt;
  std::string source = "unknown", name;
  try {
    const nlohmann::json j = nlohmann::json::parse(*stored);
    source = j.at("source").get<std::string>();
    name = j.at("name").get<std::string>();
  } catch (const std::exception& e) {
    // The record only names the other archive; the merge's own entries name it too.
    log::warning("merge", std::string("the record of an interrupted merge cannot be read: ") + e.what());
  }
  const std::string what = "A merge of the archive \u201C" + (name.empty() ? source : name) + "\u201D was interrupted";
  if (readOnly_) return what + "; it is recorded when the archive is next opened for writing.";
  catalog_->inTransaction([&] {
    journal_->append(AuditAction::policyChanged, std::string("merge"),
                     {{"action", "interrupted"},
                      {"source", source},
                      {"kept", "each message stored before the interruption, with its mailboxes, tags, notes and holds"}});
    catalog_->removeMeta(runningMergeKey);
  });
  return what + ". Each message it stored kept its mailboxes, tags, notes and legal holds; merge the same archive "
                "again to bring the rest.";
}

ChainSeal MailArchive::MergeWriter::seal() {
  archive_.writerMutex_.assertHeld();  // by writer_ while the merge writer lives
  return archive_.sealNowLocked();
}

}  // namespace vb

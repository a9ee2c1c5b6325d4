// The writes of a collection from a mail server. The collection itself (SyncEngine) only
// reads the catalog; whatever it records goes through these operations, so that the
// read-only check, the writer mutex and the journal stay in one place.
#include <algorithm>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "ArchiveStore/Core/PreparedMessage.h"
#include "ArchiveStore/Storage/PackStore.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/Log.h"

namespace vb {

namespace {

// How many UIDs a "sync.incomplete" entry names.
constexpr std::size_t journalledMissingUIDs = 20;

// The details of "mailbox.membership".
std::map<std::string, std::string> membershipDetails(const Catalog::MembershipReconciliation& reconciliation) {
  // Used by both finishCollectedFolder and collectedFolderGone, so the two kinds of entry carry
  // the same keys. The note is part of each entry so that a departed count is not read as a
  // deletion.
  return {{"departed", std::to_string(reconciliation.departed)},
          {"returned", std::to_string(reconciliation.returned)},
          {"stillPresent", std::to_string(reconciliation.confirmed)},
          {"note", "messages are not removed from the archive, only from this mailbox listing"}};
}

}  // namespace

std::int64_t MailArchive::beginCollection(const std::string& accountName, const std::string& host,
                                          const std::string& username,
                                          const std::map<std::string, std::string>& startedDetails) {
  if (isReadOnly()) throw ArchiveError::readOnly();
  WriterMutex::Guard writer(writerMutex_);
  // Appended ahead of the account row and outside its transaction: when the upsert throws, the
  // attempt to collect is still on record.
  journal_->append(AuditAction::syncStarted, accountName, startedDetails);
  return catalog_->inTransaction([&] { return catalog_->upsertAccount(accountName, "imap", host, username, std::nullopt); });
}

void MailArchive::saveAccountSettings(const std::string& accountName, const std::string& json) {
  if (isReadOnly()) throw ArchiveError::readOnly();
  WriterMutex::Guard writer(writerMutex_);
  catalog_->inTransaction([&] { catalog_->saveAccountSettings(accountName, json); });
}

// The row is chosen by accountID alone; from is not compared with the stored username and serves
// just the journal entry.
void MailArchive::correctCollectedUsername(std::int64_t accountID, const std::string& accountName,
                                           const std::string& from, const std::string& to) {
  if (isReadOnly()) throw ArchiveError::readOnly();
  WriterMutex::Guard writer(writerMutex_);
  catalog_->inTransaction([&] {
    catalog_->db().run("UPDATE account SET username = ? WHERE id = ?", {to, accountID});
    // Still inside the transaction and after the UPDATE: an append that throws leaves the lambda
    // early, so the new address is not committed without its entry.
    journal_->append(AuditAction::policyChanged, std::string("account"),
                     {{"action", "address corrected"},
                      {"account", accountName},
                      {"from", from},
                      {"to", to},
                      {"note", "the server accepted this form of the address and refused the other"}});
  });
}

std::int64_t MailArchive::collectionFolder(std::int64_t accountID, const std::string& path,
                                           const std::string& delimiter) {
  if (isReadOnly()) throw ArchiveError::readOnly();
  WriterMutex::Guard writer(writerMutex_);
  return catalog_->inTransaction([&] { return catalog_->upsertFolder(accountID, path, delimiter); });
}

void MailArchive::recordCollectedUIDValidity(std::int64_t folderID, std::int64_t uidValidity) {
  if (isReadOnly()) throw ArchiveError::readOnly();
  WriterMutex::Guard writer(writerMutex_);
  catalog_->inTransaction([&] { catalog_->recordUIDValidity(folderID, uidValidity); });
}

// In IMAP a UID identifies a message only together with the mailbox's UIDVALIDITY, so UIDs kept
// under an old value may name other messages under a new one. This commits on its own, apart from
// recordCollectedUIDValidity: a crash between the two calls leaves just the first in effect.
void MailArchive::forgetCollectedUIDs(std::int64_t folderID) {
  if (isReadOnly()) throw ArchiveError::readOnly();
  WriterMutex::Guard writer(writerMutex_);
  catalog_->inTransaction([&] { catalog_->forgetUIDs(folderID); });
}

// Returns one outcome per message, in the order of the input. A read-only archive is reported
// through failed outcomes here, where the other operations of this file throw.
std::vector<IngestOutcome> MailArchive::ingestCollected(const std::vector<SourceMessage>& messages,
                                                        std::int64_t folderID,
                                                        const std::optional<RetentionClass>& retentionClass) {
  if (messages.empty()) return {};
  if (isReadOnly()) return std::vector<IngestOutcome>(messages.size(), IngestOutcome::failed("archive is read-only"));

  // Parsing, hashing and compressing run in parallel before the writer is taken. When the
  // parallel pass fails as a whole, each message is prepared alone so that only the ones
  // at fault fail, each with its own reason.
  std::vector<IngestOutcome> outcomes(messages.size());
  // Slot i belongs to messages[i] and outcomes[i] throughout; an empty slot means there is nothing
  // to commit and its outcome already holds the reason.
  std::vector<std::optional<PreparedMessage>> prepared;
  try {
    prepared = prepareBatch(messages);
    for (std::size_t i = 0; i < messages.size(); ++i)
      if (!prepared[i]) outcomes[i] = IngestOutcome::failed("empty message");
  } catch (const std::exception&) {
    // When prepareBatch throws, its result was never assigned and the vector is still empty, so it
    // needs one slot per message before the loop indexes it.
    prepared.assign(messages.size(), std::nullopt);
    for (std::size_t i = 0; i < messages.size(); ++i) prepared[i] = prepareOrFail(messages[i], outcomes[i]);
  }
  return MailArchiveInternals(*this).commitCollected(prepared, std::move(outcomes), folderID, retentionClass);
}

// Commits the batch as a unit under one hold of the writer. Suppose three messages of which the
// second is empty: slots 0 and 2 are committed and outcome 1 stays "empty message". If the catalog
// commit then throws, outcomes 0 and 2 turn into "the messages were not stored", while outcome 1
// keeps its own reason.
std::vector<IngestOutcome> MailArchiveInternals::commitCollected(std::vector<std::optional<PreparedMessage>>& prepared,
                                                                 std::vector<IngestOutcome> outcomes,
                                                                 std::int64_t folderID,
                                                                 const std::optional<RetentionClass>& retentionClass) {
  // Asked again because this is a separate entry point; ingestCollected made its check before the
  // preparation, without holding the writer.
  if (archive_.isReadOnly())
    return std::vector<IngestOutcome>(prepared.size(), IngestOutcome::failed("archive is read-only"));
  AuditJournal& journal = *archive_.journal_;
  Catalog& catalog = *archive_.catalog_;
  WriterMutex::Guard writer(archive_.writerMutex_);
  auto failAll = [&](const std::string& why) {
    for (IngestOutcome& outcome : outcomes)
      if (outcome.kind != IngestOutcome::Kind::failed) outcome = IngestOutcome::failed(why);
  };
  // The journal batch is opened first and closed last, around the catalog batch, so entries
  // appended while the rows are being committed still fall inside it.
  try {
    journal.beginBatch();
  } catch (const std::exception& e) {
    failAll(std::string("the journal cannot take the messages: ") + e.what());
    return outcomes;
  }
  try {
    catalog.beginBatch();
  } catch (const std::exception& e) {
    // The journal batch is already open at this point and must be closed before returning.
    try {
      journal.endBatch();
    } catch (const std::exception&) {
      // Nothing was appended in the batch; the failure to report is the catalog's.
    }
    failAll(std::string("the catalog cannot take the messages: ") + e.what());
    return outcomes;
  }
  // With the catalog batch open, commitBlob leaves its flush to the synchronizeStorageLocked call
  // below, so the disk is synchronised once for the batch and not once per blob.
  for (std::size_t i = 0; i < prepared.size(); ++i)
    if (prepared[i]) outcomes[i] = archive_.commitHoldingWriter(*prepared[i], folderID, retentionClass);
  // The pack bytes and recovery lines reach the disk before the rows that point at them
  // commit; when they cannot, the rows are rolled back and nothing counts as stored.
  std::string failure;
  try {
    archive_.synchronizeStorageLocked();
    archive_.journalSynchronizedIngestsLocked();
    catalog.commitBatch();
  } catch (const std::exception& e) {
    failure = std::string("the messages were not stored: ") + e.what();
    catalog.rollbackBatch();
    archive_.forgetRolledBackRowsLocked();
  }
  // Reached after a commit and after a rollback alike. The fate of the rows is settled by then, so
  // an error here is logged and leaves the outcomes as they are.
  try {
    journal.endBatch();
  } catch (const std::exception& e) {
    log::warning("collection", std::string("the journal could not be synchronised: ") + e.what());
  }
  if (!failure.empty()) failAll(failure);
  return outcomes;
}

// Closes the collection of one folder. The missed UIDs, the membership changes and the new sync
// state share one transaction, so the folder's state cannot advance without the record of what was
// not fetched.
Catalog::MembershipReconciliation MailArchive::finishCollectedFolder(const CollectedFolder& folder) {
  if (isReadOnly()) throw ArchiveError::readOnly();
  WriterMutex::Guard writer(writerMutex_);
  // Both steps come before the transaction: the pending block is written out first so that the
  // pack flush covers it, and the sync state is stored only after the mail it accounts for.
  flushSolidBlockLocked();
  packs_->flush();
  return catalog_->inTransaction([&] {
    catalog_->clearPendingUIDs(folder.arrived, folder.folderID);
    if (!folder.missing.empty()) {
      catalog_->recordMissedUIDs(folder.missing, folder.folderID, folder.uidValidity, Date::now());
      std::string listed;
      std::size_t named = 0;
      // The catalog receives every missing UID, the journal entry just the first ones. With 25
      // missing, "missing" says 25 and "uids" lists 20, separated by spaces.
      for (auto it = folder.missing.begin(); it != folder.missing.end() && named < journalledMissingUIDs; ++it, ++named)
        listed += (listed.empty() ? "" : " ") + std::to_string(*it);
      journal_->append(AuditAction::syncIncomplete, folder.path,
                       {{"missing", std::to_string(folder.missing.size())}, {"uids", listed}});
    }
    // Recorded one at a time because each refused UID has its own reason; no journal entry is made
    // for them here.
    for (const auto& [uid, reason] : folder.refused)
      catalog_->recordMissedUIDs({uid}, folder.folderID, folder.uidValidity, Date::now(), reason);
    Catalog::MembershipReconciliation reconciliation;
    // An unset liveUIDs means the mailbox contents are not known, so nothing is marked as
    // departed. A set but empty list is different: it is reconciled like any other.
    if (folder.liveUIDs) {
      reconciliation = catalog_->reconcileMembership(folder.folderID, *folder.liveUIDs, Date::now());
      // Messages that are merely still present do not cause an entry, so an unchanged mailbox adds
      // nothing to the journal.
      if (reconciliation.departed > 0 || reconciliation.returned > 0)
        journal_->append(AuditAction::mailboxMembershipChanged, folder.path, membershipDetails(reconciliation));
    }
    if (folder.syncState)
      catalog_->updateFolderSyncState(folder.folderID, folder.syncState->uidValidity, folder.syncState->uidNext,
                                      folder.syncState->highestModSeq);
    return reconciliation;
  });
}

std::int64_t MailArchive::collectedFolderGone(std::int64_t folderID, const std::string& path) {
  if (isReadOnly()) throw ArchiveError::readOnly();
  WriterMutex::Guard writer(writerMutex_);
  return catalog_->inTransaction([&] {
    Catalog::MembershipReconciliation gone;
    gone.departed = catalog_->markMembershipsGone(folderID, Date::now());
    // Without a membership to mark, the result is 0 and the journal stays untouched.
    if (gone.departed > 0) {
      std::map<std::string, std::string> details = membershipDetails(gone);
      details["reason"] = "the server no longer lists this mailbox";
      journal_->append(AuditAction::mailboxMembershipChanged, path, details);
    }
    return gone.departed;
  });
}

ChainSeal MailArchive::finishCollection(std::int64_t accountID, const std::string& accountName,
                                        const std::map<std::string, std::string>& finishedDetails,
                                        const std::vector<std::int64_t>& unchangedFolders, bool unchangedListed) {
  if (isReadOnly()) throw ArchiveError::readOnly();
  WriterMutex::Guard writer(writerMutex_);
  catalog_->inTransaction([&] {
    // Taken once, so that the account row and the stamped folders carry the same time.
    const Date now = Date::now();
    catalog_->db().run("UPDATE account SET last_sync_at = ? WHERE id = ?", {now, accountID});
    catalog_->stampUnchangedFolders(unchangedFolders, now, unchangedListed);
  });
  // Follows the transaction, so a failed update leaves no finished entry, and precedes the seal,
  // so that the seal covers it. The writer is held across all three steps, which keeps other
  // writers' entries from slipping in between.
  journal_->append(AuditAction::syncFinished, accountName, finishedDetails);
  return sealNowLocked();
}

}  // namespace vb

// The archive's writes for a batch import (BatchImport reads, prepares and decides): the
// import's log row and journal entries, and each batch as one writer holding one catalog
// transaction and one journal batch.
#include <algorithm>
#include <array>
#include <chrono>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Catalog/WALCheckpointer.h"
#include "ArchiveStore/Core/BatchImport.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "ArchiveStore/Core/PreparedMessage.h"
#include "ArchiveStore/Storage/PackStore.h"
#include "Compliance/Journal/AuditJournal.h"
#include "MailCore/ByteScanner.h"
#include "MailCore/Header.h"
#include "Foundation/Log.h"
#include "Foundation/TestPoint.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace {

constexpr std::size_t mailTestPrefix = 65536;

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// For a bulk insert the full-text index keeps more pending text in memory and does not
// merge its segments bit by bit: the optimisation at the end of the import merges them
// into one anyway, and merging them on the way as well cost the committing thread about a
// tenth of its time. hashsize: bytes of pending text before a segment is written
// (SQLite's default, 1 MiB, writes one every few dozen messages); automerge: segments of
// one level before they are merged bit by bit (0: never); crisismerge: segments of one
// level before they are merged at once, which bounds how many a search reads meanwhile.
// The settings are stored in the index itself. A setting this SQLite does not know is left
// as it is.
struct SearchIndexSetting {
  const char* name;
  std::int64_t bulk;
  std::int64_t everyday;
};
constexpr SearchIndexSetting searchIndexSettings[] = {
    {"hashsize", 8ll << 20, 1ll << 20}, {"automerge", 0, 8}, {"crisismerge", 64, 16}};

}  // namespace

void MailArchive::tuneSearchIndexForBulkInsertLocked(bool bulk) noexcept {
  if (!catalog_->supportsFTS()) return;
  for (const SearchIndexSetting& setting : searchIndexSettings) {
    try {
      catalog_->db().run("INSERT INTO message_fts(message_fts, rank) VALUES(?, ?)",
                         {std::string(setting.name), bulk ? setting.bulk : setting.everyday});
    } catch (const std::exception& e) {
      log::warning("import", std::string("search index setting ") + setting.name + " not changed: " + e.what());
    }
  }
}

void MailArchive::restoreEverydaySearchIndexLocked() noexcept {
  if (!catalog_->supportsFTS()) return;
  try {
    // An import killed before its end left the bulk settings stored: without this, later
    // writes would never merge the index's segments bit by bit.
    for (const SearchIndexSetting& setting : searchIndexSettings) {
      const std::optional<std::int64_t> stored =
          catalog_->db().scalar("SELECT v FROM message_fts_config WHERE k = ?", {std::string(setting.name)}).intValue();
      if (stored && *stored != setting.everyday) {
        log::info("archive", "the search index's settings for a bulk import, left by an interrupted one, are reset");
        tuneSearchIndexForBulkInsertLocked(false);
        return;
      }
    }
  } catch (const std::exception& e) {
    log::warning("archive", std::string("the search index's settings could not be read: ") + e.what());
  }
}

bool MailArchive::looksLikeMail(ByteView raw) {
  if (raw.empty()) return false;
  ByteView head = raw.substr(0, std::min(raw.size(), mailTestPrefix));
  if (head.size() >= 3 && head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
  static constexpr std::array<std::string_view, 12> mailHeaders{
      "from", "to",          "cc",     "bcc",          "subject",     "date", "message-id",
      "received", "return-path", "sender", "delivered-to", "mime-version"};
  // Only the header block counts: a body line that looks like a field does not make mail.
  if (auto split = splitHeaderAndBody(head)) head = split->header;
  const HeaderSet headers = HeaderSet::parse(head);
  for (const HeaderField& field : headers.fields()) {
    std::string name = unicode::lowercased(field.name);
    if (std::find(mailHeaders.begin(), mailHeaders.end(), name) != mailHeaders.end()) return true;
  }
  return false;
}

IngestSummary MailArchive::ingestAll(const MessageImporter& source, const IngestOptions& options,
                                     const CancellationToken& cancel, const ImportProgress& progress) {
  return BatchImport(*this, options).run(source, cancel, progress);
}

MailArchive::ImportStart MailArchive::beginImport(const std::string& sourceName, std::int64_t estimatedCount,
                                                  const IngestOptions& options) {
  if (isReadOnly()) throw ArchiveError::readOnly();
  std::unique_lock writer(writerMutex_);
  writerMutex_.assertHeld();
  importsChanged_.wait(writer, [&] {
    writerMutex_.assertHeld();
    return rebuildsWaiting_ == 0;
  });
  ImportStart start;
  start.packBytesBefore = packs_->bytesAppended();
  start.logID = catalog_->beginIngest(sourceName);
  journal_->append(AuditAction::importStarted, sourceName,
                   {{"account", options.accountName}, {"estimated", std::to_string(estimatedCount)}});
  start.accountID = catalog_->inTransaction([&] {
    return catalog_->upsertAccount(options.accountName, options.accountKind, options.host, options.username,
                                   options.sourcePath);
  });
  tuneSearchIndexForBulkInsertLocked(true);
  // The batches commit back to back: their checkpoints run beside them until the end.
  if (!importCheckpoints_) importCheckpoints_ = std::make_unique<WALCheckpointer>(catalog_->db());
  ++importsRunning_;
  return start;
}

void MailArchive::finishImport(const ImportStart& start, const std::string& sourceName, IngestSummary& summary) {
  testpoint::reach("import.finishing");
  WriterMutex::Guard writer(writerMutex_);
  flushSolidBlockLocked();
  packs_->flush();
  summary.bytesOut = packs_->bytesAppended() - start.packBytesBefore;

  if (catalog_->supportsFTS()) {
    try {
      catalog_->optimizeSearchIndex();
    } catch (const std::exception& e) {
      log::warning("import", std::string("the search index was not optimised: ") + e.what());
    }
  }
  // The optimisation freed the index's old segments: the same import gives a catalog of
  // the same size, whatever the segments were along the way.
  try {
    catalog_->giveBackFreePages();
  } catch (const std::exception& e) {
    log::warning("import", std::string("the catalog's free pages were not given back: ") + e.what());
  }

  // A stopped import is recorded as one, with how far it came, never as a complete one.
  // The log keeps every note of the import, one a line: what failed, what was set aside
  // as no mail, what was stored without all of it listed or carried.
  std::string lines;
  if (summary.cancelled) lines = "cancelled after " + std::to_string(summary.processed()) + " items of the source";
  for (const std::vector<ImportNote>* notes : {&summary.errors, &summary.setAside, &summary.leftOutFiles})
    for (const ImportNote& each : *notes) {
      if (!lines.empty()) lines += '\n';
      lines += each.text();
    }
  // A list that stops short says how many it leaves out.
  const auto rest = [&](std::int64_t count, const std::string& what) {
    if (count < 1) return;
    if (!lines.empty()) lines += '\n';
    lines += "and " + std::to_string(count) + " more " + what + ", not named here";
  };
  rest(summary.notesNotNamed, summary.notesNotNamed == 1 ? "note" : "notes");
  rest(summary.notMail - static_cast<std::int64_t>(summary.setAside.size()),
       summary.notMail - static_cast<std::int64_t>(summary.setAside.size()) == 1 ? "file set aside as not mail"
                                                                                : "files set aside as not mail");
  rest(summary.leftOut - static_cast<std::int64_t>(summary.leftOutFiles.size()),
       summary.leftOut - static_cast<std::int64_t>(summary.leftOutFiles.size()) == 1 ? "file left out"
                                                                                   : "files left out");
  const std::optional<std::string> note = lines.empty() ? std::nullopt : std::optional<std::string>(std::move(lines));
  catalog_->finishIngest(start.logID, summary.added, summary.duplicates, summary.failed, summary.bytesIn,
                         summary.bytesOut, note);
  AuditEntry::Details details{{"added", std::to_string(summary.added)},
                              {"duplicates", std::to_string(summary.duplicates)},
                              {"failed", std::to_string(summary.failed)},
                              {"bytes_in", std::to_string(summary.bytesIn)},
                              {"bytes_out", std::to_string(summary.bytesOut)}};
  if (summary.notMail > 0) details.emplace("not_mail", std::to_string(summary.notMail));
  if (summary.leftOut > 0) details.emplace("left_out", std::to_string(summary.leftOut));
  if (summary.partlyListed > 0) details.emplace("partly_listed", std::to_string(summary.partlyListed));
  if (summary.restored > 0) details.emplace("restored", std::to_string(summary.restored));
  if (summary.attachmentsLeftOut > 0) details.emplace("attachments_left_out", std::to_string(summary.attachmentsLeftOut));
  if (summary.cancelled) {
    details.emplace("cancelled", "yes");
    details.emplace("messages", std::to_string(summary.processed()));
  }
  journal_->append(AuditAction::importFinished, sourceName, details);
  // The seal covers a checkpointed catalog when no other import still defers its checkpoints.
  if (importsRunning_ == 1) importCheckpoints_.reset();
  sealNowLocked();
  // The record beside the journal is brought up to the import's end: the session may stay
  // open long after, and an opening meanwhile then reads only what follows.
  bringJournalRecordUpToDateLocked("import");
}

void MailArchive::endImport() noexcept {
  {
    const WaitAtMost asLongAsItTakes(std::nullopt);
    WriterMutex::Guard writer(writerMutex_);
    if (importsRunning_ > 0) --importsRunning_;
    if (importsRunning_ == 0) {
      importCheckpoints_.reset();
      // However the import ended, later writes find the everyday settings.
      tuneSearchIndexForBulkInsertLocked(false);
    }
  }
  importsChanged_.notify_all();
}

// One batch

MailArchive::ImportBatch::ImportBatch(MailArchive& archive) : archive_(archive), writer_(archive.writerMutex_) {
  try {
    archive_.journal_->beginBatch();
    journalBatch_ = true;
    archive_.catalog_->beginBatch();
    catalogBatch_ = true;
  } catch (...) {
    end();
    throw;
  }
}

MailArchive::ImportBatch::~ImportBatch() {
  if (!writer_.owns_lock()) return;
  const Ending ending = end();
  if (ending.storageFailure) log::error("import", "a batch was rolled back: its records could not be synchronised");
}

std::int64_t MailArchive::ImportBatch::upsertFolder(std::int64_t accountID, const std::string& path) {
  return archive_.catalog_->upsertFolder(accountID, path, "/");
}

IngestOutcome MailArchive::ImportBatch::commit(const PreparedMessage& prepared, std::int64_t folderID,
                                               const std::optional<RetentionClass>& retentionClass) noexcept {
  archive_.writerMutex_.assertHeld();  // by writer_, from the batch's opening to its end
  return archive_.commitHoldingWriter(prepared, folderID, retentionClass);
}

std::int64_t MailArchive::ImportBatch::packBytesAppended() const { return archive_.packs_->bytesAppended(); }

MailArchive::ImportBatch::Ending MailArchive::ImportBatch::end() noexcept {
  Ending ending;
  if (!writer_.owns_lock()) return ending;
  archive_.writerMutex_.assertHeld();  // by writer_ until the end of this function
  // The pack bytes and recovery lines reach the disk before the messages are journalled
  // and the transaction that points at them commits; when they cannot be synchronised or
  // journalled the batch is rolled back instead of committed. A batch whose commit fails
  // is rolled back too; its records stay in the packs, where a rebuild finds them.
  const auto syncStart = std::chrono::steady_clock::now();
  try {
    archive_.synchronizeStorageLocked();
    archive_.journalSynchronizedIngestsLocked();
  } catch (...) {
    ending.storageFailure = std::current_exception();
  }
  if (journalBatch_) {
    try {
      archive_.journal_->endBatch();
    } catch (const std::exception& e) {
      log::warning("import", std::string("the journal could not be synchronised: ") + e.what());
    }
    journalBatch_ = false;
  }
  ending.syncSeconds = secondsSince(syncStart);
  if (catalogBatch_) {
    catalogBatch_ = false;
    const auto commitStart = std::chrono::steady_clock::now();
    if (!ending.storageFailure) {
      testpoint::reach("import.batch-journalled");
      try {
        archive_.catalog_->commitBatch();
      } catch (const std::exception& e) {
        ending.commitFailure = e.what();
      }
    }
    if (ending.rolledBack()) {
      archive_.catalog_->rollbackBatch();
      archive_.forgetRolledBackRowsLocked();
    } else if (archive_.importCheckpoints_) {
      archive_.importCheckpoints_->committed();
    }
    ending.commitSeconds = secondsSince(commitStart);
  }
  writer_.unlock();
  return ending;
}

}  // namespace vb

// Batch import of a whole mail source: messages are read in batches, each batch is
// prepared in parallel on every core and committed in reading order inside one catalog
// transaction and one journal batch. Only the batch is held in memory, whatever the size
// of the source.
#include <algorithm>
#include <array>
#include <map>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Storage/PackStore.h"
#include "Compliance/Journal/AuditJournal.h"
#include "MailCore/ByteScanner.h"
#include "MailCore/Header.h"
#include "Foundation/Log.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace {

constexpr std::size_t mailTestPrefix = 65536;

// The name under which an item is reported.
const std::string& itemName(const SourceMessage& message) {
  return message.originPath ? *message.originPath : message.folderPath;
}

}  // namespace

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
                                     const std::function<bool()>& shouldCancel, const ImportProgress& progress) {
  if (isReadOnly()) throw ArchiveError::readOnly();

  IngestSummary summary;
  std::int64_t startOffset = 0;
  std::int64_t logID = 0;
  std::int64_t accountID = 0;
  {
    std::lock_guard writer(writerMutex_);
    startOffset = packs_->bytesAppended();
    logID = catalog_->beginIngest(source.displayName());
    journal_->append(AuditAction::importStarted, source.displayName(),
                     {{"account", options.accountName}, {"estimated", std::to_string(source.estimatedCount())}});
    accountID = catalog_->upsertAccount(options.accountName, options.accountKind, options.host, options.username,
                                        options.sourcePath);
  }

  std::map<std::string, std::int64_t> folderIDs;
  std::vector<SourceMessage> batch;
  std::int64_t batchBytes = 0;

  auto report = [&](const std::string& folder) {
    if (progress) progress(summary, folder);
  };
  auto noteError = [&](const std::string& text) {
    if (summary.errors.size() < IngestSummary::maximumErrors) summary.errors.push_back(text);
    if (summary.failures.size() < IngestSummary::maximumErrors) summary.failures.push_back(text);
  };
  auto noteFailure = [&](const std::string& text) {
    ++summary.failed;
    noteError(text);
  };
  auto folderID = [&](const std::string& path) {
    if (auto it = folderIDs.find(path); it != folderIDs.end()) return it->second;
    std::int64_t id = catalog_->upsertFolder(accountID, path.empty() ? std::string("INBOX") : path, "/");
    folderIDs.emplace(path, id);
    return id;
  };

  auto flush = [&] {
    if (batch.empty()) return;
    // Preparation runs before the writer is taken and the transaction opens, so neither
    // is held while the cores hash, parse and compress.
    std::vector<std::optional<PreparedMessage>> prepared = prepareBatch(batch);

    // The batch is one writer from its first row to its commit: a commit, note or seal of
    // another thread can neither join its transaction nor be rolled back with it.
    std::lock_guard writer(writerMutex_);
    std::int64_t batchAdded = 0;
    std::int64_t batchDuplicates = 0;
    std::int64_t batchBytesIn = 0;
    bool journalBatch = false;
    bool catalogBatch = false;
    // The closing steps run on every way out. The pack bytes and recovery lines reach the
    // disk before the transaction that points at them commits; when they cannot be
    // synchronised the batch is rolled back instead of committed, and the import fails.
    // A batch whose commit fails is rolled back and its messages count as failed; their
    // records stay in the packs, where a rebuild finds them.
    auto close = [&]() -> std::exception_ptr {
      std::exception_ptr storageFailure;
      try {
        synchronizeStorageLocked();
      } catch (...) {
        storageFailure = std::current_exception();
      }
      if (journalBatch) {
        try {
          journal_->endBatch();
        } catch (const std::exception& e) {
          log::warning("import", std::string("the journal could not be synchronised: ") + e.what());
        }
      }
      if (catalogBatch) {
        if (storageFailure) {
          catalog_->rollbackBatch();
          forgetRolledBackRowsLocked();
          folderIDs.clear();
        } else {
          try {
            catalog_->commitBatch();
          } catch (const std::exception& e) {
            catalog_->rollbackBatch();
            forgetRolledBackRowsLocked();
            folderIDs.clear();
            const std::int64_t lost = batchAdded + batchDuplicates;
            log::error("import", "a batch of " + std::to_string(lost) + " messages did not commit: " + e.what());
            summary.added -= batchAdded;
            summary.duplicates -= batchDuplicates;
            summary.bytesIn -= batchBytesIn;
            summary.failed += lost;
            noteError(std::to_string(lost) + " messages were not stored: the catalog did not commit their batch (" +
                      e.what() + ")");
            report(std::string());
          }
        }
      }
      batch.clear();
      batchBytes = 0;
      return storageFailure;
    };

    try {
      journal_->beginBatch();
      journalBatch = true;
      catalog_->beginBatch();
      catalogBatch = true;
      for (std::size_t i = 0; i < batch.size(); ++i) {
        const SourceMessage& message = batch[i];
        const std::int64_t folder = folderID(message.folderPath);
        if (!prepared[i]) {
          // Reported like every other item, so that a progress display counts it too.
          noteFailure(itemName(message) + ": empty or unreadable message");
          report(message.folderPath);
          continue;
        }
        const std::int64_t length = static_cast<std::int64_t>(message.raw.size());
        IngestOutcome outcome = commitHoldingWriter(*prepared[i], folder, options.retentionClass);
        prepared[i].reset();  // its bytes are no longer needed
        switch (outcome.kind) {
          case IngestOutcome::Kind::stored:
            ++summary.added;
            ++batchAdded;
            summary.bytesIn += length;
            batchBytesIn += length;
            summary.bytesOut = packs_->bytesAppended() - startOffset;
            summary.throughput.record(1, length, Date::now());
            break;
          case IngestOutcome::Kind::duplicate:
            ++summary.duplicates;
            ++batchDuplicates;
            summary.throughput.record(1, length, Date::now());
            break;
          case IngestOutcome::Kind::failed:
            noteFailure(outcome.error);
            break;
        }
        report(message.folderPath);
      }
    } catch (...) {
      close();  // the error in hand is the one to pass on
      throw;
    }
    if (std::exception_ptr failure = close()) std::rethrow_exception(failure);
  };

  auto onMessage = [&](SourceMessage&& message) -> bool {
    if (shouldCancel && shouldCancel()) return false;
    if (!options.archivesFilesThatAreNotMail && !looksLikeMail(message.raw)) {
      ++summary.notMail;
      if (summary.errors.size() < IngestSummary::maximumNotMailNotes)
        summary.errors.push_back(itemName(message) + ": not a mail message");
      report(message.folderPath);
      return true;
    }
    batchBytes += static_cast<std::int64_t>(message.raw.size());
    batch.push_back(std::move(message));
    if (static_cast<std::int64_t>(batch.size()) >= ingestBatchCount() || batchBytes >= ingestBatchBytes) flush();
    return true;
  };
  auto onUnreadable = [&](const std::string& name) {
    noteFailure(name);
    report(std::string());
  };

  source.forEachMessage(onMessage, onUnreadable);
  flush();

  std::lock_guard writer(writerMutex_);
  flushSolidBlockLocked();
  packs_->flush();
  summary.bytesOut = packs_->bytesAppended() - startOffset;

  if (catalog_->supportsFTS()) {
    try {
      catalog_->optimizeSearchIndex();
    } catch (const std::exception& e) {
      log::warning("import", std::string("the search index was not optimised: ") + e.what());
    }
  }

  catalog_->finishIngest(logID, summary.added, summary.duplicates, summary.failed, summary.bytesIn, summary.bytesOut,
                         summary.errors.empty() ? std::nullopt : std::optional<std::string>(summary.errors.front()));
  journal_->append(AuditAction::importFinished, source.displayName(),
                   {{"added", std::to_string(summary.added)},
                    {"duplicates", std::to_string(summary.duplicates)},
                    {"failed", std::to_string(summary.failed)},
                    {"bytes_in", std::to_string(summary.bytesIn)},
                    {"bytes_out", std::to_string(summary.bytesOut)}});
  sealNowLocked();
  return summary;
}

}  // namespace vb

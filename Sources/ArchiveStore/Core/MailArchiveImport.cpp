// Batch import of a whole mail source: messages are read in batches, each batch is
// prepared in parallel on every core and committed in reading order inside one catalog
// transaction and one journal batch. Only the batch is held in memory, whatever the size
// of the source.
#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <thread>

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

// Prepares every message of the batch, at most one thread per core; a message whose
// preparation fails (or throws) yields nothing. Results keep the batch's order.
std::vector<std::optional<PreparedMessage>> prepareInParallel(MailArchive& archive,
                                                              const std::vector<SourceMessage>& batch) {
  std::vector<std::optional<PreparedMessage>> results(batch.size());
  auto prepare = [&](std::size_t i) noexcept {
    try {
      results[i] = archive.prepareOne(batch[i]);
    } catch (const std::exception& e) {
      log::warning("import", std::string("a message could not be prepared: ") + e.what());
      results[i].reset();
    } catch (...) {
      results[i].reset();
    }
  };
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t workers = std::min(batch.size(), cores);
  if (workers <= 1) {
    for (std::size_t i = 0; i < batch.size(); ++i) prepare(i);
    return results;
  }
  std::atomic<std::size_t> next{0};
  auto work = [&]() noexcept {
    for (std::size_t i = next.fetch_add(1); i < batch.size(); i = next.fetch_add(1)) prepare(i);
  };
  std::vector<std::thread> threads;
  threads.reserve(workers - 1);
  try {
    for (std::size_t w = 1; w < workers; ++w) threads.emplace_back(work);
  } catch (const std::system_error& e) {
    // Fewer threads than wished for: the ones that started and this one share the batch.
    log::warning("import", std::string("preparing with fewer threads: ") + e.what());
  }
  work();
  for (std::thread& t : threads) t.join();
  return results;
}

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
  const std::int64_t startOffset = packs().bytesAppended();
  const std::int64_t logID = catalog().beginIngest(source.displayName());
  journal().append(AuditAction::importStarted, source.displayName(),
                   {{"account", options.accountName}, {"estimated", std::to_string(source.estimatedCount())}});
  const std::int64_t accountID =
      catalog().upsertAccount(options.accountName, options.accountKind, options.host, options.username,
                              options.sourcePath);

  std::map<std::string, std::int64_t> folderIDs;
  std::vector<SourceMessage> batch;
  std::int64_t batchBytes = 0;

  auto report = [&](const std::string& folder) {
    if (progress) progress(summary, folder);
  };
  auto noteFailure = [&](const std::string& text) {
    ++summary.failed;
    if (summary.errors.size() < IngestSummary::maximumErrors) summary.errors.push_back(text);
    if (summary.failures.size() < IngestSummary::maximumErrors) summary.failures.push_back(text);
  };
  auto folderID = [&](const std::string& path) {
    if (auto it = folderIDs.find(path); it != folderIDs.end()) return it->second;
    std::int64_t id = catalog().upsertFolder(accountID, path.empty() ? std::string("INBOX") : path, "/");
    folderIDs.emplace(path, id);
    return id;
  };

  auto flush = [&] {
    if (batch.empty()) return;
    // Preparation runs before the transaction opens, so the catalog is not held while
    // the cores hash, parse and compress.
    std::vector<std::optional<PreparedMessage>> prepared = prepareInParallel(*this, batch);

    bool journalBatch = false;
    bool catalogBatch = false;
    // The closing steps run on every way out. The pack bytes and recovery lines reach the
    // disk before the transaction that points at them commits; when they cannot be
    // synchronised the batch is rolled back instead of committed, and the import fails.
    auto close = [&]() -> std::exception_ptr {
      std::exception_ptr storageFailure;
      try {
        synchronizeStorage();
      } catch (...) {
        storageFailure = std::current_exception();
      }
      if (journalBatch) {
        try {
          journal().endBatch();
        } catch (const std::exception& e) {
          log::warning("import", std::string("the journal could not be synchronised: ") + e.what());
        }
      }
      if (catalogBatch) {
        if (storageFailure) {
          catalog().rollbackBatch();
        } else {
          try {
            catalog().commitBatch();
          } catch (const std::exception& e) {
            log::warning("import", std::string("a batch did not commit: ") + e.what());
          }
        }
      }
      batch.clear();
      batchBytes = 0;
      return storageFailure;
    };

    try {
      journal().beginBatch();
      journalBatch = true;
      catalog().beginBatch();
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
        IngestOutcome outcome = commit(*prepared[i], folder, options.retentionClass);
        prepared[i].reset();  // its bytes are no longer needed
        switch (outcome.kind) {
          case IngestOutcome::Kind::stored:
            ++summary.added;
            summary.bytesIn += length;
            summary.bytesOut = packs().bytesAppended() - startOffset;
            summary.throughput.record(1, length, Date::now());
            break;
          case IngestOutcome::Kind::duplicate:
            ++summary.duplicates;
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
    const std::int64_t cores = static_cast<std::int64_t>(std::thread::hardware_concurrency());
    const std::int64_t limit = std::max<std::int64_t>(4 * cores, 8);
    if (static_cast<std::int64_t>(batch.size()) >= limit || batchBytes >= ingestBatchBytes) flush();
    return true;
  };
  auto onUnreadable = [&](const std::string& name) {
    noteFailure(name);
    report(std::string());
  };

  source.forEachMessage(onMessage, onUnreadable);
  flush();

  flushSolidBlock();
  packs().flush();
  summary.bytesOut = packs().bytesAppended() - startOffset;

  if (catalog().supportsFTS()) {
    try {
      catalog().optimizeSearchIndex();
    } catch (const std::exception& e) {
      log::warning("import", std::string("the search index was not optimised: ") + e.what());
    }
  }

  catalog().finishIngest(logID, summary.added, summary.duplicates, summary.failed, summary.bytesIn, summary.bytesOut,
                         summary.errors.empty() ? std::nullopt : std::optional<std::string>(summary.errors.front()));
  journal().append(AuditAction::importFinished, source.displayName(),
                   {{"added", std::to_string(summary.added)},
                    {"duplicates", std::to_string(summary.duplicates)},
                    {"failed", std::to_string(summary.failed)},
                    {"bytes_in", std::to_string(summary.bytesIn)},
                    {"bytes_out", std::to_string(summary.bytesOut)}});
  sealNow();
  return summary;
}

}  // namespace vb

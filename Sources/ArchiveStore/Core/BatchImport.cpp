#include "ArchiveStore/Core/BatchImport.h"

#include <chrono>
#include <utility>

#include "Foundation/Log.h"

namespace vb {

namespace {

// The name under which an item is reported.
const std::string& itemName(const SourceMessage& message) {
  return message.originPath ? *message.originPath : message.folderPath;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

BatchImport::BatchImport(MailArchive& archive, MailArchive::IngestOptions options)
    : archive_(archive), options_(std::move(options)) {}

IngestSummary BatchImport::run(const MessageImporter& source, const std::function<bool()>& shouldCancel,
                               const MailArchive::ImportProgress& progress) {
  progress_ = &progress;
  start_ = archive_.beginImport(source.displayName(), source.estimatedCount(), options_);
  // However the import ends, later writes must not find the automatic checkpoint off.
  struct CheckpointsBack {
    MailArchive& archive;
    ~CheckpointsBack() { archive.endImportCheckpoints(); }
  } checkpointsBack{archive_};

  auto onMessage = [&](SourceMessage&& message) -> bool {
    if (shouldCancel && shouldCancel()) return false;
    if (!options_.archivesFilesThatAreNotMail && !MailArchive::looksLikeMail(message.raw)) {
      ++summary_.notMail;
      if (summary_.errors.size() < IngestSummary::maximumNotMailNotes)
        summary_.errors.push_back(itemName(message) + ": not a mail message");
      report(message.folderPath);
      return true;
    }
    readingBytes_ += static_cast<std::int64_t>(message.raw.size());
    reading_.push_back(std::move(message));
    if (static_cast<std::int64_t>(reading_.size()) >= MailArchive::ingestBatchCount() ||
        readingBytes_ >= MailArchive::ingestBatchBytes)
      submitBatch();
    return true;
  };
  auto onUnreadable = [&](const std::string& name) {
    noteFailure(name);
    report(std::string());
  };

  try {
    source.forEachMessage(onMessage, onUnreadable);
  } catch (...) {
    // What was read before the reader failed is stored, as the batches before it were.
    submitBatch();
    commitPendingBatch();
    throw;
  }
  submitBatch();
  commitPendingBatch();

  archive_.finishImport(start_, source.displayName(), summary_);
  return summary_;
}

void BatchImport::submitBatch() {
  if (reading_.empty()) return;
  std::vector<SourceMessage> sources = std::move(reading_);
  reading_.clear();
  readingBytes_ = 0;
  // Preparation runs outside the writer lock and beside the commit of the batch before,
  // so that neither the cores nor the committing thread wait for the other.
  std::future<PreparedBatch> next =
      std::async(std::launch::async, [this, sources = std::move(sources)]() mutable {
        const auto started = std::chrono::steady_clock::now();
        PreparedBatch batch;
        batch.prepared = archive_.prepareBatch(sources);
        batch.sources = std::move(sources);
        batch.prepareSeconds = secondsSince(started);
        return batch;
      });
  commitPendingBatch();
  preparing_ = std::move(next);
}

void BatchImport::commitPendingBatch() {
  if (!preparing_.valid()) return;
  const auto waitStart = std::chrono::steady_clock::now();
  PreparedBatch batch = preparing_.get();
  summary_.phases.waitingForPreparation += secondsSince(waitStart);
  summary_.phases.prepare += batch.prepareSeconds;
  commitBatch(batch);
}

std::int64_t BatchImport::folderID(MailArchive::ImportBatch& batch, const std::string& path) {
  if (auto it = folderIDs_.find(path); it != folderIDs_.end()) return it->second;
  const std::int64_t id = batch.upsertFolder(start_.accountID, path.empty() ? std::string("INBOX") : path);
  folderIDs_.emplace(path, id);
  return id;
}

void BatchImport::commitBatch(PreparedBatch& batch) {
  std::int64_t batchAdded = 0;
  std::int64_t batchDuplicates = 0;
  std::int64_t batchBytesIn = 0;
  // The batch is one writer from its first row to its commit: a commit, note or seal of
  // another thread can neither join its transaction nor be rolled back with it. When an
  // error escapes the loop, the batch ends (commits what it holds) as it goes out of scope.
  MailArchive::ImportBatch writing(archive_);
  const auto commitStart = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < batch.sources.size(); ++i) {
    const SourceMessage& message = batch.sources[i];
    const std::int64_t folder = folderID(writing, message.folderPath);
    if (!batch.prepared[i]) {
      // Reported like every other item, so that a progress display counts it too.
      noteFailure(itemName(message) + ": empty or unreadable message");
      report(message.folderPath);
      continue;
    }
    const std::int64_t length = static_cast<std::int64_t>(message.raw.size());
    const IngestOutcome outcome = writing.commit(*batch.prepared[i], folder, options_.retentionClass);
    batch.prepared[i].reset();  // its bytes are no longer needed
    switch (outcome.kind) {
      case IngestOutcome::Kind::stored:
        ++summary_.added;
        ++batchAdded;
        summary_.bytesIn += length;
        batchBytesIn += length;
        summary_.bytesOut = writing.packBytesAppended() - start_.packBytesBefore;
        summary_.throughput.record(1, length, Date::now());
        break;
      case IngestOutcome::Kind::duplicate:
        ++summary_.duplicates;
        ++batchDuplicates;
        summary_.throughput.record(1, length, Date::now());
        break;
      case IngestOutcome::Kind::failed:
        noteFailure(outcome.error);
        break;
    }
    report(message.folderPath);
  }
  summary_.phases.commit += secondsSince(commitStart);

  const MailArchive::ImportBatch::Ending ending = writing.end();
  summary_.phases.sync += ending.syncSeconds;
  summary_.phases.batchCommit += ending.commitSeconds;
  if (ending.rolledBack()) folderIDs_.clear();
  if (ending.storageFailure) std::rethrow_exception(ending.storageFailure);
  if (ending.commitFailure) {
    const std::int64_t lost = batchAdded + batchDuplicates;
    log::error("import", "a batch of " + std::to_string(lost) + " messages did not commit: " + *ending.commitFailure);
    summary_.added -= batchAdded;
    summary_.duplicates -= batchDuplicates;
    summary_.bytesIn -= batchBytesIn;
    summary_.failed += lost;
    noteError(std::to_string(lost) + " messages were not stored: the catalog did not commit their batch (" +
              *ending.commitFailure + ")");
    report(std::string());
  }
}

void BatchImport::report(const std::string& folder) {
  if (*progress_) (*progress_)(summary_, folder);
}

void BatchImport::noteError(const std::string& text) {
  if (summary_.errors.size() < IngestSummary::maximumErrors) summary_.errors.push_back(text);
  if (summary_.failures.size() < IngestSummary::maximumErrors) summary_.failures.push_back(text);
}

void BatchImport::noteFailure(const std::string& text) {
  ++summary_.failed;
  noteError(text);
}

}  // namespace vb

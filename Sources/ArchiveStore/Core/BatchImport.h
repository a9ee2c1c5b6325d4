#pragma once
// Batch import of a whole mail source into an archive. Messages are read in batches; each
// batch is prepared on every core while the batch before it commits, and committed in
// reading order as one ImportBatch of the archive (one writer, one catalog transaction,
// one journal batch). At most three batches are in memory (one read, one prepared, one
// committed), whatever the size of the source. Nothing counts as added before its batch
// commits: a batch whose commit fails is counted as failed.
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "ArchiveStore/Core/IngestSummary.h"
#include "ArchiveStore/Core/MailArchive.h"

namespace vb {

class BatchImport {
 public:
  BatchImport(MailArchive& archive, MailArchive::IngestOptions options);

  // As MailArchive::ingestAll. Runs once.
  IngestSummary run(const MessageImporter& source, const std::function<bool()>& shouldCancel,
                    const MailArchive::ImportProgress& progress);

 private:
  struct PreparedBatch {
    std::vector<SourceMessage> sources;
    std::vector<std::optional<PreparedMessage>> prepared;
    double prepareSeconds = 0;
  };

  // Starts preparing the batch read so far, then commits the batch prepared before it.
  void submitBatch();
  // Waits for the batch in preparation, if any, and commits it.
  void commitPendingBatch();
  void commitBatch(PreparedBatch& batch);
  std::int64_t folderID(MailArchive::ImportBatch& batch, const std::string& path);

  void report(const std::string& folder);
  void noteError(const std::string& text);
  void noteFailure(const std::string& text);

  MailArchive& archive_;
  MailArchive::IngestOptions options_;
  const MailArchive::ImportProgress* progress_ = nullptr;
  MailArchive::ImportStart start_;
  IngestSummary summary_;
  std::map<std::string, std::int64_t> folderIDs_;
  std::vector<SourceMessage> reading_;
  std::int64_t readingBytes_ = 0;
  std::future<PreparedBatch> preparing_;
};

}  // namespace vb

#pragma once
// Batch import of a whole mail source into an archive. Messages are read on a thread of
// their own and prepared on a fixed set of workers, ahead of the commits and in parallel;
// the calling thread commits them in reading order, many to one ImportBatch of the archive
// (one writer, one catalog transaction, one journal batch). While it waits on a slow
// source for the next message, what it holds is committed, so that other writers do not
// wait on the source. How far preparation runs ahead is bounded, so memory stays flat whatever the
// size of the source, and the size of a batch does not add to it: a committed message's
// bytes are let go at once. Nothing counts as added before its batch commits: a batch
// whose commit fails is counted as failed. A cancellation is honoured between two
// commits: the open batch is committed, and what was read or prepared ahead of it is
// dropped, so that the archive holds exactly what had been reported when the user
// cancelled.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ArchiveStore/Core/IngestSummary.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "ArchiveStore/Core/PreparationPipeline.h"

namespace vb {

class BatchImport {
 public:
  BatchImport(MailArchive& archive, MailArchive::IngestOptions options);

  // As MailArchive::ingestAll. Runs once.
  IngestSummary run(const MessageImporter& source, const CancellationToken& cancel,
                    const MailArchive::ImportProgress& progress);

 private:
  // What the open batch has counted, added to the summary once it commits.
  struct OpenBatch {
    std::int64_t messages = 0;
    std::int64_t added = 0;
    std::int64_t duplicates = 0;
    std::int64_t restored = 0;  // of the added
    std::int64_t bytesIn = 0;
    std::int64_t bytesRead = 0;
    // Stored with parts or addresses left out of the catalog, and the notes naming them.
    std::int64_t partlyListed = 0;
    // Attachments the stored messages name but do not carry, and the notes naming them.
    std::int64_t attachmentsLeftOut = 0;
    std::vector<ImportNote> notes;  // of both: what a stored message did not bring whole
    std::int64_t notesNotNamed = 0;  // past the bound of notes named
    std::chrono::steady_clock::time_point opened;
  };

  // Lets one message into the preparation, committing the oldest ones while there is no
  // room, then commits those already prepared.
  void submit(SourceMessage message);
  // Commits the oldest message, waiting for its preparation.
  void commitOldest();
  // Commits every message submitted, unless cancelled, and ends the batch.
  void commitAll();
  bool cancelled() const { return cancel_->isCancelled(); }
  void commit(PreparationPipeline::Item& item);
  // Whether an item that starts so is left out for not being mail (unless the options keep
  // such files).
  bool isRefusedAsNotMail(ByteView start) const;
  // Counts an item left out for not being mail and names it.
  void setAside(const std::string& name);
  void setAside(ImportNote note);
  bool batchIsFull() const;
  void endBatch();
  std::int64_t folderID(const std::string& path);

  void report(const std::string& folder);
  void noteError(const ImportNote& note);
  void noteFailure(const ImportNote& note);

  MailArchive& archive_;
  MailArchive::IngestOptions options_;
  const MailArchive::ImportProgress* progress_ = nullptr;
  const CancellationToken* cancel_ = nullptr;
  ProgressThrottle throttle_;
  MailArchive::ImportStart start_;
  IngestSummary summary_;
  std::map<std::string, std::int64_t> folderIDs_;
  std::unique_ptr<PreparationPipeline> preparation_;
  std::optional<MailArchive::ImportBatch> writing_;
  OpenBatch batch_;
  std::int64_t batchesEnded_ = 0;
  std::int64_t waitingInBlock_ = 0;  // of summary_.added: records still in the solid block in memory
};

}  // namespace vb

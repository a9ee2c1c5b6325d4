#pragma once
// The running and final result of importing a mail source into an archive.
#include <cstdint>
#include <string>
#include <vector>

#include "ArchiveStore/Core/ThroughputMeter.h"
#include "Foundation/FileIO.h"
#include "Foundation/Notice.h"
#include "MailFormats/Import/MessageImporter.h"

namespace vb {

// A note of an import for the user: an item that was not mail, could not be read or was
// not stored, and why.
enum class ImportNoteKind {
  notMail,             // the item failed the mail test
  unreadable,          // the reader could not read the item; the reader's own text
  emptyMessage,        // nothing to store
  notStored,           // the archive refused the message; the archive's own text
  noSpace,             // not stored: the disk (or the quota) is full
  noPermission,        // not stored: a file of the archive may not be written
  notFound,            // not stored: a file of the archive is missing
  readOnlyFileSystem,  // not stored: the archive's disk is read-only
  batchNotCommitted,   // stored messages rolled back with their batch
  partlyListed,        // stored whole; some of its parts, addresses or header fields are not in the catalog
  attachmentLeftOut,   // stored, rebuilt without an attachment its source names; the reader's own text
  leftOut,             // a file of the source left unread on purpose, with why; the reader's own text
};
using ImportNote = Notice<ImportNoteKind>;

namespace importnote {
ImportNote notMail(const std::string& item);
ImportNote unreadable(const std::string& readersText);
// The reader's text when it says why in words of its own (translatable), else its report.
ImportNote unreadable(const MessageImporter::Unread& item);
// A file the reader left unread on purpose, in its words.
ImportNote leftOut(const MessageImporter::Unread& item);
ImportNote emptyMessage(const std::string& item);
// A message the archive did not store: by the file failure's kind when a file or disk
// failure stopped it (`why` then goes to the log only), else the archive's own text.
ImportNote notStored(const std::string& item, const std::string& why,
                     fileio::IOError::Kind failure = fileio::IOError::Kind::other);
ImportNote batchNotCommitted(std::int64_t lost, const std::string& why);
// A message stored whole whose parts (below its top level), addresses or top-level header
// fields were more than the catalog lists of one message: the one note says the counts.
ImportNote partlyListed(const std::string& item, std::int64_t unlistedParts, std::int64_t unlistedAddresses,
                        std::int64_t unlistedHeaderFields = 0);
// The count of partly listed messages in a run's English summary: "N stored without all
// their parts or addresses listed".
std::string partlyListedCount(std::int64_t messages);
// An attachment a rebuilt message names but does not carry, in the reader's words, which
// name the message by its subject and date.
ImportNote attachmentLeftOut(const std::string& readersText);
// The file failure behind an exception: the kind of an IOError, noSpace for a catalog
// write that found the disk full, other for anything else.
fileio::IOError::Kind fileFailureOf(const std::exception& error);
}  // namespace importnote

struct IngestSummary {
  std::int64_t added = 0;       // newly stored
  std::int64_t duplicates = 0;  // already in the archive; only linked to the mailbox
  // Among the added: messages the archive held only without their text (their record could
  // not be read), stored again from this copy in a new record.
  std::int64_t restored = 0;
  std::int64_t failed = 0;      // unreadable items, messages preparation rejected, failed commits
  std::int64_t notMail = 0;     // items refused by the mail test, each named in `setAside`
  // Files of a folder left unread on purpose (mail of another kind to import on its own,
  // hidden files, links), each named in `leftOutFiles` with why.
  std::int64_t leftOut = 0;
  // Among the added: stored whole, but with their parts or some addresses left out of the
  // catalog (each named in `errors`).
  std::int64_t partlyListed = 0;
  // Attachments that newly stored messages rebuilt from another format name but do not
  // carry (left out for a limit or a fault of the source; each named in `errors`).
  std::int64_t attachmentsLeftOut = 0;
  std::int64_t bytesIn = 0;     // raw bytes of the newly stored messages
  // Bytes appended to the pack files since the import began; while it runs, up to the end
  // of its last committed batch, like bytesIn.
  std::int64_t bytesOut = 0;
  // Notes for the user (not-mail items are in setAside), and the failure notes alone: every
  // item that failed is named, up to maximumErrors, far more than a source fails in; the
  // notes past that are counted in notesNotNamed.
  std::vector<ImportNote> errors;
  std::vector<ImportNote> failures;
  std::int64_t notesNotNamed = 0;
  // Every item the mail test set aside, named: what the import leaves behind is listed in
  // its report and its log whatever their number (up to maximumSetAsideNotes, far more
  // than a folder of mail holds beside it; the count goes on beyond).
  std::vector<ImportNote> setAside;
  std::vector<ImportNote> leftOutFiles;  // up to maximumSetAsideNotes; the count goes on beyond
  bool cancelled = false;            // stopped before the source's end; what was committed stays
  ThroughputMeter throughput;
  // Seconds spent in each phase. Preparation runs on the workers beside the commits, so
  // the phases can add up to more than the import took.
  struct Phases {
    double prepare = 0;                // CPU time preparing messages (parsing, hashing, compressing), summed over the workers
    std::int64_t preparationWorkers = 0;  // the threads that prepared, beside the committing one
    double waitingForPreparation = 0;  // the committing thread idle until the next message was prepared
    double commit = 0;                 // committing messages one by one inside their batch
    double sync = 0;                   // pack bytes, recovery lines and journal brought to disk
    double batchCommit = 0;            // the catalog COMMIT of each batch
    double finish = 0;                 // after the last batch: the search index's optimisation, the log and the seal
  };
  Phases phases;

  static constexpr std::size_t maximumErrors = 10'000;
  static constexpr std::size_t maximumSetAsideNotes = 10'000;

  std::int64_t processed() const { return added + duplicates + failed + notMail + leftOut; }
  double ratio() const {
    return bytesIn >= 1 ? static_cast<double>(bytesOut) / static_cast<double>(bytesIn) : 1.0;
  }
  double messagesPerSecond() const { return throughput.messagesPerSecond(); }
  double bytesPerSecond() const { return throughput.bytesPerSecond(); }
};

// What a running import reports: its counts, its rates and the item in hand, without the
// summary's notes. A message counts as added (or as a duplicate) only once the batch that
// holds it has committed; until then it is awaiting its commit.
struct ImportActivity {
  std::int64_t added = 0;
  std::int64_t duplicates = 0;
  std::int64_t failed = 0;
  std::int64_t notMail = 0;
  std::int64_t leftOut = 0;
  std::int64_t awaitingCommit = 0;  // stored or linked in the batch not yet committed
  std::int64_t bytesIn = 0;   // raw bytes of the committed new messages
  std::int64_t bytesOut = 0;  // pack bytes written up to the last committed batch
  ThroughputMeter throughput;  // the summary's rates
  std::string folder;          // the mailbox of the item just handled; empty after an unreadable one

  static ImportActivity of(const IngestSummary& summary, std::int64_t awaitingCommit, std::string folder) {
    return ImportActivity{summary.added,   summary.duplicates, summary.failed,   summary.notMail,
                          summary.leftOut, awaitingCommit,     summary.bytesIn,  summary.bytesOut,
                          summary.throughput, std::move(folder)};
  }
  std::int64_t processed() const { return added + duplicates + failed + notMail + leftOut + awaitingCommit; }
};

}  // namespace vb

#include "ArchiveStore/Core/BatchImport.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

#include "ArchiveStore/Core/ReadAheadSource.h"
#include "Foundation/Log.h"

namespace vb {

namespace {

// How far preparation may run ahead of the commits: enough messages that no worker waits
// for the committing thread to take one, and a cap on their bytes for large messages. A
// message holds about twice its bytes while it is prepared and after, so that the cap
// bounds memory: with 32 MiB, mail with attachments of several megabytes took an import of
// the "smallest" effort to within 21 MiB of its bound of 256 MiB; ordinary mail reaches the
// count first.
constexpr std::size_t preparedAheadPerWorker = 32;
constexpr std::int64_t preparedAheadBytes = 16ll << 20;
// Blocks from this size up are mapped on their own and unmapped when freed.
constexpr int largeBlockBytes = 1 << 20;
// How far the source is read ahead of the preparation, on a thread of its own.
constexpr std::size_t readAheadMessages = 64;
constexpr std::int64_t readAheadBytes = 16ll << 20;
// An import's first batches hold MailArchive::ingestBatchMessages each, so that a short
// import holds the writer lock only briefly and its first messages show soon. A long one
// goes on in larger batches: each COMMIT syncs four files, flushes the full-text index's
// pending words and rewrites every index page its rows touched, so that a quarter as many
// COMMITs cost much less. A large batch that holds at least the small size still ends
// after largeBatchLockTime, so that another writer never waits much longer for the lock.
constexpr std::int64_t smallBatchesFirst = 4;
constexpr std::int64_t largeBatchMessages = 4 * MailArchive::ingestBatchMessages;
constexpr std::chrono::milliseconds largeBatchLockTime{500};
// Waiting this long for the source's next message marks a slow source (a network share, a
// store decoded message by message): the open batch is then committed while waiting, so
// that other writers of the archive do not wait on the source.
constexpr std::chrono::milliseconds slowSourcePatience{100};

// The name under which an item is reported.
const std::string& itemName(const SourceMessage& message) {
  return message.originPath ? *message.originPath : message.folderPath;
}

// How an item set aside as no mail is named, for the user to find it: a file by its path;
// a message cut from a file (an mbox) by the file, its number there, the byte its
// separator line begins at, and its subject and date where it has them, else its first line.
std::string setAsideName(const SourceMessage& message) {
  std::string name = messagePlace(message);
  if (!message.ordinal) return name;
  if (message.sourceIdentifier) name += " (at byte " + *message.sourceIdentifier + ")";
  std::string named = SourceMessage::described(message.raw);
  if (named.empty()) named = SourceMessage::beginning(message.raw);
  return named.empty() ? name : name + ", " + named;
}

// The note of an item set aside as no mail: a message cut from a file by its number there,
// the byte it begins at and its first line, as a text to translate; any other by its name.
ImportNote setAsideNote(const SourceMessage& message) {
  const std::string name = setAsideName(message);
  if (message.ordinal && message.sourceIdentifier && message.originPath &&
      SourceMessage::described(message.raw).empty()) {
    const std::string file = *message.originPath, number = std::to_string(*message.ordinal),
                      byte = *message.sourceIdentifier;
    const std::string beginning = SourceMessage::beginning(message.raw);
    constexpr std::string_view opening = "beginning \"";
    LocalizedMessage said =
        beginning.starts_with(opening) && beginning.ends_with('"')
            ? LocalizedMessage("%1$@, message %2$@ (at byte %3$@), beginning \"%4$@\": not a mail message", file,
                               number, byte, beginning.substr(opening.size(), beginning.size() - opening.size() - 1))
            : LocalizedMessage("%1$@, message %2$@ (at byte %3$@): not a mail message", file, number, byte);
    // Only when the words are the same as the name says them.
    if (said.text() == name + ": not a mail message") return ImportNote{ImportNoteKind::notMail, std::move(said)};
  }
  return importnote::notMail(name);
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One worker per core but the committing thread's; none on a single core, where each
// message is prepared as it is read.
std::size_t preparationWorkers() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 1 ? cores - 1 : 0;
}

}  // namespace

BatchImport::BatchImport(MailArchive& archive, MailArchive::IngestOptions options)
    : archive_(archive), options_(std::move(options)), throttle_(options_.progressInterval) {}

IngestSummary BatchImport::run(const MessageImporter& source, const CancellationToken& cancel,
                               const MailArchive::ImportProgress& progress) {
  progress_ = &progress;
  cancel_ = &cancel;
  start_ = MailArchiveInternals(archive_).beginImport(source.displayName(), source.estimatedCount(), options_);
  // However the import ends, later writes must not find the automatic checkpoint off, nor
  // a rebuild waiting for it, nor the writer lock still taken by a batch an error left open.
  struct ImportEnded {
    MailArchive& archive;
    ~ImportEnded() { MailArchiveInternals(archive).endImport(); }
  } importEnded{archive_};
  struct BatchClosed {
    std::optional<MailArchive::ImportBatch>& writing;
    ~BatchClosed() { writing.reset(); }
  } batchClosed{writing_};

  const std::size_t workers = preparationWorkers();
  // Malloc's arena limit is left alone: the C library fixes it for the process's life the
  // first time a thread looks for an arena after it is set, so an import cannot give it
  // back, and a window's main thread would share the workers' arenas for ever after (and
  // wait for a worker preempted mid-allocation). What keeps the workers' arenas small is
  // a fixed threshold for mapping blocks of their own: by default it rises to the largest
  // block freed so far (up to 32 MiB), after which every worker's arena keeps message-sized
  // blocks; at the "smallest" effort that took an import 80 MiB past its bound. Large
  // blocks now go back to the system when freed, at no cost in speed that shows. The rest
  // is given back once the import ends: trimming takes every arena's lock in turn, and
  // done during the import it kept a window's main thread waiting in malloc for a quarter
  // of a second at a time.
  static std::once_flag largeBlocksMapped;
  std::call_once(largeBlocksMapped, [] { mallopt(M_MMAP_THRESHOLD, largeBlockBytes); });
  // Whether an item is mail is decided by the worker that prepares it, off the committing
  // thread: what is not comes back unprepared, and only then is it looked at again there.
  preparation_ = std::make_unique<PreparationPipeline>(
      [this](SourceMessage& message) -> std::optional<PreparedMessage> {
        if (isRefusedAsNotMail(message.raw)) return std::nullopt;
        return MailArchiveInternals(archive_).prepareTakingBytes(message);
      },
      workers, std::max<std::size_t>(workers, 1) * preparedAheadPerWorker, preparedAheadBytes);

  auto onMessage = [&](SourceMessage&& message) -> bool {
    if (cancelled()) return false;
    submit(std::move(message));
    return true;
  };
  auto onUnreadable = [&](const MessageImporter::Unread& item) {
    // Reported in the source's order, after the items read before it.
    while (!cancelled() && !preparation_->empty()) commitOldest();
    // A file refused by its size is still told apart by its start: one that is no mail is
    // set aside like any other, not counted as a message that failed.
    if (item.leftOut) {
      ++summary_.leftOut;
      if (summary_.leftOutFiles.size() < IngestSummary::maximumSetAsideNotes)
        summary_.leftOutFiles.push_back(importnote::leftOut(item));
    } else if (!item.file.empty() && isRefusedAsNotMail(item.head)) {
      setAside(item.file);
    } else {
      noteFailure(importnote::unreadable(item));
    }
    report(std::string());
  };

  try {
    ReadAheadSource(source, readAheadMessages, readAheadBytes, slowSourcePatience, [this] { commitAll(); })
        .forEachMessage(onMessage, onUnreadable);
  } catch (const ImportError& stopped) {
    // What was read before the reader stopped is stored, and the import is recorded as
    // every import is, with its true counts and the item it stopped at named, before the
    // error goes on to the caller.
    commitAll();
    if (stopped.kind == ImportError::Kind::unreadable)
      noteFailure(importnote::unreadable(stopped.path + ": the import stopped there, and nothing after it was read"));
    if (stopped.kind != ImportError::Kind::cancelled) {
      try {
        MailArchiveInternals(archive_).finishImport(start_, source.displayName(), summary_);
      } catch (const std::exception& e) {
        log::error("import", std::string("the stopped import was not recorded: ") + e.what());
      }
    }
    throw;
  } catch (...) {
    // What was read before the reader failed is stored, as the batches before it were.
    commitAll();
    throw;
  }
  commitAll();
  summary_.phases.prepare = preparation_->preparingSeconds();
  summary_.phases.preparationWorkers = static_cast<std::int64_t>(preparation_->workerCount());

  summary_.cancelled = cancelled();
  const auto finishStart = std::chrono::steady_clock::now();
  MailArchiveInternals(archive_).finishImport(start_, source.displayName(), summary_);
  summary_.phases.finish = secondsSince(finishStart);
  // What the workers' arenas kept goes back to the system, for whatever the process does next.
  malloc_trim(0);
  return summary_;
}

void BatchImport::submit(SourceMessage message) {
  while (!preparation_->hasRoom(static_cast<std::int64_t>(message.raw.size()))) {
    commitOldest();
    if (cancelled()) return;
  }
  preparation_->submit(std::move(message));
  while (!cancelled() && preparation_->oldestReady()) commitOldest();
}

void BatchImport::commitOldest() {
  const auto waitStart = std::chrono::steady_clock::now();
  PreparationPipeline::Item item = preparation_->takeOldest();
  summary_.phases.waitingForPreparation += secondsSince(waitStart);
  commit(item);
  preparation_->giveBack(std::move(item));
  if (batchIsFull()) endBatch();
}

bool BatchImport::batchIsFull() const {
  if (batch_.bytesRead >= MailArchive::ingestBatchBytes) return true;
  if (batch_.messages < MailArchive::ingestBatchMessages) return false;
  if (batchesEnded_ < smallBatchesFirst) return true;
  return batch_.messages >= largeBatchMessages || std::chrono::steady_clock::now() - batch_.opened >= largeBatchLockTime;
}

void BatchImport::commitAll() {
  while (!cancelled() && !preparation_->empty()) commitOldest();
  endBatch();
}

std::int64_t BatchImport::folderID(const std::string& path) {
  if (auto it = folderIDs_.find(path); it != folderIDs_.end()) return it->second;
  const std::int64_t id = writing_->upsertFolder(start_.accountID, path.empty() ? std::string("INBOX") : path);
  folderIDs_.emplace(path, id);
  return id;
}

// An empty file is no message of any kind: it is named as empty, not as something else.
bool BatchImport::isRefusedAsNotMail(ByteView start) const {
  return !options_.archivesFilesThatAreNotMail && !start.empty() && !MailArchive::looksLikeMail(start);
}

void BatchImport::setAside(const std::string& name) { setAside(importnote::notMail(name)); }

void BatchImport::setAside(ImportNote note) {
  ++summary_.notMail;
  if (summary_.setAside.size() < IngestSummary::maximumSetAsideNotes) summary_.setAside.push_back(std::move(note));
}

void BatchImport::commit(PreparationPipeline::Item& item) {
  if (!item.prepared && isRefusedAsNotMail(item.source.raw)) {
    setAside(setAsideNote(item.source));
    report(item.source.folderPath);
    return;
  }
  // The batch is one writer from its first row to its commit: a commit, note or seal of
  // another thread can neither join its transaction nor be rolled back with it.
  if (!writing_) {
    writing_.emplace(archive_);
    batch_.opened = std::chrono::steady_clock::now();
  }
  const SourceMessage& message = item.prepared ? item.prepared->source : item.source;
  const std::int64_t folder = folderID(message.folderPath);
  ++batch_.messages;
  if (!item.prepared) {
    // Reported like every other item, so that a progress display counts it too.
    noteFailure(item.failure ? importnote::notStored(itemName(message), *item.failure, fileio::IOError::Kind::other)
                             : importnote::emptyMessage(itemName(message)));
    report(message.folderPath);
    return;
  }
  const std::int64_t length = static_cast<std::int64_t>(message.raw.size());
  batch_.bytesRead += length;
  const auto commitStart = std::chrono::steady_clock::now();
  const IngestOutcome outcome = writing_->commit(*item.prepared, folder, options_.retentionClass);
  summary_.phases.commit += secondsSince(commitStart);
  switch (outcome.kind) {
    case IngestOutcome::Kind::stored:
      ++batch_.added;
      if (outcome.restoredText) ++batch_.restored;
      batch_.bytesIn += length;
      summary_.throughput.record(1, length, Date::now());
      if (outcome.partlyListed()) {
        ++batch_.partlyListed;
        if (batch_.notes.size() < IngestSummary::maximumErrors)
          batch_.notes.push_back(
              importnote::partlyListed(messagePlace(message), outcome.unlistedParts, outcome.unlistedAddresses,
                                       outcome.unlistedHeaderFields));
        else
          ++batch_.notesNotNamed;
      }
      batch_.attachmentsLeftOut += static_cast<std::int64_t>(message.leftOutAttachments.size());
      for (const std::string& text : message.leftOutAttachments)
        if (batch_.notes.size() < IngestSummary::maximumErrors)
          batch_.notes.push_back(importnote::attachmentLeftOut(text));
        else
          ++batch_.notesNotNamed;
      break;
    case IngestOutcome::Kind::duplicate:
      ++batch_.duplicates;
      summary_.throughput.record(1, length, Date::now());
      break;
    case IngestOutcome::Kind::failed:
      noteFailure(importnote::notStored(itemName(message), outcome.error, outcome.fileFailure));
      break;
  }
  report(message.folderPath);
}

void BatchImport::endBatch() {
  if (!writing_) return;
  // Read while the batch still holds the writer, so that no other write is counted in.
  const std::int64_t packBytes = writing_->packBytesAppended();
  const MailArchive::ImportBatch::Ending ending = writing_->end();
  writing_.reset();
  ++batchesEnded_;
  const OpenBatch ended = std::exchange(batch_, OpenBatch{});
  summary_.phases.sync += ending.syncSeconds;
  summary_.phases.batchCommit += ending.commitSeconds;
  if (ending.rolledBack()) folderIDs_.clear();
  if (ending.storageFailure) std::rethrow_exception(ending.storageFailure);
  if (ending.commitFailure) {
    const std::int64_t lost = ended.added + ended.duplicates;
    log::error("import", "a batch of " + std::to_string(lost) + " messages did not commit: " + *ending.commitFailure);
    summary_.failed += lost;
    noteError(importnote::batchNotCommitted(lost, *ending.commitFailure));
  } else {
    summary_.added += ended.added;
    summary_.duplicates += ended.duplicates;
    summary_.restored += ended.restored;
    summary_.partlyListed += ended.partlyListed;
    summary_.attachmentsLeftOut += ended.attachmentsLeftOut;
    summary_.notesNotNamed += ended.notesNotNamed;
    for (const ImportNote& note : ended.notes)
      if (summary_.errors.size() < IngestSummary::maximumErrors)
        summary_.errors.push_back(note);
      else
        ++summary_.notesNotNamed;
    summary_.bytesIn += ended.bytesIn;
    summary_.bytesOut = packBytes - start_.packBytesBefore;
  }
  // The newest stored messages may still wait for their solid block in memory: a kill now
  // would not keep them. The queue is first in, first out, so those are the import's own.
  waitingInBlock_ = std::min(summary_.added, static_cast<std::int64_t>(archive_.pendingSolidMemberCount()));
  if (ending.commitFailure) report(std::string());
}

// "Added" counts only what a kill would keep: committed, with its record on disk.
void BatchImport::report(const std::string& folder) {
  if (!*progress_ || !throttle_.due()) return;
  ImportActivity activity = ImportActivity::of(summary_, batch_.added + batch_.duplicates + waitingInBlock_, folder);
  activity.added -= waitingInBlock_;
  (*progress_)(activity);
}

void BatchImport::noteError(const ImportNote& note) {
  if (summary_.errors.size() < IngestSummary::maximumErrors)
    summary_.errors.push_back(note);
  else
    ++summary_.notesNotNamed;
  if (summary_.failures.size() < IngestSummary::maximumErrors) summary_.failures.push_back(note);
}

void BatchImport::noteFailure(const ImportNote& note) {
  ++summary_.failed;
  noteError(note);
}

}  // namespace vb

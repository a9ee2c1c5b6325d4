#pragma once
// The archive's append-only, hash-chained audit journal (chain/journal.jsonl): one
// compact JSON entry per line. Appends are serialised in-process by a mutex and across
// processes by an exclusive flock on the journal file.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Compliance/Finding.h"
#include "Compliance/Journal/AuditAction.h"
#include "Compliance/Journal/AuditEntry.h"
#include "Foundation/FileIO.h"
#include "Foundation/LocalizedMessage.h"

namespace vb {

class AuditJournal {
 public:
  // The previousHash of entry 1 of every chain: 64 lower-case hexadecimal characters.
  static const std::string genesisHash;

  // Result of verify(). `message` is the English text of the finding.
  struct VerificationResult {
    enum class Kind { intact, missingOrUnreadable, malformed, sequenceGap, chainBreak, entryModified };

    std::int64_t entriesChecked = 0;
    bool ok = false;
    std::optional<std::int64_t> firstBadSeq;
    std::string message;
    std::string head;
    // Which finding the result stands for, with its numbers: intact (count =
    // entriesChecked), malformed/chainBreak/entryModified (at = firstBadSeq),
    // sequenceGap (expected, found).
    Kind kind = Kind::missingOrUnreadable;
    std::int64_t expectedSeq = 0;
    std::int64_t foundSeq = 0;
    // The finding for the integrity report; set in every result.
    std::optional<Finding> finding;
  };

  class JournalError : public TranslatableError {
   public:
    enum class Kind { notWritable };
    static JournalError notWritable();
    Kind kind() const { return kind_; }

   private:
    JournalError(Kind kind, LocalizedMessage message) : TranslatableError(std::move(message)), kind_(kind) {}
    Kind kind_;
  };

  using ActorProvider = std::function<std::string()>;
  // The advisory whole-file lock: 0 on success, otherwise -1 with errno set.
  using LockFile = std::function<int(int fd, int operation)>;

  // Opens or creates the journal. A read-only journal creates nothing. Throws
  // fileio::IOError (folder or file cannot be created or opened).
  explicit AuditJournal(std::filesystem::path path, ActorProvider actor = {}, bool writable = true);
  AuditJournal(std::filesystem::path path, ActorProvider actor, bool writable, LockFile lockFile);
  ~AuditJournal();
  AuditJournal(const AuditJournal&) = delete;
  AuditJournal& operator=(const AuditJournal&) = delete;

  // "<login name>@<host name>".
  static std::string defaultActor();

  const std::filesystem::path& path() const { return path_; }
  bool isWritable() const { return static_cast<bool>(handle_); }
  // The last readable entry's hash (genesis when none) and seq (0 when none).
  std::string head() const;
  std::int64_t count() const;

  // Appends one entry and returns it as written. On return the line is in the file
  // (synchronised unless a batch is open). Throws JournalError::notWritable, or
  // fileio::IOError when writing or synchronising fails, or when the file grew since this
  // journal last looked and its end cannot be read back; head and count are then
  // unchanged and nothing is written.
  AuditEntry append(AuditAction action, std::optional<std::string> subject = std::nullopt,
                    AuditEntry::Details details = {}, std::optional<std::string> actor = std::nullopt);

  struct NewEntry {
    AuditAction action;
    std::optional<std::string> subject;
    AuditEntry::Details details;
  };
  // Appends the entries in their order, each chained to the one before as append chains
  // it, under one file lock and with one write: a commit of many messages costs one append.
  // All or nothing: after a throw none of them is in the file (unless even cutting a
  // failed write back failed, as with append) and head and count are unchanged.
  void appendAll(std::vector<NewEntry> entries);

  void beginBatch();
  // Ends the batch and synchronises once; throws fileio::IOError when that fails.
  void endBatch();

  // For a writer whose one catalog transaction spans many changes: from holdBack() on,
  // append and appendAll keep their entries in memory, in order, instead of writing them
  // (append then returns the entry without its seq and hashes), until appendHeld()
  // writes them all, as appendAll does, or dropHeld() forgets them. So the journal tells
  // of those changes only with the commit that makes them. heldCount() and
  // forgetHeldFrom() forget the entries of a part of that transaction that was undone.
  void holdBack();
  // Writes the held entries and stops holding back; throws as appendAll does, and then
  // the entries are gone too.
  void appendHeld();
  std::size_t heldCount() const;
  // Forgets the held entries from index `from` on and goes on holding back.
  void forgetHeldFrom(std::size_t from);
  // Forgets every held entry and stops holding back.
  void dropHeld();
  // Synchronises now; failures are ignored.
  void synchronize();

  VerificationResult verify() const;
  // Each readable entry in file order, with whether the chain verifies from the first entry
  // up to and including it, in one reading: as verify() checks it. Returns the seq the chain
  // expected where it first fails (whatever seq the line there carries).
  std::optional<std::int64_t> forEachEntryVerifying(
      const std::function<void(const AuditEntry&, bool chainHolds)>& body) const;
  // The first bytes of the file up to and including the line feed of one entry's line, and
  // that entry; length 0 and the empty position before the first entry.
  struct Prefix {
    std::int64_t length = 0;
    JournalPosition end;
    // The end entry's line as read, without its line feed, when the reading verified it:
    // a later reading that finds the same bytes there need not hash it again.
    std::string endLine;
    friend bool operator==(const Prefix&, const Prefix&) = default;
  };
  struct VerifyingRead {
    std::optional<std::int64_t> brokenAt;  // as forEachEntryVerifying returns it
    // All that was read, when its chain verifies and its last line is complete.
    std::optional<Prefix> verified;
  };
  // As forEachEntryVerifying, for the entries after `from` only, their chain continuing
  // from its entry (`from` taken as verified). Nullopt, having called nothing, when this
  // journal does not hold `from`: shorter than it, or the line that ends at its length is
  // not its entry — not the line `from` recorded, byte for byte, or, when it recorded
  // none, not hashing to its entry's hash from the line's content.
  std::optional<VerifyingRead> forEachEntryVerifyingAfter(
      const Prefix& from, const std::function<void(const AuditEntry&, bool chainHolds)>& body) const;
  // Up to `limit` entries, newest first (examining at most 200,000 lines from the end).
  std::vector<AuditEntry> recent(std::int64_t limit, std::optional<AuditAction> matching = std::nullopt) const;
  // Up to `limit` entries that `admits` takes, newest first, looking as far back as recent().
  std::vector<AuditEntry> recent(std::int64_t limit, const std::function<bool(const AuditEntry&)>& admits) const;
  // Each readable entry in file order until `body` returns false.
  void forEachEntry(const std::function<bool(const AuditEntry&)>& body) const;
  // The readable entries in file order, at most `limit` (at least one when there is one).
  std::vector<AuditEntry> allEntries(std::int64_t limit) const;

  // Where the journal stands: its last entry.
  JournalPosition position() const;
  // Calls `body` in file order with each readable entry after `after` whose action is one
  // of `actions`, reading the file from its end back to `after` only: a look at what was
  // added since costs what was added, not the whole history. False, having called nothing,
  // when this journal holds no entry at `after` (another archive's, or one cut back before
  // it); the caller then reads it from the start.
  bool forEachEntryAfter(const JournalPosition& after, const std::vector<AuditAction>& actions,
                         const std::function<void(const AuditEntry&)>& body) const;

 private:
  struct ScanResult {
    std::string head;
    std::int64_t count = 0;
    std::int64_t length = 0;
    bool endsWithNewline = true;
  };
  // The end of the chain as the file holds it; nullopt when the file exists but cannot be
  // read. A missing file is an empty chain.
  static std::optional<ScanResult> scan(const std::filesystem::path& path);
  std::optional<Bytes> readWholeFile() const;
  void forEachLine(const std::function<bool(std::string_view)>& body) const;
  void setPublished(const std::string& head, std::int64_t count);
  // append and appendAll: writes the entries as one group and returns them as written.
  std::vector<AuditEntry> appendGroup(std::vector<NewEntry> entries, std::optional<std::string> actor);

  std::filesystem::path path_;
  ActorProvider actorProvider_;
  LockFile lockFile_;
  mutable std::mutex lock_;
  fileio::FileDescriptor handle_;
  std::int64_t knownLength_ = 0;
  bool endsWithNewline_ = true;
  bool deferSync_ = false;
  // The entries held back, each with the actor it was appended under (guarded by lock_).
  struct HeldEntry {
    NewEntry entry;
    std::string actor;
  };
  std::optional<std::vector<HeldEntry>> held_;

  // head and count as callers read them: guarded by their own small mutex so that a
  // reader never waits for an append's file lock or synchronisation.
  mutable std::mutex publishedMutex_;
  std::string head_;
  std::int64_t count_ = 0;
};

}  // namespace vb

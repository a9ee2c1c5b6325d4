#pragma once
// Copies the mailboxes of one IMAP account to another server, mailbox by mailbox, keeping
// each message's bytes, system flags and internal date, and skipping what the destination
// mailbox held before the run (transfer::DestinationLedger): a second message with the
// fingerprint of one copied in this run is copied too. The source is only read (read-only sessions, BODY.PEEK). Every
// copied message can also be handed to an archive sink. A dry run changes nothing.
// A run that was killed between an append and its archive sink leaves a message on the
// destination that the archive lacks; the rerun skips it as already there, so messages
// the destination held before the run are offered to a second sink, which archives
// those the archive does not hold yet.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Foundation/CancellationToken.h"
#include "IMAPKit/IMAPValues.h"
#include "MailFormats/Import/SourceMessage.h"
#include "SyncEngine/BackgroundLogout.h"
#include "SyncEngine/SessionRenewal.h"
#include "SyncEngine/Transfer/TransferFingerprint.h"

namespace vb {

class IMAPClient;
class TransferSession;

struct MigrationPlan {
  IMAPServer source;
  IMAPCredentials sourceCredentials;
  IMAPServer destination;
  IMAPCredentials destinationCredentials;
  std::optional<std::string> destinationPrefix;
  std::vector<std::string> includeFolders;  // substrings, case-insensitive
  std::vector<std::string> excludeFolders;
  std::map<std::string, std::string> folderMapping;  // source path → destination path
  std::optional<Date> since;
  std::optional<Date> before;
  bool dryRun = false;
  std::size_t batchSize = 50;
  bool alsoArchive = false;  // for the caller: whether it passes an archive sink
};

struct MigrationProgress {
  std::string folder;
  std::int64_t foldersDone = 0;
  std::int64_t foldersTotal = 0;
  std::int64_t copied = 0;
  std::int64_t skipped = 0;
  std::int64_t failed = 0;
  std::int64_t bytes = 0;
  std::int64_t messagesInFolder = 0;
  std::int64_t messagesTotalInFolder = 0;
  std::string note;
  std::vector<std::string> log;
  // After a stop: the messages of the mailboxes not begun (asked of the source when its
  // session still answers), and how many of those mailboxes could not be counted.
  std::int64_t notBegun = 0;
  std::int64_t notBegunUncounted = 0;

  // Finished mailboxes plus the share of the current one, over all chosen; 0 to 1.
  double fraction() const;
};

class IMAPMigration {
 public:
  using ArchiveSink = std::function<void(SourceMessage)>;
  using ProgressHandler = std::function<void(const MigrationProgress&)>;

  // alreadyThereSink receives each message skipped because the destination mailbox held
  // it before this run (never in a dry run); archiveSink each message copied.
  IMAPMigration(MigrationPlan plan, ArchiveSink archiveSink = nullptr, ArchiveSink alreadyThereSink = nullptr);

  // Throws IMAPError when connecting or signing in to either server or listing the source
  // fails; a failing mailbox or message is counted, noted and logged and the run goes on.
  // A session either server cuts is signed in again and the work goes on with the messages
  // not handled yet, in whatever order the server answered; when that fails the run ends
  // with the messages of the mailbox not copied counted as failed, the note "The
  // connection to <host> was lost" and a "STOPPED" line in the log. A message the source
  // cannot send (larger than the archive takes, seen from its size before the fetch, or
  // one the client refused, such as one a full temporary folder cannot hold) is counted as
  // failed with its reason and the mailbox goes on. A message whose fetch or append ends
  // the session is tried once more alone on the new session; when that one ends too, it
  // fails ("the server ends the connection each time it is asked for it") and the mailbox
  // goes on. A source mailbox found renumbered (another UIDVALIDITY) on a new session starts
  // again: a message with the fingerprint of one copied or found there before is taken for
  // it, and the failures are tried and counted again. After a stop, the messages of the
  // mailboxes not begun are counted (notBegun) when the source still answers. A failed mailbox counts the messages
  // it did not copy (at least 1). What a destination mailbox held before the run is all
  // that counts as already there, also when several source mailboxes go to one.
  // Once both sessions are signed in, the run ends by handing them to a logout on a thread
  // of its own and returns without waiting for it; the migration's end waits. A failed
  // connect or sign-in sends no LOGOUT.
  // cancel is asked before each mailbox and each message, and ends a wait on either
  // server: a cancelled run (also one cancelled while signing in) has the note
  // "cancelled", keeps what it copied and does not count the mailbox it cut short as done.
  MigrationProgress run(const CancellationToken& cancel, const ProgressHandler& progress);

  // Where a source mailbox goes: the mapping's value, named as text; else prefix + the
  // destination's delimiter + path; else the mailbox itself. The path's levels are joined
  // with the destination's delimiter (known once run() signed in; the source's before). A
  // mailbox the source listed keeps the source's own name bytes otherwise, behind the
  // prefix when there is one.
  IMAPFolder destination(const IMAPFolder& folder) const;
  // For tests: how a session cut by its server is signed in again.
  void setReconnectPolicy(const SessionRenewal::Policy& policy) { reconnectPolicy_ = policy; }
  // The selectable mailboxes whose path contains an include text (when any is given) and
  // no exclude text, in listing order.
  std::vector<IMAPFolder> chooseFolders(const std::vector<IMAPFolder>& listing) const;
  // For each include text that chose no mailbox and holds "/" where the source separates
  // levels with another character: the words that say how to write it.
  std::vector<std::string> includeAdvice(const std::vector<IMAPFolder>& chosen, char sourceDelimiter) const;

 private:
  // What the copy of one mailbox found and did, across the sessions it takes.
  struct FolderWork {
    std::optional<std::vector<std::int64_t>> uids;  // found by the search
    std::set<std::int64_t> handled;                 // copied, already there or failed
    std::optional<std::int64_t> uidValidity;        // of the numbering `uids` and `handled` are in
    std::int64_t failures = 0;                      // of `handled`, those that failed
    // The fingerprints of the messages of `handled` that were copied or already there.
    transfer::Fingerprints handledPrints;
    // Those of a numbering the source gave up: as many messages of each fingerprint are
    // taken for ones handled then.
    transfer::Fingerprints earlierPrints;
    // Messages found and not handled: not copied.
    std::int64_t left() const {
      return uids ? static_cast<std::int64_t>(uids->size() - handled.size()) : 0;
    }
  };

  // False when a cancel cut the mailbox short between two messages. A session the server
  // cut is signed in again and the mailbox goes on with the messages not handled yet;
  // throws TransferStopped when that fails.
  bool copyFolder(const IMAPFolder& folder, const IMAPFolder& destination, TransferSession& source,
                  TransferSession& target, FolderWork& work, MigrationProgress& state,
                  const CancellationToken& cancel, const ProgressHandler& progress);
  // The part of a mailbox's destination the user wrote: its mapping, else the prefix.
  std::string typedDestination(const IMAPFolder& folder) const;

  MigrationPlan plan_;
  SessionRenewal::Policy reconnectPolicy_;
  std::string destinationDelimiter_;  // the destination's, once signed in
  // Each destination mailbox's ledger, kept for the run: what one source mailbox copied
  // there is not already there for the next one that goes to the same mailbox.
  std::map<std::string, transfer::DestinationLedger> ledgers_;
  ArchiveSink archiveSink_;
  ArchiveSink alreadyThereSink_;
  BackgroundLogout logout_;  // last: the sessions' logout ends before the rest goes
};

}  // namespace vb

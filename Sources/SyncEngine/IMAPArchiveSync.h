#pragma once
// The collection of one IMAP account into an open archive, read-only: mailboxes are opened
// with EXAMINE and messages fetched with BODY.PEEK, so nothing on the server changes. One
// instance serves one run.
//
// A run journals "sync.started", records the account and its saved settings, signs in,
// lists the mailboxes the scope takes and collects each in turn: from the UID floor (the
// larger of the stored UIDNEXT and the highest archived UID plus one) within the date
// bounds, together with the UIDs the server failed to deliver before (each asked for at
// most Catalog::maximumFetchAttempts times; a UID given up is never asked for again until
// the user asks, and those that came before and were not archived are asked for after the
// rest, so that a few messages too slow every time hold up no new mail). A UIDVALIDITY
// change forgets the mailbox's stored UIDs and enumerates it again. Messages go to the archive in batches of the scope's
// batch size, each batch committed once its bytes are on disk. After a mailbox, the UIDs
// listed but not delivered are recorded ("sync.incomplete"), memberships are reconciled
// with the server's UID list when the scope allows ("mailbox.membership": messages that
// left stay in the archive, only their listing changes), and the mailbox's sync state is
// stored. The run ends by storing the time of last collection, journalling "sync.finished"
// and sealing the journal.
//
// Interruptions: a mailbox's UIDVALIDITY is recorded before its first collection fetches
// anything, and UIDs are fetched in ascending order (the retries, which wait as missed
// already, after the rest), so that a collection cut off at any point (dropped connection,
// cancellation, killed process) resumes above the highest UID it stored. A mailbox cut off
// keeps its previous sync state otherwise; UIDs asked for before the last one that arrived
// and that did not arrive are recorded as missed, so the next run asks for them again
// instead of resuming past them. Whatever a run lost without recording it (a killed
// process loses the rows of messages still waiting for their solid block), the next run
// finds: it compares the server's UIDs below its floor with those the archive holds or
// waits for and fetches the rest, naming them in SyncProgress::fetchedLate and in
// "sync.finished" ("fetched_late").
//
// A failed read or write ends the session. The run then signs in again on a new one, after
// a pause that doubles with each attempt, and collects the interrupted mailbox again from
// where it stopped; after ReconnectPolicy::attempts attempts in a row without a message
// arriving it gives up, and that mailbox and every one after it fail with "The connection
// to <host> was lost" (the system's words go to the log). Any other failing mailbox is
// counted with its reason and the run goes on with the next.
//
// Every message the server listed and the archive does not hold after the run is named
// in SyncProgress::notArchived (mailbox, UID, reason), also in "sync.finished"; one
// missed as often as a UID is asked for is marked given up there.
//
// An answer the client refuses (beyond the reader's limits or a meter, or a message larger
// than the archive takes) ends the session too, but the server is not in trouble: when it
// was a message's answer, the messages before it are stored, that message fails with the
// refusal's words and is recorded as missed with them (not as one the server did not send),
// and the mailbox goes on at once on a new session without it; any other refused answer
// fails the mailbox with the refusal's words, and the next mailbox starts on a new session.
// A message that comes too slowly (IMAPTransport::isStalled, or silence once its answer
// began) is one attempt in the same way; after stallsBeforeLeavingAMailbox of them in a row
// the rest of the mailbox waits for the next run. A message whose fetch the server ends the
// session over is asked for alone on the next session; when the server ends that one too,
// it is one attempt in the same way ("the server ends the connection each time it is asked
// for it") and the mailbox goes on at once without it. A mailbox the server is too slow to open
// or search fails with the server's name and figures; the others go on.
//
// With move tracking on, a mailbox the account collected that the server no longer lists
// (deleted, or renamed: the new name is a mailbox of its own) has its memberships marked
// removed and "mailbox.membership" journalled, as for messages that left a mailbox. So has
// one deleted while it had sub-mailboxes, which the server lists as not selectable. One the
// server lists and then refuses to open fails with the server's words, each run it is
// listed.
//
// A mailbox whose name reads
// the same as that of one collected before it in the run, though the server's bytes
// differ, fails without being opened: the archive files mailboxes under their names' text.
//
// Threads: run() is called from one thread; the callbacks are called on that thread. While
// a mailbox is fetched, its messages download on a thread of their own, up to two batches
// ahead, and are prepared on workers kept for the run; the run's thread commits them. A
// cancellation lets go of what was downloaded or prepared and not committed yet.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Foundation/CancellationToken.h"
#include "Foundation/ProgressThrottle.h"
#include "IMAPKit/IMAPClient.h"
#include "SyncEngine/BackgroundLogout.h"
#include "SyncEngine/CollectionCredentials.h"
#include "SyncEngine/SessionRenewal.h"
#include "SyncEngine/SyncProgress.h"
#include "SyncEngine/SyncScope.h"

namespace vb {


class IMAPArchiveSync {
 public:
  using ProgressHandler = std::function<void(const SyncProgress&)>;

  // How a run signs in again after its connection was lost: attempts in a row without a
  // message arriving in between.
  using ReconnectPolicy = SessionRenewal::Policy;

  // Nothing happens until run(). The archive and the credentials must outlive the instance.
  IMAPArchiveSync(MailArchive& archive, IMAPServer server, CollectionCredentials& credentials,
                  std::string accountName);
  // Waits for the logout that the end of the run started (bounded by the server's time-out).
  ~IMAPArchiveSync();
  IMAPArchiveSync(const IMAPArchiveSync&) = delete;
  IMAPArchiveSync& operator=(const IMAPArchiveSync&) = delete;

  // Collects the account and returns the final figures. `cancel` is polled before each
  // mailbox and each message and reaches the IMAP session, so that a connect, a sign-in or a
  // download in progress ends within a second. A run cancelled once signed in ends normally
  // (time of last collection, "sync.finished", seal); the mailbox in hand keeps its previous
  // sync state, and counts neither as failed nor as collected. `progress` receives the
  // state after every change; the returned value may be ahead of the last report.
  //
  // Throws IMAPError::cancelled when cancelled before the sign-in completed (nothing but
  // "sync.started", the account and its settings is then written); what the credentials
  // provider throws; ArchiveError::readOnly or the journal's
  // error when "sync.started" cannot be written (nothing else is then written); the
  // catalog's error when the account cannot be recorded; IMAPError when the connection,
  // the sign-in or the mailbox listing fails; the archive's errors when the time of last
  // collection, "sync.finished" or the seal cannot be written. A failing mailbox is no error
  // of the run: it adds one to `failed` and its reason to `note`.
  SyncProgress run(const SyncScope& scope, const CancellationToken& cancel = {},
                   const ProgressHandler& progress = {});
  // The least time between two reports after a message (ProgressThrottle's 100 ms unless
  // set; zero: after every message). Reports at a mailbox's start and end, and notes,
  // always go out.
  void setProgressInterval(std::chrono::milliseconds interval) { progressInterval_ = interval; }

  void setReconnectPolicy(const ReconnectPolicy& policy) { reconnectPolicy_ = policy; }
  // For tests: the literal limits of every session made smaller.
  void setLiteralLimits(const IMAPResponseReader::Limits& limits) { literalLimits_ = limits; }

 private:
  struct Run;

  void syncFolder(const IMAPFolder& folder, IMAPClient& client, std::int64_t accountID, Run& run);
  // Asks, in one go, the status of every chosen mailbox a finished collection left with
  // nothing waiting.
  void askStatusOfCollected(IMAPClient& client, const std::vector<IMAPFolder>& chosen, std::int64_t accountID,
                            Run& run);
  // True when the mailbox was found as the last collection left it, and so is done.
  bool passOverUnchanged(const IMAPFolder& folder, std::int64_t accountID, Run& run);
  // Fetches `uids` in their order: from `retriesFrom` on, the messages asked for again
  // after they came and were not archived, in batches of their own; with `aloneFirst`, the
  // first UID in a fetch of its own before any other.
  void fetchInto(const IMAPFolder& folder, std::int64_t folderID, IMAPClient& client,
                 const std::vector<std::int64_t>& uids, std::size_t retriesFrom, bool aloneFirst,
                 std::int64_t uidValidity, Run& run,
                 std::set<std::int64_t>& arrived, std::set<std::int64_t>& recordedMissing, bool& cancelled);
  // Records what the fetch left behind, reconciles and stores the mailbox's sync state.
  void finishFolder(const IMAPFolder& folder, std::int64_t folderID, IMAPClient& client,
                    const IMAPMailboxStatus& status, const Catalog::FolderSyncState& stored,
                    const std::vector<std::int64_t>& uids, const std::set<std::int64_t>& recordedMissing,
                    MailArchive::CollectedFolder& result, Run& run);
  // A message whose answer the client refused or that came too slowly, ending the session:
  // counted as failed with the error's words, recorded as missed with them (so the next
  // run asks again, up to the attempt limit) and left out of this run.
  void refuseMessage(const IMAPFolder& folder, std::int64_t folderID, std::int64_t uidValidity, std::int64_t uid,
                     const std::exception& refusal, Run& run, std::set<std::int64_t>& recordedMissing);
  // The same with the reason recorded and the note set.
  void refuseMessage(const IMAPFolder& folder, std::int64_t folderID, std::int64_t uidValidity, std::int64_t uid,
                     const std::string& reason, SyncNote note, Run& run, std::set<std::int64_t>& recordedMissing);
  // Marks the run's messages of the current mailbox with these UIDs that were missed as
  // often as a UID is asked for: no later run asks for them.
  void markGivenUp(std::int64_t folderID, const std::set<std::int64_t>& uids, Run& run);
  // For a mailbox left before its end: the UIDs asked for before the last one that arrived
  // and did not arrive themselves are recorded as missed. Failures are logged.
  void keepSkipped(const IMAPFolder& folder, std::int64_t folderID, std::int64_t uidValidity,
                   const std::vector<std::int64_t>& uids, const std::set<std::int64_t>& arrived,
                   const std::set<std::int64_t>& recordedMissing) noexcept;
  // Replaces a lost session by a new signed-in one. False when the attempts left ran out or
  // the run was cancelled while waiting.
  bool reconnect(std::unique_ptr<IMAPClient>& client, const IMAPCredentials& credentials, Run& run);
  // Counts a failed mailbox and notes its reason.
  void failFolder(const IMAPFolder& folder, const std::string& reason, Run& run);
  // A read-only session with the run's limits, not connected yet.
  std::unique_ptr<IMAPClient> newSession(const CancellationToken& cancel) const;
  // Marks the memberships of the account's collected mailboxes that `listed` lacks (or
  // lists as not selectable) as removed, noting each mailbox. Failures are logged.
  void markMailboxesGone(std::int64_t accountID, const std::vector<IMAPFolder>& listed, Run& run);
  // Marks the current memberships of one collected mailbox as removed; notes it when there
  // were any. Throws the archive's errors.
  void markMailboxGone(std::int64_t folderID, const std::string& path, Run& run);
  // Logs out on a thread of its own (logout_); the destructor waits for it.
  void logoutLater(std::unique_ptr<IMAPClient> client);
  std::int64_t packBytes() const;

  MailArchive& archive_;
  IMAPServer server_;
  CollectionCredentials& credentials_;
  std::string accountName_;
  ReconnectPolicy reconnectPolicy_;
  std::optional<IMAPResponseReader::Limits> literalLimits_;
  std::chrono::milliseconds progressInterval_ = ProgressThrottle::defaultInterval;
  BackgroundLogout logout_;
};

}  // namespace vb

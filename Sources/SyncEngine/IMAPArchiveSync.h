#pragma once
// The collection of one IMAP account into an open archive, read-only: mailboxes are opened
// with EXAMINE and messages fetched with BODY.PEEK, so nothing on the server changes. One
// instance serves one run.
//
// A run journals "sync.started", records the account and its saved settings, signs in,
// lists the mailboxes the scope takes and collects each in turn: from the UID floor (the
// larger of the stored UIDNEXT and the highest archived UID plus one) within the date
// bounds, together with the UIDs the server failed to deliver before (each asked for at
// most Catalog::maximumFetchAttempts times). A UIDVALIDITY change forgets the mailbox's
// stored UIDs and enumerates it again. Messages go to the archive in batches of the scope's
// batch size, each batch committed once its bytes are on disk. After a mailbox, the UIDs
// listed but not delivered are recorded ("sync.incomplete"), memberships are reconciled
// with the server's UID list when the scope allows ("mailbox.membership": messages that
// left stay in the archive, only their listing changes), and the mailbox's sync state is
// stored. The run ends by storing the time of last collection, journalling "sync.finished"
// and sealing the journal.
//
// Interruptions: a mailbox whose fetch is cut off (dropped connection) or cancelled keeps
// its previous sync state; what arrived stays stored, and UIDs below the highest stored one
// that did not arrive are recorded as missed, so the next run asks for them again instead of
// resuming past them. A failing mailbox is counted and the run goes on with the next.
//
// Threads: run() is called from one thread; the callbacks are called on that thread.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ArchiveStore/Core/MailArchive.h"
#include "Foundation/CancellationToken.h"
#include "Foundation/ProgressThrottle.h"
#include "IMAPKit/IMAPClient.h"
#include "SyncEngine/CollectionCredentials.h"
#include "SyncEngine/SyncProgress.h"
#include "SyncEngine/SyncScope.h"

namespace vb {


class IMAPArchiveSync {
 public:
  using ProgressHandler = std::function<void(const SyncProgress&)>;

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

 private:
  struct Run;

  void syncFolder(const IMAPFolder& folder, IMAPClient& client, std::int64_t accountID, Run& run);
  void fetchInto(const IMAPFolder& folder, std::int64_t folderID, IMAPClient& client,
                 const std::vector<std::int64_t>& uids, std::int64_t uidValidity, Run& run,
                 std::set<std::int64_t>& arrived, std::set<std::int64_t>& recordedMissing, bool& cancelled);
  // Records what the fetch left behind, reconciles and stores the mailbox's sync state.
  void finishFolder(const IMAPFolder& folder, std::int64_t folderID, IMAPClient& client,
                    const IMAPMailboxStatus& status, const Catalog::FolderSyncState& stored,
                    const std::vector<std::int64_t>& uids, const std::set<std::int64_t>& recordedMissing,
                    MailArchive::CollectedFolder& result, Run& run);
  // For a mailbox left before its end: the UIDs below the highest one that arrived and did
  // not arrive themselves are recorded as missed. Failures are logged.
  void keepSkipped(const IMAPFolder& folder, std::int64_t folderID, std::int64_t uidValidity,
                   const std::vector<std::int64_t>& uids, const std::set<std::int64_t>& arrived,
                   const std::set<std::int64_t>& recordedMissing) noexcept;
  // Logs out on a thread of its own; the destructor waits for it.
  void logoutLater(std::unique_ptr<IMAPClient> client);
  std::int64_t packBytes() const;

  MailArchive& archive_;
  IMAPServer server_;
  CollectionCredentials& credentials_;
  std::string accountName_;
  std::chrono::milliseconds progressInterval_ = ProgressThrottle::defaultInterval;
  std::thread logout_;
};

}  // namespace vb

#pragma once
// Puts archived messages back on a mail server: each chosen message is appended, byte for
// byte as archived and with its own date but no flags, to a mailbox of an IMAP account.
// When the server reports the copy's UID (UIDPLUS), the copy is recorded in the catalog as
// a member of that mailbox; every accepted copy is journalled as "message.exported". The
// archived messages themselves are never changed.
//
// Nothing is created on the server: a mailbox that does not exist fails every message with
// the server's refusal. A message the mailbox held before the restore (the same
// Message-ID, or the same size without one, as upload and migration tell) is not appended
// again, so that a restore run twice leaves one copy; two messages of one restore that share
// a fingerprint are both appended (transfer::DestinationLedger). A session the server cuts is signed in again, as a
// collection does, and the restore goes on with the message it was at (its copy is looked
// for first: the cut append may have landed); a message whose append the server cuts again
// on the new session fails ("the server ends the connection each time it is asked for it")
// and the next one goes on. When signing in again fails, the messages left are counted as
// failed under one entry naming the server.
//
// The only writer to a server in collection: restoring uses a read-write session, listing
// a read-only one. Each call opens its own session and ends it before returning.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Foundation/CancellationToken.h"
#include "ArchiveStore/Catalog/CatalogRows.h"
#include "IMAPKit/IMAPValues.h"
#include "SyncEngine/SessionRenewal.h"

namespace vb {

class BackgroundLogout;
class MailArchive;

class MessageRestore {
 public:
  struct Outcome {
    std::int64_t restored = 0;     // copies the server accepted
    std::int64_t skipped = 0;      // messages the mailbox held already: not appended again
    std::int64_t failed = 0;       // messages with a failure entry
    std::string mailbox;           // the target, as the caller named it
    std::int64_t recorded = 0;     // accepted copies linked to the mailbox in the catalog
    std::int64_t notRecorded = 0;  // accepted copies without a reported UID
    std::vector<std::string> failures;  // "<subject>: <error>", in message order
    bool cancelled = false;        // stopped before the last message
  };
  // (done, total) after each message; may be called from any thread.
  using Progress = std::function<void(std::int64_t, std::int64_t)>;

  // A signed-in session is handed to `logout` when the call is done, so that the call
  // returns without waiting for the server's goodbye; without one it is logged out before
  // the call returns. `logout` must outlive the restore.
  MessageRestore(MailArchive& archive, IMAPServer server, IMAPCredentials credentials,
                 BackgroundLogout* logout = nullptr);
  // For tests: how a session cut by its server is signed in again.
  void setReconnectPolicy(const SessionRenewal::Policy& policy) { reconnectPolicy_ = policy; }

  // The selectable mailboxes of the account, sorted by byte value. Throws IMAPError when
  // connecting, signing in or listing fails.
  std::vector<std::string> mailboxes();

  // Appends the rows in their order to `mailbox` and records each accepted copy under the
  // archive's account `accountID`. A mailbox the account lists is named to the server with
  // the bytes the listing gave, whatever text they stand for. Throws IMAPError only when
  // connecting, signing in or listing fails (nothing appended or recorded then). A message that cannot be read, is refused,
  // or whose copy cannot be recorded becomes a failure entry and the next one is tried;
  // a copy accepted but not recorded counts as restored and as failed. `cancel` is
  // asked before each message and ends a wait on the server; a cancelled restore, also
  // one cancelled while signing in, answers what it did so far.
  Outcome restore(const std::vector<MessageRow>& rows, const std::string& mailbox, std::int64_t accountID,
                  const Progress& progress = {}, const CancellationToken& cancel = {});

 private:
  MailArchive& archive_;
  IMAPServer server_;
  IMAPCredentials credentials_;
  BackgroundLogout* logout_;
  SessionRenewal::Policy reconnectPolicy_;
};

}  // namespace vb

#include "SyncEngine/Transfer/MessageRestore.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "ArchiveStore/Core/MailArchive.h"
#include "IMAPKit/IMAPClient.h"
#include "SyncEngine/BackgroundLogout.h"
#include "SyncEngine/Transfer/TransferFingerprint.h"
#include "SyncEngine/Transfer/TransferSession.h"

namespace vb {

namespace {

// A session signed in for one call and let go when the call ends, however it ends: to the
// background logout when there is one, else logged out here. A refused sign-in sends
// nothing more.
class SignedIn {
 public:
  SignedIn(const IMAPServer& server, IMAPAccessMode mode, const IMAPCredentials& credentials,
           BackgroundLogout* logout, const CancellationToken& cancel = {}, SessionRenewal::Policy policy = {})
      : session_(server, mode, credentials, cancel, policy), logout_(logout) {
    session_.signIn();
  }
  ~SignedIn() {
    if (!logout_) {
      session_.client().logout();
      return;
    }
    std::vector<std::unique_ptr<IMAPClient>> sessions;
    sessions.push_back(std::move(session_.held()));
    logout_->start(std::move(sessions));
  }
  SignedIn(const SignedIn&) = delete;
  SignedIn& operator=(const SignedIn&) = delete;

  TransferSession& session() { return session_; }
  IMAPClient& client() { return session_.client(); }

 private:
  TransferSession session_;
  BackgroundLogout* logout_;
};

// The mailbox the account lists under `path`, named in commands with the server's own
// bytes; a name it does not list is sent modified UTF-7. Two listed names can stand for
// one text (a name that is not modified UTF-7 is kept as sent): the one that text encodes
// to comes first.
IMAPFolder listedMailbox(IMAPClient& client, const std::string& path) {
  IMAPFolder named = IMAPFolder::named(path);
  std::optional<IMAPFolder> listed;
  for (IMAPFolder& folder : client.listFolders("", "*")) {
    if (folder.path != path) continue;
    if (folder.wireName == named.commandName()) return folder;
    if (!listed) listed = std::move(folder);
  }
  return listed ? *listed : named;
}

}  // namespace

MessageRestore::MessageRestore(MailArchive& archive, IMAPServer server, IMAPCredentials credentials,
                               BackgroundLogout* logout)
    : archive_(archive), server_(std::move(server)), credentials_(std::move(credentials)), logout_(logout) {}

std::vector<std::string> MessageRestore::mailboxes() {
  SignedIn session(server_, IMAPAccessMode::readOnly, credentials_, logout_);
  std::vector<std::string> paths;
  for (const IMAPFolder& folder : session.client().listFolders("", "*"))
    if (folder.isSelectable()) paths.push_back(folder.path);
  std::sort(paths.begin(), paths.end());
  return paths;
}

MessageRestore::Outcome MessageRestore::restore(const std::vector<MessageRow>& rows, const std::string& mailbox,
                                                std::int64_t accountID, const Progress& progress,
                                                const CancellationToken& cancel) {
  Outcome outcome;
  outcome.mailbox = mailbox;
  std::optional<SignedIn> signedIn;
  IMAPFolder target;
  try {
    signedIn.emplace(server_, IMAPAccessMode::readWrite, credentials_, logout_, cancel, reconnectPolicy_);
    target = listedMailbox(signedIn->client(), mailbox);
  } catch (const IMAPError& error) {
    if (error.kind() != IMAPError::Kind::cancelled) throw;
    outcome.cancelled = true;
    return outcome;
  }
  TransferSession& session = signedIn->session();
  // What the mailbox held before the restore, and what the restore put there.
  std::optional<transfer::DestinationLedger> ledger;
  bool cut = false;  // the message in hand was being appended when the server cut the session
  int cuts = 0;      // how often in a row the server cut the session over the message in hand
  // What the mailbox holds, looked at again after the server cut the session.
  std::optional<transfer::Fingerprints> lookedAgain;
  const auto total = static_cast<std::int64_t>(rows.size());
  for (std::int64_t i = 0; i < total;) {
    if (cancel.isCancelled()) {
      outcome.cancelled = true;
      break;
    }
    const MessageRow& row = rows[static_cast<std::size_t>(i)];
    bool appending = false;
    try {
      if (!ledger) ledger.emplace(transfer::fingerprintsInMailbox(session.client(), target));
      if (cut && !lookedAgain) lookedAgain = transfer::fingerprintsInMailbox(session.client(), target);
      const Bytes raw = archive_.rawMessage(row);
      const std::string print = transfer::fingerprint(row.messageID, ByteView(raw));
      const bool landed = std::exchange(cut, false) && ledger->landed(print, *lookedAgain);
      lookedAgain.reset();
      if (landed) {
        // The copy the cut append sent had landed; its UID is not known.
        ++outcome.restored;
        ++outcome.notRecorded;
        archive_.recordRestoredCopy(row.id, {accountID, server_.host, mailbox, std::nullopt});
      } else if (ledger->alreadyThere(print)) {
        ++outcome.skipped;
      } else if (cuts >= 2) {
        // Sent once more alone on a new session after a cut, and cut again: it fails, and
        // the next message goes on.
        ++outcome.failed;
        outcome.failures.push_back(row.subject + ": " + SessionRenewal::endsSessionReason());
      } else {
        const std::optional<Date> date = row.internalAt ? row.internalAt : row.sentAt;
        appending = true;
        const IMAPClient::AppendResult appended = session.client().append(raw, target, MessageFlagSet{}, date);
        appending = false;
        ledger->appended(print);
        ++outcome.restored;
        if (!appended.uid) ++outcome.notRecorded;
        archive_.recordRestoredCopy(row.id, {accountID, server_.host, mailbox, appended.uid});
        if (appended.uid) ++outcome.recorded;
      }
    } catch (const std::exception& error) {
      // A cancel that ended the wait for the server's answer is no failure of the message.
      if (IMAPError::isCancellation(error)) {
        outcome.cancelled = true;
        break;
      }
      if (session.lost()) {
        try {
          session.renew(outcome.restored + outcome.skipped + outcome.failed);
        } catch (const TransferStopped& stopped) {
          const std::int64_t left = total - i;
          outcome.failed += left;
          outcome.failures.push_back(std::string(stopped.what()) + "; " + std::to_string(left) +
                                     " messages were not restored: restore them again to put them there");
          break;
        } catch (const IMAPError&) {
          outcome.cancelled = true;
          break;
        }
        cut = true;
        if (appending) ++cuts;
        continue;  // the same message again, unless its copy landed
      }
      ++outcome.failed;
      outcome.failures.push_back(row.subject + ": " + error.what());
    }
    if (progress) progress(i + 1, total);
    ++i;
    cuts = 0;
  }
  return outcome;
}

}  // namespace vb

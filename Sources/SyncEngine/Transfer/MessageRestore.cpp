#include "SyncEngine/Transfer/MessageRestore.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "ArchiveStore/Core/MailArchive.h"
#include "IMAPKit/IMAPClient.h"
#include "SyncEngine/BackgroundLogout.h"

namespace vb {

namespace {

// A session signed in for one call and let go when the call ends, however it ends: to the
// background logout when there is one, else logged out here. A refused sign-in sends
// nothing more.
class SignedIn {
 public:
  SignedIn(const IMAPServer& server, IMAPAccessMode mode, const IMAPCredentials& credentials,
           BackgroundLogout* logout, const CancellationToken& cancel = {})
      : session_(std::make_unique<IMAPClient>(server, mode, cancel)), logout_(logout) {
    session_->connect();
    session_->login(credentials);
  }
  ~SignedIn() {
    if (!logout_) {
      session_->logout();
      return;
    }
    std::vector<std::unique_ptr<IMAPClient>> sessions;
    sessions.push_back(std::move(session_));
    logout_->start(std::move(sessions));
  }
  SignedIn(const SignedIn&) = delete;
  SignedIn& operator=(const SignedIn&) = delete;

  IMAPClient& client() { return *session_; }

 private:
  std::unique_ptr<IMAPClient> session_;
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
  std::optional<SignedIn> session;
  IMAPFolder target;
  try {
    session.emplace(server_, IMAPAccessMode::readWrite, credentials_, logout_, cancel);
    target = listedMailbox(session->client(), mailbox);
  } catch (const IMAPError& error) {
    if (error.kind() != IMAPError::Kind::cancelled) throw;
    outcome.cancelled = true;
    return outcome;
  }
  const auto total = static_cast<std::int64_t>(rows.size());
  for (std::int64_t i = 0; i < total; ++i) {
    if (cancel.isCancelled()) {
      outcome.cancelled = true;
      break;
    }
    const MessageRow& row = rows[static_cast<std::size_t>(i)];
    try {
      const Bytes raw = archive_.rawMessage(row);
      const std::optional<Date> date = row.internalAt ? row.internalAt : row.sentAt;
      const IMAPClient::AppendResult appended = session->client().append(raw, target, MessageFlagSet{}, date);
      ++outcome.restored;
      if (!appended.uid) ++outcome.notRecorded;
      archive_.recordRestoredCopy(row.id, {accountID, server_.host, mailbox, appended.uid});
      if (appended.uid) ++outcome.recorded;
    } catch (const std::exception& error) {
      // A cancel that ended the wait for the server's answer is no failure of the message.
      if (IMAPError::isCancellation(error)) {
        outcome.cancelled = true;
        break;
      }
      ++outcome.failed;
      outcome.failures.push_back(row.subject + ": " + error.what());
    }
    if (progress) progress(i + 1, total);
  }
  return outcome;
}

}  // namespace vb

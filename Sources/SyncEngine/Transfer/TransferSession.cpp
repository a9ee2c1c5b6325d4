/*
 * Holds one signed-in IMAP session and replaces it after a loss. First sign-in and renewal share
 * one connect-then-login step, and the held client is swapped only for a fully signed-in one.
 */
#include "SyncEngine/Transfer/TransferSession.h"

namespace vb {

TransferSession::TransferSession(IMAPServer server, IMAPAccessMode mode, IMAPCredentials credentials,
                                 CancellationToken cancel, SessionRenewal::Policy policy)
    : server_(std::move(server)),
      mode_(mode),
      credentials_(std::move(credentials)),
      cancel_(cancel),
      renewal_(policy, cancel) {}

std::unique_ptr<IMAPClient> TransferSession::open() const {
  auto session = std::make_unique<IMAPClient>(server_, mode_, cancel_);
  session->connect();
  session->login(credentials_);
  return session;
}

void TransferSession::signIn() { session_ = open(); }

void TransferSession::renew(std::int64_t done) {
  session_->disconnect();
  std::unique_ptr<IMAPClient> fresh = renewal_.renew([this] { return open(); }, done, false);
  if (fresh) {
    session_ = std::move(fresh);
    return;
  }
  // No new session means a cancel or attempts used up; the token tells which, and a cancel wins.
  if (cancel_.isCancelled()) throw IMAPError::cancelled();
  throw TransferStopped(SessionRenewal::lostReason(server_.host));
}

}  // namespace vb

#pragma once
// One session of a transfer (migration, upload, restore) with one server: signed in at the
// start and, when the server cuts it while the transfer goes on, signed in again with the
// pauses and attempts a collection uses (SessionRenewal). When that fails the transfer
// stops with one reason that names the server (TransferStopped), instead of failing every
// message still to come with "Not connected to the server".
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "Foundation/CancellationToken.h"
#include "IMAPKit/IMAPClient.h"
#include "SyncEngine/SessionRenewal.h"

namespace vb {

// A transfer stopped because a server could not be signed in to again; what() is
// SessionRenewal::lostReason of its host.
class TransferStopped : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TransferSession {
 public:
  TransferSession(IMAPServer server, IMAPAccessMode mode, IMAPCredentials credentials, CancellationToken cancel,
                  SessionRenewal::Policy policy = {});

  // Connects and signs in. Throws the client's errors.
  void signIn();
  // The session in use; only after signIn() succeeded.
  IMAPClient& client() { return *session_; }
  // The session itself, for the logout at the end (the one in use then).
  std::unique_ptr<IMAPClient>& held() { return session_; }
  const IMAPServer& server() const { return server_; }
  // The connection was lost: the session must be renewed before it is used again.
  bool lost() const { return session_->connectionLost(); }
  // A new signed-in session in place of the lost one. `done`: a count of the transfer's
  // work so far (attempts start afresh once it grew). Throws IMAPError::cancelled when
  // cancelled while waiting, and TransferStopped when the attempts ran out.
  void renew(std::int64_t done);

 private:
  std::unique_ptr<IMAPClient> open() const;

  IMAPServer server_;
  IMAPAccessMode mode_;
  IMAPCredentials credentials_;
  CancellationToken cancel_;
  SessionRenewal renewal_;
  std::unique_ptr<IMAPClient> session_;
};

}  // namespace vb

#pragma once
// Signing a session in again after its server cut it, the same way wherever a session is
// used for long work (collection, migration, upload, restore): a first attempt at once or
// after a pause, the pause doubling with each attempt up to a maximum, and a limit on the
// attempts in a row while no work gets done in between. When the attempts run out, the
// work stops with one plain reason that names the server (lostReason), never with one
// "not connected" line for each thing it would still have done.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Foundation/CancellationToken.h"
#include "IMAPKit/IMAPClient.h"

namespace vb {

class SessionRenewal {
 public:
  struct Policy {
    int attempts = 5;         // attempts in a row without work done in between
    double firstDelay = 1.0;  // seconds before the first paused attempt; doubles with each
    double maximumDelay = 60.0;
  };
  // Makes a new session and signs it in; throws what connecting or signing in throws.
  using SignIn = std::function<std::unique_ptr<IMAPClient>()>;
  // Told before each paused attempt: its number and the attempts of the policy.
  using Waiting = std::function<void(int attempt, int attempts)>;

  SessionRenewal(Policy policy, CancellationToken cancel) : policy_(policy), cancel_(std::move(cancel)) {}

  // A new signed-in session in place of a lost one, or none when the attempts ran out or
  // the work was cancelled while waiting. `done` is a count of the work done so far: when it
  // grew since the last loss, the attempts and the pause start afresh. `atOnce`: the first
  // attempt goes without a pause (the session was ended by the client, not the server).
  // Failed attempts are logged with the system's words.
  std::unique_ptr<IMAPClient> renew(const SignIn& signIn, std::int64_t done, bool atOnce,
                                    const Waiting& waiting = {});

  // "The connection to <host> was lost": the reason of whatever a lost connection stopped.
  static std::string lostReason(const std::string& host);
  // Why one message was left out: its fetch or its append ended the session, and so did
  // the one attempt at it alone on a new session.
  static std::string endsSessionReason();

 private:
  Policy policy_;
  CancellationToken cancel_;
  int attemptsLeft_ = 0;
  double delay_ = 0;
  std::int64_t doneAtLastLoss_ = -1;
};

}  // namespace vb

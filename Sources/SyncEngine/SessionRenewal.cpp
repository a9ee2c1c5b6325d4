/*
 * Replaces a lost session by calling the caller's sign-in until one succeeds, the attempts run out
 * or the token is cancelled. Attempts left and the current pause stay in the object between calls,
 * so repeated losses without new work in between use up one shared budget.
 */
#include "SyncEngine/SessionRenewal.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "Foundation/Log.h"

namespace vb {

std::unique_ptr<IMAPClient> SessionRenewal::renew(const SignIn& signIn, std::int64_t done, bool atOnce,
                                                  const Waiting& waiting) {
  // doneAtLastLoss_ starts at -1, so a first call with a count of zero or more fills the budget;
  // otherwise attemptsLeft_ would still be 0 and the loop would not run.
  if (done != doneAtLastLoss_ || atOnce) {
    attemptsLeft_ = policy_.attempts;
    delay_ = policy_.firstDelay;
    doneAtLastLoss_ = done;
  }
  while (attemptsLeft_ > 0) {
    --attemptsLeft_;
    if (!std::exchange(atOnce, false)) {
      if (waiting) waiting(policy_.attempts - attemptsLeft_, policy_.attempts);
      // The pause is cut into short waits, so that a cancellation ends it at once.
      const auto until = std::chrono::steady_clock::now() +
                         std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::duration<double>(delay_));
      for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
        if (cancel_.isCancelled()) return nullptr;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(std::chrono::milliseconds(100), until - now));
      }
      // With the default policy, five paused attempts wait 1, 2, 4, 8 and 16 seconds.
      delay_ = std::min(delay_ * 2, policy_.maximumDelay);
    }
    if (cancel_.isCancelled()) return nullptr;
    try {
      return signIn();
    } catch (const std::exception& e) {
      log::warning("collection", std::string("signing in again failed: ") + e.what());
    }
  }
  return nullptr;
}

std::string SessionRenewal::lostReason(const std::string& host) { return "The connection to " + host + " was lost"; }

std::string SessionRenewal::endsSessionReason() {
  return "the server ends the connection each time it is asked for it";
}

}  // namespace vb

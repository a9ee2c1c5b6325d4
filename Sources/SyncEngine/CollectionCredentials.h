#pragma once
// Where a collection run gets the credentials it signs in with. The caller decides: the
// application asks its secret store, the scheduled run reads what it may read without a
// prompt, tests hand in a fixture's password. The run never keeps or logs them.
#include <string>
#include <utility>

#include "IMAPKit/IMAPValues.h"

namespace vb {

class CollectionCredentials {
 public:
  virtual ~CollectionCredentials() = default;
  // Asked once, at the start of a run, before anything is written. Whatever it throws
  // ends the run with that error.
  virtual IMAPCredentials credentials() = 0;
  // The server refused the user name of the credentials and accepted `accepted`, another
  // form of the same address: a store may file the secret under that form too. Never throws.
  virtual void usernameAccepted(const std::string& refused, const std::string& accepted) noexcept {
    (void)refused;
    (void)accepted;
  }
};

// Credentials the caller already holds.
class GivenCredentials final : public CollectionCredentials {
 public:
  explicit GivenCredentials(IMAPCredentials credentials) : credentials_(std::move(credentials)) {}
  IMAPCredentials credentials() override { return credentials_; }

 private:
  IMAPCredentials credentials_;
};

}  // namespace vb

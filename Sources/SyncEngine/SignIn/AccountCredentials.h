#pragma once
// What collection asks for an account's sign-in, and what forgetting an account
// deletes. Passwords and token sets come from the secret store only; nothing here keeps
// a copy.
//
// Collection calls credentials(host, username, mayAsk) before it connects (mayAsk false
// for unattended runs), and, after the server accepted another form of the user name,
// OAuthMailAccount::alsoFile(username, accepted).
#include <optional>
#include <string>

#include "Foundation/LocalizedMessage.h"
#include "IMAPKit/IMAPValues.h"
#include "SyncEngine/SignIn/OAuthMailAccount.h"
#include "SyncEngine/SignIn/SecretStore.h"

namespace vb {

class CredentialsError : public TranslatableError {
 public:
  enum class Kind { noPassword };
  CredentialsError(Kind kind, const std::string& host, const std::string& username);
  Kind kind;
};

class AccountCredentials {
 public:
  AccountCredentials(SecretStore& store, OAuthMailAccount& oauth) : store_(store), oauth_(oauth) {}

  // XOAUTH2 credentials when an OAuth sign-in is saved for the user name, else the saved
  // password with LOGIN. Throws CredentialsError(noPassword) when no password can be read
  // (without asking, when `mayAsk` is false), and what OAuthMailAccount::credentials throws.
  IMAPCredentials credentials(const std::string& host, const std::string& username, bool mayAsk);

  // Stores the password the user typed; false when it was not stored.
  bool savePassword(const std::string& password, const std::string& host, const std::string& username,
                    bool requireBiometrics, bool mayAsk) {
    return store_.save(password, host, username, requireBiometrics, mayAsk);
  }

  // Deletes an account's stored sign-ins before the account leaves the archive: the
  // password of (host, user name) when both are known, and the OAuth token sets filed
  // under the user name and its primary form. Never asks, never fails; an account
  // without a user name (one made by an import) has nothing to delete.
  void forget(const std::optional<std::string>& host, const std::optional<std::string>& username);

 private:
  SecretStore& store_;
  OAuthMailAccount& oauth_;
};

}  // namespace vb

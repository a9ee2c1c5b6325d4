/*
 * Chooses an account's sign-in from what is saved, OAuth before password, and deletes both kinds
 * when the account is forgotten.
 */
#include "SyncEngine/SignIn/AccountCredentials.h"

namespace vb {

CredentialsError::CredentialsError(Kind kind, const std::string& host, const std::string& username)
    : TranslatableError(LocalizedMessage(
          "No saved password for %1$@ on %2$@ could be read. Nothing was collected and the archive is unchanged. "
          "Enter the password in the account settings and save it, or unlock the keyring.",
          username, host)),
      kind(kind) {}

IMAPCredentials AccountCredentials::credentials(const std::string& host, const std::string& username, bool mayAsk) {
  // An exception from the OAuth path leaves here; it does not fall back to a saved password.
  if (oauth_.hasSavedSignIn(username)) return oauth_.credentials(username, mayAsk);
  auto password = store_.password(host, username, mayAsk);
  if (!password) throw CredentialsError(CredentialsError::Kind::noPassword, host, username);
  return IMAPCredentials::password(username, *password);
}

void AccountCredentials::forget(const std::optional<std::string>& host, const std::optional<std::string>& username) {
  if (!username || username->empty()) return;
  // Passwords are filed under host and user name, so without a host only the token sets are
  // deleted.
  if (host && !host->empty()) store_.remove(*host, *username);
  oauth_.signOutEverywhere(*username);
}

}  // namespace vb

/*
 * Picks the credentials for one account by trying the saved OAuth sign-in first and the saved
 * password second, and turns each way of coming up empty into a failure of its own.
 */
#include "SyncEngine/Unattended/SavedCredentials.h"

namespace vb {

IMAPCredentials SavedCredentials::credentials(const SyncSettings& settings, bool mayAsk) {
  const std::string& user = settings.username;
  const std::string& host = settings.host;

  // Kept for the catch below, where a missing refresh token counts as unreadable only if an item
  // was seen here.
  const bool tokenItemExists = !user.empty() && keyring_.exists(OAuthSignIns::tokenHost, user);
  if (tokenItemExists || oauth_.hasTokens(user, mayAsk)) {
    try {
      return oauth_.credentials(user, mayAsk);
    } catch (const std::exception& error) {
      // The item is there but its contents were withheld: the keyring wants the user.
      if (tokenItemExists && oauth_.isMissingRefreshToken(error)) throw ScheduledCollectionFailure::signInUnreadable();
      throw;
    }
  }

  if (keyring_.isProtected(host, user)) throw ScheduledCollectionFailure::sealedPassword(keyring_.protectionName());
  if (auto password = keyring_.password(host, user, mayAsk)) return IMAPCredentials::password(user, *password);
  // password() gives nothing both for an absent item and for one it could not read; exists() tells
  // the two apart.
  if (keyring_.exists(host, user)) throw ScheduledCollectionFailure::passwordUnreadable();
  throw ScheduledCollectionFailure::noPassword();
}

}  // namespace vb

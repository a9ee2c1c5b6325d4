#pragma once
// The credentials of an account as an unattended run can have them: from a saved OAuth
// sign-in, or from a saved password, each read without a prompt when `mayAsk` is false.
// The keyring and the OAuth sign-ins are reached through two narrow interfaces, which the
// secret store and the OAuth account implement.
#include <exception>
#include <optional>
#include <string>

#include "SyncEngine/Unattended/ScheduledCollection.h"

namespace vb {

// The saved mail passwords: items keyed by server host and account name.
class PasswordKeyring {
 public:
  virtual ~PasswordKeyring() = default;
  // Whether an item exists; reads attributes only and never prompts.
  virtual bool exists(const std::string& host, const std::string& account) = 0;
  // Whether the item can only be read with the user present (a fingerprint, a security key).
  virtual bool isProtected(const std::string& host, const std::string& account) = 0;
  // The password, or nothing when there is none or it cannot be read (without a prompt
  // when `mayAsk` is false).
  virtual std::optional<std::string> password(const std::string& host, const std::string& account, bool mayAsk) = 0;
  // The name of what protects a protected item, for messages.
  virtual std::string protectionName() const = 0;
};

// The saved OAuth sign-ins, filed under the mailbox address.
class OAuthSignIns {
 public:
  // The keyring host under which token sets are filed.
  static constexpr const char* tokenHost = "oauth.vellumbox";

  virtual ~OAuthSignIns() = default;
  // Whether a token set can be read for the address.
  virtual bool hasTokens(const std::string& address, bool mayAsk) = 0;
  // Fresh XOAUTH2 credentials for the address (refreshed when they expire within a minute).
  // Throws the sign-in's own errors.
  virtual IMAPCredentials credentials(const std::string& address, bool mayAsk) = 0;
  // Whether `error`, thrown by credentials(), says that no refresh token could be read.
  virtual bool isMissingRefreshToken(const std::exception& error) const = 0;
};

class SavedCredentials final : public UnattendedSignIn {
 public:
  SavedCredentials(PasswordKeyring& keyring, OAuthSignIns& oauth) : keyring_(keyring), oauth_(oauth) {}

  // OAuth when a token item exists for the user name or a token set can be read, else the
  // password saved for (host, user name). Throws ScheduledCollectionFailure: sealedPassword
  // for a protected password (whatever `mayAsk` says), passwordUnreadable for one that
  // exists but could not be read, noPassword for none, signInUnreadable for a token item
  // that exists but whose refresh token could not be read; other sign-in errors unchanged.
  IMAPCredentials credentials(const SyncSettings& settings, bool mayAsk) override;

 private:
  PasswordKeyring& keyring_;
  OAuthSignIns& oauth_;
};

}  // namespace vb

#pragma once
// The scheduled run's two outside services, given by the real engine: the collection of
// an account by the IMAP collection engine, and saved credentials from the desktop's
// Secret Service (passwords and OAuth token sets), read without ever prompting.
#include <functional>

#include "SyncEngine/SignIn/OAuthMailAccount.h"
#include "SyncEngine/SignIn/SecretStore.h"
#include "SyncEngine/Unattended/SavedCredentials.h"
#include "SyncEngine/Unattended/ScheduledCollection.h"

namespace vb {

// Collects with IMAPArchiveSync and the account's saved scope, as `adjust` changes it (the
// batch size and move tracking that the application's settings choose).
class EngineCollection final : public AccountCollection {
 public:
  using ScopeAdjustment = std::function<SyncScope(SyncScope saved)>;
  explicit EngineCollection(ScopeAdjustment adjust = {}) : adjust_(std::move(adjust)) {}
  Counts collect(MailArchive& archive, const std::string& accountName, const IMAPServer& server,
                 const IMAPCredentials& credentials, const SyncSettings& settings, const CancellationToken& cancel,
                 const Progress& progress) override;

 private:
  ScopeAdjustment adjust_;
};

class SecretStoreKeyring final : public PasswordKeyring {
 public:
  explicit SecretStoreKeyring(SecretStore& store) : store_(store) {}
  bool exists(const std::string& host, const std::string& account) override { return store_.exists(host, account); }
  bool isProtected(const std::string& host, const std::string& account) override {
    return store_.isProtected(host, account);
  }
  std::optional<std::string> password(const std::string& host, const std::string& account, bool mayAsk) override;
  std::string protectionName() const override { return store_.biometricName(); }

 private:
  SecretStore& store_;
};

class OAuthAccountSignIns final : public OAuthSignIns {
 public:
  explicit OAuthAccountSignIns(OAuthMailAccount& account) : account_(account) {}
  bool hasTokens(const std::string& address, bool mayAsk) override { return account_.isSignedIn(address, mayAsk); }
  IMAPCredentials credentials(const std::string& address, bool mayAsk) override {
    return account_.credentials(address, mayAsk);
  }
  bool isMissingRefreshToken(const std::exception& error) const override;

 private:
  OAuthMailAccount& account_;
};

}  // namespace vb

#pragma once
// The SecretStore of the desktop's Secret Service (gnome-keyring, KWallet) over D-Bus,
// through libsecret. Items go into the default collection (the login keyring) with the
// attributes server, account and protocol "imaps"; there is no fallback to a file or to
// memory when the service is missing: every call then fails (false or absent).
//
// The Secret Service has no per-item user-presence protection, so biometricsAvailable()
// is false, a save that asks for it stores the item plainly and isProtected() is false.
// Prompts (unlocking a locked keyring) are the service's own and appear only for calls
// with `mayAsk` true.
#include <memory>
#include <optional>
#include <string>

#include "SyncEngine/SignIn/SecretStore.h"

namespace vb {

class SecretServiceStore final : public SecretStore {
 public:
  // Talks to the Secret Service on the D-Bus session bus; connects on first use.
  SecretServiceStore();
  ~SecretServiceStore() override;
  SecretServiceStore(const SecretServiceStore&) = delete;
  SecretServiceStore& operator=(const SecretServiceStore&) = delete;

  bool save(const std::string& secret, const std::string& host, const std::string& account,
            bool requireBiometrics, bool mayAsk) override;
  std::optional<std::string> password(const std::string& host, const std::string& account,
                                      bool mayAsk) override;
  bool exists(const std::string& host, const std::string& account) override;
  bool isProtected(const std::string& host, const std::string& account) override;
  void remove(const std::string& host, const std::string& account) override;
  bool biometricsAvailable() const override { return false; }
  std::string biometricName() const override { return "biometrics"; }

 private:
  struct Connection;
  std::unique_ptr<Connection> connection_;
};

}  // namespace vb

#pragma once
// Time-stamping authorities' user names and passwords in the desktop's secret store, as
// mail passwords are: host "timestamp-authority.vellumbox", account the authority's address
// without them. Read without ever prompting, since seals are written unattended too.
#include <memory>
#include <optional>
#include <string>

#include "Compliance/Journal/Timestamp.h"
#include "SyncEngine/SignIn/SecretStore.h"

namespace vb {

class SecretStoreTimestampCredentials final : public TimestampCredentialStore {
 public:
  static constexpr const char* secretHost = "timestamp-authority.vellumbox";

  explicit SecretStoreTimestampCredentials(std::shared_ptr<SecretStore> store) : store_(std::move(store)) {}
  std::optional<std::string> userInfo(const std::string& address) override {
    return store_->password(secretHost, address, false);
  }
  bool store(const std::string& address, const std::string& userInfo) override {
    return store_->save(userInfo, secretHost, address, false, false);
  }

  // Makes the desktop's Secret Service the process's credential store for authorities.
  static void useSecretService();

 private:
  std::shared_ptr<SecretStore> store_;
};

}  // namespace vb

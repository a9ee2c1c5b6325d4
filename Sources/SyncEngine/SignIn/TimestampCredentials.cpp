/*
 * Wraps a new Secret Service store in the credential adapter and registers it with
 * TimestampDefaults.
 */
#include "SyncEngine/SignIn/TimestampCredentials.h"

#include "SyncEngine/SignIn/SecretServiceStore.h"

namespace vb {

void SecretStoreTimestampCredentials::useSecretService() {
  TimestampDefaults::setCredentialStore(
      std::make_shared<SecretStoreTimestampCredentials>(std::make_shared<SecretServiceStore>()));
}

}  // namespace vb

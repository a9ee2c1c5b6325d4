#pragma once
// Where mail passwords and OAuth token sets are kept: one secret per (host, account)
// pair, outside the archive and outside the saved settings. The OAuth sign-in files
// its token sets under the host "oauth.vellumbox" with the mailbox address as account.
//
// Every call is synchronous, may run on any thread and throws nothing: failures show
// only as false or absent results. A call with `mayAsk` false never shows a prompt and
// never unlocks anything: an item that would need the user reads as absent.
#include <optional>
#include <string>

namespace vb {

class SecretStore {
 public:
  virtual ~SecretStore() = default;

  // Stores or replaces the secret; true when it was stored. An empty secret stores
  // nothing and answers false. On failure an earlier secret stays as it was.
  // `requireBiometrics` asks for an item that needs the user's presence to be read; where
  // the store cannot do that (biometricsAvailable() false) the item is stored plainly.
  virtual bool save(const std::string& secret, const std::string& host, const std::string& account,
                    bool requireBiometrics, bool mayAsk) = 0;
  // The stored secret as UTF-8 text; absent when there is none, it is not valid UTF-8,
  // or reading it would need the user and `mayAsk` is false.
  virtual std::optional<std::string> password(const std::string& host, const std::string& account,
                                              bool mayAsk) = 0;
  // An item is there (locked or not); reads no secret and never asks.
  virtual bool exists(const std::string& host, const std::string& account) = 0;
  // The item needs the user's presence to be read.
  virtual bool isProtected(const std::string& host, const std::string& account) = 0;
  // Deletes the item; silent when there is none. Never asks.
  virtual void remove(const std::string& host, const std::string& account) = 0;

  virtual bool biometricsAvailable() const = 0;
  // The name of the machine's biometry for messages ("biometrics" when there is none).
  virtual std::string biometricName() const = 0;
};

}  // namespace vb

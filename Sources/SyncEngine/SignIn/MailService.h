#pragma once
// The mail services an account sheet offers: a provider with a browser sign-in, one of the
// IMAP client's known provider profiles, or settings the user enters. Also recognises the
// likely service from an address as the user types it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "Foundation/LocalizedMessage.h"
#include "IMAPKit/MailProviderProfile.h"
#include "SyncEngine/SignIn/MailOAuth.h"

namespace vb {

class MailService {
 public:
  // A choice of sign-in through the provider's own page.
  explicit MailService(MailOAuth::Provider provider) : choice_(provider) {}
  // A known provider with a preset server and an access method.
  explicit MailService(MailProviderProfile profile) : choice_(std::move(profile)) {}
  // The user enters server, port and password.
  static MailService manual() { return MailService(Manual{}); }

  std::string id() const;
  LocalizedMessage name() const;
  LocalizedMessage summary() const;
  // The name of the symbol image the sheet shows beside the choice.
  std::string symbol() const;
  // The preset IMAP server (host, port); none for manual settings and for a profile
  // reached through a local bridge.
  std::optional<std::pair<std::string, std::uint16_t>> server() const;
  std::optional<MailOAuth::Provider> oauthProvider() const;
  std::optional<MailProviderProfile> profile() const;
  bool isManual() const { return std::holds_alternative<Manual>(choice_); }

  // The service an address most likely belongs to: a consumer domain whose provider's
  // sign-in is configured, else a known profile, else that provider although its sign-in
  // is not configured; none without "@" or for any other domain. Reads the client-ID
  // configuration on every call.
  static std::optional<MailService> detected(std::string_view address);
  // The sheet's list: configured sign-ins, the known profiles that no configured sign-in
  // covers, then manual settings. Computed afresh on every call.
  static std::vector<MailService> all();

  friend bool operator==(const MailService&, const MailService&) = default;
  std::size_t hash() const;

 private:
  struct Manual {
    friend bool operator==(const Manual&, const Manual&) = default;
  };
  explicit MailService(Manual manual) : choice_(manual) {}

  std::variant<MailOAuth::Provider, MailProviderProfile, Manual> choice_;
};

}  // namespace vb

template <>
struct std::hash<vb::MailService> {
  std::size_t operator()(const vb::MailService& service) const noexcept { return service.hash(); }
};

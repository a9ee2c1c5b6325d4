#pragma once
// The built-in catalogue of consumer mail providers whose IMAP settings the program knows.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vb {

struct MailProviderProfile {
  enum class Access { password, appPassword, localBridge };

  std::string name;
  std::vector<std::string> domains;  // lower case
  std::string host;                  // empty for a provider reached through a local bridge
  std::uint16_t port = 0;            // 0 for a local bridge
  Access access = Access::password;
  std::optional<std::string> credentialURL;
  std::optional<std::string> helpURL;
  bool usernameIsLocalPart = false;

  bool requiresAppPassword() const { return access == Access::appPassword; }
  // The IMAP user name this provider expects for an address.
  std::string username(std::string_view address) const;

  // The six profiles, in catalogue order; built once.
  static const std::vector<MailProviderProfile>& known();
  // The profile whose domains hold the address's domain (the text after the last "@",
  // lower-cased; a text without "@" is taken as the domain), or none.
  static std::optional<MailProviderProfile> matching(std::string_view address);

  friend bool operator==(const MailProviderProfile&, const MailProviderProfile&) = default;
};

// The pieces of a text cut at every `separator`, empty pieces dropped.
std::vector<std::string_view> nonEmptyPieces(std::string_view text, char separator);

}  // namespace vb

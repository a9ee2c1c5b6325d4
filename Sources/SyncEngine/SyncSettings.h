#pragma once
// An account's saved connection and collection scope: one JSON text in the `settings`
// column of its account row, so that the account can be collected again (by hand or on a
// schedule) without asking anything but its credentials, which are never kept here.
//
// The stored text: one object, UTF-8, sorted keys, no white space, "/" written as "\/".
//   host            string            required
//   port            integer 0–65535   required
//   useTLS          bool              required
//   username        string            required
//   includeFolders  [string]          required (may be empty)
//   excludeFolders  [string]          required (may be empty)
//   sinceEnabled    bool              required
//   since           number            seconds since 1970; written only when set, optional
//   beforeEnabled   bool              required
//   before          number            as since
//   exactFolders    [string]          required (may be empty)
// Unknown keys are ignored when read; anything else missing or of the wrong type makes the
// whole text unreadable.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Foundation/Date.h"
#include "IMAPKit/IMAPValues.h"
#include "SyncEngine/SyncScope.h"

namespace vb {

class MailArchive;

struct SyncSettings {
  std::string host;
  std::uint16_t port = 993;
  bool useTLS = true;
  std::string username;
  std::vector<std::string> includeFolders;
  std::vector<std::string> excludeFolders;
  bool sinceEnabled = false;
  std::optional<Date> since;  // kept while switched off
  bool beforeEnabled = false;
  std::optional<Date> before;
  std::vector<std::string> exactFolders;

  SyncSettings() = default;
  SyncSettings(std::string host, std::uint16_t port, bool useTLS, std::string username,
               std::vector<std::string> includeFolders, std::vector<std::string> excludeFolders, bool sinceEnabled,
               std::optional<Date> since = std::nullopt, bool beforeEnabled = false,
               std::optional<Date> before = std::nullopt, std::vector<std::string> exactFolders = {});
  // Host, port and TLS of the server (not its certificate exception or time-out); a date
  // bound is switched on exactly when the scope has it.
  SyncSettings(const IMAPServer& server, std::string username, const SyncScope& scope);

  // The server to connect to: never with an untrusted certificate, 60 seconds time-out.
  IMAPServer server() const;
  // The scope to collect with: bounds only where switched on, the "all mail" mailbox
  // skipped, 25 messages per fetch, move tracking only without a bound.
  SyncScope scope() const;

  std::string encoded() const;
  // Nothing for a text that cannot be read.
  static std::optional<SyncSettings> decoded(std::string_view json);

  // Stores the settings as the named account's; only an existing account row is changed.
  // A failure is dropped: the settings only spare the user questions next time.
  void save(MailArchive& archive, const std::string& accountName) const noexcept;
  // Nothing when the account has no row, no settings or settings that cannot be read.
  static std::optional<SyncSettings> load(const MailArchive& archive, const std::string& accountName) noexcept;
};

}  // namespace vb

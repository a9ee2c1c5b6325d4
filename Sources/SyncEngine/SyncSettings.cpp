/*
 * Turns an account's connection and collection scope into values that can be stored, and back
 * again. Saving encodes them to text and hands that to the archive under the account's name;
 * loading reads the text from the catalog and decodes it, and server() and scope() then rebuild
 * what a collection run needs. Failures of either storage step that derive from std::exception end
 * here.
 */
#include "ArchiveStore/Catalog/Catalog.h"
#include "SyncEngine/SyncSettings.h"

#include "ArchiveStore/Core/MailArchive.h"

namespace vb {

SyncSettings::SyncSettings(std::string host, std::uint16_t port, bool useTLS, std::string username,
                           std::vector<std::string> includeFolders, std::vector<std::string> excludeFolders,
                           bool sinceEnabled, std::optional<Date> since, bool beforeEnabled,
                           std::optional<Date> before, std::vector<std::string> exactFolders)
    : host(std::move(host)),
      port(port),
      useTLS(useTLS),
      username(std::move(username)),
      includeFolders(std::move(includeFolders)),
      excludeFolders(std::move(excludeFolders)),
      sinceEnabled(sinceEnabled),
      since(since),
      beforeEnabled(beforeEnabled),
      before(before),
      exactFolders(std::move(exactFolders)) {}

// A scope carries no switched-off date, so a bound that scope() left out is lost when settings are
// built from its result.
SyncSettings::SyncSettings(const IMAPServer& server, std::string username, const SyncScope& scope)
    : SyncSettings(server.host, server.port, server.useTLS, std::move(username), scope.includeFolders,
                   scope.excludeFolders, scope.since.has_value(), scope.since, scope.before.has_value(), scope.before,
                   scope.exactFolders) {}

IMAPServer SyncSettings::server() const { return IMAPServer{host, port, useTLS, false, 60}; }

SyncScope SyncSettings::scope() const {
  // A switch that is on without a date gives no bound either: sinceEnabled true and since empty
  // leaves `from` empty, and with `until` empty too the scope counts as unbounded below.
  std::optional<Date> from = sinceEnabled ? since : std::nullopt;
  std::optional<Date> until = beforeEnabled ? before : std::nullopt;
  return SyncScope(includeFolders, excludeFolders, from, until, true, 25, std::nullopt, !from && !until,
                   exactFolders);
}

void SyncSettings::save(MailArchive& archive, const std::string& accountName) const noexcept {
  // Encoding stays inside the try as well: an exception leaving a noexcept function terminates the
  // process.
  try {
    archive.saveAccountSettings(accountName, encoded());
  } catch (const std::exception&) {
    // Unsaved settings show where they matter: the account reads as having none.
  }
}

std::optional<SyncSettings> SyncSettings::load(const MailArchive& archive, const std::string& accountName) noexcept {
  try {
    const Catalog& catalog = archive.catalog();
    // Unreadable text returns from here with decoded()'s empty result; the last return serves a
    // missing text or a caught exception.
    if (std::optional<std::string> text = catalog.accountSettings(accountName)) return decoded(*text);
  } catch (const std::exception&) {
    // Settings that cannot be read are no settings; the caller says the account lacks them.
  }
  return std::nullopt;
}

}  // namespace vb

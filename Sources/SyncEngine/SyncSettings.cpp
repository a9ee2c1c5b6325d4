#include "SyncEngine/SyncSettings.h"

#include <nlohmann/json.hpp>

#include "ArchiveStore/Core/MailArchive.h"
#include "Foundation/JSONEscaping.h"
#include "Foundation/JSONReading.h"
#include "Foundation/Log.h"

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

SyncSettings::SyncSettings(const IMAPServer& server, std::string username, const SyncScope& scope)
    : SyncSettings(server.host, server.port, server.useTLS, std::move(username), scope.includeFolders,
                   scope.excludeFolders, scope.since.has_value(), scope.since, scope.before.has_value(), scope.before,
                   scope.exactFolders) {}

IMAPServer SyncSettings::server() const { return IMAPServer{host, port, useTLS, false, 60}; }

SyncScope SyncSettings::scope() const {
  std::optional<Date> from = sinceEnabled ? since : std::nullopt;
  std::optional<Date> until = beforeEnabled ? before : std::nullopt;
  return SyncScope(includeFolders, excludeFolders, from, until, true, 25, std::nullopt, !from && !until,
                   exactFolders);
}

std::string SyncSettings::encoded() const {
  nlohmann::json o = nlohmann::json::object();  // keys sorted
  o["host"] = host;
  o["port"] = port;
  o["useTLS"] = useTLS;
  o["username"] = username;
  o["includeFolders"] = includeFolders;
  o["excludeFolders"] = excludeFolders;
  o["sinceEnabled"] = sinceEnabled;
  if (since) o["since"] = since->secondsSince1970;
  o["beforeEnabled"] = beforeEnabled;
  if (before) o["before"] = before->secondsSince1970;
  o["exactFolders"] = exactFolders;
  // JSON's structure has no "/", so every one stands inside a string, where "\/" is the
  // form the other readers and writers of this text use.
  return escapingSolidus(o.dump());
}

std::optional<SyncSettings> SyncSettings::decoded(std::string_view json) {
  using namespace jsonread;
  try {
    const auto value = parse(json);
    const auto& o = object(value, "", "saved sync settings");
    const std::int64_t port = requiredInt64(o, "port", "");
    if (port < 0 || port > 65535) return std::nullopt;
    return SyncSettings(requiredString(o, "host", ""), static_cast<std::uint16_t>(port), requiredBool(o, "useTLS", ""),
                        requiredString(o, "username", ""), requiredStrings(o, "includeFolders", ""),
                        requiredStrings(o, "excludeFolders", ""), requiredBool(o, "sinceEnabled", ""),
                        optionalDate(o, "since", JSONDateForm::secondsSince1970, ""),
                        requiredBool(o, "beforeEnabled", ""),
                        optionalDate(o, "before", JSONDateForm::secondsSince1970, ""),
                        requiredStrings(o, "exactFolders", ""));
  } catch (const std::exception&) {
    return std::nullopt;  // a reader's error of any kind: the text is not usable settings
  }
}

void SyncSettings::save(MailArchive& archive, const std::string& accountName) const noexcept {
  try {
    archive.saveAccountSettings(accountName, encoded());
  } catch (const std::exception& e) {
    log::warning("collection", std::string("the account's settings were not saved: ") + e.what());
  }
}

std::optional<SyncSettings> SyncSettings::load(const MailArchive& archive, const std::string& accountName) noexcept {
  try {
    const Catalog& catalog = archive.catalog();
    if (std::optional<std::string> text = catalog.accountSettings(accountName)) return decoded(*text);
  } catch (const std::exception& e) {
    log::warning("collection", std::string("the account's settings could not be read: ") + e.what());
  }
  return std::nullopt;
}

}  // namespace vb

/*
 * Turns an account's settings into JSON text and back, and derives the server to connect to from
 * them. Both directions must agree on the key names and on which keys may be absent: only the two
 * dates may.
 */
#include "SyncEngine/Unattended/SyncSettings.h"

#include <limits>

#include "Foundation/JSONReading.h"

namespace vb {

using jsonread::json;

std::string SyncSettings::encoded() const {
  nlohmann::json o;  // std::map keys: sorted
  o["host"] = host;
  o["port"] = port;
  o["useTLS"] = useTLS;
  o["username"] = username;
  o["includeFolders"] = includeFolders;
  o["excludeFolders"] = excludeFolders;
  o["sinceEnabled"] = sinceEnabled;
  // Depends on the date and not on sinceEnabled, so a date whose switch is off survives saving.
  if (since) o["since"] = since->secondsSince1970;
  o["beforeEnabled"] = beforeEnabled;
  if (before) o["before"] = before->secondsSince1970;
  o["exactFolders"] = exactFolders;
  return o.dump();
}

std::optional<SyncSettings> SyncSettings::decode(std::string_view text) {
  try {
    // Caps the text at 1 << 20 = 1,048,576 bytes.
    const json value = jsonread::parse(text, {.maxBytes = std::size_t{1} << 20});
    const json& o = jsonread::object(value, "", "saved sync settings");
    SyncSettings s;
    s.host = jsonread::requiredString(o, "host", "");
    const json& port = jsonread::required(o, "port", "");
    if (!port.is_number_integer()) return std::nullopt;
    const std::int64_t portNumber = jsonread::int64(port, "port");
    // The range is checked on the 64-bit value before narrowing; 65536 would otherwise turn into
    // port 0.
    if (portNumber < 0 || portNumber > std::numeric_limits<std::uint16_t>::max()) return std::nullopt;
    s.port = static_cast<std::uint16_t>(portNumber);
    s.useTLS = jsonread::requiredBool(o, "useTLS", "");
    s.username = jsonread::requiredString(o, "username", "");
    s.includeFolders = jsonread::requiredStrings(o, "includeFolders", "");
    s.excludeFolders = jsonread::requiredStrings(o, "excludeFolders", "");
    s.sinceEnabled = jsonread::requiredBool(o, "sinceEnabled", "");
    s.since = jsonread::optionalDate(o, "since", JSONDateForm::secondsSince1970, "");
    s.beforeEnabled = jsonread::requiredBool(o, "beforeEnabled", "");
    s.before = jsonread::optionalDate(o, "before", JSONDateForm::secondsSince1970, "");
    s.exactFolders = jsonread::requiredStrings(o, "exactFolders", "");
    return s;
  } catch (const std::exception&) {
    // Errors thrown by the readers end here, and s is returned only once complete, so callers get
    // whole settings or nothing.
    return std::nullopt;
  }
}

IMAPServer SyncSettings::server() const {
  IMAPServer server;
  server.host = host;
  server.port = port;
  server.useTLS = useTLS;
  // Fixed here and not read from the settings, so no saved text can switch certificate checking
  // off.
  server.allowUntrustedCertificate = false;
  server.timeout = 60;
  return server;
}

}  // namespace vb

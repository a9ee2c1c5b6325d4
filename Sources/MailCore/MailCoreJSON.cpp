// The JSON forms of the mail model: the only source of this module that reads or writes
// JSON, so that the heavy JSON header is compiled once for the whole module.
#include <nlohmann/json.hpp>

#include "MailCore/Address.h"

namespace vb {

// MailAddress: an address as an object of its parts, absent parts left out.

namespace {

std::optional<std::string> optionalString(const nlohmann::json& json, const char* key) {
  auto it = json.find(key);
  if (it == json.end() || it->is_null()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

void to_json(nlohmann::json& json, const MailAddress& address) {
  json = nlohmann::json::object();
  json["address"] = address.address;
  if (address.displayName) json["displayName"] = *address.displayName;
  if (address.group) json["group"] = *address.group;
}

void from_json(const nlohmann::json& json, MailAddress& address) {
  // Values are taken as they stand: an empty display name read back stays empty.
  MailAddress read;
  read.address = json.at("address").get<std::string>();
  read.displayName = optionalString(json, "displayName");
  read.group = optionalString(json, "group");
  address = std::move(read);
}

}  // namespace vb

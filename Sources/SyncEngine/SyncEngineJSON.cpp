// The JSON form of every type of this module and the JSON bodies it reads from peers:
// the one file of the module that includes the JSON library's header.
#include "SyncEngine/SyncEngineJSON.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "Foundation/JSONEscaping.h"
#include "Foundation/JSONReading.h"
#include "SyncEngine/SignIn/MailOAuth.h"
#include "SyncEngine/SyncSettings.h"
#include "SyncEngine/Transfer/IMAPUploader.h"

namespace vb {

// --- saved sync settings ---

std::string SyncSettings::encoded() const {
  // The two dates are written whenever they are set, whatever their enabled flags say, so a bound
  // that is switched off keeps its value. An unset date leaves its key out. Both count seconds
  // from 1970, the form decoded() asks for.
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

// The inverse of encoded(). Every key except "since" and "before" must be present with the right
// type; the readers throw otherwise, and the catch below turns that into an empty result, so a
// caller gets whole settings or none.
std::optional<SyncSettings> SyncSettings::decoded(std::string_view json) {
  using namespace jsonread;
  try {
    const auto value = parse(json);
    const auto& o = object(value, "", "saved sync settings");
    const std::int64_t port = requiredInt64(o, "port", "");
    // Checked while still 64 bits wide, because the cast below would wrap: 65536 would become port
    // 0 and -1 would become 65535.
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

// --- OAuth token sets ---

std::string MailOAuth::Tokens::json() const {
  // The expiry counts from the reference date, not from 1970 as the dates of the sync settings do.
  // fromJSON() reads it with the same epoch; changing one side alone would shift the expiry of
  // every saved token set.
  nlohmann::json object = {{"provider", rawValue(provider)},
                           {"accessToken", accessToken},
                           {"expiresAt", expiresAt.secondsSinceReferenceDate()}};
  // The three optional members are left out when unset, never written as null; fromJSON() takes
  // both forms as unset.
  if (refreshToken) object["refreshToken"] = *refreshToken;
  if (email) object["email"] = *email;
  if (tenantID) object["tenantID"] = *tenantID;
  return escapingSolidus(object.dump());
}

// Gives a complete token set or nothing: a text over the limits, a missing required member or a
// member of the wrong type rejects the whole set.
std::optional<MailOAuth::Tokens> MailOAuth::Tokens::fromJSON(std::string_view text) {
  nlohmann::json object;
  try {
    jsonread::Limits limits;
    limits.maxBytes = 256 * 1024;
    limits.maxDepth = 8;
    object = jsonread::parse<nlohmann::json>(text, limits);
  } catch (const DecodingError&) {
    return std::nullopt;
  }
  if (!object.is_object()) return std::nullopt;
  // The types are tested before any get<>() call, since the JSON library throws its own exception
  // on a mismatch and the catch above handles only DecodingError.
  auto providerText = object.find("provider");
  auto access = object.find("accessToken");
  auto expires = object.find("expiresAt");
  if (providerText == object.end() || !providerText->is_string() || access == object.end() || !access->is_string() ||
      expires == object.end() || !expires->is_number())
    return std::nullopt;
  auto provider = fromRaw(providerText->get<std::string>());
  double seconds = expires->get<double>();
  // A provider name that fromRaw does not know makes the set unusable, as does an expiry that is
  // not finite.
  if (!provider || !std::isfinite(seconds)) return std::nullopt;
  Tokens tokens;
  tokens.provider = *provider;
  tokens.accessToken = access->get<std::string>();
  tokens.expiresAt = Date::fromReferenceDate(seconds);
  // Pairs each key with the field it fills. A missing or null member leaves its field empty, but
  // one of another type, such as a number for "email", fails the whole set instead of being
  // dropped.
  for (auto [key, field] : {std::pair{"refreshToken", &tokens.refreshToken}, std::pair{"email", &tokens.email},
                            std::pair{"tenantID", &tokens.tenantID}}) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) continue;
    if (!it->is_string()) return std::nullopt;
    *field = it->get<std::string>();
  }
  return tokens;
}

// --- OAuth provider replies ---

namespace syncjson {

namespace {

// Members that are numbers, booleans, null, arrays or objects are skipped without an error, so to
// a caller looking up a key they are the same as absent.
std::map<std::string, std::string> stringMembers(const nlohmann::json& object) {
  std::map<std::string, std::string> members;
  for (const auto& [key, value] : object.items())
    if (value.is_string()) members[key] = value.get<std::string>();
  return members;
}

}  // namespace

OAuthReply oauthReply(const std::string& body) {
  jsonread::Limits limits;
  // 1 << 20 is 1,048,576 bytes. A DecodingError from the parse is not caught here, unlike in
  // idTokenClaims(), and reaches the caller.
  limits.maxBytes = std::size_t{1} << 20;
  nlohmann::json reply = jsonread::parse<nlohmann::json>(body, limits);
  if (!reply.is_object()) throw MailOAuth::Failure::server("unreadable reply");
  OAuthReply read;
  read.strings = stringMembers(reply);
  // Read separately because stringMembers() keeps strings only. A reply with the number 3600 sets
  // expiresIn; one with the text "3600" leaves it empty and has the text among the strings.
  auto it = reply.find("expires_in");
  if (it != reply.end() && it->is_number()) read.expiresIn = it->get<double>();
  return read;
}

std::optional<std::map<std::string, std::string>> idTokenClaims(std::string_view payload) {
  nlohmann::json object;
  try {
    // Parsed with the reader's default limits. A parse failure and a payload that is not an object
    // give the same empty result, while an object without string members gives an empty map.
    object = jsonread::parse<nlohmann::json>(payload);
  } catch (const DecodingError&) {
    return std::nullopt;
  }
  if (!object.is_object()) return std::nullopt;
  return stringMembers(object);
}

}  // namespace syncjson

// --- re-import manifests ---

IMAPUploader::Manifest IMAPUploader::Manifest::decode(std::string_view text) {
  using jsonread::json;
  // Filled in two stages: takeEntry appends the messages while the text is still being parsed, and
  // the remaining members are read from the root afterwards. An error in either stage throws, so
  // no partly filled manifest is returned.
  Manifest manifest;
  // The entries are taken out one by one as they are read, as the import of the same
  // export reads them: a manifest of hundreds of thousands of entries costs its text and
  // its entries, not a JSON value several times their size.
  const auto takeEntry = [&](json&& element, std::size_t i) {
    // The path of this entry, handed to each reader so that an error names the entry and member it
    // arose in.
    std::string at = jsonread::path("messages", i);
    const json& item = jsonread::object(element, at, "message entry");
    Entry entry;
    entry.file = jsonread::requiredString(item, "file", at);
    entry.folder = jsonread::requiredString(item, "folder", at);
    entry.flags = jsonread::requiredStrings(item, "flags", at);
    // The date may be missing, but one that is given has to be a finite number; anything else
    // fails the whole manifest rather than just this entry.
    if (const json* date = jsonread::optional(item, "internalDate")) {
      if (!date->is_number() || !std::isfinite(date->get<double>()))
        jsonread::fail(DecodingError::Kind::typeMismatch, jsonread::path(at, "internalDate"), "a number of seconds");
      entry.internalDate = date->get<double>();
    }
    entry.messageId = jsonread::optionalString(item, "messageId", at);
    entry.sha256 = jsonread::requiredString(item, "sha256", at);
    entry.size = jsonread::requiredInt64(item, "size", at);
    manifest.messages.push_back(std::move(entry));
  };
  // The limits bound the text, its nesting, its keys and the memory of the parsed value. takeEntry
  // is bound to the "messages" member and captures the manifest by reference, so the manifest must
  // outlive this call.
  json root = jsonread::parse(text,
                              {.maxBytes = maximumBytes,
                               .maxDepth = 8,
                               .maxKeys = 1000,
                               .maxHeapBytes = PortableExportReader::maximumManifestHeapBytes},
                              {"messages", takeEntry});
  const json& object = jsonread::object(root, "", "manifest");
  manifest.formatVersion = jsonread::requiredInt64(object, "formatVersion", "");
  manifest.archiveName = jsonread::requiredString(object, "archiveName", "");
  manifest.archiveID = jsonread::requiredString(object, "archiveID", "");
  manifest.exportedAt = jsonread::requiredString(object, "exportedAt", "");
  manifest.messageCount = jsonread::requiredInt64(object, "messageCount", "");
  manifest.note = jsonread::requiredString(object, "note", "");
  // The entries have already been taken by now; what is checked is that the member exists and was
  // an array. Without this, a manifest whose "messages" is missing or a plain text would pass as
  // one with no messages.
  if (!jsonread::required(object, "messages", "").is_array())
    jsonread::fail(DecodingError::Kind::typeMismatch, "messages", "an array of message entries");
  return manifest;
}

// Writes the members decode() reads, under the same names; a member added or renamed here needs
// the same change there. The text is indented by two spaces, and "/" is not escaped as it is in
// the settings and token sets.
std::string IMAPUploader::Manifest::encode() const {
  using jsonread::json;
  json root = json::object();
  root["formatVersion"] = formatVersion;
  root["archiveName"] = archiveName;
  root["archiveID"] = archiveID;
  root["exportedAt"] = exportedAt;
  root["messageCount"] = messageCount;
  root["note"] = note;
  json list = json::array();
  for (const Entry& entry : messages) {
    json item = json::object();
    item["file"] = entry.file;
    item["folder"] = entry.folder;
    item["flags"] = entry.flags;
    // The two optional members are left out when unset, which decode() reads back as unset.
    if (entry.internalDate) item["internalDate"] = *entry.internalDate;
    if (entry.messageId) item["messageId"] = *entry.messageId;
    item["sha256"] = entry.sha256;
    item["size"] = entry.size;
    list.push_back(std::move(item));
  }
  // Moved, as each item is above, so that a long list is not copied a second time in memory.
  root["messages"] = std::move(list);
  return root.dump(2);
}

}  // namespace vb

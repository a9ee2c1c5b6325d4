#pragma once
// The JSON bodies this module reads that are no stored form of one of its types: what
// the OAuth client takes from a provider's replies. They are decoded next to the
// module's other JSON coding, so that no other file of the module needs the JSON
// library's header.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vb::syncjson {

// What the OAuth client reads of a reply from a token or user-information endpoint.
struct OAuthReply {
  std::map<std::string, std::string> strings;  // the members whose value is a string
  std::optional<double> expiresIn;             // "expires_in", when it is a number

  std::optional<std::string> member(const std::string& key) const {
    auto it = strings.find(key);
    if (it == strings.end()) return std::nullopt;
    return it->second;
  }
};

// Throws DecodingError when the body is no JSON or longer than 1 MiB, and
// MailOAuth::Failure (server, "unreadable reply") when it is no object.
OAuthReply oauthReply(const std::string& body);

// The members with string values of an ID token's decoded payload; none when the payload
// is no JSON object.
std::optional<std::map<std::string, std::string>> idTokenClaims(std::string_view payload);

}  // namespace vb::syncjson

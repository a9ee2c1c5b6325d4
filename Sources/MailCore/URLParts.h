#pragma once
// A strict reader of URI references (RFC 3986): absolute addresses ("https://host/x")
// and relative ones ("page.html", "/a?b", "#top", "//host/x"). It refuses what the
// grammar refuses (spaces, non-ASCII, "<", a second "#", broken "%" escapes), so a
// caller can tell a well-formed address from text that needs escaping first.
#include <optional>
#include <string>
#include <string_view>

namespace vb {

struct URLParts {
  std::string text;                    // the whole reference, exactly as read
  std::optional<std::string> scheme;   // as written (compare it ASCII-case-insensitively)
  std::optional<std::string> userInfo; // before "@" in the authority, as written
  std::optional<std::string> host;     // present when there is an authority; no brackets
  std::optional<std::string> port;     // digits, without ":"
  std::string path;                    // as written, escapes kept
  std::optional<std::string> query;    // after "?", without it
  std::optional<std::string> fragment; // after "#", without it

  // None when the text is not a URI reference.
  static std::optional<URLParts> parse(std::string_view text);

  // The host with its "%XX" escapes decoded when that gives well-formed UTF-8;
  // otherwise the host as written. None when there is no host or it is empty.
  std::optional<std::string> decodedHost() const;

  bool operator==(const URLParts&) const = default;
};

namespace url {

// The characters that may stand unescaped anywhere in a URI reference:
// unreserved, reserved and "%".
constexpr std::string_view referenceCharacters =
    "!#$%&'()*+,-./0123456789:;=?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]_abcdefghijklmnopqrstuvwxyz~";

// Every byte of the UTF-8 text that is not in `allowed` written as "%" and two
// upper-case hexadecimal digits.
std::string percentEncoded(std::string_view text, std::string_view allowed);

// "%XX" escapes decoded; none when an escape is broken ("%", "%4", "%zz").
std::optional<std::string> percentDecoded(std::string_view text);

}  // namespace url
}  // namespace vb

#pragma once
// Parameterised header values (Content-Type, Content-Disposition): a main value and
// ";"-separated parameters, with RFC 2231 continuations, charsets and percent-encoding,
// and RFC 2047 words in plain values.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vb {

struct ParameterizedHeader {
  std::string value;                              // trimmed and lower-cased main value
  std::map<std::string, std::string> parameters;  // lower-case name -> decoded value

  ParameterizedHeader() = default;
  ParameterizedHeader(std::string value, std::map<std::string, std::string> parameters)
      : value(std::move(value)), parameters(std::move(parameters)) {}

  // nullopt for an absent or blank input and for one made only of ";" and blanks.
  static std::optional<ParameterizedHeader> parse(const std::optional<std::string_view>& header);

  // The parameter of that name (looked up lower-cased).
  std::optional<std::string> operator[](std::string_view name) const;

  // "text" for "text/plain"; the whole value when it has no "/".
  std::string mediaType() const;
  // "plain" for "text/plain"; empty when there is none.
  std::string subtype() const;
  std::optional<std::string> charset() const { return (*this)["charset"]; }
  std::optional<std::string> boundary() const { return (*this)["boundary"]; }
  // "filename", else "name".
  std::optional<std::string> name() const;

  friend bool operator==(const ParameterizedHeader&, const ParameterizedHeader&) = default;

  // Helpers, public for tests.
  static std::vector<std::string> splitSemicolons(std::string_view text);
  static std::string unquote(std::string_view text);
  // (charset, text) of an RFC 2231 extended value.
  static std::pair<std::optional<std::string>, std::string> decodeExtended(std::string_view text,
                                                                           bool alreadyPercent);
};

}  // namespace vb

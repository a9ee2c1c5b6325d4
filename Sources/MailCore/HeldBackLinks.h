#pragma once
// Links of an HTML document held back behind the in-process scheme "vellumbox-link":
// every link to a web address ("http:", "https:") or a relative one is rewritten to
// "vellumbox-link:<n>" and its destination kept as entry n, so that a click reaches the
// application, which decides whether to open it. Links with any other scheme ("mailto:",
// "cid:", "javascript:", …) stay as written: the page's navigation veto decides on them
// like on any other address. Anchor links ("#top") stay in place unless the document has
// a base element. Whoever shows the page must cancel every navigation it does not mean
// to take. Nothing here fails.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "MailCore/URLParts.h"

namespace vb {

class HeldBackLinks {
 public:
  static constexpr std::string_view scheme = "vellumbox-link";

  // Positions are byte offsets into the UTF-8 source; every delimiter the reader looks
  // for is ASCII, so they never fall inside a multi-byte sequence.
  struct Attribute {
    std::string name;   // ASCII lower-cased
    std::string value;  // as written, without quotation marks, not decoded
    // Quoted: from the opening mark to just after the closing one (or to the end);
    // unquoted: the value itself. None without "=", or when "=" is followed by ">".
    std::optional<std::pair<std::size_t, std::size_t>> valueRange;
    bool operator==(const Attribute&) const = default;
  };

  struct Tag {
    std::string name;  // ASCII lower-cased
    std::size_t end = 0;  // just after the closing ">", or the document's length
    std::vector<Attribute> attributes;
    bool operator==(const Tag&) const = default;
  };

  explicit HeldBackLinks(std::string_view html);

  const std::string& html() const { return html_; }
  const std::vector<std::string>& destinations() const { return destinations_; }

  // The destination behind a held-back address ("vellumbox-link:2"), or none.
  static std::optional<std::string> destination(std::string_view url,
                                                const std::vector<std::string>& destinations);
  // A destination as a URL to open or copy: as written when it parses, else with the
  // characters a URL may not hold percent-encoded; none when even that does not parse.
  static std::optional<URLParts> url(std::string_view destination);

  // The scheme of an address, ASCII lower-cased: a letter, then letters, digits, "+", "-"
  // or ".", up to the first ":". Empty for an address without one (a relative path, "/x",
  // "//host/x").
  static std::string schemeOf(std::string_view address);

  // Reads the tag whose name starts at `nameStart` (just after "<" or "</").
  static Tag tag(std::string_view document, std::size_t nameStart);

  bool operator==(const HeldBackLinks&) const = default;

 private:
  std::string html_;
  std::vector<std::string> destinations_;
};

}  // namespace vb

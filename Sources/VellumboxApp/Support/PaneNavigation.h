#pragma once
// What a web view showing archived content does with one navigation request. Only the
// awaited load of the page itself, jumps to an anchor of the page and clicked links the
// application resolves itself pass; a link reaches the outside world only as an http,
// https or mailto address, only when the user lets links open, and never through a shell.
// Everything else (forms, reloads, redirects, frames, other schemes) is refused.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vb {

struct PaneNavigation {
  enum class Kind { anchor, browser, document, refused };
  Kind kind = Kind::refused;
  std::string target;  // the anchor's name, or the address to hand to the system

  static PaneNavigation decide(const std::optional<std::string>& url, bool linkActivated, bool awaitingDocument,
                               bool opensLinks, const std::vector<std::string>& destinations);
  // The name of an "about:blank#name" address, percent-decoded; none for any other address.
  static std::optional<std::string> anchorName(const std::optional<std::string>& url);
  // Whether the system may be handed an address of this scheme (any letter case).
  static bool opensOutside(std::string_view scheme);

  bool operator==(const PaneNavigation&) const = default;
};

}  // namespace vb

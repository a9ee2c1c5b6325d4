/*
 * Sorts one navigation request of a web view into loading the page, jumping to an anchor, opening
 * the browser or refusing. The checks run from the awaited load to clicked links, and a request
 * that matches none of them is refused. Held-back links are first resolved against the page's list
 * of destinations.
 */
#include "VellumboxApp/Support/PaneNavigation.h"

#include "MailCore/HeldBackLinks.h"
#include "MailCore/URLParts.h"

namespace vb {

namespace {

std::string lowercased(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// Text that cannot be percent-decoded is used as it stands.
std::string decodedOrAsWritten(std::string_view text) { return url::percentDecoded(text).value_or(std::string(text)); }

PaneNavigation refused() { return {PaneNavigation::Kind::refused, {}}; }

}  // namespace

bool PaneNavigation::opensOutside(std::string_view scheme) {
  const std::string lower = lowercased(scheme);
  return lower == "http" || lower == "https" || lower == "mailto";
}

std::optional<std::string> PaneNavigation::anchorName(const std::optional<std::string>& url) {
  if (!url) return std::nullopt;
  // The second prefix is the same address with its "#" escaped; "about:blank%23part%202" gives
  // "part 2".
  for (std::string_view prefix : {std::string_view("about:blank#"), std::string_view("about:blank%23")})
    if (url->starts_with(prefix)) return decodedOrAsWritten(std::string_view(*url).substr(prefix.size()));
  return std::nullopt;
}

PaneNavigation PaneNavigation::decide(const std::optional<std::string>& url, bool linkActivated, bool awaitingDocument,
                                      bool opensLinks, const std::vector<std::string>& destinations) {
  // Comes before the click test, because the awaited load is not a clicked link.
  if (awaitingDocument && (!url || *url == "about:blank")) return {Kind::document, {}};
  if (!linkActivated || !url) return refused();
  // Anchors are settled before opensLinks is looked at, so jumps within the page work even when
  // links may not open.
  if (std::optional<std::string> name = anchorName(url)) return {Kind::anchor, std::move(*name)};
  const std::string scheme = HeldBackLinks::schemeOf(*url);
  if (scheme == HeldBackLinks::scheme) {
    const std::optional<std::string> destination = HeldBackLinks::destination(*url, destinations);
    if (!destination) return refused();
    if (destination->starts_with('#')) return {Kind::anchor, decodedOrAsWritten(std::string_view(*destination).substr(1))};
    const std::optional<URLParts> target = HeldBackLinks::url(*destination);
    if (!target || !opensLinks) return refused();
    // The resolved address must pass the same scheme test as a plain link.
    if (!target->scheme || !opensOutside(*target->scheme)) return refused();
    return {Kind::browser, target->text};
  }
  if (!opensLinks || !opensOutside(scheme)) return refused();
  return {Kind::browser, *url};
}

}  // namespace vb

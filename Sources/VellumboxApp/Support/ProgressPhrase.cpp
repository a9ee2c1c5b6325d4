/*
 * Looks the text before the first separator up in a fixed table of titles and swaps in its
 * translation; a phrase whose start matches none comes back unchanged.
 */
#include "VellumboxApp/Support/ProgressPhrase.h"

#include <array>

#include "VellumboxApp/Support/Localisation.h"

namespace vb::ProgressPhrase {

namespace {
constexpr std::array<const char*, 6> titles{
    VB_TRANSLATE("Vellumbox", "Verifying the audit chain"),
    VB_TRANSLATE("Vellumbox", "Checking the seals"),
    VB_TRANSLATE("Vellumbox", "Re-hashing pack files"),
    VB_TRANSLATE("Vellumbox", "Re-reading and re-hashing every message"),
    VB_TRANSLATE("Vellumbox", "Control report"),
    VB_TRANSLATE("Vellumbox", "Integrity check"),
};
}

std::string localised(std::string_view phrase) {
  const std::size_t cut = phrase.find(separator);
  const std::string_view first = phrase.substr(0, cut);
  for (const char* title : titles)
    if (first == title) {
      std::string text = translated(title);
      // The tail still begins with the separator, so "Checking the seals — 3" keeps " — 3" as it
      // was.
      if (cut != std::string_view::npos) text += phrase.substr(cut);
      return text;
    }
  return std::string(phrase);
}

}  // namespace vb::ProgressPhrase

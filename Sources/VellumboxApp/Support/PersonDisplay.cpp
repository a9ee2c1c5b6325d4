/*
 * Converts the choice of how a person is written between enum, stored text and translated label,
 * and applies it to a name and an address. The stored texts are found by enum position, so their
 * order ties the two together.
 */
#include "VellumboxApp/Support/PersonDisplay.h"

#include <array>

#include "Foundation/Unicode.h"
#include "VellumboxApp/Support/Localisation.h"
#include "VellumboxApp/Support/RawValueTable.h"

namespace vb {

namespace {
// In the order of the enumerators; a new enumerator needs its text at the same position.
constexpr std::array<std::string_view, 3> rawValues{"name", "nameAndAddress", "address"};
}

std::string_view rawValue(PersonDisplay display) { return rawValues[static_cast<std::size_t>(display)]; }

std::optional<PersonDisplay> personDisplayFromRaw(std::string_view text) {
  return caseForRawValue<PersonDisplay>(rawValues, text);
}

std::string label(PersonDisplay display) {
  switch (display) {
    case PersonDisplay::name: return translated(VB_TRANSLATE("Vellumbox", "Name only"));
    case PersonDisplay::nameAndAddress: return translated(VB_TRANSLATE("Vellumbox", "Name and address"));
    case PersonDisplay::address: return translated(VB_TRANSLATE("Vellumbox", "Address only"));
  }
  return {};
}

PersonDisplay currentPersonDisplay(const PreferenceStore& store) {
  return personDisplayFromRaw(readString(store, prefkey::personDisplay)).value_or(PersonDisplay::name);
}

std::string format(PersonDisplay display, std::optional<std::string_view> name,
                   std::optional<std::string_view> address) {
  const std::string n = unicode::trimmed(name.value_or(""));
  const std::string a = unicode::trimmed(address.value_or(""));
  if (n.empty() && a.empty()) return translated(VB_TRANSLATE("Vellumbox", "(unknown sender)"));
  // With only one of the two present, that one is shown whatever the setting.
  if (n.empty()) return a;
  if (a.empty()) return n;
  switch (display) {
    case PersonDisplay::name: return n;
    case PersonDisplay::address: return a;
    case PersonDisplay::nameAndAddress:
      if (unicode::caseFolded(n) == unicode::caseFolded(a)) return a;
      return n + " <" + a + ">";
  }
  return n;
}

}  // namespace vb

/*
 * Turns a language choice into its stored text and back, and works out the language code that
 * follows from it. Both code functions return a fixed choice's raw value at once; only for system
 * do they walk the preferred languages in order.
 */
#include "VellumboxApp/Support/AppLanguage.h"

#include "VellumboxApp/Support/Localisation.h"
#include "VellumboxApp/Support/RawValueTable.h"

namespace vb {

namespace {

// Indexed by the enumerator's value, so the order must be that of AppLanguage. These texts are
// also what the preferences store.
constexpr std::array<std::string_view, 6> rawValues{"system", "de", "fr", "it", "es", "en"};

// Cuts at the first separator: "de_CH.UTF-8" gives "de". Without one the cut is npos and the whole
// tag stays.
std::string baseLanguage(const std::string& tag) {
  const std::size_t cut = tag.find_first_of("_-.@");
  return tag.substr(0, cut);
}

}  // namespace

std::string_view rawValue(AppLanguage language) { return rawValues[static_cast<std::size_t>(language)]; }

std::optional<AppLanguage> appLanguageFromRaw(std::string_view text) {
  return caseForRawValue<AppLanguage>(rawValues, text);
}

std::string label(AppLanguage language) {
  switch (language) {
    case AppLanguage::system: return translated(VB_TRANSLATE("Vellumbox", "System language"));
    case AppLanguage::german: return "Deutsch";
    case AppLanguage::french: return "Fran\u00E7ais";
    case AppLanguage::italian: return "Italiano";
    case AppLanguage::spanish: return "Espa\u00F1ol";
    case AppLanguage::english: return "English";
  }
  return {};
}

AppLanguage currentAppLanguage(const PreferenceStore& store) {
  return appLanguageFromRaw(readString(store, prefkey::appLanguage)).value_or(AppLanguage::system);
}

void chooseAppLanguage(PreferenceStore& store, AppLanguage language) {
  store.setValue(prefkey::appLanguage, std::string(rawValue(language)));
}

std::string languageCode(AppLanguage language, const std::vector<std::string>& preferredLanguages) {
  if (language != AppLanguage::system) return std::string(rawValue(language));
  for (const std::string& preferred : preferredLanguages) {
    std::string base = baseLanguage(preferred);
    // A locale such as "C.UTF-8" is cut to "C", which names no language, so the next one is tried.
    if (!base.empty() && base != "C" && base != "POSIX") return base;
  }
  return "en";
}

std::string interfaceLanguageCode(AppLanguage language, const std::vector<std::string>& preferredLanguages) {
  if (language != AppLanguage::system) return std::string(rawValue(language));
  for (const std::string& preferred : preferredLanguages) {
    const std::optional<AppLanguage> offered = appLanguageFromRaw(baseLanguage(preferred));
    // For "pt_BR" then "fr_FR" this gives "fr", where languageCode() gives "pt". A tag reading
    // "system" matches a raw value but is no language.
    if (offered && offered != AppLanguage::system) return std::string(rawValue(*offered));
  }
  return "en";
}

}  // namespace vb

#pragma once
// The interface language: the system's, or one of the five fixed for this application.
// The choice is stored under "appLanguage" and read once at start, so a change takes
// effect at the next start and the running interface stays as it is.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "VellumboxApp/Support/Preferences.h"

namespace vb {

enum class AppLanguage { system, german, french, italian, spanish, english };

namespace applanguage {
// The order in which the settings list them.
inline constexpr std::array<AppLanguage, 6> allCases = {AppLanguage::system,  AppLanguage::german,
                                                        AppLanguage::french,  AppLanguage::italian,
                                                        AppLanguage::spanish, AppLanguage::english};
}

// "system", "de", "fr", "it", "es", "en".
std::string_view rawValue(AppLanguage language);
std::optional<AppLanguage> appLanguageFromRaw(std::string_view text);
// "System language" in the interface language; each language by its own name ("Deutsch").
std::string label(AppLanguage language);

// The stored choice; absent or unknown values read as system.
AppLanguage currentAppLanguage(const PreferenceStore& store);
// Stores the choice; it applies from the next start.
void chooseAppLanguage(PreferenceStore& store, AppLanguage language);

// The language code of a choice: its own code, or for system the first of the user's
// preferred languages ("de_CH", "fr-FR", "de" …, reduced to its language) or "en".
std::string languageCode(AppLanguage language, const std::vector<std::string>& preferredLanguages);
// The interface language a start uses: the chosen language, or the first preferred
// language that the interface offers, else English.
std::string interfaceLanguageCode(AppLanguage language, const std::vector<std::string>& preferredLanguages);

}  // namespace vb

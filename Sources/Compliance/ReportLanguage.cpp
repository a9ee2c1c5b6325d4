#include "Compliance/ReportLanguage.h"

#include <cstdlib>

#include "Foundation/Unicode.h"

namespace vb {

std::string_view rawValue(ReportLanguage language) {
  switch (language) {
    case ReportLanguage::english: return "english";
    case ReportLanguage::german: return "german";
    case ReportLanguage::french: return "french";
    case ReportLanguage::italian: return "italian";
    case ReportLanguage::spanish: return "spanish";
  }
  return "english";
}

template <>
std::optional<ReportLanguage> fromRaw<ReportLanguage>(std::string_view text) {
  for (ReportLanguage l : allReportLanguages)
    if (rawValue(l) == text) return l;
  return std::nullopt;
}

namespace reportLanguage {

namespace {

// The first two characters of a language code, lower-cased. Characters, not bytes: "d"
// with a combining mark is not "d".
std::string languagePrefix(std::string_view code) {
  unicode::CharacterReader characters(code);
  std::string prefix(characters.next());
  prefix += characters.next();
  return unicode::lowercased(prefix);
}

}  // namespace

ReportLanguage matching(std::string_view code) {
  const std::string prefix = languagePrefix(code);
  if (prefix == "de") return ReportLanguage::german;
  if (prefix == "fr") return ReportLanguage::french;
  if (prefix == "it") return ReportLanguage::italian;
  if (prefix == "es") return ReportLanguage::spanish;
  return ReportLanguage::english;
}

ReportLanguage fromEnvironment(const char* language, const char* lcAll, const char* lcMessages, const char* lang) {
  // The user's ordered preferences restricted to the five languages the program speaks: the
  // first entry that is one of them decides. LANGUAGE is an ordered list ("pt:de_CH:en"),
  // which gettext honours only when a locale is set at all; "C" and "POSIX" mean no
  // preference.
  auto usable = [](const char* v) {
    return v && *v && std::string_view(v) != "C" && std::string_view(v) != "POSIX";
  };
  auto supported = [](std::string_view code) {
    return languagePrefix(code) == "en" || matching(code) != ReportLanguage::english;
  };
  const char* locale = usable(lcAll) ? lcAll : usable(lcMessages) ? lcMessages : usable(lang) ? lang : nullptr;
  if (usable(language) && locale) {
    std::string_view list(language);
    while (!list.empty()) {
      std::string_view entry = list.substr(0, list.find(':'));
      if (supported(entry)) return matching(entry);
      if (entry.size() >= list.size()) break;
      list.remove_prefix(entry.size() + 1);
    }
  }
  if (locale && supported(locale)) return matching(locale);
  return ReportLanguage::english;
}

ReportLanguage current() {
  return fromEnvironment(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                         std::getenv("LANG"));
}

std::string pick(ReportLanguage language, std::initializer_list<std::string_view> texts) {
  if (texts.size() == 0) return {};
  const auto position = static_cast<std::size_t>(language);
  if (texts.size() >= position + 1) return std::string(*(texts.begin() + position));
  return std::string(*texts.begin());
}

}  // namespace reportLanguage
}  // namespace vb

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

ReportLanguage matching(std::string_view code) {
  // Two characters, not bytes: "d" with a combining mark is not "d".
  unicode::CharacterReader characters(code);
  std::string prefix(characters.next());
  prefix += characters.next();
  prefix = unicode::lowercased(prefix);
  if (prefix == "de") return ReportLanguage::german;
  if (prefix == "fr") return ReportLanguage::french;
  if (prefix == "it") return ReportLanguage::italian;
  if (prefix == "es") return ReportLanguage::spanish;
  return ReportLanguage::english;
}

ReportLanguage fromEnvironment(const char* language, const char* lcAll, const char* lcMessages, const char* lang) {
  // The user's first preferred language decides, also when it is none of the five: a
  // Portuguese user gets English, not the second language on the list. LANGUAGE is an
  // ordered list ("pt:de_CH:en"), which gettext honours only when a locale is set at all;
  // "C" and "POSIX" mean no preference.
  auto usable = [](const char* v) {
    return v && *v && std::string_view(v) != "C" && std::string_view(v) != "POSIX";
  };
  const char* locale = usable(lcAll) ? lcAll : usable(lcMessages) ? lcMessages : usable(lang) ? lang : nullptr;
  if (usable(language) && locale) {
    std::string_view list(language);
    const std::size_t first = list.find_first_not_of(':');
    if (first != std::string_view::npos) {
      list.remove_prefix(first);
      return matching(list.substr(0, list.find(':')));
    }
  }
  return matching(locale ? locale : "en");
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

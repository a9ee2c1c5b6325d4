#include "ArchiveStore/Search/SearchTokens.h"

#include "ArchiveStore/Search/SearchError.h"
#include "Foundation/Unicode.h"

namespace vb::searchtokens {

std::vector<std::string> splitPreservingQuotes(std::string_view text) {
  SearchError::checkSearchable(text);
  std::vector<std::string> tokens;
  std::string current;
  bool inQuotes = false;
  bool tooMany = false;
  unicode::forEachCharacterView(text, [&](std::string_view c) {
    if (c == "\"") {
      inQuotes = !inQuotes;
      current += c;
    } else if (c == " " && !inQuotes) {
      if (!current.empty()) tokens.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
    tooMany = tokens.size() > SearchLimits::maximumTerms;
    return !tooMany;
  });
  if (!current.empty()) tokens.push_back(std::move(current));
  if (tooMany || tokens.size() > SearchLimits::maximumTerms) throw SearchError::tooManyTerms();
  return tokens;
}

std::string unquote(std::string_view text) {
  if (text.size() < 2 || !text.starts_with('"') || !text.ends_with('"')) return std::string(text);
  // The opening quote must be a character of its own, not a quote carrying a mark.
  std::string_view first;
  unicode::forEachCharacterView(text, [&](std::string_view c) {
    first = c;
    return false;
  });
  if (first != "\"") return std::string(text);
  return std::string(text.substr(1, text.size() - 2));
}

std::string normalisedKey(std::string_view key) { return unicode::nfc(unicode::lowercased(key)); }

}  // namespace vb::searchtokens

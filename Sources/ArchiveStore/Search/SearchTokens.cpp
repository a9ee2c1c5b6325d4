#include "ArchiveStore/Search/SearchTokens.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

#include "ArchiveStore/Search/SearchError.h"
#include "Foundation/Unicode.h"

namespace vb::searchtokens {

// A grapheme cluster takes a quote or a space in only with a mark or a joiner right after
// it or a prepended sign (U+0600 and its kind) right before it; asking for these two
// neighbours' classes spares a fresh process loading the break iterator's rules for every
// query with a letter outside ASCII. Bytes that are not UTF-8 read as U+FFFD, which joins
// nothing.
bool standsAlone(std::string_view text, std::size_t at) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  if (at > 0) {
    auto i = static_cast<std::int32_t>(at);
    UChar32 before;
    U8_PREV(bytes, 0, i, before);
    if (u_getIntPropertyValue(before, UCHAR_GRAPHEME_CLUSTER_BREAK) == U_GCB_PREPEND) return false;
  }
  auto i = static_cast<std::int32_t>(at) + 1;
  if (i >= length) return true;
  UChar32 after;
  U8_NEXT(bytes, i, length, after);
  switch (u_getIntPropertyValue(after, UCHAR_GRAPHEME_CLUSTER_BREAK)) {
    case U_GCB_EXTEND:
    case U_GCB_ZWJ:
    case U_GCB_SPACING_MARK:
      return false;
    default:
      return true;
  }
}

std::vector<std::string> splitPreservingQuotes(std::string_view text) {
  SearchError::checkSearchable(text);
  std::vector<std::string> tokens;
  std::string current;
  bool inQuotes = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"' && standsAlone(text, i)) {
      inQuotes = !inQuotes;
      current += c;
    } else if (c == ' ' && !inQuotes && standsAlone(text, i)) {
      if (!current.empty()) tokens.push_back(std::move(current));
      current.clear();
      if (tokens.size() > SearchLimits::maximumTerms) throw SearchError::tooManyTerms();
    } else {
      current += c;
    }
  }
  if (!current.empty()) tokens.push_back(std::move(current));
  if (tokens.size() > SearchLimits::maximumTerms) throw SearchError::tooManyTerms();
  return tokens;
}

std::string unquote(std::string_view text) {
  if (text.size() < 2 || !text.starts_with('"') || !text.ends_with('"')) return std::string(text);
  // The opening quote must be a character of its own, not a quote carrying a mark.
  if (!standsAlone(text, 0)) return std::string(text);
  return std::string(text.substr(1, text.size() - 2));
}

std::string normalisedKey(std::string_view key) {
  // Every key of the language is plain ASCII: one written so is lower-cased without ICU.
  if (std::all_of(key.begin(), key.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    std::string lowered(key);
    for (char& c : lowered)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lowered;
  }
  return unicode::nfc(unicode::lowercased(key));
}

}  // namespace vb::searchtokens

#pragma once
// Equality and hashing for lists of user-entered texts, under which canonically equivalent
// spellings (a composed and a decomposed "ü") are the same text.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "Foundation/Unicode.h"

namespace vb::canonicaltext {

inline bool textsEqual(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!unicode::canonicallyEqual(a[i], b[i])) return false;
  return true;
}

inline void combine(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}
// Canonically equivalent texts must hash alike: hash their composed form.
inline void combineText(std::size_t& seed, const std::string& text) {
  combine(seed, std::hash<std::string>{}(unicode::nfc(text)));
}
inline void combineTexts(std::size_t& seed, const std::vector<std::string>& texts) {
  combine(seed, texts.size());
  for (const auto& t : texts) combineText(seed, t);
}

}  // namespace vb::canonicaltext

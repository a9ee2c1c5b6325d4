#include "ArchiveStore/Catalog/GermanFolding.h"

#include <unicode/uchar.h>

#include <unordered_map>
#include <unordered_set>

#include "MailCore/Unicode.h"

namespace vb::GermanFolding {

namespace {

// Keyed by the NFC form of the character.
const std::unordered_map<std::string, std::string>& expansions() {
  static const std::unordered_map<std::string, std::string> table{
      {"\xC3\xA4", "ae"},      // ä
      {"\xC3\xB6", "oe"},      // ö
      {"\xC3\xBC", "ue"},      // ü
      {"\xC3\x9F", "ss"},      // ß
      {"\xC3\x84", "Ae"},      // Ä
      {"\xC3\x96", "Oe"},      // Ö
      {"\xC3\x9C", "Ue"},      // Ü
      {"\xE1\xBA\x9E", "SS"},  // ẞ
      {"\xC3\xA5", "aa"},      // å
      {"\xC3\x85", "Aa"},      // Å
      {"\xC3\xA6", "ae"},      // æ
      {"\xC3\x86", "Ae"},      // Æ
      {"\xC3\xB8", "oe"},      // ø
      {"\xC3\x98", "Oe"},      // Ø
  };
  return table;
}

// Whether the bytes can hold a table character at all: every one of them, in any
// canonically equivalent spelling, has one of these byte sequences.
bool mayHoldTableCharacter(std::string_view text) {
  return text.find('\xC3') != std::string_view::npos ||             // precomposed Latin-1 letters
         text.find("\xE1\xBA\x9E") != std::string_view::npos ||     // ẞ
         text.find("\xCC\x88") != std::string_view::npos ||         // combining diaeresis
         text.find("\xCC\x8A") != std::string_view::npos ||         // combining ring above
         text.find("\xE2\x84\xAB") != std::string_view::npos;       // Ångström sign (≡ Å)
}

// The expansion of one character, or nullptr.
const std::string* expansionOf(const std::string& character) {
  if (character.size() < 2) return nullptr;
  const auto& table = expansions();
  auto it = table.find(character);
  if (it != table.end()) return &it->second;
  if (mayHoldTableCharacter(character) && character.size() <= 16) {
    it = table.find(unicode::nfc(character));
    if (it != table.end()) return &it->second;
  }
  return nullptr;
}

bool isWordCharacter(const std::string& character) {
  if (character == "-") return true;
  std::u32string scalars = unicode::decodeUTF8(character);
  if (scalars.empty()) return false;
  UChar32 first = static_cast<UChar32>(scalars.front());
  return u_hasBinaryProperty(first, UCHAR_ALPHABETIC) ||
         u_getIntPropertyValue(first, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool containsEquivalent(const std::vector<std::string>& list, const std::string& text) {
  for (const std::string& entry : list)
    if (unicode::canonicallyEqual(entry, text)) return true;
  return false;
}

}  // namespace

bool needsExpansion(std::string_view text) {
  if (!mayHoldTableCharacter(text)) return false;
  for (const std::string& character : unicode::graphemes(text))
    if (expansionOf(character)) return true;
  return false;
}

std::string expand(std::string_view text) {
  if (!mayHoldTableCharacter(text)) return std::string(text);
  std::vector<std::string> characters = unicode::graphemes(text);
  bool found = false;
  for (const std::string& character : characters)
    if (expansionOf(character)) {
      found = true;
      break;
    }
  if (!found) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  for (const std::string& character : characters) {
    const std::string* expansion = expansionOf(character);
    out += expansion ? *expansion : character;
  }
  return out;
}

std::string indexVariants(std::string_view text, int limit) {
  if (!needsExpansion(text)) return std::string();
  std::vector<std::string> characters = unicode::graphemes(text);
  std::vector<std::string> variants;
  std::unordered_set<std::string> seen;
  std::size_t i = 0;
  while (i < characters.size()) {
    if (!isWordCharacter(characters[i])) {
      ++i;
      continue;
    }
    // One word: expand it while walking, noting whether any table character occurred.
    std::string expanded;
    bool hasTableCharacter = false;
    for (; i < characters.size() && isWordCharacter(characters[i]); ++i) {
      const std::string* expansion = expansionOf(characters[i]);
      if (expansion) {
        hasTableCharacter = true;
        expanded += *expansion;
      } else {
        expanded += characters[i];
      }
    }
    if (!hasTableCharacter) continue;
    std::string variant = unicode::lowercased(expanded);
    if (unicode::graphemeCount(variant) < 2 || !seen.insert(variant).second) continue;
    variants.push_back(std::move(variant));
    if (static_cast<long long>(variants.size()) >= limit) break;
  }
  std::string joined;
  for (std::size_t k = 0; k < variants.size(); ++k) {
    if (k) joined += ' ';
    joined += variants[k];
  }
  return joined;
}

std::optional<std::string> contract(std::string_view text, bool includeSharpS) {
  std::string lower = unicode::lowercased(text);
  if (lower.find("ae") == std::string::npos && lower.find("oe") == std::string::npos &&
      lower.find("ue") == std::string::npos && lower.find("ss") == std::string::npos)
    return std::nullopt;
  std::vector<std::string> characters = unicode::graphemes(text);
  std::vector<std::string> lowered;
  lowered.reserve(characters.size());
  for (const std::string& character : characters) lowered.push_back(unicode::lowercased(character));
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < characters.size()) {
    if (i + 1 == characters.size()) {
      out += characters[i];
      break;
    }
    const std::string& first = lowered[i];
    const std::string& second = lowered[i + 1];
    bool capital = characters[i] != lowered[i];
    if (second == "e" && (first == "a" || first == "o" || first == "u")) {
      if (first == "a") out += capital ? "\xC3\x84" : "\xC3\xA4";
      if (first == "o") out += capital ? "\xC3\x96" : "\xC3\xB6";
      if (first == "u") out += capital ? "\xC3\x9C" : "\xC3\xBC";
      i += 2;
    } else if (includeSharpS && first == "s" && second == "s") {
      out += "\xC3\x9F";
      i += 2;
    } else {
      out += characters[i];
      i += 1;
    }
  }
  if (out == text) return std::nullopt;
  return out;
}

std::vector<std::string> contractions(std::string_view text) {
  std::vector<std::string> list;
  std::string original(text);
  std::optional<std::string> withoutSharpS = contract(text, false);
  if (withoutSharpS && !unicode::canonicallyEqual(*withoutSharpS, original)) list.push_back(*withoutSharpS);
  std::optional<std::string> withSharpS = contract(text, true);
  if (withSharpS && !unicode::canonicallyEqual(*withSharpS, original) && !containsEquivalent(list, *withSharpS))
    list.push_back(*withSharpS);
  return list;
}

std::vector<std::string> queryVariants(std::string_view text) {
  std::vector<std::string> list{std::string(text)};
  std::string expanded = expand(text);
  if (!unicode::canonicallyEqual(expanded, list.front())) list.push_back(std::move(expanded));
  for (std::string& contraction : contractions(text))
    if (!containsEquivalent(list, contraction)) list.push_back(std::move(contraction));
  return list;
}

}  // namespace vb::GermanFolding

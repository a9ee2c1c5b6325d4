#include "ArchiveStore/Catalog/GermanFolding.h"

#include <unicode/uchar.h>

#include <unordered_map>
#include <unordered_set>

#include "Foundation/Unicode.h"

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

// One user-perceived character: a code point with the combining marks, joiners and spacing
// marks that follow it (CR LF together). This is grapheme segmentation for everything a
// word of human text is made of, without building a string per character; an ill-formed
// byte counts as a character of its own. `first` is the first code point (-1 when ill-formed).
template <typename Body>
void forEachCharacter(std::string_view text, Body&& body) {
  auto decode = [&](std::size_t at, std::size_t& next) -> char32_t {
    unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
      next = at + 1;
      return lead;
    }
    std::size_t length = lead >= 0xF0 ? (lead <= 0xF4 ? 4 : 0) : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || at + length > text.size() || !unicode::isValidUTF8(text.substr(at, length))) {
      next = at + 1;
      return static_cast<char32_t>(-1);
    }
    next = at + length;
    char32_t c = length == 2 ? (lead & 0x1Fu) : length == 3 ? (lead & 0x0Fu) : (lead & 0x07u);
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3Fu);
    return c;
  };
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t start = i;
    char32_t first = decode(i, i);
    if (first == U'\r' && i < text.size() && text[i] == '\n') {
      ++i;
    } else if (first != static_cast<char32_t>(-1)) {
      while (i < text.size() && static_cast<unsigned char>(text[i]) >= 0x80) {
        std::size_t next;
        char32_t mark = decode(i, next);
        if (mark == static_cast<char32_t>(-1)) break;
        int kind = u_getIntPropertyValue(static_cast<UChar32>(mark), UCHAR_GRAPHEME_CLUSTER_BREAK);
        if (kind != U_GCB_EXTEND && kind != U_GCB_ZWJ && kind != U_GCB_SPACING_MARK) break;
        i = next;
      }
    }
    body(text.substr(start, i - start), first);
  }
}

const std::string* expansionOf(std::string_view character) { return expansionOf(std::string(character)); }

bool isWordCharacter(std::string_view character, char32_t first) {
  if (first < 0x80) {
    char c = static_cast<char>(first);
    return c == '-' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  }
  if (first == static_cast<char32_t>(-1) || character.empty()) return false;
  UChar32 scalar = static_cast<UChar32>(first);
  return u_hasBinaryProperty(scalar, UCHAR_ALPHABETIC) ||
         u_getIntPropertyValue(scalar, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  forEachCharacter(text, [&](std::string_view, char32_t) { ++count; });
  return count;
}

bool containsEquivalent(const std::vector<std::string>& list, const std::string& text) {
  for (const std::string& entry : list)
    if (unicode::canonicallyEqual(entry, text)) return true;
  return false;
}

}  // namespace

bool needsExpansion(std::string_view text) {
  if (!mayHoldTableCharacter(text)) return false;
  bool found = false;
  forEachCharacter(text, [&](std::string_view character, char32_t) {
    if (!found && character.size() >= 2 && expansionOf(character)) found = true;
  });
  return found;
}

std::string expand(std::string_view text) {
  if (!needsExpansion(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  forEachCharacter(text, [&](std::string_view character, char32_t) {
    const std::string* expansion = character.size() >= 2 ? expansionOf(character) : nullptr;
    if (expansion)
      out += *expansion;
    else
      out += character;
  });
  return out;
}

std::string indexVariants(std::string_view text, int limit) {
  if (!needsExpansion(text)) return std::string();
  std::vector<std::string> variants;
  std::unordered_set<std::string> seen;
  std::string word;  // the current word, expanded
  bool hasTableCharacter = false;
  bool full = false;
  auto finishWord = [&] {
    if (hasTableCharacter && !full) {
      std::string variant = unicode::lowercased(word);
      if (characterCount(variant) >= 2 && seen.insert(variant).second) {
        variants.push_back(std::move(variant));
        // Checked after the append: a limit of 0 or below still gives one variant.
        if (static_cast<long long>(variants.size()) >= limit) full = true;
      }
    }
    word.clear();
    hasTableCharacter = false;
  };
  forEachCharacter(text, [&](std::string_view character, char32_t first) {
    if (full) return;
    if (!isWordCharacter(character, first)) {
      if (!word.empty()) finishWord();
      return;
    }
    const std::string* expansion = character.size() >= 2 ? expansionOf(character) : nullptr;
    if (expansion) {
      hasTableCharacter = true;
      word += *expansion;
    } else {
      word += character;
    }
  });
  if (!word.empty()) finishWord();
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

#include "ArchiveStore/Catalog/GermanFolding.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "ArchiveStore/Catalog/AccentFolding.h"
#include "ArchiveStore/Catalog/WordRule.h"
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
// marks that follow it (CR LF together), and a prepended mark (U+0600 ARABIC NUMBER SIGN
// and its kind) with the code point it stands before. This is grapheme segmentation for
// everything a word of human text is made of, without building a string per character; an
// ill-formed byte counts as a character of its own. `first` is the first code point (-1
// when ill-formed).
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
  auto breakKind = [](char32_t c) {
    return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK);
  };
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t start = i;
    char32_t first = decode(i, i);
    // A prepended mark joins whatever follows it, line ends and controls aside.
    for (char32_t last = first; last != static_cast<char32_t>(-1) && breakKind(last) == U_GCB_PREPEND &&
                                i < text.size();) {
      std::size_t next;
      const char32_t following = decode(i, next);
      if (following == static_cast<char32_t>(-1)) break;
      const int kind = breakKind(following);
      if (kind == U_GCB_CONTROL || kind == U_GCB_CR || kind == U_GCB_LF) break;
      i = next;
      last = following;
    }
    if (first == U'\r' && i < text.size() && text[i] == '\n') {
      ++i;
    } else if (first != static_cast<char32_t>(-1)) {
      while (i < text.size() && static_cast<unsigned char>(text[i]) >= 0x80) {
        std::size_t next;
        char32_t mark = decode(i, next);
        if (mark == static_cast<char32_t>(-1)) break;
        int kind = breakKind(mark);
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

std::vector<std::string> spellings(std::string_view word) {
  if (!needsExpansion(word)) return {std::string(word)};
  std::vector<std::string_view> characters;
  std::vector<const std::string*> expansionAt;
  std::size_t lettersOfTheTable = 0;
  forEachCharacter(word, [&](std::string_view character, char32_t) {
    characters.push_back(character);
    expansionAt.push_back(character.size() >= 2 ? expansionOf(character) : nullptr);
    if (expansionAt.back()) ++lettersOfTheTable;
  });
  constexpr std::size_t mixedLetters = std::bit_width(maximumSpellings) - 1;
  std::vector<unsigned> mixes;  // bit i: the i-th letter of the table written out
  if (lettersOfTheTable <= mixedLetters) {
    for (unsigned mix = 0; mix < (1u << lettersOfTheTable); ++mix) mixes.push_back(mix);
  } else {
    mixes = {0u, ~0u};
  }
  std::vector<std::string> out;
  out.reserve(mixes.size());
  for (unsigned mix : mixes) {
    std::string spelling;
    spelling.reserve(word.size() + lettersOfTheTable);
    unsigned letter = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
      bool writtenOut = false;
      if (expansionAt[i]) {
        writtenOut = mix == ~0u || (letter < 32 && ((mix >> letter) & 1u));
        ++letter;
      }
      spelling += writtenOut ? std::string_view(*expansionAt[i]) : characters[i];
    }
    out.push_back(std::move(spelling));
  }
  return out;
}

namespace {

// The letters of the table as SpelledText holds them, case folded (ß and ẞ fold to ss and
// need no entry): their two-letter spelling and the letter the full-text index makes of
// them, which is the letter without its marks where it has any (ä, ö, ü, å) and the letter
// itself where it has none (æ, ø).
struct SpecialLetter {
  char32_t letter;
  char32_t writtenFirst, writtenSecond;
  char32_t indexed;
};
constexpr char32_t specialBase = 0x110000;  // beyond Unicode: no character of a text

const std::vector<SpecialLetter>& specialLetters() {
  static const std::vector<SpecialLetter> letters = [] {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    std::vector<SpecialLetter> out;
    for (const auto& [key, expansion] : expansions()) {
      const std::u32string scalars = unicode::decodeUTF8(key);
      if (scalars.size() != 1) continue;
      const auto letter = static_cast<char32_t>(u_foldCase(static_cast<UChar32>(scalars.front()), U_FOLD_CASE_DEFAULT));
      if (letter == U'\u00DF') continue;
      if (std::any_of(out.begin(), out.end(), [&](const SpecialLetter& l) { return l.letter == letter; })) continue;
      const std::string written = unicode::lowercased(expansion);
      icu::UnicodeString decomposed;
      char32_t indexed = letter;
      if (U_SUCCESS(status) && nfd->getDecomposition(static_cast<UChar32>(letter), decomposed))
        indexed = static_cast<char32_t>(decomposed.char32At(0));
      out.push_back({letter, static_cast<char32_t>(written[0]), static_cast<char32_t>(written[1]), indexed});
    }
    return out;
  }();
  return letters;
}

// `dropping` says whether the marks after the letter before are dropped (WordRule): those of
// Latin, Greek and Cyrillic are, those of every other script are part of the word.
void appendRead(std::u32string& units, UChar32 c, const icu::Normalizer2* nfd, bool& dropping) {
  if (unicode::isWhiteSpace(static_cast<char32_t>(c))) {
    dropping = true;
    if (units.empty() || units.back() != U' ') units.push_back(U' ');
    return;
  }
  if (c < 0x80) {
    dropping = true;
    units.push_back(static_cast<char32_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    return;
  }
  if (WordRule::isInvisible(static_cast<char32_t>(c))) return;
  if (WordRule::isMark(static_cast<char32_t>(c))) {
    if (!dropping) units.push_back(static_cast<char32_t>(c));
    return;
  }
  dropping = WordRule::dropsMarks(static_cast<char32_t>(c));
  // Read as the full-text index reads it: without accents, ligatures as their letters.
  if (const std::u32string* reading = AccentFolding::readingOf(static_cast<char32_t>(c))) {
    for (char32_t letter : *reading) appendRead(units, static_cast<UChar32>(letter), nfd, dropping);
    return;
  }
  c = u_foldCase(c, U_FOLD_CASE_DEFAULT);
  if (c == 0xDF) {
    units += U"ss";
    return;
  }
  const std::vector<SpecialLetter>& letters = specialLetters();
  for (std::size_t k = 0; k < letters.size(); ++k)
    if (letters[k].letter == static_cast<char32_t>(c)) {
      units.push_back(specialBase + static_cast<char32_t>(k));
      return;
    }
  icu::UnicodeString decomposed;
  if (!nfd || !nfd->getDecomposition(c, decomposed)) {
    units.push_back(static_cast<char32_t>(c));
    return;
  }
  // Folded again once its marks are off: İ, which case folding leaves as it is, reads as
  // i, as the index and every lower-casing read it.
  for (int32_t i = 0; i < decomposed.length();) {
    const UChar32 part = decomposed.char32At(i);
    i += U16_LENGTH(part);
    if (!WordRule::isMark(static_cast<char32_t>(part)))
      units.push_back(static_cast<char32_t>(u_foldCase(part, U_FOLD_CASE_DEFAULT)));
    else if (!dropping)
      units.push_back(static_cast<char32_t>(part));
  }
}

// A set of automaton nodes. A typed text of up to 128 nodes keeps them in place: a filter
// tests one text per message, and three allocations for each would cost more than the test.
class Nodes {
 public:
  explicit Nodes(std::size_t count) : count_((count + 63) / 64) {
    if (count_ > inPlace) spilled_.resize(count_);
  }
  void add(std::uint32_t node) { words()[node / 64] |= std::uint64_t{1} << (node % 64); }
  bool has(std::uint32_t node) const { return (words()[node / 64] >> (node % 64)) & 1u; }
  bool empty() const { return std::all_of(words(), words() + count_, [](std::uint64_t w) { return w == 0; }); }
  void clear() { std::fill(words(), words() + count_, 0); }
  template <typename Body>
  void forEach(Body&& body) const {
    for (std::size_t w = 0; w < count_; ++w)
      for (std::uint64_t bits = words()[w]; bits; bits &= bits - 1)
        body(static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
  }

 private:
  static constexpr std::size_t inPlace = 2;
  std::uint64_t* words() { return count_ > inPlace ? spilled_.data() : local_.data(); }
  const std::uint64_t* words() const { return count_ > inPlace ? spilled_.data() : local_.data(); }
  std::size_t count_;
  std::array<std::uint64_t, inPlace> local_{};
  std::vector<std::uint64_t> spilled_;
};

}  // namespace

std::string javaScriptReadings() {
  std::string out = "{";
  for (const SpecialLetter& letter : specialLetters()) {
    if (out.size() > 1) out += ",";
    out += "\"" + unicode::encodeUTF8(letter.letter) + "\":[\"" + unicode::encodeUTF8(letter.writtenFirst) +
           unicode::encodeUTF8(letter.writtenSecond) + "\",\"" + unicode::encodeUTF8(letter.indexed) + "\"]";
  }
  return out + "}";
}

SpelledText::SpelledText(std::string_view text) {
  const std::string repaired = unicode::isValidUTF8(text) ? std::string() : unicode::repairUTF8(text);
  if (!repaired.empty()) text = repaired;
  units_.reserve(text.size());
  const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) {
    bool dropping = true;
    for (char c : text) appendRead(units_, static_cast<unsigned char>(c), nullptr, dropping);
    return;
  }
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  const icu::Normalizer2* nfd = U_SUCCESS(status) ? icu::Normalizer2::getNFDInstance(status) : nullptr;
  // Below the combining marks every text is composed already (Latin-1, the Latin
  // extensions): read as it stands, without a copy in UTF-16.
  const std::u32string scalars = unicode::decodeUTF8(text);
  if (std::all_of(scalars.begin(), scalars.end(), [](char32_t c) { return c < 0x300; })) {
    bool dropping = true;
    for (char32_t c : scalars) appendRead(units_, static_cast<UChar32>(c), U_SUCCESS(status) ? nfd : nullptr, dropping);
    return;
  }
  icu::UnicodeString composed = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  if (nfc && U_SUCCESS(status)) {
    icu::UnicodeString normalised = nfc->normalize(composed, status);
    if (U_SUCCESS(status)) composed = std::move(normalised);
  }
  bool dropping = true;
  for (int32_t i = 0; i < composed.length();) {
    const UChar32 c = composed.char32At(i);
    i += U16_LENGTH(c);
    appendRead(units_, c, U_SUCCESS(status) ? nfd : nullptr, dropping);
  }
}

std::string SpelledText::indexed() const {
  std::string out;
  out.reserve(units_.size());
  for (char32_t unit : units_) {
    if (unit >= specialBase) unit = specialLetters()[unit - specialBase].indexed;
    if (unit < 0x80)
      out += static_cast<char>(unit);
    else
      out += unicode::encodeUTF8(unit);
  }
  return out;
}

std::optional<std::vector<std::string>> SpellingPattern::indexedReadings(std::string_view typed, std::size_t shortest,
                                                                         std::size_t most) {
  const std::u32string& units = SpelledText(typed).units_;
  const std::vector<SpecialLetter>& letters = specialLetters();
  bool tooMany = false;
  const auto addTo = [&](std::vector<std::u32string>& list, std::u32string entry) {
    if (std::find(list.begin(), list.end(), entry) != list.end()) return;
    if (list.size() >= most)
      tooMany = true;
    else
      list.push_back(std::move(entry));
  };
  // Each typed letter of the table as the index holds it or written out.
  std::vector<std::u32string> typedForms;
  const std::function<void(std::size_t, std::u32string)> spell = [&](std::size_t i, std::u32string form) {
    if (tooMany) return;
    for (; i < units.size() && units[i] < specialBase; ++i) form += units[i];
    if (i == units.size()) return addTo(typedForms, std::move(form));
    const SpecialLetter& letter = letters[units[i] - specialBase];
    spell(i + 1, form + letter.indexed);
    spell(i + 1, form + letter.writtenFirst + letter.writtenSecond);
  };
  spell(0, U"");
  // A text's letter of the table, written out in what was typed, stands in the index as
  // the letter; the typed text may begin or end inside its two letters.
  std::vector<std::u32string> readings;
  const std::function<void(const std::u32string&, std::size_t, std::size_t, std::u32string)> contract =
      [&](const std::u32string& form, std::size_t i, std::size_t end, std::u32string reading) {
        if (tooMany) return;
        if (i == end) return addTo(readings, std::move(reading));
        contract(form, i + 1, end, reading + form[i]);
        if (i + 1 < end)
          for (const SpecialLetter& letter : letters)
            if (letter.writtenFirst == form[i] && letter.writtenSecond == form[i + 1])
              contract(form, i + 2, end, reading + letter.indexed);
      };
  for (const std::u32string& form : typedForms) {
    if (form.empty()) continue;
    const bool beginsInsideLetter = std::any_of(letters.begin(), letters.end(), [&](const SpecialLetter& l) {
      return l.writtenSecond == form.front() && l.indexed != l.writtenSecond;
    });
    const bool endsInsideLetter = std::any_of(letters.begin(), letters.end(), [&](const SpecialLetter& l) {
      return l.writtenFirst == form.back() && l.indexed != l.writtenFirst;
    });
    for (std::size_t from = 0; from <= (beginsInsideLetter ? 1u : 0u); ++from)
      for (std::size_t cut = 0; cut <= (endsInsideLetter ? 1u : 0u); ++cut)
        if (from + cut < form.size()) contract(form, from, form.size() - cut, U"");
  }
  if (tooMany || readings.empty()) return std::nullopt;
  std::vector<std::string> out;
  for (const std::u32string& reading : readings) {
    if (reading.size() < shortest) return std::nullopt;
    std::string text;
    for (char32_t c : reading) text += unicode::encodeUTF8(c);
    out.push_back(std::move(text));
  }
  return out;
}

SpellingPattern::SpellingPattern(std::string_view typed) {
  const SpelledText read(typed);
  edges_.emplace_back();
  std::uint32_t at = 0;
  const auto node = [&] {
    edges_.emplace_back();
    return static_cast<std::uint32_t>(edges_.size() - 1);
  };
  for (char32_t unit : read.units_) {
    if (unit < specialBase) {
      const std::uint32_t next = node();
      edges_[at].push_back({unit, next});
      at = next;
      continue;
    }
    const SpecialLetter& letter = specialLetters()[unit - specialBase];
    const std::uint32_t middle = node(), joined = node();
    edges_[at].push_back({letter.indexed, joined});
    edges_[at].push_back({letter.writtenFirst, middle});
    edges_[middle].push_back({letter.writtenSecond, joined});
    at = joined;
  }
  accept_ = at;
  // The readings made of ASCII alone: a letter of the table forks into two, so a typed text
  // has a few at most; one with more is tested by reading every text.
  asciiReadingsKnown_ = true;
  const std::function<void(std::uint32_t, std::string)> walk = [&](std::uint32_t node, std::string reading) {
    if (!asciiReadingsKnown_) return;
    if (node == accept_) {
      if (asciiReadings_.size() == maximumSpellings) {
        asciiReadingsKnown_ = false;
        asciiReadings_.clear();
        return;
      }
      asciiReadings_.push_back(std::move(reading));
      return;
    }
    for (const Edge& edge : edges_[node])
      if (edge.letter < 0x80) walk(edge.to, reading + static_cast<char>(edge.letter));
  };
  walk(0, std::string());
}

namespace {

bool isPlainText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; }) &&
         text.find("  ") == std::string_view::npos;
}

}  // namespace

bool SpellingPattern::foundIn(std::string_view text, Anchor anchor) const {
  // Reading a text costs far more than looking for the typed text's ASCII readings in it as
  // written: where one stands, the text holds it read too, and a plain text holds one read
  // only where it stands.
  if (anchor == Anchor::anywhere && asciiReadingsKnown_) {
    for (const std::string& reading : asciiReadings_)
      if (std::search(text.begin(), text.end(), reading.begin(), reading.end(), [](char written, char typed) {
            return (written >= 'A' && written <= 'Z' ? written - 'A' + 'a' : written) == typed;
          }) != text.end())
        return true;
    if (isPlainText(text)) return false;
  }
  return foundIn(SpelledText(text), anchor);
}

bool SpellingPattern::foundIn(const SpelledText& text, Anchor anchor) const {
  const bool beginsAnywhere = anchor == Anchor::anywhere || anchor == Anchor::end;
  const bool endsAnywhere = anchor == Anchor::anywhere || anchor == Anchor::start;
  Nodes current(edges_.size()), middle(edges_.size()), next(edges_.size());
  current.add(0);
  if (endsAnywhere && current.has(accept_)) return true;
  const auto step = [&](const Nodes& from, char32_t letter, Nodes& to) {
    from.forEach([&](std::uint32_t n) {
      for (const Edge& edge : edges_[n])
        if (edge.letter == letter) to.add(edge.to);
    });
  };
  for (char32_t unit : text.units_) {
    next.clear();
    if (unit < specialBase) {
      step(current, unit, next);
    } else {
      // Either reading of the text's letter; a match may begin or end between the two
      // letters of its spelling, as it may inside any other two letters.
      const SpecialLetter& letter = specialLetters()[unit - specialBase];
      step(current, letter.indexed, next);
      middle.clear();
      step(current, letter.writtenFirst, middle);
      if (endsAnywhere && middle.has(accept_)) return true;
      if (beginsAnywhere) middle.add(0);
      step(middle, letter.writtenSecond, next);
    }
    if (beginsAnywhere) next.add(0);
    if (endsAnywhere && next.has(accept_)) return true;
    if (next.empty()) return false;
    std::swap(current, next);
  }
  return !endsAnywhere && current.has(accept_);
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

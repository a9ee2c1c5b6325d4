/*
 * Sorts characters into word classes by their Unicode properties and folds words to the form they
 * are compared in. Text goes through normalForm first; folded then decodes a word with nextScalar
 * and passes it to appendFolded one character at a time, and the dropping flag is all that is
 * carried from one character to the next. The JavaScript class generators run the same tests over
 * the whole code space, so changing a test changes their output too.
 */
#include "ArchiveStore/Catalog/WordRule.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <cstdio>
#include <functional>

#include "ArchiveStore/Catalog/CJKBigrams.h"
#include "Foundation/Unicode.h"

namespace vb::WordRule {

namespace {

int wordBreak(char32_t c) { return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_WORD_BREAK); }

// Null when ICU cannot supply the normaliser; appendFolded then folds characters without
// decomposing them.
const icu::Normalizer2* nfdInstance() {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  return U_SUCCESS(status) ? nfd : nullptr;
}

// Simple folding maps one character to one, so ß stays ß and does not become ss.
void appendLower(std::u32string& out, UChar32 c) {
  out.push_back(static_cast<char32_t>(u_foldCase(c, U_FOLD_CASE_DEFAULT)));
}

// Writes each unbroken stretch of members as one range: a, b, c and x give the range 61 to 63 and
// the single 78. Surrogates never count as members, so a stretch that reaches them is cut there.
std::string javaScriptClassOf(const std::function<bool(char32_t)>& member) {
  std::string out = "[";
  char buffer[32];
  const auto add = [&](char32_t first, char32_t last) {
    if (first == last)
      std::snprintf(buffer, sizeof buffer, "\\u{%X}", static_cast<unsigned>(first));
    else
      std::snprintf(buffer, sizeof buffer, "\\u{%X}-\\u{%X}", static_cast<unsigned>(first), static_cast<unsigned>(last));
    out += buffer;
  };
  bool open = false;
  char32_t first = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    const bool in = !(c >= 0xD800 && c <= 0xDFFF) && member(c);
    if (in && !open) {
      first = c;
      open = true;
    } else if (!in && open) {
      add(first, c - 1);
      open = false;
    }
  }
  if (open) add(first, 0x10FFFF);
  return out + "]";
}

}  // namespace

std::string normalForm(std::string_view text) {
  const std::string repaired = unicode::isValidUTF8(text) ? std::string() : unicode::repairUTF8(text);
  if (!repaired.empty()) text = repaired;
  // Below the combining marks every text is in NFC already.
  bool composed = true;
  // U+0300 is encoded as CC 80 and continuation bytes end at BF, so a text with no byte from CC up
  // holds no combining mark and skips the normaliser.
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0xCC) {
      composed = false;
      break;
    }
  if (composed) return std::string(text);
  return unicode::nfc(text);
}

bool isInvisible(char32_t c) {
  if (c < 0x80) return false;
  if (unicode::isInvisibleInWord(c)) return true;
  const int kind = wordBreak(c);
  return kind == U_WB_FORMAT || kind == U_WB_ZWJ;
}

// What isInvisibleInWord claims is taken out, so no character is both a mark and invisible.
bool isMark(char32_t c) {
  if (c < 0x300) return false;
  return wordBreak(c) == U_WB_EXTEND && !unicode::isInvisibleInWord(c);
}

bool isRunCharacter(char32_t c) {
  if (c < 0xE00) return false;
  if (CJKBigrams::isPairedCharacter(c)) return true;
  const auto scalar = static_cast<UChar32>(c);
  return u_getIntPropertyValue(scalar, UCHAR_LINE_BREAK) == U_LB_COMPLEX_CONTEXT &&
         (U_GET_GC_MASK(scalar) & U_GC_L_MASK) && !isMark(c);
}

// Letters of the run scripts pass this test too, so a caller that tells runs from words must ask
// isRunCharacter first, as forEachWord does.
bool isWordCharacter(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  if (isInvisible(c) || isMark(c)) return false;
  const auto scalar = static_cast<UChar32>(c);
  if (U_GET_GC_MASK(scalar) & (U_GC_L_MASK | U_GC_N_MASK | U_GC_CO_MASK)) return true;
  const int kind = wordBreak(c);
  return kind == U_WB_ALETTER || kind == U_WB_HEBREW_LETTER || kind == U_WB_NUMERIC || kind == U_WB_KATAKANA;
}

bool dropsMarks(char32_t base) {
  if (base < 0x250) return true;
  UErrorCode status = U_ZERO_ERROR;
  const UScriptCode script = uscript_getScript(static_cast<UChar32>(base), &status);
  if (U_FAILURE(status)) return true;
  return script == USCRIPT_LATIN || script == USCRIPT_GREEK || script == USCRIPT_CYRILLIC ||
         script == USCRIPT_COMMON || script == USCRIPT_INHERITED || script == USCRIPT_UNKNOWN;
}

void appendFolded(std::u32string& out, char32_t c, bool& dropping) {
  if (c < 0x80) {
    // NFC has no single character for q with an acute accent, so the accent arrives by itself in
    // the next call; this flag gets it dropped.
    dropping = true;
    out.push_back(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return;
  }
  if (isInvisible(c)) return;
  if (isMark(c)) {
    if (!dropping) out.push_back(c);
    return;
  }
  dropping = dropsMarks(c);
  if (c >= 0xFB00 && c <= 0xFB06) {  // Latin ligatures read as their letters
    static constexpr const char32_t* letters[] = {U"ff", U"fi", U"fl", U"ffi", U"ffl", U"st", U"st"};
    out += letters[c - 0xFB00];
    return;
  }
  static const icu::Normalizer2* nfd = nfdInstance();
  icu::UnicodeString decomposed;
  // é decomposes into e and U+0301, and the loop below keeps the e. A letter whose marks count is
  // not decomposed, and one without a decomposition, such as ø, is folded as it is.
  if (!dropping || !nfd || !nfd->getDecomposition(static_cast<UChar32>(c), decomposed)) {
    appendLower(out, static_cast<UChar32>(c));
    return;
  }
  for (int32_t i = 0; i < decomposed.length();) {
    const UChar32 part = decomposed.char32At(i);
    i += U16_LENGTH(part);
    if (!isMark(static_cast<char32_t>(part))) appendLower(out, part);
  }
}

std::string folded(std::string_view word) {
  std::u32string out;
  out.reserve(word.size());
  bool dropping = true;
  for (std::size_t i = 0; i < word.size();) appendFolded(out, nextScalar(word, i), dropping);
  std::string text;
  text.reserve(out.size());
  for (char32_t c : out) {
    if (c < 0x80)
      text += static_cast<char>(c);
    else
      text += unicode::encodeUTF8(c);
  }
  return text;
}

// The first byte is read unchecked, so at must be below text.size(). An ill-formed sequence gives
// U+FFFD and still moves at forward, which lets the callers' loops end.
char32_t nextScalar(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  UChar32 c = 0;
  auto next = static_cast<std::int32_t>(at);
  U8_NEXT(reinterpret_cast<const std::uint8_t*>(text.data()), next, static_cast<std::int32_t>(text.size()), c);
  at = static_cast<std::size_t>(next);
  return c < 0 ? 0xFFFD : static_cast<char32_t>(c);
}

std::string javaScriptClassOfInvisible() {
  static const std::string text = javaScriptClassOf(isInvisible);
  return text;
}
std::string javaScriptClassOfMarks() {
  static const std::string text = javaScriptClassOf(isMark);
  return text;
}
std::string javaScriptClassOfRuns() {
  static const std::string text = javaScriptClassOf(isRunCharacter);
  return text;
}
std::string javaScriptClassOfWords() {
  static const std::string text = javaScriptClassOf(isWordCharacter);
  return text;
}
// ASCII is skipped because folding and lower case agree there. ß is not listed, since both leave
// it alone; ς is, since only folding turns it into σ. The walk over all characters happens once,
// on the first call.
std::string javaScriptCaseFolds() {
  static const std::string text = [] {
    std::string out = "{";
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
      if (c >= 0xD800 && c <= 0xDFFF) continue;
      const auto scalar = static_cast<UChar32>(c);
      const UChar32 folded = u_foldCase(scalar, U_FOLD_CASE_DEFAULT);
      if (folded == u_tolower(scalar)) continue;
      if (out.size() > 1) out += ",";
      out += "\"" + unicode::encodeUTF8(c) + "\":\"" + unicode::encodeUTF8(static_cast<char32_t>(folded)) + "\"";
    }
    return out + "}";
  }();
  return text;
}

std::string javaScriptClassOfKeepingMarks() {
  // Asked of letters only: the class names the letters whose marks are kept, far fewer ranges.
  static const std::string text = javaScriptClassOf([](char32_t c) { return !dropsMarks(c); });
  return text;
}

}  // namespace vb::WordRule

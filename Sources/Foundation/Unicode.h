#pragma once
// Unicode text services over ICU, for human text. Protocol tokens (header names,
// charset labels, IMAP atoms) use the ASCII helpers at the end instead.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vb::unicode {

// True when the bytes are well-formed UTF-8.
bool isValidUTF8(std::string_view bytes);
// Well-formed UTF-8 with every ill-formed sequence replaced by U+FFFD.
std::string repairUTF8(std::string_view bytes);
// The longest prefix of at most maxBytes that does not end inside a UTF-8 sequence.
std::string_view prefixAtSequenceBoundary(std::string_view utf8, std::size_t maxBytes);
// UTF-8 encoding of one code point (U+FFFD for surrogates and values above U+10FFFF).
std::string encodeUTF8(char32_t codePoint);
// The code points of well-formed UTF-8 (ill-formed sequences read as U+FFFD).
std::u32string decodeUTF8(std::string_view utf8);
// Text from UTF-16LE bytes (the strings of Windows file formats); nullopt for an odd
// byte count or an unpaired surrogate.
std::optional<std::string> decodeUTF16LE(std::string_view bytes);
// The same, never failing: unpaired surrogates and a trailing odd byte read as U+FFFD.
std::string repairUTF16LE(std::string_view bytes);

// User-perceived characters (extended grapheme clusters, UAX #29).
std::vector<std::string> graphemes(std::string_view utf8);
std::size_t graphemeCount(std::string_view utf8);
// The first n grapheme clusters.
std::string prefixGraphemes(std::string_view utf8, std::size_t n);
// At most `limit` characters of the text: the text itself, unchanged, when it has no more
// bytes than that (a text of n bytes has at most n characters), else prefixGraphemes.
std::string prefixCharacters(const std::string& text, std::size_t limit);
// The same clusters as views into utf8, nothing copied; for scanners that compare
// characters with ASCII signs (a "<" followed by a combining mark is not "<", and
// CR LF is one character). forEachCharacterView stops when f returns false.
std::vector<std::string_view> characterViews(std::string_view utf8);
void forEachCharacterView(std::string_view utf8, const std::function<bool(std::string_view)>& f);

// The same clusters one at a time, for a scanner that reads only as far as it needs: a
// long text is neither walked whole nor held as a list of its characters.
class CharacterReader {
 public:
  explicit CharacterReader(std::string_view utf8);
  ~CharacterReader();
  CharacterReader(const CharacterReader&) = delete;
  CharacterReader& operator=(const CharacterReader&) = delete;

  // The next character as a view into the text; empty at its end.
  std::string_view next();
  // Where the next character begins, in bytes from the start of the text.
  std::size_t offset() const { return at_; }

 private:
  struct Boundaries;  // ICU's iterator, made once a character is not plain ASCII
  std::string_view text_;
  std::size_t at_ = 0;
  std::unique_ptr<Boundaries> boundaries_;
};

// Unicode default case mappings (no locale tailoring).
std::string lowercased(std::string_view utf8);
std::string uppercased(std::string_view utf8);
// Full case folding, for case-insensitive comparison of human text.
std::string caseFolded(std::string_view utf8);

// Normalisation form C, and equality under canonical equivalence.
std::string nfc(std::string_view utf8);
bool canonicallyEqual(std::string_view a, std::string_view b);

// White space as the mail model trims it: U+0009…U+000D, U+0085, U+2028, U+2029
// and the space separators (Zs).
bool isTrimmableSpace(char32_t codePoint);
std::string trimmed(std::string_view utf8);
// The Unicode White_Space property.
bool isWhiteSpace(char32_t codePoint);
// Numeric characters of any script (general categories Nd, Nl and No).
bool isNumber(char32_t codePoint);
// Characters that show nothing and join the letters around them: the soft hyphen, the
// zero-width non-joiner and joiner, the word joiner and the zero-width no-break space. A
// word written with one of them is the same word, for searching, as the word without.
inline constexpr char32_t invisibleInWord[] = {0x00AD, 0x200C, 0x200D, 0x2060, 0xFEFF};
constexpr bool isInvisibleInWord(char32_t c) {
  for (char32_t invisible : invisibleInWord)
    if (c == invisible) return true;
  return false;
}

// Control characters as their visible symbols (U+2400…U+241F, U+2421 for DEL), so that a
// text from outside with escape sequences or a NUL cannot reach a terminal or spreadsheet
// as such, nor end a line early; tab, and line feed and carriage return where
// `keepsLineBreaks`, stay. Bidirectional controls are written as "<U+202E>": they would
// show a name reversed ("Invoice exe.pdf").
std::string withVisibleControls(std::string_view field, bool keepsLineBreaks);

// ASCII-only helpers for protocol tokens.
constexpr char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
std::string asciiLowercased(std::string_view text);
// Whether `text` holds `lowercasedNeedle` at `at` in any ASCII letter case; the needle
// must already be lower-case.
bool asciiMatchesAt(std::string_view text, std::size_t at, std::string_view lowercasedNeedle);
bool asciiEqualsIgnoringCase(std::string_view a, std::string_view b);
std::string_view asciiTrimmed(std::string_view text);

}  // namespace vb::unicode

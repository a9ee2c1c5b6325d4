#include "ArchiveStore/Catalog/CJKBigrams.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

#include "Foundation/Unicode.h"

namespace vb::CJKBigrams {

namespace {

struct Range {
  char32_t first;
  char32_t last;
};

// Letters, numbers and word-internal marks only: a character the tokenizers take for a
// separator (punctuation, symbols, combining sound marks) ends a run.
constexpr std::array<Range, 21> pairedRanges{{
    {0x1100, 0x11FF},    // Hangul Jamo
    {0x3005, 0x3007},    // 々 〆 〇
    {0x3021, 0x3029},    // Hangzhou numerals
    {0x3031, 0x3035},    // kana repetition marks
    {0x3038, 0x303C},    // more ideographic iteration and numbers
    {0x3041, 0x3096},    // Hiragana
    {0x309D, 0x309F},    // Hiragana iteration marks, ゟ
    {0x30A1, 0x30FA},    // Katakana
    {0x30FC, 0x30FF},    // ー and Katakana iteration marks
    {0x3131, 0x318E},    // Hangul compatibility Jamo
    {0x31F0, 0x31FF},    // Katakana phonetic extensions
    {0x3400, 0x4DBF},    // CJK extension A
    {0x4E00, 0x9FFF},    // CJK unified ideographs
    {0xA960, 0xA97C},    // Hangul Jamo extended A
    {0xAC00, 0xD7A3},    // Hangul syllables
    {0xD7B0, 0xD7FB},    // Hangul Jamo extended B
    {0xF900, 0xFAFF},    // CJK compatibility ideographs
    {0xFF66, 0xFF9F},    // half-width Katakana
    {0xFFA0, 0xFFDC},    // half-width Hangul
    {0x1B000, 0x1B16F},  // Kana supplement and extended A
    {0x20000, 0x323AF},  // CJK extensions B to H, compatibility supplement
}};

// The first byte of every UTF-8 sequence of a paired character is at least this.
constexpr unsigned char lowestLeadByte = 0xE1;

void appendUTF8(std::string& out, char32_t c) { out += unicode::encodeUTF8(c); }

// Appends the pieces of a run, each after a space unless a space stands there already.
void appendPieces(std::string& out, const std::u32string& run, bool leaveLastAlone) {
  for (const std::u32string& piece : pieces(run)) {
    if (leaveLastAlone && run.size() > 1 && piece.size() == 1) break;
    if (!out.empty() && out.back() != ' ') out += ' ';
    for (char32_t c : piece) appendUTF8(out, c);
  }
}

std::string spaced(std::string_view text, bool leaveLastAlone) {
  if (std::none_of(text.begin(), text.end(),
                   [](char c) { return static_cast<unsigned char>(c) >= lowestLeadByte; }))
    return std::string(text);
  if (!unicode::isValidUTF8(text)) return std::string(text);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  std::u32string run;
  bool spaceAfterRun = false;
  for (std::int32_t i = 0; i < length;) {
    const std::int32_t start = i;
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    if (isPairedCharacter(static_cast<char32_t>(c))) {
      run += static_cast<char32_t>(c);
      continue;
    }
    if (!run.empty()) {
      appendPieces(out, run, false);
      run.clear();
      spaceAfterRun = true;
    }
    if (spaceAfterRun && c != ' ') out += ' ';
    spaceAfterRun = false;
    out.append(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
  }
  if (!run.empty()) appendPieces(out, run, leaveLastAlone);
  return out;
}

}  // namespace

bool isPairedCharacter(char32_t c) {
  if (c < pairedRanges.front().first) return false;
  const auto after = std::upper_bound(pairedRanges.begin(), pairedRanges.end(), c,
                                      [](char32_t value, const Range& range) { return value < range.first; });
  return after != pairedRanges.begin() && c <= std::prev(after)->last;
}

std::string javaScriptClass() {
  std::string out = "[";
  char buffer[32];
  for (const Range& range : pairedRanges) {
    std::snprintf(buffer, sizeof buffer, "\\u{%X}-\\u{%X}", static_cast<unsigned>(range.first),
                  static_cast<unsigned>(range.last));
    out += buffer;
  }
  return out + "]";
}

std::vector<std::u32string> pieces(std::u32string_view run) {
  std::vector<std::u32string> out;
  for (std::size_t i = 0; i + 1 < run.size(); ++i) out.emplace_back(run.substr(i, 2));
  if (!run.empty()) out.emplace_back(run.substr(run.size() - 1));
  return out;
}

std::string spacedPieces(std::string_view text) { return spaced(text, false); }

std::string queryPieces(std::string_view word) { return spaced(word, true); }

bool endsInPairedRun(std::string_view text) {
  if (text.empty() || static_cast<unsigned char>(text.back()) < 0x80) return false;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  auto i = static_cast<std::int32_t>(text.size());
  UChar32 c;
  U8_PREV(bytes, 0, i, c);
  return c >= 0 && isPairedCharacter(static_cast<char32_t>(c));
}

}  // namespace vb::CJKBigrams

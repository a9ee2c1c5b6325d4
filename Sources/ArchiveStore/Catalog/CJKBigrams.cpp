#include "ArchiveStore/Catalog/CJKBigrams.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "ArchiveStore/Catalog/WordRule.h"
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

// Appends the pieces of a run, each after a space unless a space stands there already.
void appendPieces(std::string& out, const std::vector<std::u32string>& run, bool leaveLastAlone) {
  const std::vector<std::u32string> all = pieces(run);
  // The last piece is the run's last character alone.
  const std::size_t count = leaveLastAlone && run.size() > 1 ? all.size() - 1 : all.size();
  for (std::size_t k = 0; k < count; ++k) {
    if (!out.empty() && out.back() != ' ') out += ' ';
    for (char32_t c : all[k]) out += unicode::encodeUTF8(c);
  }
}

std::string spaced(std::string_view text, bool leaveLastAlone) {
  // Every character of a run and every mark inside one lies beyond U+0DFF: its UTF-8 lead
  // byte is at least 0xE0.
  if (std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xE0; }))
    return std::string(text);
  if (!unicode::isValidUTF8(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  std::vector<std::u32string> run;  // its characters, each with its marks
  bool spaceAfterRun = false;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    const char32_t c = WordRule::nextScalar(text, i);
    if (WordRule::isRunCharacter(c)) {
      run.emplace_back(1, c);
      continue;
    }
    if (!run.empty() && (WordRule::isMark(c) || WordRule::isInvisible(c))) {
      run.back() += c;
      continue;
    }
    if (!run.empty()) {
      appendPieces(out, run, false);
      run.clear();
      spaceAfterRun = true;
    }
    if (spaceAfterRun && c != ' ') out += ' ';
    spaceAfterRun = false;
    out.append(text.substr(start, i - start));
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

std::vector<std::u32string> pieces(const std::vector<std::u32string>& run) {
  std::vector<std::u32string> out;
  for (std::size_t i = 0; i + 1 < run.size(); ++i) out.push_back(run[i] + run[i + 1]);
  if (!run.empty()) out.push_back(run.back());
  return out;
}

std::string spacedPieces(std::string_view text) { return spaced(text, false); }

std::string queryPieces(std::string_view word) { return spaced(word, true); }

bool endsInPairedRun(std::string_view text) {
  if (text.empty() || static_cast<unsigned char>(text.back()) < 0x80) return false;
  const std::u32string scalars = unicode::decodeUTF8(text);
  for (auto it = scalars.rbegin(); it != scalars.rend(); ++it) {
    if (WordRule::isMark(*it) || WordRule::isInvisible(*it)) continue;
    return WordRule::isRunCharacter(*it);
  }
  return false;
}

}  // namespace vb::CJKBigrams

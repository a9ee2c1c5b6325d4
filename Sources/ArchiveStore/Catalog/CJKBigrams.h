#pragma once
// Chinese, Japanese and Thai put no space between words, and Korean joins particles to its
// words, so an index of whole space-separated words cannot find a word inside a run of
// such text. Both full-text indexes, the catalog's and the portable viewer's, cut every
// run of these scripts into its overlapping pairs of characters followed by the run's
// last character alone (记录数据 → 记录 录数 数据 据; a run of one character is that
// character); a character is counted with its marks (Thai vowel and tone marks, a
// kana's voicing mark that has no composed form). A word of two or more characters inside a run is then a sequence of
// adjacent pairs, and a single character is the start of a pair or the last character.
// The query side cuts a typed word the same way. Pure functions; safe from any thread.
#include <string>
#include <string_view>
#include <vector>

namespace vb::CJKBigrams {

// Whether the character is of Chinese, Japanese or Korean: Han ideographs, kana, Hangul and
// their extensions and compatibility forms, and the marks written inside such words (々,
// ー); not their punctuation, which ends a run. Thai and the other scripts written without
// spaces are runs too (WordRule::isRunCharacter, which every caller asks).
bool isPairedCharacter(char32_t c);

// The pieces of one run, given as its characters each with the marks that follow it, in
// order: the pairs of neighbours, then the last character alone.
std::vector<std::u32string> pieces(const std::vector<std::u32string>& run);

// The text with each run of paired characters replaced by its pieces, separated from
// each other and from the text around them by single spaces; the text itself, unchanged,
// when it holds none. Text that is not UTF-8 is returned unchanged.
std::string spacedPieces(std::string_view text);

// A word as a query looks for it, the text around it unknown: as spacedPieces, except that
// a run of two or more characters at the very end leaves out its last character alone
// (the text may go on after the word, where the index holds a pair in its place). The
// caller matches the last piece as a prefix when endsInPairedRun is true.
std::string queryPieces(std::string_view word);
bool endsInPairedRun(std::string_view text);

}  // namespace vb::CJKBigrams

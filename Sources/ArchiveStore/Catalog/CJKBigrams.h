#pragma once
// Chinese and Japanese put no space between words, and Korean joins particles to its
// words, so an index of whole space-separated words cannot find a word inside a run of
// such text. Both full-text indexes, the catalog's and the portable viewer's, cut every
// run of these scripts into its overlapping pairs of characters followed by the run's
// last character alone (记录数据 → 记录 录数 数据 据; a run of one character is that
// character). A word of two or more characters inside a run is then a sequence of
// adjacent pairs, and a single character is the start of a pair or the last character.
// The query side cuts a typed word the same way. Pure functions; safe from any thread.
#include <string>
#include <string_view>
#include <vector>

namespace vb::CJKBigrams {

// Whether the character belongs to a run that is cut into pairs: Han ideographs, kana,
// Hangul and their extensions and compatibility forms, and the marks written inside such
// words (々, ー); not their punctuation, which ends a run.
bool isPairedCharacter(char32_t c);

// The same characters as a JavaScript regular-expression class with the "u" flag, such
// as "[\u{3041}-\u{3096}…]", for the portable viewer's script.
std::string javaScriptClass();

// The pieces of one run of paired characters, in order.
std::vector<std::u32string> pieces(std::u32string_view run);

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

#pragma once
// The one rule from text to words that every search follows: the full-text index, the
// filters on fields, the holds' test of stored and new mail and the portable viewer.
//
// A text is put in NFC first (composition exclusions included: U+0958 and क + nukta are
// one letter, as are U+FB2A and ש with its shin dot). Words are then cut by the Unicode word
// break property: a word is a run of letters and digits, and every mark, joiner and format
// character of the word stays inside it (Hebrew and Arabic points, Devanagari vowel signs
// and virama, Thai marks), so a mark never splits a word. Punctuation between letters
// (O'Brien, anna.meier, Offerte_2024) still parts them, so that each part is found alone.
// Scripts written without spaces (Chinese, Japanese, Korean, Thai, Lao, Khmer, Myanmar)
// are runs, cut into pairs of characters with their marks (CJKBigrams).
//
// A word is then folded: case folded; a letter of Latin, Greek or Cyrillic (and a digit or
// symbol) loses its marks, which are accents there (é = e, ά = α, ё = е, ä = a: GermanFolding
// stores the written-out spelling beside it); the marks of every other script are kept,
// since they change a word there; invisible joiners are not there; a ligature reads as its
// letters. Pure functions; safe from any thread.
#include <cstddef>
#include <string>
#include <string_view>

namespace vb::WordRule {

// The text in NFC; ill-formed UTF-8 is repaired first.
std::string normalForm(std::string_view text);

// Not there at all: soft hyphen, joiners, format characters.
bool isInvisible(char32_t c);
// A mark of the character before it (Unicode word break Extend): it stays in that word.
bool isMark(char32_t c);
// A character of a script written without spaces, whose runs are cut into pairs.
bool isRunCharacter(char32_t c);
// A letter or digit of a word, run characters aside.
bool isWordCharacter(char32_t c);
// Whether the marks that follow this letter are dropped: Latin, Greek, Cyrillic, and the
// characters every script shares (digits, symbols).
bool dropsMarks(char32_t base);

// One word (or run piece), already in NFC, as the index holds it.
std::string folded(std::string_view word);
// A character as it reads in a word, given whether the marks after the letter before are
// dropped; `dropping` becomes what it is after this character. Appends to out (nothing
// for an invisible character or a dropped mark).
void appendFolded(std::u32string& out, char32_t c, bool& dropping);

// Calls `word(start, end)` for each word of the text (already in NFC) in order, with its
// byte range; a run of run characters, with their marks, is one word (callers cut runs into
// pairs before). Stops when `word` returns false.
template <typename Body>
void forEachWord(std::string_view text, Body&& word);

// The classes above as JavaScript regular-expression classes with the "u" flag, generated
// from the same Unicode tables, for the portable viewer.
std::string javaScriptClassOfInvisible();
std::string javaScriptClassOfMarks();
std::string javaScriptClassOfRuns();
std::string javaScriptClassOfWords();
// The letters whose marks are kept (the complement of dropsMarks, which is far shorter).
std::string javaScriptClassOfKeepingMarks();

// The characters whose case folding is not their lower case (ς, µ, ſ, ı …), as a
// JavaScript object literal {"ς":"σ",…}: the page folds case as the archive does.
std::string javaScriptCaseFolds();

// Decodes one scalar at `at` of well-formed UTF-8, advancing `at`.
char32_t nextScalar(std::string_view text, std::size_t& at);

template <typename Body>
void forEachWord(std::string_view text, Body&& word) {
  std::size_t i = 0, start = 0;
  enum { none, inWord, inRun } state = none;
  while (i < text.size()) {
    const std::size_t at = i;
    const char32_t c = nextScalar(text, i);
    if (state != none && (isInvisible(c) || isMark(c))) continue;
    const bool run = isRunCharacter(c);
    const bool letter = !run && isWordCharacter(c);
    if (state == inRun && run) continue;
    if (state == inWord && letter) continue;
    if (state != none && !word(start, at)) return;
    state = run ? inRun : letter ? inWord : none;
    start = at;
  }
  if (state != none) word(start, text.size());
}

}  // namespace vb::WordRule

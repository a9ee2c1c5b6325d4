#pragma once
// The letters a character reads as in every search, before words are cut: in Latin, Greek
// and Cyrillic, whose marks are accents, a letter with marks reads as the letter without
// them (é = e, ά = α, ΐ = ι, ё = е, й = и), and a ligature as its letters (ﬁ = fi);
// combining accents and the joiners invisible inside a word are not there. The full-text
// index reads every text and query through it, so that it holds and asks one form of each
// word, and the filters on fields read their texts through it too.
//
// Left as they are: ä, ö, ü and å (in both cases), which have spellings of their own
// (GermanFolding) and are read by those rules; the combining diaeresis and ring, which
// make them when written apart; letters without a decomposition (ß, æ, ø, ı, ł); and the
// marks of every other script (Indic vowel signs, Hebrew and Arabic points), which change
// a word there rather than accent it. Pure functions; safe from any thread.
#include <string>

namespace vb::AccentFolding {

// What the character reads as: nullptr when it reads as itself; an empty text when it is
// not there. Only characters beyond ASCII read as anything else.
const std::u32string* readingOf(char32_t c);

}  // namespace vb::AccentFolding

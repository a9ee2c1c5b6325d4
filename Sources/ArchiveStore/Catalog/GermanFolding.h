#pragma once
// Folding of umlauts, ß and the Nordic letters å, æ and ø into ae, oe, ue, ss and aa and
// back, so that words written either way find each other in searches. Text is taken as
// user-perceived characters compared under canonical equivalence (a decomposed ä is ä).
// Pure functions; safe from any thread.
//
// The rule every search follows: each of these letters reads as its two-letter spelling or
// as the letter the full-text index makes of it (ä, ö, ü and å without their marks; ß, æ
// and ø as they are); every other letter reads without case, and without marks in Latin,
// Greek and Cyrillic, as the index reads it (WordRule: the marks of other scripts stay);
// soft hyphens and joiners inside a word are not there. A text typed into a search finds a
// text when one of its readings is found in one of the other's. So "Zürich" finds
// Zürich, Zuerich and Zurich; "Zuerich" finds Zuerich and Zürich; "Zurich" finds Zurich
// and Zürich; and "Michael" never finds "Michal", since no reading of ae drops its e.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vb::GermanFolding {

// True when the text holds at least one of ä ö ü ß Ä Ö Ü ẞ å Å æ Æ ø Ø.
bool needsExpansion(std::string_view text);
// Every such letter replaced by its two-letter spelling (Ä → Ae, ẞ → SS, å → aa);
// the text unchanged when there is none.
std::string expand(std::string_view text);
// The distinct expanded, lower-cased words (letters, digits, "-") that hold such a letter,
// at most `limit` of them (at least one), joined by single spaces; empty when none.
std::string indexVariants(std::string_view text, int limit);
// ae, oe, ue (and ss when includeSharpS) contracted to ä, ö, ü (ß), greedily from the left;
// absent when nothing changes.
std::optional<std::string> contract(std::string_view text, bool includeSharpS = true);
// At most two texts: the contraction without ß, then the one with ß, each only when it
// exists and differs from the text and from the entry before.
std::vector<std::string> contractions(std::string_view text);
// The text itself first, then its expansion, then its contractions, without repeats.
std::vector<std::string> queryVariants(std::string_view text);

// The spellings of one word under which the full-text index stores and asks it: the word
// itself first, then the word with its letters of the table written out in every mix (the
// letters the index folds it folds in the word itself). Beyond four such letters only the
// word and the word with all of them written out. Case is kept.
inline constexpr std::size_t maximumSpellings = 16;
std::vector<std::string> spellings(std::string_view word);

// The letters of the table as a JavaScript object literal, for pages that search by the
// same rule: each letter, case folded, with its two readings, {"ä":["ae","a"],…}; ß reads
// as ss once case is folded and is not listed.
std::string javaScriptReadings();

// A text read for SpellingPattern: in NFC, case folded, the marks of Latin, Greek and
// Cyrillic removed but those of the letters of the table, the marks of other scripts kept
// (WordRule), white space runs as one blank, invisible joiners left out.
class SpelledText {
 public:
  explicit SpelledText(std::string_view text);
  // The text read, with each letter of the table as the letter the full-text index makes of
  // it: what the index of fields holds, so that it can name the texts a pattern may be in.
  std::string indexed() const;

 private:
  friend class SpellingPattern;
  std::u32string units_;  // characters; a letter of the table as specialBase + its number
};

// A typed text that finds a text when one of its readings stands in one of the text's
// (the rule above): for filters on fields and for the holds' test of new mail.
class SpellingPattern {
 public:
  // Where the typed text must stand in the text read: anywhere, at its start, at its end,
  // or as the whole of it. The values are the SQL function's third argument.
  enum class Anchor : std::int64_t { anywhere = 0, start = 1, end = 2, whole = 3 };

  explicit SpellingPattern(std::string_view typed);
  bool foundIn(const SpelledText& text, Anchor anchor = Anchor::anywhere) const;
  // Texts of which every text the typed text is found in (at any anchor) holds at least one
  // in its SpelledText::indexed(): the typed text's readings there, also with a first or
  // last letter left out that may be half of a letter written out. Nothing when one of
  // them is shorter than `shortest` characters or there are more than `most`.
  static std::optional<std::vector<std::string>> indexedReadings(std::string_view typed, std::size_t shortest,
                                                                 std::size_t most);
  bool foundIn(std::string_view text, Anchor anchor = Anchor::anywhere) const;

 private:
  struct Edge {
    char32_t letter;
    std::uint32_t to;
  };
  // A small automaton: node 0 begins, accept_ ends; a letter of the table forks into its
  // two readings and joins again.
  std::vector<std::vector<Edge>> edges_;
  std::uint32_t accept_ = 0;
  // Every reading of the typed text that is plain ASCII (lower case), when there are no more
  // than a few: a text that holds one of them as written, in any case, holds it read too, and
  // a text of printable ASCII without two blanks in a row reads as itself lower-cased, so it
  // holds the typed text only where one of them stands as written.
  std::vector<std::string> asciiReadings_;
  bool asciiReadingsKnown_ = false;
};

}  // namespace vb::GermanFolding

#pragma once
// The limits a search text or a filter must stay within, and the error for one that does
// not. Everything else the query languages cannot read becomes free text or drops out;
// only input beyond these bounds, or a value that no search can represent, is refused.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Foundation/LocalizedMessage.h"

namespace vb {

struct SearchLimits {
  // Bytes of one search text or of one value of a filter rule.
  static constexpr std::size_t maximumTextLength = 10000;
  // Words of one search text, and terms of one full-text expression.
  static constexpr std::size_t maximumTerms = 256;
  // Brackets and not-words inside each other; groups inside each other in a filter tree.
  static constexpr int maximumNesting = 64;
  // Brackets inside each other in the SQL of one compiled filter: the SQLite parser's fixed
  // stack gives out at about 25 levels (fewer inside the count statement).
  static constexpr int maximumSQLNesting = 20;
  // Rules of one filter tree that is compiled: a group of n rules is an expression n deep,
  // and SQLite refuses expressions deeper than 1,000.
  static constexpr std::int64_t maximumRules = 500;
};

class SearchError : public TranslatableError {
 public:
  enum class Kind {
    textTooLong, tooManyTerms, nestedTooDeeply, tooManyRules, unsearchableCharacter, invalidPage, unreadableValue
  };
  // What a field:value word's value should have been.
  enum class Expected { date, size, year, days, choice };
  // The values has: and is: accept, every spelling named. The one-line keyword language
  // takes the German word for erased only in its ae/oe/ue spelling; the filter tree takes both.
  static constexpr std::string_view hasChoices = "attachment, anhang, hold";
  static constexpr std::string_view isChoices = "erased, gel\xC3\xB6scht, geloescht, held";
  static constexpr std::string_view keywordIsChoices = "erased, geloescht, held";

  // "The search text is too long (%@ bytes; at most %@)."
  static SearchError textTooLong(std::size_t length);
  // "The search has too many words (at most %@)."
  static SearchError tooManyTerms();
  // "The search nests brackets or groups too deeply."
  static SearchError nestedTooDeeply();
  // "The filter has too many rules (at most %@)."
  static SearchError tooManyRules(std::int64_t count);
  // "The search contains a NUL character, which no message text can hold."
  static SearchError unsearchableCharacter();
  // "A page of search results needs a size and an offset of at least 0 (asked for %@ from %@)."
  static SearchError invalidPage(std::int64_t limit, std::int64_t offset);
  // "The search cannot read “%@” as a date …" (or size, year, number of days; for a choice
  // it names the values there are, `choices`). `word` is the field:value word as typed.
  static SearchError unreadableValue(std::string_view word, Expected expected, std::string_view choices = {});

  // Throws textTooLong or unsearchableCharacter when the text is not a usable search value.
  static void checkSearchable(std::string_view text);

  Kind kind() const { return kind_; }

 private:
  SearchError(Kind kind, LocalizedMessage message) : TranslatableError(std::move(message)), kind_(kind) {}
  Kind kind_;
};

}  // namespace vb

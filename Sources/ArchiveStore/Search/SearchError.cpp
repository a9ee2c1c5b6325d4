#include "ArchiveStore/Search/SearchError.h"

namespace vb {

SearchError SearchError::textTooLong(std::size_t length) {
  return SearchError(Kind::textTooLong,
                     LocalizedMessage("The search text is too long (%1$@ bytes; at most %2$@). Nothing was searched; "
                                      "shorten the text and search again.",
                                      length, SearchLimits::maximumTextLength));
}

SearchError SearchError::tooManyTerms() {
  return SearchError(Kind::tooManyTerms,
                     LocalizedMessage("The search has too many words (at most %@). Nothing was searched; "
                                      "use fewer words and search again.",
                                      SearchLimits::maximumTerms));
}

SearchError SearchError::nestedTooDeeply() {
  return SearchError(Kind::nestedTooDeeply,
                     LocalizedMessage("The search nests brackets or groups too deeply. Nothing was searched; "
                                      "simplify the search and try again."));
}

SearchError SearchError::tooManyRules(std::int64_t count) {
  return SearchError(Kind::tooManyRules,
                     LocalizedMessage("The filter has too many rules (%1$@; at most %2$@). Nothing was searched; "
                                      "the filter itself is unchanged. Remove rules and try again.",
                                      count, SearchLimits::maximumRules));
}

SearchError SearchError::unsearchableCharacter() {
  return SearchError(Kind::unsearchableCharacter,
                     LocalizedMessage("The search contains a NUL character, which no message text can hold. "
                                      "Nothing was searched; remove the character and search again."));
}

SearchError SearchError::invalidPage(std::int64_t limit, std::int64_t offset) {
  return SearchError(Kind::invalidPage,
                     LocalizedMessage("A page of search results needs a size and an offset of at least 0 (asked for "
                                      "%1$@ from %2$@). Nothing was searched.",
                                      limit, offset));
}

SearchError SearchError::unreadableValue(std::string_view word, Expected expected, std::string_view choices) {
  switch (expected) {
    case Expected::date:
      return SearchError(Kind::unreadableValue,
                         LocalizedMessage("The search cannot read “%@”: the value is not a date (write it as "
                                          "2024-03-01, 01.03.2024, 2024-03 or 2024). Nothing was searched; correct "
                                          "the value and search again.",
                                          word));
    case Expected::size:
      return SearchError(Kind::unreadableValue,
                         LocalizedMessage("The search cannot read “%@”: the value is not a size (write it as "
                                          "500, 10k, 1.5mb or 2g). Nothing was searched; correct the value and search "
                                          "again.",
                                          word));
    case Expected::year:
      return SearchError(Kind::unreadableValue,
                         LocalizedMessage("The search cannot read “%@”: the value is not a year (write it as "
                                          "2024). Nothing was searched; correct the value and search again.",
                                          word));
    case Expected::days:
      return SearchError(Kind::unreadableValue,
                         LocalizedMessage("The search cannot read “%@”: the value is not a number of days "
                                          "(write it as 30). Nothing was searched; correct the value and search again.",
                                          word));
    case Expected::choice: break;
  }
  return SearchError(Kind::unreadableValue,
                     LocalizedMessage("The search cannot read “%1$@”: the value can only be %2$@. Nothing was "
                                      "searched; correct the value and search again.",
                                      word, choices));
}

void SearchError::checkSearchable(std::string_view text) {
  if (text.size() > SearchLimits::maximumTextLength) throw textTooLong(text.size());
  if (text.find('\0') != std::string_view::npos) throw unsearchableCharacter();
}

}  // namespace vb

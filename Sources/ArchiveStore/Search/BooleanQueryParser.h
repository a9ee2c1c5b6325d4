#pragma once
// The boolean language of the search field: alternatives (or, oder, ||), negation (not,
// nicht, !, a leading minus), grouping with brackets, and field:value words that become
// rules of a filter tree, among them keys only the tree knows (cc, domain, account,
// attachment type, flags, headers, a given day, the last days). Pure functions.
#include <optional>
#include <string_view>

#include "ArchiveStore/Search/FilterNode.h"

namespace vb::BooleanQueryParser {

// Whether the keyword language hands the text here: it holds a bracket anywhere, a word
// that is an or-word or a not-word, or a word whose key is flag, flagge, header or
// kopfzeile. Throws SearchError for a text beyond SearchLimits or holding a NUL.
bool needsTree(std::string_view text);

// The pruned filter tree of the text; nothing when no rule results (then the keyword
// language reads the text). Unreadable words become any-text rules, a missing ")" is
// accepted, a stray ")" ends the text. Throws SearchError for a text beyond SearchLimits
// (brackets and not-words nested more than maximumNesting deep included), holding a NUL,
// or with a date, size, number of days, year, has: or is: value that is none.
std::optional<FilterNode> parse(std::string_view text);

// Whether `key` (as typed before the colon of a field:value word) is one of this
// language's keys, those it shares with the keyword language included.
bool isKey(std::string_view key);

}  // namespace vb::BooleanQueryParser

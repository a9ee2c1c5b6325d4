#pragma once
// The words of the smart-folder sheet and of a filter's one-line description in the
// interface language: sort orders, rule fields and their sections, operators, how a group
// matches, and a whole filter tree written out ("Betreff enthält Rechnung und …"); and the
// key:value words that views write into the search field.
#include <string>
#include <string_view>

#include "ArchiveStore/Search/FilterNode.h"
#include "ArchiveStore/Search/SearchQuery.h"

namespace vb::filtertext {

std::string sortLabel(SearchQuery::Sort sort);
std::string fieldLabel(FilterField field);
// The heading a field is listed under ("Content", "People", …).
std::string sectionLabel(FilterField field);
std::string operatorLabel(FilterOperator op);
// "all", "any" or "none", as it reads between "Match" and "of the following".
std::string matchLabel(FilterNode::Match match);
// The tree on one line: each rule as field, operator and value as stored; the rules of a
// group joined by "and" or "or", a group of several in brackets, a "none" group negated.
std::string described(const FilterNode& filter);
// "key:value" for the search field, read back as exactly that value: in double quotes when
// it holds a blank, a bracket or quotes, so that "filename:Quarterly report.pdf" stays one
// term instead of a key and a free word.
std::string searchTerm(std::string_view key, std::string_view value);

}  // namespace vb::filtertext

#include "ArchiveStore/Search/FilterNode.h"

#include <unicode/uchar.h>

#include <functional>

#include "Compliance/CanonicalText.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace {

// Space separators (Zs) and the tab; line breaks are content.
bool isBlank(std::string_view text) {
  for (char32_t c : unicode::decodeUTF8(text))
    if (c != U'\t' && u_charType(static_cast<UChar32>(c)) != U_SPACE_SEPARATOR) return false;
  return true;
}

FilterNode makeGroup(FilterNode::Match match, std::vector<FilterNode> children) {
  return FilterNode::Group{UUID::random(), match, std::move(children)};
}

}  // namespace

bool operator==(const FilterNode::Group& a, const FilterNode::Group& b) {
  return a.id == b.id && a.match == b.match && a.children == b.children;
}

bool FilterCondition::isIncomplete() const { return filteroperator::needsValue(op) && isBlank(value); }

std::string FilterCondition::described() const {
  std::string text(filterfield::label(field));
  text += ' ';
  text += filteroperator::label(op);
  if (filteroperator::needsValue(op)) {
    text += ' ';
    text += value;
  }
  return text;
}

FilterNode::FilterNode(Group group) : value_(std::move(group)) {}
FilterNode::FilterNode(FilterCondition rule) : value_(std::move(rule)) {}

FilterNode FilterNode::allOf(std::vector<FilterNode> children) { return makeGroup(Match::all, std::move(children)); }
FilterNode FilterNode::anyOf(std::vector<FilterNode> children) { return makeGroup(Match::any, std::move(children)); }
FilterNode FilterNode::noneOf(std::vector<FilterNode> children) {
  return makeGroup(Match::none, std::move(children));
}

const UUID& FilterNode::id() const {
  if (const Group* g = group()) return g->id;
  return rule()->id;
}

std::int64_t FilterNode::ruleCount() const {
  const Group* g = group();
  if (!g) return 1;
  std::int64_t count = 0;
  for (const FilterNode& child : g->children) count += child.ruleCount();
  return count;
}

int FilterNode::depth() const {
  const Group* g = group();
  if (!g) return 0;
  int deepest = 0;
  for (const FilterNode& child : g->children) deepest = std::max(deepest, child.depth());
  return deepest + 1;
}

std::optional<FilterNode> FilterNode::pruned() const {
  const Group* g = group();
  if (!g) {
    if (rule()->isIncomplete()) return std::nullopt;
    return *this;
  }
  Group kept{g->id, g->match, {}};
  for (const FilterNode& child : g->children)
    if (std::optional<FilterNode> p = child.pruned()) kept.children.push_back(std::move(*p));
  if (kept.children.empty()) return std::nullopt;
  return std::optional<FilterNode>(std::in_place, std::move(kept));
}

std::string FilterNode::described() const {
  const Group* g = group();
  if (!g) return rule()->described();
  std::string joined;
  const char* separator = g->match == Match::all ? " and " : " or ";
  for (std::size_t i = 0; i < g->children.size(); ++i) {
    if (i) joined += separator;
    joined += g->children[i].described();
  }
  if (g->match == Match::none) return "not (" + joined + ")";
  if (g->children.size() == 1) return joined;
  return "(" + joined + ")";
}

// ---------------------------------------------------------------------------------------
// Match

std::string_view rawValue(FilterNode::Match match) {
  switch (match) {
    case FilterNode::Match::all: return "all";
    case FilterNode::Match::any: return "any";
    case FilterNode::Match::none: return "none";
  }
  return "all";
}

std::optional<FilterNode::Match> filterMatchFromRaw(std::string_view text) {
  for (FilterNode::Match match : filtermatch::allCases)
    if (rawValue(match) == text) return match;
  return std::nullopt;
}

std::string_view filtermatch::label(FilterNode::Match match) { return rawValue(match); }

std::string_view filtermatch::sentence(FilterNode::Match match) {
  switch (match) {
    case FilterNode::Match::all: return "Match all of the following";
    case FilterNode::Match::any: return "Match any of the following";
    case FilterNode::Match::none: return "Match none of the following";
  }
  return "";
}

}  // namespace vb

std::size_t std::hash<vb::FilterCondition>::operator()(const vb::FilterCondition& rule) const noexcept {
  std::size_t seed = std::hash<vb::UUID>{}(rule.id);
  vb::canonicaltext::combine(seed, static_cast<std::size_t>(rule.field));
  vb::canonicaltext::combine(seed, static_cast<std::size_t>(rule.op));
  vb::canonicaltext::combine(seed, std::hash<std::string>{}(rule.value));
  return seed;
}

std::size_t std::hash<vb::FilterNode>::operator()(const vb::FilterNode& node) const noexcept {
  if (const vb::FilterCondition* rule = node.rule()) return std::hash<vb::FilterCondition>{}(*rule);
  const vb::FilterNode::Group& g = *node.group();
  std::size_t seed = std::hash<vb::UUID>{}(g.id);
  vb::canonicaltext::combine(seed, static_cast<std::size_t>(g.match) + 1000);
  for (const vb::FilterNode& child : g.children) vb::canonicaltext::combine(seed, (*this)(child));
  return seed;
}

#pragma once
// The filter tree: groups of rules combined by a match mode, as smart folders and tag
// rules save it, the boolean search language builds it and a SearchQuery carries it.
// Values with value semantics: a group owns its children; every group and rule keeps the
// id it was created with through copies, pruning and storing.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ArchiveStore/Search/FilterField.h"
#include "ArchiveStore/Search/UUID.h"

namespace vb {

// One rule: one field tested with one operator against the value as the user typed it.
struct FilterCondition {
  UUID id;
  FilterField field = FilterField::subject;
  FilterOperator op = FilterOperator::contains;
  std::string value;  // kept even when the operator takes none

  // The operator needs a value and the value is blank (space separators and tabs only;
  // a line break counts as content).
  bool isIncomplete() const;
  // "Subject contains invoice": field label, operator label and, when the operator takes
  // one, the value exactly as stored.
  std::string described() const;

  friend bool operator==(const FilterCondition&, const FilterCondition&) = default;
};

class FilterNode {
 public:
  enum class Match { all, any, none };

  struct Group {
    UUID id;
    Match match = Match::all;
    std::vector<FilterNode> children;

    friend bool operator==(const Group& a, const Group& b);
  };

  // Groups nested more deeply than this are refused when a tree is read from JSON or
  // compiled, so that no tree from outside can exhaust the stack of the recursive walks.
  static constexpr int maximumDepth = 64;
  // What a text holding a filter may nest: each group takes four JSON levels, and a
  // stored form wraps the tree in a few more.
  static constexpr std::size_t maximumJSONDepth = 4 * maximumDepth + 8;

  FilterNode(Group group);           // NOLINT: a group is a node
  FilterNode(FilterCondition rule);  // NOLINT: a rule is a node

  // A group with a new id and the nodes as they are (no flattening, no pruning).
  static FilterNode allOf(std::vector<FilterNode> children);
  static FilterNode anyOf(std::vector<FilterNode> children);
  static FilterNode noneOf(std::vector<FilterNode> children);

  const Group* group() const { return std::get_if<Group>(&value_); }
  const FilterCondition* rule() const { return std::get_if<FilterCondition>(&value_); }
  const UUID& id() const;

  // Rules in the tree, incomplete ones included.
  std::int64_t ruleCount() const;
  // 0 for a rule; a group is one more than its deepest child, 1 when empty.
  int depth() const;
  // Without incomplete rules and the groups left empty; nothing when no complete rule is
  // left. Ids, match modes, order and values are kept; nothing is merged or flattened.
  std::optional<FilterNode> pruned() const;
  // The one-line English reading: "(Subject contains invoice and (Tag is urgent or …))".
  std::string described() const;

  // {"group":{"_0":{"id":…,"match":…,"children":[…]}}} or {"rule":{"_0":{"id":…,"field":…,
  // "op":…,"value":…}}}, compact. Throws DecodingError (dataCorrupted) when a value is not
  // valid UTF-8.
  std::string toJSON() const;
  // Throws DecodingError: not JSON; a node with no or both case keys ("Invalid number of
  // keys found, expected one."); a missing key; a value of the wrong type; an unknown
  // match, field or operator; an id that is not a UUID; groups nested beyond maximumDepth.
  static FilterNode fromJSON(std::string_view json);

  friend bool operator==(const FilterNode&, const FilterNode&) = default;

 private:
  std::variant<Group, FilterCondition> value_;
};

namespace filtermatch {
inline constexpr std::array allCases{FilterNode::Match::all, FilterNode::Match::any, FilterNode::Match::none};
// The raw value itself: "all", "any", "none".
std::string_view label(FilterNode::Match match);
// The heading above a group's rows: "Match all of the following", …
std::string_view sentence(FilterNode::Match match);
}  // namespace filtermatch

std::string_view rawValue(FilterNode::Match match);
std::optional<FilterNode::Match> filterMatchFromRaw(std::string_view text);

}  // namespace vb

template <>
struct std::hash<vb::FilterCondition> {
  std::size_t operator()(const vb::FilterCondition& rule) const noexcept;
};
template <>
struct std::hash<vb::FilterNode> {
  std::size_t operator()(const vb::FilterNode& node) const noexcept;
};

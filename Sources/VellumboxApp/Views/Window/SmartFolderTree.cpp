/*
 * Finds and edits the nodes of a smart folder's filter tree by id. The edits wrap their change in
 * a lambda and hand it to editGroup or editRule, which walk the tree depth first, stop at the
 * first match and write the changed nodes back on the way up to the root. findGroup and findRule
 * read by the same kind of walk and return pointers into the tree, so a pointer must not be kept
 * across an edit. The other functions build starting trees and answer what the editor may offer.
 */
#include "VellumboxApp/Views/Window/SmartFolderTree.h"

#include <algorithm>
#include <functional>

namespace vb::smartfoldertree {

namespace {

// A node's group can only be read; a nested group is changed on a copy written back.
bool editGroup(FilterNode::Group& group, const UUID& id, const std::function<void(FilterNode::Group&)>& change) {
  if (group.id == id) {
    change(group);
    return true;
  }
  for (FilterNode& child : group.children)
    if (const FilterNode::Group* nested = child.group()) {
      // The change runs on a copy that is stored only after a hit, so a branch without the id
      // stays untouched. For a group at depth 2, the depth 1 group is copied, then the depth 2
      // group inside that copy, and the write-back goes innermost first.
      FilterNode::Group copy = *nested;
      if (editGroup(copy, id, change)) {
        // This replaces the node that nested points into, so nested must not be read afterwards.
        child = FilterNode(std::move(copy));
        return true;
      }
    }
  return false;
}

bool editRule(FilterNode::Group& group, const UUID& id, const std::function<void(FilterCondition&)>& change) {
  for (FilterNode& child : group.children) {
    if (const FilterCondition* rule = child.rule()) {
      if (rule->id != id) continue;
      FilterCondition copy = *rule;
      change(copy);
      child = FilterNode(std::move(copy));
      return true;
    }
    // Relies on a node that holds no rule holding a group.
    FilterNode::Group copy = *child.group();
    if (editRule(copy, id, change)) {
      child = FilterNode(std::move(copy));
      return true;
    }
  }
  return false;
}

}  // namespace

FilterCondition blankRule() {
  return FilterCondition{UUID::random(), FilterField::subject, FilterOperator::contains, {}};
}

FilterNode::Group blankRoot() { return FilterNode::Group{UUID::random(), FilterNode::Match::all, {blankRule()}}; }

FilterNode::Group rootFor(const FilterNode& filter) {
  if (const FilterNode::Group* group = filter.group()) return *group;
  // The wrapping group gets a new id on each call, so later edits must use the root returned here,
  // not one from a second call.
  return FilterNode::Group{UUID::random(), FilterNode::Match::all, {filter}};
}

FilterNode::Group seededRoot(const FilterNode& seed) {
  return FilterNode::Group{UUID::random(), FilterNode::Match::all, {seed, blankRule()}};
}

const FilterNode::Group* findGroup(const FilterNode::Group& root, const UUID& id) {
  if (root.id == id) return &root;
  for (const FilterNode& child : root.children)
    if (const FilterNode::Group* nested = child.group())
      if (const FilterNode::Group* found = findGroup(*nested, id)) return found;
  return nullptr;
}

const FilterCondition* findRule(const FilterNode::Group& root, const UUID& id) {
  for (const FilterNode& child : root.children) {
    if (const FilterCondition* rule = child.rule()) {
      if (rule->id == id) return rule;
    } else if (const FilterCondition* found = findRule(*child.group(), id)) {
      return found;
    }
  }
  return nullptr;
}

void appendRule(FilterNode::Group& root, const UUID& group) {
  editGroup(root, group, [](FilterNode::Group& target) { target.children.emplace_back(blankRule()); });
}

void appendGroup(FilterNode::Group& root, const UUID& group) {
  editGroup(root, group, [](FilterNode::Group& target) {
    // An "all" group directly inside an "all" group would match the same as its rules placed in
    // the parent, and so would "any" inside "any"; the new group therefore starts with a different
    // match.
    const FilterNode::Match match =
        target.match == FilterNode::Match::all ? FilterNode::Match::any : FilterNode::Match::all;
    target.children.emplace_back(FilterNode::Group{UUID::random(), match, {blankRule()}});
  });
}

void removeChild(FilterNode::Group& root, const UUID& group, const UUID& child) {
  editGroup(root, group, [&](FilterNode::Group& target) {
    // Only direct children are compared; a deeper node with this id stays.
    std::erase_if(target.children, [&](const FilterNode& node) { return node.id() == child; });
  });
}

void setMatch(FilterNode::Group& root, const UUID& group, FilterNode::Match match) {
  editGroup(root, group, [match](FilterNode::Group& target) { target.match = match; });
}

void chooseField(FilterNode::Group& root, const UUID& rule, FilterField field) {
  editRule(root, rule, [field](FilterCondition& condition) {
    condition.field = field;
    const auto offered = filteroperator::available(filterfield::kind(field));
    // front() needs a non-empty list, so each kind must offer at least one operator.
    if (std::find(offered.begin(), offered.end(), condition.op) == offered.end()) condition.op = offered.front();
    if (filterfield::kind(field) == filterfield::Kind::boolean) condition.value.clear();
  });
}

void chooseOperator(FilterNode::Group& root, const UUID& rule, FilterOperator op) {
  editRule(root, rule, [op](FilterCondition& condition) { condition.op = op; });
}

void setValue(FilterNode::Group& root, const UUID& rule, const std::string& value) {
  editRule(root, rule, [&value](FilterCondition& condition) { condition.value = value; });
}

// With one child, depth 0 gives false and depth 1 gives true.
bool canRemoveChild(int depth, std::size_t childCount) { return depth > 0 || childCount >= 2; }

// With a limit of 4, a group at depth 2 may nest one at depth 3, which may nest none. appendGroup
// does not check this itself, so the caller has to ask first.
bool canNestGroup(int depth) { return depth < maximumDepth - 1; }

std::vector<FieldSection> fieldSections() {
  std::vector<FieldSection> sections;
  for (FilterField field : filterfield::allCases) {
    const std::string name(filterfield::group(field));
    auto section = std::find_if(sections.begin(), sections.end(),
                                [&](const FieldSection& candidate) { return candidate.name == name; });
    // insert can move the vector's storage, so the iterator is taken from its result.
    if (section == sections.end()) section = sections.insert(sections.end(), FieldSection{name, {}});
    section->fields.push_back(field);
  }
  return sections;
}

std::string placeholder(FilterField field, FilterOperator op) {
  // Tested before the field, because these operators take a number of days: sentDate with
  // inLastDays shows "days", not a date.
  if (op == FilterOperator::inLastDays || op == FilterOperator::notInLastDays) return "days";
  switch (field) {
    case FilterField::flag: return "\\Seen";
    case FilterField::header: return "X-Spam-Flag: YES";
    case FilterField::sentDate:
    case FilterField::ingestedDate:
    case FilterField::expiryDate: return "2025-03-03";
    case FilterField::size: return "10MB";
    case FilterField::attachmentCount: return "0";
    default: return "value";
  }
}

}  // namespace vb::smartfoldertree

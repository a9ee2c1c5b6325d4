#pragma once
// The edits the smart-folder editor makes to a filter tree, free of widgets. A tree is
// edited in place through the ids its groups and rules keep: every edit names the node it
// changes, so the editor's rows need no positions of their own. An id that is not in the
// tree changes nothing.
#include <span>
#include <string>
#include <vector>

#include "VellumboxApp/Model/OrganisationModel.h"

namespace vb::smartfoldertree {

// The nesting limit the editor hands down: groups at depths 0 to maximumDepth − 1.
inline constexpr int maximumDepth = 4;

// Subject contains "", with a new id: incomplete until it has a value.
FilterCondition blankRule();
// A group for a new smart folder: match all, holding one blank rule.
FilterNode::Group blankRoot();
// The group a smart folder's filter is edited as: its own group, or a new "all" group
// holding a filter that is a single rule.
FilterNode::Group rootFor(const FilterNode& filter);
// A new smart folder from a seed: the seed first, then a blank rule.
FilterNode::Group seededRoot(const FilterNode& seed);

// The group or rule with that id, or null.
const FilterNode::Group* findGroup(const FilterNode::Group& root, const UUID& id);
const FilterCondition* findRule(const FilterNode::Group& root, const UUID& id);

// A blank rule at the end of the group.
void appendRule(FilterNode::Group& root, const UUID& group);
// A nested group at the end of the group: "any" inside an "all" group, "all" inside "any"
// or "none", holding one blank rule.
void appendGroup(FilterNode::Group& root, const UUID& group);
// Removes the group's children with that id; an emptied nested group stays.
void removeChild(FilterNode::Group& root, const UUID& group, const UUID& child);
void setMatch(FilterNode::Group& root, const UUID& group, FilterNode::Match match);

// A new field keeps the operator when the field's kind offers it, else takes the kind's
// first; a yes/no field drops the value, every other field keeps it.
void chooseField(FilterNode::Group& root, const UUID& rule, FilterField field);
// Only the operator changes; the value stays even when the operator takes none.
void chooseOperator(FilterNode::Group& root, const UUID& rule, FilterOperator op);
// The value exactly as typed or picked.
void setValue(FilterNode::Group& root, const UUID& rule, const std::string& value);

// Whether a child row of a group at `depth` with `childCount` children may be removed:
// the root always keeps one child.
bool canRemoveChild(int depth, std::size_t childCount);
// Whether a group at `depth` offers to nest another group.
bool canNestGroup(int depth);

// The field menu's sections in the order of their first field.
struct FieldSection {
  std::string name;
  std::vector<FilterField> fields;
};
std::vector<FieldSection> fieldSections();

// The placeholder of a rule's value field.
std::string placeholder(FilterField field, FilterOperator op);

}  // namespace vb::smartfoldertree

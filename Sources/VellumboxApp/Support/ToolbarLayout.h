#pragma once
// The arrangement of an archive window's toolbar, as a list of item identifiers: the
// window's own ten items, fixed and flexible spaces, the separator that stands where the
// sidebar column ends and the list separator between the message list and the reading
// pane. `enforce` puts a list the user arranged back into the window's order of groups,
// changing nothing when it already is; the toolbar calls it whenever its items change.
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vb::toolbarlayout {

inline constexpr std::string_view archiveItem = "archive";
inline constexpr std::string_view sortItem = "view";
inline constexpr std::string_view searchItem = "search";
inline constexpr std::string_view space = "space";
inline constexpr std::string_view flexibleSpace = "flexibleSpace";
// The separator at the end of the sidebar column: items before it share the sidebar's width.
inline constexpr std::string_view sidebarSeparator = "sidebar.splitViewSeparator-0";
// "ch.brackenfield.vellumbox.listSeparator"
const std::string& listSeparator();

// The identifiers of the window's own items, in the order the window declares them.
const std::vector<std::string>& ownItems();
bool isOwnItem(std::string_view identifier);
// Any identifier ending in "splitViewSeparator-0".
bool isSplitViewSeparator(std::string_view identifier);

// The items a new toolbar shows before `enforce` arranges them.
std::vector<std::string> defaultItems();

// Rearranges `items`: a flexible space first; right after the split-view separator
// "archive", a flexible space, "view" and (with a three-column split view) the list
// separator; the search field last with a flexible space before it, unless one of the
// window's own items follows it; a space or separator before "import", "rendering" and
// "erase". Without a split-view separator only the leading flexible space is added; without
// "archive" and "view" nothing after that.
void enforce(std::vector<std::string>& items, bool hasSplitView);

// A line in the "toolbar" log category.
void note(const std::string& message);

}  // namespace vb::toolbarlayout

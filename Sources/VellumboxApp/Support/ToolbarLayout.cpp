/*
 * Keeps a list of toolbar item identifiers in the order the window needs. The work is done by
 * enforce, which edits the list in place: a flexible space goes first, then the archive and sort
 * items are gathered into a run right after the split-view separator. The helpers searchLast and
 * groupSpaces run before the run is compared and again after it has moved, since moving it can
 * change what precedes the search field or a group.
 */
#include "VellumboxApp/Support/ToolbarLayout.h"

#include <algorithm>

#include "Foundation/Log.h"
#include "VellumboxApp/Support/Branding.h"

namespace vb::toolbarlayout {

namespace {

using Items = std::vector<std::string>;

// Gives -1 for an absent identifier; the result is signed so that callers can test for that.
std::ptrdiff_t indexOf(const Items& items, std::string_view identifier) {
  const auto found = std::find(items.begin(), items.end(), identifier);
  return found == items.end() ? -1 : found - items.begin();
}

bool has(const Items& items, std::string_view identifier) { return indexOf(items, identifier) >= 0; }

std::ptrdiff_t splitViewSeparatorIndex(const Items& items) {
  const auto found = std::find_if(items.begin(), items.end(), [](const std::string& id) { return isSplitViewSeparator(id); });
  return found == items.end() ? -1 : found - items.begin();
}

void insertAt(Items& items, std::ptrdiff_t index, std::string_view identifier) {
  items.insert(items.begin() + index, std::string(identifier));
}

// The search field moves to the end, after a flexible space, unless one of the window's own
// items follows it.
void searchLast(Items& items) {
  const std::ptrdiff_t search = indexOf(items, searchItem);
  if (search < 0) return;
  if (std::any_of(items.begin() + search + 1, items.end(), [](const std::string& id) { return isOwnItem(id); })) return;
  // Only spaces, separators or foreign items can follow here. A list ending in search, space
  // becomes space, search, and the step below makes it space, flexible space, search.
  if (search + 1 != static_cast<std::ptrdiff_t>(items.size())) {
    items.erase(items.begin() + search);
    items.emplace_back(searchItem);
  }
  if (items.size() >= 2 && items[items.size() - 2] != flexibleSpace)
    insertAt(items, static_cast<std::ptrdiff_t>(items.size()) - 1, flexibleSpace);
}

// "import", "rendering" and "erase" each begin a group: a space or separator before them.
void groupSpaces(Items& items) {
  for (const std::string_view grouped : {std::string_view("import"), std::string_view("rendering"), std::string_view("erase")}) {
    const std::ptrdiff_t index = indexOf(items, grouped);
    // Skips an absent item (-1) and one that stands first (0), which has nothing before it to be
    // parted from.
    if (index <= 0) continue;
    // This reference points into items and is invalid once insertAt has run, so it must not be
    // read after that.
    const std::string& before = items[static_cast<std::size_t>(index) - 1];
    if (before == space || before == flexibleSpace || before == listSeparator() || isSplitViewSeparator(before)) continue;
    insertAt(items, index, space);
  }
}

}  // namespace

const std::string& listSeparator() {
  static const std::string identifier = std::string(Branding::bundleIdentifier) + ".listSeparator";
  return identifier;
}

const std::vector<std::string>& ownItems() {
  static const std::vector<std::string> items{"archive", "view",      "sync",    "import", "export",
                                              "rendering", "headers", "save", "erase",  "search"};
  return items;
}

bool isOwnItem(std::string_view identifier) {
  const std::vector<std::string>& own = ownItems();
  return std::find(own.begin(), own.end(), identifier) != own.end();
}

// Compares only the ending, so whatever precedes the suffix is accepted.
bool isSplitViewSeparator(std::string_view identifier) {
  constexpr std::string_view suffix = "splitViewSeparator-0";
  return identifier.size() >= suffix.size() && identifier.substr(identifier.size() - suffix.size()) == suffix;
}

// Has no leading flexible space; enforce adds it.
std::vector<std::string> defaultItems() {
  std::vector<std::string> items{std::string(sidebarSeparator)};
  items.insert(items.end(), ownItems().begin(), ownItems().end());
  return items;
}

void enforce(std::vector<std::string>& items, bool hasSplitView) {
  if (items.empty() || items.front() != flexibleSpace) insertAt(items, 0, flexibleSpace);
  if (splitViewSeparatorIndex(items) < 0) return;

  // The run as it should read. With both items and a split view it is archive, flexible space,
  // sort, list separator; with the sort item alone and no split view, just that item.
  Items wanted;
  if (has(items, archiveItem)) wanted.emplace_back(archiveItem);
  if (has(items, sortItem)) {
    if (has(items, archiveItem)) wanted.emplace_back(flexibleSpace);
    wanted.emplace_back(sortItem);
  }
  if (wanted.empty()) return;
  if (hasSplitView) wanted.push_back(listSeparator());

  searchLast(items);
  groupSpaces(items);

  // Worked out only now because the two calls above can shift positions. With the separator at 1
  // and four wanted entries, items 2 to 5 are compared; end is capped at the list's size, so a
  // shorter tail compares unequal instead of being read past its end.
  const std::size_t after = static_cast<std::size_t>(splitViewSeparatorIndex(items)) + 1;
  const std::size_t end = std::min(after + wanted.size(), items.size());
  if (Items(items.begin() + static_cast<std::ptrdiff_t>(after), items.begin() + static_cast<std::ptrdiff_t>(end)) == wanted)
    return;

  // Take the run out wherever it stands (with the flexible space between "archive" and
  // "view") and put it back right after the split-view separator.
  const Items read = items;
  // Going backwards keeps the indexes of read valid in items for entries not yet visited.
  // Neighbours are looked up in the copy, because the sort item is already gone from items when
  // the flexible space before it is reached.
  for (std::size_t i = read.size(); i-- > 0;) {
    const std::string& id = read[i];
    const bool run = id == archiveItem || id == sortItem || id == listSeparator();
    const bool spaceInRun =
        id == flexibleSpace && i >= 1 && i + 1 < read.size() && read[i - 1] == archiveItem && read[i + 1] == sortItem;
    if (run || spaceInRun) items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Looked up afresh, since entries removed from before the separator have moved it.
  const std::ptrdiff_t insertion = splitViewSeparatorIndex(items) + 1;
  items.insert(items.begin() + insertion, wanted.begin(), wanted.end());
  // The run may have stood between the search field or a group and what came before them.
  searchLast(items);
  groupSpaces(items);
}

void note(const std::string& message) { log::info("toolbar", message); }

}  // namespace vb::toolbarlayout

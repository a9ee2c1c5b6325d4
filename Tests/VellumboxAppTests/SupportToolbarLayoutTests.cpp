// The toolbar's arrangement without Qt: what enforce makes of the lists a user can arrange,
// and that a second run changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VellumboxApp/Support/ToolbarLayout.h"

namespace vb {
namespace {

using Items = std::vector<std::string>;

// One table drives both checks. The second run starts from the first run's result, so an expected
// list must also be one that enforce leaves alone.
TEST(ToolbarLayout, KeepsTheGroupsInTheirPlacesAndChangesNothingTheSecondTime) {
  const std::string flex(toolbarlayout::flexibleSpace), space(toolbarlayout::space);
  const std::string sidebar(toolbarlayout::sidebarSeparator), list = toolbarlayout::listSeparator();
  // The table below uses whatever listSeparator returns, so a changed identifier would still pass
  // there. This literal is what pins it.
  EXPECT_EQ(list, "ch.brackenfield.vellumbox.listSeparator");
  struct Case {
    const char* what;
    Items items;
    // Passed on as the second argument of enforce. With false, the expected list has no list
    // separator, and a plain space stands before import instead.
    bool splitView;
    Items expected;
  };
  // In the second case {sidebar, archive, view, import} becomes {flex, sidebar, archive, flex,
  // view, space, import}: one flexible space leads, one parts archive from view, and a space goes
  // before import.
  const Case cases[] = {
      {"the default set", toolbarlayout::defaultItems(), true,
       {flex, sidebar, "archive", flex, "view", list, "sync", space, "import", "export", space, "rendering", "headers",
        "save", space, "erase", flex, "search"}},
      {"no three-column split view: no list separator", {sidebar, "archive", "view", "import"}, false,
       {flex, sidebar, "archive", flex, "view", space, "import"}},
      {"no split-view separator: only the leading space", {"search", "archive", "sync", "view"}, true,
       {flex, "search", "archive", "sync", "view"}},
      {"neither archive nor view: the search field stays", {sidebar, "search", "sync", "import"}, true,
       {flex, sidebar, "search", "sync", "import"}},
      {"archive without view", {sidebar, "sync", "archive"}, true, {flex, sidebar, "archive", list, "sync"}},
      {"the run moved back after the separator, its space with it",
       {flex, sidebar, "sync", "archive", flex, "view", list, "import"}, true,
       {flex, sidebar, "archive", flex, "view", list, "sync", space, "import"}},
      {"a search field followed by an own item stays", {flex, sidebar, "archive", flex, "view", list, "search", "erase"},
       true, {flex, sidebar, "archive", flex, "view", list, "search", space, "erase"}},
      {"a search field followed by spaces only goes last",
       {flex, sidebar, "archive", flex, "view", list, "search", space}, true,
       {flex, sidebar, "archive", flex, "view", list, space, flex, "search"}},
      {"a last search field gains a flexible space", {flex, sidebar, "archive", flex, "view", list, "save", "search"},
       true, {flex, sidebar, "archive", flex, "view", list, "save", flex, "search"}},
      {"import after a separator or as the first item gains nothing", {"import", sidebar, "archive", flex, "view", list},
       true, {flex, "import", sidebar, "archive", flex, "view", list}},
  };
  for (const Case& example : cases) {
    SCOPED_TRACE(example.what);
    // A copy, because enforce edits the list in place and the table is const.
    Items items = example.items;
    toolbarlayout::enforce(items, example.splitView);
    EXPECT_EQ(items, example.expected);
    // A rule that inserted a space without looking for the one already there would add another
    // here.
    toolbarlayout::enforce(items, example.splitView);
    EXPECT_EQ(items, example.expected);
  }
}

}  // namespace
}  // namespace vb

/*
 * Checks the filter model by itself, without a catalog: the names of fields and operators, trees
 * of rules and groups, and their JSON form. Trees are built in memory, then pruned, described, or
 * written and read back, and compared by value including their ids. The last tests cover the
 * search query and the smart folder that carry such a tree, down to how their counts are shown.
 * Much of what is fixed here is stored text, so a changed spelling would make saved folders
 * unreadable.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "ArchiveStore/Catalog/SmartFolder.h"
#include "ArchiveStore/Search/FilterNode.h"
#include "ArchiveStore/Search/SearchQuery.h"

using namespace vb;

namespace {

using F = FilterField;
using O = FilterOperator;

// The random id is part of equality. Tests that expect equal trees must reuse a node or read it
// back from JSON, not build it a second time.
FilterNode rule(F field, O op, std::string value) { return FilterCondition{UUID::random(), field, op, std::move(value)}; }

// Returns the message of a DecodingError, or "read" when the JSON was accepted. An exception of
// another type passes through and fails the test.
std::string decodingFailure(const std::string& json) {
  try {
    FilterNode::fromJSON(json);
  } catch (const DecodingError& e) {
    return e.debugDescription;
  }
  return "read";
}

}  // namespace

TEST(FilterVocabulary, TablesAndOperatorsPerKind) {
  // Fixed counts, so adding or removing a field or an operator has to be confirmed here.
  EXPECT_EQ(filterfield::allCases.size(), 27u);
  EXPECT_EQ(filteroperator::allCases.size(), 17u);
  // The way there and back also catches two cases that share one raw text, since that text can
  // lead back to just one of them.
  for (FilterField f : filterfield::allCases) EXPECT_EQ(filterFieldFromRaw(rawValue(f)), f);
  for (FilterOperator o : filteroperator::allCases) EXPECT_EQ(filterOperatorFromRaw(rawValue(o)), o);
  EXPECT_EQ(filterFieldFromRaw("Subject"), std::nullopt);
  EXPECT_EQ(filterfield::label(F::attachmentCount), "Number of attachments");
  EXPECT_EQ(filterfield::group(F::expiryDate), "Compliance");
  EXPECT_EQ(filterfield::kind(F::size), filterfield::Kind::size);
  EXPECT_EQ(filterfield::kind(F::header), filterfield::Kind::text);

  // Collects each group once, in the order in which its first field appears. The order of allCases
  // therefore decides the order of the sections.
  std::vector<std::string_view> sections;
  for (FilterField f : filterfield::allCases)
    if (std::find(sections.begin(), sections.end(), filterfield::group(f)) == sections.end())
      sections.push_back(filterfield::group(f));
  EXPECT_EQ(sections, (std::vector<std::string_view>{"Content", "People", "Location", "Attachments", "Message",
                                                    "Compliance"}));

  int withoutValue = 0;
  for (FilterOperator o : filteroperator::allCases) withoutValue += filteroperator::needsValue(o) ? 0 : 1;
  EXPECT_EQ(withoutValue, 4);
  // Copies the operators into a vector so that two lists can be compared by content and order.
  auto offered = [](filterfield::Kind k) {
    auto span = filteroperator::available(k);
    return std::vector<FilterOperator>(span.begin(), span.end());
  };
  // The first entry is checked by itself because the order of the offered operators matters as
  // well as the set.
  EXPECT_EQ(offered(filterfield::Kind::date).front(), O::after);
  EXPECT_EQ(offered(filterfield::Kind::number), offered(filterfield::Kind::size));
  EXPECT_EQ(offered(filterfield::Kind::boolean), (std::vector<O>{O::isTrue, O::isFalse}));
  EXPECT_EQ(offered(filterfield::Kind::text).size(), 8u);
}

TEST(FilterNode, PruningKeepsIdsAndDropsOnlyBlankRulesAndEmptyGroups) {
  FilterNode blank = rule(F::subject, O::contains, " \t\xC2\xA0");  // space, tab, no-break space
  FilterNode padded = rule(F::subject, O::contains, "  invoice  ");
  // A line feed counts as a value, unlike the spaces and the tab above, so this rule is complete
  // and pruning would keep it.
  FilterNode lineBreak = rule(F::subject, O::contains, "\n");
  // Complete despite its empty value, because isTrue needs none.
  FilterNode valueless = rule(F::hasAttachment, O::isTrue, "");
  EXPECT_TRUE(blank.rule()->isIncomplete());
  EXPECT_FALSE(lineBreak.rule()->isIncomplete());
  EXPECT_FALSE(valueless.rule()->isIncomplete());

  // Five children for five outcomes: a full rule, a blank one, a group that becomes empty once its
  // blank rule is gone, a group empty from the start, and a group that stays.
  FilterNode root = FilterNode::allOf({padded, blank, FilterNode::anyOf({blank}), FilterNode::noneOf({}),
                                       FilterNode::noneOf({valueless})});
  // Blank rules count too: padded, blank, the blank inside anyOf and valueless make 4. A rule has
  // depth 0 and each group adds one, so the root with its inner groups has depth 2.
  EXPECT_EQ(root.ruleCount(), 4);
  EXPECT_EQ(root.depth(), 2);
  std::optional<FilterNode> pruned = root.pruned();
  ASSERT_TRUE(pruned);
  EXPECT_EQ(pruned->id(), root.id());
  // The anyOf group goes although it had a child, so children are pruned before a group is judged
  // empty.
  ASSERT_EQ(pruned->group()->children.size(), 2u);
  EXPECT_EQ(pruned->group()->children[0], padded);  // blanks kept, not trimmed
  EXPECT_EQ(pruned->group()->children[1].group()->match, FilterNode::Match::none);
  // With nothing left the result is nullopt and not an empty group, so callers can tell that there
  // is no filter.
  EXPECT_EQ(FilterNode::allOf({blank, FilterNode::anyOf({})}).pruned(), std::nullopt);
  EXPECT_EQ(blank.depth(), 0);
  EXPECT_EQ(FilterNode::allOf({FilterNode::allOf({})}).depth(), 2);
}

TEST(FilterNode, Descriptions) {
  FilterNode subject = rule(F::subject, O::contains, "invoice");
  struct Case {
    FilterNode node;
    std::string text;
  };
  // Brackets appear around two or more children, around none at all, and after "not". A single
  // child of allOf stands bare. Operators without a value drop the stored one, as with "ignored",
  // while an empty value leaves a space at the end.
  const Case cases[] = {
      {subject, "Subject contains invoice"},
      {rule(F::hasAttachment, O::isTrue, "ignored"), "Has attachment is true"},
      {rule(F::sentDate, O::inLastDays, "30"), "Date sent is in the last 30"},
      {rule(F::subject, O::contains, ""), "Subject contains "},
      {FilterNode::allOf({subject, FilterNode::anyOf({rule(F::tag, O::isEqual, "urgent"),
                                                      rule(F::hasAttachment, O::isTrue, "")})}),
       "(Subject contains invoice and (Tag is urgent or Has attachment is true))"},
      {FilterNode::allOf({subject}), "Subject contains invoice"},
      {FilterNode::noneOf({rule(F::subject, O::contains, "x")}), "not (Subject contains x)"},
      {FilterNode::allOf({}), "()"},
      {FilterNode::noneOf({}), "not ()"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.node.described(), c.text);
}

TEST(FilterNode, JSONRoundTripKeepsIdsAndEquality) {
  // The literal is split before the e, which would otherwise be read as another hex digit of \x9F.
  FilterNode tree = FilterNode::allOf({rule(F::subject, O::contains, "Gr\xC3\xBC\xC3\x9F" "e \"quoted\""),
                                       FilterNode::noneOf({rule(F::flag, O::isEqual, "")}), FilterNode::anyOf({})});
  const std::string json = tree.toJSON();
  // Fixes the stored shape: the kind of node as key, "_0" around its content, and id before match.
  EXPECT_NE(json.find("\"group\":{\"_0\":{\"id\":\"" + tree.id().uuidString() + "\",\"match\":\"all\""),
            std::string::npos);
  EXPECT_NE(json.find("\"field\":\"subject\",\"op\":\"contains\""), std::string::npos);
  FilterNode back = FilterNode::fromJSON(json);
  EXPECT_EQ(back, tree);
  // Equal trees must hash alike, or the set below would keep both.
  EXPECT_EQ(std::hash<FilterNode>{}(back), std::hash<FilterNode>{}(tree));
  EXPECT_NE(FilterNode::allOf({rule(F::subject, O::contains, "a")}),
            FilterNode::allOf({rule(F::subject, O::contains, "a")}));  // new ids
  std::unordered_set<FilterNode> set{tree, back};
  EXPECT_EQ(set.size(), 1u);
  // Lower-case ids are accepted on reading and written in upper case again.
  std::string lower = R"({"rule":{"_0":{"id":"0a1b2c3d-0000-4000-8000-00000000abcd","field":"cc","op":"isNot","value":"x"},"extra":1},"other":2})";
  EXPECT_EQ(FilterNode::fromJSON(lower).id().uuidString(), "0A1B2C3D-0000-4000-8000-00000000ABCD");
}

TEST(FilterNode, JSONReadingFailures) {
  // A valid id shared by the samples, so that a sample is refused for its own flaw and not for its
  // id.
  const std::string id = "\"id\":\"0A1B2C3D-0000-4000-8000-00000000ABCD\"";
  const std::string ruleBody = "{" + id + R"(,"field":"subject","op":"contains","value":"x"})";
  // Having no known key and having both give the same message, since exactly one of rule and group
  // must be there.
  EXPECT_EQ(decodingFailure("{}"), "Invalid number of keys found, expected one.");
  EXPECT_EQ(decodingFailure(R"({"rule":{"_0":)" + ruleBody + R"(},"group":{"_0":{}}})"),
            "Invalid number of keys found, expected one.");
  // One flaw per sample: a bad id, an operator in the wrong case, a missing value, a number as
  // value, "0" for "_0", an unknown match, an object for the children, and text that breaks off.
  // The wording of the error is left open; being refused is what counts.
  for (const std::string& bad : std::vector<std::string>{
           R"({"rule":{"_0":{"id":"x","field":"subject","op":"contains","value":"x"}}})",
           R"({"rule":{"_0":{)" + id + R"(,"field":"subject","op":"Contains","value":"x"}}})",
           R"({"rule":{"_0":{)" + id + R"(,"field":"subject","op":"contains"}}})",
           R"({"rule":{"_0":{)" + id + R"(,"field":"subject","op":"contains","value":5}}})",
           R"({"rule":{"0":{}}})",
           R"({"group":{"_0":{)" + id + R"(,"match":"every","children":[]}}})",
           R"({"group":{"_0":{)" + id + R"(,"match":"all","children":{}}}})",
           std::string("{\"rule\""),
       })
    EXPECT_NE(decodingFailure(bad), "read") << bad;
}

TEST(FilterNode, DeeplyNestedJSONIsRefusedWithoutExhaustingTheStack) {
  const std::string open = R"({"group":{"_0":{"id":"0A1B2C3D-0000-4000-8000-00000000ABCD","match":"all","children":[)";
  // Builds the given number of groups inside each other, the innermost without children, so the
  // depth equals levels. Each "]}}}" closes the children, "_0", "group" and the outer object.
  auto nested = [&](int levels) {
    std::string json;
    for (int i = 0; i < levels; ++i) json += open;
    for (int i = 0; i < levels; ++i) json += "]}}}";
    return json;
  };
  // The limit itself can still be read; one level more is refused with a message that speaks of
  // the depth.
  EXPECT_EQ(FilterNode::fromJSON(nested(FilterNode::maximumDepth)).depth(), FilterNode::maximumDepth);
  EXPECT_NE(decodingFailure(nested(FilterNode::maximumDepth + 1)).find("levels deep"), std::string::npos);
  // Far beyond the limit the reader must still answer with a DecodingError. Recursion without a
  // bound could use up the stack here and end the whole test run.
  EXPECT_NE(decodingFailure(nested(100000)), "read");
}

TEST(SearchQueryModel, EmptinessSortsAndCounts) {
  SearchQuery q;
  EXPECT_TRUE(q.isEmpty());
  // None of these settings makes a query count as filled, not even the digest. They are set
  // together, so a single one that counted would fail the check after the reset.
  q.digest = "abc";
  q.includeErased = true;
  q.sort = SearchQuery::Sort::subject;
  q.limit = 5;
  q.offset = 10;
  q.recordInJournal = false;
  q.onLegalHold = false;
  EXPECT_FALSE(q.isEmpty());  // onLegalHold false is still a set field
  q.onLegalHold.reset();
  EXPECT_TRUE(q.isEmpty());
  // A filter whose rules are all blank leaves the query empty, just as if there were no filter.
  q.filter = FilterNode::allOf({rule(F::subject, O::contains, " ")});
  EXPECT_TRUE(q.isEmpty());
  q.filter = FilterNode::allOf({rule(F::subject, O::contains, "x")});
  EXPECT_FALSE(q.isEmpty());

  EXPECT_EQ(searchSortFromRaw("relevance"), SearchQuery::Sort::relevance);
  EXPECT_EQ(searchSortFromRaw("Relevance"), std::nullopt);
  EXPECT_EQ(label(SearchQuery::Sort::attachmentCount), "Most attachments");
  for (SearchQuery::Sort s : SearchQuery::allSorts) EXPECT_EQ(searchSortFromRaw(rawValue(s)), s);

  SearchResult r;
  r.totalMatches = 1234;
  EXPECT_EQ(r.displayCount("en_US"), "1,234");
  r.countIsExact = false;
  EXPECT_EQ(r.displayCount("en_US"), "1,234+");
  // The plus depends on countIsExact alone, so an inexact zero shows it too.
  r.totalMatches = 0;
  EXPECT_EQ(r.displayCount("en_US"), "0+");
  r.totalMatches = 50000;
  // Swiss German groups digits with U+2019. The literal is split so that the zeros are not read as
  // part of \x99.
  EXPECT_EQ(r.displayCount("de_CH"), "50\xE2\x80\x99" "000+");
  // A smart folder's count keeps plain digits where the search's total is grouped.
  SmartFolderCount folderCount;
  folderCount.count = 50000;
  // isExact has not been set yet, so the plus shows that a new count starts out as inexact.
  EXPECT_EQ(folderCount.label(), "50000+");
  folderCount.count = 1234;
  folderCount.isExact = true;
  EXPECT_EQ(folderCount.label(), "1234");
}

TEST(SmartFolder, JSONFormQueryAndSummary) {
  // The fractions .125 and .5 are exact in binary, so the dates can be compared for equality after
  // the trip through JSON.
  SmartFolder folder = SmartFolder::makeNew(3, Date{1700000000.125});
  EXPECT_EQ(folder.id.size(), 36u);
  EXPECT_EQ(folder.icon, "gearshape.2");
  EXPECT_EQ(SmartFolder::icons.size(), 15u);
  // A new folder starts with one subject rule whose value is still empty, hence the space at the
  // end.
  EXPECT_EQ(folder.summary(), "Subject contains ");
  folder.name = "Invoices";
  folder.sort = SearchQuery::Sort::subject;
  folder.updatedAt = Date{1700000001.5};
  // Reuses the folder's first rule, id included, and adds a second blank one. Two children bring
  // the brackets, and the summary shows blank rules instead of pruning them.
  folder.filter = FilterNode::allOf({folder.filter.group()->children[0], rule(F::from, O::contains, "")});
  EXPECT_EQ(folder.summary(), "(Subject contains  and From address contains )");

  const std::string json = folder.toJSON(JSONDateForm::secondsSince1970);
  EXPECT_NE(json.find("\"sort\":\"subject\""), std::string::npos);
  EXPECT_EQ(SmartFolder::fromJSON(json, JSONDateForm::secondsSince1970), folder);
  // Folders read back are the same set members; one changed field is another.
  std::unordered_set<SmartFolder> folders{folder, SmartFolder::fromJSON(json, JSONDateForm::secondsSince1970)};
  SmartFolder moved = folder;
  moved.position = 4;
  folders.insert(moved);
  EXPECT_EQ(folders.size(), 2u);

  SearchQuery q = folder.query(50, 100);
  // Starts from a default query, so the comparison also shows that the folder changes no field
  // beyond these four.
  SearchQuery expected;
  expected.filter = folder.filter;
  expected.sort = SearchQuery::Sort::subject;
  expected.limit = 50;
  expected.offset = 100;
  EXPECT_EQ(q, expected);

  // Changes the first match in a copy of the JSON. The text to replace must occur in it: otherwise
  // replace throws std::out_of_range, which does not pass for the expected DecodingError.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string changed = json;
    changed.replace(changed.find(from), from.size(), to);
    return changed;
  };
  EXPECT_THROW(SmartFolder::fromJSON(replaced("\"sort\":\"subject\"", "\"sort\":\"newest\""),
                                     JSONDateForm::secondsSince1970),
               DecodingError);
  // Renaming the key leaves updatedAt missing, which is an error, while the unknown key added
  // below is ignored.
  EXPECT_THROW(SmartFolder::fromJSON(replaced("\"updatedAt\"", "\"updated\""), JSONDateForm::secondsSince1970),
               DecodingError);
  EXPECT_EQ(SmartFolder::fromJSON(replaced("\"name\"", "\"extra\":1,\"name\""), JSONDateForm::secondsSince1970),
            folder);
}

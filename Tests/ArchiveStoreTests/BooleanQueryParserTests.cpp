/*
 * Checks the query parser in two steps: needsTree, which decides from the text whether a tree is
 * called for, and parse, which builds the tree. Trees are compared through their one-line reading,
 * so a whole structure fits in one table row, and the input is streamed into the failure message
 * to name the broken row. Two further tests cover what that reading can't show: the ids of the
 * rules and the nesting limit, past which parse throws a SearchError.
 */
#include <gtest/gtest.h>

#include "ArchiveStore/Search/BooleanQueryParser.h"
#include "ArchiveStore/Search/SearchError.h"

using namespace vb;

namespace {

// The tree as its one-line reading, "-" for no tree.
std::string parsed(const std::string& text) {
  // An empty optional is an ordinary outcome here, as for "or" or "()"; a SearchError is not
  // caught and passes through to the test.
  std::optional<FilterNode> tree = BooleanQueryParser::parse(text);
  return tree ? tree->described() : "-";
}

}  // namespace

TEST(BooleanQueryParser, HandOff) {
  struct Case {
    const char* text;
    bool needsTree;
  };
  // Spacing and quotes decide: "! a" with a blank is an operator, "!foo" is not; "or" inside
  // quotes or before a colon is plain text. Brackets ask for a tree even inside quotes.
  const Case cases[] = {
      {"a or b", true},          {"a ODER b", true},       {"a || b", true},         {"nicht a", true},
      {"! a", true},             {"x (y)", true},          {"x \"(y)\"", true},      {"flag:red", true},
      {"Kopfzeile:x", true},     {"a and b", false},       {"a && b", false},        {"cc:bob", false},
      {"x -from:spam.com", false}, {"\"a or b\"", false},  {"+foo !foo", false},     {"or:x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(BooleanQueryParser::needsTree(c.text), c.needsTree) << c.text;
}

TEST(BooleanQueryParser, Trees) {
  struct Case {
    const char* text;
    const char* tree;
  };
  // Neighbouring free words form one rule, so "a b or c" reads as (a b) or (c), and "a from:bob b"
  // gathers a and b behind the field rule. Broken input gives a shorter tree instead of an error:
  // "(a b" is closed at the end, while "a ) b" and "a or or b" keep just what stood before the
  // fault.
  const Case cases[] = {
      {"a or b", "(Any text contains a or Any text contains b)"},
      {"a b or c", "(Any text contains a b or Any text contains c)"},
      {"from:bob and not subject:invoice", "(From address contains bob and not (Subject contains invoice))"},
      {"not (a or b)", "not ((Any text contains a or Any text contains b))"},
      {"(from:sales or from:bob) not subject:newsletter has:attachment",
       "((From address contains sales or From address contains bob) and not (Subject contains newsletter) and "
       "Has attachment is true)"},
      {"a from:bob b", "(From address contains bob and Any text contains a b)"},
      {"(a b", "Any text contains a b"},
      {"a ) b", "Any text contains a"},
      {"a () b", "Any text contains a"},
      {"flag:red", "Flag contains red"},
      {"(cc:bob)", "Cc contains bob"},
      {"(x) -from:spam.com", "(Any text contains x and not (From address contains spam.com))"},
      {"(x) -spam", "(Any text contains x and not (Any text contains spam))"},
      {"(x) -\"two words\"", "(Any text contains x and not (Any text contains \"two words\"))"},
      {"(a \"b c\" d", "(Any text contains a and Any text contains \"b c\" and Any text contains d)"},
      {"sha:ABCDEF or x", "(Digest (SHA-256) begins with abcdef or Any text contains x)"},
      {"year:2023 or year:+2024", "(Date sent is after 2023 or Date sent is after 2024)"},
      {"is:gel\xC3\xB6scht or is:held", "(Erased is true or Legal hold is true)"},
      {"dom\xC3\xA4ne:example.org or konto:Work", "(Sender domain contains example.org or Account contains Work)"},
      {"am:2024-03-05 or neuer:7 or typ:pdf", "(Date sent is on 2024-03-05 or Date sent is in the last 7 or "
                                              "Attachment type contains pdf)"},
      {"header:\"X-Spam-Flag: YES\"", "Header contains X-Spam-Flag: YES"},
      {"subject:\"(urgent)\" or x", "(Subject contains \"(urgent)\" or Any text contains x)"},
      {"(\"a or b\")", "Any text contains (\"a or b\")"},
      {"not ) x", "(not (Any text contains )) and Any text contains x)"},
      {"not or", "not (Any text contains or)"},
      {"or", "-"},
      {"not", "-"},
      {"()", "-"},
      {"or a", "-"},
      {"and a", "Any text contains a"},
      {"a or or b", "Any text contains a"},
      {"a or", "Any text contains a"},
      {"text:\"two words\" or inhalt:x", "(Any text contains \"two words\" or Any text contains x)"},
  };
  for (const Case& c : cases) EXPECT_EQ(parsed(c.text), c.tree) << c.text;
}

TEST(BooleanQueryParser, RulesCarryFreshIdsAndAreReturnedPruned) {
  std::optional<FilterNode> a = BooleanQueryParser::parse("x or y");
  std::optional<FilterNode> b = BooleanQueryParser::parse("x or y");
  ASSERT_TRUE(a && b);
  // Both texts are the same, so the trees can differ only in their ids.
  EXPECT_NE(*a, *b);
  EXPECT_NE(a->group()->children[0].id(), a->group()->children[1].id());
  EXPECT_EQ(parsed("\"\" or \" \""), "-");  // quotes alone leave only blank rules
}

TEST(BooleanQueryParser, NestingIsBounded) {
  // The "or b" stands outside the brackets, so however deep the "a" sits, the expected tree is
  // that of "a or b".
  auto brackets = [](int levels) { return std::string(levels, '(') + "a" + std::string(levels, ')') + " or b"; };
  auto nots = [](int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += "not ";
    return text + "a";
  };
  // The limit itself is still accepted; one level more, in the loop below, is refused for brackets
  // and for "not" alike.
  EXPECT_EQ(parsed(brackets(SearchLimits::maximumNesting)), "(Any text contains a or Any text contains b)");
  EXPECT_NE(parsed(nots(SearchLimits::maximumNesting)), "-");
  for (const std::string& deep : {brackets(SearchLimits::maximumNesting + 1), nots(SearchLimits::maximumNesting + 1)}) {
    try {
      BooleanQueryParser::parse(deep);
      ADD_FAILURE() << "accepted " << deep.size() << " bytes";
    } catch (const SearchError& e) {
      EXPECT_EQ(e.kind(), SearchError::Kind::nestedTooDeeply);
    }
  }
  // Unclosed brackets alone are tolerated, as "(a b" shows, so it is the depth that has to raise
  // the error here.
  EXPECT_THROW(BooleanQueryParser::parse(std::string(100000, '(')), SearchError);
}

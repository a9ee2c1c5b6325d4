#include <gtest/gtest.h>

#include <string>

#include "MailCore/HTMLPattern.h"

using namespace vb;

namespace {

// The matched texts, joined by "|".
std::string matchedTexts(const HTMLPattern& pattern, std::string_view text) {
  std::string out;
  for (const HTMLPattern::Match& m : pattern.matches(text)) {
    if (!out.empty()) out += "|";
    out += std::string(text.substr(m.begin, m.end - m.begin));
  }
  return out;
}

}  // namespace

TEST(HTMLPattern, OptionsDecideCaseAndLineBreaks) {
  struct Case {
    const char* source;
    unsigned options;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"<b>", HTMLPattern::ignoringCase, "<B> <b>", "<B>|<b>"},
      {"<b>", HTMLPattern::none, "<B> <b>", "<b>"},
      {"<i>.*</i>", HTMLPattern::none, "<i>a\nb</i>", ""},
      {"<i>.*</i>", HTMLPattern::dotMatchesLineBreaks, "<i>a\nb</i>", "<i>a\nb</i>"},
      // Unicode properties: \w takes a letter outside ASCII.
      {"\\w+", HTMLPattern::none, "gr\xC3\xBC\xC3\x9F", "gr\xC3\xBC\xC3\x9F"},
      // Invalid UTF-8 does not stop the matches around it.
      {"x", HTMLPattern::none, "x\xFF\xFEx", "x|x"},
  };
  for (const Case& c : cases) EXPECT_EQ(matchedTexts(HTMLPattern(c.source, c.options), c.text), c.expected) << c.source;
}

TEST(HTMLPattern, GroupsAreByteRangesAndAbsentWhenUnused) {
  HTMLPattern pattern(R"((a)|(b))", HTMLPattern::none);
  auto match = pattern.find("xxb", 0);
  ASSERT_TRUE(match);
  EXPECT_EQ(match->begin, 2u);
  EXPECT_EQ(match->end, 3u);
  ASSERT_EQ(match->groups.size(), 2u);
  EXPECT_FALSE(match->groups[0]);
  EXPECT_EQ(match->groups[1], std::make_pair(std::size_t{2}, std::size_t{3}));
  EXPECT_FALSE(pattern.find("xxb", 3));
  EXPECT_FALSE(pattern.find("xxb", 4));  // past the end
}

TEST(HTMLPattern, EmptyMatchesEndTheWalkAndReplacementsKeepTheRest) {
  HTMLPattern empty("x*", HTMLPattern::none);
  EXPECT_EQ(empty.matches("ab").size(), 3u);
  HTMLPattern tag("<img[^>]*>");
  EXPECT_EQ(tag.replacing("a<IMG src=x>b<img>c", "[picture]"), "a[picture]b[picture]c");
  EXPECT_EQ(tag.replacing("<img alt=1>", [](const HTMLPattern::Match& m) { return std::to_string(m.end); }), "11");
}

TEST(HTMLPattern, FailuresFindNothingAndLeaveTheTextAlone) {
  HTMLPattern broken("(unclosed");
  EXPECT_FALSE(broken.find("(unclosed"));
  EXPECT_EQ(broken.replacing("(unclosed", "-"), "(unclosed");
  // Catastrophic backtracking runs into the match limit instead of stalling.
  HTMLPattern nested("^(a+)+$", HTMLPattern::none);
  const std::string hostile = std::string(40, 'a') + "!";
  EXPECT_FALSE(nested.find(hostile));
  EXPECT_EQ(nested.replacing(hostile, "-"), hostile);
}

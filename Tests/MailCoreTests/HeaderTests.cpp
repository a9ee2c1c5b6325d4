#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MailCore/Header.h"

using namespace vb;

namespace {
std::vector<std::pair<std::string, std::string>> pairs(const HeaderSet& set) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const HeaderField& f : set.fields()) out.emplace_back(f.name, f.rawValue);
  return out;
}
using Pairs = std::vector<std::pair<std::string, std::string>>;
}  // namespace

TEST(Header, SplitLines) {
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"", {}},
      {"a\nb", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"a\r\r\nb", {"a\r", "b"}},  // one CR only
      {"a\rb\n", {"a\rb"}},        // a CR inside a line stays
      {"\r", {""}},                // a lone trailing CR gives one empty last line
      {"a\nb\r", {"a", "b"}},
      {"\n", {""}},
  };
  for (const auto& [input, expected] : cases) {
    std::vector<std::string> lines;
    for (ByteView line : splitLines(input)) lines.emplace_back(line);
    EXPECT_EQ(lines, expected) << input;
  }
}

TEST(Header, ParsesFieldsFromAnyBytes) {
  const std::pair<std::string, Pairs> cases[] = {
      {"", {}},
      {"Subject:", {{"Subject", ""}}},
      {"Subject: Hello", {{"Subject", " Hello"}}},
      {"Subject:x", {{"Subject", "x"}}},
      {"Subject: a\r\n b\r\n\tc", {{"Subject", " a b\tc"}}},
      {"no colon here", {{"X-Invalid-Header", "no colon here"}}},
      {": value", {{"X-Invalid-Header", ": value"}}},
      {"\x0B: value", {{"X-Invalid-Header", "\x0B: value"}}},
      {" lost\r\nA: 1", {{"A", " 1"}}},
      {"junk\r\n more", {{"X-Invalid-Header", "junk more"}}},
      {"A: 1\r\n\r\nB: 2", {{"A", " 1"}, {"B", " 2"}}},
      {"A: 1\nB: 2\n", {{"A", " 1"}, {"B", " 2"}}},
      {"A: x\ry\r\n", {{"A", " x\ry"}}},
      {"Foo Bar: x", {{"Foo Bar", " x"}}},
      {"Subject : x", {{"Subject", " x"}}},
      {"A: b: c", {{"A", " b: c"}}},
      {"A: caf\xE9", {{"A", " café"}}},                       // Windows-1252 fallback
      {"A: \x80 \x81", {{"A", " € \u0081"}}},                  // undefined 1252 bytes keep their code points
      {"A: caf\xC3\xA9", {{"A", " café"}}},                    // UTF-8 first
      {"\xC3\xBC: v", {{"\u00C3\u00BC", " v"}}},               // names byte for code point
      {"\xA0Name\x85: v", {{"Name", " v"}}},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(pairs(HeaderSet::parse(input)), expected) << input;
}

// A header of more fields than are kept keeps its first ones in order and counts the rest;
// a value longer than a field keeps is cut before a character it would split, and counted.
TEST(Header, KeepsTheFirstFieldsAndCountsWhatItDoesNotListWhole) {
  const std::string block = "A: 1\r\nB: 2\r\n more\r\nC: 3\r\nD: 4\r\n";
  struct Case {
    std::size_t maxListed;
    std::size_t refusedAt;  // the field whose cost is refused
    Pairs kept;
    std::size_t unlisted;
  };
  const Case cases[] = {
      {10, 10, {{"A", " 1"}, {"B", " 2 more"}, {"C", " 3"}, {"D", " 4"}}, 0},
      {2, 10, {{"A", " 1"}, {"B", " 2 more"}}, 2},
      {10, 1, {{"A", " 1"}}, 3},
  };
  for (const Case& c : cases) {
    std::size_t offered = 0;
    const HeaderSet set = HeaderSet::parse(block, c.maxListed, [&](std::uint64_t) { return offered++ < c.refusedAt; });
    EXPECT_EQ(pairs(set), c.kept);
    EXPECT_EQ(set.unlistedFields(), c.unlisted);
  }

  // Two-byte characters past the bound: the value ends with a whole one, still UTF-8.
  std::string subject = "Subject: ";
  while (subject.size() < HeaderSet::maxValueBytes + 100) subject += "\xC3\xA9";
  const HeaderSet cut = HeaderSet::parse(subject + "\r\nTo: a@example.org\r\n");
  ASSERT_EQ(cut.size(), 2u);
  const std::string& value = cut.fields()[0].rawValue;
  EXPECT_LE(value.size(), HeaderSet::maxValueBytes);
  EXPECT_GT(value.size(), HeaderSet::maxValueBytes - 2);
  EXPECT_EQ(value.substr(value.size() - 2), "\xC3\xA9");
  EXPECT_EQ(cut["to"], " a@example.org");
  EXPECT_EQ(cut.unlistedFields(), 1u);
}

TEST(Header, LookupIgnoresCaseAndKeepsOrder) {
  const HeaderSet set = HeaderSet::parse(
      "Received: one\r\nSubject: =?UTF-8?Q?Gr=C3=BC=C3=9Fe?= \r\nreceived: two\r\nX-\xC3\x9C: wide\r\n");
  for (const char* name : {"Received", "RECEIVED", "received"}) {
    EXPECT_EQ(set[name], " one");
    EXPECT_EQ(set.first(name)->rawValue, " one");
    const auto all = set.all(name);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1], HeaderField("received", " two"));
  }
  EXPECT_EQ(set["missing"], std::nullopt);
  EXPECT_EQ(set.first("missing"), std::nullopt);
  EXPECT_TRUE(set.all("missing").empty());
  EXPECT_EQ(set.decoded("subject"), "Grüße");
  EXPECT_EQ(set.first("subject")->decodedValue(), "Grüße");
  EXPECT_EQ(set.decoded("missing"), std::nullopt);
  // Non-ASCII names are compared with the full Unicode lower-case mapping.
  EXPECT_EQ(set["x-\xC3\xA3\xC2\x9C"], " wide");

  HeaderSet built({HeaderField("A", " 1")});
  built.append(HeaderField("a", " 2"));
  EXPECT_EQ(built.all("A").size(), 2u);
  EXPECT_EQ(built["A"], " 1");
}

TEST(Header, Serialization) {
  EXPECT_EQ(HeaderSet::parse("").serialized(), "");
  EXPECT_EQ(HeaderSet::parse("Subject: Hello").serialized(), "Subject: Hello\r\n");
  EXPECT_EQ(HeaderSet::parse("Subject:x").serialized(), "Subject:x\r\n");
  EXPECT_EQ(HeaderSet::parse("Subject: a\n b\nbad line\n").serialized(),
            "Subject: a b\r\nX-Invalid-Header:bad line\r\n");
  // Serialising and re-parsing keeps the fields.
  const HeaderSet set = HeaderSet::parse("A: 1\r\nB:  two \r\nC:\r\n");
  EXPECT_EQ(pairs(HeaderSet::parse(set.serialized())), pairs(set));
}

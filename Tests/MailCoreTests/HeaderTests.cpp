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

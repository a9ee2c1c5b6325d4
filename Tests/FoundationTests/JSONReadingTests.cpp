/*
 * Feeds hand-built JSON texts to jsonread::parse and compares either the dumped result or the
 * kind, path and description of the DecodingError it throws. Small helpers build texts that sit
 * exactly on a cap or one past it, so both sides of each default limit are tried. The later test
 * parses one long list under a heap cap twice, whole and streamed through a StreamedMember, and
 * then checks how failures inside the list are placed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Foundation/JSONReading.h"

namespace vb {
namespace {

// Opening brackets followed by as many closing ones, so nested(2) is "[[]]"; the innermost list is
// empty and counts as a level itself.
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

std::string repeated(std::string_view unit, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += unit;
  return out;
}

// Keys are numbered and therefore distinct: objectWithKeys(2) gives {"k0":0,"k1":1}. The comma is
// left out only before the first key.
std::string objectWithKeys(std::size_t count) {
  std::string text = "{";
  for (std::size_t i = 0; i < count; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
  return text + "}";
}

TEST(JSONReading, BoundedParseKeepsOrderAndTheLastOfRepeatedKeys) {
  const auto ordered = jsonread::parse(R"({"b":1,"a":[true,null,"x"],"b":{"c":2.5},"d":-3})");
  // The repeated "b" keeps the place of its first appearance but takes the value of its last.
  EXPECT_EQ(ordered.dump(), R"({"b":{"c":2.5},"a":[true,null,"x"],"d":-3})");
  // nlohmann::json sorts its keys, so here "a" comes first although the text begins with "b"; the
  // last value still wins.
  const auto sorted = jsonread::parse<nlohmann::json>(R"({"b":1,"a":[],"b":2})");
  EXPECT_EQ(sorted.dump(), R"({"a":[],"b":2})");
  EXPECT_EQ(jsonread::parse(R"("text")").dump(), R"("text")");
  EXPECT_EQ(jsonread::parse(nested(64)).dump(), nested(64));
  EXPECT_EQ(jsonread::parse(objectWithKeys(1000)).size(), 1000u);
}

TEST(JSONReading, RefusesWhatLiesPastItsCapsNamingWhere) {
  struct Case {
    std::string text;
    jsonread::Limits limits;
    std::string codingPath;
    std::string description;
  };
  // Each text goes just past one cap. With maxDepth 3 the outer object, "a" and the list "b" use
  // up the levels, so [2] at a.b[1] is the fourth. Three times "a" breaks maxKeys 2, so repeated
  // keys are counted as they come. {"a":"12345678"} is 16 bytes against 15. An empty description
  // marks text that is not valid JSON.
  const Case cases[] = {
      {nested(65), {}, repeated("[0]", 64), "The data nests deeper than 64 levels."},
      {R"({"a":{"b":[1,[2]]}})", {.maxDepth = 3}, "a.b[1]", "The data nests deeper than 3 levels."},
      {objectWithKeys(1001), {}, "", "An object holds more than 1000 keys."},
      {R"([{"x":{"a":1,"a":2,"a":3}}])", {.maxKeys = 2}, "[0].x", "An object holds more than 2 keys."},
      {R"({"a":"12345678"})", {.maxBytes = 15}, "", "The data is larger than 15 bytes."},
      // Empty lists cost a block each, however short their text.
      {"[[],[],[],[]]", {.maxHeapBytes = 200}, "[2]", "The data builds values of more than 200 bytes."},
      {"[\"" + std::string(40, 'x') + "\"]", {.maxHeapBytes = 40}, "[0]",
       "The data builds values of more than 40 bytes."},
      {"", {}, "", ""},
      {"{} {}", {}, "", ""},
      {"[1,]", {}, "", ""},
      {"\"\xC3\"", {}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    try {
      jsonread::parse(c.text, c.limits);
      ADD_FAILURE() << "accepted";
    } catch (const DecodingError& e) {
      EXPECT_EQ(e.kind, DecodingError::Kind::dataCorrupted);
      if (c.description.empty()) {
        // rfind with position 0 tests for a prefix; what follows it is the parser's own wording
        // and is not pinned.
        EXPECT_EQ(e.debugDescription.rfind("The given data was not valid JSON: ", 0), 0u) << e.debugDescription;
        continue;
      }
      EXPECT_EQ(e.debugDescription, c.description);
      EXPECT_EQ(e.codingPath, c.codingPath);
    }
  }
}

// A list read element by element costs one element at a time: the heap cap that the whole
// list would pass holds for each element alone. Elements come in order with their places;
// the rest of the object is built; a failure of the taker or a cap inside an element names
// the element, and the member given twice is refused.
TEST(JSONReading, AStreamedListIsHandedOverElementByElement) {
  std::string text = R"({"head":1,"list":[)";
  for (int i = 0; i < 1000; ++i) text += (i ? "," : "") + std::string(R"({"n":)") + std::to_string(i) + "}";
  text += R"(],"tail":"x"})";
  const jsonread::Limits limits{.maxHeapBytes = 4096};
  // Without a streamed member the whole list counts against the 4096 bytes, which proves the cap
  // is small enough for the streamed parse below to mean something.
  EXPECT_THROW(jsonread::parse(text, limits), DecodingError);
  std::vector<std::int64_t> taken;
  const jsonread::StreamedMember counting{"list", [&](jsonread::json&& element, std::size_t index) {
                                            // Before the push, taken holds exactly the elements
                                            // seen so far, so a skipped, repeated or reordered
                                            // index fails at once.
                                            EXPECT_EQ(index, taken.size());
                                            taken.push_back(element.at("n").get<std::int64_t>());
                                          }};
  const auto rest = jsonread::parse(text, limits, counting);
  // The streamed member stays in the result as an empty list in its old place between its
  // neighbours.
  EXPECT_EQ(rest.dump(), R"({"head":1,"list":[],"tail":"x"})");
  ASSERT_EQ(taken.size(), 1000u);
  EXPECT_EQ(taken.back(), 999);

  struct Case {
    std::string text;
    std::string codingPath;
    std::string description;
  };
  const Case cases[] = {
      {R"({"list":[{"n":1},{"n":"two"}]})", "list[1].n", "refused by the taker"},
      {R"({"list":[{"n":1}],"list":[]})", "list", "The key is given twice."},
      {R"({"list":[{"n":1},{"n":2,"s":")" + std::string(5000, 'x') + R"("}]})", "list[1].s",
       "The data builds values of more than 4096 bytes."},
  };
  // This taker throws for a non-number and builds the path itself; the first case checks that
  // parse passes the path and text on unchanged, giving list[1].n.
  const jsonread::StreamedMember refusing{"list", [](jsonread::json&& element, std::size_t index) {
                                            if (!element.at("n").is_number())
                                              jsonread::fail(DecodingError::Kind::typeMismatch,
                                                             jsonread::path(jsonread::path("list", index), "n"),
                                                             "refused by the taker");
                                          }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    try {
      jsonread::parse(c.text, limits, refusing);
      ADD_FAILURE() << "accepted";
    } catch (const DecodingError& e) {
      EXPECT_EQ(e.codingPath, c.codingPath);
      EXPECT_EQ(e.debugDescription, c.description);
    }
  }
}

}  // namespace
}  // namespace vb

#include <gtest/gtest.h>

#include <string>

#include "Foundation/JSONReading.h"

namespace vb {
namespace {

std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

std::string repeated(std::string_view unit, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += unit;
  return out;
}

std::string objectWithKeys(std::size_t count) {
  std::string text = "{";
  for (std::size_t i = 0; i < count; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
  return text + "}";
}

TEST(JSONReading, BoundedParseKeepsOrderAndTheLastOfRepeatedKeys) {
  const auto ordered = jsonread::parse(R"({"b":1,"a":[true,null,"x"],"b":{"c":2.5},"d":-3})");
  EXPECT_EQ(ordered.dump(), R"({"b":{"c":2.5},"a":[true,null,"x"],"d":-3})");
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
        EXPECT_EQ(e.debugDescription.rfind("The given data was not valid JSON: ", 0), 0u) << e.debugDescription;
        continue;
      }
      EXPECT_EQ(e.debugDescription, c.description);
      EXPECT_EQ(e.codingPath, c.codingPath);
    }
  }
}

}  // namespace
}  // namespace vb

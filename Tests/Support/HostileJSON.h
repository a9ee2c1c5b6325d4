#pragma once
// Stored JSON made hostile: a valid text with one member added that nests too deep, or
// with more keys than any stored form holds. A reader that takes the valid text must
// refuse these with its own error, not overflow the stack or take quadratic time.
#include <cstddef>
#include <string>
#include <string_view>

namespace vb::testing {

// The text with `member` ("\"key\":value") added as the first member of its top object.
inline std::string withExtraMember(std::string_view validObject, std::string_view member) {
  std::string text(validObject);
  const std::size_t open = text.find('{');
  text.insert(open + 1, std::string(member) + ",");
  return text;
}

// Nested arrays 30,000 deep, the shape that overflowed the stack.
inline std::string withDeepMember(std::string_view validObject) {
  return withExtraMember(validObject, "\"unknown\":" + std::string(30000, '[') + std::string(30000, ']'));
}

// 2,000 extra keys, twice the cap of any stored form.
inline std::string withManyKeys(std::string_view validObject) {
  std::string members;
  for (int i = 0; i < 2000; ++i) members += (i ? ",\"x" : "\"x") + std::to_string(i) + "\":0";
  return withExtraMember(validObject, members);
}

}  // namespace vb::testing

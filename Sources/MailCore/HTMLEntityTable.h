#pragma once
// The named character references of HTML, generated into HTMLEntityTable.cpp.
#include <array>
#include <string_view>

namespace vb::HTMLText {

struct NamedReference {
  std::string_view name;  // without "&", with its ";" where the name has one
  std::string_view text;  // UTF-8
};

// Sorted by name, byte by byte.
extern const std::array<NamedReference, 2231> namedReferences;

}  // namespace vb::HTMLText

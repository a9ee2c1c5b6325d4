#pragma once
// A tag rule: every newly stored message its filter matches receives its tag, applied on
// behalf of "rule". Rules live in the catalog's tag_rule table as JSON and are journalled
// with their whole definition on every save, so a rebuilt catalog gets them back.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ArchiveStore/Search/FilterNode.h"
#include "Foundation/Date.h"

namespace vb {

struct TagRule {
  std::string id;
  std::string name;
  FilterNode filter = FilterNode::allOf({});
  std::string tag;
  std::string colour;
  bool enabled = true;
  std::int64_t position = 0;
  Date createdAt;
  Date updatedAt;

  // One compact object with the keys id, name, filter, tag, colour, enabled, position,
  // createdAt and updatedAt (seconds since 1970). Throws DecodingError when a text is not
  // valid UTF-8.
  std::string toJSON() const;
  // All nine keys are required and must have their type; unknown keys are ignored. Throws
  // DecodingError.
  static TagRule fromJSON(std::string_view json);

  friend bool operator==(const TagRule&, const TagRule&) = default;
};

}  // namespace vb

template <>
struct std::hash<vb::TagRule> {
  std::size_t operator()(const vb::TagRule& rule) const noexcept;
};

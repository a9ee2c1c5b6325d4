#pragma once
// The JSON form of filter trees as nlohmann values, for the .cpp files that embed a tree
// in a larger stored value (smart folders, tag rules). Not for headers.
#include <string>

#include "ArchiveStore/Search/FilterNode.h"
#include "Foundation/JSONReading.h"

namespace vb::filterjson {

jsonread::json encode(const FilterNode& node);
// Reads the node at codingPath (used in error descriptions). Throws DecodingError as
// FilterNode::fromJSON describes.
FilterNode decode(const jsonread::json& value, const std::string& codingPath);

}  // namespace vb::filterjson

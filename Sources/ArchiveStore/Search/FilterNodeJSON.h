#pragma once
// The JSON form of filter trees as nlohmann values, for the .cpp files that embed a tree
// in a larger stored value (smart folders, tag rules). Not for headers.
#include <string>
#include <string_view>

#include "ArchiveStore/Search/FilterNode.h"
#include "Foundation/JSONReading.h"

namespace vb::filterjson {

jsonread::json encode(const FilterNode& node);
// Reads the node at codingPath (used in error descriptions). Throws DecodingError as
// FilterNode::fromJSON describes.
FilterNode decode(const jsonread::json& value, const std::string& codingPath);
// The compact text of a stored value that holds a tree. Throws DecodingError, naming
// `what`, when one of its texts is not valid UTF-8.
std::string compactText(const jsonread::json& value, std::string_view what);

}  // namespace vb::filterjson

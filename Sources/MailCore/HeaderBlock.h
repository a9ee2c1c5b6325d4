#pragma once
// One field of a header block read without parsing the block into a header set: a part
// only counted needs its type, a list of millions of addresses its true count, and the
// header may be many thousands of lines long.
#include <optional>
#include <string_view>

#include "Foundation/Bytes.h"

namespace vb {

// The raw value of the first field named `lowercaseName` in a header block, continuations
// joined on, read as HeaderSet::parse reads it but whole, however long (a set keeps a
// field's first maxValueBytes), and without keeping the other fields.
std::optional<Bytes> firstFieldValue(ByteView header, std::string_view lowercaseName);

}  // namespace vb

#pragma once
// Small byte and text helpers the storage formats share.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Foundation/Bytes.h"

namespace vb::storage_text {

// Lines at LF, a CR before the LF dropped; a last line without LF counts (less a final
// CR); a final LF makes no empty last line.
std::vector<ByteView> splitLines(ByteView bytes);
// At the first CR LF CR LF, else the first LF LF; the separator belongs to neither.
std::optional<std::pair<ByteView, ByteView>> splitHeaderAndBody(ByteView bytes);
// Each byte read as the code point of the same value, as UTF-8.
std::string latin1ToUTF8(ByteView bytes);

}  // namespace vb::storage_text

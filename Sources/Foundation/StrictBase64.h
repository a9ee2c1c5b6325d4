#pragma once
// Standard Base64 with padding and without line breaks, as keys, signatures and
// time-stamp tokens are kept as text. Decoding is strict: no white space, padding
// required, no bits after the end.
#include <optional>

#include "Foundation/Bytes.h"

namespace vb::strictbase64 {

std::string encode(ByteView bytes);
std::optional<Bytes> decode(std::string_view text);

}  // namespace vb::strictbase64

#pragma once
// Bytes that decode as no text, shown as hexadecimal: one two-digit lower-case entry per
// byte ("00", "0a", "ff"), in order.
#include <string>
#include <vector>

#include "Foundation/Bytes.h"

namespace vb {

std::vector<std::string> hexByteTexts(ByteView bytes);

}  // namespace vb

#pragma once
// Numbers as the previews read them from calendar and table text: the whole text must be
// one floating-point literal in the C form, independent of the process locale.
#include <optional>
#include <string_view>

namespace vb {

// An optional sign, then decimal digits with an optional point and exponent, a
// hexadecimal form ("0x1.8p3"), or "inf", "infinity", "nan" in any letter case. Leading
// white space, anything left over and values outside the range of a double read as nothing.
std::optional<double> parseFloatLiteral(std::string_view text);

}  // namespace vb

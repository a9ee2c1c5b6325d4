#pragma once
// File names in the order a file manager lists them: letter case ignored, runs of digits
// compared as numbers ("file2" before "file10"), by the rules of the user's locale.
#include <string_view>

namespace vb {

// Negative, zero or positive as `a` sorts before, with or after `b`.
int compareFileNames(std::string_view a, std::string_view b);

}  // namespace vb

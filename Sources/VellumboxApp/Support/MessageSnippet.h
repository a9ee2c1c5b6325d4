#pragma once
// A message's snippet as the list shows it.
#include <cstddef>
#include <string>
#include <string_view>

namespace vb {

// The snippet on one line: white space collapsed, quoted lines and the signature left out,
// at most `limit` characters.
std::string oneLineSnippet(std::string_view text, std::size_t limit);

}  // namespace vb

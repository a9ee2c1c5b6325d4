#pragma once
// The "\/" form of a solidus that some stored JSON texts use (the form their other
// readers and writers expect), applied to a compact dump.
#include <string>
#include <string_view>

namespace vb {

// Every "/" of the text preceded by a backslash. Only for JSON text whose structure holds
// no "/" (a dump without blanks), where every one stands inside a string.
std::string escapingSolidus(std::string_view compactJSON);

}  // namespace vb

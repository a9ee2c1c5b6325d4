#pragma once
// Progress phrases of the engine's compliance jobs ("Re-hashing pack files — 00000003.pack")
// in the interface language: a known title before the first " — " is translated, the
// details after it are kept as they are.
#include <string>
#include <string_view>

namespace vb::ProgressPhrase {

inline constexpr std::string_view separator = " \u2014 ";
std::string localised(std::string_view phrase);

}  // namespace vb::ProgressPhrase

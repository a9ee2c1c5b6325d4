#pragma once
// What a failed command says: one line in the user's words. A full disk is "No space left
// on device" whichever layer met it; SQL text and the engine's internal names never reach
// the terminal.
#include <exception>
#include <string>

namespace vb::cli {

inline constexpr const char* noSpaceText = "No space left on device";

std::string errorLine(const std::exception& error);

}  // namespace vb::cli

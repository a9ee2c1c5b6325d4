#pragma once
// What a failure says to whoever reads a terminal or a log: one line in the user's words.
// A full disk is "No space left on device" whichever layer met it; SQL text, the catalog's
// schema and the engine's internal names are never part of it.
#include <exception>
#include <string>

namespace vb {

inline constexpr const char* noSpaceText = "No space left on device";

std::string errorLine(const std::exception& error);
// Whether the failure was a full disk (or quota), whichever layer met it.
bool isNoSpaceError(const std::exception& error);

}  // namespace vb

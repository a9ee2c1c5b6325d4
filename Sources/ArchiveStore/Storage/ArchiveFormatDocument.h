#pragma once
// The plain-text description of the archive format that every writable archive carries
// as "FORMAT.md", so that it can be understood without this program.

#include <optional>
#include <string>
#include <string_view>

namespace vb::ArchiveFormatDocument {

inline constexpr std::string_view filename = "FORMAT.md";

// The Markdown text of FORMAT.md (UTF-8). Built into the program, so always present.
std::optional<std::string> text();

}  // namespace vb::ArchiveFormatDocument

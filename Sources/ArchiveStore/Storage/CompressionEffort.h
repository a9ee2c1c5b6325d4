#pragma once
// The archive-wide compression setting, stored in the manifest as its raw text.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "Foundation/LocalizedMessage.h"

namespace vb {

enum class CompressionEffort { fast, balanced, smallest };

namespace compression_effort {
inline constexpr std::array allCases{CompressionEffort::fast, CompressionEffort::balanced,
                              CompressionEffort::smallest};
}

// "fast", "balanced", "smallest".
std::string_view rawValue(CompressionEffort effort);
std::optional<CompressionEffort> compressionEffortFromRaw(std::string_view raw);
// The title shown for the setting, without arguments.
LocalizedMessage message(CompressionEffort effort);
std::string label(CompressionEffort effort);
LocalizedMessage explanation(CompressionEffort effort);

}  // namespace vb

#pragma once
// The patterns exported .eml and PDF files are named by: the presets the export sheet offers,
// the name a message would get, and what a pattern can tell apart.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ArchiveStore/Catalog/CatalogRows.h"

namespace vb {

enum class ExportNamePreset { date, dateTime, sequence, custom };
inline constexpr std::array allExportNamePresets{ExportNamePreset::date, ExportNamePreset::dateTime,
                                                 ExportNamePreset::sequence, ExportNamePreset::custom};

// The preset's pattern; nothing for custom.
std::optional<std::string_view> exportNamePattern(ExportNamePreset preset);
// The first preset whose pattern is exactly `pattern`; custom for any other.
ExportNamePreset exportNamePresetFor(const std::string& pattern);
// The file name of the sample (or, without one, of a fixed example message) under `pattern`,
// with the extension.
std::string exportExampleName(const std::string& pattern, const std::optional<MessageRow>& sample,
                              const std::string& extension, const std::string& timeZone = {});
// The placeholders a pattern may hold, as written in it ("{subject}", …), each with what it
// stands for in the interface language ("Subject, as received").
std::vector<std::pair<std::string, std::string>> exportNamePlaceholders();
// Whether two different messages always get different names under `pattern`.
bool exportNamesTellMessagesApart(const std::string& pattern);

}  // namespace vb

#pragma once
// JSON read and written inside larger work of this module, for its own .cpp files. The
// JSON forms of the module's types are their own members (toJSON, encode, …); all of
// them are defined in ArchiveStoreJSON.cpp, the one file that includes the JSON library.
#include <optional>
#include <string>
#include <string_view>

namespace vb {

class ComplianceReport;

// The archive ID of an "archive.json" text, read leniently: none when the text is not a
// JSON object or its archiveID is missing or not a string; every other key is ignored.
std::optional<std::string> manifestArchiveID(std::string_view manifestText);

// The "compliance-report.json" of an evidence export: the report with its dates as
// seconds since the reference date, keys sorted, indented by two, with a final newline.
std::string exportedComplianceReportText(const ComplianceReport& report);

}  // namespace vb

#pragma once
// Small values and helpers of the window model that need none of its state: the sheet a
// window shows, the scope of an export, the audit-log filter, the selection kept across a
// reload, the detail text of an export's progress and a path shortened for display.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "VellumboxApp/Support/AuditActionPresentation.h"

namespace vb {

enum class AppSheet {
  newArchive,
  sync,
  importSource,
  exportMessages,  // raw value "export"
  newHold,
  retention,
  policy,
  erasureRequest,
  smartFolder,
  gaps,
  controlReport,
  newTag,
  convert,
  restore,
};
std::string_view rawValue(AppSheet sheet);
// Case-sensitive: "ControlReport" gives nothing.
std::optional<AppSheet> appSheetFromRaw(std::string_view text);

enum class ExportScope { selection, currentView, everything };
std::string_view rawValue(ExportScope scope);
std::optional<ExportScope> exportScopeFromRaw(std::string_view text);

// The audit log's filter: every entry, a category's entries or one action's.
struct AuditFilter {
  struct Everything {
    friend bool operator==(Everything, Everything) = default;
  };
  std::variant<Everything, AuditActionCategory, AuditAction> value;

  bool admits(AuditAction action) const;
  friend bool operator==(const AuditFilter&, const AuditFilter&) = default;
};

// The rows whose id is selected, in the order of `rows`; selected ids without a loaded row
// are left out.
template <class Row, class Id>
std::vector<Row> selectedRows(const std::vector<Row>& rows, const std::set<Id>& selected) {
  std::vector<Row> result;
  for (const Row& row : rows)
    if (selected.count(row.id) != 0) result.push_back(row);
  return result;
}
// After a reload: the selected ids that still have a row.
template <class Row, class Id>
std::set<Id> keptSelection(const std::vector<Row>& rows, const std::set<Id>& selected) {
  std::set<Id> kept;
  for (const Row& row : rows)
    if (selected.count(row.id) != 0) kept.insert(row.id);
  return kept;
}

// "1,234 of 5,000 · 13 msg/s · 2 MB/s · 40 MB"; rates of 0 or less and a byte count below
// 1 leave their parts out.
std::string exportDetail(std::int64_t written, std::int64_t total, std::int64_t bytes, double messagesPerSecond,
                         double bytesPerSecond);

// `path` with the home folder written as "~" ("/home/office/Mail" → "~/Mail"); other paths,
// also "/home/officeshared", unchanged.
std::string displayPath(std::string_view path, std::string_view home);

}  // namespace vb

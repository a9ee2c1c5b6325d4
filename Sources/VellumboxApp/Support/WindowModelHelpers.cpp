/*
 * Turns the window model's enums into stored texts and back, and builds short display texts. The
 * texts sit in arrays that run parallel to the enums: `rawValue` indexes an array by the
 * enumerator's value, and the parsing functions look the text up in the same array.
 */
#include "VellumboxApp/Support/WindowModelHelpers.h"

#include <array>
#include <cmath>

#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"
#include "VellumboxApp/Support/RawValueTable.h"

namespace vb {

namespace {
// One entry per `AppSheet` enumerator in declaration order: `exportMessages` is 3 and finds
// "export". Insert or reorder in both places, or sheets get each other's texts.
constexpr std::array<std::string_view, 14> sheetRawValues{
    "newArchive", "sync",         "importSource", "export",        "newHold", "retention", "policy",
    "erasureRequest", "smartFolder", "gaps",      "controlReport", "newTag",  "convert",   "restore"};
constexpr std::array<std::string_view, 3> scopeRawValues{"selection", "currentView", "everything"};
}  // namespace

std::string_view rawValue(AppSheet sheet) { return sheetRawValues[static_cast<std::size_t>(sheet)]; }
std::optional<AppSheet> appSheetFromRaw(std::string_view text) { return caseForRawValue<AppSheet>(sheetRawValues, text); }
std::string_view rawValue(ExportScope scope) { return scopeRawValues[static_cast<std::size_t>(scope)]; }
std::optional<ExportScope> exportScopeFromRaw(std::string_view text) {
  return caseForRawValue<ExportScope>(scopeRawValues, text);
}

bool AuditFilter::admits(AuditAction action) const {
  if (const auto* wanted = std::get_if<AuditActionCategory>(&value)) return category(action) == *wanted;
  if (const auto* wanted = std::get_if<AuditAction>(&value)) return action == *wanted;
  // Reached when the variant holds `Everything`.
  return true;
}

std::string exportDetail(std::int64_t written, std::int64_t total, std::int64_t bytes, double messagesPerSecond,
                         double bytesPerSecond) {
  FormatterCache& cache = FormatterCache::shared();
  const std::string dot = " \u00B7 ";
  std::string text =
      LocalizedMessage::fill(translated(VB_TRANSLATE("Vellumbox", "%@ of %@")), {cache.count(written), cache.count(total)});
  // A NaN already fails the first test and infinity the second. The cap at 9.0e18 stays below the
  // 64-bit maximum of about 9.22e18, so the cast is defined.
  if (messagesPerSecond > 0 && std::isfinite(messagesPerSecond))
    text += dot + std::to_string(static_cast<long long>(std::round(std::min(messagesPerSecond, 9.0e18)))) + " msg/s";
  if (bytesPerSecond > 0 && std::isfinite(bytesPerSecond))
    text += dot + cache.bytes(static_cast<std::int64_t>(std::min(bytesPerSecond, 9.0e18))) + "/s";
  if (bytes >= 1) text += dot + cache.bytes(bytes);
  return text;
}

std::string displayPath(std::string_view path, std::string_view home) {
  // An empty home would match every absolute path and turn "/etc" into "~/etc".
  if (home.empty() || home == "/") return std::string(path);
  if (path == home) return "~";
  if (path.size() > home.size() && path.substr(0, home.size()) == home && path[home.size()] == '/')
    return "~" + std::string(path.substr(home.size()));
  return std::string(path);
}

}  // namespace vb

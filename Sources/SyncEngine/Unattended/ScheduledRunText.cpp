/*
 * Builds the lines a scheduled run prints, as plain functions without state. Those about an
 * archive name it by its last path component only.
 */
#include "SyncEngine/Unattended/ScheduledRunText.h"

namespace vb::scheduledrun {

namespace {

// A path ending in a separator has an empty filename: "/mail/Office/" is first cut to
// "/mail/Office", then gives "Office".
std::string lastComponent(const std::filesystem::path& archive) {
  std::filesystem::path path = archive;
  if (path.filename().empty()) path = path.parent_path();
  return path.filename().string();
}

}  // namespace

std::string summary(const ScheduledCollection::Outcome& outcome) {
  return std::to_string(outcome.stored) + " new messages" + (outcome.failures.empty() ? "" : ", with failures");
}

std::string readOnly(const std::filesystem::path& archive, StorageAccess storage) {
  return lastComponent(archive) + " is open read-only \u2014 " + readOnlyReason(storage) + "; nothing was collected";
}

std::string handedOver(const std::filesystem::path& archive, const std::optional<std::string>& holder) {
  return lastComponent(archive) + " is open in " + holder.value_or("Vellumbox") + "; handed to it";
}

// The test is case-sensitive and includes the parenthesis, so "Vellumbox" does not match. True
// implies a holder is present, which lets ScheduledStart::run dereference it.
bool heldByCommandLineTool(const std::optional<std::string>& holder) {
  return holder && holder->starts_with("vellumbox (");
}

std::string anotherRunHolds(const std::filesystem::path& archive, const std::string& holder) {
  return lastComponent(archive) + " is in use by " + holder +
         ", most likely another collection of this archive; nothing was collected \u2014 run it again once that "
         "one has finished";
}

// The cast drops fractions: 900 reads "900s", 1.5 reads "1s".
std::string nothingRecorded(double seconds) {
  return "Vellumbox was asked to collect and recorded nothing within " +
         std::to_string(static_cast<long long>(seconds)) + "s";
}

}  // namespace vb::scheduledrun

#pragma once
// The words of a scheduled collection run, one line per case, shared by the command-line
// tool ("vellumbox sync --scheduled") and the application ("--scheduled-sync"), so that a
// timer's log reads the same whichever program the timer starts. Each line is written
// after linePrefix.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "ArchiveStore/Core/ArchiveError.h"
#include "SyncEngine/Unattended/ScheduledCollection.h"

namespace vb::scheduledrun {

inline constexpr std::string_view linePrefix = "scheduled sync: ";

// "<n> new messages", with ", with failures" when an account failed.
std::string summary(const ScheduledCollection::Outcome& outcome);
// The archive opened read-only: why, and that nothing was collected.
std::string readOnly(const std::filesystem::path& archive, StorageAccess storage);
// The run handed to the program that holds the archive (`holder`, or "Vellumbox").
std::string handedOver(const std::filesystem::path& archive, const std::optional<std::string>& holder);
// Whether the archive's holder (ArchiveLock::Holder::description) is the command-line
// tool, which takes no run over: most likely another collection of the archive.
bool heldByCommandLineTool(const std::optional<std::string>& holder);
// The archive held by the command-line tool: what most likely holds it, and that nothing
// was collected.
std::string anotherRunHolds(const std::filesystem::path& archive, const std::string& holder);
inline constexpr const char* runRecorded = "Vellumbox recorded the run";
inline constexpr const char* noArchiveNamed = "no archive was named; nothing was collected";
std::string nothingRecorded(double seconds);

}  // namespace vb::scheduledrun

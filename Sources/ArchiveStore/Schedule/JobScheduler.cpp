/*
 * Collects archives on a schedule through systemd user units, a service and a timer for each
 * archive, driven by systemctl. Installing builds the text of both units, stops the old job,
 * writes the files, reloads systemd, enables the timer and checks that it is active. The unit
 * files on disk are the record of what is scheduled: repair and the hint about other copies read
 * the command line back from the service and compare it with the open archive. Archive IDs pass
 * through unitName() before they become part of a path or a command.
 */
#include "ArchiveStore/Schedule/JobScheduler.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "ArchiveStore/Core/ArchiveStoreJSON.h"
#include "ArchiveStore/Schedule/SystemdUnitText.h"
#include "Foundation/FileIO.h"
#include "Foundation/Log.h"
#include "Foundation/StrictNumber.h"

namespace vb {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t maximumArchiveIDLength = 64;
// A manifest is a few hundred bytes; anything far larger is not one.
constexpr std::uintmax_t maximumManifestBytes = 1 << 20;
constexpr std::uintmax_t maximumUnitBytes = 1 << 20;

// The variable counts only when it holds an absolute path. With XDG_CONFIG_HOME unset or relative
// and HOME at /home/user, ".config" gives /home/user/.config; without HOME the fallback hangs
// under "/".
fs::path environmentFolder(const char* variable, const fs::path& fallbackUnderHome) {
  const char* value = std::getenv(variable);
  if (value && *value == '/') return value;
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : "/") / fallbackUnderHome;
}

// The check for a regular file is needed because a folder that may be entered also passes X_OK.
bool isExecutableFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

std::optional<std::string> readSmallFile(const fs::path& path, std::uintmax_t limit) {
  std::error_code ec;
  // The size is checked before reading, so an oversized file is never loaded. Missing, too large
  // and unreadable files all look the same to the caller.
  const auto size = fs::file_size(path, ec);
  if (ec || size > limit) return std::nullopt;
  try {
    return fileio::readFileIfExists(path);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string trimmedOutput(std::string_view text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// "<key>=<value>" of `systemctl show` output.
std::optional<std::string> shownValue(std::string_view output, std::string_view key) {
  auto v = systemdunit::value(output, key);
  // systemctl prints a property without a value as "key=", which is treated like a missing one.
  if (!v || v->empty()) return std::nullopt;
  return v;
}

// The folder whose mount state decides whether a removable disk is connected.
std::optional<fs::path> removableDiskFolder(const fs::path& path) {
  std::vector<std::string> parts;
  for (const auto& part : path) parts.push_back(part.string());
  // parts[0] is "/" for an absolute path.
  if (parts.size() < 2 || parts[0] != "/") return std::nullopt;
  // /media/user/Disk/archive gives /media/user/Disk and /mnt/backup/archive gives /mnt/backup,
  // while /media/user alone names no disk. The path is judged by its text; links are not followed.
  if (parts.size() >= 4 && parts[1] == "media") return fs::path("/media") / parts[2] / parts[3];
  if (parts.size() >= 5 && parts[1] == "run" && parts[2] == "media")
    return fs::path("/run/media") / parts[3] / parts[4];
  if (parts.size() >= 3 && parts[1] == "mnt") return fs::path("/mnt") / parts[2];
  return std::nullopt;
}

}  // namespace

JobScheduler::Locations JobScheduler::Locations::ofCurrentUser() {
  Locations locations;
  locations.unitFolder = environmentFolder("XDG_CONFIG_HOME", ".config") / "systemd" / "user";
  locations.logFolder = environmentFolder("XDG_STATE_HOME", ".local/state") / "vellumbox";
  return locations;
}

JobScheduler::ProgramPaths JobScheduler::ProgramPaths::ofRunningProgram() {
  ProgramPaths paths;
  std::error_code ec;
  // The link names the binary that is really running, whatever name it was started by.
  const fs::path running = fs::canonical("/proc/self/exe", ec);
  const fs::path folder = ec ? fs::path() : running.parent_path();
  if (!folder.empty() && isExecutableFile(folder / "Vellumbox")) paths.appExecutable = folder / "Vellumbox";
  // The running tool is taken first, then one beside the running program, then the fixed path,
  // which is not checked for existence. The two names differ only in the case of their first
  // letter.
  if (!ec && running.filename() == "vellumbox")
    paths.toolPath = running;
  else if (!folder.empty() && isExecutableFile(folder / "vellumbox"))
    paths.toolPath = folder / "vellumbox";
  else
    paths.toolPath = "/usr/local/bin/vellumbox";
  return paths;
}

JobScheduler::JobScheduler(ProgramRunner& runner, Locations locations, ProgramPaths program)
    : runner_(runner), locations_(std::move(locations)), program_(std::move(program)) {}

// The ID becomes part of file names, unit text and systemctl arguments, so anything but 1 to 64
// ASCII letters, digits and hyphens throws. A slash, for instance, would lead out of the unit
// folder.
std::string JobScheduler::unitName(const std::string& archiveID) {
  bool valid = !archiveID.empty() && archiveID.size() <= maximumArchiveIDLength;
  for (char c : archiveID)
    valid = valid && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-');
  if (!valid) throw ScheduleError::invalidArchiveID(archiveID);
  return std::string(applicationIdentifier) + ".sync." + archiveID;
}

fs::path JobScheduler::serviceURL(const std::string& archiveID) const {
  return locations_.unitFolder / (unitName(archiveID) + ".service");
}

fs::path JobScheduler::timerURL(const std::string& archiveID) const {
  return locations_.unitFolder / (unitName(archiveID) + ".timer");
}

// archivePath() reads these command lines back by taking the last argument that is not an option.
// A new form must keep the archive path in that position, or installed jobs are no longer
// recognised.
std::vector<std::string> JobScheduler::program(const fs::path& archiveURL) const {
  if (program_.appExecutable) return {program_.appExecutable->string(), "--scheduled-sync", archiveURL.string()};
  return {program_.toolPath.string(), "sync", archiveURL.string(), "--scheduled"};
}

std::string JobScheduler::onCalendar(const SyncSchedule& schedule) {
  if (schedule.minute < 0 || schedule.minute > 59)
    throw ScheduleError::invalidSchedule("the minute " + std::to_string(schedule.minute) + " is not 0 to 59");
  char time[16];
  // The hour plays no part in an hourly schedule and is not checked; minute 5 gives "*-*-*
  // *:05:00".
  if (schedule.interval == SyncSchedule::Interval::hourly) {
    std::snprintf(time, sizeof time, "*:%02d:00", schedule.minute);
    return std::string("*-*-* ") + time;
  }
  if (schedule.hour < 0 || schedule.hour > 23)
    throw ScheduleError::invalidSchedule("the hour " + std::to_string(schedule.hour) + " is not 0 to 23");
  std::snprintf(time, sizeof time, "%02d:%02d:00", schedule.hour, schedule.minute);
  if (schedule.interval == SyncSchedule::Interval::daily) return std::string("*-*-* ") + time;
  // Both 0 and 1 mean Sunday and 7 is Saturday; a number outside 0 to 7 falls back to Monday.
  // Weekday 2 at 9:30 gives "Mon *-*-* 09:30:00".
  static constexpr std::array<const char*, 8> days{"Sun", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  const char* day = schedule.weekday >= 0 && schedule.weekday <= 7 ? days[static_cast<std::size_t>(schedule.weekday)]
                                                                    : "Mon";
  return std::string(day) + " *-*-* " + time;
}

// Shorter than the pause between runs: 3300 seconds for an hourly schedule, 43200 for a daily or
// weekly one.
std::int64_t JobScheduler::timeLimitSeconds(const SyncSchedule& schedule) {
  return schedule.interval == SyncSchedule::Interval::hourly ? 55 * 60 : 12 * 3600;
}

// Only builds the text of the two units and touches neither disk nor systemd. A bad ID, minute or
// hour therefore throws while an earlier job is still in place.
JobScheduler::JobDefinition JobScheduler::jobDefinition(const std::string& archiveID, const fs::path& archiveURL,
                                                        const SyncSchedule& schedule) const {
  const std::string name = unitName(archiveID);
  const std::string log = systemdunit::escapedPath(logURL().string());
  const std::string header = "# Written by Vellumbox for the collection schedule of archive " + archiveID +
                             ".\n# Change the schedule in Vellumbox; edits here are replaced.\n";
  JobDefinition job;
  job.service = header;
  job.service += "[Unit]\n";
  job.service += "Description=Vellumbox scheduled collection of archive " + archiveID + "\n";
  job.service += "\n[Service]\n";
  // A oneshot service counts as starting until its process exits, which is why the start timeout
  // below limits the whole run.
  job.service += "Type=oneshot\n";
  job.service += "ExecStart=" + systemdunit::commandLine(program(archiveURL)) + "\n";
  job.service += "StandardInput=null\n";
  job.service += "StandardOutput=append:" + log + "\n";
  job.service += "StandardError=append:" + log + "\n";
  // Collection in the background gives way to whatever the user is doing.
  job.service += "Nice=10\n";
  job.service += "IOSchedulingClass=idle\n";
  // A run that hangs would hold every later one of the archive back: it is stopped (and
  // records itself as stopped) at its time limit, and the next run resumes where it was.
  job.service += "TimeoutStartSec=" + std::to_string(timeLimitSeconds(schedule)) + "\n";

  job.timer = header;
  job.timer += "[Unit]\n";
  job.timer += "Description=Vellumbox collection schedule of archive " + archiveID + "\n";
  job.timer += "\n[Timer]\n";
  job.timer += "OnCalendar=" + onCalendar(schedule) + "\n";
  // A time missed while the computer was off or asleep runs once when it is back.
  job.timer += "Persistent=true\n";
  job.timer += "Unit=" + name + ".service\n";
  // Enabling the timer links it to this target, so that it comes back whenever the user's systemd
  // instance starts.
  job.timer += "\n[Install]\n";
  job.timer += "WantedBy=timers.target\n";
  return job;
}

// Puts --user in front, so that commands reach the user's own systemd instance and not the
// system's.
ProgramResult JobScheduler::systemctl(std::vector<std::string> arguments) const {
  arguments.insert(arguments.begin(), "--user");
  return runner_.run(locations_.systemctl, arguments);
}

fs::path JobScheduler::install(const std::string& archiveID, const fs::path& archiveURL,
                               const SyncSchedule& schedule) {
  return writeAndLoad(jobDefinition(archiveID, archiveURL, schedule), archiveID);
}

fs::path JobScheduler::writeAndLoad(const JobDefinition& job, const std::string& archiveID) {
  const std::string timer = unitName(archiveID) + ".timer";
  fs::create_directories(locations_.unitFolder);
  // Stops the old timer and any run in progress but leaves the files, which are replaced below.
  // remove() swallows its errors, so a failure here does not prevent the new job from being
  // written.
  remove(archiveID, false);
  std::error_code ignored;
  fs::create_directories(locations_.logFolder, ignored);
  fileio::writeFileAtomically(serviceURL(archiveID), job.service);
  fileio::writeFileAtomically(timerURL(archiveID), job.timer);

  // systemd keeps the unit text it has loaded, so the reload must follow both writes and come
  // before the timer is enabled.
  systemctl({"daemon-reload"});
  ProgramResult started = systemctl({"enable", "--now", timer});
  // One more attempt from a clean state: the timer is disabled, the units are read again and the
  // timer is enabled anew.
  if (started.status != 0) {
    systemctl({"disable", "--now", timer});
    systemctl({"daemon-reload"});
    started = systemctl({"enable", "--now", timer});
  }
  // The timer being active decides, not the exit code of enable. If it is not, the output of the
  // last attempt goes into the error and the written files stay where they are.
  if (!status(archiveID).loaded) throw ScheduleError::jobNotLoaded(trimmedOutput(started.output));
  return timerURL(archiveID);
}

// An ID that unitName() refuses gives an empty status instead of an exception. Installed means the
// timer file exists, loaded means the timer is active, and the last exit status stays unset until
// the service has exited once.
JobScheduler::Status JobScheduler::status(const std::string& archiveID) {
  Status result;
  std::string name;
  try {
    name = unitName(archiveID);
    result.timerPath = timerURL(archiveID);
  } catch (const ScheduleError&) {
    return result;
  }
  std::error_code ec;
  result.installed = fs::exists(result.timerPath, ec);
  if (!result.installed) return result;
  result.loaded = systemctl({"is-active", "--quiet", name + ".timer"}).status == 0;

  const ProgramResult shown = systemctl(
      {"show", "--property=ExecMainStatus", "--property=ExecMainExitTimestampMonotonic", name + ".service"});
  if (shown.status != 0) return result;
  // A service that never exited reports a zero exit time (and a status of 0 that means nothing).
  auto exitedAt = shownValue(shown.output, "ExecMainExitTimestampMonotonic");
  auto code = shownValue(shown.output, "ExecMainStatus");
  if (!exitedAt || *exitedAt == "0" || !code) return result;
  // Text that is not a number from 0 to 255 leaves the exit status unset.
  if (auto number = parseInteger<std::int64_t>(*code); number && *number >= 0 && *number <= 255)
    result.lastExitStatus = static_cast<int>(*number);
  return result;
}

// Because of restart, a collection already running is stopped and begun again. With --no-block the
// call returns once the request is queued, so true does not mean that the collection succeeded.
bool JobScheduler::kickstart(const std::string& archiveID) {
  try {
    return systemctl({"restart", "--no-block", unitName(archiveID) + ".service"}).status == 0;
  } catch (const ScheduleError&) {
    return false;
  }
}

void JobScheduler::remove(const std::string& archiveID, bool deleteFiles) noexcept {
  try {
    const std::string name = unitName(archiveID);
    // The timer goes first, so that it cannot start the service again while that is being stopped.
    systemctl({"disable", "--now", name + ".timer"});
    // A collection already under way ends too (it records itself as stopped), so that no run
    // of the old job goes on once the job is gone or replaced.
    systemctl({"stop", name + ".service"});
    // writeAndLoad() stops here, since it overwrites both files and reloads systemd itself.
    if (!deleteFiles) return;
    std::error_code ignored;
    fs::remove(timerURL(archiveID), ignored);
    fs::remove(serviceURL(archiveID), ignored);
    systemctl({"daemon-reload"});
  } catch (const std::exception& e) {
    log::warning("schedule", "the timer of archive " + archiveID + " could not be removed: " + e.what());
  }
}

// Takes the program and its arguments from the ExecStart line, undoing what
// systemdunit::commandLine() wrote.
std::optional<std::vector<std::string>> JobScheduler::installedArguments(std::string_view serviceText) {
  auto line = systemdunit::value(serviceText, "ExecStart");
  if (!line) return std::nullopt;
  return systemdunit::parseCommandLine(*line);
}

std::optional<std::vector<std::string>> JobScheduler::installedArgumentsOf(const std::string& archiveID) const {
  auto text = readSmallFile(serviceURL(archiveID), maximumUnitBytes);
  if (!text) return std::nullopt;
  return installedArguments(*text);
}

std::optional<std::string> JobScheduler::archivePath(const std::vector<std::string>& arguments) {
  // Searches from the end and never looks at index 0, the program. For "vellumbox sync /data/a
  // --scheduled" it skips the option and returns /data/a; a command line with the program alone
  // gives nothing.
  for (std::size_t i = arguments.size(); i > 1; --i) {
    const std::string& argument = arguments[i - 1];
    if (!argument.starts_with("-")) return argument;
  }
  return std::nullopt;
}

bool JobScheduler::programIsGone(const std::vector<std::string>& arguments) {
  return arguments.empty() || !isExecutableFile(arguments.front());
}

std::optional<JobScheduler::JobArchive> JobScheduler::jobArchive(const std::vector<std::string>& arguments,
                                                                 const fs::path& openFolder) {
  auto path = archivePath(arguments);
  if (!path) return std::nullopt;
  // Equal paths settle the matter without reading a manifest, so the open archive is recognised
  // even if its own cannot be read.
  if (fs::path(*path) == openFolder) return JobArchive::thisOne;
  auto jobID = archiveID(*path);
  // With no ID to be read at the job's path, the location decides: a removable disk that is not
  // mounted may come back, while elsewhere the archive counts as moved away.
  if (!jobID) return isOnDisconnectedDisk(*path) ? JobArchive::onDiskNotConnected : JobArchive::movedFromThere;
  auto openID = archiveID(openFolder);
  if (!openID || *openID != *jobID) return JobArchive::movedFromThere;
  // The same ID at two paths is either one folder reached in two ways, for instance through a
  // link, or a real copy; device and inode tell them apart.
  return isSameFolder(*path, openFolder) ? JobArchive::thisOne : JobArchive::anotherCopy;
}

// Decides what an installed job needs, if anything. A job for the open archive is reinstalled only
// when its program is gone, and one whose archive has moved, or that names none, is reinstalled
// with the open path.
std::optional<JobScheduler::Repair> JobScheduler::repair(const std::vector<std::string>& arguments,
                                                         const fs::path& archiveURL) const {
  const bool gone = programIsGone(arguments);
  switch (jobArchive(arguments, archiveURL).value_or(JobArchive::movedFromThere)) {
    case JobArchive::thisOne:
      if (gone) return Repair{Repair::Kind::reinstall, {}};
      return std::nullopt;
    case JobArchive::movedFromThere:
      return Repair{Repair::Kind::reinstall, {}};
    case JobArchive::anotherCopy:
    case JobArchive::onDiskNotConnected:
      // This job serves another folder, so its archive path is kept and just the program is
      // replaced, and only if the old one no longer exists.
      if (!gone) return std::nullopt;
      if (auto path = archivePath(arguments)) return Repair{Repair::Kind::updateProgram, *path};
      return std::nullopt;
  }
  return std::nullopt;
}

// Swaps the ExecStart line alone, so the rest of the service, such as its time limit, stays as
// installed.
std::string JobScheduler::jobWithCurrentProgram(std::string_view serviceText, const std::string& archivePath) const {
  auto replaced = systemdunit::replacingValue(serviceText, "ExecStart", systemdunit::commandLine(program(archivePath)));
  if (!replaced) throw ScheduleError::unreadableJob(archivePath);
  return *replaced;
}

// False covers a disabled schedule, a job in order and a failed repair alike; true means the job
// was written and its timer found active.
bool JobScheduler::repairIfStale(const std::string& archiveID, const fs::path& archiveURL,
                                 const SyncSchedule& schedule) noexcept {
  if (!schedule.enabled) return false;
  try {
    auto arguments = installedArgumentsOf(archiveID);
    // Without a readable service file there is nothing to repair, and no job is created here.
    if (!arguments) return false;
    auto needed = repair(*arguments, archiveURL);
    if (!needed) return false;
    if (needed->kind == Repair::Kind::reinstall) {
      install(archiveID, archiveURL, schedule);
      return true;
    }
    auto service = readSmallFile(serviceURL(archiveID), maximumUnitBytes);
    auto timer = readSmallFile(timerURL(archiveID), maximumUnitBytes);
    if (!service || !timer) return false;
    // The installed timer text is written back as it was, so the other copy keeps its own times;
    // the schedule passed in is not applied to it.
    writeAndLoad({jobWithCurrentProgram(*service, needed->archivePath), *timer}, archiveID);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Names the path the job collects when that is not the open folder. A disk that is not connected
// counts too, although the ID there cannot be compared.
std::optional<std::string> JobScheduler::collectsAnotherCopy(const std::string& archiveID,
                                                             const fs::path& openFolder) const noexcept {
  try {
    auto arguments = installedArgumentsOf(archiveID);
    if (!arguments) return std::nullopt;
    auto which = jobArchive(*arguments, openFolder);
    if (which == JobArchive::anotherCopy || which == JobArchive::onDiskNotConnected) return archivePath(*arguments);
  } catch (const std::exception&) {
    // Only a hint beside the schedule; an unreadable job names no other copy.
  }
  return std::nullopt;
}

bool JobScheduler::isOnDisconnectedDisk(const fs::path& path) {
  auto disk = removableDiskFolder(path);
  if (!disk) return false;
  struct stat folder {}, parent {};
  // A missing mount folder means the disk is away. If an empty one was left behind, the device
  // comparison below catches it, because it lies on the same device as its parent.
  if (::stat(disk->c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) return true;
  if (::stat(disk->parent_path().c_str(), &parent) != 0) return true;
  // A mount point lies on another device than the folder that holds it.
  return folder.st_dev == parent.st_dev;
}

// Device and inode together identify a folder whatever path leads to it; if either path cannot be
// examined, the two count as different.
bool JobScheduler::isSameFolder(const fs::path& a, const fs::path& b) {
  struct stat first {}, second {};
  if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The ID comes from the manifest inside the folder, so renaming or moving the folder does not
// change it.
std::optional<std::string> JobScheduler::archiveID(const fs::path& folder) {
  auto text = readSmallFile(folder / "archive.json", maximumManifestBytes);
  if (!text) return std::nullopt;
  return manifestArchiveID(*text);
}

}  // namespace vb

#pragma once
// The per-archive job of scheduled collection: one systemd user service and one timer,
// named after the archive ID, that start the program with the archive's path at the
// scheduled times. JobScheduler writes both unit files, enables, starts, inspects and
// removes them through `systemctl --user`, and checks that an installed job still fits the
// archive that is open (a copy of an archive shares its ID, and so its job).
//
// Files: "<unitName>.service" and "<unitName>.timer" in the user's unit folder
// ($XDG_CONFIG_HOME/systemd/user); both streams of every run are appended to
// "scheduled-sync.log" in $XDG_STATE_HOME/vellumbox. The timer's presence is what counts
// as installed.
//
// No locks and no shared state; every systemctl call blocks until systemctl exits, so
// callers keep an interface thread free by calling from a worker.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ArchiveStore/Schedule/ProgramRunner.h"
#include "ArchiveStore/Schedule/ScheduleError.h"
#include "ArchiveStore/Schedule/SyncSchedule.h"

namespace vb {

class JobScheduler {
 public:
  // The application's fixed identifier; unit names and the hand-off signal start with it.
  static constexpr std::string_view applicationIdentifier = "ch.vellumbox.Vellumbox";
  static constexpr const char* logFileName = "scheduled-sync.log";

  struct Locations {
    std::filesystem::path unitFolder;
    std::filesystem::path logFolder;
    std::string systemctl = "/usr/bin/systemctl";
    // From XDG_CONFIG_HOME, XDG_STATE_HOME and HOME, with the XDG defaults.
    static Locations ofCurrentUser();
  };

  // What a job starts: the application with "--scheduled-sync <archive>" when there is one,
  // else the command-line tool with "sync <archive> --scheduled".
  struct ProgramPaths {
    std::optional<std::filesystem::path> appExecutable;
    std::filesystem::path toolPath;
    // The application "Vellumbox" beside the running program when it is an executable
    // file; the tool is the running program when its name is "vellumbox", else the
    // "vellumbox" beside it when executable, else /usr/local/bin/vellumbox.
    static ProgramPaths ofRunningProgram();
  };

  // The two unit files of one job.
  struct JobDefinition {
    std::string service;
    std::string timer;
    friend bool operator==(const JobDefinition&, const JobDefinition&) = default;
  };

  struct Status {
    bool installed = false;
    bool loaded = false;  // the timer is active
    std::filesystem::path timerPath;
    std::optional<int> lastExitStatus;  // absent when not installed or never exited
  };

  // Which archive an installed job collects, seen from the copy that is open.
  enum class JobArchive { thisOne, anotherCopy, onDiskNotConnected, movedFromThere };

  // What an out-of-date job needs: a fresh job for the open copy, or only its program
  // replaced while it keeps collecting `archivePath`.
  struct Repair {
    enum class Kind { reinstall, updateProgram };
    Kind kind = Kind::reinstall;
    std::string archivePath;  // updateProgram only
    friend bool operator==(const Repair&, const Repair&) = default;
  };

  JobScheduler(ProgramRunner& runner, Locations locations, ProgramPaths program);

  // "ch.vellumbox.Vellumbox.sync.<archiveID>". Throws ScheduleError::invalidArchiveID
  // unless the ID is 1 to 64 characters of [A-Za-z0-9-].
  static std::string unitName(const std::string& archiveID);
  std::filesystem::path serviceURL(const std::string& archiveID) const;
  std::filesystem::path timerURL(const std::string& archiveID) const;
  std::filesystem::path logURL() const { return locations_.logFolder / logFileName; }

  std::vector<std::string> program(const std::filesystem::path& archiveURL) const;
  // The OnCalendar= value: "*-*-* *:MM:00", "*-*-* HH:MM:00" or "Www *-*-* HH:MM:00".
  // Weekday 1 is Sunday … 7 Saturday, 0 counts as Sunday and any other value as Monday (as
  // the schedule's summary reads it). Throws ScheduleError::invalidSchedule for an hour
  // outside 0–23 or a minute outside 0–59.
  static std::string onCalendar(const SyncSchedule& schedule);
  // How long one scheduled run may take before the service manager stops it: less than
  // an hour for an hourly schedule, twelve hours otherwise.
  static std::int64_t timeLimitSeconds(const SyncSchedule& schedule);
  // Throws what unitName, onCalendar and the quoting of the paths throw.
  JobDefinition jobDefinition(const std::string& archiveID, const std::filesystem::path& archiveURL,
                              const SyncSchedule& schedule) const;

  // Writes a fresh job and starts its timer; the timer's path. The schedule's enabled flag
  // is not consulted. Throws what jobDefinition and writeAndLoad throw.
  std::filesystem::path install(const std::string& archiveID, const std::filesystem::path& archiveURL,
                                const SyncSchedule& schedule);
  // Stops any job of this ID, writes both files atomically and enables and starts the
  // timer, retrying once after a disable. Throws ScheduleError::invalidArchiveID,
  // fileio::IOError / std::filesystem::filesystem_error when the unit folder or a file
  // cannot be written, and ScheduleError::jobNotLoaded when the timer is not active
  // afterwards (the files stay written).
  std::filesystem::path writeAndLoad(const JobDefinition& job, const std::string& archiveID);

  // Never throws; an invalid ID reads as not installed.
  Status status(const std::string& archiveID);
  // Starts the job now, stopping a running instance first; true when systemctl exits with 0.
  bool kickstart(const std::string& archiveID);
  // Stops and disables the timer, stops a collection the job is running and, when asked,
  // deletes both files. Never fails.
  void remove(const std::string& archiveID, bool deleteFiles) noexcept;
  // With the schedule on, repairs an out-of-date job; true when it rewrote the job. Never throws.
  bool repairIfStale(const std::string& archiveID, const std::filesystem::path& archiveURL,
                     const SyncSchedule& schedule) noexcept;
  // The path of another copy that the installed job collects; nothing otherwise. Never throws.
  std::optional<std::string> collectsAnotherCopy(const std::string& archiveID,
                                                 const std::filesystem::path& openFolder) const noexcept;

  // The program arguments of a service unit's text.
  static std::optional<std::vector<std::string>> installedArguments(std::string_view serviceText);
  // The last argument after the program that does not begin with "-".
  static std::optional<std::string> archivePath(const std::vector<std::string>& arguments);
  static std::optional<JobArchive> jobArchive(const std::vector<std::string>& arguments,
                                              const std::filesystem::path& openFolder);
  std::optional<Repair> repair(const std::vector<std::string>& arguments,
                               const std::filesystem::path& archiveURL) const;
  // True when there are no arguments or the first is not an executable file.
  static bool programIsGone(const std::vector<std::string>& arguments);
  // The service text with its command line replaced by program(archivePath); every other
  // line stays. Throws ScheduleError::unreadableJob when it has no ExecStart line.
  std::string jobWithCurrentProgram(std::string_view serviceText, const std::string& archivePath) const;
  // A path under /media/<user>/<disk>, /run/media/<user>/<disk> or /mnt/<disk> whose disk
  // folder is missing or not a mount point.
  static bool isOnDisconnectedDisk(const std::filesystem::path& path);
  // Both paths resolve to the same folder (device and inode); false when either cannot be read.
  static bool isSameFolder(const std::filesystem::path& a, const std::filesystem::path& b);
  // The "archiveID" of the manifest in a folder; nothing when unreadable.
  static std::optional<std::string> archiveID(const std::filesystem::path& folder);

 private:
  ProgramResult systemctl(std::vector<std::string> arguments) const;
  std::optional<std::vector<std::string>> installedArgumentsOf(const std::string& archiveID) const;

  ProgramRunner& runner_;
  Locations locations_;
  ProgramPaths program_;
};

}  // namespace vb

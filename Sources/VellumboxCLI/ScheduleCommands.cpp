// Unattended collection: the schedule of an archive with its systemd user timer, and the
// collection run that timer starts.
#include <cstdio>
#include <filesystem>

#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Schedule/JobScheduler.h"
#include "Foundation/ErrorLine.h"
#include "Foundation/ISO8601.h"
#include "Foundation/StrictNumber.h"
#include "Foundation/Unicode.h"
#include "SyncEngine/SignIn/SecretServiceStore.h"
#include "SyncEngine/Unattended/EngineCollection.h"
#include "SyncEngine/Unattended/ScheduledRunText.h"
#include "SyncEngine/Unattended/ScheduledStart.h"
#include "VellumboxCLI/Commands.h"
#include "VellumboxCLI/ServerOptions.h"

namespace vb::cli {

namespace {

namespace fs = std::filesystem;

// The timer runs from another working folder, so the unit names the archive absolutely. A
// path without an absolute form ("") stays as given, for the archive's own refusal.
fs::path absoluteArchivePath(const std::string& folder) {
  // The error_code overload makes a failed lookup set `error` instead of throwing.
  std::error_code error;
  // Normalising works on the text alone: "." and ".." are resolved without asking the disk, so
  // symbolic links are not followed.
  fs::path path = fs::absolute(folder, error).lexically_normal();
  if (error) return folder;
  // A trailing slash leaves an empty last component. "Mail/" given in /home/u becomes
  // "/home/u/Mail/" and is cut to "/home/u/Mail", so both spellings yield one path for the timer
  // and for the comparison in showStatus.
  if (path.filename().empty()) path = path.parent_path();
  return path;
}

// "HH:MM" (hour 0–23) for daily and weekly schedules, ":MM" for hourly ones.
void readTime(const std::string& text, SyncSchedule& schedule) {
  // The interval must already be set in `schedule`, because it decides which of the two forms is
  // accepted.
  const bool hourly = schedule.interval == SyncSchedule::Interval::hourly;
  const std::size_t colon = text.find(':');
  std::optional<int> hour, minute;
  // Exactly two characters must follow the first colon: "7:05" has its colon at 1 and size 4 and
  // passes, while "7:5" and "7:050" leave both values empty and are refused below.
  if (colon != std::string::npos && text.size() == colon + 3) {
    minute = parseInteger<int>(text.substr(colon + 1));
    // An hourly schedule keeps the hour it came with, so the shared range check below works for it
    // too. "03:15" has its colon at 2, gets no hour here and is refused.
    if (hourly && colon == 0) hour = schedule.hour;
    if (!hourly && (colon == 1 || colon == 2)) hour = parseInteger<int>(text.substr(0, colon));
  }
  // Emptiness is tested before the values are read, so a part that did not parse and one out of
  // range end in the same message.
  if (!hour || !minute || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59)
    throw UsageError(hourly ? "--at needs the minute past each hour written :MM, not \"" + text + "\""
                            : "--at needs a time written HH:MM (00:00 to 23:59), not \"" + text + "\"");
  // Written only after every check, so a refused text leaves the schedule as it was.
  schedule.hour = *hour;
  schedule.minute = *minute;
}

// 1 Sunday … 7 Saturday, from the English name or its first three letters.
int readWeekday(const std::string& text) {
  // The order fixes the numbers: the index plus 1 is the weekday stored in the schedule.
  static constexpr std::array<const char*, 7> days{"sunday",   "monday", "tuesday", "wednesday",
                                                   "thursday", "friday", "saturday"};
  const std::string lower = unicode::lowercased(text);
  for (std::size_t i = 0; i < days.size(); ++i) {
    const std::string day = days[i];
    // Only the full name or exactly three letters match, in any case: "Tue" is found at index 2
    // and gives 3, "tues" is refused. The seven three-letter forms all differ, so the first match
    // is the only one.
    if (lower == day || (lower.size() == 3 && day.compare(0, 3, lower) == 0)) return static_cast<int>(i) + 1;
  }
  throw UsageError("--on needs a day of the week (monday … sunday), not \"" + text + "\"");
}

// The schedule that --every, --at and --on ask for.
SyncSchedule requestedSchedule(const Arguments& arguments) {
  // Needs --every to be present, since the value is read unchecked; scheduleCommand calls this
  // only then.
  const std::string every = *arguments.value("every");
  auto interval = syncIntervalFromRaw(every);
  if (!interval) throw UsageError("--every needs hourly, daily or weekly, not \"" + every + "\"");
  // Starts from the defaults, not from the archive's stored schedule: a time or day left out of a
  // new --every goes back to its default instead of keeping the earlier choice.
  SyncSchedule schedule = SyncSchedule::defaultSchedule();
  schedule.enabled = true;
  // Must come before readTime, which reads the interval to choose between :MM and HH:MM.
  schedule.interval = *interval;
  if (auto at = arguments.value("at")) readTime(*at, schedule);
  if (auto on = arguments.value("on")) {
    if (*interval != SyncSchedule::Interval::weekly) throw UsageError("--on only goes with --every weekly");
    schedule.weekday = readWeekday(*on);
  }
  return schedule;
}

// A run that has not been recorded has no date and reads "never".
std::string timeText(const std::optional<Date>& date) {
  return date ? iso8601::formatWholeSeconds(*date) : std::string("never");
}

// The runner is passed by reference, so callers declare it before the scheduler and it outlives
// it.
JobScheduler scheduler(ProcessRunner& runner) {
  return JobScheduler(runner, JobScheduler::Locations::ofCurrentUser(), JobScheduler::ProgramPaths::ofRunningProgram());
}

// Puts two sources side by side: the schedule and run records come from the archive, the timer's
// state from the scheduler under the archive's ID. They can disagree, for example a schedule that
// is on beside a timer that is not installed.
int showStatus(const std::string& folder) {
  MailArchive archive(folder, true);
  tellInterruptedOperations(archive);
  const std::string archiveID = archive.manifest().archiveID;
  ProcessRunner runner;
  JobScheduler jobs = scheduler(runner);
  const JobScheduler::Status status = jobs.status(archiveID);
  std::printf("Schedule: %s\n", archive.syncSchedule().summary().c_str());
  if (!status.installed)
    std::printf("Timer: not installed\n");
  else
    std::printf("Timer: %s, %s\n", status.loaded ? "active" : "installed but not active", status.timerPath.c_str());
  // Tests whether a status is known, not its value, so an exit status of 0 is printed too.
  if (status.lastExitStatus) std::printf("Last exit status: %d\n", *status.lastExitStatus);
  // The timer is found by archive ID, which a copied archive folder can share. The folder is
  // therefore passed in the same absolute form that the timer was defined with.
  if (auto other = jobs.collectsAnotherCopy(archiveID, absoluteArchivePath(folder)))
    std::printf("The timer collects another copy of this archive: %s\n", other->c_str());
  std::printf("Last run: %s\n", timeText(archive.lastScheduledRun()).c_str());
  std::printf("Last success: %s\n", timeText(archive.lastScheduledSuccess()).c_str());
  if (auto failure = archive.lastScheduledFailure(); failure && !failure->empty())
    std::printf("Last failure: %s\n", failure->c_str());
  std::printf("Log: %s\n", jobs.logURL().c_str());
  return exitSuccess;
}

}  // namespace

Command scheduleCommand() {
  return {{"schedule",
           {"<archive>"},
           {{"every", "<interval>", "collect every hour, day or week: hourly, daily or weekly"},
            {"at", "<time>", "at HH:MM (daily, weekly; default 03:00), or :MM past each hour (hourly; default :00)"},
            {"on", "<day>", "the day of a weekly collection (default monday)"},
            {"off", "", "switch automatic collection off and remove its timer"},
            {"status", "", "show the schedule, its timer and the last scheduled runs"},
            {"by", "<name>", "who changes the schedule (default: your login name)"}},
           "Switch automatic collection of the archive's accounts on or off, or show it.",
           "The schedule is stored in the archive and carried out by a systemd user timer that\n"
           "runs \"vellumbox sync <archive> --scheduled\". Passwords come from the login keyring."},
          [](const Arguments& arguments) {
            const std::string folder = archiveOperand(arguments.operand(0));
            const bool off = arguments.has("off"), status = arguments.has("status"), every = arguments.has("every");
            // The flags add up as 0 or 1: --off with --status gives 2 and none of them gives 0,
            // and both are refused.
            if (off + status + every != 1) throw UsageError("give exactly one of --every, --off and --status");
            if (!every && (arguments.has("at") || arguments.has("on")))
              throw UsageError("--at and --on only go with --every");
            if (status) {
              if (arguments.has("by")) throw UsageError("--by does not go with --status");
              return showStatus(folder);
            }
            // The name goes to setSyncSchedule with the change, whether the schedule is switched
            // on or off.
            const std::string by = arguments.value("by").value_or(loginName());
            const fs::path archivePath = absoluteArchivePath(folder);
            // Checked before the archive is opened: a mistyped --at must not take its lock.
            std::optional<SyncSchedule> requested;
            if (every) requested = requestedSchedule(arguments);
            stopIfCancelled();
            MailArchive archive(folder);
            tellInterruptedOperations(archive);
            requireWritable(archive);
            const std::string archiveID = archive.manifest().archiveID;
            ProcessRunner runner;
            JobScheduler jobs = scheduler(runner);
            // Switching off changes a copy of the stored schedule, so its interval, time and day
            // survive; switching on replaces the copy entirely.
            SyncSchedule schedule = archive.syncSchedule();
            stopIfCancelled();
            if (off) {
              schedule.enabled = false;
              // Stored before the timer is removed: should the removal fail, a timer that still
              // fires finds the schedule off and collects nothing.
              archive.setSyncSchedule(schedule, by);
              jobs.remove(archiveID, true);
              std::printf("Automatic collection of %s is off.\n", archive.manifest().name.c_str());
              archive.close();
              return exitSuccess;
            }
            // Holds a value here, because status and off have returned and exactly one of the
            // three options was given.
            schedule = *requested;
            // Everything the timer needs is checked before the schedule is stored.
            const JobScheduler::JobDefinition job = jobs.jobDefinition(archiveID, archivePath, schedule);
            // The last point where a cancelled command leaves the stored schedule unchanged.
            stopIfCancelled();
            archive.setSyncSchedule(schedule, by);
            std::printf("Automatic collection of %s: %s.\n", archive.manifest().name.c_str(), schedule.summary().c_str());
            // Comes after the schedule is stored, so a timer started at once already finds it on.
            // The line naming the timer appears only when this has succeeded.
            const fs::path timer = jobs.writeAndLoad(job, archiveID);
            std::printf("Timer %s is active.\n", timer.c_str());
            archive.close();
            return exitSuccess;
          }};
}

namespace {

// The password of a file for every account the run collects, for machines without a
// keyring; OAuth accounts still need their saved sign-in.
class FilePassword final : public UnattendedSignIn {
 public:
  explicit FilePassword(std::string password) : password_(std::move(password)) {}
  // The user name comes from each account's own settings and only the password is shared. The flag
  // is ignored, as the answer is the same either way.
  IMAPCredentials credentials(const SyncSettings& settings, bool) override {
    return IMAPCredentials::password(settings.username, password_);
  }

 private:
  std::string password_;
};

// The engine's collection, with each account's progress on the terminal.
class ReportedCollection final : public AccountCollection {
 public:
  // Passes the engine's counts through unchanged and only adds the display, so the run behaves as
  // with the plain engine.
  Counts collect(MailArchive& archive, const std::string& accountName, const IMAPServer& server,
                 const IMAPCredentials& credentials, const SyncSettings& settings, const CancellationToken& cancel,
                 const Progress& progress) override {
    // One line for each call, so every account gets its own.
    ProgressLine line;
    const Counts counts = engine_.collect(archive, accountName, server, credentials, settings, cancel,
                                          [&](const Counts& so_far) {
                                            line.show(accountName + "  " + std::to_string(so_far.stored) + " stored, " +
                                                      std::to_string(so_far.duplicates) + " already held");
                                            // The caller may pass no progress function, and
                                            // calling an empty one would throw.
                                            if (progress) progress(so_far);
                                          });
    line.finish();
    return counts;
  }

 private:
  EngineCollection engine_;
};

// The sync command's work, in the words the application's scheduled run uses: the
// account lines and the summary on stdout, failures on stderr, each after its prefix.
int collectNow(const std::string& folder, const std::optional<std::string>& password, bool scheduled) {
  // A run by hand prints its results bare and prefixes only failures, while the timer's run marks
  // both streams.
  const std::string outPrefix = scheduled ? std::string(scheduledrun::linePrefix) : std::string();
  const std::string errPrefix = scheduled ? std::string(scheduledrun::linePrefix) : std::string("vellumbox sync: ");
  if (!scheduled) {
    // Asked for by hand, a run that would collect nothing says why.
    MailArchive reading(folder, true);
    // `reading` lives only in this block, so the archive is closed again before the run below
    // opens it.
    if (!reading.syncSchedule().enabled) {
      std::fprintf(stderr,
                   "%sautomatic collection of %s is off: nothing was collected. Switch it on with "
                   "vellumbox schedule %s --every daily --at 03:00\n",
                   errPrefix.c_str(), reading.manifest().name.c_str(), folder.c_str());
      return exitFailure;
    }
  }
  stopIfCancelled();
  ReportedCollection collection;
  // Each object down to `saved` is built from those above it, so the declaration order matters.
  // The keyring and the OAuth sign-ins share one store.
  SecretServiceStore store;
  SecretStoreKeyring keyring(store);
  OAuthMailAccount oauth(store);
  OAuthAccountSignIns signIns(oauth);
  SavedCredentials saved(keyring, signIns);
  // Built even without a password so that the reference below has something to bind to; it is
  // chosen only when one was given.
  FilePassword filePassword(password.value_or(""));
  // The cast gives both branches the common base type, which the conditional operator needs to
  // yield a reference.
  UnattendedSignIn& signIn = password ? static_cast<UnattendedSignIn&>(filePassword) : saved;
  ScheduledStart::Output output{
      [&](const std::string& line) {
        std::printf("%s%s\n", outPrefix.c_str(), line.c_str());
        // Output to a pipe or file is buffered in blocks, so without the flush the lines would
        // appear late and out of step with stderr.
        std::fflush(stdout);
      },
      [&](const std::string& line) { std::fprintf(stderr, "%s%s\n", errPrefix.c_str(), firstLine(line).c_str()); }};
  const int status = ScheduledStart(collection, signIn, {}).run(absoluteArchivePath(folder), cancellation(), output);
  // Asked before the status is used, so a cancelled run ends as Cancelled whatever status it
  // returned.
  if (cancellationAsked()) throw Cancelled();
  return status == 0 ? exitSuccess : exitFailure;
}

}  // namespace

Command syncCommand() {
  return {{"sync",
           {"<archive>"},
           {{"scheduled", "", "started by the archive's timer (the schedule's own call)"},
            {"password-file", "<file>", "every account's password, from <file> (\"-\": standard input), not the keyring"}},
           "Collect every IMAP account of the archive now, without asking anything.",
           "This is the run the collection schedule starts; it needs the schedule to be on\n"
           "(vellumbox schedule <archive> --every daily --at 03:00): with it off, the schedule's own\n"
           "call (--scheduled) collects nothing and succeeds. Each account is collected with its\n"
           "saved settings and the run is recorded in the archive. When the application has the\n"
           "archive open, the run is handed over to it. Exits with 1 when any account failed."},
          [](const Arguments& arguments) {
            std::optional<std::string> password;
            // Read once before any archive is opened, then used for all accounts of the run.
            if (auto file = arguments.value("password-file")) password = passwordFrom(*file, "the accounts");
            // By hand, exceptions leave this function for the caller to report; only the timer's
            // run catches them here.
            if (!arguments.has("scheduled")) return collectNow(archiveOperand(arguments.operand(0)), password, false);
            // The timer's run: every line it writes, failures included, says where it came
            // from, and a path that is no archive is one of them, as the application says it.
            const std::string prefix(scheduledrun::linePrefix);
            try {
              return collectNow(arguments.operand(0), password, true);
            } catch (const Cancelled&) {
              // Handled apart from other exceptions so that a stop keeps its own exit code.
              std::fprintf(stderr, "%sCancelled.\n", prefix.c_str());
              return exitCancelled;
            } catch (const std::exception& error) {
              std::fprintf(stderr, "%s%s\n", prefix.c_str(), errorLine(error).c_str());
              return exitFailure;
            }
          }};
}

}  // namespace vb::cli

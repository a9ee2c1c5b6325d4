/*
 * Checks how a collection schedule becomes a pair of systemd user units, and how those units are
 * installed, queried, repaired and removed. Most tests drive one JobScheduler over a scratch
 * folder: it writes real files there, while its systemctl commands go to a fake runner that
 * records them and returns scripted results. Tests therefore set the answers before the call under
 * test, then look at the files, the recorded commands or the kind of ScheduleError. The calendar,
 * path and argument checks call static functions and need no installed job. Two tests start real
 * programs through ProcessRunner, one of them to have systemd's own parser read the generated
 * text.
 */
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>

#include "ArchiveStore/Schedule/JobScheduler.h"
#include "ArchiveStore/Schedule/SystemdUnitText.h"
#include "Support/ScratchFolder.h"

namespace vb {
namespace {

namespace fs = std::filesystem;
using Interval = SyncSchedule::Interval;
using testing::ScratchFolder;

constexpr const char* archiveID = "0F6A3C2E-1B7D-4E8A-9C3F-5D2B1A0E9F47";

// Stands in for systemctl (this machine's PID 1 is not systemd): records every call and
// answers from a script keyed by the subcommand; unscripted calls succeed silently.
class FakeSystemctl final : public ProgramRunner {
 public:
  // Each entry is the program and its arguments joined by single spaces, in call order. Tests
  // clear it between phases so that later counts cover the later phase alone.
  std::vector<std::string> calls;
  // Results are used front to back, and the last one stays in place for all further calls of that
  // subcommand.
  std::map<std::string, std::deque<ProgramResult>> answers;

  ProgramResult run(const std::string& program, const std::vector<std::string>& arguments) override {
    std::string call = program;
    for (const std::string& a : arguments) call += " " + a;
    calls.push_back(call);
    // Index 1 is used because the scheduler's calls begin with --user, so the subcommand is the
    // second argument.
    const std::string subcommand = arguments.size() > 1 ? arguments[1] : "";
    auto& queue = answers[subcommand];
    if (queue.empty()) return {0, ""};
    ProgramResult next = queue.front();
    // Keeping the final entry lets one scripted result serve repeated calls: with {A, B} the calls
    // get A, B, B and so on.
    if (queue.size() > 1) queue.pop_front();
    return next;
  }
  // The name must follow " --user " and end at a space or at the end of the call. That keeps
  // "enable" from matching "disable", and still counts daemon-reload, which has no unit after it.
  std::size_t count(const std::string& subcommand) const {
    std::size_t n = 0;
    for (const std::string& c : calls)
      if (c.find(" --user " + subcommand + " ") != std::string::npos || c.ends_with(" --user " + subcommand)) ++n;
    return n;
  }
};

// Member order matters here: folder comes first because tool and scheduler are initialized from
// its paths, and systemctl must exist before the scheduler that is handed it.
class JobSchedulerTest : public ::testing::Test {
 protected:
  ScratchFolder folder{"schedule"};
  FakeSystemctl systemctl;
  fs::path tool = folder.write("bin/vellumbox", "#!/bin/sh\n");
  JobScheduler scheduler{systemctl, {folder / "units", folder / "state/vellumbox", "/usr/bin/systemctl"},
                         {std::nullopt, tool}};

  // The tool is written as an ordinary file, so the owner's execute permission is added before
  // each test.
  void SetUp() override { fs::permissions(tool, fs::perms::owner_all); }

  // Writes a minimal archive.json and returns the folder that holds it. Two folders with the
  // default ID count as copies of one archive; passing another ID makes a different archive.
  fs::path makeArchive(const std::string& name, const std::string& id = archiveID) {
    return fs::path(folder.write(name + "/archive.json", R"({"archiveID":")" + id + R"(","formatVersion":1})"))
        .parent_path();
  }
  // Reads the file anew on each call, so a text taken before a repair can be compared with the one
  // after it.
  std::string serviceText() { return testing::readText(scheduler.serviceURL(archiveID)); }
};

TEST_F(JobSchedulerTest, UnitFilesAreExactlyTheseBytes) {
  // The name holds a space, a percent sign and quotes, which a unit file cannot carry bare: the
  // expected ExecStart has the percent sign doubled and the quotes backslashed.
  const fs::path archive = "/srv/mail/Firm 100% \"Main\".vellumbox";
  // The schedule's values are enabled, interval, hour, minute and weekday. A daily run at 3 and 30
  // allows 43200 seconds, or 12 hours, while the hourly one below gets 3300 seconds, or 55
  // minutes.
  const auto job = scheduler.jobDefinition(archiveID, archive, {true, Interval::daily, 3, 30, 2});
  const std::string log = (folder / "state/vellumbox/scheduled-sync.log").string();
  EXPECT_EQ(job.service,
            "# Written by Vellumbox for the collection schedule of archive 0F6A3C2E-1B7D-4E8A-9C3F-5D2B1A0E9F47.\n"
            "# Change the schedule in Vellumbox; edits here are replaced.\n"
            "[Unit]\n"
            "Description=Vellumbox scheduled collection of archive 0F6A3C2E-1B7D-4E8A-9C3F-5D2B1A0E9F47\n"
            "\n"
            "[Service]\n"
            "Type=oneshot\n"
            "ExecStart=\"" + tool.string() + "\" \"sync\" \"/srv/mail/Firm 100%% \\\"Main\\\".vellumbox\" \"--scheduled\"\n"
            "StandardInput=null\n"
            "StandardOutput=append:" + log + "\n"
            "StandardError=append:" + log + "\n"
            "Nice=10\n"
            "IOSchedulingClass=idle\n"
            "TimeoutStartSec=43200\n");
  // An hourly run ends before the next one is due.
  EXPECT_NE(scheduler.jobDefinition(archiveID, archive, {true, Interval::hourly, 3, 30, 2})
                .service.find("\nTimeoutStartSec=3300\n"),
            std::string::npos);
  // Weekday 2 leaves no trace in OnCalendar because the interval is daily. The Unit line must
  // carry the service's exact file name, since that is what the timer starts.
  EXPECT_EQ(job.timer,
            "# Written by Vellumbox for the collection schedule of archive 0F6A3C2E-1B7D-4E8A-9C3F-5D2B1A0E9F47.\n"
            "# Change the schedule in Vellumbox; edits here are replaced.\n"
            "[Unit]\n"
            "Description=Vellumbox collection schedule of archive 0F6A3C2E-1B7D-4E8A-9C3F-5D2B1A0E9F47\n"
            "\n"
            "[Timer]\n"
            "OnCalendar=*-*-* 03:30:00\n"
            "Persistent=true\n"
            "Unit=ch.vellumbox.Vellumbox.sync.0F6A3C2E-1B7D-4E8A-9C3F-5D2B1A0E9F47.service\n"
            "\n"
            "[Install]\n"
            "WantedBy=timers.target\n");
  // What the job starts reads back as it was written.
  EXPECT_EQ(JobScheduler::installedArguments(job.service),
            (std::vector<std::string>{tool.string(), "sync", archive.string(), "--scheduled"}));
}

// Weekdays count from 1 for Sunday to 7 for Saturday. Values outside that range are accepted: 9
// wraps to 2, Monday, but 0 gives Sunday rather than the Saturday that wrapping would give.
TEST_F(JobSchedulerTest, CalendarOfEachInterval) {
  struct Case {
    SyncSchedule schedule;
    const char* calendar;
  };
  const Case cases[] = {
      {{true, Interval::hourly, 99, 15, 2}, "*-*-* *:15:00"},  // the hour does not matter hourly
      {{true, Interval::daily, 3, 30, 2}, "*-*-* 03:30:00"},
      {{true, Interval::weekly, 7, 5, 1}, "Sun *-*-* 07:05:00"},
      {{true, Interval::weekly, 23, 59, 7}, "Sat *-*-* 23:59:00"},
      {{true, Interval::weekly, 7, 5, 0}, "Sun *-*-* 07:05:00"},
      {{true, Interval::weekly, 7, 5, 9}, "Mon *-*-* 07:05:00"},  // as the summary reads it
  };
  for (const Case& c : cases) EXPECT_EQ(JobScheduler::onCalendar(c.schedule), c.calendar);
  // The hourly case shows that the minute is checked even where the hour is ignored. 60 and 24 are
  // the first values past their ranges, and -1 lies just below.
  for (const SyncSchedule& bad : {SyncSchedule{true, Interval::hourly, 0, 60, 2}, SyncSchedule{true, Interval::daily, 24, 0, 2},
                                  SyncSchedule{true, Interval::weekly, -1, 0, 2}}) {
    // A try block is used because the error's kind is checked too; the failure line is reached
    // only if nothing was thrown.
    try {
      JobScheduler::onCalendar(bad);
      ADD_FAILURE() << bad.hour << ":" << bad.minute;
    } catch (const ScheduleError& e) {
      EXPECT_EQ(e.kind(), ScheduleError::Kind::invalidSchedule);
    }
  }
}

// systemd's own parser accepts what we write (offline: no service manager is needed).
TEST_F(JobSchedulerTest, SystemdAnalyzeAcceptsTheUnits) {
  const char* analyze = "/usr/bin/systemd-analyze";
  if (!fs::exists(analyze)) GTEST_SKIP() << "systemd-analyze is not installed (Debian package systemd)";
  ProcessRunner runner;
  for (Interval interval : SyncSchedule::allIntervals) {
    const std::string calendar = JobScheduler::onCalendar({true, interval, 6, 7, 4});
    // The calendar text contains spaces but travels as one argument, with no shell to split it.
    const ProgramResult checked = runner.run(analyze, {"calendar", calendar});
    EXPECT_EQ(checked.status, 0) << calendar << "\n" << checked.output;
  }

  // The verifier looks for the program named in ExecStart, so this scheduler points at one that
  // exists instead of the fixture's script. It is not asked to install anything; only its texts
  // and paths are used.
  JobScheduler real(runner, {folder / "verify", folder / "state/vellumbox", "/usr/bin/systemctl"},
                    {fs::path("/bin/true"), "/bin/true"});
  // In a command line systemd expands $ as a variable and % as a specifier, so this path parses as
  // meant only if both are escaped.
  const auto job = real.jobDefinition(archiveID, folder / "Firm $HOME 50%.vellumbox", {true, Interval::weekly, 6, 7, 4});
  fs::create_directories(folder / "verify");
  testing::writeText(real.serviceURL(archiveID), job.service);
  testing::writeText(real.timerURL(archiveID), job.timer);
  // Both files are passed together because the timer refers to the service by name.
  const ProgramResult verified =
      runner.run(analyze, {"verify", "--man=no", real.serviceURL(archiveID).string(), real.timerURL(archiveID).string()});
  EXPECT_EQ(verified.status, 0) << verified.output;
}

TEST_F(JobSchedulerTest, NamesAndPathsThatCannotBeCarriedAreRefused) {
  // The ID becomes part of a file name and a unit name, so separators, dots, spaces, non-ASCII
  // letters, a trailing newline and the empty string are all refused.
  for (const char* id : {"", "../x", "a b", "a.b", "a/b", "ä", "a\n"}) {
    try {
      JobScheduler::unitName(id);
      ADD_FAILURE() << id;
    } catch (const ScheduleError& e) {
      EXPECT_EQ(e.kind(), ScheduleError::Kind::invalidArchiveID);
    }
  }
  try {
    // A newline would end the ExecStart line and turn the rest of the path into a directive of its
    // own, so the path is refused instead of escaped.
    scheduler.jobDefinition(archiveID, "/srv/a\nExecStartPre=/bin/rm.vellumbox", {true, Interval::daily, 3, 0, 2});
    ADD_FAILURE();
  } catch (const ScheduleError& e) {
    EXPECT_EQ(e.kind(), ScheduleError::Kind::unsupportedPath);
  }
  // An open quote makes the whole line unreadable, giving no value rather than the words before
  // it. In the next check a run of spaces separates words only once, and quotes keep "c d"
  // together.
  EXPECT_FALSE(systemdunit::parseCommandLine(R"("/bin/a" "unterminated)"));
  EXPECT_EQ(systemdunit::parseCommandLine(R"(/bin/a  b "c d")"), (std::vector<std::string>{"/bin/a", "b", "c d"}));
}

TEST_F(JobSchedulerTest, InstallWritesBothFilesAndStartsTheTimer) {
  const fs::path archive = makeArchive("Main.vellumbox");
  const fs::path timer = scheduler.install(archiveID, archive, {true, Interval::hourly, 0, 15, 2});
  EXPECT_EQ(timer, folder / "units/ch.vellumbox.Vellumbox.sync.0F6A3C2E-1B7D-4E8A-9C3F-5D2B1A0E9F47.timer");
  EXPECT_TRUE(fs::exists(scheduler.serviceURL(archiveID)));
  // The service appends its output to a log in this folder, so install has to create it.
  EXPECT_TRUE(fs::is_directory(folder / "state/vellumbox"));
  const std::string unit = "ch.vellumbox.Vellumbox.sync.0F6A3C2E-1B7D-4E8A-9C3F-5D2B1A0E9F47";
  // The order is part of the contract: the old timer and any running service stop first,
  // daemon-reload makes systemd read the new files, and only then is the timer enabled and its
  // state confirmed.
  const std::vector<std::string> expected{
      "/usr/bin/systemctl --user disable --now " + unit + ".timer",
      "/usr/bin/systemctl --user stop " + unit + ".service",
      "/usr/bin/systemctl --user daemon-reload",
      "/usr/bin/systemctl --user enable --now " + unit + ".timer",
      "/usr/bin/systemctl --user is-active --quiet " + unit + ".timer",
      "/usr/bin/systemctl --user show --property=ExecMainStatus --property=ExecMainExitTimestampMonotonic " + unit +
          ".service",
  };
  EXPECT_EQ(systemctl.calls, expected);

  systemctl.calls.clear();
  scheduler.remove(archiveID, true);
  EXPECT_FALSE(fs::exists(timer));
  EXPECT_FALSE(fs::exists(scheduler.serviceURL(archiveID)));
  EXPECT_EQ(systemctl.count("disable"), 1u);
  EXPECT_EQ(systemctl.count("stop"), 1u);  // a collection under way ends with its job
}

TEST_F(JobSchedulerTest, AFailedStartIsRetriedOnceAndThenReportedWithSystemctlsWords) {
  const fs::path archive = makeArchive("Main.vellumbox");
  // The two refusals differ so that the message reveals which one it quotes: the last, trimmed of
  // its spaces and newline.
  systemctl.answers["enable"] = {{1, "first refusal\n"}, {1, "  Failed to connect to bus: No medium found \n"}};
  systemctl.answers["is-active"] = {{3, ""}};
  try {
    scheduler.install(archiveID, archive, {true, Interval::daily, 3, 0, 2});
    ADD_FAILURE() << "no error";
  } catch (const ScheduleError& e) {
    EXPECT_EQ(e.kind(), ScheduleError::Kind::jobNotLoaded);
    EXPECT_STREQ(e.what(),
                 "The schedule was saved, but systemd would not start the timer that carries it out — systemctl said: "
                 "Failed to connect to bus: No medium found. Nothing will be collected automatically until it does.");
  }
  EXPECT_EQ(systemctl.count("enable"), 2u);
  EXPECT_EQ(systemctl.count("disable"), 2u);  // the stop before writing, and the one between the attempts
  EXPECT_TRUE(fs::exists(scheduler.timerURL(archiveID)));  // the files stay written

  // A second attempt that succeeds is good enough.
  systemctl.calls.clear();
  // Assigning new queues drops what was left of the old script. The is-active answer must change
  // as well, because its failing result would otherwise keep repeating.
  systemctl.answers["enable"] = {{1, "busy"}, {0, ""}};
  systemctl.answers["is-active"] = {{0, ""}};
  EXPECT_NO_THROW(scheduler.install(archiveID, archive, {true, Interval::daily, 3, 0, 2}));
  EXPECT_EQ(systemctl.count("enable"), 2u);
}

TEST_F(JobSchedulerTest, StatusReadsTheLastExitOnlyWhenTheServiceHasExited) {
  EXPECT_FALSE(scheduler.status(archiveID).installed);
  EXPECT_TRUE(systemctl.calls.empty());  // nothing installed: systemctl is not asked

  scheduler.install(archiveID, makeArchive("Main.vellumbox"), {true, Interval::daily, 3, 0, 2});
  struct Case {
    ProgramResult shown;
    std::optional<int> exit;
  };
  // An exit status counts only when the command succeeded, the timestamp is not zero and the
  // status is a number. The second case is the subtle one: status 0 with timestamp 0 means no run
  // has ended yet, not a success.
  const Case cases[] = {
      {{0, "ExecMainStatus=78\nExecMainExitTimestampMonotonic=123456\n"}, 78},
      {{0, "ExecMainStatus=0\nExecMainExitTimestampMonotonic=0\n"}, std::nullopt},
      {{0, "ExecMainStatus=\nExecMainExitTimestampMonotonic=99\n"}, std::nullopt},
      {{0, "ExecMainStatus=x7\nExecMainExitTimestampMonotonic=99\n"}, std::nullopt},
      {{1, "Failed to connect to bus"}, std::nullopt},
  };
  for (const Case& c : cases) {
    // A single answer is enough, since the fake repeats it however often status asks.
    systemctl.answers["show"] = {c.shown};
    auto status = scheduler.status(archiveID);
    EXPECT_TRUE(status.installed);
    EXPECT_TRUE(status.loaded);
    EXPECT_EQ(status.lastExitStatus, c.exit) << c.shown.output;
  }
  // The unit files are still there, so loaded follows the is-active result and not their presence.
  systemctl.answers["is-active"] = {{3, "inactive"}};
  EXPECT_FALSE(scheduler.status(archiveID).loaded);
  // kickstart goes through the restart subcommand and reports a nonzero exit as false instead of
  // throwing.
  systemctl.answers["restart"] = {{5, ""}};
  EXPECT_FALSE(scheduler.kickstart(archiveID));
}

TEST_F(JobSchedulerTest, ArchivePathIsTheLastArgumentThatIsNoOption) {
  // The path is found by position from the end and not by a fixed index, so both argument layouts
  // work. The program itself does not count, which is why a lone program path gives nothing below.
  EXPECT_EQ(JobScheduler::archivePath({"/usr/bin/Vellumbox", "--scheduled-sync", "/a.vellumbox"}), "/a.vellumbox");
  EXPECT_EQ(JobScheduler::archivePath({"/usr/bin/vellumbox", "sync", "/a.vellumbox", "--scheduled"}), "/a.vellumbox");
  EXPECT_FALSE(JobScheduler::archivePath({"/usr/bin/vellumbox"}));
  EXPECT_FALSE(JobScheduler::archivePath({"/usr/bin/vellumbox", "--scheduled", "-x"}));
  EXPECT_FALSE(JobScheduler::archivePath({}));
}

TEST_F(JobSchedulerTest, WhichArchiveAnInstalledJobCollects) {
  const fs::path main = makeArchive("Main.vellumbox");
  const fs::path copy = makeArchive("Copy.vellumbox");
  const fs::path other = makeArchive("Other.vellumbox", "AAAA-BBBB");
  // The link has a different path but leads to the same folder, so it must be recognised as the
  // open archive and not as a copy.
  fs::create_symlink(main, folder / "Link.vellumbox");
  auto args = [&](const fs::path& p) { return std::vector<std::string>{tool.string(), "sync", p.string(), "--scheduled"}; };
  using JA = JobScheduler::JobArchive;
  EXPECT_EQ(JobScheduler::jobArchive(args(main), main), JA::thisOne);
  EXPECT_EQ(JobScheduler::jobArchive(args(folder / "Link.vellumbox"), main), JA::thisOne);
  // Same ID in another existing folder makes a copy. A different ID there, or no folder at all,
  // means the archive has moved away.
  EXPECT_EQ(JobScheduler::jobArchive(args(copy), main), JA::anotherCopy);
  EXPECT_EQ(JobScheduler::jobArchive(args(other), main), JA::movedFromThere);
  EXPECT_EQ(JobScheduler::jobArchive(args(folder / "Gone.vellumbox"), main), JA::movedFromThere);
  // A missing path below /media or /mnt is kept apart from a deleted folder when the disk's own
  // folder is absent, because the archive may return with the disk.
  EXPECT_EQ(JobScheduler::jobArchive(args("/media/nobody/NoSuchDisk/Main.vellumbox"), main), JA::onDiskNotConnected);
  EXPECT_EQ(JobScheduler::jobArchive(args("/mnt/vellumbox-no-such-disk/Main.vellumbox"), main), JA::onDiskNotConnected);
  EXPECT_FALSE(JobScheduler::jobArchive({tool.string()}, main));
}

TEST_F(JobSchedulerTest, RepairReinstallsAMovedJobAndOnlyUpdatesTheProgramOfAnotherCopy) {
  const fs::path main = makeArchive("Main.vellumbox");
  const fs::path copy = makeArchive("Copy.vellumbox");
  const SyncSchedule on{true, Interval::daily, 3, 0, 2};

  // Installed from the copy: opening the main folder leaves it alone while its program is there.
  scheduler.install(archiveID, copy, on);
  // Installed for a copy whose program still exists, the job is not stale, so repair returns
  // false.
  EXPECT_FALSE(scheduler.repairIfStale(archiveID, main, on));
  EXPECT_EQ(scheduler.collectsAnotherCopy(archiveID, main), copy.string());

  // The program went away (an update moved it): the copy keeps its job, with today's program.
  const std::string oldService = serviceText();
  const std::string oldTimer = testing::readText(scheduler.timerURL(archiveID));
  // Only the ExecStart value is swapped, so a correct repair must restore the service file byte
  // for byte.
  const std::string moved = systemdunit::replacingValue(oldService, "ExecStart", "\"/nonexistent/vellumbox\" \"sync\" \"" +
                                                                                     copy.string() + "\" \"--scheduled\"")
                                .value();
  testing::writeText(scheduler.serviceURL(archiveID), moved);
  // This call has to come before the one that repairs: it shows that a schedule turned off leaves
  // even a broken job untouched.
  EXPECT_FALSE(scheduler.repairIfStale(archiveID, main, {false, Interval::daily, 3, 0, 2}));  // schedule off
  EXPECT_TRUE(scheduler.repairIfStale(archiveID, main, on));
  EXPECT_EQ(serviceText(), oldService);
  EXPECT_EQ(testing::readText(scheduler.timerURL(archiveID)), oldTimer);

  // The job's folder now holds another archive: the open one takes the job over.
  fs::remove_all(copy);
  makeArchive("Copy.vellumbox", "AAAA-BBBB");
  // The weekly schedule differs from the installed daily one, so the timer text shows that a
  // takeover writes the schedule passed in. Weekday 3 at hour 5 becomes Tue 05:00:00.
  EXPECT_TRUE(scheduler.repairIfStale(archiveID, main, {true, Interval::weekly, 5, 0, 3}));
  EXPECT_EQ(JobScheduler::archivePath(*JobScheduler::installedArguments(serviceText())), main.string());
  EXPECT_NE(testing::readText(scheduler.timerURL(archiveID)).find("OnCalendar=Tue *-*-* 05:00:00"), std::string::npos);
  // The timer is weekly by now while this schedule is daily, yet nothing is repaired: a differing
  // schedule alone does not make a job stale.
  EXPECT_FALSE(scheduler.repairIfStale(archiveID, main, on));  // now it fits
  EXPECT_FALSE(scheduler.collectsAnotherCopy(archiveID, main));
}

TEST_F(JobSchedulerTest, TheRealRunnerJoinsBothStreamsAndReportsAProgramThatCannotStart) {
  ProcessRunner runner;
  // Writing to both streams in a known order and exiting with 7 checks the joined output and the
  // passed-on status in one run.
  const ProgramResult both = runner.run("/bin/sh", {"-c", "echo out; echo err >&2; exit 7"});
  EXPECT_EQ(both.status, 7);
  EXPECT_EQ(both.output, "out\nerr\n");
  const ProgramResult missing = runner.run("/nonexistent/systemctl", {"--user"});
  // A program that cannot start gives -1, which no normal exit status can equal, and the output
  // names the program so that the failure can be reported.
  EXPECT_EQ(missing.status, -1);
  EXPECT_NE(missing.output.find("/nonexistent/systemctl"), std::string::npos);
}

}  // namespace
}  // namespace vb

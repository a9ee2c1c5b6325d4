// schedule and sync as the engine's remedy texts and the timer's unit write them. No user
// service manager runs here, so the schedule tests read the unit files the tool wrote; the
// collection runs against the Dovecot of Tests/Integration/start-dovecot.sh with the
// password in the keyring of start-keyring.sh, or in a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <nlohmann/json.hpp>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Schedule/JobScheduler.h"
#include "ArchiveStore/Schedule/SystemdUnitText.h"
#include "Compliance/CheckNames.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/FileIO.h"
#include "IMAPKitTests/DovecotSupport.h"
#include "Support/ScratchFolder.h"
#include "Support/SmallDisk.h"
#include "SyncEngine/SignIn/SecretServiceStore.h"
#include "SyncEngine/SyncSettings.h"
#include "SyncEngineTests/FakeIMAPServer.h"
#include "SyncEngineTests/SignIn/KeyringSupport.h"
#include "ToolArchive.h"
#include "ToolRun.h"

namespace vb {
namespace {

namespace fs = std::filesystem;
using clitest::runTool;

// The words of a command line in the engine's texts, "<archive>" replaced by the path.
std::vector<std::string> remedyCall(std::string_view text, const fs::path& archive) {
  std::string_view line = text.substr(text.find("vellumbox ") + 10);
  std::vector<std::string> words;
  for (std::size_t start = 0; start < line.size();) {
    std::size_t space = std::min(line.find(' ', start), line.size());
    std::string word(line.substr(start, space - start));
    words.push_back(word == "<archive>" ? archive.string() : word);
    start = space + 1;
  }
  return words;
}

class ToolScheduleTest : public ::testing::Test {
 protected:
  void SetUp() override { archiveID = clitest::createArchive(archive); }
  SyncSchedule schedule() { return MailArchive(archive, true).syncSchedule(); }
  fs::path unitFolder() const { return folder.path() / "config" / "systemd" / "user"; }
  fs::path serviceFile() const { return unitFolder() / (JobScheduler::unitName(archiveID) + ".service"); }
  fs::path timerFile() const { return unitFolder() / (JobScheduler::unitName(archiveID) + ".timer"); }
  // The tool with its unit folder and log folder in the scratch folder.
  clitest::ToolResult tool(const std::vector<std::string>& arguments, std::vector<std::string> environment = {}) {
    environment.push_back("XDG_CONFIG_HOME=" + (folder.path() / "config").string());
    environment.push_back("XDG_STATE_HOME=" + (folder.path() / "state").string());
    return runTool(arguments, environment);
  }

  // Gives the archive the account "Work" at the test server and switches collection on.
  static void collectAccount(const fs::path& at, const std::string& user, const testing::Dovecot& dovecot) {
    MailArchive open(at);
    open.upsertAccount("Work", "imap", "localhost", user, std::nullopt);
    SyncSettings("localhost", dovecot.port("imaps"), true, user, {}, {}, false).save(open, "Work");
    open.setSyncSchedule({true, SyncSchedule::Interval::daily, 3, 0, 2}, "test");
    open.close();
  }
  // `vellumbox sync` with the accounts' password in a file and no keyring.
  clitest::ToolResult syncWithPasswordFile(const fs::path& at, const testing::Dovecot& dovecot) {
    fileio::writeFileAtomically(folder.path() / "password", "secret\n", 0600);
    return tool({"sync", at.string(), "--password-file", (folder.path() / "password").string()},
                {"SSL_CERT_FILE=" + dovecot.endpoints.at("ca"),
                 "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (folder.path() / "no-bus").string()});
  }

  testing::ScratchFolder folder{"vb-cli-schedule"};
  fs::path archive = folder.path() / "Mail 100% \"Firm\".vellumbox";
  std::string archiveID;
};

TEST_F(ToolScheduleTest, TheRemedyTextSwitchesCollectionOnAndWritesTheTimerThatRunsTheTool) {
  auto result = tool(remedyCall(checkRemedy::continuousCapture, archive));
  // Without a user service manager the timer cannot start; the schedule is saved all the same.
  if (result.status != 0) {
    EXPECT_NE(result.err.find("systemd would not start the timer"), std::string::npos) << result.err;
  }
  EXPECT_NE(result.out.find("Automatic collection of Mail: every day at 03:00."), std::string::npos) << result.out;
  EXPECT_EQ(schedule(), (SyncSchedule{true, SyncSchedule::Interval::daily, 3, 0, 2}));

  ProcessRunner runner;
  JobScheduler expected(runner, {unitFolder(), folder.path() / "state" / "vellumbox"},
                        {std::nullopt, fs::path(VB_CLI_PATH)});
  const auto job = expected.jobDefinition(archiveID, archive, schedule());
  EXPECT_EQ(fileio::readFile(serviceFile()), job.service);
  EXPECT_EQ(fileio::readFile(timerFile()), job.timer);
  EXPECT_EQ(JobScheduler::installedArguments(job.service),
            (std::vector<std::string>{VB_CLI_PATH, "sync", archive.string(), "--scheduled"}));

  // The failing check's remedy runs as written and reports the timer and the runs.
  result = tool(remedyCall("Check why the run is failing: vellumbox schedule <archive> --status", archive));
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("Schedule: every day at 03:00\nTimer: "), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Last run: never"), std::string::npos) << result.out;

  result = tool({"schedule", archive.string(), "--every", "weekly", "--on", "fri", "--at", "7:05"});
  EXPECT_EQ(schedule(), (SyncSchedule{true, SyncSchedule::Interval::weekly, 7, 5, 6}));
  EXPECT_EQ(systemdunit::value(fileio::readFile(timerFile()), "OnCalendar"), "Fri *-*-* 07:05:00");
  result = tool({"schedule", archive.string(), "--every", "hourly", "--at", ":15"});
  EXPECT_EQ(schedule().interval, SyncSchedule::Interval::hourly);
  EXPECT_EQ(schedule().minute, 15);

  result = tool({"schedule", archive.string(), "--off", "--by", "Anna"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_FALSE(schedule().enabled);
  EXPECT_FALSE(fs::exists(serviceFile()));
  EXPECT_FALSE(fs::exists(timerFile()));
}

TEST_F(ToolScheduleTest, RefusedArgumentsChangeNothing) {
  const std::string path = archive.string();
  const std::vector<std::vector<std::string>> refused{
      {"schedule", path},
      {"schedule", path, "--every", "monthly"},
      {"schedule", path, "--every", "daily", "--at", "24:00"},
      {"schedule", path, "--every", "daily", "--at", "3pm"},
      {"schedule", path, "--every", "daily", "--at", "03:7"},
      {"schedule", path, "--every", "hourly", "--at", "03:00"},
      {"schedule", path, "--every", "daily", "--on", "friday"},
      {"schedule", path, "--every", "weekly", "--on", "someday"},
      {"schedule", path, "--off", "--every", "daily"},
      {"schedule", path, "--status", "--at", "03:00"},
      {"schedule", (folder.path() / "nothing").string(), "--every", "daily"},
      {"sync", path, "--colour"},
      {"sync", path, "--password-file", (folder.path() / "missing").string()},
  };
  for (const auto& call : refused) {
    auto result = tool(call);
    EXPECT_EQ(result.status, 2) << call.back() << ": " << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
  EXPECT_EQ(schedule(), SyncSchedule::defaultSchedule());
  EXPECT_FALSE(fs::exists(unitFolder()));
}

TEST_F(ToolScheduleTest, SyncOfAnArchiveHeldElsewhereFailsWhenNobodyTakesTheRunOver) {
  MailArchive holder(archive);  // holds the write lock, as the application would
  holder.setSyncSchedule({true, SyncSchedule::Interval::daily, 3, 0, 2}, "test");
  const std::string noBus = "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (folder.path() / "no-bus").string();
  auto result = tool({"sync", archive.string(), "--scheduled"}, {noBus});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err.rfind("scheduled sync: ", 0), 0u) << result.err;
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  EXPECT_FALSE(holder.lastScheduledRun());
}

// The timer's run says what the application's own scheduled run says, case by case.
TEST_F(ToolScheduleTest, TheScheduledRunSpeaksTheApplicationsWords) {
  auto result = tool({"sync", archive.string(), "--scheduled"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "scheduled sync: 0 new messages\n");
  EXPECT_EQ(result.err, "");
  EXPECT_FALSE(MailArchive(archive, true).lastScheduledRun());

  // Written by a newer version: every command that would change it says so, and why.
  auto manifest = nlohmann::json::parse(fileio::readFile(archive / "archive.json"));
  manifest["formatVersion"] = 99;
  fileio::writeFileAtomically(archive / "archive.json", manifest.dump());
  result = tool({"sync", archive.string(), "--scheduled"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "scheduled sync: " + archive.filename().string() +
                            " is open read-only \u2014 a newer version of Vellumbox wrote it; nothing was collected\n");
  const std::vector<std::vector<std::string>> changes{
      {"seal", archive.string()},
      {"policy", archive.string(), "--second-copy", "vault"},
      {"control", archive.string(), "--by", "Anna"},
      {"schedule", archive.string(), "--every", "daily"},
  };
  for (const auto& call : changes) {
    result = tool(call);
    EXPECT_EQ(result.status, 1) << call[0];
    EXPECT_NE(result.err.find(archive.filename().string() +
                              " is open read-only \u2014 a newer version of Vellumbox wrote it; nothing was changed"),
              std::string::npos)
        << call[0] << ": " << result.err;
  }
}

TEST_F(ToolScheduleTest, SyncCollectsEveryAccountWithItsSavedSettingsAndRecordsTheRun) {
  testing::Dovecot dovecot;
  testing::findDovecot(dovecot);
  if (IsSkipped() || HasFailure()) return;
  testing::Keyrings keyrings;
  VB_REQUIRE_KEYRINGS(keyrings);
  const std::string user = "collect10";
  const fs::path maildir = fs::path(dovecot.endpoints.at("ca")).parent_path() / "mail" / user;
  fs::remove_all(maildir);
  for (int n = 1; n <= 2; ++n) {
    const fs::path file = folder.path() / "message.eml";
    fileio::writeFileAtomically(file, "From: a@example.org\r\nSubject: Sync " + std::to_string(n) +
                                          "\r\nMessage-ID: <sync." + std::to_string(n) + "@example.org>\r\n\r\nBody\r\n");
    ASSERT_EQ(dovecot.doveadm("save -u " + user + " -m INBOX < '" + file.string() + "'"), 0);
  }
  {
    MailArchive open(archive);
    open.upsertAccount("Work", "imap", "localhost", user, std::nullopt);
    SyncSettings("localhost", dovecot.port("imaps"), true, user, {}, {}, false).save(open, "Work");
    open.close();
  }
  const std::vector<std::string> trustTheTestCA{"SSL_CERT_FILE=" + dovecot.endpoints.at("ca"),
                                                "DBUS_SESSION_BUS_ADDRESS=" + keyrings.buses["open"]};

  // Switched off, a run collects nothing, records nothing and does not pass for a success.
  auto result = tool({"sync", archive.string()}, trustTheTestCA);
  EXPECT_EQ(result.status, 1) << result.out;
  EXPECT_NE(result.err.find("is off: nothing was collected"), std::string::npos) << result.err;
  EXPECT_FALSE(MailArchive(archive, true).lastScheduledRun());

  tool({"schedule", archive.string(), "--every", "daily", "--at", "03:00"});
  ASSERT_TRUE(schedule().enabled);

  // Without a saved password the account fails, with the engine's text, and the run is recorded.
  SecretServiceStore().remove("localhost", user);
  auto arguments = *JobScheduler::installedArguments(fileio::readFile(serviceFile()));
  arguments.erase(arguments.begin());
  result = tool(arguments, trustTheTestCA);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find("scheduled sync: Work: no password is saved"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("scheduled sync: 0 new messages, with failures\n"), std::string::npos) << result.out;
  EXPECT_TRUE(MailArchive(archive, true).lastScheduledRun());
  auto everyLineIsScheduled = [](const std::string& output) {
    std::size_t start = 0;
    for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
      if (output.compare(start, 16, "scheduled sync: ") != 0) return false;
    return start == output.size();
  };
  EXPECT_TRUE(everyLineIsScheduled(result.out)) << result.out;

  // The timer's own call, with the password in the keyring.
  ASSERT_TRUE(SecretServiceStore().save("secret", "localhost", user, false, false));
  result = tool(arguments, trustTheTestCA);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("scheduled sync: Work: 2 stored, 0 already held\nscheduled sync: 2 new messages\n"),
            std::string::npos)
      << result.out;
  EXPECT_TRUE(everyLineIsScheduled(result.out)) << result.out;
  {
    MailArchive reading(archive, true);
    EXPECT_EQ(reading.catalog().selectValue("SELECT COUNT(*) FROM message").intValue(), 2);
    EXPECT_EQ(reading.lastScheduledRun(), reading.lastScheduledSuccess());
    EXPECT_EQ(reading.lastScheduledFailure(), "");
  }

  // A password file serves where no keyring does; a wrong one fails the run.
  SecretServiceStore().remove("localhost", user);
  fileio::writeFileAtomically(folder.path() / "password", "secret\n", 0600);
  result = tool({"sync", archive.string(), "--password-file", (folder.path() / "password").string()}, trustTheTestCA);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("Work: 0 stored, "), std::string::npos) << result.out;
  fileio::writeFileAtomically(folder.path() / "password", "wrong\n", 0600);
  result = tool({"sync", archive.string(), "--password-file", (folder.path() / "password").string()}, trustTheTestCA);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find("0 new messages, with failures"), std::string::npos) << result.out;
}

// The disk fills during a run: the run fails with the system's words in one line and says
// how many messages it kept, and those are the messages the archive holds.
TEST_F(ToolScheduleTest, SyncCutOffByAFullDiskSaysWhatItKept) {
  testing::Dovecot dovecot;
  testing::findDovecot(dovecot);
  if (IsSkipped() || HasFailure()) return;
  testing::SmallDisk disk(folder.path() / "disk");
  if (!disk.mounted()) GTEST_SKIP() << "a small file system cannot be mounted here (it needs root)";
  const fs::path full = disk.path() / "Mail.vellumbox";
  clitest::createArchive(full, CompressionEffort::smallest);
  const std::string user = "collect12";
  const fs::path maildir = fs::path(dovecot.endpoints.at("ca")).parent_path() / "mail" / user;
  fs::remove_all(maildir);
  // A first commit's worth of small messages, then random text that no codec shrinks much.
  constexpr int small = 30, total = 60;
  std::mt19937 random(31);
  for (int n = 1; n <= total; ++n) {
    std::string body = "Body\r\n";
    if (n > small)
      for (int line = 0; line < 4000; ++line) {
        for (int i = 0; i < 76; ++i) body += static_cast<char>('a' + random() % 26);
        body += "\r\n";
      }
    const fs::path file = folder.path() / "message.eml";
    fileio::writeFileAtomically(file, "From: a@example.org\r\nSubject: Full " + std::to_string(n) +
                                          "\r\nMessage-ID: <full." + std::to_string(n) + "@example.org>\r\n\r\n" + body);
    ASSERT_EQ(dovecot.doveadm("save -u " + user + " -m INBOX < '" + file.string() + "'"), 0);
  }
  collectAccount(full, user, dovecot);
  disk.fill(2 * 1024 * 1024);

  auto result = syncWithPasswordFile(full, dovecot);
  const std::string all = result.out + result.err;
  EXPECT_EQ(result.status, 1) << all;
  EXPECT_NE(all.find("No space left on device"), std::string::npos) << all;
  for (const char* internal : {"SQL", "CREATE", "sqlite"}) EXPECT_EQ(all.find(internal), std::string::npos) << all;
  fs::remove(disk.path() / "filler");
  const std::int64_t kept =
      MailArchive(full, true).catalog().selectValue("SELECT COUNT(*) FROM message").intValue().value_or(-1);
  EXPECT_GT(kept, 0) << all;
  EXPECT_LT(kept, total) << all;
  EXPECT_NE(result.out.find(std::to_string(kept) + " new messages, with failures\n"), std::string::npos) << result.out;
  // Every message the run kept reads back whole; only the failed run itself is a finding.
  result = tool({"control", full.string(), "--by", "Anna"});
  EXPECT_NE(result.out.find(" checks, 1 failed.\n"), std::string::npos) << result.out;
  EXPECT_EQ(result.err, "FAILED " + std::string(checkName::continuousCapture) + "\n");
}

// A mailbox the server lists but cannot open (its folder unreadable to the mail processes)
// fails; the others are collected, and the run says which mailbox failed and why.
TEST_F(ToolScheduleTest, SyncNamesEachFailedMailboxWithItsReasonAndExitsWithOne) {
  testing::Dovecot dovecot;
  testing::findDovecot(dovecot);
  if (IsSkipped() || HasFailure()) return;
  const std::string user = "collect20";
  const fs::path maildir = fs::path(dovecot.endpoints.at("ca")).parent_path() / "mail" / user;
  fs::remove_all(maildir);
  const fs::path file = folder.path() / "message.eml";
  fileio::writeFileAtomically(file, "From: a@example.org\r\nSubject: Kept\r\nMessage-ID: <kept@example.org>\r\n\r\nBody\r\n");
  ASSERT_EQ(dovecot.doveadm("save -u " + user + " -m INBOX < '" + file.string() + "'"), 0);
  ASSERT_EQ(dovecot.doveadm("mailbox create -u " + user + " Locked"), 0);
  fs::permissions(maildir / "Maildir" / ".Locked", fs::perms::none);
  collectAccount(archive, user, dovecot);
  auto result = syncWithPasswordFile(archive, dovecot);
  fs::permissions(maildir / "Maildir" / ".Locked", fs::perms::owner_all);

  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find("Work: 1 stored, 0 already held\n"), std::string::npos) << result.out;
  // The reason once, in the server's words: no tag, no timing note.
  const std::string reason = "Work: Locked: EXAMINE failed: ";
  const std::string all = result.out + result.err;
  ASSERT_NE(result.out.find(reason), std::string::npos) << result.out;
  EXPECT_EQ(all.find(reason), all.rfind(reason)) << all;
  const std::string line = result.out.substr(result.out.find(reason), result.out.find('\n', result.out.find(reason)) -
                                                                         result.out.find(reason));
  EXPECT_EQ(line.find(" NO "), std::string::npos) << line;
  EXPECT_EQ(line.find("secs)"), std::string::npos) << line;
  MailArchive reading(archive, true);
  EXPECT_EQ(reading.catalog().selectValue("SELECT COUNT(*) FROM message").intValue(), 1);
  ASSERT_TRUE(reading.lastScheduledRun());
  EXPECT_NE(reading.lastScheduledRun(), reading.lastScheduledSuccess());
  EXPECT_NE(reading.lastScheduledFailure().value_or("").find("Work: Locked: EXAMINE failed"), std::string::npos);
}

// A message the server sent and the run refused fails the run: one line names its
// mailbox, UID and reason, the run is journalled as failed and is no success; the run of
// its last attempt says that it is given up.
TEST_F(ToolScheduleTest, SyncNamesAMessageItDidNotStoreAndSaysWhenItGivesUp) {
  const auto message = [](int n) {
    return "Message-ID: <" + std::to_string(n) + "@example.org>\r\nSubject: M" + std::to_string(n) + "\r\n\r\nbody\r\n";
  };
  // The fourth has more parts than the catalog lists of one message: stored, and said so.
  std::string manyParts = "Message-ID: <4@example.org>\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n";
  for (int i = 0; i < 10'001; ++i) manyParts += "--b\r\n\r\nx\r\n";
  manyParts += "--b--\r\n";
  testing::FakeIMAPServer server({{"INBOX", {message(1), message(2), message(3), manyParts}}});
  server.answerBodyWith(2, "{18446744073709551616}\r\n");
  const std::string line = "Work: NOT ARCHIVED INBOX/2: The server sent something unexpected: the server announced "
                           "18446744073709551616 bytes in one piece";
  {
    MailArchive open(archive);
    open.upsertAccount("Work", "imap", "127.0.0.1", "anna", std::nullopt);
    SyncSettings("127.0.0.1", server.server().port, false, "anna", {}, {}, false).save(open, "Work");
    open.setSyncSchedule({true, SyncSchedule::Interval::daily, 3, 0, 2}, "test");
    open.close();
  }
  fileio::writeFileAtomically(folder.path() / "password", "secret\n", 0600);
  const auto sync = [&] {
    return tool({"sync", archive.string(), "--password-file", (folder.path() / "password").string()},
                {"DBUS_SESSION_BUS_ADDRESS=unix:path=" + (folder.path() / "no-bus").string()});
  };
  const auto lastResult = [&] {
    std::string result;
    MailArchive(archive, true).journal().forEachEntry([&](const AuditEntry& e) {
      if (e.action == AuditAction::scheduledSync) result = e.details.at("result");
      return true;
    });
    return result;
  };

  auto result = sync();
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find("Work: 3 stored, 0 already held, 1 stored without all their parts or addresses listed, "
                            "1 not archived\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find(line + "\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("3 new messages, with failures\n"), std::string::npos) << result.out;
  EXPECT_EQ(lastResult(), "failed");
  EXPECT_FALSE(MailArchive(archive, true).lastScheduledSuccess());

  {
    MailArchive open(archive);
    MailArchive::CollectedFolder missed;
    missed.folderID = open.catalog().selectValue("SELECT id FROM folder WHERE path = 'INBOX'").intValue().value_or(-1);
    missed.path = "INBOX";
    missed.missing = {2};
    missed.uidValidity = 7;
    for (std::int64_t attempt = 2; attempt < Catalog::maximumFetchAttempts; ++attempt) open.finishCollectedFolder(missed);
    open.close();
  }
  result = sync();
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find(line + " \u2014 given up after 10 attempts"), std::string::npos)
      << result.out;
  EXPECT_EQ(lastResult(), "failed");
}

}  // namespace
}  // namespace vb

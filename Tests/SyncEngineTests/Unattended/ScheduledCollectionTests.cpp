/*
 * Runs ScheduledCollection on a real archive in a scratch folder, with test doubles for the mail
 * server and the sign-in. A test adds accounts, points their names at Maildirs, calls run() and
 * compares what it left behind: the returned Outcome, the last-run values of the archive and the
 * scheduledSync entries of the journal. The collection under test holds the doubles by reference,
 * so changing their maps between two runs changes what the next run meets. The full-disk test
 * swaps in an archive on a small file system that fills up during the run.
 */
#include <gmock/gmock.h>

#include <cerrno>
#include <map>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Compliance/Journal/Timestamp.h"
#include "Foundation/FileIO.h"
#include "MailFormats/Import/MaildirReader.h"
#include "Support/ScratchFolder.h"
#include "Support/SmallDisk.h"
#include "SyncEngine/SyncProgress.h"
#include "SyncEngine/Unattended/ScheduledCollection.h"

namespace vb {
namespace {

namespace fs = std::filesystem;

// The number goes into the subject, the Message-ID and the body, so different numbers give
// different messages and the same number gives the same bytes again, which is what the tests on
// duplicates rely on.
std::string message(int n) {
  return "From: Anna <anna@example.org>\r\nTo: firm@example.org\r\nSubject: Invoice " + std::to_string(n) +
         "\r\nMessage-ID: <invoice-" + std::to_string(n) + "@example.org>\r\nDate: Mon, 3 Mar 2025 09:00:00 +0100\r\n\r\nBody " +
         std::to_string(n) + "\r\n";
}

// Collects an account from a Maildir on disk into the archive the way the engine would:
// it records the account, files every message under its mailbox and counts what happened.
class MaildirCollection final : public AccountCollection {
 public:
  // An account without an entry here behaves like one whose server refuses the connection.
  std::map<std::string, fs::path> maildirs;  // account name -> Maildir
  std::map<std::string, std::vector<std::string>> fetchedLate;  // account name -> what it says it fetched late
  std::map<std::string, std::vector<std::string>> failedFolders;  // account name -> "path: reason" lines
  // Servers and user names are noted per call, in call order, so a test can see which accounts got
  // as far as the engine.
  std::vector<IMAPServer> servers;
  std::vector<std::string> usernames;

  Counts collect(MailArchive& archive, const std::string& accountName, const IMAPServer& server,
                 const IMAPCredentials& credentials, const SyncSettings& settings, const CancellationToken& cancel,
                 const Progress& progress) override {
    // Noted before the Maildir is looked up, so an account that then fails to connect is counted
    // too.
    servers.push_back(server);
    usernames.push_back(credentials.username());
    auto found = maildirs.find(accountName);
    if (found == maildirs.end()) throw std::runtime_error("connection refused by " + server.host);
    const std::int64_t accountID =
        archive.upsertAccount(accountName, "imap", settings.host, settings.username, std::nullopt);
    Counts counts;
    // Returning false ends the walk, so a cancelled collection keeps what it has filed and still
    // returns its counts.
    MaildirReader(found->second, true).forEachMessage([&](SourceMessage&& m) {
      if (cancel.isCancelled()) return false;
      const std::int64_t folderID = archive.upsertFolder(accountID, m.folderPath, "/");
      const IngestOutcome outcome = archive.ingest(m, folderID);
      if (outcome.kind == IngestOutcome::Kind::stored) ++counts.stored;
      // Counted on top of stored, not instead of it: one such message gives stored 1 and
      // partlyListed 1.
      if (outcome.kind == IngestOutcome::Kind::stored && outcome.partlyListed()) ++counts.partlyListed;
      if (outcome.kind == IngestOutcome::Kind::duplicate) ++counts.duplicates;
      if (outcome.kind == IngestOutcome::Kind::failed) ++counts.failed;
      // Reports the running totals after each message, so the caller knows what was stored even if
      // the collection later throws. The callback may be empty.
      if (progress) progress(counts);
      return true;
    });
    archive.sealNow();
    // operator[] creates an empty list for an account that has no entry, so nothing needs to be
    // set up for the ordinary case.
    counts.fetchedLate = fetchedLate[accountName];
    counts.failedFolders = failedFolders[accountName];
    return counts;
  }
};

// Fails the test if a scheduled run would let the user be asked. The user name "locked" selects
// the unreadable password.
class SavedPasswords final : public UnattendedSignIn {
 public:
  IMAPCredentials credentials(const SyncSettings& settings, bool mayAsk) override {
    EXPECT_FALSE(mayAsk);
    if (settings.username == "locked") throw ScheduledCollectionFailure::passwordUnreadable();
    return IMAPCredentials::password(settings.username, "secret");
  }
};

class ScheduledCollectionTest : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order, so the archive is closed before its folder goes. The
  // doubles must stand above scheduled, which is built from them.
  testing::ScratchFolder folder{"scheduled"};
  std::unique_ptr<MailArchive> archive;
  MaildirCollection collection;
  SavedPasswords signIn;
  ScheduledCollection scheduled{collection, signIn};

  void SetUp() override {
    TimestampDefaults::setAuthorities({});
    archive = MailArchive::create(folder / "Firm.vellumbox", "Firm",
                                  RetentionPolicy({ComplianceRegime::swissGeBueV}, RetentionClass::businessCorrespondence(),
                                                  RetentionClass::builtIn(), false, false, 1000),
                                  CompressionEffort::balanced);
    // The schedule must be on, because a run with the schedule off does nothing.
    archive->setSyncSchedule({true, SyncSchedule::Interval::daily, 3, 0, 2}, "test");
  }

  // An account row as the engine leaves it, with its settings text (or none).
  void addAccount(const std::string& name, const std::string& kind, const std::optional<SyncSettings>& settings) {
    // Without settings the row has neither host nor user name and no settings text is saved, which
    // is the state a run reports as "no saved connection settings".
    archive->upsertAccount(name, kind, settings ? std::optional(settings->host) : std::nullopt,
                                     settings ? std::optional(settings->username) : std::nullopt, std::nullopt);
    if (settings) archive->saveAccountSettings(name, settings->encoded());
  }

  SyncSettings settings(const std::string& user) {
    SyncSettings s;
    s.host = "imap.example.org";
    s.username = user;
    return s;
  }

  // Writes one file per number into cur, named by 1700000000 plus the number, so that names do not
  // clash. The suffix :2,S is the Maildir mark for a message that was read.
  fs::path maildir(const std::string& name, std::initializer_list<int> numbers) {
    for (int n : numbers) folder.write(name + "/cur/" + std::to_string(1700000000 + n) + ".M1P1.host:2,S", message(n));
    fs::create_directories(folder / name / "new");
    return folder / name;
  }

  // Collects the scheduled runs in journal order, so back() is the latest one. The callback
  // returns true to go on to the next entry.
  std::vector<AuditEntry> runs() {
    std::vector<AuditEntry> found;
    archive->journal().forEachEntry([&](const AuditEntry& e) {
      if (e.action == AuditAction::scheduledSync) found.push_back(e);
      return true;
    });
    return found;
  }
};

TEST_F(ScheduledCollectionTest, ScheduleOffDoesNothingAndRecordsNothing) {
  archive->setSyncSchedule({false, SyncSchedule::Interval::daily, 3, 0, 2}, "test");
  addAccount("work", "imap", settings("anna"));
  const auto outcome = scheduled.run(*archive);
  // The untouched Outcome counts as a success, so a switched-off schedule is not reported as
  // trouble.
  EXPECT_EQ(outcome, ScheduledCollection::Outcome{});
  EXPECT_TRUE(outcome.succeeded());
  EXPECT_FALSE(archive->lastScheduledRun());
  EXPECT_TRUE(runs().empty());
  EXPECT_TRUE(collection.servers.empty());
}

TEST_F(ScheduledCollectionTest, WithoutAnImapAccountTheRunIsRecordedAsFailed) {
  addAccount("old mbox", "mbox", std::nullopt);
  const auto outcome = scheduled.run(*archive);
  EXPECT_EQ(outcome.failures, std::vector<std::string>{"no IMAP account is configured"});
  EXPECT_TRUE(outcome.report.empty()) << "no account was handled";
  EXPECT_EQ(outcome.accounts, 0);
  // The run failed although no account did, so failedAccounts alone cannot tell whether a run
  // succeeded.
  EXPECT_EQ(outcome.failedAccounts, 0);
  EXPECT_EQ(archive->lastScheduledFailure(), "no IMAP account is configured");
  ASSERT_EQ(runs().size(), 1u);
  EXPECT_EQ(runs()[0].details.at("result"), "failed");
}

// A rebuild recovers accounts without their server and user name: it names the collected
// ones to set up again, and every run names them until they are, while an imported
// account, which no run collects, is not named.
TEST_F(ScheduledCollectionTest, AccountsARebuildRecoveredAreNamedUntilSetUpAgain) {
  // "work" is marked as collected here, while the imported account below gets no such call. That
  // is the difference the rebuild must bring out.
  archive->beginCollection("work", "imap.example.org", "anna", {});
  addAccount("work", "imap", settings("anna"));
  collection.maildirs["work"] = maildir("work-mail", {1});
  ASSERT_TRUE(scheduled.run(*archive).succeeded());
  const std::int64_t imported = archive->upsertAccount("old mbox", "mbox", std::nullopt, std::nullopt, std::nullopt);
  archive->ingest(SourceMessage(message(2), "Inbox", {}, std::nullopt, std::nullopt, std::nullopt,
                                MessageOrigin::received, std::nullopt),
                  archive->upsertFolder(imported, "Inbox", "/"));

  const MailArchive::RebuildProgress rebuilt = archive->rebuildCatalog();
  std::vector<std::string> remarks;
  for (const auto& remark : rebuilt.remarks) remarks.push_back(remark.text());
  // The bracket straight after "work" shows that the list names no second account.
  EXPECT_THAT(remarks, ::testing::Contains(::testing::HasSubstr("set each up again to collect from it (\"work\")")));

  const std::string line = std::string("work: ") + ScheduledCollection::recoveredLine;
  const auto outcome = scheduled.run(*archive);
  EXPECT_EQ(outcome.failures, std::vector<std::string>{line});
  EXPECT_EQ(outcome.report, std::vector<std::string>{line});

  // Saving the settings again under the same name is enough. The one message in the Maildir was
  // filed by the first run, so success does not depend on new mail.
  addAccount("work", "imap", settings("anna"));
  EXPECT_TRUE(scheduled.run(*archive).succeeded());
}

TEST_F(ScheduledCollectionTest, EveryAccountIsHandledAndTheRunRecordedWithEachLine) {
  // Two messages of the Maildir are already archived; three are new.
  const fs::path mail = maildir("work-mail", {1, 2, 3, 4, 5});
  // The two messages go in under another account and are still expected as "already held" by the
  // later run, so duplicates are recognised across accounts.
  const std::int64_t earlierFolder = archive->upsertFolder(
      archive->upsertAccount("import", "mbox", std::nullopt, std::nullopt, "/x.mbox"), "INBOX", "/");
  for (int n : {1, 2})
    ASSERT_EQ(archive->ingest(SourceMessage(message(n), "INBOX", {}, std::nullopt, std::nullopt, std::nullopt, MessageOrigin::received, std::nullopt), earlierFolder).kind,
              IngestOutcome::Kind::stored);

  // Never collected: handled by name.
  addAccount("a removed", "imap", std::nullopt);
  // An empty host is treated like missing settings, and the engine is not called for it.
  SyncSettings blankHost = settings("anna");
  blankHost.host = "";
  addAccount("b blank host", "imap", blankHost);
  addAccount("c locked", "imap", settings("locked"));
  addAccount("d unreachable", "imap", settings("dora"));
  addAccount("e work", "imap", settings("erik"));
  collection.maildirs["e work"] = mail;

  const auto outcome = scheduled.run(*archive);
  // The lines are compared in order. The initial letters a to e follow the order in which the
  // accounts were added.
  const std::vector<std::string> failures{
      "a removed: no saved connection settings",
      "b blank host: no saved connection settings",
      "c locked: " + std::string(ScheduledCollectionFailure::passwordUnreadable().what()),
      "d unreachable: connection refused by imap.example.org",
  };
  EXPECT_EQ(outcome.failures, failures);
  std::vector<std::string> report = failures;
  // The report has a line for each account handled, while failures holds just those that went
  // wrong.
  report.push_back("e work: 3 stored, 2 already held");
  EXPECT_EQ(outcome.report, report);
  EXPECT_EQ(outcome.stored, 3);
  // The mbox account "import" is in the archive too but is not counted, as a run does not collect
  // it.
  EXPECT_EQ(outcome.accounts, 5);
  EXPECT_EQ(outcome.failedAccounts, 4);

  // The engine was asked with a server that trusts no unknown certificate.
  ASSERT_EQ(collection.servers.size(), 2u);
  // Two servers, for "d unreachable" and "e work": the first three accounts fail on their settings
  // or password before the engine is reached.
  for (const IMAPServer& server : collection.servers) {
    EXPECT_FALSE(server.allowUntrustedCertificate);
    EXPECT_EQ(server.timeout, 60);
  }
  EXPECT_EQ(collection.usernames.back(), "erik");

  // The stored detail is the whole report joined with "; ", so the successful account's line
  // appears in the last failure as well.
  std::string detail;
  for (const std::string& line : report) detail += (detail.empty() ? "" : "; ") + line;
  EXPECT_EQ(archive->lastScheduledFailure(), detail);
  EXPECT_FALSE(archive->lastScheduledSuccess());
  ASSERT_EQ(runs().size(), 1u);
  EXPECT_EQ(runs()[0].subject, "scheduled");
  // The journal entry must carry the same time text as the catalog, so it is read from there and
  // not worked out again.
  const std::string at = archive->catalog().metaValue("last_scheduled_run").value_or("");
  EXPECT_EQ(runs()[0].details,
            (AuditEntry::Details{{"result", "failed"}, {"messages", "3"}, {"detail", detail}, {"at", at}}));
  // Two messages filed beforehand plus three new ones make five; the duplicates add nothing.
  EXPECT_EQ(archive->catalog().stats().messages, 5);
}

// Accounts are counted once however many of their mailboxes fail.
TEST_F(ScheduledCollectionTest, AnAccountFailingInTwoMailboxesIsOneFailedAccount) {
  addAccount("home", "imap", settings("anna"));
  addAccount("work", "imap", settings("erik"));
  collection.maildirs["home"] = maildir("home-mail", {1});
  collection.maildirs["work"] = maildir("work-mail", {2});
  collection.failedFolders["work"] = {"Sent: refused", "Drafts: refused"};

  const auto outcome = scheduled.run(*archive);
  EXPECT_EQ(outcome.failures, (std::vector<std::string>{"work: Sent: refused", "work: Drafts: refused"}));
  // Four lines: one with the counts for each of the two accounts, and one for each refused
  // mailbox.
  EXPECT_EQ(outcome.report.size(), 4u);
  EXPECT_EQ(outcome.accounts, 2);
  EXPECT_EQ(outcome.failedAccounts, 1);
}

TEST_F(ScheduledCollectionTest, AllAccountsCollectedIsASuccessThatClearsTheLastFailure) {
  // Leaves a failure behind, so that the empty text checked later shows that it was really
  // cleared.
  archive->recordScheduledRun(false, 0, std::string("earlier trouble"));
  addAccount("work", "imap", settings("anna"));
  collection.maildirs["work"] = maildir("work-mail", {7, 8});
  collection.fetchedLate["work"] = {"INBOX/7", "INBOX/8"};

  const auto outcome = scheduled.run(*archive);
  EXPECT_TRUE(outcome.succeeded());
  EXPECT_EQ(outcome.report, std::vector<std::string>{"work: 2 stored, 0 already held, 2 below messages already "
                                                     "archived collected now (INBOX/7, INBOX/8)"});
  EXPECT_EQ(archive->lastScheduledFailure(), "");
  EXPECT_EQ(archive->lastScheduledSuccess(), archive->lastScheduledRun());
  std::string at = archive->catalog().metaValue("last_scheduled_run").value_or("");
  // The detail stays empty although the report line names messages fetched late: unlike a partly
  // listed message, these do not reach the journal.
  EXPECT_EQ(runs().back().details,
            (AuditEntry::Details{{"result", "ok"}, {"messages", "2"}, {"detail", ""}, {"at", at}}));

  // Emptied so that the next report line is about the new message alone. Messages 7 and 8 are
  // still in the Maildir and now count as already held.
  collection.fetchedLate.clear();

  // A message stored without its parts listed is a success that the line and the journal name.
  std::string manyParts = "Subject: scan\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n";
  // Each round adds a boundary, an empty part header and a one-letter body. With this many parts
  // the message is stored without having them all listed.
  for (int i = 0; i < 10'001; ++i) manyParts += "--b\r\n\r\nx\r\n";
  folder.write("work-mail/cur/1700000009.M1P1.host:2,S", manyParts + "--b--\r\n");
  const std::string partly = "work: 1 stored, 2 already held, 1 stored without all their parts or addresses listed";
  EXPECT_EQ(scheduled.run(*archive).report, std::vector<std::string>{partly});
  EXPECT_EQ(archive->lastScheduledFailure(), "");
  at = archive->catalog().metaValue("last_scheduled_run").value_or("");
  EXPECT_EQ(runs().back().details,
            (AuditEntry::Details{{"result", "ok"}, {"messages", "1"}, {"detail", partly}, {"at", at}}));

  // A run stopped before its end (Ctrl-C, or the timer's time limit) is no success.
  CancellationToken stopped;
  // Cancelled before the run starts, so the stop is the single failure and no account line
  // appears.
  stopped.cancel();
  const auto cut = scheduled.run(*archive, stopped);
  EXPECT_EQ(cut.failures, std::vector<std::string>{ScheduledCollection::stoppedLine});
  EXPECT_EQ(runs().back().details.at("result"), "failed");
  EXPECT_EQ(archive->lastScheduledFailure(), ScheduledCollection::stoppedLine);
}

// A run cut off by a full disk still says what it kept: the account counts the messages it
// stored before the disk filled, and a run that cannot be recorded any more says so as one
// more failure instead of ending without an outcome.
// A line names the first 20 messages and counts the rest, so that it never hides how
// many there were.
TEST(MessageNames, PastTheTwentiethAreCounted) {
  std::vector<std::string> names;
  std::string twenty;
  for (int uid = 1; uid <= 25; ++uid) {
    names.push_back("INBOX/" + std::to_string(uid));
    if (uid <= 20) twenty += (uid > 1 ? ", INBOX/" : "INBOX/") + std::to_string(uid);
  }
  // 25 names less the 20 shown leaves 5 to count.
  EXPECT_EQ(firstNames(names), twenty + ", \u2026 and 5 more");
  // Exactly twenty names fit, so the ending with the count must not appear.
  names.resize(20);
  EXPECT_EQ(firstNames(names), twenty);
}

TEST_F(ScheduledCollectionTest, ARunCutOffByAFullDiskSaysWhatItKept) {
  testing::SmallDisk disk(folder / "disk");
  if (!disk.mounted()) GTEST_SKIP() << "a small file system cannot be mounted here (it needs root)";
  // Stores what the Maildir holds, then meets a disk that is full.
  struct CutOff final : AccountCollection {
    MaildirCollection& stores;
    const testing::SmallDisk& disk;
    CutOff(MaildirCollection& stores, const testing::SmallDisk& disk) : stores(stores), disk(disk) {}
    Counts collect(MailArchive& archive, const std::string& accountName, const IMAPServer& server,
                   const IMAPCredentials& credentials, const SyncSettings& settings, const CancellationToken& cancel,
                   const Progress& progress) override {
      // The returned counts are lost because this function throws. What the run learns from the
      // engine about stored messages is what progress reported on the way.
      stores.collect(archive, accountName, server, credentials, settings, cancel, progress);
      disk.fill();
      // Set after fill(), whose own calls may change errno, and right before fromErrno turns it
      // into the error.
      errno = ENOSPC;
      throw fileio::IOError::fromErrno("cannot write the pack");
    }
  } cutOff(collection, disk);
  // Replaces the fixture's archive with one on the small disk, so the schedule has to be switched
  // on again for it.
  archive = MailArchive::create(disk.path() / "Full.vellumbox", "Full", RetentionPolicy({ComplianceRegime::swissGeBueV}),
                                CompressionEffort::balanced);
  archive->setSyncSchedule({true, SyncSchedule::Interval::daily, 3, 0, 2}, "test");
  addAccount("work", "imap", settings("anna"));
  // The Maildir lies in the scratch folder outside the small disk, so filling that disk leaves the
  // source messages alone.
  collection.maildirs["work"] = maildir("work-mail", {1, 2});

  const auto outcome = ScheduledCollection(cutOff, signIn).run(*archive);
  EXPECT_EQ(outcome.stored, 2);
  // The first failure is the account's. The second arises because the disk is still full when the
  // run itself is to be recorded.
  ASSERT_EQ(outcome.failures.size(), 2u) << ::testing::PrintToString(outcome.failures);
  EXPECT_TRUE(outcome.failures[0].starts_with("work: No space left on device")) << outcome.failures[0];
  EXPECT_TRUE(outcome.failures[0].ends_with("; the 2 messages stored before it stay in the archive"))
      << outcome.failures[0];
  EXPECT_EQ(outcome.failures[1], std::string(ScheduledCollection::recordFailureName) + ": No space left on device");
  // The catalog confirms what the failure line promised: both messages are still in the archive.
  EXPECT_EQ(archive->catalog().stats().messages, 2);
}

}  // namespace
}  // namespace vb

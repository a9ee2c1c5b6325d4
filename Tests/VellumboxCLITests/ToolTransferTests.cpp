// upload and migrate end to end against the real Dovecot of Tests/Integration/start-dovecot.sh.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Foundation/FileIO.h"
#include "IMAPKit/IMAPClient.h"
#include "IMAPKitTests/DovecotSupport.h"
#include "Support/DroppingProxy.h"
#include "Support/ReorderingProxy.h"
#include "Support/ScratchFolder.h"
#include "Support/SmallDisk.h"
#include "SyncEngine/Transfer/IMAPUploader.h"
#include "ToolArchive.h"
#include "ToolRun.h"

namespace vb {
namespace {

namespace fs = std::filesystem;
using clitest::runTool;
using testing::Dovecot;

// Runs the tool's upload and migrate commands as a separate process against a live Dovecot and
// then reads the destination mailbox and the archive directly, so a wrong summary cannot hide
// behind its own output. Each test puts mail in a uniquely named mailbox of alice's or writes an
// export folder, builds the command line from the shared option helpers, and checks exit status,
// text and stored messages. The server outlives a single test, hence the unique names, while the
// scratch folder and password files are made anew for each one. Where a failure is the point, a
// proxy, a damaged message or a small full disk is put in the way first.
class ToolTransferTest : public ::testing::Test {
 protected:
  // A skip or failure raised in findDovecot returns only from that function, so it is asked for
  // here again. Without the early return the set-up would go on with no server.
  void SetUp() override {
    testing::findDovecot(dovecot);
    if (IsSkipped() || HasFailure()) return;
    fileio::writeFileAtomically(alicePassword, "secret\n", 0600);
    // The password is p"w\d: a quote and a backslash, the two characters an IMAP quoted string
    // must escape. The line end in the file is not part of it, since the tests sign in as bob
    // without one.
    fileio::writeFileAtomically(bobPassword, "p\"w\\d\n", 0600);
  }
  // The prefix goes between the dashes and the option name: "" gives --host for upload, "from-"
  // gives --from-host for migrate. Tests find an option by name and change the word after it, so a
  // value must directly follow its option; --plaintext takes none.
  std::vector<std::string> server(const std::string& prefix, const std::string& user, const fs::path& password) const {
    return {"--" + prefix + "host", "127.0.0.1", "--" + prefix + "port", dovecot.endpoints.at("plain"),
            "--" + prefix + "plaintext", "--" + prefix + "user", user, "--" + prefix + "password-file", password.string()};
  }
  // A new mailbox of alice's holding `count` messages "<stem><n>@x".
  void fillMailbox(const std::string& mailbox, const std::string& stem, int count) {
    // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE. The
    // mailbox must be new: its messages then get the UIDs 1 to count, and tests look for failures
    // named by those numbers. Names pass through a shell in single quotes and must not contain
    // one.
    ASSERT_EQ(dovecot.doveadm("mailbox create -u alice '" + mailbox + "'"), 0);
    for (int n = 1; n <= count; ++n) {
      fileio::writeFileAtomically(folder.path() / "m.eml", "Message-ID: <" + stem + std::to_string(n) +
                                                               "@x>\r\nSubject: copy " + std::to_string(n) +
                                                               "\r\n\r\nbody\r\n");
      ASSERT_EQ(dovecot.doveadm("save -u alice -m '" + mailbox + "' < '" + (folder.path() / "m.eml").string() + "'"),
                0);
    }
  }
  // `call` with the options that copy from alice to bob.
  std::vector<std::string> migrateFromAliceToBob(std::vector<std::string> call) const {
    // The server options go after the words of the call, so positions within the call stay as the
    // caller wrote them; a test that replaces word 4 relies on this.
    auto from = server("from-", "alice", alicePassword), to = server("to-", "bob", bobPassword);
    call.insert(call.end(), from.begin(), from.end());
    call.insert(call.end(), to.begin(), to.end());
    return call;
  }
  // Counts with a client of its own, opened read-only, so the check neither trusts the tool's
  // summary nor alters the mailbox. An IMAPError is not caught here, unlike in idsIn: a mailbox
  // that cannot be opened ends the test.
  std::size_t messagesIn(const std::string& user, const std::string& password, const std::string& mailbox) {
    IMAPClient client({"127.0.0.1", dovecot.port("plain"), false, false, 30}, IMAPAccessMode::readOnly);
    client.connect();
    client.login(IMAPCredentials::password(user, password));
    std::size_t count = static_cast<std::size_t>(client.select(mailbox, true).messages);
    client.logout();
    return count;
  }

  // The Message-ID of every message of a mailbox, in UID order; nothing for a mailbox
  // that does not exist.
  std::vector<std::string> idsIn(const std::string& user, const std::string& password, const std::string& mailbox) {
    IMAPClient client({"127.0.0.1", dovecot.port("plain"), false, false, 30}, IMAPAccessMode::readOnly);
    client.connect();
    client.login(IMAPCredentials::password(user, password));
    std::vector<std::string> ids;
    // The catch covers the fetch as well as the select, so an error part of the way leaves a
    // shorter list. Callers compare the whole list or its exact size, and a short one fails there.
    // The logout stays outside so that it also follows a mailbox that was not found.
    try {
      client.select(mailbox, true);
      for (const auto& [uid, id] : client.fetchMessageIDs(client.searchUIDs(std::nullopt, std::nullopt, std::nullopt), 200))
        ids.push_back(id);
    } catch (const IMAPError&) {
    }
    client.logout();
    return ids;
  }
  // An export folder of these message files, all for `mailbox`, without Message-IDs.
  fs::path exportOf(const std::string& name, const std::string& mailbox, const std::vector<std::string>& messages) {
    const fs::path exportFolder = folder.path() / name;
    fs::create_directories(exportFolder);
    // The declared message count is taken from the list itself, so the two agree for whatever a
    // test passes in.
    IMAPUploader::Manifest manifest{1, "A", "B", "C", static_cast<std::int64_t>(messages.size()), "note", {}};
    for (std::size_t i = 0; i < messages.size(); ++i) {
      const std::string file = std::to_string(i + 1) + ".eml";
      fileio::writeFileAtomically(exportFolder / file, messages[i]);
      // The fifth field, the Message-ID, is left empty even when the message text has one. Files
      // are numbered from 1, so the second message is reported as "2.eml".
      manifest.messages.push_back({file, mailbox, {}, std::nullopt, std::nullopt, "", 0});
    }
    // The manifest names its messages by bare file name, so it has to lie in the same folder as
    // they do.
    fileio::writeFileAtomically(exportFolder / "reimport-manifest.json", manifest.encode());
    return exportFolder / "reimport-manifest.json";
  }

  Dovecot dovecot;
  // Must stay above the two password paths: members are initialised in the order of declaration,
  // and both paths are built from this folder.
  testing::ScratchFolder folder{"vb-cli-transfer"};
  fs::path alicePassword = folder.path() / "alice.password";
  fs::path bobPassword = folder.path() / "bob.password";
};

// The steps build on each other: a dry run, the upload, the same upload again, then a migration of
// the uploaded message. The wrong password comes after these because it overwrites the file they
// sign in with.
TEST_F(ToolTransferTest, UploadThenMigrateAndTheirArgumentErrors) {
  const std::string mailbox = testing::uniqueMailbox("cli-upload");
  fs::path exportFolder = folder.path() / "export";
  fs::create_directories(exportFolder);
  fileio::writeFileAtomically(exportFolder / "1.eml", "Message-ID: <cli@x>\r\nSubject: hi\r\n\r\nhi\r\n");
  IMAPUploader::Manifest manifest{1, "A", "B", "C", 1, "feed this to vellumbox upload", {}};
  // The ID is written here without the angle brackets that the header in the file has.
  manifest.messages.push_back({"1.eml", mailbox, {"\\Seen"}, std::nullopt, "cli@x", "", 0});
  fileio::writeFileAtomically(exportFolder / "reimport-manifest.json", manifest.encode());

  std::vector<std::string> upload{"upload", (exportFolder / "reimport-manifest.json").string()};
  auto alice = server("", "alice", alicePassword);
  upload.insert(upload.end(), alice.begin(), alice.end());
  // The dry run works on a copy of the call and comes first. Had it stored the message, the real
  // run after it would report "Uploaded 0, already there 1" and not "Uploaded 1, already there 0".
  auto dry = upload;
  dry.push_back("--dry-run");
  auto result = runTool(dry);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("WOULD UPLOAD 1.eml"), std::string::npos) << result.out;
  result = runTool(upload);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("Uploaded 1, already there 0, failed 0 of 1."), std::string::npos) << result.out;
  result = runTool(upload);
  EXPECT_NE(result.out.find("Uploaded 0, already there 1"), std::string::npos) << result.out;
  EXPECT_EQ(messagesIn("alice", "secret", mailbox), 1u);

  const auto migrate = migrateFromAliceToBob({"migrate", "--include", mailbox, "--prefix", "Moved"});
  result = runTool(migrate);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("Copied 1 messages"), std::string::npos) << result.out;
  EXPECT_EQ(messagesIn("bob", "p\"w\\d", "Moved/" + mailbox), 1u);

  // Exit status 1 is for a run that failed, 2 for a call that was refused. The file keeps the
  // wrong password for the cases below, so their status 2 also shows that the arguments were
  // refused before a sign-in could fail.
  fileio::writeFileAtomically(alicePassword, "wrong\n", 0600);
  result = runTool(upload);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("vellumbox upload: "), std::string::npos) << result.err;

  struct Case {
    std::vector<std::string> change;  // option and value replacing or added to the upload call
    std::string message;
  };
  // Each row spoils one option of a call that is otherwise the same. 70000 is past 65535, the
  // highest port number, and the plaintext option does not extend to a host that is not this
  // computer.
  const std::vector<Case> cases{
      {{"--host", "mail.example.org"}, "only allowed to this computer"},
      {{"--port", "70000"}, "--port needs a port number"},
      {{"--password-file", (folder.path() / "none").string()}, "none"},
      {{"--user", ""}, "--user is required"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> call = upload;
    // Every option in the table must already be in the upload call, since the word after the match
    // is overwritten without a check for the end of the list.
    auto at = std::find(call.begin(), call.end(), c.change[0]);
    at[1] = c.change[1];
    result = runTool(call);
    EXPECT_EQ(result.status, 2) << c.change[0];
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  result = runTool({"migrate", "--map", "nothing-to-map"});
  EXPECT_EQ(result.status, 2);
}

TEST_F(ToolTransferTest, MigrateAlsoArchivesWhatItCopiesAndARerunAddsNothing) {
  const std::string mailbox = testing::uniqueMailbox("cli-archive");
  ASSERT_NO_FATAL_FAILURE(fillMailbox(mailbox, "archive", 2));
  // More parts than the catalog lists of one message: archived, and said so.
  std::string manyParts = "Message-ID: <parts@x>\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n";
  // One part more than the catalog lists, which is why the report below says "without 1 of its
  // parts". It is saved after the two messages of fillMailbox and so has UID 3.
  for (int i = 0; i < 10'001; ++i) manyParts += "--b\r\n\r\nx\r\n";
  fileio::writeFileAtomically(folder.path() / "m.eml", manyParts + "--b--\r\n");
  ASSERT_EQ(dovecot.doveadm("save -u alice -m '" + mailbox + "' < '" + (folder.path() / "m.eml").string() + "'"), 0);
  const fs::path archive = folder.path() / "Mail.vellumbox";
  clitest::createArchive(archive, CompressionEffort::smallest);
  const auto migrate = migrateFromAliceToBob({"migrate", "--include", mailbox, "--archive", archive.string()});

  auto refused = migrate;
  // Word 4 is the archive's path: migrate, --include, the mailbox, --archive, path. This call
  // names an archive that does not exist.
  refused[4] = (folder.path() / "none").string();
  auto result = runTool(refused);
  EXPECT_EQ(result.status, 2) << result.err;
  refused = migrate;
  // Takes out words 3 and 4, --archive and its path, and then adds --account, which is refused
  // when there is no archive to hold the account.
  refused.erase(refused.begin() + 3, refused.begin() + 5);
  refused.insert(refused.end(), {"--account", "Old server"});
  EXPECT_EQ(runTool(refused).status, 2);

  result = runTool(migrate);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("Copied 3 messages"), std::string::npos) << "the refused calls copied nothing: " << result.out;
  EXPECT_NE(result.out.find("Archived 3 new messages in Mail, 0 already held, 0 failed, 1 stored without all their "
                            "parts or addresses listed."),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.err.find(mailbox + ", UID 3: stored without 1 of its parts listed"), std::string::npos)
      << result.err;
  EXPECT_EQ(messagesIn("bob", "p\"w\\d", mailbox), 3u);
  {
    MailArchive reading(archive, true);
    EXPECT_EQ(reading.catalog().selectValue("SELECT COUNT(*) FROM message").intValue(), 3);
    // No --account was given, so the archive files the mail under user@host. The query counts
    // places in a folder and not messages, which shows that all three are filed under the right
    // account and mailbox.
    EXPECT_EQ(reading.catalog()
                  .selectValue("SELECT COUNT(*) FROM message_folder mf JOIN folder f ON f.id = mf.folder_id "
                               "JOIN account a ON a.id = f.account_id WHERE a.name = 'alice@127.0.0.1' AND f.path = ?",
                               {mailbox})
                  .intValue(),
              3);
  }

  // Run again, as after an interruption: nothing is copied or archived twice.
  result = runTool(migrate);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("Copied 0 messages"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Archived 0 new messages"), std::string::npos) << result.out;
  EXPECT_EQ(messagesIn("bob", "p\"w\\d", mailbox), 3u);
}

// A message is copied first and archived second, so a kill between the two leaves the destination
// one ahead of the archive. The rerun has to treat "already copied" and "already archived" as
// separate questions.
TEST_F(ToolTransferTest, MigrateKilledBetweenCopyAndArchiveCompletesTheArchiveOnRerun) {
  const std::string mailbox = testing::uniqueMailbox("cli-killed");
  ASSERT_NO_FATAL_FAILURE(fillMailbox(mailbox, "killed", 5));
  const fs::path archive = folder.path() / "Mail.vellumbox";
  clitest::createArchive(archive, CompressionEffort::smallest);
  const auto migrate = migrateFromAliceToBob({"migrate", "--include", mailbox, "--archive", archive.string()});

  // Killed after the third append, before that message reached the archive.
  auto result = runTool(migrate, {"VB_TEST_KILL_AT=migrate-copied:3"});
  // -1 stands for a process that did not exit by itself. If the kill point were never reached, the
  // run would end with 0 and the rest of the test would prove nothing.
  ASSERT_EQ(result.status, -1) << result.out << result.err;
  ASSERT_EQ(messagesIn("bob", "p\"w\\d", mailbox), 3u);

  result = runTool(migrate);
  ASSERT_EQ(result.status, 0) << result.out << result.err;
  // Messages 4 and 5 are still to be copied, so the count is 2, yet the archive must end with 5:
  // message 3 is at the destination already and still has to be archived.
  EXPECT_NE(result.out.find("Copied 2 messages"), std::string::npos) << result.out;
  EXPECT_EQ(messagesIn("bob", "p\"w\\d", mailbox), 5u);
  MailArchive reading(archive, true);
  EXPECT_EQ(reading.catalog().selectValue("SELECT COUNT(*) FROM message").intValue(), 5);
}

// Ctrl-C in the last mailbox ends it early; the run must not pass for a complete one.
TEST_F(ToolTransferTest, MigrateInterruptedInItsLastMailboxIsNoSuccess) {
  const std::string mailbox = testing::uniqueMailbox("cli-interrupted");
  ASSERT_NO_FATAL_FAILURE(fillMailbox(mailbox, "interrupted", 3));
  // With batches of one message, the interrupt after the first copy finds nothing else under way,
  // so exactly one message is at the destination.
  const auto migrate = migrateFromAliceToBob({"migrate", "--include", mailbox, "--batch-size", "1"});
  // Progress reports: the mailboxes chosen, the mailbox begun, its count, then one per
  // message: the fourth comes after the first message was copied.
  auto result = runTool(migrate, {"VB_TEST_INTERRUPT_AT=migrate-progress:4"});
  // 130 is the shell's convention for an end by Ctrl-C: 128 plus 2, the number of SIGINT.
  EXPECT_EQ(result.status, 130) << result.out << result.err;
  EXPECT_NE(result.err.find("Cancelled."), std::string::npos) << result.err;
  EXPECT_NE(result.out.find("Cancelled after copying 1 messages"), std::string::npos) << result.out;
  // A mailbox that was cut short does not count as done, although it was the only one and had been
  // begun.
  EXPECT_NE(result.out.find("0 of 1 mailboxes"), std::string::npos) << result.out;
  EXPECT_EQ(messagesIn("bob", "p\"w\\d", mailbox), 1u);
}

// The disk fills while a migration archives: the copies on the destination stand, and
// the summary of what was archived and what was not comes before the failure is named.
TEST_F(ToolTransferTest, MigrateOntoAFullDiskSaysWhatItDidNotArchive) {
  testing::SmallDisk disk(folder.path() / "disk");
  if (!disk.mounted()) GTEST_SKIP() << "a small file system cannot be mounted here (it needs root)";
  const fs::path archive = disk.path() / "Mail.vellumbox";
  clitest::createArchive(archive, CompressionEffort::smallest);

  // Three messages of random text that no codec shrinks much.
  const std::string mailbox = testing::uniqueMailbox("cli-full");
  ASSERT_EQ(dovecot.doveadm("mailbox create -u alice '" + mailbox + "'"), 0);
  // The fixed seed gives the same text in each run, so the point at which the disk fills does not
  // drift.
  std::mt19937 random(97);
  for (int n = 1; n <= 3; ++n) {
    std::string noise;
    // 4000 lines of 78 bytes make 312,000 bytes a message. Random letters out of 26 carry about
    // 4.7 bits each, so even ideal compression leaves some 179,000 bytes, or about 536,000 for
    // three, against the 262,144 left free below. At least one message cannot be archived.
    for (int line = 0; line < 4000; ++line) {
      for (int i = 0; i < 76; ++i) noise += static_cast<char>('a' + random() % 26);
      noise += "\r\n";
    }
    fileio::writeFileAtomically(folder.path() / "m.eml", "Message-ID: <full" + std::to_string(n) +
                                                             "@x>\r\nSubject: full " + std::to_string(n) +
                                                             "\r\n\r\n" + noise);
    ASSERT_EQ(dovecot.doveadm("save -u alice -m '" + mailbox + "' < '" + (folder.path() / "m.eml").string() + "'"), 0);
  }
  disk.fill(256 * 1024);  // room to open the archive, none for the mail

  auto result = runTool(migrateFromAliceToBob({"migrate", "--include", mailbox, "--archive", archive.string()}));
  EXPECT_EQ(result.status, 1) << result.out << result.err;
  // All three copies must stand: a message that cannot be archived does not hold back its copy or
  // the ones after it.
  EXPECT_NE(result.out.find("Copied 3 messages"), std::string::npos) << result.out;
  EXPECT_EQ(messagesIn("bob", "p\"w\\d", mailbox), 3u);
  const std::size_t summary = result.out.find("Archived ");
  ASSERT_NE(summary, std::string::npos) << result.out;
  // Searched from the start of the archive's line, so that the copy summary, which has an "already
  // there" count of its own, plays no part.
  const std::size_t failed = result.out.find(" already held, ", summary);
  ASSERT_NE(failed, std::string::npos) << result.out;
  // 15 is the length of " already held, ", so the number read is the one before "failed". stoi
  // stops at the space behind it. How many fit depends on compression, so the test asks only for
  // more than none.
  EXPECT_GT(std::stoi(result.out.substr(failed + 15)), 0) << result.out;
  EXPECT_NE(result.err.find("No space left on device"), std::string::npos) << result.err;
}

// Each row: the shape the servers are in, the command, what the destination holds after it,
// and what the summary and the exit status say. A message not copied is always a failure
// that the summary counts and the exit status shows.
TEST_F(ToolTransferTest, TransfersCountEveryMessageWhateverShapeTheServersAreIn) {
  const std::string bobSecret = "p\"w\\d";
  struct Expect {
    std::vector<std::string> call;
    int status;
    std::vector<std::string> says;  // in stdout or stderr
    std::vector<std::string> neverSays;
  };
  // Joins both streams, because the summary goes to standard output and other messages to standard
  // error; a row need not say which. The neverSays texts must be absent from both.
  const auto run = [&](const Expect& e) {
    const auto result = runTool(e.call);
    const std::string all = result.out + result.err;
    EXPECT_EQ(result.status, e.status) << all;
    for (const std::string& text : e.says) EXPECT_NE(all.find(text), std::string::npos) << text << "\n" << all;
    for (const std::string& text : e.neverSays) EXPECT_EQ(all.find(text), std::string::npos) << text << "\n" << all;
  };
  // Changes a copy of the call, so one list of options can serve both a direct run and one through
  // a proxy. The option must be present, as its value is the word after it.
  const auto withPort = [](std::vector<std::string> call, const std::string& option, std::uint16_t port) {
    *(std::find(call.begin(), call.end(), option) + 1) = std::to_string(port);
    return call;
  };

  {
    SCOPED_TRACE("the source answers each fetch last-first and is cut in the middle of a batch");
    const std::string mailbox = testing::uniqueMailbox("cli-reordered");
    ASSERT_NO_FATAL_FAILURE(fillMailbox(mailbox, "reordered", 12));
    testing::ReorderingProxy proxy(dovecot.port("plain"), 3);
    // Twelve messages in batches of 5 go as 5, 5 and 2. After the cut the run must take up the
    // batch where it stood: "already there 0" says that messages it had copied itself are not
    // counted a second time as found.
    run({withPort(migrateFromAliceToBob({"migrate", "--include", mailbox, "--batch-size", "5"}), "--from-port",
                  proxy.port()),
         0, {"Copied 12 messages", "already there 0, failed 0; 1 of 1 mailboxes."}, {}});
    // Without the cut the row would pass as a plain copy and show nothing about resuming.
    EXPECT_TRUE(proxy.cut());
    const std::vector<std::string> ids = idsIn("bob", bobSecret, mailbox);
    EXPECT_EQ(ids.size(), 12u) << "each message once";
    // The size alone is not enough: one message lost and another copied twice still makes 12, but
    // only 11 different IDs.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 12u);
  }
  {
    SCOPED_TRACE("two source mailboxes mapped into one, holding the same messages");
    const std::string stem = testing::uniqueMailbox("cli-merged");
    ASSERT_NO_FATAL_FAILURE(fillMailbox(stem + "/A", "merged", 2));
    ASSERT_NO_FATAL_FAILURE(fillMailbox(stem + "/B", "merged", 2));
    // Both mailboxes hold merged1 and merged2, and the target must receive each of them twice. A
    // check that asks only whether an ID is present would copy 2 and call the other 2 already
    // there. On the rerun the same count must find all 4.
    const auto merge = migrateFromAliceToBob({"migrate", "--include", stem, "--map", stem + "/A=" + stem + "-all",
                                              "--map", stem + "/B=" + stem + "-all"});
    run({merge, 0, {"Copied 4 messages", "already there 0, failed 0; 2 of 2 mailboxes."}, {}});
    EXPECT_EQ(messagesIn("bob", bobSecret, stem + "-all"), 4u);
    run({merge, 0, {"Copied 0 messages", "already there 4, failed 0"}, {}});
    EXPECT_EQ(messagesIn("bob", bobSecret, stem + "-all"), 4u);
  }
  {
    SCOPED_TRACE("messages of bare line feeds without Message-ID, uploaded again");
    const std::string mailbox = testing::uniqueMailbox("cli-cron");
    // The two messages share From and Subject and differ only in the body, and neither the file
    // nor the manifest has an ID. The second upload must still tell them apart and recognise both,
    // although mail in IMAP has CRLF line ends and these files have bare line feeds.
    const fs::path manifest = exportOf("cron", mailbox, {"From: cron@x\nSubject: backup\n\nall fine\n",
                                                         "From: cron@x\nSubject: backup\n\ndisk 91% full\n"});
    std::vector<std::string> upload{"upload", manifest.string()};
    for (const std::string& word : server("", "alice", alicePassword)) upload.push_back(word);
    run({upload, 0, {"Uploaded 2, already there 0, failed 0 of 2."}, {}});
    run({upload, 0, {"Uploaded 0, already there 2, failed 0 of 2."}, {}});
    EXPECT_EQ(messagesIn("alice", "secret", mailbox), 2u);

    SCOPED_TRACE("dry runs against a destination that holds the messages");
    upload.push_back("--dry-run");
    // Both messages are at the destination, yet the dry run says 2, because it does not look
    // there. It must say so and must not give an "already there" count it has no grounds for.
    run({upload, 0, {"Would upload 2, failed 0 of 2.", "The destination was not checked"}, {"already there"}});
    const std::string copied = testing::uniqueMailbox("cli-dry");
    ASSERT_NO_FATAL_FAILURE(fillMailbox(copied, "dry", 2));
    auto migrate = migrateFromAliceToBob({"migrate", "--include", copied});
    run({migrate, 0, {"Copied 2 messages"}, {}});
    migrate.push_back("--dry-run");
    run({migrate, 0, {"Would copy 2 messages", "The destination was not checked"}, {"already there"}});
    EXPECT_EQ(messagesIn("bob", bobSecret, copied), 2u);
  }
  {
    SCOPED_TRACE("a destination that separates levels with \".\" and a prefix or mapping of two levels");
    const std::string mailbox = testing::uniqueMailbox("cli-levels");
    ASSERT_NO_FATAL_FAILURE(fillMailbox(mailbox, "levels", 3));
    // The account "dotted" uses "." between levels, so "Old/2025" would not mean two levels there.
    // The run refuses the name and offers the right spelling rather than create a mailbox nobody
    // meant; each of the 3 messages counts as failed.
    auto toDotted = migrateFromAliceToBob({"migrate", "--include", mailbox, "--prefix", "Old/2025"});
    *(std::find(toDotted.begin(), toDotted.end(), "--to-user") + 1) = "dotted";
    *(std::find(toDotted.begin(), toDotted.end(), "--to-password-file") + 1) = alicePassword.string();
    run({toDotted, 1, {"this server separates levels with '.': write Old.2025", "Copied 0 messages", "failed 3;"}, {}});
    // Removes --prefix together with its value, so that the mapping added next is the only cause
    // of the second refusal.
    toDotted.erase(std::find(toDotted.begin(), toDotted.end(), "--prefix"), std::find(toDotted.begin(), toDotted.end(), "--prefix") + 2);
    toDotted.insert(toDotted.end(), {"--map", mailbox + "=Kept/" + mailbox});
    run({toDotted, 1, {"this server separates levels with '.': write Kept." + mailbox, "failed 3;"}, {}});

    const fs::path manifest = exportOf("levels", mailbox, {"Message-ID: <levels@x>\r\n\r\nhi\r\n"});
    std::vector<std::string> upload{"upload", manifest.string(), "--prefix", "Old/2025"};
    for (const std::string& word : server("", "dotted", alicePassword)) upload.push_back(word);
    run({upload, 1, {"FAILED 1.eml: this server separates levels with '.': write Old.2025", "Uploaded 0"}, {}});
  }
  const std::string ends = "the server ends the connection each time it is asked for it";
  const auto save = [&](const std::string& mailbox, const std::string& id) {
    fileio::writeFileAtomically(folder.path() / "m.eml", "Message-ID: <" + id + "@x>\r\nSubject: " + id + "\r\n\r\nbody\r\n");
    ASSERT_EQ(dovecot.doveadm("save -u alice -m '" + mailbox + "' < '" + (folder.path() / "m.eml").string() + "'"), 0);
  };
  {
    SCOPED_TRACE("the source ends the session each time it is asked for one message (its file gives a wrong size)");
    const std::string mailbox = testing::uniqueMailbox("cli-ended-source");
    ASSERT_NO_FATAL_FAILURE(fillMailbox(mailbox, "endsource", 2));
    // Damages the second of two messages, which gets a new UID as its file is renamed. The good
    // message saved next lies behind it and shows whether the run goes on past the failure.
    ASSERT_TRUE(dovecot.giveWrongSize("alice", "Message-ID: <endsource2@x>"));
    ASSERT_NO_FATAL_FAILURE(save(mailbox, "endsource3"));  // after it, UID 4
    // A batch of 5 asks for all three messages together, so the run has to find out which one ends
    // the session and still copy the other two.
    const auto migrate = migrateFromAliceToBob({"migrate", "--include", mailbox, "--batch-size", "5"});
    // Named by the UID the server gave the renamed file, whichever that is.
    run({migrate, 1, {"FAILED " + mailbox + "/", ": " + ends, "Copied 2 messages", "failed 1; 1 of 1 mailboxes."},
         {"STOPPED"}});
    EXPECT_EQ(idsIn("bob", bobSecret, mailbox), (std::vector<std::string>{"endsource1@x", "endsource3@x"}));
    // The failure lasts: a rerun finds the two good messages in place, tries the bad one again and
    // exits with 1 again.
    run({migrate, 1, {": " + ends, "Copied 0 messages", "already there 2, failed 1;"}, {}});
  }
  {
    SCOPED_TRACE("the destination ends the session each time one message is appended");
    const std::string mailbox = testing::uniqueMailbox("cli-ended-destination");
    ASSERT_NO_FATAL_FAILURE(fillMailbox(mailbox, "enddest", 3));
    // Ends the connection when this header passes through on its way to bob, so enddest1 and
    // enddest3 get across and enddest2 does not.
    testing::DroppingProxy proxy(dovecot.port("plain"), "Message-ID: <enddest2@x>");
    const auto migrate =
        withPort(migrateFromAliceToBob({"migrate", "--include", mailbox}), "--to-port", proxy.port());
    run({migrate, 1, {"FAILED " + mailbox + "/2: " + ends, "Copied 2 messages", "failed 1; 1 of 1 mailboxes."},
         {"STOPPED"}});
    // Two drops mean the message was tried twice and then given up. More would point to endless
    // retries, one to giving up at the first lost connection. The rerun adds two again, hence 4
    // further down.
    EXPECT_EQ(proxy.drops(), 2);
    EXPECT_EQ(idsIn("bob", bobSecret, mailbox), (std::vector<std::string>{"enddest1@x", "enddest3@x"}));
    run({migrate, 1, {"FAILED " + mailbox + "/2: " + ends, "Copied 0 messages", "already there 2, failed 1;"}, {}});
    EXPECT_EQ(proxy.drops(), 4) << "a rerun tries it once more";

    const std::string uploaded = testing::uniqueMailbox("cli-ended-upload");
    const fs::path manifest = exportOf("ended", uploaded,
                                       {"Message-ID: <up1@x>\r\n\r\none\r\n", "Message-ID: <up2@x>\r\n\r\ntwo\r\n",
                                        "Message-ID: <up3@x>\r\n\r\nthree\r\n"});
    testing::DroppingProxy uploadProxy(dovecot.port("plain"), "Message-ID: <up2@x>");
    std::vector<std::string> upload{"upload", manifest.string()};
    for (const std::string& word : withPort(server("", "alice", alicePassword), "--port", uploadProxy.port()))
      upload.push_back(word);
    run({upload, 1, {"FAILED 2.eml: " + ends, "Uploaded 2, already there 0, failed 1 of 3."}, {"STOPPED"}});
    EXPECT_EQ(uploadProxy.drops(), 2);
    EXPECT_EQ(idsIn("alice", "secret", uploaded), (std::vector<std::string>{"up1@x", "up3@x"}));

    SCOPED_TRACE("with --archive, the archive's line says what was not archived for not being copied");
    const fs::path archive = folder.path() / "Ended.vellumbox";
    clitest::createArchive(archive);
    // Built on the call that goes through the dropping proxy. The messages 1 and 3 are at the
    // destination already, so nothing is copied, but both still go into the new archive; message 2
    // is left out because it never arrived. The summary names the archive "Mail", its own name,
    // and not its file, Ended.vellumbox.
    auto archived = migrate;
    archived.insert(archived.end(), {"--archive", archive.string()});
    run({archived, 1, {"Copied 0 messages", "Archived 2 new messages in Mail, 0 already held, 0 failed, 1 not "
                       "archived because they were not copied.", "Not copied in all: 1 messages."}, {}});
  }
  {
    SCOPED_TRACE("an --include written with \"/\" for a source that separates levels with \".\"");
    auto fromDotted = migrateFromAliceToBob({"migrate", "--include", "Old/2025"});
    *(std::find(fromDotted.begin(), fromDotted.end(), "--from-user") + 1) = "dotted";
    // The first line explains the separator and the second states the result, that nothing was
    // chosen. A choice that matches nothing ends with 1, so that a mistyped name does not look
    // like a finished migration.
    run({fromDotted, 1, {"--include \"Old/2025\": this server separates levels with '.': write Old.2025",
                         "no mailbox of the source was chosen by --include \"Old/2025\""}, {}});
  }
  {
    SCOPED_TRACE("an --include that matches no mailbox");
    run({migrateFromAliceToBob({"migrate", "--include", "no-such-mailbox-anywhere"}), 1,
         {"no mailbox of the source was chosen by --include \"no-such-mailbox-anywhere\""}, {}});
  }
}

// A message larger than the archive takes, and one too large for memory whose temporary
// file finds its folder full, are each named with their reason; the messages around them
// are copied, and the run says it did not copy everything.
TEST_F(ToolTransferTest, MigrateGoesOnPastMessagesItCannotMove) {
  testing::SmallDisk disk(folder.path() / "tmp");
  if (!disk.mounted()) GTEST_SKIP() << "a small file system cannot be mounted here (it needs root)";
  const std::string mailbox = testing::uniqueMailbox("cli-large");
  ASSERT_EQ(dovecot.doveadm("mailbox create -u alice '" + mailbox + "'"), 0);
  // Writes the body in lines of 80 bytes, so that a message of 500 MiB is never held in memory by
  // the test. It stops at the first multiple of 80 that reaches the size: 100 gives two lines, 160
  // bytes. The inner block closes the stream, and so flushes it, before doveadm reads the file.
  const auto save = [&](const std::string& id, std::size_t bodyBytes) {
    {
      std::ofstream out(folder.path() / "m.eml", std::ios::binary | std::ios::trunc);
      out << "Message-ID: <" << id << "@x>\r\nSubject: " << id << "\r\n\r\n";
      const std::string line(78, 'x');
      for (std::size_t written = 0; written < bodyBytes; written += 80) out << line << "\r\n";
    }
    ASSERT_EQ(dovecot.doveadm("save -u alice -m '" + mailbox + "' < '" + (folder.path() / "m.eml").string() + "'"), 0);
  };
  ASSERT_NO_FATAL_FAILURE(save("before", 100));
  // The sizes lie 4096 bytes past 256 MiB and past 500 MiB. Saved in this order the messages have
  // the UIDs 1 to 4, so the checks below look for the temporary file's failure at 2 and the size
  // limit at 3.
  ASSERT_NO_FATAL_FAILURE(save("spilled", (std::size_t{256} << 20) + 4096));
  ASSERT_NO_FATAL_FAILURE(save("huge", (std::size_t{500} << 20) + 4096));
  ASSERT_NO_FATAL_FAILURE(save("after", 100));
  fs::remove(folder.path() / "m.eml");
  // Must come before the run: the tool's TMPDIR points to this disk, and only a full one makes the
  // spilled message fail.
  disk.fill();

  const auto result = runTool(migrateFromAliceToBob({"migrate", "--include", mailbox, "--batch-size", "1"}),
                              {"TMPDIR=" + disk.path().string()});
  EXPECT_EQ(result.status, 1) << result.out << result.err;
  EXPECT_NE(result.out.find("Copied 2 messages"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("failed 2; 1 of 1 mailboxes."), std::string::npos) << result.out;
  EXPECT_NE(result.err.find(mailbox + "/3: "), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("500 MB"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(mailbox + "/2: "), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("temporary f"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(" in " + disk.path().string()), std::string::npos) << result.err;
  // "after" was saved last, so its presence shows that the run went on past both failures.
  EXPECT_EQ(idsIn("bob", "p\"w\\d", mailbox), (std::vector<std::string>{"before@x", "after@x"}));
}

// A password file and a manifest are files a person names: a device, or a file far larger
// than either can be, is refused at once in plain words, before a byte goes to a server;
// so is a password on standard input that never ends its line.
TEST(ToolInputBounds, PasswordFilesAndManifestsMustBeSmallRegularFiles) {
  testing::ScratchFolder folder{"vb-cli-bounds"};
  const fs::path password = folder.path() / "password", huge = folder.path() / "huge",
                 manifest = folder.path() / "reimport-manifest.json", hugeManifest = folder.path() / "huge.json";
  fileio::writeFileAtomically(password, "secret\n", 0600);
  fileio::writeFileAtomically(manifest, "{}", 0600);
  // Sparse: they take no room on the disk.
  fs::resize_file((std::ofstream(huge), huge), std::uintmax_t{100} << 20);
  // resize_file needs a file that exists; the stream on the left of the comma creates it and the
  // path on the right is the argument. One byte over the limit is the smallest size that must be
  // refused.
  fs::resize_file((std::ofstream(hugeManifest), hugeManifest), IMAPUploader::Manifest::maximumBytes + 1);
  const auto upload = [&](const fs::path& manifestFile, const fs::path& passwordFile) {
    // No server is needed, as the refusal has to come before a connection. Standard input is
    // /dev/zero, which never ends and never holds a line end; it matters to the row whose password
    // file is "-".
    return runTool({"upload", manifestFile.string(), "--host", "127.0.0.1", "--port", "9", "--plaintext", "--user",
                    "anna", "--password-file", passwordFile.string()},
                   {}, "/dev/zero");
  };
  // One input is bad in each row. A bad password ends with 2, like a wrong argument, and a bad
  // manifest with 1 and the words that nothing was uploaded.
  const struct {
    fs::path manifest;
    fs::path password;
    int status;
    std::string says;
  } cases[] = {
      {manifest, huge, 2, "the password for anna cannot be read: " + huge.string() + " is larger than 65536 bytes"},
      {manifest, "/dev/zero", 2, "the password for anna cannot be read: /dev/zero is not a regular file"},
      {manifest, "-", 2, "the line on standard input is longer than 65536 bytes"},
      {hugeManifest, password, 1,
       hugeManifest.string() + " is larger than " + std::to_string(IMAPUploader::Manifest::maximumBytes) +
           " bytes; nothing was uploaded."},
      {"/dev/zero", password, 1, "/dev/zero is not a regular file; nothing was uploaded."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    const auto started = std::chrono::steady_clock::now();
    const auto result = upload(c.manifest, c.password);
    // Guards against a refusal that comes only after much reading: /dev/zero has no end, and its
    // size cannot be asked for beforehand as with a regular file.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(result.status, c.status);
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
  }
}

}  // namespace
}  // namespace vb

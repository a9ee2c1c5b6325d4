// Uploading a portable export and migrating between servers, against the real Dovecot of
// Tests/Integration/start-dovecot.sh (alice is the source, bob the destination).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Foundation/FileIO.h"
#include "Foundation/JSONCoding.h"
#include "Foundation/SHA256.h"
#include "IMAPKit/IMAPClient.h"
#include "FakeIMAPServer.h"
#include "IMAPKitTests/DovecotSupport.h"
#include "Support/ScratchFolder.h"
#include "SyncEngine/Transfer/IMAPMigration.h"
#include "SyncEngine/Transfer/IMAPUploader.h"

namespace vb {
namespace {

namespace fs = std::filesystem;
using testing::Dovecot;

const IMAPCredentials alice = IMAPCredentials::password("alice", "secret");
const IMAPCredentials bob = IMAPCredentials::password("bob", "p\"w\\d");

std::string mail(const std::string& messageID, const std::string& body) {
  std::string header = messageID.empty() ? "" : "Message-ID: " + messageID + "\r\n";
  return header + "From: a@example.org\r\nSubject: " + body + "\r\nDate: Mon, 1 Jan 2024 10:00:00 +0000\r\n\r\n" + body +
         "\r\n";
}

class TransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::findDovecot(dovecot);
    if (IsSkipped() || HasFailure()) return;
  }

  IMAPServer server() const { return {"127.0.0.1", dovecot.port("plain"), false, false, 30}; }

  std::unique_ptr<IMAPClient> session(const IMAPCredentials& who, IMAPAccessMode mode = IMAPAccessMode::readWrite) {
    auto client = std::make_unique<IMAPClient>(server(), mode);
    client->connect();
    client->login(who);
    return client;
  }
  // Every message of a mailbox, or nothing when it does not exist.
  std::optional<std::vector<IMAPMessage>> contents(const IMAPCredentials& who, const std::string& mailbox) {
    auto client = session(who, IMAPAccessMode::readOnly);
    try {
      client->select(mailbox, true);
    } catch (const IMAPError&) {
      return std::nullopt;
    }
    std::vector<IMAPMessage> messages;
    client->fetchMessages(client->searchUIDs(std::nullopt, std::nullopt, std::nullopt), 50,
                          [&](IMAPMessage m) {
                            m.flags.erase(MessageFlag::recent);  // the server's, on new arrivals
                            messages.push_back(std::move(m));
                            return true;
                          });
    client->logout();
    return messages;
  }

  Dovecot dovecot;
  testing::ScratchFolder scratch{"vb-transfer"};
};

TEST_F(TransferTest, UploadAppendsOnceConfinesFilesAndDryRunChangesNothing) {
  const std::string folder = testing::uniqueMailbox("upload");
  fs::path exportFolder = scratch.path() / "export";
  fs::create_directories(exportFolder / "messages");
  fileio::writeFileAtomically(exportFolder / "messages" / "1.eml", mail("<one@x>", "one"));
  fileio::writeFileAtomically(exportFolder / "messages" / "2.eml", mail("<one@x>", "same id"));
  fileio::writeFileAtomically(exportFolder / "messages" / "3.eml", mail("", "no id"));
  fileio::writeFileAtomically(scratch.path() / "outside.eml", mail("<secret@x>", "outside"));
  fs::create_symlink(scratch.path() / "outside.eml", exportFolder / "messages" / "link.eml");

  IMAPUploader::Manifest manifest{1, "Test", "ID", "2024-01-01T00:00:00Z", 6, "feed this to vellumbox upload", {}};
  auto entry = [&](std::string file, std::vector<std::string> flags, std::optional<std::string> id) {
    IMAPUploader::Manifest::Entry e;
    e.file = std::move(file);
    e.folder = folder;
    e.flags = std::move(flags);
    e.internalDate = 1700000000;
    e.messageId = std::move(id);
    e.sha256 = "not checked";
    return e;
  };
  manifest.messages = {entry("messages/1.eml", {"\\Seen", "\\seen", "$Keyword"}, "one@x"),
                       entry("messages/2.eml", {}, "one@x"),
                       entry("messages/3.eml", {"\\Flagged"}, std::nullopt),
                       entry("messages/missing.eml", {}, std::nullopt),
                       entry("../outside.eml", {}, std::nullopt),
                       entry("messages/link.eml", {}, std::nullopt)};
  fs::path manifestPath = exportFolder / "reimport-manifest.json";
  fileio::writeFileAtomically(manifestPath, manifest.encode());

  std::vector<IMAPUploader::Progress> reports;
  auto dry = IMAPUploader(manifestPath, server(), alice, "", true).run([&](const auto& p) { reports.push_back(p); });
  EXPECT_EQ(dry.uploaded, 3);
  EXPECT_EQ(dry.skipped, 0);
  EXPECT_EQ(dry.failed, 3);
  EXPECT_EQ(dry.log.front(), "WOULD UPLOAD messages/1.eml \u2192 " + folder);
  EXPECT_EQ(reports.size(), 1u + 1u + 6u) << "after reading, per mailbox, per entry";
  EXPECT_FALSE(contents(alice, folder)) << "a dry run creates nothing";

  auto done = IMAPUploader(manifestPath, server(), alice, "", false).run(nullptr);
  EXPECT_EQ(done.uploaded, 3) << "a second message with the same Message-ID is another message";
  EXPECT_EQ(done.skipped, 0);
  EXPECT_EQ(done.failed, 3);
  EXPECT_EQ(done.log, (std::vector<std::string>{
                          "MISSING messages/missing.eml",
                          "REFUSED ../outside.eml: the path leads outside the export folder",
                          "REFUSED messages/link.eml: the path leads outside the export folder"}));
  auto arrived = contents(alice, folder);
  ASSERT_TRUE(arrived);
  ASSERT_EQ(arrived->size(), 3u);
  EXPECT_EQ((*arrived)[0].raw, mail("<one@x>", "one"));
  EXPECT_EQ((*arrived)[0].flags, MessageFlagSet{MessageFlag::seen});
  EXPECT_EQ((*arrived)[0].internalDate->secondsSince1970, 1700000000);
  EXPECT_EQ((*arrived)[1].raw, mail("<one@x>", "same id"));
  EXPECT_EQ((*arrived)[2].raw, mail("", "no id"));
  EXPECT_EQ((*arrived)[2].flags, MessageFlagSet{MessageFlag::flagged});

  // A second run, as after an interruption, finds everything there.
  auto again = IMAPUploader(manifestPath, server(), alice, "", false).run(nullptr);
  EXPECT_EQ(again.uploaded, 0);
  EXPECT_EQ(again.skipped, 3);
  EXPECT_EQ(contents(alice, folder)->size(), 3u);

  // Cancelled before signing in: the sign-in stops, and the run says it was cancelled.
  CancellationToken cancel;
  auto cut = IMAPUploader(manifestPath, server(), alice, "", false, cancel).run([&](const auto&) { cancel.cancel(); });
  EXPECT_EQ(cut.note, "cancelled");
  EXPECT_EQ(cut.uploaded + cut.skipped + cut.failed, 0);
}

// Dovecot with "." between levels, which leaves the delimiter question unanswered when
// it carries RETURN (SPECIAL-USE): the plain question learns it, and every message arrives
// below the prefix with "." between every level.
TEST_F(TransferTest, ADestinationThatSeparatesWithADotGetsEveryMessage) {
  const IMAPCredentials dotted = IMAPCredentials::password("dotted", "secret");
  const std::string stem = testing::uniqueMailbox("dots");
  {
    auto source = session(alice);
    source->createFolder(stem + "/Work");
    for (const char* body : {"one", "two", "three"}) source->append(mail("", body), stem + "/Work", {}, std::nullopt);
    source->logout();
  }
  const MigrationProgress migrated = IMAPMigration(MigrationPlan{server(), alice, server(), dotted, "Old", {stem}, {}, {},
                                                                 std::nullopt, std::nullopt, false, 10, false})
                                         .run({}, {});
  EXPECT_EQ(migrated.copied, 3);
  EXPECT_EQ(migrated.failed, 0) << migrated.note;
  EXPECT_EQ(contents(dotted, "Old." + stem + ".Work").value_or(std::vector<IMAPMessage>{}).size(), 3u);

  fileio::writeFileAtomically(scratch.path() / "1.eml", mail("<dots@x>", "uploaded"));
  IMAPUploader::Manifest manifest{1, "Test", "ID", "2024-01-01T00:00:00Z", 1, "note", {}};
  manifest.messages.push_back({"1.eml", stem + "/Sent", {}, std::nullopt, "dots@x", "not checked", 0});
  fileio::writeFileAtomically(scratch.path() / "reimport-manifest.json", manifest.encode());
  const IMAPUploader::Progress uploaded =
      IMAPUploader(scratch.path() / "reimport-manifest.json", server(), dotted, "Restored", false).run(nullptr);
  EXPECT_EQ(uploaded.uploaded, 1);
  EXPECT_EQ(uploaded.failed, 0);
  EXPECT_EQ(contents(dotted, "Restored." + stem + ".Sent").value_or(std::vector<IMAPMessage>{}).size(), 1u);
}

TEST_F(TransferTest, UploadRefusesABadManifestBeforeConnecting) {
  fs::path manifestPath = scratch.path() / "reimport-manifest.json";
  fileio::writeFileAtomically(manifestPath,
                              R"({"formatVersion":1,"archiveName":"a","archiveID":"b","exportedAt":"c","messageCount":0,"messages":[]})");
  IMAPServer nowhere{"127.0.0.1", 1, false, false, 5};
  // Named in plain words, never the JSON library's own text.
  for (const std::string& text : {std::string(fileio::readFile(manifestPath)), std::string("not json at all")}) {
    fileio::writeFileAtomically(manifestPath, text);
    try {
      IMAPUploader(manifestPath, nowhere, alice, std::nullopt, false).run(nullptr);
      ADD_FAILURE() << text;
    } catch (const std::runtime_error& e) {
      const std::string said = e.what();
      EXPECT_EQ(said.rfind(manifestPath.string() + " is not the reimport manifest of a portable export: ", 0), 0u)
          << said;
      EXPECT_EQ(said.find("json.exception"), std::string::npos) << said;
    }
  }
  // A manifest larger than an import would read is refused unread; one of empty lists,
  // whose values would take far more than its text, is refused as it is read (its entries
  // are taken out one by one, so the lists are placed beside them).
  std::string emptyLists = R"({"formatVersion":1,"messages":[],"padding":[)";
  while (emptyLists.size() < (std::size_t{64} << 20)) emptyLists += "[],";
  emptyLists += "[]]}";
  fileio::writeFileAtomically(manifestPath, emptyLists);
  emptyLists = std::string();
  try {
    IMAPUploader(manifestPath, nowhere, alice, std::nullopt, false).run(nullptr);
    ADD_FAILURE() << "a manifest of empty lists was taken";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("The data builds values of more than"), std::string::npos) << e.what();
  }
  fs::resize_file(manifestPath, std::uintmax_t{250} << 20);
  try {
    IMAPUploader(manifestPath, nowhere, alice, std::nullopt, false).run(nullptr);
    ADD_FAILURE() << "a manifest of 250 MB was taken";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("nothing was uploaded"), std::string::npos) << e.what();
  }
  EXPECT_EQ(IMAPUploader::destinationPath("Restored", "INBOX"), "Restored/INBOX");
  EXPECT_EQ(IMAPUploader::destinationPath("", "INBOX"), "INBOX");
  EXPECT_EQ(IMAPUploader::destinationPath("Old/", "INBOX"), "Old//INBOX");
}

TEST_F(TransferTest, MigrationCopiesBytesFlagsAndDatesOnceAndLeavesTheSourceAlone) {
  const std::string stem = testing::uniqueMailbox("migrate");
  const std::string work = stem + "/Work", skipped = stem + "/Skip";
  {
    auto source = session(alice);
    source->createFolder(work);
    source->createFolder(skipped);
    source->append(mail("<m1@x>", "first"), work, {MessageFlag::answered}, Date{1600000000});
    source->append(mail("<m1@x>", "duplicate"), work, {}, Date{1600000100});
    source->append(mail("", "anonymous"), work, {}, Date{1600000200});
    source->append(mail("<s@x>", "not chosen"), skipped, {}, std::nullopt);
    source->logout();
  }
  MigrationPlan plan{server(), alice, server(), bob, "Old", {stem}, {"skip"}, {}, std::nullopt, std::nullopt,
                     true,     2,     false};
  IMAPMigration dryRun(plan);
  MigrationProgress dry = dryRun.run({}, nullptr);
  EXPECT_EQ(dry.foldersTotal, 1);
  EXPECT_EQ(dry.copied, 3);
  ASSERT_EQ(dry.log.size(), 3u);
  EXPECT_EQ(dry.log[0].rfind("WOULD COPY " + work + "/", 0), 0u) << dry.log[0];
  EXPECT_FALSE(contents(bob, "Old/" + work));

  plan.dryRun = false;
  std::vector<SourceMessage> archived;
  IMAPMigration migration(plan, [&](SourceMessage m) { archived.push_back(std::move(m)); });
  std::vector<double> fractions;
  MigrationProgress done = migration.run({}, [&](const MigrationProgress& p) { fractions.push_back(p.fraction()); });
  EXPECT_EQ(done.copied, 3);
  EXPECT_EQ(done.skipped, 0);
  EXPECT_EQ(done.failed, 0);
  EXPECT_EQ(done.foldersDone, 1);
  EXPECT_EQ(fractions.back(), 1.0);
  auto arrived = contents(bob, "Old/" + work);
  ASSERT_TRUE(arrived);
  ASSERT_EQ(arrived->size(), 3u);
  EXPECT_EQ((*arrived)[0].raw, mail("<m1@x>", "first"));
  EXPECT_EQ((*arrived)[0].flags, MessageFlagSet{MessageFlag::answered});
  EXPECT_EQ((*arrived)[0].internalDate->secondsSince1970, 1600000000);
  EXPECT_EQ((*arrived)[1].raw, mail("<m1@x>", "duplicate"));
  EXPECT_EQ((*arrived)[2].raw, mail("", "anonymous"));
  ASSERT_EQ(archived.size(), 3u);
  EXPECT_EQ(archived[0].folderPath, work);
  EXPECT_EQ(archived[0].raw, mail("<m1@x>", "first"));

  // The source was only read: nothing was marked seen there.
  auto source = contents(alice, work);
  ASSERT_TRUE(source);
  for (const IMAPMessage& message : *source) EXPECT_FALSE(message.flags.count(MessageFlag::seen));

  // Run again, as after an interruption: nothing is appended twice.
  MigrationProgress again = IMAPMigration(plan).run({}, nullptr);
  EXPECT_EQ(again.copied, 0);
  EXPECT_EQ(again.skipped, 3);
  EXPECT_EQ(contents(bob, "Old/" + work)->size(), 3u);

  // Cancelled before the first mailbox.
  CancellationToken cancel;
  cancel.cancel();
  MigrationProgress cancelled = IMAPMigration(plan).run(cancel, nullptr);
  EXPECT_EQ(cancelled.note, "cancelled");
  EXPECT_EQ(cancelled.foldersDone, 0);

  // Cancelled once the mailbox is listed: the next wait on a server ends, and the mailbox
  // is neither failed nor done.
  CancellationToken listed;
  MigrationProgress cut = IMAPMigration(plan).run(listed, [&](const MigrationProgress& p) {
    if (p.messagesTotalInFolder > 0) listed.cancel();
  });
  EXPECT_EQ(cut.note, "cancelled");
  EXPECT_EQ(cut.failed, 0);
  EXPECT_EQ(cut.foldersDone, 0);
  EXPECT_EQ(cut.copied + cut.skipped, 0);
}

// A session either server cuts is signed in again and the migration goes on where it was,
// copying each message once; a server that cannot be had again stops the run in its name
// instead of failing every message left. Users of their own: kicking signs them out.
TEST_F(TransferTest, AMigrationCutByAServerSignsInAgainOrStopsNamingIt) {
  const IMAPCredentials from = IMAPCredentials::password("collect25", "secret");
  const IMAPCredentials to = IMAPCredentials::password("collect26", "secret");
  const std::string work = testing::uniqueMailbox("cut");
  {
    auto source = session(from);
    source->createFolder(work);
    for (int n = 1; n <= 6; ++n) source->append(mail("<cut" + std::to_string(n) + "@x>", "cut"), work, {}, std::nullopt);
    source->logout();
  }
  // Each once: later reports can carry the same count.
  const auto kickAt = [&](std::map<std::int64_t, std::string> whom) {
    return [&, whom](const MigrationProgress& p) mutable {
      if (auto found = whom.find(p.copied); found != whom.end() && p.messagesInFolder == p.copied) {
        ASSERT_TRUE(dovecot.kick(found->second));
        whom.erase(found);
      }
    };
  };
  // doveadm kicks the sessions of the instance with TLS.
  ::setenv("SSL_CERT_FILE", dovecot.endpoints.at("ca").c_str(), 1);
  const IMAPServer tls{"localhost", dovecot.port("imaps"), true, false, 30};
  MigrationPlan plan{tls,   from, tls, to, std::nullopt, {work}, {}, {}, std::nullopt, std::nullopt,
                     false, 2,    false};
  IMAPMigration migration(plan);
  migration.setReconnectPolicy({2, 0.01, 0.05});
  const MigrationProgress done = migration.run({}, kickAt({{1, "collect26"}, {3, "collect25"}}));
  EXPECT_EQ(done.copied, 6);
  EXPECT_EQ(done.failed, 0);
  EXPECT_EQ(contents(to, work)->size(), 6u);

  // The destination cut between two mailboxes: the next one signs in again before it starts.
  const std::string stem = testing::uniqueMailbox("between");
  {
    auto source = session(from);
    for (const char* level : {"/A", "/B"}) {
      source->createFolder(stem + level);
      source->append(mail("<between@x>", level), stem + level, {}, std::nullopt);
    }
    source->logout();
  }
  plan.includeFolders = {stem};
  IMAPMigration between(plan);
  between.setReconnectPolicy({2, 0.01, 0.05});
  bool kicked = false;
  const MigrationProgress both = between.run({}, [&](const MigrationProgress& p) {
    if (p.foldersDone == 1 && !std::exchange(kicked, true)) ASSERT_TRUE(dovecot.kick("collect26"));
  });
  EXPECT_TRUE(kicked);
  EXPECT_EQ(both.copied, 2);
  EXPECT_EQ(both.failed, 0) << both.note;
  EXPECT_EQ(both.foldersDone, 2);
  EXPECT_EQ(contents(to, stem + "/B")->size(), 1u);

  // The source renumbers the mailbox between the cut and the new session (another order,
  // another UIDVALIDITY): the mailbox starts again from what the destination holds, and
  // every message is there once.
  const std::string renumbered = testing::uniqueMailbox("renumbered");
  {
    auto source = session(from);
    source->createFolder(renumbered);
    for (int n = 1; n <= 6; ++n)
      source->append(mail("<renumbered" + std::to_string(n) + "@x>", "renumbered"), renumbered, {}, std::nullopt);
    source->logout();
  }
  plan.includeFolders = {renumbered};
  IMAPMigration again(plan);
  again.setReconnectPolicy({2, 0.01, 0.05});
  bool renumberedOnce = false;
  const MigrationProgress afterRenumbering = again.run({}, [&](const MigrationProgress& p) {
    if (p.copied != 3 || std::exchange(renumberedOnce, true)) return;
    const std::string user = " -u collect25 ", old = renumbered + "-old";
    ASSERT_EQ(dovecot.doveadm("mailbox rename" + user + "'" + renumbered + "' '" + old + "'"), 0);
    ASSERT_EQ(dovecot.doveadm("mailbox create" + user + "'" + renumbered + "'"), 0);
    ASSERT_EQ(dovecot.doveadm("move" + user + "'" + renumbered + "' mailbox '" + old + "' uid 4:6"), 0);
    ASSERT_EQ(dovecot.doveadm("move" + user + "'" + renumbered + "' mailbox '" + old + "' uid 1:3"), 0);
    ASSERT_EQ(dovecot.doveadm("mailbox delete" + user + "'" + old + "'"), 0);
    ASSERT_TRUE(dovecot.kick("collect25"));
  });
  ASSERT_TRUE(renumberedOnce);
  EXPECT_EQ(afterRenumbering.copied, 6);
  EXPECT_EQ(afterRenumbering.skipped, 0);
  EXPECT_EQ(afterRenumbering.failed, 0) << afterRenumbering.note;
  std::multiset<std::string> there;
  {
    auto client = session(to, IMAPAccessMode::readOnly);
    client->select(renumbered, true);
    for (const auto& [uid, id] :
         client->fetchMessageIDs(client->searchUIDs(std::nullopt, std::nullopt, std::nullopt), 200))
      there.insert(id);
    client->logout();
  }
  EXPECT_EQ(there, (std::multiset<std::string>{"renumbered1@x", "renumbered2@x", "renumbered3@x", "renumbered4@x",
                                               "renumbered5@x", "renumbered6@x"}));

  const std::string later = testing::uniqueMailbox("stopped");
  {
    auto source = session(from);
    source->createFolder(later);
    for (int n = 1; n <= 4; ++n) source->append(mail("<later" + std::to_string(n) + "@x>", "later"), later, {}, std::nullopt);
    source->logout();
  }
  plan.includeFolders = {later};
  IMAPMigration stopping(plan);
  stopping.setReconnectPolicy({0, 0.01, 0.05});
  const MigrationProgress stopped = stopping.run({}, kickAt({{1, "collect26"}}));
  EXPECT_EQ(stopped.copied, 1);
  EXPECT_EQ(stopped.failed, 3) << "every message not copied";
  EXPECT_EQ(stopped.note, "The connection to localhost was lost");
  ASSERT_EQ(stopped.log.size(), 1u);
  EXPECT_EQ(stopped.log[0], "STOPPED at " + later + ": The connection to localhost was lost; 3 messages of it were not copied; run the "
                            "migration again to copy what is left");
  EXPECT_EQ(stopped.notBegun, 0);

  // Stopped in the first of two mailboxes: what the one not begun holds is counted too.
  const std::string pair = testing::uniqueMailbox("pair");
  {
    auto source = session(from);
    for (const std::string& mailbox : {pair + "-a", pair + "-b"}) {
      source->createFolder(mailbox);
      for (int n = 1; n <= 3; ++n)
        source->append(mail("<" + mailbox + std::to_string(n) + "@x>", "pair"), mailbox, {}, std::nullopt);
    }
    source->logout();
  }
  plan.includeFolders = {pair};
  IMAPMigration stoppingFirst(plan);
  stoppingFirst.setReconnectPolicy({0, 0.01, 0.05});
  const MigrationProgress first = stoppingFirst.run({}, kickAt({{1, "collect26"}}));
  EXPECT_EQ(first.copied, 1);
  EXPECT_EQ(first.failed, 2);
  EXPECT_EQ(first.notBegun, 3);
  EXPECT_EQ(first.notBegunUncounted, 0);
  ::unsetenv("SSL_CERT_FILE");
}

TEST(MigrationPlanning, DestinationsChoicesAndFraction) {
  IMAPServer none{"127.0.0.1", 1, false, false, 5};
  MigrationPlan plan{none, alice, none, bob, "Old", {"sent"}, {"trash"}, {{"INBOX.Work", "Mapped"}},
                     std::nullopt, std::nullopt, false, 10, false};
  IMAPMigration migration(plan);
  EXPECT_EQ(migration.destination({"INBOX.Other", ".", {}, {}}).path, "Old.INBOX.Other");
  EXPECT_EQ(migration.destination({"INBOX.Work", ".", {}, {}}).path, "Mapped");
  EXPECT_EQ(migration.destination({"Top", "", {}, {}}).path, "Old/Top");
  std::vector<IMAPFolder> listing{{"Sent", "/", {}, {}},
                                  {"INBOX/Sent Items", "/", {}, {}},
                                  {"Sent/Trash", "/", {}, {}},
                                  {"Archive/Sent", "/", {"\\noselect"}, {}},
                                  {"INBOX", "/", {}, {}}};
  std::vector<std::string> chosen;
  for (const IMAPFolder& folder : migration.chooseFolders(listing)) chosen.push_back(folder.path);
  EXPECT_EQ(chosen, (std::vector<std::string>{"Sent", "INBOX/Sent Items"}));

  MigrationProgress progress;
  EXPECT_EQ(progress.fraction(), 0.0);
  progress.foldersTotal = 2;
  progress.foldersDone = 1;
  progress.messagesInFolder = 5;
  progress.messagesTotalInFolder = 10;
  EXPECT_EQ(progress.fraction(), 0.75);
}

// Names no real server here holds reach the destination as the source listed them, with
// or without a prefix, and a rerun finds what it copied there: the destination is opened
// with the same bytes it was created with.
// A signed-in session is logged out once the run is over, on a thread the run does not
// wait for (its owner's end does); a refused sign-in is not followed by a LOGOUT.
TEST(TransferSessions, LogOutAfterTheRunAndNeverAfterARefusedSignIn) {
  testing::ScratchFolder scratch{"vb-transfer-logout"};
  const fs::path manifestPath = scratch.path() / "reimport-manifest.json";
  fileio::writeFileAtomically(manifestPath,
                              IMAPUploader::Manifest{1, "Test", "ID", "2024-01-01T00:00:00Z", 0, "note", {}}.encode());
  // The fake serves one connection at a time: a migration gets a server for each side.
  const auto upload = [&](testing::FakeIMAPServer& server, testing::FakeIMAPServer&) {
    IMAPUploader(manifestPath, server.server(), alice, std::nullopt, false).run(nullptr);
  };
  const auto migrate = [](testing::FakeIMAPServer& source, testing::FakeIMAPServer& destination) {
    IMAPMigration(MigrationPlan{source.server(), alice, destination.server(), bob, std::nullopt, {}, {}, {},
                                std::nullopt, std::nullopt, false, 10, false})
        .run({}, {});
  };
  using Run = std::function<void(testing::FakeIMAPServer&, testing::FakeIMAPServer&)>;
  for (const auto& [name, run] : {std::pair<std::string, Run>{"upload", upload}, {"migration", migrate}}) {
    SCOPED_TRACE(name);
    testing::FakeIMAPServer first({{"INBOX", {}}}), second({{"INBOX", {}}});
    run(first, second);
    EXPECT_NE(first.received().find("LOGOUT"), std::string::npos);

    testing::FakeIMAPServer refusing({{"INBOX", {}}}), unused({{"INBOX", {}}});
    refusing.refuseSignIns();
    EXPECT_THROW(run(refusing, unused), IMAPError);
    EXPECT_NE(refusing.received().find("LOGIN"), std::string::npos);
    EXPECT_EQ(refusing.received().find("LOGOUT"), std::string::npos);
  }
}

// A destination that separates levels with "." (and refuses "/" in a name, as Dovecot
// does) gets the mailboxes of a migration and an upload below the prefix with its own
// delimiter between every level.
TEST(TransferToADotServer, MailboxLevelsAreSeparatedAsTheDestinationSeparatesThem) {
  const std::string message = mail("<dot@example.org>", "dot");
  testing::FakeIMAPServer source({{"Projects/2024", {message}}});
  testing::FakeIMAPServer migrated({}), uploaded({});
  migrated.separateWith('.');
  uploaded.separateWith('.');
  const MigrationProgress migration = IMAPMigration(MigrationPlan{source.server(), alice, migrated.server(), bob, "Old",
                                                                  {}, {}, {}, std::nullopt, std::nullopt, false, 10,
                                                                  false})
                                          .run({}, {});
  EXPECT_EQ(migration.copied, 1);
  EXPECT_EQ(migration.failed, 0);
  EXPECT_EQ(migrated.mailboxes(), (testing::FakeIMAPServer::Mailboxes{{"Old.Projects.2024", {message}}}));

  testing::ScratchFolder scratch{"vb-transfer-dot"};
  fileio::writeFileAtomically(scratch.path() / "1.eml", message);
  IMAPUploader::Manifest manifest{1, "Test", "ID", "2024-01-01T00:00:00Z", 1, "note", {}};
  manifest.messages.push_back({"1.eml", "Projects/2024", {}, std::nullopt, "dot@example.org", sha256Hex(message),
                               static_cast<std::int64_t>(message.size())});
  fileio::writeFileAtomically(scratch.path() / "reimport-manifest.json", manifest.encode());
  const IMAPUploader::Progress upload =
      IMAPUploader(scratch.path() / "reimport-manifest.json", uploaded.server(), alice, "Restored", false).run(nullptr);
  EXPECT_EQ(upload.uploaded, 1);
  EXPECT_EQ(upload.failed, 0);
  EXPECT_EQ(uploaded.mailboxes(), (testing::FakeIMAPServer::Mailboxes{{"Restored.Projects.2024", {message}}}));
}

// Messages that share a fingerprint (one Message-ID, or none and one size) are different
// messages: only as many of them are left out as the destination held before the run, and
// every one of them reaches the destination, or the archive as one already there.
TEST(MigrationOfSharedFingerprints, SkipsOnlyWhatTheDestinationHeldBeforeTheRun) {
  const std::string first = mail("<same@x>", "first"), second = mail("<same@x>", "other"),
                    anonymous1 = mail("", "anon1"), anonymous2 = mail("", "anon2");
  testing::FakeIMAPServer source({{"INBOX", {first, second, anonymous1, anonymous2}}});
  testing::FakeIMAPServer destination({{"INBOX", {first}}});
  const MigrationPlan plan{source.server(), alice, destination.server(), bob, std::nullopt, {}, {}, {},
                           std::nullopt, std::nullopt, false, 10, true};
  std::vector<std::string> copied, alreadyThere;
  const MigrationProgress done =
      IMAPMigration(plan, [&](SourceMessage m) { copied.push_back(m.raw); },
                    [&](SourceMessage m) { alreadyThere.push_back(m.raw); })
          .run({}, {});
  EXPECT_EQ(done.copied, 3);
  EXPECT_EQ(done.skipped, 1);
  EXPECT_EQ(copied, (std::vector<std::string>{second, anonymous1, anonymous2}));
  EXPECT_EQ(alreadyThere, std::vector<std::string>{first}) << "every message reaches the archive";
  EXPECT_EQ(destination.mailboxes().at("INBOX"), (std::vector<std::string>{first, second, anonymous1, anonymous2}));

  const MigrationProgress again = IMAPMigration(plan).run({}, {});
  EXPECT_EQ(again.copied, 0);
  EXPECT_EQ(again.skipped, 4);
  EXPECT_EQ(destination.mailboxes().at("INBOX").size(), 4u);
}

// An upload takes entries that share a fingerprint for different messages too: of those a
// folder lists, only as many are skipped as the mailbox held before the run. It learns what
// the mailbox holds from every Message-ID first, then every envelope.
TEST(UploadOfSharedFingerprints, SkipsOnlyWhatTheMailboxHeldBeforeTheRun) {
  const std::string first = mail("<same@x>", "first"), second = mail("<same@x>", "other"),
                    anonymous1 = mail("", "anon1"), anonymous2 = mail("", "anon2");
  testing::ScratchFolder scratch{"vb-upload-shared"};
  IMAPUploader::Manifest manifest{1, "Test", "ID", "2024-01-01T00:00:00Z", 4, "note", {}};
  int n = 0;
  for (const std::string& message : {first, second, anonymous1, anonymous2}) {
    const std::string file = std::to_string(++n) + ".eml";
    fileio::writeFileAtomically(scratch.path() / file, message);
    manifest.messages.push_back({file, "INBOX", {}, std::nullopt,
                                 n <= 2 ? std::optional<std::string>("same@x") : std::nullopt, sha256Hex(message),
                                 static_cast<std::int64_t>(message.size())});
  }
  fileio::writeFileAtomically(scratch.path() / "reimport-manifest.json", manifest.encode());
  testing::FakeIMAPServer destination({{"INBOX", {first}}});
  IMAPUploader upload(scratch.path() / "reimport-manifest.json", destination.server(), alice, std::nullopt, false);

  const IMAPUploader::Progress done = upload.run(nullptr);
  EXPECT_EQ(done.uploaded, 3);
  EXPECT_EQ(done.skipped, 1);
  EXPECT_EQ(destination.mailboxes().at("INBOX"), (std::vector<std::string>{first, second, anonymous1, anonymous2}));
  const std::string sent = destination.received();
  EXPECT_LT(sent.find("BODY.PEEK[HEADER.FIELDS (MESSAGE-ID)]"), sent.find("(UID FLAGS INTERNALDATE RFC822.SIZE)"));

  const IMAPUploader::Progress again = upload.run(nullptr);
  EXPECT_EQ(again.uploaded, 0);
  EXPECT_EQ(again.skipped, 4);
  EXPECT_EQ(destination.mailboxes().at("INBOX").size(), 4u);
}

TEST(MigrationOfOddNames, EveryCommandUsesTheSourcesNameBytes) {
  using namespace std::string_literals;
  const std::string latin1 = "caf\xE9";  // not UTF-8
  testing::FakeIMAPServer source({{"&bad-utf7&", {mail("<a@example.org>", "A")}},
                                  {latin1, {mail("<b@example.org>", "B")}},
                                  {"nul\0bye"s, {mail("<c@example.org>", "C")}}});
  const struct {
    std::optional<std::string> prefix;
    std::string parent;
  } cases[] = {{std::nullopt, ""}, {"\u00c4ltere", "&AMQ-ltere/"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parent);
    testing::FakeIMAPServer destination({});
    MigrationPlan plan{source.server(), alice, destination.server(), bob, c.prefix, {}, {}, {},
                       std::nullopt, std::nullopt, false, 10, false};
    const MigrationProgress first = IMAPMigration(plan).run({}, {});
    EXPECT_EQ(first.copied, 2);
    // A NUL cannot be sent: its mailbox fails before a byte of its name goes out.
    EXPECT_EQ(first.failed, 1);
    const testing::FakeIMAPServer::Mailboxes expected{{c.parent + "&bad-utf7&", {mail("<a@example.org>", "A")}},
                                                      {c.parent + latin1, {mail("<b@example.org>", "B")}}};
    EXPECT_EQ(destination.mailboxes(), expected);
    const MigrationProgress again = IMAPMigration(plan).run({}, {});
    EXPECT_EQ(again.copied, 0);
    EXPECT_EQ(again.skipped, 2);
    EXPECT_EQ(destination.mailboxes(), expected);
  }
  EXPECT_EQ(source.received().find("nul"), std::string::npos);
}

}  // namespace
}  // namespace vb

// Restoring archived messages to the real Dovecot of Tests/Integration/start-dovecot.sh:
// what arrives is compared byte for byte with the archive, and with what doveadm reads.
#include <gmock/gmock.h>
#include <stdio.h>

#include <algorithm>
#include <map>
#include <string>

#include "ArchiveStore/Catalog/Catalog.h"
#include "CollectionFixture.h"
#include "FakeIMAPServer.h"
#include "Support/DroppingProxy.h"
#include "SyncEngine/BackgroundLogout.h"
#include "SyncEngine/Transfer/MessageRestore.h"

namespace vb::collectiontest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::string userForThisTest() {
  static const std::map<std::string, std::string> users{
      {"AppendsTheArchivedBytesWithTheirDatesLinksAndJournalsEachCopy", "collect11"},
      {"FailuresAreCountedPerMessageAndASignInFailureRestoresNothing", "collect13"},
      {"AMessageWithoutInternalDateKeepsItsSentDate", "collect14"},
      {"AReadOnlyArchiveStillRestoresButRecordsNothing", "collect15"},
      {"BareLineFeedMessagesWithoutMessageIDAreRestoredOnce", "collect28"}};
  auto found = users.find(::testing::UnitTest::GetInstance()->current_test_info()->name());
  return found != users.end() ? found->second : "collect16";
}

class MessageRestoreTest : public CollectionTest {
 protected:
  // Each test has a server user of its own: ctest runs them side by side.
  MessageRestoreTest() : CollectionTest(userForThisTest()) {}

  void SetUp() override {
    CollectionTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    deliver("INBOX", "Original", 3);
    collect();
    for (const Row& row : archive_->catalog().select("SELECT * FROM message ORDER BY id")) rows.emplace_back(row);
    ASSERT_EQ(rows.size(), 3u);
    accountID = archive_->catalog().selectValue("SELECT id FROM account WHERE name = 'Work'").intValue().value_or(0);
  }

  MessageRestore restorer(const std::string& password = "secret") {
    return MessageRestore(*archive_, server(), IMAPCredentials::password(user_, password));
  }
  // A restore whose session the server cuts once the first message is done; it signs in
  // again at once.
  MessageRestore::Outcome restoreCutAfterTheFirst(const std::vector<MessageRow>& messages, const std::string& mailbox) {
    MessageRestore kicked = restorer();
    kicked.setReconnectPolicy({2, 0.01, 0.05});
    return kicked.restore(messages, mailbox, accountID, [&](std::int64_t done, std::int64_t) {
      if (done == 1) ASSERT_TRUE(kick(user_));
    });
  }
  // The mailbox as the server hands it out, by UID.
  std::vector<IMAPMessage> onServer(const std::string& mailbox) {
    IMAPClient client(server(), IMAPAccessMode::readOnly);
    client.connect();
    client.login(IMAPCredentials::password(user_, "secret"));
    client.select(mailbox, true);
    std::vector<IMAPMessage> messages;
    client.fetchMessages(client.searchUIDs(std::nullopt, std::nullopt, std::nullopt), 50, [&](IMAPMessage m) {
      messages.push_back(std::move(m));
      return true;
    });
    client.logout();
    return messages;
  }
  // `doveadm fetch text` of one message, which Dovecot writes with bare line feeds.
  std::string doveadmText(const std::string& mailbox, std::int64_t uid) {
    std::string command = dovecot_.endpoints.at("doveadm") + " -c " + dovecot_.endpoints.at("config") +
                          " fetch -u " + user_ + " text mailbox '" + mailbox + "' uid " + std::to_string(uid);
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
      char buffer[4096];
      for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
      ::pclose(pipe);
    }
    const std::string label = "text:\n";
    return output.rfind(label, 0) == 0 ? output.substr(label.size()) : output;
  }
  static std::string withLineFeeds(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
  }

  std::vector<MessageRow> rows;
  std::int64_t accountID = 0;
};

TEST_F(MessageRestoreTest, AppendsTheArchivedBytesWithTheirDatesLinksAndJournalsEachCopy) {
  createMailbox("Restored");
  // Sent and Trash are made by the server for every user.
  EXPECT_THAT(restorer().mailboxes(), ElementsAre("INBOX", "Restored", "Sent", "Trash"));

  std::vector<std::pair<std::int64_t, std::int64_t>> calls;
  MessageRestore::Outcome outcome =
      restorer().restore(rows, "Restored", accountID, [&](std::int64_t done, std::int64_t total) {
        calls.emplace_back(done, total);
      });
  EXPECT_EQ(outcome.restored, 3);
  EXPECT_EQ(outcome.recorded, 3);
  EXPECT_EQ(outcome.notRecorded, 0);
  EXPECT_EQ(outcome.failed, 0);
  EXPECT_EQ(outcome.mailbox, "Restored");
  EXPECT_THAT(calls, ElementsAre(std::pair<std::int64_t, std::int64_t>{1, 3}, std::pair<std::int64_t, std::int64_t>{2, 3},
                                 std::pair<std::int64_t, std::int64_t>{3, 3}));

  const std::vector<IMAPMessage> arrived = onServer("Restored");
  ASSERT_EQ(arrived.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const Bytes archived = archive_->rawMessage(rows[i]);
    EXPECT_EQ(arrived[i].raw, archived) << i;
    EXPECT_EQ(doveadmText("Restored", arrived[i].uid), withLineFeeds(archived)) << i;
    EXPECT_EQ(arrived[i].internalDate, rows[i].internalAt) << i;
    EXPECT_TRUE(arrived[i].flags.empty() || arrived[i].flags == MessageFlagSet{MessageFlag::recent}) << i;
  }
  EXPECT_THAT(listing("Restored"), ElementsAre("1 Original 1", "2 Original 2", "3 Original 3"));

  const std::vector<AuditEntry> exported = entries(AuditAction::messageExported);
  ASSERT_EQ(exported.size(), 3u);
  EXPECT_EQ(exported[0].subject, rows[0].sha256);
  EXPECT_EQ(exported[0].details, (AuditEntry::Details{
                                     {"action", "restored to a mail server"},
                                     {"host", "localhost"},
                                     {"mailbox", "Restored"},
                                     {"uid", "1"},
                                     {"note", "a copy was appended to the server; the archived message is unchanged"}}));

  // Restored again, what the mailbox holds is left out: one copy each, however often.
  outcome = restorer().restore(rows, "Restored", accountID);
  EXPECT_EQ(outcome.restored, 0);
  EXPECT_EQ(outcome.skipped, 3);
  EXPECT_EQ(onServer("Restored").size(), 3u);
  EXPECT_EQ(entries(AuditAction::messageExported).size(), 3u);

  // A session the server cuts is signed in again and the restore goes on.
  createMailbox("Again");
  outcome = restoreCutAfterTheFirst(rows, "Again");
  EXPECT_EQ(outcome.restored, 3);
  EXPECT_EQ(outcome.failed, 0);
  EXPECT_EQ(onServer("Again").size(), 3u);

  // Two messages of one restore that share a Message-ID are two messages: both arrive.
  createMailbox("Twins");
  std::vector<MessageRow> twins = rows;
  twins[1].messageID = twins[0].messageID;
  outcome = restorer().restore(twins, "Twins", accountID);
  EXPECT_EQ(outcome.restored, 3);
  EXPECT_EQ(outcome.skipped, 0);
  EXPECT_EQ(onServer("Twins").size(), 3u);
}

// Cron mail from a Unix mailbox: bare line feeds, no Message-ID. The server counts a
// message's size with CR LF, and a second restore, also one cut by the server, leaves out
// what the mailbox holds.
TEST_F(MessageRestoreTest, BareLineFeedMessagesWithoutMessageIDAreRestoredOnce) {
  createMailbox("Cron");
  std::vector<MessageRow> cron;
  for (const std::string body : {"all fine\n", "disk 91% full\n", "disk 97% full\n"}) {
    const IngestOutcome outcome =
        archive_->ingest(SourceMessage("From: cron@example.org\nSubject: backup\n\n" + body, "Cron", {}, std::nullopt,
                                       std::nullopt, std::nullopt, MessageOrigin::received, std::nullopt),
                         folderID("INBOX"));
    ASSERT_EQ(outcome.kind, IngestOutcome::Kind::stored);
    archive_->flushSolidBlock();
    cron.emplace_back(archive_->catalog().select("SELECT * FROM message WHERE id = ?", {outcome.id}).at(0));
  }
  MessageRestore::Outcome outcome = restorer().restore(cron, "Cron", accountID);
  EXPECT_EQ(outcome.restored, 3);
  // Cut after the first message: the rerun leaves out what is there and the copy it sent.
  outcome = restoreCutAfterTheFirst(cron, "Cron");
  EXPECT_EQ(outcome.restored, 0);
  EXPECT_EQ(outcome.skipped, 3);
  EXPECT_EQ(outcome.failed, 0);
  EXPECT_EQ(onServer("Cron").size(), 3u);
}

TEST_F(MessageRestoreTest, FailuresAreCountedPerMessageAndASignInFailureRestoresNothing) {
  std::int64_t progressCalls = 0;
  MessageRestore::Outcome outcome =
      restorer().restore(rows, "Missing", accountID, [&](std::int64_t, std::int64_t) { ++progressCalls; });
  EXPECT_EQ(outcome.restored, 0);
  EXPECT_EQ(outcome.failed, 3);
  EXPECT_EQ(progressCalls, 3);
  ASSERT_EQ(outcome.failures.size(), 3u);
  EXPECT_THAT(outcome.failures[0], HasSubstr("Original 1: "));
  EXPECT_TRUE(entries(AuditAction::messageExported).empty());

  EXPECT_THROW(restorer("wrong").restore(rows, "INBOX", accountID), IMAPError);
  EXPECT_EQ(onServer("INBOX").size(), 3u);

  // A server that ends the session each time one message is appended: that message is
  // sent once more alone on a new session, then named, and the others are restored.
  createMailbox("Dropped");
  testing::DroppingProxy proxy(dovecot_.port("plain"), "Subject: Original 2");
  MessageRestore dropping(*archive_, {"127.0.0.1", proxy.port(), false, false, 30},
                          IMAPCredentials::password(user_, "secret"));
  dropping.setReconnectPolicy({2, 0.01, 0.05});
  outcome = dropping.restore(rows, "Dropped", accountID);
  EXPECT_EQ(outcome.restored, 2);
  EXPECT_EQ(outcome.failed, 1);
  EXPECT_THAT(outcome.failures, ElementsAre("Original 2: the server ends the connection each time it is asked for it"));
  EXPECT_EQ(proxy.drops(), 2);
  EXPECT_EQ(onServer("Dropped").size(), 2u);

  // Cancelled before the first message: nothing is appended.
  CancellationToken cancelled;
  cancelled.cancel();
  outcome = restorer().restore(rows, "INBOX", accountID, {}, cancelled);
  EXPECT_TRUE(outcome.cancelled);
  EXPECT_EQ(outcome.restored, 0);
  EXPECT_EQ(onServer("INBOX").size(), 3u);
}

TEST_F(MessageRestoreTest, AMessageWithoutInternalDateKeepsItsSentDate) {
  const Bytes raw = "From: a@example.org\r\nSubject: Imported\r\nDate: Tue, 14 Nov 2023 10:00:00 +0100\r\n\r\nBody\r\n";
  const std::int64_t folder = archive_->upsertFolder(accountID, "Imported", "/");
  const IngestOutcome stored = archive_->ingest(
      SourceMessage(raw, "Imported", {}, std::nullopt, std::nullopt, std::nullopt, MessageOrigin::received, std::nullopt),
      folder);
  ASSERT_EQ(stored.kind, IngestOutcome::Kind::stored);
  // As a catalog row without an internal date (an import that had none) reads.
  MessageRow row = *archive_->catalog().message(stored.id);
  row.internalAt.reset();
  ASSERT_TRUE(row.sentAt);

  EXPECT_EQ(restorer().restore({row}, "INBOX", accountID).restored, 1);
  const std::vector<IMAPMessage> inbox = onServer("INBOX");
  ASSERT_EQ(inbox.size(), 4u);
  EXPECT_EQ(inbox.back().raw, raw);
  EXPECT_EQ(inbox.back().internalDate, row.sentAt);
}

TEST_F(MessageRestoreTest, AReadOnlyArchiveStillRestoresButRecordsNothing) {
  archive_->close();
  archive_ = std::make_unique<MailArchive>(archiveURL_, true);
  createMailbox("Copies");
  MessageRestore::Outcome outcome = restorer().restore({rows[1]}, "Copies", accountID);
  EXPECT_EQ(outcome.restored, 1);
  EXPECT_EQ(outcome.failed, 1);
  EXPECT_EQ(outcome.recorded, 0);
  EXPECT_EQ(onServer("Copies").size(), 1u);
  EXPECT_TRUE(entries(AuditAction::messageExported).empty());
}

// An archive holding one stored message, the row to restore and its account.
struct OneMessage {
  explicit OneMessage(const std::string& subject)
      : archive(archivetest::createArchive(scratch.archive())),
        row(archive->catalog()
                .message(archive
                             ->ingest(archivetest::source(archivetest::plainMessage(subject)),
                                      archivetest::makeFolder(*archive))
                             .id)
                .value()),
        accountID(archive->catalog().selectValue("SELECT id FROM account").intValue().value_or(0)) {}

  archivetest::ScratchFolder scratch;
  std::unique_ptr<MailArchive> archive;
  MessageRow row;
  std::int64_t accountID;
};

// Names no real server here holds: a listed mailbox is named with the bytes the listing
// gave, one not listed is sent modified UTF-7, and a name that cannot be sent fails its
// messages without a copy anywhere.
TEST(RestoreToOddNames, ListedMailboxesAreNamedWithTheServersBytes) {
  using namespace std::string_literals;
  const std::string latin1 = "caf\xE9";  // not UTF-8
  testing::FakeIMAPServer server({{"&bad-utf7&", {}}, {latin1, {}}, {"nul\0bye"s, {}}, {"INBOX", {}}});
  const OneMessage one("Odd");
  MailArchive* archive = one.archive.get();
  const MessageRow& row = one.row;
  const std::int64_t accountID = one.accountID;
  MessageRestore restore(*archive, server.server(), IMAPCredentials::password("anna", "secret"));
  EXPECT_THAT(restore.mailboxes(), ElementsAre("&bad-utf7&", "INBOX", "caf\uFFFD", "nul\0bye"s));

  const struct {
    std::string mailbox;  // as the caller names it
    std::string sent;     // the APPEND's mailbox argument
    std::string onServer;
  } cases[] = {{"&bad-utf7&", "\"&bad-utf7&\"", "&bad-utf7&"},
               {"caf\uFFFD", "{4}\r\n" + latin1, latin1},
               {"Entw\u00fcrfe", "\"Entw&APw-rfe\"", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent);
    const MessageRestore::Outcome outcome = restore.restore({row}, c.mailbox, accountID);
    EXPECT_EQ(outcome.restored, c.onServer.empty() ? 0 : 1);
    EXPECT_THAT(server.received(), HasSubstr(" APPEND " + c.sent + " "));
    if (!c.onServer.empty()) EXPECT_THAT(server.mailboxes().at(c.onServer), ElementsAre(archive->rawMessage(row)));
  }
  const MessageRestore::Outcome refused = restore.restore({row}, "nul\0bye"s, accountID);
  EXPECT_EQ(refused.restored, 0);
  EXPECT_EQ(refused.failed, 1);
  EXPECT_EQ(server.received().find("nul"), std::string::npos);
  EXPECT_EQ(server.mailboxes().at("nul\0bye"s).size() + server.mailboxes().at("INBOX").size(), 0u);
}

// Sessions handed to a background logout are logged out once the calls are done, without
// the calls waiting for it; a refused sign-in is followed by no LOGOUT.
TEST(RestoreSessions, AreLoggedOutInTheBackgroundAndNeverAfterARefusedSignIn) {
  const OneMessage one("Back");
  MailArchive* archive = one.archive.get();
  const MessageRow& row = one.row;
  const std::int64_t accountID = one.accountID;
  const IMAPCredentials anna = IMAPCredentials::password("anna", "secret");

  testing::FakeIMAPServer server({{"INBOX", {}}});
  testing::FakeIMAPServer refusing({{"INBOX", {}}});
  refusing.refuseSignIns();
  {
    BackgroundLogout logouts;
    MessageRestore restore(*archive, server.server(), anna, &logouts);
    EXPECT_THAT(restore.mailboxes(), ElementsAre("INBOX"));
    EXPECT_EQ(restore.restore({row}, "INBOX", accountID).restored, 1);
    MessageRestore refused(*archive, refusing.server(), anna, &logouts);
    EXPECT_THROW(refused.mailboxes(), IMAPError);
    EXPECT_THROW(refused.restore({row}, "INBOX", accountID), IMAPError);
  }
  const std::string said = server.received();
  std::size_t logouts = 0;
  for (std::size_t at = said.find(" LOGOUT"); at != std::string::npos; at = said.find(" LOGOUT", at + 1)) ++logouts;
  EXPECT_EQ(logouts, 2u) << said;
  EXPECT_NE(refusing.received().find("LOGIN"), std::string::npos);
  EXPECT_EQ(refusing.received().find("LOGOUT"), std::string::npos);
}

}  // namespace
}  // namespace vb::collectiontest

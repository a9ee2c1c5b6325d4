// A window's accounts and collection against the Dovecot of Tests/Integration: collecting
// with live progress, its remarks, cancel and a refused sign-in; renaming, merging and
// removing accounts; the connection test; the schedule with its timer (a stand-in for
// systemctl writes the units into a scratch folder); and restoring messages to the server,
// with the password saved in the keyring of Tests/Integration/start-keyring.sh.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <deque>
#include <fstream>
#include <mutex>

#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Search/AccountManagement.h"
#include "Compliance/Journal/AuditJournal.h"
#include "IMAPKit/IMAPClient.h"
#include "IMAPKitTests/DovecotSupport.h"
#include "SyncEngine/SignIn/SecretServiceStore.h"
#include "SyncEngineTests/FakeIMAPServer.h"
#include "SyncEngineTests/SignIn/KeyringSupport.h"
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/CollectionRequests.h"
#include "VellumboxApp/Model/CollectionServices.h"
#include "VellumboxApp/Model/OpenArchives.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxModelTests/ModelTestSupport.h"

namespace vb::testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// Stands in for systemctl: records the calls, fails the subcommands told to.
class FakeSystemctl final : public ProgramRunner {
 public:
  // The lock is needed because a test may poll calls() while commands are still being run. The
  // subcommand is taken from the second argument, as in "systemctl --user start x"; with fewer
  // arguments it is empty and the call succeeds unless the empty name was told to fail.
  ProgramResult run(const std::string& program, const std::vector<std::string>& arguments) override {
    std::lock_guard lock(mutex_);
    std::string call = program;
    // Program and arguments are joined with single spaces, so a search for " start " finds that
    // subcommand as a whole word and does not match "restart".
    for (const std::string& argument : arguments) call += " " + argument;
    calls_.push_back(call);
    const std::string subcommand = arguments.size() > 1 ? arguments[1] : "";
    // Tested before the is-active answer, so fail("is-active") can turn a running timer into one
    // that did not start.
    if (failing_.count(subcommand) != 0) return {1, "Failed to " + subcommand + " unit: Access denied"};
    if (subcommand == "is-active") return {0, "active"};
    return {0, ""};
  }
  // The subcommand keeps failing for the rest of this object's life; calls made before are not
  // affected.
  void fail(const std::string& subcommand) {
    std::lock_guard lock(mutex_);
    failing_.insert(subcommand);
  }
  // Returns a copy made under the lock, so the caller can go through it while more calls are
  // recorded.
  std::vector<std::string> calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> calls_;
  std::set<std::string> failing_;
};

class AccountsAndCollection : public ModelTest {
 protected:
  // The replaced services and the certificate variable belong to the whole process and would
  // otherwise reach the tests that run after this one.
  void TearDown() override {
    CollectionServices::replace(nullptr);
    ::unsetenv("SSL_CERT_FILE");
  }
  // Dovecot, with one user of these tests' own (collect21 … collect24) emptied.
  bool useDovecot(const std::string& user) {
    // A skip or a failed assertion inside findDovecot ends only that function, so the outcome is
    // looked up here. The caller must return when this method gives false, because the endpoints
    // may not be filled in.
    findDovecot(dovecot);
    if (IsSkipped() || HasFailure()) return false;
    user_ = user;
    ::setenv("SSL_CERT_FILE", dovecot.endpoints.at("ca").c_str(), 1);
    // The mail folders lie next to the CA file, in mail/<user>. Removing the user's folder makes
    // counts such as "Synced 3 new messages" hold when the tests are run again.
    std::filesystem::remove_all(std::filesystem::path(dovecot.endpoints.at("ca")).parent_path() / "mail" / user);
    return true;
  }
  void deliver(const std::string& mailbox, const std::string& stem, int count) {
    for (int n = 1; n <= count; ++n) {
      const auto file = scratch / "message.eml";
      // The stream is a temporary, so the file is flushed and closed at the end of this statement,
      // before doveadm reads it. Truncating removes the previous message, since one file serves
      // all of them.
      std::ofstream(file, std::ios::binary | std::ios::trunc)
          << "From: Anna <anna@example.org>\r\nTo: bob@example.com\r\nSubject: " << stem << " " << n
          << "\r\nDate: Tue, 14 Nov 2023 10:00:00 +0100\r\nMessage-ID: <" << stem << "." << n << "." << user_
          << "@example.org>\r\n\r\nBody of " << stem << " " << n << ".\r\n";
      // The message reaches doveadm through a shell redirection, and the mailbox name stands in
      // single quotes, so it must not contain one itself.
      ASSERT_EQ(dovecot.doveadm("save -u " + user_ + " -m '" + mailbox + "' < " + file.string()), 0);
    }
  }
  // Derived from settings(), so the server a test connects to and the settings it stores name the
  // same host and port.
  IMAPServer server() const { return SyncSettings(settings()).server(); }
  SyncSettings settings() const {
    return SyncSettings("localhost", dovecot.port("imaps"), true, user_, {}, {}, false);
  }
  // Limits a run to INBOX, which is why the expected summaries speak of 1 folder whatever other
  // mailboxes the user has.
  SyncScope inboxOnly() const { return SyncScope({"INBOX"}, {}, std::nullopt, std::nullopt, true, 25); }
  // Returns only after the background reads have been drained, so the account list can be used at
  // once. The check is an EXPECT because a fatal assertion cannot be used in a function that
  // returns a value.
  std::unique_ptr<AppModel> openModel(const std::filesystem::path& folder) {
    auto model = makeModel();
    testing::openAndWait(*model, qpath(folder));
    EXPECT_TRUE(model->archive());
    drain(*model);
    return model;
  }
  // Waits up to 30 seconds for the activity to end and gives false on a timeout. It does not tell
  // success from failure, so callers check the error or the status line as well. An activity must
  // already have begun, otherwise this returns true at once.
  static bool idle(AppModel& model) {
    return processEventsUntil([&] { return !model.activity(); }, 30000);
  }
  // Writes the account through an archive of its own and closes it, so it is meant to be called
  // before a model opens the folder. The host and username are stored exactly as given, which lets
  // a test plant spellings that differ.
  std::int64_t addAccount(const std::filesystem::path& folder, const std::string& name,
                          const std::optional<std::string>& host, const std::optional<std::string>& user) {
    MailArchive archive(folder, false);
    const std::int64_t id = archive.upsertAccount(name, "imap", std::nullopt, std::nullopt, std::nullopt);
    AccountManagement(archive).updateAccountConnection(id, host, user, std::nullopt);
    archive.close();
    return id;
  }
  // A missing name records a failure and gives a default row. Inside a wait that failure would be
  // recorded at every poll, so wait for a new name by its status line and use this only for names
  // already listed.
  AccountRow account(AppModel& model, const std::string& name) {
    for (const AccountRow& row : model.accounts().accounts())
      if (row.name == name) return row;
    ADD_FAILURE() << "no account " << name;
    return {};
  }
  // Looks at no more than the 50 latest entries of the action, so differences between two counts
  // are right only while there are fewer than that.
  static std::size_t journalled(AppModel& model, AuditAction action) {
    return model.archive()->journal().recent(50, action).size();
  }

  Dovecot dovecot;
  std::string user_;
};

TEST_F(AccountsAndCollection, AnArchiveOpenForReadingOnlyTakesNoMail) {
  const auto newer = makeArchive("Newer");
  markWrittenByNewerVersion(newer);
  auto model = openModel(newer);
  ASSERT_TRUE(model->openedReadOnly());
  // Server and credentials are placeholders. The checks follow without any event processing, so
  // the refusal has to be complete when syncIMAP returns.
  model->accounts().syncIMAP(IMAPServer{}, IMAPCredentials::password("a", "b"), QStringLiteral("Work"), SyncScope(),
                             std::nullopt);
  EXPECT_FALSE(model->activity());
  EXPECT_EQ(model->errorTitle(), QStringLiteral("Archive is open read-only"));
  EXPECT_EQ(model->errorMessage(), model->readOnlyExplanation());
}

TEST_F(AccountsAndCollection, CollectsWithProgressAndTellsAChangedUIDValidity) {
  if (!useDovecot("collect21")) return;
  deliver("INBOX", "Mail", 3);
  auto model = openModel(makeArchive("Office"));
  // Progress is gathered from the signal because the activity is gone once the run has ended, and
  // each new detail replaces the one before.
  std::vector<std::string> details;
  QObject::connect(model.get(), &AppModel::activityChanged, [&] {
    if (model->activity() && !model->activity()->detail.empty()) details.push_back(model->activity()->detail);
  });
  model->accounts().syncIMAP(server(), IMAPCredentials::password(user_, "secret"), QStringLiteral("Work"), inboxOnly(),
                  settings());
  // The activity exists as soon as syncIMAP returns, which idle() needs so as not to return before
  // the run has begun.
  ASSERT_TRUE(model->activity());
  EXPECT_EQ(model->activity()->title, "Syncing Work");
  ASSERT_TRUE(idle(*model));
  EXPECT_FALSE(model->errorMessage()) << model->errorMessage()->toStdString();
  EXPECT_TRUE(model->statusLine().startsWith(QStringLiteral("Synced 3 new messages from 1 folders — ")))
      << model->statusLine().toStdString();
  // Only the part up to the middle dot is compared; what follows it is left open.
  EXPECT_THAT(details, Contains(HasSubstr("INBOX \u2014 3 stored \u00B7 ")));
  EXPECT_EQ(model->archive()->catalog().stats().messages, 3);
  drain(*model);  // the sidebar's lists, accounts among them, are read again in the background
  ASSERT_EQ(model->accounts().accounts().size(), 1u);

  // INBOX is the only folder collected so far, so the first one in the catalog is the right one.
  const std::int64_t inbox = model->archive()->catalog().folders(std::nullopt).front().id;
  const std::int64_t old = model->archive()->catalog().folderSyncState(inbox).uidValidity.value_or(0);
  // Adding 1000 to the stored value makes sure the number differs from the one the archive
  // remembers, while the three messages stay as they are.
  ASSERT_EQ(dovecot.doveadm("mailbox update --uid-validity " + std::to_string(old + 1000) + " -u " + user_ + " INBOX"),
            0);
  model->accounts().syncIMAP(server(), IMAPCredentials::password(user_, "secret"), QStringLiteral("Work"), inboxOnly(),
                  settings());
  ASSERT_TRUE(idle(*model));
  EXPECT_THAT(model->accounts().collectionNotes(),
              Contains(QString::fromStdString("INBOX: UIDVALIDITY changed (" + std::to_string(old) + " \u2192 " +
                                              std::to_string(old + 1000) + "), re-enumerating")));
  EXPECT_TRUE(model->statusLine().startsWith(QStringLiteral("Synced 0 new messages from 1 folders — ")));
  // All UIDs were listed again, yet nothing was stored twice: the same three messages were
  // recognised, giving 0 new ones and an unchanged total.
  EXPECT_EQ(model->archive()->catalog().stats().messages, 3);
}

TEST_F(AccountsAndCollection, ARefusedSignInAndACancelEndTheActivity) {
  if (!useDovecot("collect22")) return;
  auto model = openModel(makeArchive("Office"));
  // The wrong password has to end the activity with an error titled after the account. The text
  // depends on the server, so it is only required not to be empty.
  model->accounts().syncIMAP(server(), IMAPCredentials::password(user_, "wrong"), QStringLiteral("Work"), inboxOnly(),
                  std::nullopt);
  ASSERT_TRUE(idle(*model));
  EXPECT_EQ(model->errorTitle(), QStringLiteral("Work could not be collected"));
  ASSERT_TRUE(model->errorMessage());
  EXPECT_FALSE(model->errorMessage()->isEmpty());
  // Cleared so that the later check for no error speaks of the cancelled run alone.
  model->dismissError();

  model->accounts().syncIMAP(server(), IMAPCredentials::password(user_, "secret"), QStringLiteral("Work"), inboxOnly(),
                  std::nullopt);
  // Cancelled straight after the start, before the test processes any events. A cancelled run ends
  // with an ordinary summary of 0 messages from 0 folders, not with an error.
  model->cancelActivity();
  ASSERT_TRUE(idle(*model));
  EXPECT_FALSE(model->errorMessage());
  EXPECT_TRUE(model->statusLine().startsWith(QStringLiteral("Synced 0 new messages from 0 folders — ")))
      << model->statusLine().toStdString();
}

// A collection that the window's switch to another archive cancels hands nothing to the
// archive shown then: no summary on its status line, and its own activity runs on.
TEST_F(AccountsAndCollection, ACollectionCancelledBySwitchingArchivesReportsNothingInTheOther) {
  // A server that takes the connection and never greets: the collection waits until cancelled.
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  // The port stays 0, so bind() picks a free one, and getsockname() below writes it back into the
  // same structure for the server's address.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
  // Listening is enough: the system completes connections from the backlog without accept(), so
  // the client connects and then waits for a greeting.
  ASSERT_EQ(::listen(listener, 4), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  IMAPServer silent{"127.0.0.1", ntohs(address.sin_port), false};
  // Far longer than the 5 seconds allowed for the pool to finish below, so passing that wait shows
  // that the run was cancelled and did not just time out.
  silent.timeout = 20;

  auto model = openModel(makeArchive("Office"));
  model->accounts().syncIMAP(silent, IMAPCredentials::password("anna", "secret"), QStringLiteral("Work"), SyncScope(),
                             std::nullopt);
  ASSERT_TRUE(model->activity());
  // Recording starts before the switch, so a summary that appears only briefly and is then
  // overwritten is still caught.
  const StatusLines statusLines(*model);
  testing::openAndWait(*model, qpath(makeArchive("Home")));
  ASSERT_EQ(model->archiveName(), QStringLiteral("Home"));
  // Gives the second archive an activity of its own; without it, a late ending of the first run
  // would have nothing to clear and the test could not notice it.
  model->beginActivity(QStringLiteral("Verifying"), true, QStringLiteral("The check failed"));
  // The switch cancelled the collection (the silent server would hold it for 20 s); what
  // it handed back on ending has arrived.
  EXPECT_TRUE(model->threadPool().waitForDone(5000));
  // The condition is always false, so this processes events for the full 300 ms. waitForDone()
  // does not run the event loop, and results queued for the window are delivered only here.
  processEventsUntil([] { return false; }, 300);
  ::close(listener);
  EXPECT_TRUE(model->activity());
  for (const QString& line : statusLines.all()) {
    EXPECT_FALSE(line.startsWith(QStringLiteral("Synced "))) << line.toStdString();
    EXPECT_FALSE(line.startsWith(QStringLiteral("Collection cancelled"))) << line.toStdString();
  }
  EXPECT_FALSE(model->errorMessage());
}

// A message the server sent and the run did not store fails the window's collection, one
// line with its mailbox, UID and reason; one given up is said so then, and listed with its
// account until the user asks for it again.
TEST_F(AccountsAndCollection, AMessageNotArchivedIsSaidAndOneGivenUpStaysListedUntilAskedForAgain) {
  const auto message = [](int n) {
    return "Message-ID: <" + std::to_string(n) + "@example.org>\r\nSubject: M" + std::to_string(n) + "\r\n\r\nbody\r\n";
  };
  FakeIMAPServer imap({{"INBOX", {message(1), message(2)}}});
  // The literal announces 2 to the power of 64 bytes, one more than an unsigned 64-bit number can
  // hold, so the body of UID 2 cannot be read while UID 1 is collected as usual.
  imap.answerBodyWith(2, "{18446744073709551616}\r\n");
  auto model = openModel(makeArchive("Office"));
  // Runs one collection to its end and returns its error text. The error is dismissed each time,
  // so the next call cannot return an old one.
  const auto collect = [&] {
    model->accounts().syncIMAP(imap.server(), IMAPCredentials::password("anna", "secret"), QStringLiteral("Work"),
                               SyncScope({}, {}, std::nullopt, std::nullopt, true, 25), std::nullopt);
    EXPECT_TRUE(idle(*model));
    EXPECT_TRUE(model->errorMessage());
    const std::string said = model->errorMessage().value_or(QString()).toStdString();
    model->dismissError();
    return said;
  };
  // The leading line break in the expected text shows that the message gets a line of its own
  // below the rest of the error.
  EXPECT_THAT(collect(), HasSubstr("\nNOT ARCHIVED INBOX/2: The server sent something unexpected: "));
  EXPECT_TRUE(model->statusLine().startsWith(QStringLiteral("Synced 1 new message"))) << model->statusLine().toStdString();

  // Further failed attempts are entered straight into the archive instead of running a collection
  // for each. They must name the same folder and UID as the real failure to add to its count.
  MailArchive::CollectedFolder missed;
  missed.folderID = model->archive()->catalog().folders(std::nullopt).front().id;
  missed.path = "INBOX";
  missed.missing = {2};
  missed.uidValidity = 7;
  // The collection above was attempt 1 and the next one has to be the last. With a limit of 10, as
  // the expected text has it, the loop runs for 2 to 9, which makes nine, and the next collect()
  // is the tenth.
  for (std::int64_t attempt = 2; attempt < Catalog::maximumFetchAttempts; ++attempt)
    model->archive()->finishCollectedFolder(missed);
  EXPECT_THAT(collect(), HasSubstr(" \u2014 given up after 10 attempts"));
  // The account was created by the collection, so the list has to be read again before it can be
  // looked up by name.
  drain(*model);
  // The given-up messages are listed for the selected account, and they arrive later through the
  // event loop.
  model->accounts().setSelectedAccountID(account(*model, "Work").id);
  ASSERT_TRUE(processEventsUntil([&] { return !model->accounts().givenUpMessages().empty(); }, 30000));
  EXPECT_EQ(model->accounts().givenUpMessages().at(0).uid, 2);
  // Fourteen characters reach exactly to the dash after the UID; the rest of the line is not
  // compared.
  EXPECT_EQ(AccountsModel::givenUpLine(model->accounts().givenUpMessages().at(0)).left(14), QStringLiteral("INBOX, UID 2 \u2014"));

  model->accounts().askAgainForGivenUp(account(*model, "Work"));
  ASSERT_TRUE(processEventsUntil([&] { return model->accounts().givenUpMessages().empty(); }, 30000));
  EXPECT_EQ(model->statusLine(), QStringLiteral("The next collection asks the server again for 1 message"));
  // The server still answers wrongly for UID 2, so the message being reported once more shows that
  // it was really asked for again.
  EXPECT_THAT(collect(), HasSubstr("\nNOT ARCHIVED INBOX/2: "));
}

TEST_F(AccountsAndCollection, RenamesMergesAndRemovesAccountsWithJournalEntries) {
  const auto folder = makeArchive("Office");
  addAccount(folder, "Work", "imap.example.org", "anna@example.org");
  // Differs from "Work" by capitals and a trailing space only, and still has to count as the same
  // host and user. The first three accounts thus form one group, and Private stays outside it.
  addAccount(folder, "Work again", "IMAP.example.org ", "Anna@example.org");
  addAccount(folder, "Work third", "imap.example.org", "anna@example.org");
  addAccount(folder, "Private", "imap.example.com", "anna@example.com");
  auto model = openModel(folder);
  const StatusLines statusLines(*model);
  ASSERT_EQ(model->accounts().imapAccounts().size(), 4u);
  ASSERT_EQ(model->accounts().duplicateAccountGroups().size(), 1u);
  // Opening an archive may leave entries of its own, so the journal checks at the end compare
  // differences and not totals.
  const auto entriesBefore = model->archive()->journal().count();
  const std::size_t policyEntriesBefore = journalled(*model, AuditAction::policyChanged);

  model->accounts().beginRenameAccount(account(*model, "Private"));
  EXPECT_EQ(model->accounts().renameAccountText(), QStringLiteral("Private"));
  // The blanks around the name are dropped on commit: the status line speaks of “Home”.
  model->accounts().setRenameAccountText(QStringLiteral("  Home  "));
  model->accounts().commitRenameAccount();
  EXPECT_FALSE(model->accounts().renamingAccount());
  ASSERT_TRUE(processEventsUntil([&] { return statusLines.shown(QStringLiteral("Renamed the account to “Home”")); }))
      << statusLines.all().join(u" / ").toStdString();
  // The name is taken by another account, so the rename is refused. It also leaves no journal
  // entry, which the count at the end includes.
  model->accounts().renameAccount(account(*model, "Home"), QStringLiteral("Work"));
  ASSERT_TRUE(processEventsUntil([&] { return model->errorMessage().has_value(); }));
  EXPECT_EQ(model->errorMessage(), QStringLiteral("Another account is already called “Work”."));
  model->dismissError();

  // Three accounts in one group mean two merged into the one that stays, leaving two of the four.
  model->accounts().mergeDuplicateAccounts();
  ASSERT_TRUE(processEventsUntil([&] {
    return statusLines.shown(QStringLiteral("Merged 2 duplicate accounts — no message was changed"));
  })) << statusLines.all().join(u" / ").toStdString() << " / " << model->errorMessage().value_or(QString()).toStdString();
  // Waited for separately, because the status line can appear before the account list has been
  // read again.
  ASSERT_TRUE(processEventsUntil([&] { return model->accounts().accounts().size() == 2u; }));
  // The oldest of the three stays.
  EXPECT_EQ(account(*model, "Work").host, "imap.example.org");
  EXPECT_TRUE(model->accounts().duplicateAccountGroups().empty());

  // An edited connection changes only the account's connection.
  model->accounts().updateAccount(account(*model, "Home"),
                       SyncSettings(" mail.example.com ", 993, true, "anna@example.com", {"INBOX"}, {}, false));
  // The host was given with blanks around it and has to arrive trimmed.
  ASSERT_TRUE(processEventsUntil([&] { return account(*model, "Home").host == "mail.example.com"; }));
  EXPECT_EQ(SyncSettings::decoded(account(*model, "Home").settings.value_or(""))->includeFolders,
            std::vector<std::string>{"INBOX"});

  model->accounts().beginRemoveAccount(account(*model, "Home"));
  // What a removal would do is worked out in the background, so the account to remove is set some
  // time after the call. The effect may be read, and the removal committed, only then.
  ASSERT_TRUE(processEventsUntil([&] { return model->accounts().removingAccount().has_value(); }));
  // No message belongs to this account, so its row can go altogether. An account with messages
  // gets a different effect, as the test with the saved password shows.
  EXPECT_EQ(model->accounts().removalEffect(), AccountManagement::AccountRemoval::deletesTheRow());
  model->accounts().commitRemoveAccount();
  ASSERT_TRUE(processEventsUntil([&] { return statusLines.shown(QStringLiteral("Removed the account “Home”")); }));
  ASSERT_TRUE(processEventsUntil([&] { return model->accounts().accounts().size() == 1u; }));
  // One entry each for the rename, the two merges, the connection and the removal.
  EXPECT_EQ(model->archive()->journal().count(), entriesBefore + 5);
  // The total grew by the same five, so no entry of another kind was written along the way.
  EXPECT_EQ(journalled(*model, AuditAction::policyChanged), policyEntriesBefore + 5);
}

TEST_F(AccountsAndCollection, TheConnectionTestReportsWhatItFound) {
  if (!useDovecot("collect23")) return;
  auto model = openModel(makeArchive("Office"));
  model->accounts().testConnection(server(), IMAPCredentials::password(user_, "secret"));
  // The flag is set before testConnection returns; otherwise the wait below could end before the
  // test had begun.
  EXPECT_TRUE(model->accounts().isTestingConnection());
  ASSERT_TRUE(processEventsUntil([&] { return !model->accounts().isTestingConnection(); }, 30000));
  ASSERT_TRUE(model->accounts().connectionReport());
  EXPECT_TRUE(model->accounts().connectionReport()->succeeded);

  IMAPServer closed = server();
  closed.port = 1;  // nothing listens there
  // The first report is still there at this point, so the result may be read only after the
  // testing flag has gone down again.
  model->accounts().testConnection(closed, IMAPCredentials::password(user_, "secret"));
  ASSERT_TRUE(processEventsUntil([&] { return !model->accounts().isTestingConnection(); }, 30000));
  ASSERT_TRUE(model->accounts().connectionReport());
  EXPECT_FALSE(model->accounts().connectionReport()->succeeded);
  model->accounts().clearConnectionReport();
  EXPECT_FALSE(model->accounts().connectionReport());
}

TEST_F(AccountsAndCollection, TheScheduleIsStoredWithItsTimerAndTakenOffAgain) {
  auto systemctl = std::make_shared<FakeSystemctl>();
  const auto units = scratch / "units";
  JobScheduler::ProgramPaths program;
  program.toolPath = "/usr/local/bin/vellumbox";
  // Installed before the window opens. The units and the state go to scratch folders and the
  // commands to the fake, so the timers of the person running the tests are left alone.
  CollectionServices::replace(std::make_shared<CollectionServices>(
      std::make_shared<SecretServiceStore>(), systemctl,
      JobScheduler::Locations{units, scratch / "state", "/usr/bin/systemctl"}, program));
  auto model = openModel(makeArchive("Office"));
  const std::string archiveID = model->archive()->manifest().archiveID;
  // The unit's name comes from the archive's ID and not from its path, so a copy of the archive
  // shares it.
  const auto timer = units / (JobScheduler::unitName(archiveID) + ".timer");

  SyncSchedule weekly;
  weekly.enabled = true;
  weekly.interval = SyncSchedule::Interval::weekly;
  // Weekdays count from Sunday as 1, so 2 is Monday: with 7 and 30 the timer file has to read "Mon
  // *-*-* 07:30:00".
  weekly.weekday = 2;
  weekly.hour = 7;
  weekly.minute = 30;
  model->accounts().applySyncSchedule(weekly);
  ASSERT_TRUE(processEventsUntil([&] { return model->statusLine() == QStringLiteral("Automatic collection is on"); }));
  EXPECT_EQ(model->archive()->syncSchedule(), weekly);
  EXPECT_THAT(readText(timer), HasSubstr("OnCalendar=Mon *-*-* 07:30:00"));
  // The timer's status is read separately from storing the schedule, so it may arrive after the
  // status line.
  ASSERT_TRUE(processEventsUntil(
      [&] { return model->accounts().agentStatus() && model->accounts().agentStatus()->installed; }));
  EXPECT_FALSE(model->accounts().agentCollectsAnotherCopy());

  model->accounts().runScheduledCollectionNow();
  ASSERT_TRUE(processEventsUntil([&] {
    const auto calls = systemctl->calls();
    // Either subcommand will do. The spaces on both sides keep " start " from matching inside
    // "restart".
    return std::any_of(calls.begin(), calls.end(), [](const std::string& c) { return c.find(" start ") != std::string::npos || c.find(" restart ") != std::string::npos; });
  }));
  EXPECT_FALSE(model->errorMessage());
  EXPECT_TRUE(CollectionRequests::takeUserRequest(canonicalArchivePath(model->archivePath())));
  // From a copy of the archive the job starts nothing, says why and leaves no request behind.
  const auto copy = scratch / "Office copy.vellumbox";
  // The copy carries the manifest with it and so the same archive ID, which makes it lead to the
  // timer installed for the original.
  std::filesystem::copy(model->archive()->folder(), copy, std::filesystem::copy_options::recursive);
  auto copied = openModel(copy);
  copied->accounts().runScheduledCollectionNow();
  ASSERT_TRUE(processEventsUntil([&] { return copied->errorMessage().has_value(); }));
  // The error has to name the original's path, so that the user learns which archive the timer
  // collects.
  EXPECT_TRUE(copied->errorMessage()->contains(model->archivePath())) << copied->errorMessage()->toStdString();
  // Requests are looked up by the canonical path of the archive, so this asks for the copy's own
  // and not for the original's.
  EXPECT_FALSE(CollectionRequests::takeUserRequest(canonicalArchivePath(copied->archivePath())));
  copied.reset();

  SyncSchedule off = weekly;
  off.enabled = false;
  model->accounts().applySyncSchedule(off);
  ASSERT_TRUE(processEventsUntil([&] { return model->statusLine() == QStringLiteral("Automatic collection is off"); }));
  // Switching off removes the timer file itself and does not only store the schedule as off.
  EXPECT_FALSE(std::filesystem::exists(timer));
  EXPECT_FALSE(model->archive()->syncSchedule().enabled);

  // A timer that will not start leaves the schedule stored as off, with the reason shown.
  systemctl->fail("is-active");
  model->accounts().applySyncSchedule(weekly);
  // The status line already reads "off" from the step before, so it cannot serve as the sign to
  // wait for; the error does.
  ASSERT_TRUE(processEventsUntil([&] { return model->errorMessage().has_value(); }));
  EXPECT_FALSE(model->archive()->syncSchedule().enabled);
  EXPECT_EQ(model->statusLine(), QStringLiteral("Automatic collection is off"));
}

// libsecret keeps the first session bus it meets, so this runs again in a process of its
// own on the keyring's bus (as the scheduled collection's test does).
TEST_F(AccountsAndCollection, CollectsWithTheSavedPasswordRestoresThreeMessagesAndForgetsThePassword) {
  if (!useDovecot("collect24")) return;
  VB_RUN_ON_OPEN_KEYRING();
  deliver("INBOX", "Mail", 3);
  // Created beforehand, so that the mailbox is in the server's list when the restore sheet asks
  // for it.
  ASSERT_EQ(dovecot.doveadm("mailbox create -u " + user_ + " Restored"), 0);
  const auto folder = makeArchive("Office");
  {
    // Account and settings are written and the archive is closed before the model opens it. The
    // settings are saved under the account's name, so both calls must use "Work".
    MailArchive archive(folder, false);
    archive.upsertAccount("Work", "imap", "localhost", user_, std::nullopt);
    settings().save(archive, "Work");
    archive.close();
  }
  SecretServiceStore keyring;
  // Saved under the same host and user that the account row carries; with another spelling of
  // either, the collection would have to go without it.
  ASSERT_TRUE(keyring.save("secret", "localhost", user_, false, false));
  auto model = openModel(folder);
  // No password is passed here, unlike with syncIMAP, so the run depends on the one in the
  // keyring.
  model->accounts().collect(account(*model, "Work"));
  ASSERT_TRUE(processEventsUntil([&] { return model->statusLine().startsWith(QStringLiteral("Synced 3 new")); }, 30000))
      << model->statusLine().toStdString();

  // The restore sheet's road: open, list, choose, confirm.
  model->search().reloadMessages();
  // The restore takes message rows from the search list, so the three collected messages have to
  // be listed there first.
  ASSERT_TRUE(processEventsUntil([&] { return model->search().messages().size() == 3u; }));
  model->accounts().beginRestore(model->search().messages());
  EXPECT_EQ(model->sheet(), AppSheet::restore);
  EXPECT_EQ(model->accounts().restoreAccountName(), QStringLiteral("Work"));
  model->accounts().loadRestoreMailboxes();
  EXPECT_TRUE(model->accounts().isListingRestoreMailboxes());
  ASSERT_TRUE(processEventsUntil([&] { return !model->accounts().isListingRestoreMailboxes(); }, 30000));
  EXPECT_THAT(model->accounts().restoreMailboxes(), Contains("Restored"));
  // The first mailbox of the server's list is chosen beforehand. The check reads it from the list
  // because its place there is up to the server.
  EXPECT_EQ(model->accounts().restoreMailbox(), QString::fromStdString(model->accounts().restoreMailboxes().front()));
  model->accounts().setRestoreMailbox(QStringLiteral("Restored"));
  // Copied because the same rows are restored twice more and compared with the server's messages
  // below.
  const std::vector<MessageRow> chosen = model->search().messages();
  model->accounts().commitRestore();
  // Confirming closes the sheet at once, while the restore goes on as an activity.
  EXPECT_FALSE(model->sheet());
  ASSERT_TRUE(idle(*model));
  EXPECT_EQ(model->statusLine(), QStringLiteral("Restored 3 to Restored"));
  EXPECT_TRUE(model->accounts().restoringMessages().empty());

  // A separate client reads the mailbox directly, so the check does not rest on what the model
  // reports about its own restore.
  IMAPClient client(server(), IMAPAccessMode::readOnly);
  client.connect();
  client.login(IMAPCredentials::password(user_, "secret"));
  client.select("Restored", true);
  std::vector<Bytes> arrived;
  client.fetchMessages(client.searchUIDs(std::nullopt, std::nullopt, std::nullopt), 50, [&](IMAPMessage message) {
    // Returning true asks for the next message; all three are needed for the comparison.
    arrived.push_back(message.raw);
    return true;
  });
  client.logout();
  std::vector<Bytes> archived;
  for (const MessageRow& row : chosen) archived.push_back(model->archive()->rawMessage(row));
  // The messages may arrive in another order than the rows have, so both lists are sorted. What is
  // left to compare is their content, byte for byte.
  std::sort(arrived.begin(), arrived.end());
  std::sort(archived.begin(), archived.end());
  EXPECT_EQ(arrived, archived);

  // Restored again: what the mailbox holds is left out, and the status line says so.
  model->accounts().beginRestore(chosen);
  model->accounts().setRestoreMailbox(QStringLiteral("Restored"));
  model->accounts().commitRestore();
  ASSERT_TRUE(idle(*model));
  EXPECT_EQ(model->statusLine(), QStringLiteral("Restored 0 to Restored, 3 already there"));

  // Without the saved sign-in nothing is tried: the failure says why and the messages stay chosen.
  keyring.remove("localhost", user_);
  model->accounts().beginRestore(chosen);
  model->accounts().setRestoreMailbox(QStringLiteral("Restored"));
  model->accounts().commitRestore();
  ASSERT_TRUE(idle(*model));
  ASSERT_TRUE(model->errorMessage());
  EXPECT_TRUE(model->errorMessage()->contains(QStringLiteral("No saved sign-in for this account.")))
      << model->errorMessage()->toStdString();
  // After a successful restore this list is empty. After a failure it has to stay full, so that
  // the user can try again without choosing the messages anew.
  EXPECT_EQ(model->accounts().restoringMessages().size(), chosen.size());
  model->setErrorMessage(std::nullopt);

  model->accounts().beginRemoveAccount(account(*model, "Work"));
  ASSERT_TRUE(processEventsUntil([&] { return model->accounts().removingAccount().has_value(); }));
  // The account has three collected messages, so removing it ends the collecting but keeps them,
  // unlike the account without messages, whose row is deleted.
  EXPECT_EQ(model->accounts().removalEffect(), AccountManagement::AccountRemoval::keepsMessages(3));
  model->accounts().commitRemoveAccount();
  ASSERT_TRUE(processEventsUntil([&] {
    return model->statusLine() == QStringLiteral("No longer collecting “Work” — its 3 messages stay");
  }));
  EXPECT_FALSE(keyring.exists("localhost", user_));
  // Taken from the catalog and not from the status line: the messages themselves are still in the
  // archive.
  EXPECT_EQ(model->archive()->catalog().stats().messages, 3);
}

}  // namespace
}  // namespace vb::testing

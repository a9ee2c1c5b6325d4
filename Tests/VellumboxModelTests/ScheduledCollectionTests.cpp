// `vellumbox-app --scheduled-sync <archive>` in its cases, the hand-off of a run to the
// window that has the archive open, and the one running instance per user.
#include <QProcess>

#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStoreTests/MailArchiveTestSupport.h"
#include "Foundation/FileIO.h"
#include "IMAPKitTests/DovecotSupport.h"
#include "Support/SmallDisk.h"
#include "SyncEngine/SignIn/SecretServiceStore.h"
#include "SyncEngine/SyncSettings.h"
#include "SyncEngineTests/SignIn/KeyringSupport.h"
#include "VellumboxApp/Model/CollectionServices.h"
#include "VellumboxApp/Model/HeadlessCollection.h"
#include "VellumboxApp/Model/RunningInstance.h"
#include "VellumboxModelTests/ChildProcess.h"
#include "VellumboxModelTests/ModelTestSupport.h"

namespace vb::testing {
namespace {

using ScheduledSync = ModelTest;
using SingleInstance = ModelTest;

// What a child process left behind: its exit code and both output streams, decoded as UTF-8. The
// fields are filled by position, here and for the command-line tool below, so their order matters.
// The default of -1 matches neither of the statuses 0 and 1 that the tests expect.
struct Finished {
  int status = -1;
  QString out;
  QString err;
};

// Runs the scheduled sync in a second process while this one's event loop goes on.
Finished scheduledSync(const std::filesystem::path& archive, const QString& timeout = QStringLiteral("60"),
                       const QString& poll = QStringLiteral("0.1"),
                       const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
  QProcess child;
  child.setProcessEnvironment(environment);
  startChild(child, scheduledSyncMode, {qpath(archive), timeout, poll});
  // Waiting has to keep this process's event loop turning: in the hand-off test the window and the
  // running instance live here and must answer the child while it runs. A blocking waitForFinished
  // would leave the child's request unanswered until its timeout.
  processEventsUntil([&] { return child.state() == QProcess::NotRunning; }, 60000);
  return {child.exitCode(), QString::fromUtf8(child.readAllStandardOutput()),
          QString::fromUtf8(child.readAllStandardError())};
}

// Turns the schedule on and leaves its other fields as the archive has them, by changing the
// schedule read from it. The archive is opened for writing as a local object, so this process has
// let go of it by the time a caller starts the child.
void enableSchedule(const std::filesystem::path& folder) {
  MailArchive archive(folder, false);
  SyncSchedule schedule = archive.syncSchedule();
  schedule.enabled = true;
  archive.setSyncSchedule(schedule, "test");
}

// A flag without a path after it yields nothing, and options before the flag are passed over. A
// relative path comes back absolute, resolved against the current directory.
TEST(ScheduledSyncArguments, FindsTheArchiveAfterTheFlag) {
  const char* plain[] = {"vellumbox-app"};
  const char* last[] = {"vellumbox-app", "--scheduled-sync"};
  const char* relative[] = {"vellumbox-app", "-x", "--scheduled-sync", "Mail.vellumbox"};
  EXPECT_FALSE(HeadlessCollection::requestedArchive(1, plain));
  EXPECT_FALSE(HeadlessCollection::requestedArchive(2, last));
  EXPECT_EQ(HeadlessCollection::requestedArchive(4, relative),
            (std::filesystem::current_path() / "Mail.vellumbox").string());
}

// Every collection, on a schedule as from the window, fetches as many messages at once as
// the settings say and follows moves only where both the settings and the account do.
TEST(CollectionChoices, TheSettingsShapeEveryAccountsScope) {
  // An empty optional stands for a preference that was never written, which is not the same as one
  // written as 0 or false.
  struct Case {
    std::optional<std::int64_t> batchSize;
    std::optional<bool> tracksMoves;
    bool accountTracksMoves;
    std::size_t expectedBatch;
    bool expectedTracking;
  };
  // The batch size comes from the settings, not from the account: 200 replaces the saved 25, and 0
  // is raised to 1. Moves need both sides: the second row has the setting off and the last row has
  // the account off, and both end up false.
  const Case cases[] = {{std::nullopt, std::nullopt, true, 25, true},
                        {200, false, true, 200, false},
                        {0, true, true, 1, true},
                        {10, true, false, 10, false}};
  for (const Case& c : cases) {
    MemoryPreferenceStore settings;
    if (c.batchSize) settings.setValue(prefkey::defaultBatchSize, *c.batchSize);
    if (c.tracksMoves) settings.setValue(prefkey::trackMailboxMoves, *c.tracksMoves);
    SyncScope saved({"INBOX"}, {}, std::nullopt, std::nullopt, true, 25);
    saved.trackMailboxMoves = c.accountTracksMoves;
    const SyncScope scope = CollectionChoices::of(settings).applied(saved);
    // The expected batch differs in every row, so printing it tells which row failed.
    EXPECT_EQ(scope.batchSize, c.expectedBatch) << c.expectedBatch;
    EXPECT_EQ(scope.trackMailboxMoves, c.expectedTracking) << c.expectedBatch;
    EXPECT_EQ(scope.includeFolders, saved.includeFolders);
  }
}

// One archive is run twice. With the schedule off the run is a success that collects nothing; with
// it on and no account to collect, the same archive gives status 1.
TEST_F(ScheduledSync, CollectsHereWhenNothingElseHoldsTheArchive) {
  const auto office = makeArchive("Office");
  Finished off = scheduledSync(office);
  EXPECT_EQ(off.status, 0) << off.err.toStdString();
  EXPECT_EQ(off.out, QStringLiteral("scheduled sync: 0 new messages\n"));

  enableSchedule(office);
  Finished noAccount = scheduledSync(office);
  EXPECT_EQ(noAccount.status, 1);
  EXPECT_EQ(noAccount.out, QStringLiteral("scheduled sync: no IMAP account is configured\n"
                                          "scheduled sync: 0 new messages, with failures\n"));
  // A run that failed is recorded too, which is what a process waiting for a handed-over run
  // depends on.
  EXPECT_TRUE(MailArchive(office, true).lastScheduledRun());
}

// The password is read from the keyring of Tests/Integration/start-keyring.sh; libsecret
// keeps the first session bus it meets, so the test runs again in a process of its own on
// that keyring's bus.
TEST_F(ScheduledSync, CollectsEveryAccountFromTheServerWithTheSavedPassword) {
  Dovecot dovecot;
  findDovecot(dovecot);
  // A skip or fatal failure inside findDovecot returns from that helper only, so the test has to
  // notice it and leave by itself.
  if (IsSkipped() || HasFailure()) return;
  VB_RUN_ON_OPEN_KEYRING();
  const std::string user = "collect18";
  // Mail left by an earlier run would be collected as well and break the exact count of 2.
  std::filesystem::remove_all(std::filesystem::path(dovecot.endpoints.at("ca")).parent_path() / "mail" / user);
  for (const char* subject : {"First", "Second"}) {
    const auto file = scratch / "message.eml";
    // Each message gets its own Message-ID, from its subject, so the two are distinct. The file
    // can be reused because doveadm has finished reading it before the next round overwrites it.
    fileio::writeFileAtomically(file, std::string("From: a@example.org\r\nSubject: ") + subject +
                                          "\r\nMessage-ID: <" + subject + "@example.org>\r\n\r\nBody\r\n");
    ASSERT_EQ(dovecot.doveadm("save -u " + user + " -m INBOX < '" + file.string() + "'"), 0);
  }
  const auto office = makeArchive("Office");
  {
    // This writer is closed before enableSchedule opens the same archive for writing again.
    MailArchive archive(office, false);
    archive.upsertAccount("Work", "imap", "localhost", user, std::nullopt);
    SyncSettings("localhost", dovecot.port("imaps"), true, user, {}, {}, false).save(archive, "Work");
    archive.close();
  }
  enableSchedule(office);
  // The password is filed under host and user, so both must equal those given to the account and
  // its sync settings above.
  ASSERT_TRUE(SecretServiceStore().save("secret", "localhost", user, false, false));

  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Names the test server's certificate authority for the child's TLS check. The environment is a
  // copy, so this process keeps its own.
  environment.insert(QStringLiteral("SSL_CERT_FILE"), QString::fromStdString(dovecot.endpoints.at("ca")));
  Finished collected = scheduledSync(office, QStringLiteral("60"), QStringLiteral("0.1"), environment);
  // The keyring outlives the archive, so the password is taken out before any check can end the
  // test.
  SecretServiceStore().remove("localhost", user);
  EXPECT_EQ(collected.status, 0) << collected.err.toStdString();
  EXPECT_TRUE(collected.out.startsWith(QStringLiteral("scheduled sync: Work: 2 stored")))
      << collected.out.toStdString();
  EXPECT_TRUE(collected.out.endsWith(QStringLiteral("\nscheduled sync: 2 new messages\n")))
      << collected.out.toStdString();
  MailArchive reading(office, true);
  // A run without failures is recorded as the last run and as the last success alike.
  EXPECT_EQ(reading.lastScheduledRun(), reading.lastScheduledSuccess());
}

// Neither archive has its schedule turned on, yet both runs end with 1 and not with the 0 of a
// schedule that is off: an archive that cannot be collected into is refused whatever its schedule
// says.
TEST_F(ScheduledSync, RefusesAnArchiveThatCanOnlyBeReadAndOneThatIsNoArchive) {
  const auto newer = makeArchive("Newer");
  markWrittenByNewerVersion(newer);
  Finished readOnly = scheduledSync(newer);
  EXPECT_EQ(readOnly.status, 1);
  EXPECT_EQ(readOnly.err, QStringLiteral("scheduled sync: Newer.vellumbox is open read-only — a newer version of "
                                         "Vellumbox wrote it; nothing was collected\n"));

  Finished missing = scheduledSync(scratch / "Gone.vellumbox");
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(missing.err.startsWith(QStringLiteral("scheduled sync: "))) << missing.err.toStdString();
  EXPECT_TRUE(missing.out.isEmpty());
}

// The timer's log reads the same whichever program the timer starts: the application's
// --scheduled-sync and the tool's sync --scheduled give one text and one exit status, a
// failure in one line without SQL.
TEST_F(ScheduledSync, TheToolAndTheApplicationSayTheSame) {
  // An `out` given as {} is a null QString, which the loop tells apart from an expected text. An
  // empty `errHas` is contained in any text, so it demands nothing of the error output.
  struct Case {
    std::string name;
    std::filesystem::path archive;
    int status;
    QString out;  // none: any, as long as both programs agree
    QString errHas;
  };
  const std::filesystem::path plainFolder = scratch / "Plain folder";
  std::filesystem::create_directories(plainFolder);
  // Encrypted mail whose key store was deleted: collecting would store new mail under a new one.
  const std::filesystem::path withoutKeys = scratch / "Sealed.vellumbox";
  {
    auto archive = archivetest::createArchive(withoutKeys, CompressionEffort::fast, true);
    archive->ingest(archivetest::source(archivetest::plainMessage("Invoice")), archivetest::makeFolder(*archive));
    archive->close();
  }
  // The schedule is written while the key store still exists, so that the two programs are the
  // first to open the archive without it.
  enableSchedule(withoutKeys);
  const std::filesystem::path keyStore = withoutKeys / "keys/content-keys.sqlite";
  // SQLite may keep a write-ahead log and shared-memory file beside the database; all three go, so
  // nothing of the store remains. Removing a file that is not there is no error.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(keyStore.string() + suffix);
  std::vector<Case> cases{
      {"schedule off", makeArchive("Off"), 0, QStringLiteral("scheduled sync: 0 new messages\n"), {}},
      {"missing folder", scratch / "Gone.vellumbox", 1, {}, QStringLiteral("scheduled sync: ")},
      {"not an archive", plainFolder, 1, {}, QStringLiteral("scheduled sync: ")},
      {"empty path", "", 1, {}, QStringLiteral("scheduled sync: no archive was named; nothing was collected\n")},
      {"key store lost", withoutKeys, 1, {}, QStringLiteral("keys/content-keys.sqlite is missing")},
  };
  SmallDisk disk(scratch / "disk");
  // Where no small disk can be mounted, the other five cases still run.
  if (disk.mounted()) {
    const std::filesystem::path full = disk.path() / "Full.vellumbox";
    MailArchive::create(full, "Full", RetentionPolicy({ComplianceRegime::swissGeBueV}), CompressionEffort::balanced)
        ->close();
    // Archive and schedule are written before the disk is filled, since both need space on it.
    enableSchedule(full);
    disk.fill();
    cases.push_back({"full disk", full, 1, {}, QStringLiteral("No space left on device")});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Finished app = scheduledSync(c.archive);
    QProcess child;
    child.start(QStringLiteral(VB_CLI_PATH), {QStringLiteral("sync"), qpath(c.archive), QStringLiteral("--scheduled")});
    // Blocking is fine here, unlike in scheduledSync: nothing in this process has to answer the
    // tool.
    ASSERT_TRUE(child.waitForFinished(60000));
    const Finished tool{child.exitCode(), QString::fromUtf8(child.readAllStandardOutput()),
                        QString::fromUtf8(child.readAllStandardError())};
    EXPECT_EQ(app.status, c.status) << app.err.toStdString();
    // The tool is held to what the application just said about the same archive, so a case without
    // an expected output still has to match word for word.
    EXPECT_EQ(tool.status, app.status) << tool.err.toStdString();
    EXPECT_EQ(tool.out, app.out);
    EXPECT_EQ(tool.err, app.err);
    if (!c.out.isNull()) EXPECT_EQ(app.out, c.out);
    EXPECT_TRUE(app.err.contains(c.errHas)) << app.err.toStdString();
    EXPECT_LE(app.err.count(QLatin1Char('\n')), 1) << app.err.toStdString();
    // The names of the archive's database files are no SQL.
    const QString said = QString(app.err + app.out).remove(QStringLiteral(".sqlite"));
    // With the file suffix taken out, "keys/content-keys.sqlite is missing" reads
    // "keys/content-keys is missing", so a "sqlite" still found comes from a database message.
    for (const char* internal : {"SQL", "CREATE", "sqlite"})
      EXPECT_FALSE(said.contains(QLatin1String(internal))) << app.err.toStdString() << app.out.toStdString();
  }
  // Neither program made a new key store in place of the lost one.
  EXPECT_FALSE(std::filesystem::exists(keyStore));
}

TEST_F(ScheduledSync, HandsTheRunToTheWindowThatHasTheArchive) {
  const auto office = makeArchive("Office");
  enableSchedule(office);
  RunningInstance instance;
  // The instance has to be registered and the window has to have the archive open before the child
  // starts, or there is nobody to hand the run to.
  ASSERT_TRUE(instance.becomeTheRunningInstance({}));
  auto model = makeModel();
  testing::openAndWait(*model, qpath(office));
  ASSERT_FALSE(model->openedReadOnly());

  Finished handed = scheduledSync(office);
  EXPECT_EQ(handed.status, 0) << handed.err.toStdString();
  const QStringList lines = handed.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2) << handed.out.toStdString();
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("scheduled sync: Office.vellumbox is open in ")));
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral("; handed to it")));
  EXPECT_EQ(lines[1], QStringLiteral("scheduled sync: Vellumbox recorded the run"));
  // The child may end as soon as the run is recorded, while the window is still finishing; the
  // status line is read only once its activity is over.
  ASSERT_TRUE(processEventsUntil([&] { return !model->activity(); }));
  // No account to collect is no failed account: the run's own failure is said.
  EXPECT_EQ(model->statusLine(), QStringLiteral("Scheduled collection failed: no IMAP account is configured"));

  // Within a minute of that run the window takes no further one: nothing is recorded.
  Finished again = scheduledSync(office, QStringLiteral("1"));
  // The "1s" in the message is the timeout passed to the child, which gives up when no new run is
  // recorded in that time.
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err, QStringLiteral("scheduled sync: Vellumbox was asked to collect and recorded nothing within 1s\n"));
}

// The archive is held by a process that is no window, so the request goes out and nobody takes it.
TEST_F(ScheduledSync, TimesOutWhenNoWindowHasTheArchive) {
  const auto office = makeArchive("Office");
  enableSchedule(office);
  QProcess holder;
  startChild(holder, holdArchiveMode, {qpath(office)});
  // The holder's first output is the sign to go on; started earlier, the scheduled run could find
  // the archive free and collect by itself.
  ASSERT_TRUE(holder.waitForReadyRead(60000));
  Finished handed = scheduledSync(office, QStringLiteral("1"));
  // Closing its input lets the holder end, and that happens before the checks so that a failed one
  // does not leave it running.
  holder.closeWriteChannel();
  holder.waitForFinished(60000);
  EXPECT_EQ(handed.status, 1);
  // The hand-off is announced before anyone has taken it; only the missing record afterwards turns
  // the run into a failure.
  EXPECT_TRUE(handed.out.contains(QStringLiteral("; handed to it\n")));
  EXPECT_EQ(handed.err, QStringLiteral("scheduled sync: Vellumbox was asked to collect and recorded nothing within 1s\n"));
}

TEST_F(SingleInstance, ASecondStartHandsItsArchivesToTheFirst) {
  RunningInstance first;
  ASSERT_TRUE(first.becomeTheRunningInstance({}));
  QStringList handedOver;
  QObject::connect(&first, &RunningInstance::archivesHandedOver,
                   [&](const QStringList& paths) { handedOver = paths; });
  QProcess second;
  // The second process starts in the scratch folder, so its relative "Office.vellumbox" must
  // arrive as the full path there: the first process has a working directory of its own and could
  // not resolve the bare name. No such archive is created, as only the path travels.
  second.setWorkingDirectory(qpath(scratch.path()));
  startChild(second, secondStartMode, {QStringLiteral("Office.vellumbox")});
  // The first instance receives the hand-over through this event loop, so it has to run while the
  // second process does.
  ASSERT_TRUE(processEventsUntil([&] { return second.state() == QProcess::NotRunning; }));
  EXPECT_EQ(second.exitCode(), 3);
  EXPECT_EQ(handedOver, QStringList{qpath(scratch / "Office.vellumbox")});
}

}  // namespace
}  // namespace vb::testing

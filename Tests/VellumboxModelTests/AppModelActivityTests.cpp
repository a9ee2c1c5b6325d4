// The window's activity and how its end is announced, compression effort and conversion.
#include <gmock/gmock.h>

#include <QElapsedTimer>
#include <fstream>
#include <future>
#include <thread>

#include "VellumboxApp/Model/ArchiveSetupModel.h"
#include "VellumboxApp/Model/ComplianceModel.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "ArchiveStoreTests/MailArchiveTestSupport.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/TestPoint.h"
#include "VellumboxApp/Model/CollectionRequests.h"
#include "VellumboxApp/Model/OpenArchives.h"
#include "VellumboxModelTests/FakeNotifications.h"
#include "VellumboxModelTests/ModelTestSupport.h"

namespace vb::testing {
namespace {

using AppModelActivity = ModelTest;
using AppModelConversion = ModelTest;

TEST_F(AppModelActivity, EndsWithStatusAlertAndANotificationWhenItMatters) {
  FakeNotifications notifications;
  ASSERT_TRUE(notifications.registered());
  auto model = makeModel();
  bool applicationActive = false;
  model->isApplicationActive = [&] { return applicationActive; };

  // A short success is not announced and leaves status and alert alone.
  model->beginActivity(QStringLiteral("Importing"), true, QStringLiteral("Nothing could be imported"));
  model->endActivity(std::nullopt, std::nullopt);
  EXPECT_FALSE(model->activity());
  EXPECT_FALSE(model->errorMessage());
  EXPECT_EQ(model->statusLine(), QStringLiteral("Open or create an archive to begin."));

  // A failure is always announced, with the title and alert it names.
  model->beginActivity(QStringLiteral("Importing"), true, QStringLiteral("Nothing could be imported"));
  model->endActivity(std::nullopt, QStringLiteral("The disk is full."));
  EXPECT_EQ(model->errorTitle(), QStringLiteral("Nothing could be imported"));
  EXPECT_EQ(model->errorMessage(), QStringLiteral("The disk is full."));
  ASSERT_TRUE(processEventsUntil([&] { return notifications.received.size() == 1; }));
  EXPECT_EQ(notifications.received[0].summary, QStringLiteral("Nothing could be imported"));
  EXPECT_EQ(notifications.received[0].body, QStringLiteral("The disk is full."));

  // A long success is announced while another application is in use, and not while this one is.
  for (const bool active : {true, false}) {
    applicationActive = active;
    model->beginActivity(QStringLiteral("Exporting"), false, QStringLiteral("The export failed"));
    ActivityState started = *model->activity();
    started.startedAt = Date::now().addingSeconds(-25);
    model->setActivity(started);
    model->endActivity(QStringLiteral("12 messages exported"), std::nullopt);
  }
  EXPECT_EQ(model->statusLine(), QStringLiteral("12 messages exported"));
  ASSERT_TRUE(processEventsUntil([&] { return notifications.received.size() == 2; }));
  EXPECT_EQ(notifications.received[1].summary, QStringLiteral("Exporting"));
  EXPECT_EQ(notifications.received[1].body, QStringLiteral("12 messages exported"));

  // A new job never sees the Cancel of the one before.
  model->cancelActivity();
  EXPECT_TRUE(model->cancelFlag().isCancelled());
  model->beginActivity(QStringLiteral("Verifying"), true, QStringLiteral("The check failed"));
  EXPECT_FALSE(model->cancelFlag().isCancelled());
  EXPECT_TRUE(model->activity()->canCancel);
}

// An import that sets files aside as no mail names each in its report, and says how to
// keep them; doing that keeps them, and that import has nothing to report.
TEST_F(AppModelActivity, AnImportReportNamesTheFilesItSetAsideAndHowToKeepThem) {
  auto model = makeModel();
  testing::openAndWait(*model, qpath(makeArchive("Office")));
  drain(*model);
  const std::filesystem::path folder = scratch / "handed over";
  std::filesystem::create_directories(folder);
  writeText(folder / "letter.eml", "From: anna@example.org\nSubject: Letter\n\nHello.\n");
  writeText(folder / "photo.jpg", "\xFF\xD8\xFF\xE0 a picture");
  const auto import = [&] {
    model->setup().importSource(qpath(folder), MailSourceKind::emlDirectory, QStringLiteral("Handed over"),
                                std::nullopt);
    return processEventsUntil([&] { return !model->activity(); }, 20000);
  };
  ASSERT_TRUE(import());
  const QString photo = qpath(folder / "photo.jpg");
  EXPECT_EQ(model->errorTitle(), QStringLiteral("Some files were set aside"));
  ASSERT_TRUE(model->errorMessage());
  EXPECT_TRUE(model->errorMessage()->startsWith(QStringLiteral("Files set aside as not mail: 1. ")));
  EXPECT_TRUE(model->errorMessage()->contains(photo + QStringLiteral(": not a mail message")));
  EXPECT_TRUE(model->errorDetails() && model->errorDetails()->contains(photo))
      << model->errorDetails().value_or(QString()).toStdString();
  EXPECT_TRUE(model->statusLine().contains(QStringLiteral(", 1 not mail"))) << model->statusLine().toStdString();

  model->dismissError();
  preferences.setValue(prefkey::archivesFilesThatAreNotMail, true);
  ASSERT_TRUE(import());
  EXPECT_FALSE(model->errorMessage()) << model->errorMessage().value_or(QString()).toStdString();
  EXPECT_EQ(model->archive()->catalog().stats().messages, 2);

  // A file left unread on purpose is counted apart and named with why, in the same report.
  writeText(folder / ".hidden.eml", "From: anna@example.org\nSubject: Hidden\n\nHello.\n");
  ASSERT_TRUE(import());
  EXPECT_EQ(model->errorTitle(), QStringLiteral("Some files were left out"));
  ASSERT_TRUE(model->errorMessage());
  EXPECT_TRUE(model->errorMessage()->startsWith(QStringLiteral("Files left out, not read: 1. ")));
  EXPECT_TRUE(model->errorMessage()->contains(qpath(folder / ".hidden.eml") + QStringLiteral(": a hidden file, not read")));
  EXPECT_TRUE(model->statusLine().contains(QStringLiteral(", 1 left out (each file named in the import's report)")))
      << model->statusLine().toStdString();
}

TEST_F(AppModelActivity, AUserRequestToCollectIsTakenOnceUnderItsCanonicalPath) {
  const auto office = makeArchive("Office");
  std::filesystem::create_directory_symlink(office, scratch / "link.vellumbox");
  CollectionRequests::noteUserRequest(qpath(scratch / "link.vellumbox"));
  EXPECT_FALSE(CollectionRequests::takeUserRequest(qpath(scratch / "link.vellumbox")));
  const QString canonical = canonicalArchivePath(qpath(office));
  EXPECT_TRUE(CollectionRequests::takeUserRequest(canonical));
  EXPECT_FALSE(CollectionRequests::takeUserRequest(canonical));
}

// A write from the window while an import batch holds the archive's writer: the window
// goes on and says that the write waits, which happens once the batch has committed.
TEST_F(AppModelActivity, AWriteQueuesBehindAnImportBatchWithoutHoldingUpTheWindow) {
  auto model = makeModel();
  testing::openAndWait(*model, qpath(makeArchive("Office")));
  drain(*model);
  HeldWriter importer(model->archive());
  const std::int64_t entries = model->archive()->journal().count();
  model->compliance().sealNow();
  const bool toldItWaits = processEventsUntil(
      [&] { return model->statusLine() == QStringLiteral("Sealing the chain… — waiting for the running import"); });
  const std::int64_t entriesWhileHeld = model->archive()->journal().count();
  importer.release();
  EXPECT_TRUE(toldItWaits) << model->statusLine().toStdString();
  EXPECT_EQ(entriesWhileHeld, entries);
  EXPECT_TRUE(processEventsUntil([&] { return model->statusLine().startsWith(QStringLiteral("Sealed chain at entry ")); }))
      << model->statusLine().toStdString();
  EXPECT_FALSE(model->errorMessage());
}

// A write behind an import as the window switches to another archive: that it waits is
// never said in the archive shown now.
TEST_F(AppModelActivity, AWriteWaitingAsTheWindowSwitchesArchivesSaysNothingInTheNewOne) {
  auto model = makeModel();
  testing::openAndWait(*model, qpath(makeArchive("Office")));
  drain(*model);
  const QString home = canonicalArchivePath(qpath(makeArchive("Home")));
  HeldWriter importer(model->archive());
  QStringList saidInHome;
  QObject::connect(model.get(), &AppModel::statusLineChanged, [&] {
    if (model->archivePath() == home) saidInHome << model->statusLine();
  });
  // The opening of the other archive hands back first and the waiting write's status after
  // it, both queued before the window delivers either.
  model->open(home);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  model->compliance().sealNow();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ASSERT_TRUE(testing::waitForOpening(*model));
  drain(*model);
  EXPECT_EQ(model->archivePath(), home);
  EXPECT_FALSE(saidInHome.isEmpty());
  for (const QString& said : saidInHome)
    EXPECT_FALSE(said.endsWith(QStringLiteral("waiting for the running import"))) << said.toStdString();
}

// Closing the window's archive during an import cancels the import within a second of
// asking; what it committed stays, whole.
TEST_F(AppModelActivity, ClosingDuringAnImportCancelsItAndKeepsWhatWasCommitted) {
  constexpr int messages = 4000;
  const std::filesystem::path mbox = scratch / "large.mbox";
  {
    std::ofstream out(mbox, std::ios::binary);
    for (int i = 0; i < messages; ++i)
      out << "From anna@example.org Tue Nov 14 10:00:00 2023\n"
          << archivetest::plainMessage("Message " + std::to_string(i), "Hello.\n", "\n") << "\n";
  }
  const std::filesystem::path folder = makeArchive("Office");
  auto model = makeModel();
  testing::openAndWait(*model, qpath(folder));
  drain(*model);
  model->setup().importSource(qpath(mbox), MailSourceKind::mbox, QStringLiteral("Old mail"), std::nullopt);
  // Closed once the import's first batch has committed: from then on its progress says how
  // much it has read and what that came to in the archive.
  ASSERT_TRUE(processEventsUntil(
      [&] { return model->activity() && model->activity()->detail.find(" read \u2192 ") != std::string::npos; },
      60000));
  EXPECT_THAT(model->activity()->detail,
              ::testing::MatchesRegex("[0-9,]+ stored \u00B7 .+ read \u2192 .+ stored \u00B7 .+"));
  EXPECT_GT(model->reader()->catalog().stats().messages, 0);
  QElapsedTimer closing;
  closing.start();
  model->close();
  EXPECT_LT(closing.elapsed(), 1000);
  EXPECT_FALSE(model->activity());
  EXPECT_FALSE(model->archive());
  model.reset();  // the cancelled import has ended by now

  MailArchive reopened(folder, true);
  const std::int64_t kept = reopened.catalog().stats().messages;
  EXPECT_GT(kept, 0);
  EXPECT_LT(kept, messages);
  EXPECT_TRUE(reopened.journal().verify().ok);
}

TEST_F(AppModelConversion, ChangesTheEffortOnlyWhenItDiffers) {
  auto model = makeModel();
  testing::openAndWait(*model, qpath(makeArchive("Office")));
  const std::int64_t entries = model->archive()->journal().count();
  model->setup().setCompressionEffort(CompressionEffort::balanced);
  EXPECT_EQ(model->statusLine(), QStringLiteral("Opened Office"));
  EXPECT_EQ(model->archive()->journal().count(), entries);
  StatusLines shown(*model);
  model->setup().setCompressionEffort(CompressionEffort::smallest);
  drain(*model);
  EXPECT_TRUE(shown.shown(QStringLiteral("Mail collected from now on uses Smallest — for archives kept rather than read")));
  EXPECT_EQ(model->archive()->manifest().compressionEffort, CompressionEffort::smallest);
}

TEST_F(AppModelConversion, ConvertsAsAnActivityAndCancelLeavesNothing) {
  const auto office = makeArchive("Office");
  {
    MailArchive archive(office, false);
    const std::int64_t inbox = archivetest::makeFolder(archive);
    for (const char* subject : {"One", "Two"})
      ASSERT_EQ(archive.ingest(archivetest::source(archivetest::plainMessage(subject)), inbox).kind,
                IngestOutcome::Kind::stored);
    archive.close();
  }
  auto model = makeModel();
  testing::openAndWait(*model, qpath(office));
  std::vector<double> fractions;
  QObject::connect(model.get(), &AppModel::activityChanged, [&] {
    if (model->activity()) fractions.push_back(model->activity()->fraction);
  });
  model->setup().convertArchive(qpath(scratch / "Copy.vellumbox"), CompressionEffort::smallest, QString());
  ASSERT_TRUE(model->activity());
  EXPECT_EQ(model->activity()->title, "Converting the archive");
  EXPECT_FALSE(model->activity()->isIndeterminate);
  ASSERT_TRUE(processEventsUntil([&] { return !model->activity(); }));
  EXPECT_EQ(model->statusLine(), QStringLiteral("2 messages written to Copy.vellumbox"));
  EXPECT_EQ(fractions.back(), 1.0);
  EXPECT_EQ(MailArchive(scratch / "Copy.vellumbox", true).manifest().name, "Office");

  // Held while the copy is being made until the Cancel is in; it is then never put in place.
  std::promise<void> cancelled;
  std::shared_future<void> cancelledSeen = cancelled.get_future().share();
  testpoint::setHandler([cancelledSeen](std::string_view point) {
    if (point == "convert.built") cancelledSeen.wait();
  });
  model->setup().convertArchive(qpath(scratch / "Second.vellumbox"), CompressionEffort::fast, QStringLiteral("Second"));
  model->cancelActivity();
  cancelled.set_value();
  ASSERT_TRUE(processEventsUntil([&] { return !model->activity(); }));
  testpoint::setHandler({});
  EXPECT_FALSE(std::filesystem::exists(scratch / "Second.vellumbox"));
  EXPECT_FALSE(model->errorMessage());
  EXPECT_EQ(model->statusLine(), QStringLiteral("The conversion was cancelled; nothing was written"));
}

// A message the conversion could not carry is counted in the status line and named in the
// alert, with why.
TEST_F(AppModelConversion, AMessageNotCarriedIsCountedAndNamedInAnAlert) {
  const auto office = makeArchive("Office");
  {
    MailArchive archive(office, false);
    const std::int64_t inbox = archivetest::makeFolder(archive);
    for (const char* subject : {"One", "Two", "Damaged"})
      ASSERT_EQ(archive.ingest(archivetest::source(archivetest::plainMessage(subject)), inbox).kind,
                IngestOutcome::Kind::stored);
    const MessageRow damaged = *archive.catalog().message(sha256Hex(archivetest::plainMessage("Damaged")));
    archive.close();
    archivetest::damageRecord(office, damaged);
  }
  auto model = makeModel();
  testing::openAndWait(*model, qpath(office));
  model->setup().convertArchive(qpath(scratch / "Copy.vellumbox"), CompressionEffort::smallest, QString());
  ASSERT_TRUE(processEventsUntil([&] { return !model->activity(); }));
  EXPECT_EQ(model->statusLine(), QStringLiteral("2 messages written to Copy.vellumbox, 1 could not be carried"));
  EXPECT_EQ(model->errorTitle(), QStringLiteral("Some messages could not be carried"));
  ASSERT_TRUE(model->errorMessage());
  const QString message = *model->errorMessage();
  EXPECT_TRUE(message.startsWith(QStringLiteral("1 message could not be read or stored and is not in Copy.vellumbox.")))
      << message.toStdString();
  EXPECT_TRUE(message.contains(QStringLiteral("\u201cDamaged\u201d <Damaged@example.org>: unreadable: ")))
      << message.toStdString();
  EXPECT_TRUE(model->errorDetails() && model->errorDetails()->contains(QStringLiteral("Damaged@example.org")));
}

}  // namespace
}  // namespace vb::testing

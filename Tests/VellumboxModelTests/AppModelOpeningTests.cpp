// Opening, switching, closing and creating archives in window models, the registry of open
// archives, the recent archives and the live models with their toolbar slots.
#include <QProcess>
#include <QTimer>

#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStoreTests/MailArchiveTestSupport.h"
#include "Foundation/SQLiteDatabase.h"
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/ArchiveSetupModel.h"
#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/OpenArchives.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxModelTests/ChildProcess.h"
#include "VellumboxModelTests/ModelTestSupport.h"

namespace vb::testing {
namespace {

using AppModelState = ModelTest;
using AppModelOpening = ModelTest;
using AppModelCreating = ModelTest;

std::vector<std::string> storedRecents(const PreferenceStore& preferences) {
  const auto value = preferences.value(prefkey::recentArchives);
  return value ? std::get<std::vector<std::string>>(*value) : std::vector<std::string>{};
}

TEST_F(AppModelState, ToolbarSlotsAreTheSmallestFreeAndLiveModelsKeepTheirOrder) {
  auto first = makeModel();
  auto second = makeModel();
  auto third = makeModel();
  EXPECT_EQ(first->toolbarSlot(), 1);
  EXPECT_EQ(second->toolbarSlot(), 2);
  second.reset();
  EXPECT_EQ(AppModel::live(), (std::vector<AppModel*>{first.get(), third.get()}));
  auto fourth = makeModel();
  EXPECT_EQ(fourth->toolbarSlot(), 2);
  EXPECT_EQ(third->toolbarSlot(), 3);
}

TEST_F(AppModelState, StartsEmptyWithLiveSearchFromThePreferences) {
  auto model = makeModel();
  EXPECT_EQ(model->archiveName(), QStringLiteral("No archive"));
  EXPECT_EQ(model->statusLine(), QStringLiteral("Open or create an archive to begin."));
  EXPECT_TRUE(model->search().liveSearch());
  preferences.setValue(prefkey::liveSearch, std::string("no"));
  EXPECT_TRUE(makeModel()->search().liveSearch());
  model->search().setLiveSearch(false);
  EXPECT_FALSE(makeModel()->search().liveSearch());

  model->dismissError();
  EXPECT_FALSE(model->errorMessage() || model->errorTitle() || model->errorHelpArticle());
}

TEST_F(AppModelOpening, OpensOnceAndHandsTheArchiveToTheWindowThatHasIt) {
  const auto folder = makeArchive("Office");
  std::filesystem::create_directory_symlink(folder, scratch / "link.vellumbox");
  const QString canonical = canonicalArchivePath(qpath(folder));

  auto first = makeModel();
  QStringList reported;
  first->onArchiveOpened = [&](const QString& path) { reported << path; };
  int raised = 0;
  first->setHostWindow([&] { ++raised; });
  testing::openAndWait(*first, qpath(folder));
  ASSERT_TRUE(first->archive());
  EXPECT_EQ(first->archiveName(), QStringLiteral("Office"));
  EXPECT_EQ(first->statusLine(), QStringLiteral("Opened Office"));
  EXPECT_FALSE(first->openedReadOnly());
  EXPECT_EQ(storedRecents(preferences), std::vector<std::string>{canonical.toStdString()});

  // The same archive by another path is not opened again.
  const MailArchive* opened = first->archive().get();
  testing::openAndWait(*first, qpath(scratch / "link.vellumbox"));
  EXPECT_EQ(first->archive().get(), opened);
  EXPECT_EQ(reported, (QStringList{canonical, canonical}));

  // A blank window asking for it raises the first and closes itself.
  auto second = makeModel();
  bool closed = false;
  second->requestClose = [&] { closed = true; };
  testing::openAndWait(*second, qpath(scratch / "link.vellumbox"));
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(second->archive());

  // Without a window to raise, the archive goes to a new window; the claim stays.
  first->setHostWindow({});
  OpenArchives::shared().setRaiseCallback(canonical, {});
  QStringList newWindows;
  second->openInNewWindow = [&](const QString& path) { newWindows << path; };
  testing::openAndWait(*second, qpath(folder));
  EXPECT_EQ(newWindows, QStringList{canonical});
  EXPECT_EQ(OpenArchives::shared().claimant(canonical), first.get());

  // A further view shares the one open archive.
  second->setWantsAdditionalView(true);
  testing::openAndWait(*second, qpath(folder));
  EXPECT_EQ(second->archive().get(), opened);
  EXPECT_EQ(OpenArchives::shared().windowCount(canonical), 2);
  std::int64_t handedOut = 0;
  first->openAnotherView = [&](const QString&, std::int64_t view) { handedOut = view; };
  first->openAdditionalView();
  first->openAdditionalView();
  EXPECT_EQ(handedOut, 2);
}

// What views show of the archive itself (its name, policy, compression effort and folder)
// is what the session read on the pool; a change reaches every view of the archive once it
// has been read again there.
TEST_F(AppModelOpening, ViewsShowTheManifestTheSessionReadOffTheMainThread) {
  const auto folder = makeArchive("Office");
  auto first = makeModel();
  auto second = makeModel();
  testing::openAndWait(*first, qpath(folder));
  second->setWantsAdditionalView(true);
  testing::openAndWait(*second, qpath(folder));
  ASSERT_EQ(second->session(), first->session());
  ASSERT_TRUE(second->manifest());
  EXPECT_EQ(second->manifest()->name, "Office");
  EXPECT_EQ(second->archiveFolder(), QString::fromStdString(first->archive()->folder().string()));

  // Changed beside the views, the archive is not asked again on the main thread …
  const std::set<ComplianceRegime> changed{ComplianceRegime::germanGoBD};
  first->archive()->updatePolicy(RetentionPolicy(changed), "test");
  EXPECT_EQ(first->manifest()->policy.regimes, std::set<ComplianceRegime>{ComplianceRegime::swissGeBueV});
  // … but read on the pool, and every view shows it then.
  first->reloadSettings();
  EXPECT_TRUE(processEventsUntil([&] { return second->manifest()->policy.regimes == changed; }));

  first->setup().setCompressionEffort(CompressionEffort::smallest);
  drain(*first);
  drain(*second);
  EXPECT_EQ(second->manifest()->compressionEffort, CompressionEffort::smallest);
}

TEST_F(AppModelOpening, SwitchingClosesTheFirstArchiveAndFreesItsLockAndClaim) {
  const auto office = makeArchive("Office");
  const auto home = makeArchive("Home");
  auto model = makeModel();
  testing::openAndWait(*model, qpath(office));
  testing::openAndWait(*model, qpath(home));
  EXPECT_EQ(model->archiveName(), QStringLiteral("Home"));
  EXPECT_EQ(OpenArchives::shared().claimant(qpath(office)), nullptr);
  EXPECT_EQ(OpenArchives::shared().windowCount(qpath(office)), 0);
  EXPECT_NO_THROW(MailArchive(office, false));

  // A failed switch keeps what the window shows, with its claim.
  testing::openAndWait(*model, qpath(scratch / "Gone.vellumbox"));
  EXPECT_EQ(model->archiveName(), QStringLiteral("Home"));
  EXPECT_EQ(OpenArchives::shared().claimant(qpath(home)), model.get());
  EXPECT_EQ(model->errorTitle(), QStringLiteral("Archive not found"));

  model->close();
  EXPECT_FALSE(model->archive());
  EXPECT_EQ(OpenArchives::shared().claimant(qpath(home)), nullptr);
  EXPECT_NO_THROW(MailArchive(home, false));
}

TEST_F(AppModelOpening, ForgetsVanishedArchivesAndFilesThatAreNoArchive) {
  const auto office = makeArchive("Office");
  const auto notes = scratch.write("notes.vellumbox/readme.txt", "not an archive").parent_path();
  preferences.setValue(prefkey::recentArchives,
                       std::vector<std::string>{(scratch / "Gone.vellumbox").string(), notes.string(), office.string()});
  auto model = makeModel();
  testing::openAndWait(*model, qpath(scratch / "Gone.vellumbox"));
  EXPECT_EQ(model->errorTitle(), QStringLiteral("Archive not found"));
  EXPECT_TRUE(model->errorMessage()->contains(QStringLiteral("is no longer there")));
  // A path that never was among the recent archives is not said to have been removed from them.
  testing::openAndWait(*model, qpath(scratch / "Never.vellumbox"));
  EXPECT_EQ(model->errorTitle(), QStringLiteral("Archive not found"));
  EXPECT_TRUE(model->errorMessage()->startsWith(QStringLiteral("Nothing exists at "))) << model->errorMessage()->toStdString();
  testing::openAndWait(*model, qpath(notes));
  EXPECT_EQ(model->errorTitle(), QStringLiteral("Not a Vellumbox archive"));
  EXPECT_EQ(storedRecents(preferences), std::vector<std::string>{office.string()});
  EXPECT_FALSE(model->archive());
  EXPECT_EQ(OpenArchives::shared().claimant(qpath(notes)), nullptr);
}

// A lost catalog is refused at opening rather than shown as an empty archive; the alert's
// repair rebuilds it from the pack files as the window's activity and opens the archive.
TEST_F(AppModelOpening, AnArchiveWhoseCatalogIsLostIsRebuiltAndOpened) {
  const auto folder = scratch / "Office.vellumbox";
  {
    auto archive = archivetest::createArchive(folder);
    const std::int64_t inbox = archivetest::makeFolder(*archive);
    for (const char* subject : {"Invoice", "Contract"})
      archive->ingest(archivetest::source(archivetest::plainMessage(subject)), inbox);
    archive->close();
  }
  for (const char* suffix : {"", "-wal", "-shm"})
    std::filesystem::remove(folder / (std::string("catalog.sqlite") + suffix));
  const QString canonical = canonicalArchivePath(qpath(folder));

  auto model = makeModel();
  testing::openAndWait(*model, qpath(folder));
  EXPECT_FALSE(model->archive());
  EXPECT_EQ(model->errorTitle(), QStringLiteral("Could not open the archive"));
  ASSERT_EQ(model->rebuildableArchive(), canonical);

  // As the alert's button does: the alert goes, the repair starts.
  const QString repair = *model->rebuildableArchive();
  model->dismissError();
  EXPECT_FALSE(model->rebuildableArchive());
  StatusLines lines(*model);
  model->rebuildAndOpen(repair);
  ASSERT_TRUE(model->activity());
  EXPECT_EQ(model->activity()->title, "Rebuilding the catalog from the pack files");
  ASSERT_TRUE(processEventsUntil([&] { return !model->activity() && model->search().messages().size() == 2; }, 60000))
      << model->errorMessage().value_or(QString()).toStdString();
  EXPECT_FALSE(model->errorMessage());
  EXPECT_EQ(model->archivePath(), canonical);
  EXPECT_FALSE(model->openedReadOnly());
  EXPECT_TRUE(lines.shown(QStringLiteral("Opened Test")));
  const QString summary = QStringLiteral("Rebuilt: 2 messages, 0 attachments and 0 legal holds restored");
  EXPECT_TRUE(processEventsUntil([&] { return model->statusLine() == summary; })) << model->statusLine().toStdString();
  EXPECT_TRUE(model->reader()->catalog().metaValue("rebuilt_at"));
  model->close();
}

// A catalog that is there but damaged, cut to half its length or with its header
// overwritten: the alert names the damage and its repair without SQLite's or SQL text,
// and offers the rebuild, which brings every message back.
TEST_F(AppModelOpening, AnArchiveWhoseCatalogIsDamagedIsOfferedTheRebuild) {
  for (const bool truncated : {true, false}) {
    SCOPED_TRACE(truncated ? "half truncated" : "header overwritten");
    const auto folder = scratch / (truncated ? "Truncated.vellumbox" : "Overwritten.vellumbox");
    {
      auto archive = archivetest::createArchive(folder);
      const std::int64_t inbox = archivetest::makeFolder(*archive);
      for (const char* subject : {"Invoice", "Contract"})
        archive->ingest(archivetest::source(archivetest::plainMessage(subject)), inbox);
      archive->close();
    }
    const auto catalog = folder / "catalog.sqlite";
    if (truncated)
      std::filesystem::resize_file(catalog, std::filesystem::file_size(catalog) / 2);
    else
      fileio::writeFileAtomically(catalog, std::string(100, 'x') + fileio::readFile(catalog).substr(100));
    const QString canonical = canonicalArchivePath(qpath(folder));

    auto model = makeModel();
    testing::openAndWait(*model, qpath(folder));
    EXPECT_FALSE(model->archive());
    EXPECT_EQ(model->errorTitle(), QStringLiteral("Could not open the archive"));
    ASSERT_EQ(model->rebuildableArchive(), canonical);
    const QString alert = model->errorMessage().value_or(QString());
    EXPECT_TRUE(alert.contains(QStringLiteral("is damaged"))) << alert.toStdString();
    for (const char* raw : {"CREATE", "SELECT", "sqlite", "malformed", "not a database"})
      EXPECT_FALSE(alert.contains(QLatin1String(raw), Qt::CaseInsensitive)) << alert.toStdString();

    const QString repair = *model->rebuildableArchive();
    model->dismissError();
    model->rebuildAndOpen(repair);
    ASSERT_TRUE(processEventsUntil([&] { return !model->activity() && model->search().messages().size() == 2; }, 60000))
        << model->errorMessage().value_or(QString()).toStdString();
    model->close();
  }
}

// An archive whose mail is encrypted and whose key store is gone is refused, not opened
// with a new, empty store that new mail would be stored under; no key store is written
// and no rebuild is offered, which could not bring the keys back: the text says to merge
// a backup of the store.
TEST_F(AppModelOpening, AnArchiveWithoutItsKeyStoreIsRefusedAndNothingIsStored) {
  const auto folder = scratch / "Sealed.vellumbox";
  {
    auto archive = archivetest::createArchive(folder, CompressionEffort::fast, true);
    archive->ingest(archivetest::source(archivetest::plainMessage("Invoice")), archivetest::makeFolder(*archive));
    archive->close();
  }
  const auto store = folder / "keys/content-keys.sqlite";
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(store.string() + suffix);

  auto model = makeModel();
  testing::openAndWait(*model, qpath(folder));
  EXPECT_FALSE(model->archive());
  EXPECT_EQ(model->errorTitle(), QStringLiteral("Could not open the archive"));
  EXPECT_FALSE(model->rebuildableArchive());
  const QString alert = model->errorMessage().value_or(QString());
  EXPECT_TRUE(alert.contains(QStringLiteral("Merge a backup of this archive’s key store"))) << alert.toStdString();
  EXPECT_FALSE(std::filesystem::exists(store));
}

// The archive's own store without the newest message's key opens, and the window says so;
// merging a backup of the store from the window's command (off the main thread, as the
// window's activity) brings the key back: the message reads again and the status says so.
TEST_F(AppModelOpening, AMergedKeyStoreBackupBringsBackTheKeysTheStoreLacks) {
  const auto folder = scratch / "Sealed.vellumbox";
  std::int64_t newest = 0;
  {
    auto archive = archivetest::createArchive(folder, CompressionEffort::fast, true);
    const std::int64_t inbox = archivetest::makeFolder(*archive);
    archive->ingest(archivetest::source(archivetest::plainMessage("Older")), inbox);
    newest = archive->ingest(archivetest::source(archivetest::plainMessage("Invoice")), inbox).id;
    archive->close();
  }
  const auto store = folder / "keys/content-keys.sqlite";
  const auto backup = scratch / "content-keys-backup.sqlite";
  std::filesystem::copy_file(store, backup);
  SQLiteDatabase(store.string(), false, false, "test").run("DELETE FROM content_key WHERE message_id = ?", {newest});

  auto model = makeModel();
  testing::openAndWait(*model, qpath(folder));
  ASSERT_TRUE(model->archive());
  ASSERT_EQ(model->openingNotices().size(), 1);
  EXPECT_TRUE(model->openingNotices().front().contains(QStringLiteral("Merge Key Store Backup"))) << model->openingNotices().front().toStdString();

  model->mergeKeyStoreBackup(qpath(backup));
  ASSERT_TRUE(processEventsUntil([&] { return !model->activity(); }, 60000));
  EXPECT_FALSE(model->errorMessage()) << model->errorMessage().value_or(QString()).toStdString();
  EXPECT_EQ(model->statusLine(), QStringLiteral("Key store backup merged: 1 key added, none replaced; 1 message can be read again"));
  EXPECT_EQ(model->archive()->rawMessage(newest), archivetest::plainMessage("Invoice"));
  model->close();
}

// What a crash interrupted and the opening settled reaches the person.
TEST_F(AppModelOpening, TellsOfAnInterruptedMergeTheOpeningRecorded) {
  const auto folder = makeArchive("Office");
  SQLiteDatabase((folder / "catalog.sqlite").string(), false, false, "test")
      .run(R"(INSERT INTO meta(key, value) VALUES ('running_merge', '{"source": "/old", "name": "Old Mail"}'))");
  auto model = makeModel();
  testing::openAndWait(*model, qpath(folder));
  ASSERT_TRUE(model->archive());
  ASSERT_EQ(model->openingNotices().size(), 1);
  EXPECT_TRUE(model->openingNotices().front().startsWith(
      QStringLiteral("A merge of the archive “Old Mail” was interrupted. It had carried over the messages committed")))
      << model->openingNotices().front().toStdString();
  model->close();
}

// A search index in an older layout, or one whose rebuild did not finish, is named on
// every opening, read-only too; a read-only window refuses the rebuild with its alert.
TEST_F(AppModelOpening, SaysWhenTheSearchIndexNeedsARebuild) {
  struct Case {
    const char* name;
    const char* change;
    bool readOnly;
    QString says;
  };
  const char* emptied = "INSERT INTO message_fts(message_fts) VALUES('delete-all');"
                        "DELETE FROM meta WHERE key = 'search_index_format'";
  const Case cases[] = {
      {"Outdated", "DELETE FROM meta WHERE key = 'search_index_format'", false,
       QStringLiteral("searches may miss messages that hold a word in another spelling")},
      {"Outdated read-only", "DELETE FROM meta WHERE key = 'search_index_format'", true,
       QStringLiteral("Open the archive for writing and choose Archive ▸ Rebuild Search Index")},
      {"Partial", "INSERT INTO meta(key, value) VALUES('search_index_partial', '1')", false,
       QStringLiteral("A rebuild of this archive's search index did not finish")},
      {"Partial read-only", "INSERT INTO meta(key, value) VALUES('search_index_partial', '1')", true,
       QStringLiteral("Open the archive for writing and choose Archive ▸ Rebuild Search Index")},
      // Every search by words would find nothing: it lacks messages, whatever its layout.
      {"Emptied by an earlier version", emptied, false,
       QStringLiteral("the index lacks messages, and searches find only those indexed so far")},
      {"Emptied by an earlier version, read-only", emptied, true,
       QStringLiteral("the index lacks messages, and searches find only those indexed so far")},
  };
  auto model = makeModel();
  for (const Case& c : cases) {
    const auto folder = makeArchive(c.name);
    {
      MailArchive archive(folder, false);
      archive.ingest(archivetest::source(archivetest::plainMessage("Invoice")), archivetest::makeFolder(archive));
    }
    SQLiteDatabase((folder / "catalog.sqlite").string(), false, false, "test").execute(c.change);
    if (c.readOnly) markWrittenByNewerVersion(folder);
    testing::openAndWait(*model, qpath(folder));
    ASSERT_TRUE(model->archive()) << c.name;
    EXPECT_EQ(model->openedReadOnly(), c.readOnly) << c.name;
    ASSERT_EQ(model->openingNotices().size(), 1) << c.name;
    const QString notice = model->openingNotices().front();
    EXPECT_TRUE(notice.contains(c.says)) << notice.toStdString();
    EXPECT_EQ(notice.contains(QStringLiteral("Choose Archive ▸ Rebuild Search Index")), !c.readOnly) << c.name;
    if (c.readOnly) {
      // Nothing is run, and nothing claims a rebuild: the alert says why.
      const QString before = model->statusLine();
      model->compliance().rebuildSearchIndex();
      EXPECT_FALSE(model->activity()) << c.name;
      EXPECT_EQ(model->statusLine(), before) << c.name;
      EXPECT_EQ(model->errorMessage(), std::optional<QString>(model->readOnlyExplanation())) << c.name;
      model->dismissError();
    }
    model->close();
  }
}

TEST_F(AppModelOpening, FillsTheSidebarAndKeepsTheSelectedAccountWhileItExists) {
  const auto office = makeArchive("Office");
  {
    MailArchive archive(office, false);
    for (const char* user : {"anna", "bob"})
      archive.upsertFolder(archive.upsertAccount(user, "imap", "imap.example.org", user, std::nullopt), "INBOX", "/");
    archive.close();
  }
  auto model = makeModel();
  testing::openAndWait(*model, qpath(office));
  drain(*model);
  ASSERT_EQ(model->accounts().accounts().size(), 2u);
  EXPECT_EQ(model->organisation().folders().size(), 2u);
  EXPECT_EQ(model->accounts().selectedAccountID(), model->accounts().accounts().front().id);
  model->accounts().setSelectedAccountID(model->accounts().accounts().back().id);
  model->refreshAll();
  drain(*model);
  EXPECT_EQ(model->accounts().selectedAccountID(), model->accounts().accounts().back().id);
  model->accounts().setSelectedAccountID(9999);
  model->refreshAll();
  drain(*model);
  EXPECT_EQ(model->accounts().selectedAccountID(), model->accounts().accounts().front().id);
}

TEST_F(AppModelOpening, RecentArchivesKeepTenNewestFirstAndSkipVanishedOnes) {
  std::vector<std::filesystem::path> folders;
  for (int i = 0; i < 12; ++i) folders.push_back(makeArchive("A" + std::to_string(i)));
  auto model = makeModel();
  for (const auto& folder : folders) testing::openAndWait(*model, qpath(folder));
  testing::openAndWait(*model, qpath(folders[5]));
  std::vector<std::string> stored = storedRecents(preferences);
  ASSERT_EQ(stored.size(), 10u);
  EXPECT_EQ(stored[0], folders[5].string());
  EXPECT_EQ(stored[1], folders[11].string());
  EXPECT_EQ(std::count(stored.begin(), stored.end(), folders[5].string()), 1);

  model->close();
  removeScratchTree(folders[5]);
  const std::vector<QString> recent = AppModel::recentArchives(preferences);
  EXPECT_EQ(recent.size(), 9u);
  EXPECT_EQ(recent.front(), qpath(folders[11]));

  // The most recent is skipped, not replaced by the next, while another window has it.
  auto other = makeModel();
  testing::openAndWait(*other, qpath(folders[11]));
  model->reopenMostRecentArchive();
  EXPECT_FALSE(model->archive());
  other->close();
  model->reopenMostRecentArchive();
  ASSERT_TRUE(waitForOpening(*model));
  EXPECT_EQ(model->archiveName(), QStringLiteral("A11"));
}

TEST(RecentArchiveTitles, AreTheFolderNameWithoutItsExtensionEvenWhenTwoShareIt) {
  const std::pair<QString, QString> cases[] = {{QStringLiteral("/srv/a/Q3 Mail.vellumbox"), QStringLiteral("Q3 Mail")},
                                               {QStringLiteral("/srv/b/Q3 Mail.vellumbox"), QStringLiteral("Q3 Mail")},
                                               {QStringLiteral("/srv/b/Q3.2026 Mail.vellumbox"), QStringLiteral("Q3.2026 Mail")},
                                               {QStringLiteral("/srv/b/Other"), QStringLiteral("Other")}};
  for (const auto& [path, title] : cases) EXPECT_EQ(AppModel::recentArchiveTitle(path), title) << path.toStdString();
}

TEST_F(AppModelOpening, OpensReadOnlyWhatAnotherProcessWritesOrANewerVersionWrote) {
  const auto office = makeArchive("Office");
  QProcess holder;
  startChild(holder, holdArchiveMode, {qpath(office)});
  ASSERT_TRUE(holder.waitForReadyRead(60000));
  auto model = makeModel();
  testing::openAndWait(*model, qpath(office));
  ASSERT_TRUE(model->archive());
  EXPECT_TRUE(model->openedReadOnly());
  ASSERT_TRUE(model->lockNotice());
  EXPECT_TRUE(model->lockNotice()->contains(QStringLiteral("process %1").arg(holder.processId())));
  EXPECT_EQ(model->statusLine(), QStringLiteral("Opened Office read-only — it is open for writing elsewhere"));
  EXPECT_TRUE(model->readOnlyExplanation().startsWith(QStringLiteral("Open for writing in ")));
  // That copy stays the window's own: a further view opens one of its own, and once the
  // process and the window have let go, the next window opens the archive for writing
  // though the further view is still open.
  auto view = makeModel();
  view->setWantsAdditionalView(true);
  testing::openAndWait(*view, qpath(office));
  EXPECT_TRUE(view->openedReadOnly());
  EXPECT_NE(view->archive(), model->archive());
  EXPECT_EQ(OpenArchives::shared().windowCount(qpath(office)), 0);
  model->close();
  holder.closeWriteChannel();
  ASSERT_TRUE(holder.waitForFinished(60000));
  auto next = makeModel();
  testing::openAndWait(*next, qpath(office));
  EXPECT_FALSE(next->openedReadOnly());
  EXPECT_EQ(next->statusLine(), QStringLiteral("Opened Office"));
  next->close();
  view->close();

  const auto newer = makeArchive("Newer");
  markWrittenByNewerVersion(newer);
  testing::openAndWait(*model, qpath(newer));
  EXPECT_TRUE(model->openedReadOnly());
  EXPECT_FALSE(model->lockNotice());
  EXPECT_EQ(model->statusLine(), QStringLiteral("Opened Newer read-only — a newer version of Vellumbox wrote it"));
}

// The engine's part of an opening runs on the pool: open() returns at once with the activity
// showing, and the event loop keeps running while the opening waits for a lock.
TEST_F(AppModelOpening, TheWindowKeepsRunningWhileAnArchiveOpens) {
  const auto office = makeArchive("Office");
  QProcess holder;
  startChild(holder, holdArchiveMode, {qpath(office)});
  ASSERT_TRUE(holder.waitForReadyRead(10000));
  auto model = makeModel();
  int ticksWhileOpening = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ticksWhileOpening += model->isOpening() ? 1 : 0; });
  ticker.start(10);
  model->open(qpath(office));
  EXPECT_TRUE(model->isOpening());
  EXPECT_FALSE(model->archive());
  ASSERT_TRUE(model->activity());
  EXPECT_EQ(model->activity()->title, "Opening Office");
  ASSERT_TRUE(waitForOpening(*model));
  // Our own process holds the lock: the opening waits for it a while, then reads.
  EXPECT_TRUE(model->openedReadOnly());
  EXPECT_GE(ticksWhileOpening, 2);
  EXPECT_FALSE(model->activity());
  model->close();
  holder.closeWriteChannel();
  ASSERT_TRUE(holder.waitForFinished(10000));
}

// An opening that a newer request, closing the window, Cancel or the window's end overtook
// hands back an archive nobody wants: it is closed, and its claim and lock are free.
TEST_F(AppModelOpening, ALateOpeningIsDroppedAndItsArchiveClosed) {
  const auto office = makeArchive("Office");
  const auto home = makeArchive("Home");
  const auto openForWriting = [](const std::filesystem::path& folder) { MailArchive(folder, false).close(); };

  auto model = makeModel();
  model->open(qpath(office));
  model->open(qpath(home));
  ASSERT_TRUE(waitForOpening(*model));
  ASSERT_TRUE(drain(*model));
  EXPECT_EQ(model->archiveName(), QStringLiteral("Home"));
  EXPECT_EQ(OpenArchives::shared().claimant(qpath(office)), nullptr);
  EXPECT_EQ(OpenArchives::shared().windowCount(qpath(office)), 0);
  EXPECT_NO_THROW(openForWriting(office));

  // Back to the archive it shows while another opens: the other is dropped.
  model->open(qpath(office));
  model->open(qpath(home));
  ASSERT_TRUE(drain(*model));
  EXPECT_EQ(model->archiveName(), QStringLiteral("Home"));
  EXPECT_EQ(OpenArchives::shared().claimant(qpath(office)), nullptr);
  EXPECT_NO_THROW(openForWriting(office));
  model->close();

  using Overtake = std::function<void(std::unique_ptr<AppModel>&)>;
  for (const Overtake& overtake : {Overtake([](auto& window) { window->close(); }),
                                   Overtake([](auto& window) { window->cancelActivity(); }),
                                   Overtake([](auto& window) { window.reset(); })}) {
    auto window = makeModel();
    StatusLines lines(*window);
    window->open(qpath(office));
    EXPECT_EQ(OpenArchives::shared().claimant(qpath(office)), window.get());
    overtake(window);
    if (window) {
      ASSERT_TRUE(drain(*window));
      EXPECT_FALSE(window->isOpening());
      EXPECT_FALSE(window->archive());
      EXPECT_FALSE(window->errorMessage());
      EXPECT_TRUE(lines.all().isEmpty()) << lines.all().join(u'|').toStdString();
    } else {
      // A window that is gone does not wait for its opening: that ends on its own and lets
      // go of the archive then.
      ASSERT_TRUE(processEventsUntil([] { return backgroundWorkOutstanding() == 0; }));
    }
    EXPECT_EQ(OpenArchives::shared().claimant(qpath(office)), nullptr);
    EXPECT_EQ(OpenArchives::shared().windowCount(qpath(office)), 0);
    EXPECT_NO_THROW(openForWriting(office));
  }
}

TEST_F(AppModelCreating, CreatesWithThePolicyOfTheChosenRegimesAndClaimsTheArchive) {
  struct Case {
    std::set<ComplianceRegime> regimes;
    bool cryptoShredding;
    bool worm;
  };
  for (const Case& c : {Case{{ComplianceRegime::euGDPR}, true, false},
                        Case{{ComplianceRegime::swissGeBueV}, false, true},
                        Case{{}, false, false}}) {
    auto model = makeModel();
    const auto folder = scratch / ("New" + std::to_string(c.regimes.size()) +
                                   (c.cryptoShredding ? "g" : "") + ".vellumbox");
    model->setup().createArchive(qpath(folder), QStringLiteral("New"), c.regimes, CompressionEffort::fast);
    ASSERT_TRUE(waitForOpening(*model));
    ASSERT_TRUE(model->archive()) << model->errorMessage().value_or(QString()).toStdString();
    const RetentionPolicy& policy = model->archive()->manifest().policy;
    EXPECT_EQ(policy.regimes, c.regimes);
    EXPECT_EQ(policy.cryptoShreddingEnabled, c.cryptoShredding);
    EXPECT_EQ(policy.wormEnforcement, c.worm);
    EXPECT_EQ(model->statusLine(), QStringLiteral("Created New — 10 year retention, never deletes anything"));
    EXPECT_EQ(OpenArchives::shared().claimant(qpath(folder)), model.get());
    EXPECT_EQ(storedRecents(preferences).front(), canonicalArchivePath(qpath(folder)).toStdString());
  }

  auto model = makeModel();
  const auto office = makeArchive("Office");
  testing::openAndWait(*model, qpath(office));
  model->setup().createArchive(qpath(office), QStringLiteral("Again"), {}, CompressionEffort::fast);
  ASSERT_TRUE(waitForOpening(*model));
  EXPECT_EQ(model->errorTitle(), QStringLiteral("There is already something there"));
  EXPECT_TRUE(model->errorMessage()->contains(QStringLiteral("Office.vellumbox is in use")));
  EXPECT_EQ(model->archiveName(), QStringLiteral("Office"));
}

}  // namespace
}  // namespace vb::testing

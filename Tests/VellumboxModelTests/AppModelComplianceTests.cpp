// The window's compliance commands on real archives: controls and repairs as activities,
// erasure and holds with the archive's refusals, the audit log's filters, retention,
// saving and printing, each with the journal entry the archive writes.
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <future>
#include <mutex>
#include <thread>

#include "VellumboxApp/Model/AccountDraft.h"
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/ExportModel.h"
#include "VellumboxApp/Model/InterfaceLanguage.h"
#include "VellumboxApp/Model/MessageDetail.h"
#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "ArchiveStore/Compliance/PrintableReport.h"
#include "ArchiveStore/Export/WebPagePDF.h"
#include "ArchiveStore/Search/ArchiveSearch.h"
#include "ArchiveStore/Search/UUID.h"
#include "ArchiveStoreTests/MailArchiveTestSupport.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/FileIO.h"
#include "Foundation/TestPoint.h"
#include "Support/PopplerTools.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Support/AppLanguage.h"
#include "VellumboxApp/Support/DragFileNames.h"
#include "VellumboxAppTests/ModelDrain.h"
#include "VellumboxModelTests/ModelTestSupport.h"

namespace vb::testing {
namespace {

using archivetest::journalActions;
using archivetest::MessageList;
using archivetest::makeFolder;
using archivetest::plainMessage;
using archivetest::source;

QString readAll(const std::filesystem::path& path) {
  QFile file(qpath(path));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString pdfWords(const std::filesystem::path& path) { return QString::fromStdString(pdfText(path)); }

class AppModelCompliance : public ModelTest {
 protected:
  // An archive with crypto-shredding on and the messages "Invoice", "invoice" and
  // "Contract", opened in a fresh window model.
  void SetUp() override {
    folder = scratch / "Office.vellumbox";
    {
      auto archive = archivetest::createArchive(folder, CompressionEffort::balanced, true);
      const std::int64_t inbox = makeFolder(*archive);
      for (const char* subject : {"Invoice", "invoice", "Contract"})
        ids.push_back(archive->ingest(source(plainMessage(subject)), inbox).id);
      archive->close();
    }
    model = makeModel();
    testing::openAndWait(*model, qpath(folder));
    ASSERT_TRUE(model->archive());
    ASSERT_TRUE(processEventsUntil([&] { return model->search().messages().size() == 3; }));
  }
  void TearDown() override {
    if (model) model->close();
  }
  // Runs a long command to its end; the details its activity showed meanwhile.
  std::vector<std::string> runToEnd(const std::function<void()>& command) {
    std::vector<std::string> details;
    const auto connection = QObject::connect(model.get(), &AppModel::activityChanged, [&] {
      if (model->activity() && !model->activity()->detail.empty()) details.push_back(model->activity()->detail);
    });
    command();
    EXPECT_TRUE(model->activity());
    EXPECT_TRUE(processEventsUntil([&] { return !model->activity(); }, 60000));
    QObject::disconnect(connection);
    return details;
  }
  std::string lastAction() { return journalActions(*model->archive()).back(); }
  // The journal's last entry is `action`, sealed at once.
  void expectSealedAtOnce(const std::string& action) {
    const std::vector<std::string> actions = journalActions(*model->archive());
    ASSERT_GE(actions.size(), 2u);
    EXPECT_EQ(actions[actions.size() - 2], action);
    EXPECT_EQ(actions.back(), "chain.sealed");
  }

  std::filesystem::path folder;
  std::vector<std::int64_t> ids;
  std::unique_ptr<AppModel> model;
};

TEST_F(AppModelCompliance, LongCommandsEndWithTheirStatusAndProgress) {
  struct Case {
    std::function<void(AppModel&)> command;
    QString status;
    std::string progress;  // a detail the activity showed, if any must be seen
  };
  const std::vector<Case> cases = {
      {[](AppModel& m) { m.compliance().rebuildSearchIndex(); }, QStringLiteral("Search index rebuilt over 3 messages"), "3 of 3"},
      {[](AppModel& m) { m.rebuildCatalog(); },
       QStringLiteral("Rebuilt: 3 messages, 0 attachments and 0 legal holds restored"),
       "pack 1 of 1 — 3 messages, 0 attachments"},
      {[](AppModel& m) { m.compliance().reclassify(); }, QStringLiteral("Reclassified: 3 business. Nothing was deleted."),
       "3 of 3"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> details = runToEnd([&] { c.command(*model); });
    EXPECT_FALSE(model->errorMessage()) << model->errorMessage().value_or(QString()).toStdString();
    // The reclassification's follow-up review may already have replaced its status.
    EXPECT_TRUE(model->statusLine() == c.status || model->statusLine().startsWith(QStringLiteral("Reviewed — ")))
        << model->statusLine().toStdString();
    if (!c.progress.empty()) {
      EXPECT_NE(std::find(details.begin(), details.end(), c.progress), details.end());
    }
  }
  EXPECT_EQ(model->search().messages().size(), 3u);
}

// A rebuild moves the old catalog aside: every view of the archive reads the new one from
// then on, and mail stored after it reaches their lists without reopening the archive.
TEST_F(AppModelCompliance, AfterARebuildEveryViewReadsTheNewCatalog) {
  auto other = makeModel();
  other->setWantsAdditionalView(true);
  testing::openAndWait(*other, qpath(folder));
  ASSERT_EQ(other->archive(), model->archive());
  const std::shared_ptr<const ArchiveReader> before = model->reader();
  runToEnd([&] { model->rebuildCatalog(); });
  EXPECT_FALSE(model->errorMessage()) << model->errorMessage().value_or(QString()).toStdString();
  EXPECT_NE(model->reader(), before);
  for (AppModel* view : {model.get(), other.get()}) {
    ASSERT_TRUE(drain(*view));
    EXPECT_TRUE(view->reader()->catalog().metaValue("rebuilt_at"));
  }
  model->archive()->ingest(source(plainMessage("After the rebuild")), makeFolder(*model->archive()));
  for (AppModel* view : {model.get(), other.get()}) {
    view->refreshAll();
    EXPECT_TRUE(processEventsUntil([&] { return view->search().messages().size() == 4; }))
        << view->search().messages().size();
  }
  other->close();
}

// A window destroyed while a long job of it waits or runs goes at once; the job, cancelled,
// changes nothing, and lets go of the archive once it has ended.
TEST_F(AppModelCompliance, AWindowDestroyedDuringALongJobGoesAtOnceAndTheJobChangesNothing) {
  struct Case {
    const char* name;
    std::function<void(AppModel&)> start;
    // Where the job is held while it runs; none: it waits behind the window's pool.
    std::string heldAt;
  };
  const std::vector<Case> cases = {
      {"catalog rebuild waiting", [](AppModel& m) { m.rebuildCatalog(); }, ""},
      {"catalog rebuild running", [](AppModel& m) { m.rebuildCatalog(); }, "rebuild.started"},
      {"search-index rebuild", [](AppModel& m) { m.compliance().rebuildSearchIndex(); }, ""},
      {"control report",
       [this](AppModel& m) {
         m.compliance().writeControlReport(qpath(scratch / "control.pdf"), QStringLiteral("Dora Auditor"), std::nullopt,
                                           std::nullopt);
       },
       ""},
  };
  struct HandlerRemoved {
    ~HandlerRemoved() { testpoint::setHandler({}); }
  } handlerRemoved;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!model) {
      model = makeModel();
      testing::openAndWait(*model, qpath(folder));
      drain(*model);
    }
    const std::size_t entries = journalActions(*model->archive()).size();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto reached = std::make_shared<std::atomic<bool>>(false);
    if (c.heldAt.empty()) {
      model->threadPool().setMaxThreadCount(1);
      model->threadPool().start([released] { released.wait(); });
    } else {
      testpoint::setHandler([point = c.heldAt, released, reached](std::string_view at) {
        if (at != point) return;
        *reached = true;
        released.wait();
      });
    }
    c.start(*model);
    ASSERT_TRUE(model->activity());
    if (!c.heldAt.empty()) ASSERT_TRUE(processEventsUntil([&] { return reached->load(); }));
    QElapsedTimer destroying;
    destroying.start();
    model.reset();
    EXPECT_LT(destroying.elapsed(), 1000);
    release.set_value();

    std::unique_ptr<MailArchive> reopened;
    EXPECT_TRUE(processEventsUntil(
        [&] {
          try {
            reopened = std::make_unique<MailArchive>(folder, false);
          } catch (const ArchiveError&) {
            // Still held by the job that outlived its window.
          }
          return reopened != nullptr;
        },
        20000));
    testpoint::setHandler({});
    if (!reopened) continue;
    EXPECT_FALSE(reopened->catalog().metaValue("rebuilt_at"));
    EXPECT_EQ(reopened->catalog().stats().messages, 3);
    const std::vector<std::string> actions = journalActions(*reopened);
    EXPECT_EQ(std::count(actions.begin() + static_cast<std::ptrdiff_t>(entries), actions.end(), "integrity.verified"), 0);
    // The search index was left as it was.
    EXPECT_EQ(ArchiveSearch(*reopened).search("contract", 50, 0, SearchQuery::Sort::dateAscending).totalMatches, 1);
    reopened->close();
  }
  EXPECT_FALSE(std::filesystem::exists(scratch / "control.pdf"));
}

// Cancel stops a catalog rebuild that waits for a running import to end; the import goes on.
TEST_F(AppModelCompliance, CancelStopsARebuildWaitingForAnImport) {
  struct HandlerRemoved {
    ~HandlerRemoved() { testpoint::setHandler({}); }
  } handlerRemoved;
  std::promise<void> finishing;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> rebuildWaits = false;
  testpoint::setHandler([&](std::string_view point) {
    if (point == "import.finishing") {
      finishing.set_value();
      released.wait();
    } else if (point == "rebuild.waiting-for-imports") {
      rebuildWaits = true;
    }
  });
  const std::shared_ptr<MailArchive> archive = model->archive();
  std::thread importer([archive] {
    archive->ingestAll(MessageList({source(plainMessage("Imported"))}),
                       MailArchive::IngestOptions("Old", "mbox", std::nullopt, std::nullopt, std::nullopt, std::nullopt));
  });
  finishing.get_future().wait();
  model->rebuildCatalog();
  EXPECT_TRUE(processEventsUntil([&] { return rebuildWaits.load(); }));
  model->cancelActivity();
  EXPECT_TRUE(processEventsUntil([&] { return !model->activity(); }, 5000));
  release.set_value();
  importer.join();
  EXPECT_EQ(model->statusLine(), QStringLiteral("Rebuilding the catalog from the pack files was cancelled; nothing was changed"));
  EXPECT_FALSE(model->errorMessage());
  EXPECT_FALSE(model->archive()->catalog().metaValue("rebuilt_at"));
  EXPECT_EQ(model->archive()->catalog().stats().messages, 4);
}

// Writes of the window behind an import batch: each says that it waits and offers Cancel,
// and Cancel gives it up with nothing changed, saying so, then or once the batch ends.
TEST_F(AppModelCompliance, WritesOfTheWindowWaitBehindAnImportAndCancel) {
  drain(*model);
  ASSERT_FALSE(model->accounts().accounts().empty());
  const AccountRow account = model->accounts().accounts().front();
  SmartFolder folder = SmartFolder::makeNew(0, Date::now());
  folder.name = "Invoices";
  folder.filter =
      FilterNode::allOf({FilterCondition{UUID::random(), FilterField::subject, FilterOperator::contains, "Invoice"}});
  LegalHold hold{"case", "Case", "r", "c", Date::now(), std::nullopt, {}};
  hold.criteria.searchTerms = {"Invoice"};
  struct Case {
    QString doing;
    std::function<void()> start;
  };
  const std::vector<Case> cases = {
      {QStringLiteral("Erasing message %1…").arg(ids[0]),
       [&] {
         model->setSelectedMessageIDs({ids[0]});
         model->reading().eraseSelectedMessage(QStringLiteral("Request of the data subject"), QStringLiteral("Anna"));
       }},
      {QStringLiteral("Saving the note…"),
       [&] { model->reading().addNote(ids[1], QStringLiteral("Checked"), model.get(), [] {}); }},
      {QStringLiteral("Saving the account…"),
       [&] {
         AccountDraft draft = AccountDraft::loaded(account);
         draft.label = "Renamed";
         model->accounts().saveAccountDraft(account, draft);
       }},
      {QStringLiteral("Tagging “Case”…"), [&] { model->organisation().applyTag("Case", "blue", {ids[0]}); }},
      {QStringLiteral("Saving the smart folder “Invoices”…"), [&] { model->organisation().saveSmartFolder(folder); }},
      {QStringLiteral("Placing hold \"Case\"…"), [&] { model->compliance().placeHold(hold); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doing.toStdString());
    const std::size_t entries = journalActions(*model->archive()).size();
    HeldWriter importer(model->archive());
    c.start();
    EXPECT_TRUE(processEventsUntil([&] {
      return model->statusLine() == c.doing + QStringLiteral(" — waiting for the running import") &&
             model->activity() && model->activity()->canCancel;
    })) << model->statusLine().toStdString();
    model->cancelActivity();
    EXPECT_TRUE(processEventsUntil(
        [&] { return model->statusLine() == c.doing + QStringLiteral(" — cancelled; nothing was changed"); }))
        << model->statusLine().toStdString();
    EXPECT_FALSE(model->activity());
    importer.release();
    drain(*model);
    EXPECT_FALSE(model->errorMessage()) << model->errorMessage()->toStdString();
    EXPECT_EQ(journalActions(*model->archive()).size(), entries);
  }
  const Catalog& catalog = model->archive()->catalog();
  EXPECT_FALSE(catalog.message(ids[0])->erased);
  EXPECT_TRUE(catalog.notes(ids[1]).empty());
  EXPECT_TRUE(catalog.tags().empty());
  EXPECT_TRUE(catalog.smartFolders().empty());
  EXPECT_TRUE(catalog.holds(false).empty());
}

TEST_F(AppModelCompliance, VerificationStoresItsReportAndReportsADamagedPack) {
  runToEnd([&] { model->compliance().runVerification(false); });
  ASSERT_TRUE(model->compliance().report());
  EXPECT_TRUE(model->compliance().report()->allPassed());
  EXPECT_EQ(model->selection().kind, SidebarSelection::Kind::compliance);
  EXPECT_NE(model->statusLine(), QStringLiteral("Integrity check found problems"));
  EXPECT_EQ(lastAction(), "integrity.verified");

  // A byte changed in the middle of a pack file: the deep check re-reads every message.
  model->close();
  for (const auto& entry : std::filesystem::directory_iterator(folder / "packs")) {
    if (entry.path().extension() != ".pack") continue;
    Bytes bytes = fileio::readFile(entry.path());
    bytes[bytes.size() / 2] ^= 0x5a;
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    fileio::writeFileAtomically(entry.path(), bytes);
  }
  testing::openAndWait(*model, qpath(folder));
  ASSERT_TRUE(model->archive());
  runToEnd([&] { model->compliance().runVerification(true); });
  ASSERT_TRUE(model->compliance().report());
  EXPECT_FALSE(model->compliance().report()->allPassed());
  EXPECT_EQ(model->statusLine(), QStringLiteral("Integrity check found problems"));
  EXPECT_EQ(lastAction(), "integrity.failed");
}

TEST_F(AppModelCompliance, ACancelledVerificationChangesNothing) {
  // The pool is held up until Cancel has been pressed, so the job starts cancelled.
  model->threadPool().setMaxThreadCount(1);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  model->threadPool().start([released] { released.wait(); });
  const std::size_t entries = journalActions(*model->archive()).size();
  model->compliance().runVerification(true);
  model->cancelActivity();
  release.set_value();
  ASSERT_TRUE(processEventsUntil([&] { return !model->activity(); }, 60000));
  EXPECT_EQ(model->statusLine(), QStringLiteral("Deep integrity check was cancelled; nothing was changed"));
  EXPECT_FALSE(model->errorMessage());
  EXPECT_FALSE(model->compliance().report());
  EXPECT_EQ(journalActions(*model->archive()).size(), entries);
}

TEST_F(AppModelCompliance, QuickCommandsSetTheStatusLineAndNothingWithoutArchive) {
  model->compliance().sealNow();
  EXPECT_EQ(model->statusLine(), QStringLiteral("Sealing the chain…"));
  drain(*model);
  EXPECT_TRUE(model->statusLine().startsWith(QStringLiteral("Sealed chain at entry "))) << model->statusLine().toStdString();
  EXPECT_EQ(lastAction(), "chain.sealed");
  model->compliance().adoptKeychainKeys();
  drain(*model);
  EXPECT_EQ(model->statusLine(), QStringLiteral("No keyring keys found for this archive — it already carries its own."));

  model->close();
  const QString before = model->statusLine();
  model->compliance().sealNow();
  model->compliance().rebuildSearchIndex();
  model->compliance().runVerification(false);
  model->compliance().placeHold(LegalHold{});
  model->compliance().reviewErasure(QStringLiteral("anna"));
  model->exports().printMessages({}, true, true);
  EXPECT_EQ(model->statusLine(), before);
  EXPECT_FALSE(model->activity());
  EXPECT_FALSE(model->errorMessage());
}

TEST_F(AppModelCompliance, HoldsAndTagsChangedInOneViewShowInEveryViewOfTheArchive) {
  auto other = makeModel();
  other->setWantsAdditionalView(true);
  testing::openAndWait(*other, qpath(folder));
  ASSERT_EQ(other->session(), model->session());
  int otherTold = 0;
  QObject::connect(&other->compliance(), &ComplianceModel::holdsChanged, [&] { ++otherTold; });

  model->compliance().placeHold(LegalHold{"h", "Hold", "r", "c", Date::now(), std::nullopt, {}});
  drain(*model);
  ASSERT_EQ(other->compliance().holds().size(), 1u);
  EXPECT_GT(otherTold, 0);
  model->compliance().releaseHold(model->compliance().holds().front(), QStringLiteral("Settled"));
  drain(*model);
  ASSERT_EQ(other->compliance().holds().size(), 1u);
  EXPECT_TRUE(other->compliance().holds().front().releasedAt);

  model->organisation().applyTag("Case", "blue", {ids[0]});
  drain(*model);
  ASSERT_EQ(other->organisation().tags().size(), 1u);
  EXPECT_EQ(other->organisation().tags().front().name, "Case");

  // A view that lets go of the archive shows none; the other keeps them.
  other->close();
  EXPECT_TRUE(other->compliance().holds().empty());
  EXPECT_TRUE(other->organisation().tags().empty());
  EXPECT_EQ(model->compliance().holds().size(), 1u);
  EXPECT_EQ(model->organisation().tags().size(), 1u);
}

TEST_F(AppModelCompliance, HoldsKeepMessagesFromErasureUntilReleased) {
  LegalHold hold;
  hold.id = "case-a";
  hold.name = "Case \"A\" %1";
  hold.reason = "Litigation";
  hold.custodian = "Legal";
  hold.createdAt = Date::now();
  hold.criteria.searchTerms = {"Contract"};
  model->compliance().placeHold(hold);
  drain(*model);
  EXPECT_EQ(model->statusLine(), QStringLiteral("Hold \"Case \"A\" %1\" covers 1 message"));
  ASSERT_EQ(model->compliance().holds().size(), 1u);
  expectSealedAtOnce("hold.placed");

  // Blank participants are not searched, and leave no audit entry.
  const std::size_t entries = journalActions(*model->archive()).size();
  model->compliance().reviewErasure(QStringLiteral(" \t "));
  EXPECT_FALSE(model->compliance().erasureReview());
  EXPECT_EQ(journalActions(*model->archive()).size(), entries);

  model->compliance().reviewErasure(QStringLiteral("bob@example.com"));
  ASSERT_TRUE(processEventsUntil([&] { return model->compliance().erasureReview().has_value(); }));
  EXPECT_EQ(model->compliance().erasureReview()->erasableCount, 2);
  EXPECT_EQ(model->compliance().erasureReview()->heldBackCount, 1);

  // The phrase is compared exactly; the review stays for a second try.
  model->compliance().eraseReviewed(QStringLiteral("Dora"), QStringLiteral("Art. 17 request"), QStringLiteral("dispose"));
  drain(*model);
  EXPECT_EQ(model->errorMessage(), QStringLiteral("Type DISPOSE exactly to confirm."));
  EXPECT_TRUE(model->compliance().erasureReview());
  model->dismissError();
  StatusLines shown(*model);
  model->compliance().eraseReviewed(QStringLiteral("Dora"), QStringLiteral("Art. 17 request"), QStringLiteral("DISPOSE"));
  drain(*model);
  EXPECT_FALSE(model->errorMessage());
  // The held message is said beside those erased.
  EXPECT_TRUE(shown.shown(QStringLiteral("Erased 2 messages, 1 kept under legal hold")))
      << shown.all().join(u'|').toStdString();
  EXPECT_EQ(model->statusLine(), QStringLiteral("Erased 2 messages, 1 kept under legal hold"))
      << "not replaced by the reloaded list's count";
  EXPECT_FALSE(model->compliance().erasureReview());
  EXPECT_TRUE(model->archive()->catalog().message(ids[0])->erased);

  // The held message is refused, with the status line left alone (once the lists the
  // erasure reloaded have settled).
  drain(*model);
  model->setSelectedMessageID(ids[2]);
  drain(*model);
  const QString status = model->statusLine();
  model->reading().eraseSelectedMessage(QStringLiteral("Request"), QStringLiteral("Bob"));
  EXPECT_TRUE(processEventsUntil([&] { return model->errorMessage().has_value(); }));
  EXPECT_EQ(model->statusLine(), status);
  EXPECT_FALSE(model->archive()->catalog().message(ids[2])->erased);
  model->dismissError();

  model->compliance().releaseHold(model->compliance().holds()[0], QStringLiteral("Settled"));
  drain(*model);
  EXPECT_EQ(model->statusLine(), QStringLiteral("Released hold \"Case \"A\" %1\""));
  ASSERT_EQ(model->compliance().holds().size(), 1u);
  EXPECT_FALSE(model->compliance().holds()[0].isActive());
  expectSealedAtOnce("hold.released");
  model->reading().eraseSelectedMessage(QStringLiteral("Request"), QStringLiteral("Bob"));
  const QString erased =
      QStringLiteral("Message %1 erased — content key destroyed, pack bytes and audit chain untouched").arg(ids[2]);
  EXPECT_TRUE(processEventsUntil([&] { return model->statusLine() == erased; }));
  EXPECT_FALSE(model->errorMessage());
  EXPECT_TRUE(model->archive()->catalog().message(ids[2])->erased);
}

TEST_F(AppModelCompliance, ANewErasureReviewLeavesNothingOfTheFormerOneToErase) {
  model->compliance().reviewErasure(QStringLiteral("bob@example.com"));
  ASSERT_TRUE(processEventsUntil([&] { return model->compliance().erasureReview().has_value(); }));
  ASSERT_EQ(model->compliance().erasureReview()->erasableCount, 3);

  // Someone else is asked for: until that review is in, the one of bob is gone, and an
  // approval given meanwhile erases nothing.
  model->compliance().reviewErasure(QStringLiteral("nobody@example.org"));
  EXPECT_FALSE(model->compliance().erasureReview());
  EXPECT_TRUE(model->compliance().reviewingErasure());
  model->compliance().eraseReviewed(QStringLiteral("Dora"), QStringLiteral("Art. 17 request"), QStringLiteral("DISPOSE"));
  ASSERT_TRUE(processEventsUntil([&] { return !model->compliance().reviewingErasure(); }));
  drain(*model);
  ASSERT_TRUE(model->compliance().erasureReview());
  EXPECT_EQ(model->compliance().erasureReview()->erasableCount, 0);
  for (const std::int64_t id : ids) EXPECT_FALSE(model->archive()->catalog().message(id)->erased);
}

TEST_F(AppModelCompliance, AnotherArchiveInTheWindowStartsWithoutTheResultsOfTheFormer) {
  ComplianceModel& compliance = model->compliance();
  compliance.reviewRetention(false);
  compliance.findGaps();
  compliance.reviewErasure(QStringLiteral("bob@example.com"));
  ASSERT_TRUE(processEventsUntil([&] {
    return compliance.retentionPreview() && compliance.gapReport() && compliance.erasureReview();
  }));
  runToEnd([&] { compliance.runVerification(false); });
  ASSERT_TRUE(compliance.report());

  const std::filesystem::path other = scratch / "Other.vellumbox";
  archivetest::createArchive(other, CompressionEffort::balanced, true)->close();
  // Work for the archive let go of hands nothing back: its busy flags must not stay up.
  compliance.reviewRetention(false);
  compliance.findGaps();
  ASSERT_TRUE(openAndWait(*model, qpath(other)));
  drain(*model);
  EXPECT_FALSE(compliance.report());
  EXPECT_FALSE(compliance.retentionPreview());
  EXPECT_FALSE(compliance.reviewingRetention());
  EXPECT_FALSE(compliance.retentionReviewNote());
  EXPECT_FALSE(compliance.gapReport());
  EXPECT_FALSE(compliance.findingGaps());
  EXPECT_FALSE(compliance.erasureReview());
  EXPECT_FALSE(compliance.reviewingErasure());

  // Approving a disposal now acts on no review of the former archive.
  compliance.disposeReviewed(QStringLiteral("Dora"), QStringLiteral("Expired"), QStringLiteral("DISPOSE"));
  drain(*model);
  EXPECT_FALSE(model->errorMessage());
}

TEST_F(AppModelCompliance, ARetentionReviewIsJournalledOnlyWhenAPersonAsks) {
  const std::size_t entries = journalActions(*model->archive()).size();
  const QString status = model->statusLine();
  model->compliance().reviewRetention(true);
  ASSERT_TRUE(processEventsUntil([&] { return model->compliance().retentionPreview().has_value(); }));
  EXPECT_EQ(model->statusLine(), status);
  EXPECT_FALSE(model->compliance().retentionReviewNote());
  EXPECT_EQ(journalActions(*model->archive()).size(), entries);

  model->compliance().reviewRetention(false);
  EXPECT_TRUE(model->compliance().reviewingRetention());
  ASSERT_TRUE(processEventsUntil([&] { return !model->compliance().reviewingRetention(); }));
  EXPECT_EQ(model->compliance().retentionReviewNote(), QStringLiteral("Nothing has passed its retention period"));
  EXPECT_EQ(model->statusLine(), QStringLiteral("Reviewed — Nothing has passed its retention period"));
  EXPECT_EQ(lastAction(), "retention.applied");

  // A report-only policy refuses any disposal.
  model->compliance().disposeReviewed(QStringLiteral("Dora"), QStringLiteral("Expired"), QStringLiteral("DISPOSE"));
  drain(*model);
  EXPECT_TRUE(model->errorMessage());
  model->dismissError();

  RetentionPolicy policy = model->archive()->manifest().policy;
  policy.disposalPolicy = DisposalPolicy::manualApproval;
  StatusLines shown(*model);
  model->compliance().updatePolicy(policy, QStringLiteral("Allow reviewed disposal"));
  drain(*model);
  EXPECT_TRUE(shown.shown(QStringLiteral("Retention policy updated — Allow manual disposal after review")));
  EXPECT_EQ(model->archive()->manifest().policy.disposalPolicy, DisposalPolicy::manualApproval);
  EXPECT_FALSE(model->activity());  // the keep-until dates did not move

  model->compliance().recordOrganisationalFacts(std::nullopt, std::nullopt);
  const std::size_t beforeFacts = journalActions(*model->archive()).size();
  model->compliance().recordOrganisationalFacts(QString(), std::nullopt);
  drain(*model);
  EXPECT_FALSE(model->errorMessage());
  EXPECT_EQ(journalActions(*model->archive()).size(), beforeFacts + 1);
  EXPECT_EQ(lastAction(), "policy.changed");
}

TEST_F(AppModelCompliance, AShorterPeriodMovesKeepUntilDatesAndOpensApprovedDisposal) {
  LegalHold hold{"case-b", "Case B", "Litigation", "Legal", Date::now(), std::nullopt, {}};
  hold.criteria.searchTerms = {"Contract"};
  model->compliance().placeHold(hold);
  drain(*model);

  RetentionPolicy policy = model->archive()->manifest().policy;
  policy.disposalPolicy = DisposalPolicy::manualApproval;
  // Without a regime's minimum, a one-year period has long passed for mail of 2023.
  policy.regimes.clear();
  policy.defaultClass.years = 1;
  for (RetentionClass& retentionClass : policy.classes) retentionClass.years = 1;
  ASSERT_TRUE(policy.movesRetentionDates(model->archive()->manifest().policy));
  // The job may start and end between two polls on a fast machine: the signals keep every step.
  std::vector<std::string> titles;
  std::vector<std::string> details;
  const auto connection = QObject::connect(model.get(), &AppModel::activityChanged, [&] {
    if (!model->activity()) return;
    if (titles.empty() || titles.back() != model->activity()->title) titles.push_back(model->activity()->title);
    if (!model->activity()->detail.empty()) details.push_back(model->activity()->detail);
  });
  StatusLines recomputed(*model);
  const QString movedLine = QStringLiteral("Keep-until dates worked out again: 3 moved. Nothing was deleted.");
  model->compliance().updatePolicy(policy, QStringLiteral("Shorter periods"));
  ASSERT_TRUE(processEventsUntil([&] { return recomputed.shown(movedLine) || model->errorMessage(); }, 60000));
  EXPECT_FALSE(model->errorMessage()) << model->errorMessage().value_or(QString()).toStdString();
  ASSERT_TRUE(processEventsUntil([&] { return !model->activity(); }, 60000));
  QObject::disconnect(connection);
  EXPECT_EQ(titles, std::vector<std::string>{"Working out keep-until dates"});
  EXPECT_EQ(details, std::vector<std::string>{"3 of 3"});  // the last report always shows
  drain(*model);  // the reload that ends the job

  StatusLines reviewed(*model);
  model->compliance().reviewRetention(false);
  ASSERT_TRUE(processEventsUntil([&] { return !model->compliance().reviewingRetention(); }));
  EXPECT_TRUE(reviewed.shown(QStringLiteral("Reviewed — 2 past their period, 1 held back by a legal hold")))
      << reviewed.all().join(QLatin1Char('\n')).toStdString();
  StatusLines disposal(*model);
  model->compliance().disposeReviewed(QStringLiteral("Dora"), QStringLiteral("Period over"), QStringLiteral("DISPOSE"));
  ASSERT_TRUE(processEventsUntil([&] { return disposal.shown(QStringLiteral("Disposed of 2 messages")) || model->errorMessage(); }));
  EXPECT_FALSE(model->errorMessage()) << model->errorMessage().value_or(QString()).toStdString();
  EXPECT_TRUE(model->archive()->catalog().message(ids[0])->erased);
  EXPECT_FALSE(model->archive()->catalog().message(ids[2])->erased);
  // The review that follows a disposal, once the list is reloaded, replaces its status.
  EXPECT_TRUE(processEventsUntil(
      [&] { return model->statusLine() == QStringLiteral("Reviewed — Nothing has passed its retention period"); }))
      << model->statusLine().toStdString();
  drain(*model);
  EXPECT_EQ(model->statusLine(), QStringLiteral("Reviewed — Nothing has passed its retention period"));

  // Only every 500th report of a recomputation, and its last, reaches the window.
  std::vector<std::int64_t> shown;
  for (std::int64_t done = 1; done <= 1234; ++done)
    if (ComplianceModel::recomputeReportShown(done, 1234)) shown.push_back(done);
  EXPECT_EQ(shown, (std::vector<std::int64_t>{500, 1000, 1234}));
}

TEST_F(AppModelCompliance, AReadOnlyArchiveRefusesWhatWouldWrite) {
  model->close();
  markWrittenByNewerVersion(folder);
  testing::openAndWait(*model, qpath(folder));
  ASSERT_TRUE(model->archive());
  ASSERT_TRUE(model->openedReadOnly());
  // The list the opening loads finishes first: its status line is not a refusal's.
  drain(*model);
  const QString status = model->statusLine();
  const std::size_t entries = journalActions(*model->archive()).size();
  // Erasing is offered as in a writable archive; the archive itself refuses it.
  model->setSelectedMessageIDs({ids[0]});
  ASSERT_TRUE(processEventsUntil([&] {
    const auto detail = model->reading().detail();
    return detail && detail->row.id == ids[0];
  }));
  EXPECT_TRUE(model->reading().shownMessageErasable());
  struct Write {
    const char* name;
    std::function<void()> run;
    // What the alert says, where the test pins it.
    QString says;
  };
  const std::vector<Write> writes = {
      {"seal", [&] { model->compliance().sealNow(); }, {}},
      {"hold", [&] { model->compliance().placeHold(LegalHold{"h", "Hold", "r", "c", Date::now(), std::nullopt, {}}); }, {}},
      {"erase",
       [&] { model->reading().eraseSelectedMessage(QStringLiteral("Request"), QStringLiteral("Bob")); },
       QStringLiteral("The archive is open read-only")},
      {"policy", [&] { model->compliance().updatePolicy(model->archive()->manifest().policy, QStringLiteral("Again")); }, {}},
      {"search index", [&] { model->compliance().rebuildSearchIndex(); }, model->readOnlyExplanation()},
  };
  for (const Write& write : writes) {
    write.run();
    EXPECT_TRUE(processEventsUntil([&] { return model->errorMessage().has_value(); })) << write.name;
    if (!write.says.isEmpty()) EXPECT_EQ(model->errorMessage().value_or(QString()), write.says) << write.name;
    EXPECT_FALSE(model->activity()) << write.name;
    EXPECT_EQ(model->statusLine(), status) << write.name;
    model->dismissError();
  }
  EXPECT_FALSE(model->archive()->catalog().message(ids[0])->erased);
  EXPECT_EQ(journalActions(*model->archive()).size(), entries);
}

// An export from an archive opened read-only journals nothing, and neither its status line
// nor its README claims an entry: both say it was not recorded.
TEST_F(AppModelCompliance, AReadOnlyExportsPapersSayItWasNotRecorded) {
  model->close();
  markWrittenByNewerVersion(folder);
  testing::openAndWait(*model, qpath(folder));
  ASSERT_TRUE(model->openedReadOnly());
  drain(*model);
  const std::size_t entries = journalActions(*model->archive()).size();
  const std::filesystem::path exports = scratch / "read-only exports";
  std::filesystem::create_directories(exports);
  runToEnd([&] {
    model->exports().exportMessages(qpath(exports), ExportFormat::eml, ExportScope::everything, true,
                                    ExportNaming{"{seq}"}, MessageReport::ImageHandling::included, false);
  });
  EXPECT_EQ(journalActions(*model->archive()).size(), entries);
  EXPECT_NE(model->statusLine().indexOf(QStringLiteral("not recorded in the archive's journal: the archive is open read-only")), -1)
      << model->statusLine().toStdString();
  std::vector<std::filesystem::path> made;
  for (const auto& entry : std::filesystem::directory_iterator(exports)) made.push_back(entry.path());
  ASSERT_EQ(made.size(), 1u);
  const std::string readme = readText(made.front() / "README.txt");
  EXPECT_NE(readme.find("This export was NOT recorded in the archive's journal"), std::string::npos) << readme;
  EXPECT_EQ(readme.find("is recorded in the archive's journal"), std::string::npos) << readme;
  EXPECT_EQ(readme.find("as digest_list_sha256"), std::string::npos) << readme;
}

TEST_F(AppModelCompliance, TheAuditLogFollowsItsFilter) {
  model->compliance().sealNow();
  drain(*model);
  struct Case {
    AuditFilter filter;
    QString label;
  };
  const std::vector<Case> cases = {
      {AuditFilter{}, QStringLiteral("Everything")},
      {AuditFilter{AuditActionCategory::integrity}, QStringLiteral("All Integrity")},
      {AuditFilter{AuditAction::messageIngested}, QStringLiteral("Message archived")},
  };
  const std::vector<AuditEntry> all = model->archive()->journal().recent(1000);
  for (const Case& c : cases) {
    model->compliance().setAuditFilter(c.filter);
    model->compliance().loadAuditLog(2);
    EXPECT_TRUE(model->compliance().loadingAuditLog());
    ASSERT_TRUE(processEventsUntil([&] { return !model->compliance().loadingAuditLog(); }));
    EXPECT_EQ(ComplianceModel::auditFilterLabel(c.filter), c.label);
    std::vector<AuditEntry> expected;
    for (const AuditEntry& entry : all)
      if (c.filter.admits(entry.action) && expected.size() < 2) expected.push_back(entry);
    ASSERT_EQ(model->compliance().auditEntries().size(), expected.size()) << c.label.toStdString();
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(model->compliance().auditEntries()[i].seq, expected[i].seq);
  }
}

TEST_F(AppModelCompliance, TheAuditLogSearchFindsLabelsDetailsAndNumbersInAnyCase) {
  model->compliance().sealNow();
  drain(*model);
  const std::vector<AuditEntry> all = model->archive()->journal().recent(1000);
  struct Case {
    QString words;
    std::function<bool(const AuditEntry&)> expected;
  };
  const std::vector<Case> cases = {
      {QStringLiteral("CHAIN SEALED"), [](const AuditEntry& e) { return e.action == AuditAction::chainSealed; }},
      {QStringLiteral("message.ingested"), [](const AuditEntry& e) { return e.action == AuditAction::messageIngested; }},
      {QStringLiteral("#2"), [](const AuditEntry& e) { return std::to_string(e.seq).starts_with("2"); }},
      {QStringLiteral("  "), [](const AuditEntry&) { return true; }},
      {QStringLiteral("no entry says this"), [](const AuditEntry&) { return false; }},
  };
  for (const Case& c : cases) {
    model->compliance().setAuditSearchText(c.words);
    model->compliance().loadAuditLog(500);
    ASSERT_TRUE(processEventsUntil([&] { return !model->compliance().loadingAuditLog(); }));
    std::vector<std::int64_t> expected, shown;
    for (const AuditEntry& entry : all)
      if (c.expected(entry)) expected.push_back(entry.seq);
    for (const AuditEntry& entry : model->compliance().auditEntries()) shown.push_back(entry.seq);
    EXPECT_EQ(shown, expected) << c.words.toStdString();
  }
  // A search narrows the filter, never widens it.
  model->compliance().setAuditSearchText(QStringLiteral("sealed"));
  model->compliance().setAuditFilter(AuditFilter{AuditActionCategory::mail});
  model->compliance().loadAuditLog(500);
  ASSERT_TRUE(processEventsUntil([&] { return !model->compliance().loadingAuditLog(); }));
  EXPECT_TRUE(model->compliance().auditEntries().empty());
}

TEST_F(AppModelCompliance, TheCompletenessCheckFillsItsReport) {
  model->compliance().findGaps();
  EXPECT_TRUE(model->compliance().findingGaps());
  ASSERT_TRUE(processEventsUntil([&] { return !model->compliance().findingGaps(); }));
  ASSERT_TRUE(model->compliance().gapReport());
  EXPECT_EQ(model->compliance().gapReport()->coverage.messages, 3);
}

TEST_F(AppModelCompliance, SavesMessagesUnderUniqueNamesAndCountsWhatFailed) {
  const std::filesystem::path out = scratch / "saved";
  std::filesystem::create_directories(out);
  std::vector<MessageRow> rows;
  for (const std::int64_t id : ids) rows.push_back(*model->archive()->catalog().message(id));

  model->reading().saveMessagesAsEML(rows, qpath(out));
  EXPECT_TRUE(processEventsUntil([&] { return model->statusLine() == QStringLiteral("Saved 3 messages to saved"); }))
      << model->statusLine().toStdString();
  EXPECT_EQ(readAll(out / "Invoice.eml"), QString::fromStdString(plainMessage("Invoice")));
  EXPECT_EQ(readAll(out / "invoice 2.eml"), QString::fromStdString(plainMessage("invoice")));
  EXPECT_TRUE(std::filesystem::exists(out / "Contract.eml"));
  // Subjects that differ only in the case of a letter beyond ASCII are numbered too.
  std::vector<MessageRow> umlauts{rows[0], rows[1]};
  umlauts[0].subject = "\u00c4rger";
  umlauts[1].subject = "\u00e4rger";
  model->reading().saveMessagesAsEML(umlauts, qpath(out / ""));
  EXPECT_TRUE(processEventsUntil([&] { return model->statusLine() == QStringLiteral("Saved 2 messages to saved"); }))
      << model->statusLine().toStdString();
  EXPECT_EQ(readAll(out / "\u00c4rger.eml"), QString::fromStdString(plainMessage("Invoice")));
  EXPECT_EQ(readAll(out / "\u00e4rger 2.eml"), QString::fromStdString(plainMessage("invoice")));
  // One message is the shown one, saved under the name chosen for it.
  model->reading().saveMessagesAsEML({rows[1]}, qpath(out / "one.eml"));
  EXPECT_TRUE(processEventsUntil([&] { return model->statusLine() == QStringLiteral("Saved one.eml"); }));
  EXPECT_EQ(model->selectedMessageID(), ids[1]);
  EXPECT_EQ(readAll(out / "one.eml"), QString::fromStdString(plainMessage("invoice")));

  model->setSelectedMessageID(ids[2]);
  model->reading().saveSelectedMessageAsEML(qpath(out / "chosen.eml"));
  EXPECT_TRUE(processEventsUntil([&] { return model->statusLine() == QStringLiteral("Saved chosen.eml"); }));
  EXPECT_EQ(readAll(out / "chosen.eml"), QString::fromStdString(plainMessage("Contract")));

  // The name proposed for a subject of 80 emoji is written, through its temporary name too;
  // a name that cannot be is refused under a title that says what did not happen.
  std::string emoji;
  for (int i = 0; i < 80; ++i) emoji += "\xF0\x9F\x93\xA6";
  const std::string proposed = emlName(emoji) + ".eml";
  EXPECT_GE(proposed.size(), 250u);
  model->reading().saveSelectedMessageAsEML(qpath(out / proposed));
  EXPECT_TRUE(processEventsUntil([&] { return model->statusLine() == QString::fromStdString("Saved " + proposed); }))
      << model->statusLine().toStdString();
  EXPECT_EQ(readAll(out / proposed), QString::fromStdString(plainMessage("Contract")));
  model->reading().saveSelectedMessageAsEML(qpath(out / (std::string(256, 'x') + ".eml")));
  EXPECT_TRUE(processEventsUntil([&] { return model->errorMessage().has_value(); }));
  EXPECT_EQ(model->errorTitle(), QStringLiteral("The message could not be saved"));
  model->dismissError();

  // An erased message cannot be read back: it counts as failed, the others are saved.
  model->archive()->eraseMessage(ids[0], "Request", "Bob");
  rows[0] = *model->archive()->catalog().message(ids[0]);
  model->reading().saveMessagesAsEML(rows, qpath(out));
  EXPECT_TRUE(processEventsUntil([&] { return model->statusLine() == QStringLiteral("Saved 2 messages, 1 failed"); }))
      << model->statusLine().toStdString();
  EXPECT_FALSE(model->errorMessage());
  // Saved on its own, it says why, rather than doing nothing.
  model->setSelectedMessageID(ids[0]);
  model->reading().saveSelectedMessageAsEML(qpath(out / "erased.eml"));
  EXPECT_TRUE(processEventsUntil([&] { return model->errorMessage().has_value(); }));
  EXPECT_FALSE(std::filesystem::exists(out / "erased.eml"));
  model->dismissError();

  // A context menu acts on the whole selection only from inside it.
  model->setSelectedMessageIDs({ids[0], ids[1]});
  EXPECT_EQ(model->search().contextTargets(rows[1]).size(), 2u);
  EXPECT_EQ(model->search().contextTargets(rows[2]).size(), 1u);
}

TEST_F(AppModelCompliance, PrintsAndSavesReportsOfChosenMessages) {
  for (const char* name : {"report.txt", "report.pdf"}) {
    const std::filesystem::path file = scratch / name;
    model->exports().chooseReportDestination = [&] { return std::optional(qpath(file)); };
    QString revealed;
    model->revealWrittenFile = [&](const QString& path) { revealed = path; };
    runToEnd([&] { model->exports().printMessages({ids[2]}, true, false); });
    EXPECT_FALSE(model->errorMessage()) << model->errorMessage().value_or(QString()).toStdString();
    EXPECT_EQ(revealed, qpath(file));
    // The PDF sets subjects in spaced capitals; its title and count show what it holds.
    const QString text = file.extension() == ".txt" ? readAll(file) : pdfWords(file);
    EXPECT_TRUE(text.contains(file.extension() == ".txt" ? QStringLiteral("Contract") : QStringLiteral("1 message")))
        << name << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Correspondence"))) << name;
    EXPECT_FALSE(text.contains(QStringLiteral("Invoice"))) << name;
    EXPECT_EQ(lastAction(), "message.exported");
  }

  // A cancelled save panel leaves no trace.
  model->exports().chooseReportDestination = [] { return std::optional<QString>(); };
  model->exports().printMessages({ids[0]}, true, false);
  EXPECT_FALSE(model->activity());

  // To the printer: a PDF of the whole list in a private folder, handed to the print dialog.
  model->setSelectedMessageIDs({});
  QString printed;
  model->exports().presentForPrinting = [&](const QString& path, std::optional<int>) { printed = path; };
  runToEnd([&] { model->exports().printMessages({}, true, true); });
  ASSERT_FALSE(printed.isEmpty());
  const QFileInfo file(printed);
  EXPECT_TRUE(file.fileName().startsWith(QStringLiteral("Vellumbox-print-")));
  EXPECT_EQ(QFile::permissions(file.absolutePath()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
  const QString text = pdfWords(printed.toStdString());
  EXPECT_TRUE(text.contains(QStringLiteral("· 3 messages"))) << text.toStdString();

  // Printed pages are drawn by the renderer the PDF export draws with.
  static std::atomic<int> drawn{0};
  struct Counting final : HtmlPdfRenderer {
    void render(const std::string&, Completion done) override {
      ++drawn;
      done(std::nullopt);
    }
    bool drawsOnCurrentThread() const override { return false; }
  };
  static std::vector<std::string> footers;
  ExportModel::pdfRenderer = [](const std::string& footer) {
    footers.push_back(footer);
    return std::unique_ptr<HtmlPdfRenderer>(new Counting);
  };
  runToEnd([&] { model->exports().printMessages({ids[0]}, true, true); });
  // The PDF export's pages carry the same footer: the program, the archive's name and its ID.
  const std::filesystem::path exported = scratch / "pdf export";
  std::filesystem::create_directories(exported);
  QString revealed;
  model->revealWrittenFile = [&](const QString& path) { revealed = path; };
  runToEnd([&] {
    model->exports().exportMessages(qpath(exported), ExportFormat::pdf, ExportScope::everything, false,
                                    ExportNaming{"{seq}"}, MessageReport::ImageHandling::included, false);
  });
  ExportModel::pdfRenderer = nullptr;
  EXPECT_GT(drawn.load(), 0);
  const ArchiveManifest manifest = model->archive()->manifest();
  const std::string footer = "Vellumbox \u00B7 " + manifest.name + " \u00B7 " + manifest.archiveID;
  EXPECT_EQ(footers, (std::vector<std::string>{footer, footer}));
  EXPECT_TRUE(revealed.startsWith(qpath(exported))) << revealed.toStdString();
  model->revealWrittenFile = nullptr;
}

// A message export writes its report words in the language stored when it starts, one
// chosen after the program started included; the system's choice takes the first of the
// preferred languages, whether the interface offers it or not.
TEST_F(AppModelCompliance, AMessageExportSpeaksTheLanguageStoredWhenItStarts) {
  // Keeps the pages it is given and draws none.
  static std::mutex lock;
  static std::vector<std::string> pages;
  struct Keeping final : HtmlPdfRenderer {
    void render(const std::string& html, Completion done) override {
      {
        const std::lock_guard guard(lock);
        pages.push_back(html);
      }
      done(std::nullopt);
    }
    bool drawsOnCurrentThread() const override { return false; }
  };
  ExportModel::pdfRenderer = [](const std::string&) { return std::unique_ptr<HtmlPdfRenderer>(new Keeping); };
  const auto exportedPages = [&] {
    pages.clear();
    runToEnd([&] {
      model->exports().exportMessages(qpath(scratch.path()), ExportFormat::pdf, ExportScope::everything, false,
                                      ExportNaming{"{seq}"}, MessageReport::ImageHandling::included, false);
    });
    const std::lock_guard guard(lock);
    return pages;
  };
  for (const auto& [chosen, language] : {std::pair{AppLanguage::german, ReportLanguage::german},
                                         std::pair{AppLanguage::english, ReportLanguage::english}}) {
    chooseAppLanguage(preferences, chosen);
    const std::vector<std::string> written = exportedPages();
    ASSERT_EQ(written.size(), ids.size());
    const std::string mailbox = MessageReport::words(language).mailbox;
    for (const std::string& page : written) EXPECT_NE(page.find(">" + mailbox + "<"), std::string::npos) << mailbox;
  }
  ExportModel::pdfRenderer = nullptr;

  struct Case {
    AppLanguage chosen;
    QStringList preferred;
    ReportLanguage language;
  };
  const QString portuguese = QStringLiteral("pt_BR"), swissFrench = QStringLiteral("fr-CH"),
                german = QStringLiteral("de");
  for (const Case& c : {Case{AppLanguage::system, {portuguese, german}, ReportLanguage::english},
                        Case{AppLanguage::system, {swissFrench, german}, ReportLanguage::french},
                        Case{AppLanguage::system, {}, ReportLanguage::english},
                        Case{AppLanguage::italian, {german}, ReportLanguage::italian}}) {
    chooseAppLanguage(preferences, c.chosen);
    EXPECT_EQ(messageExportLanguage(preferences, c.preferred), c.language) << c.preferred.join(u',').toStdString();
    // The control report and printed messages follow the system whatever the interface speaks.
    if (c.chosen == AppLanguage::system) EXPECT_EQ(systemReportLanguage(c.preferred), c.language);
  }
}

// A print stops at Cancel while its pages are drawn; one whose window closed meanwhile still
// reaches the print dialog; and the printed file goes as soon as one of its messages is
// erased, in any window.
TEST_F(AppModelCompliance, APrintStopsAtCancelOutlivesItsWindowAndGoesWithItsErasedMessage) {
  // Draws nothing until the test lets it: the page is then set by the engine itself.
  struct Held final : HtmlPdfRenderer {
    static std::mutex& lock() {
      static std::mutex guard;
      return guard;
    }
    static std::vector<Completion>& pages() {
      static std::vector<Completion> waiting;
      return waiting;
    }
    static std::size_t started() {
      const std::lock_guard guard(lock());
      return pages().size();
    }
    static void drawAll() {
      std::vector<Completion> waiting;
      {
        const std::lock_guard guard(lock());
        waiting.swap(pages());
      }
      for (Completion& done : waiting) done(std::nullopt);
    }
    void render(const std::string&, Completion done) override {
      const std::lock_guard guard(lock());
      pages().push_back(std::move(done));
    }
    bool drawsOnCurrentThread() const override { return false; }
  };
  ExportModel::pdfRenderer = [](const std::string&) { return std::unique_ptr<HtmlPdfRenderer>(new Held); };
  QString printed;
  const auto present = [&](const QString& path, std::optional<int>) { printed = path; };

  model->exports().presentForPrinting = present;
  model->exports().printMessages({ids[0]}, true, true);
  ASSERT_TRUE(processEventsUntil([] { return Held::started() == 1; }));
  model->cancelActivity();
  EXPECT_TRUE(processEventsUntil([&] { return !model->activity(); }));
  EXPECT_EQ(model->statusLine(), QStringLiteral("Preparing the document was cancelled; nothing was changed"));
  Held::drawAll();

  auto other = makeModel();
  other->setWantsAdditionalView(true);
  testing::openAndWait(*other, qpath(folder));
  other->exports().presentForPrinting = present;
  other->exports().printMessages({ids[2]}, true, true);
  ASSERT_TRUE(processEventsUntil([] { return Held::started() == 1; }));
  other.reset();
  Held::drawAll();
  ASSERT_TRUE(processEventsUntil([&] { return !printed.isEmpty(); }, 60000));
  EXPECT_TRUE(pdfWords(printed.toStdString()).contains(QStringLiteral("Contract")));
  ExportModel::pdfRenderer = nullptr;

  model->setSelectedMessageID(ids[2]);
  model->reading().eraseSelectedMessage(QStringLiteral("Request"), QStringLiteral("Bob"));
  EXPECT_TRUE(processEventsUntil([&] { return !QFileInfo::exists(printed); }));
}

// An HTML body is drawn as far as a plain one is printed and says so where it stops; the
// print dialog is handed the report's pages, and a print to a file writes the chosen ones
// as a job of the window, or says why it could not.
TEST_F(AppModelCompliance, APrintDrawsAnHtmlBodyAsFarAsAPlainOneAndPrintsToAFileAsAJob) {
  std::string html = "From: a@example.org\r\nSubject: Minutes\r\nMIME-Version: 1.0\r\n"
                     "Content-Type: text/html; charset=utf-8\r\n\r\n<html><body><table><tr><td>";
  for (int line = 0; line < 20000; ++line) html += "word word\r\n";
  html += "</td></tr></table></body></html>\r\n";
  const std::int64_t id = model->archive()->ingest(source(html), makeFolder(*model->archive())).id;
  struct Capturing final : HtmlPdfRenderer {
    explicit Capturing(std::string& drawn) : drawn_(drawn) {}
    void render(const std::string& page, Completion done) override {
      drawn_ += page;
      done(std::nullopt);
    }
    bool drawsOnCurrentThread() const override { return false; }
    std::string& drawn_;
  };
  std::string drawn;
  ExportModel::pdfRenderer = [&](const std::string&) { return std::unique_ptr<HtmlPdfRenderer>(new Capturing(drawn)); };
  QString printed;
  std::optional<int> pages;
  model->exports().presentForPrinting = [&](const QString& path, std::optional<int> count) {
    printed = path;
    pages = count;
  };
  runToEnd([&] { model->exports().printMessages({id, ids[2]}, true, true); });
  ExportModel::pdfRenderer = nullptr;
  const std::string rest = MessageReport::words(systemReportLanguage()).rest;
  EXPECT_NE(drawn.find("word word"), std::string::npos);
  EXPECT_LT(drawn.size(), html.size() / 2);
  EXPECT_NE(drawn.find("</td></tr></table><p>" + rest + "</p>"), std::string::npos);
  ASSERT_FALSE(printed.isEmpty());
  const auto pageCount = [](const std::filesystem::path& path) { return WebPagePDF::pageCount(fileio::readFile(path)); };
  ASSERT_TRUE(pages);
  EXPECT_GE(*pages, 2);
  EXPECT_EQ(pageCount(localPath(printed)), *pages);

  const std::filesystem::path file = scratch / "printed.pdf";
  runToEnd([&] { model->exports().printToFile(printed, {2, 2, 1, true, false}, qpath(file)); });
  EXPECT_FALSE(model->errorMessage());
  EXPECT_EQ(pageCount(file), 1);
  runToEnd([&] { model->exports().printToFile(printed, {}, qpath(scratch / "no such folder" / "printed.pdf")); });
  ASSERT_TRUE(model->errorMessage());
  EXPECT_TRUE(model->errorMessage()->startsWith(QStringLiteral("The printed pages could not be written to ")))
      << model->errorMessage()->toStdString();
  model->dismissError();
}

TEST_F(AppModelCompliance, WritesTheControlReportAndShowsIt) {
  EXPECT_EQ(ComplianceModel::controlReportFileName(Date::fromSecondsSince1970(1741910400)),  // 2025-03-14 00:00 UTC
            QStringLiteral("control-2025-03-14.pdf"));
  const std::filesystem::path file = scratch / "control.pdf";
  QString revealed;
  model->revealWrittenFile = [&](const QString& path) { revealed = path; };
  runToEnd([&] { model->compliance().writeControlReport(qpath(file), QStringLiteral("Dora Auditor"), QStringLiteral("Controller"),
                                           std::nullopt); });
  EXPECT_FALSE(model->errorMessage()) << model->errorMessage().value_or(QString()).toStdString();
  EXPECT_EQ(model->statusLine(), QStringLiteral("Control report written — sign the printed copy"));
  EXPECT_EQ(revealed, qpath(file));
  EXPECT_TRUE(pdfWords(file).contains(QStringLiteral("Dora Auditor")));
  EXPECT_EQ(lastAction(), "integrity.verified");

  // Nobody named: the control is refused and the alert says what could not be done.
  runToEnd([&] { model->compliance().writeControlReport(qpath(scratch / "nobody.pdf"), QStringLiteral("  "), std::nullopt, std::nullopt); });
  EXPECT_TRUE(model->errorMessage());
  EXPECT_EQ(model->errorTitle(), QStringLiteral("The control report could not be written"));
  EXPECT_FALSE(std::filesystem::exists(scratch / "nobody.pdf"));
}

}  // namespace
}  // namespace vb::testing

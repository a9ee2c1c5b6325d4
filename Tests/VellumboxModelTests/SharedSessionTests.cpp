// Two windows on one archive share what they show of it: a change that one of them reads
// or writes shows in the other without reopening, its list and shown message included, an
// erased message leaves both at once, and a reload that read before a change never puts
// the older state back over it.
#include <QFutureWatcherBase>
#include <fstream>
#include <functional>

#include "ArchiveStoreTests/MailArchiveTestSupport.h"
#include "Foundation/StrictBase64.h"
#include "MailFormatsTests/TnefWriter.h"
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/ArchiveSetupModel.h"
#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/ExportModel.h"
#include "VellumboxApp/Model/MessageDetail.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Model/SessionOrganisation.h"
#include "VellumboxModelTests/ModelTestSupport.h"

namespace vb::testing {
namespace {

using archivetest::makeFolder;
using archivetest::plainMessage;
using archivetest::source;

// A message from Outlook whose winmail.dat holds its text and a file.
Bytes outlookMessage() {
  testing::TnefWriter writer;
  writer.message(testing::TnefWriter::attBody, "The figures of the quarter, confidential");
  writer.beginAttachment()
      .attachment(testing::TnefWriter::attAttachTitle, Bytes("figures.txt", 12))
      .attachment(testing::TnefWriter::attAttachData, "revenue 1,000,000");
  return "From: carol@example.org\r\nSubject: Outlook\r\nMIME-Version: 1.0\r\n"
         "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\nBody\r\n"
         "--b\r\nContent-Type: application/ms-tnef\r\nContent-Disposition: attachment; filename=\"winmail.dat\"\r\n"
         "Content-Transfer-Encoding: base64\r\n\r\n" +
         strictbase64::encode(writer.bytes()) + "\r\n--b--\r\n";
}

class SharedSession : public ModelTest {
 protected:
  // Two windows on an archive that erases by destroying keys, of the messages "Invoice",
  // "Invoice reminder", "Contract" and "Outlook", which has a winmail.dat.
  void SetUp() override {
    folder = scratch / "Office.vellumbox";
    {
      auto archive = archivetest::createArchive(folder, CompressionEffort::balanced, true);
      const std::int64_t inbox = makeFolder(*archive);
      for (const char* subject : {"Invoice", "Invoice reminder", "Contract"})
        ids.push_back(archive->ingest(source(plainMessage(subject)), inbox).id);
      ids.push_back(archive->ingest(source(outlookMessage()), inbox).id);
      archive->close();
    }
    first = makeModel();
    second = makeModel();
    second->setWantsAdditionalView(true);
    for (AppModel* view : {first.get(), second.get()}) {
      ASSERT_TRUE(openAndWait(*view, qpath(folder)));
      ASSERT_TRUE(drain(*view));
    }
    ASSERT_EQ(first->session(), second->session());
  }
  void TearDown() override {
    for (AppModel* view : {second.get(), first.get()})
      if (view) view->close();
  }

  static SmartFolder invoices() {
    SmartFolder folder = SmartFolder::makeNew(0, Date::now());
    folder.name = "Invoices";
    folder.filter =
        FilterNode::allOf({FilterCondition{UUID::random(), FilterField::subject, FilterOperator::contains, "Invoice"}});
    return folder;
  }
  // A hold on the two invoices.
  static LegalHold hold() {
    LegalHold hold{"case", "Case", "r", "c", Date::now(), std::nullopt, {}};
    hold.criteria.searchTerms = {"Invoice"};
    return hold;
  }

  // Delivers the hand-backs of `view`'s finished work, and those alone: its reads' and, through
  // the session, its writes'.
  static void deliverHandBacksOf(AppModel& view) {
    view.threadPool().waitForDone();
    QList<QFutureWatcherBase*> watchers = view.findChildren<QFutureWatcherBase*>();
    watchers += view.session()->findChildren<QFutureWatcherBase*>(Qt::FindDirectChildrenOnly);
    for (QFutureWatcherBase* watcher : watchers) QCoreApplication::sendPostedEvents(watcher);
  }
  // An mbox file of `subjects` in the scratch folder.
  std::filesystem::path mboxOf(const std::string& name, const std::vector<const char*>& subjects) {
    const std::filesystem::path mbox = scratch / name;
    std::ofstream out(mbox, std::ios::binary);
    for (const char* subject : subjects)
      out << "From anna@example.org Tue Nov 14 10:00:00 2023\n" << plainMessage(subject, "Hello.\n", "\n") << "\n";
    return mbox;
  }

  std::filesystem::path folder;
  std::vector<std::int64_t> ids;
  std::unique_ptr<AppModel> first;
  std::unique_ptr<AppModel> second;
};

TEST_F(SharedSession, WhatOneWindowReadsShowsInTheOther) {
  struct Case {
    const char* what;
    std::function<void()> change;                   // in the first window
    std::function<bool()> secondShowsIt;
    // Told in the second window: one of these.
    void (OrganisationModel::*organisationSignal)();
    void (AccountsModel::*accountsSignal)();
    void (ComplianceModel::*complianceSignal)();
  };
  std::string smartFolderID;
  // The second window shows its audit log: it follows the journal from then on.
  second->compliance().loadAuditLog(50);
  ASSERT_TRUE(drain(*second));
  const std::size_t entriesBefore = second->compliance().auditEntries().size();

  const std::vector<Case> cases = {
      {"a smart folder saved",
       [&] {
         const SmartFolder folder = invoices();
         smartFolderID = folder.id;
         first->organisation().saveSmartFolder(folder);
       },
       [&] {
         const auto& counts = second->organisation().smartFolderCounts();
         return second->organisation().smartFolders().size() == 1 && counts.contains(smartFolderID) &&
                counts.at(smartFolderID).count == 2;
       },
       &OrganisationModel::smartFoldersChanged, nullptr, nullptr},
      {"an account added",
       [&] {
         first->archive()->upsertAccount("Private", "imap", "imap.example.net", "bob", std::nullopt);
         first->refreshAll();
       },
       [&] {
         const auto& accounts = second->accounts().accounts();
         return std::any_of(accounts.begin(), accounts.end(), [](const AccountRow& row) { return row.name == "Private"; });
       },
       nullptr, &AccountsModel::accountsChanged, nullptr},
      {"a hold placed, and the held-message count",
       [&] { first->compliance().placeHold(hold()); },
       [&] { return second->compliance().holds().size() == 1 && second->organisation().heldMessageCount() == 2; },
       &OrganisationModel::heldMessageCountChanged, nullptr, nullptr},
      // Neither window reads the log: the first one's write alone tells the second.
      {"an audit-log entry",
       [&] { first->organisation().applyTag("Case", "blue", {ids[2]}); },
       [&] {
         const auto& entries = second->compliance().auditEntries();
         return entries.size() > entriesBefore && entries.front().action == AuditAction::tagApplied;
       },
       nullptr, nullptr, &ComplianceModel::auditEntriesChanged},
      {"a message stored, and the totals and timeline",
       [&] {
         first->archive()->ingest(source(plainMessage("Late invoice")), makeFolder(*first->archive()));
         first->refreshAll();
       },
       [&] {
         std::int64_t perYear = 0;
         for (const OrganisationModel::YearCount& year : second->organisation().yearHistogram()) perYear += year.count;
         return second->organisation().stats().messages == 5 && perYear == 5 && second->organisation().diskUsage();
       },
       &OrganisationModel::statsChanged, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int told = 0;
    const auto count = [&told] { ++told; };
    QMetaObject::Connection connection =
        c.organisationSignal ? QObject::connect(&second->organisation(), c.organisationSignal, count)
        : c.accountsSignal   ? QObject::connect(&second->accounts(), c.accountsSignal, count)
                             : QObject::connect(&second->compliance(), c.complianceSignal, count);
    c.change();
    EXPECT_TRUE(settle(first->threadPool(), {[&] { return c.secondShowsIt(); }, false, 5000}));
    EXPECT_GT(told, 0);
    QObject::disconnect(connection);
  }
}

// What the first window writes reaches the second window's list, its shown message and the
// views of that message's files, without the second window asking.
TEST_F(SharedSession, WhatOneWindowWritesShowsInTheOthersListAndPane) {
  const std::int64_t outlook = ids[3];
  const std::filesystem::path mbox = mboxOf("more.mbox", {"Late invoice", "Minutes"});
  second->setSelectedMessageIDs({outlook});
  ASSERT_TRUE(drain(*second));
  ASSERT_TRUE(second->reading().detail());
  ASSERT_EQ(second->reading().detail()->embeddedFiles.size(), 1u);
  std::vector<std::int64_t> notesTold;
  QObject::connect(&second->reading(), &ReadingModel::notesChanged, [&](std::int64_t id) { notesTold.push_back(id); });
  const auto shownTags = [&] {
    std::vector<std::string> names;
    for (const ArchiveTag& tag : second->organisation().tagsForSelection()) names.push_back(tag.name);
    return names;
  };
  const auto listed = [&]() -> const MessageRow* {
    for (const MessageRow& row : second->search().messages())
      if (row.id == outlook) return &row;
    return nullptr;
  };
  const auto shown = [&] { return second->reading().detail() && second->reading().detail()->row.id == outlook; };

  struct Case {
    const char* what;
    std::function<void()> write;  // in the first window
    std::function<bool()> secondShowsIt;
  };
  const std::vector<Case> cases = {
      // The summary, the list and the shown message agree.
      {"an import",
       [&] { first->setup().importSource(qpath(mbox), MailSourceKind::mbox, QStringLiteral("Old mail"), std::nullopt); },
       [&] {
         return second->organisation().stats().messages == static_cast<std::int64_t>(ids.size()) + 2 &&
                second->search().messages().size() == ids.size() + 2 && listed() && shown();
       }},
      {"a tag on the shown message",
       [&] { first->organisation().applyTag("Case", "blue", {outlook}); },
       [&] { return shownTags() == std::vector<std::string>{"Case"} && shown(); }},
      {"a hold over the shown message",
       [&] {
         LegalHold covering = hold();
         covering.criteria.searchTerms = {"Outlook"};
         first->compliance().placeHold(covering);
       },
       [&] { return shown() && second->reading().detail()->onHold && second->organisation().heldMessageCount() == 1; }},
      {"a note beside the shown message",
       [&] { first->reading().addNote(outlook, QStringLiteral("Asked for by counsel"), first.get(), {}); },
       [&] { return notesTold == std::vector<std::int64_t>{outlook} && shown(); }},
      {"the shown message's tag renamed",
       [&] { first->organisation().renameTag(first->organisation().tags().front(), "Matter", "red"); },
       [&] { return shownTags() == std::vector<std::string>{"Matter"}; }},
      {"the shown message's tag deleted",
       [&] { first->organisation().deleteTag(first->organisation().tags().front()); },
       [&] { return shownTags().empty() && second->organisation().tags().empty(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.write();
    EXPECT_TRUE(settle(first->threadPool(), {[&] { return !first->activity() && c.secondShowsIt(); }, false, 10000}));
    // The second window still shows the message it showed.
    EXPECT_EQ(second->selectedMessageID(), std::optional<std::int64_t>(outlook));
  }

  // Erased in the first window: it leaves the second window's pane, list and file views
  // when the first window learns of it, before any reload.
  ASSERT_TRUE(drain(*first));
  first->compliance().releaseHold(first->compliance().holds().front(), QStringLiteral("Closed"));
  ASSERT_TRUE(drain(*first));
  ASSERT_TRUE(drain(*second));
  first->setSelectedMessageIDs({outlook});
  ASSERT_TRUE(drain(*first));
  ASSERT_TRUE(first->reading().shownMessageErasable());
  std::set<std::int64_t> erasedTold;
  QObject::connect(&second->reading(), &ReadingModel::messagesErased,
                   [&](const std::set<std::int64_t>& erased) { erasedTold = erased; });
  first->reading().eraseSelectedMessage(QStringLiteral("Request of the person"), QStringLiteral("Legal"));
  first->threadPool().waitForDone();
  while (erasedTold.empty() && backgroundWorkOutstanding() > 0) {
    QCoreApplication::sendPostedEvents();
    first->threadPool().waitForDone(5);
  }
  EXPECT_EQ(erasedTold, std::set<std::int64_t>{outlook});
  // Let go of, or already shown again as the catalog has it now.
  EXPECT_TRUE(!second->reading().detail() || second->reading().detail()->row.erased);
  EXPECT_FALSE(listed());
  const std::filesystem::path saved = scratch / "figures.txt";
  second->reading().saveHeldFile(outlook, MessageDetail::defaultContainerName + std::string("#0"), qpath(saved));
  EXPECT_FALSE(std::filesystem::exists(saved));
  // Read again, the list no longer has it, and the pane shows another message.
  EXPECT_TRUE(settle(first->threadPool(), {[&] { return !listed() && second->search().messages().size() == ids.size() + 1; },
                                           false, 10000}));
  EXPECT_NE(second->selectedMessageID(), std::optional<std::int64_t>(outlook));
  EXPECT_FALSE(shown());
}

// The window that writes shows its own write as soon as the other window does: a hold it
// places or releases over the message it shows is on that message's pane.
TEST_F(SharedSession, TheWindowThatWritesShowsItsOwnWrite) {
  const std::int64_t outlook = ids[3];
  for (AppModel* view : {first.get(), second.get()}) view->setSelectedMessageIDs({outlook});
  ASSERT_TRUE(drain(*first));
  ASSERT_TRUE(drain(*second));
  const auto held = [](AppModel& view) { return view.reading().detail() && view.reading().detail()->onHold; };
  struct Case {
    const char* what;
    std::function<void()> write;  // in the first window
    bool onHold;
    QString status;
  };
  const std::vector<Case> cases = {
      {"a hold placed",
       [&] {
         LegalHold covering = hold();
         covering.criteria.searchTerms = {"Outlook"};
         first->compliance().placeHold(covering);
       },
       true, QStringLiteral("Hold \"Case\" covers 1 message")},
      {"the hold released",
       [&] { first->compliance().releaseHold(first->compliance().holds().front(), QStringLiteral("Closed")); }, false,
       QStringLiteral("Released hold \"Case\"")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.write();
    EXPECT_TRUE(settle(first->threadPool(), {[&] { return held(*first) == c.onHold && held(*second) == c.onHold; },
                                             false, 10000}));
    EXPECT_EQ(first->reading().shownMessageErasable(), !c.onHold);
    // The write's own status stays: the list read again does not replace it with its count.
    ASSERT_TRUE(drain(*first));
    EXPECT_EQ(first->statusLine(), c.status);
  }
}

// A window keeps the message its user reads, and where its list is, when an import in the
// other window puts more newer messages above it than one page holds.
TEST_F(SharedSession, AnImportElsewhereKeepsTheMessageBeingRead) {
  const std::int64_t contract = ids[2];
  second->setSelectedMessageIDs({contract});
  ASSERT_TRUE(drain(*second));
  const std::filesystem::path mbox = scratch / "newer.mbox";
  {
    std::ofstream out(mbox, std::ios::binary);
    for (int number = 0; number < 300; ++number)
      out << "From anna@example.org Mon Jan 15 10:00:00 2024\nFrom: anna@example.org\nSubject: Newer " << number
          << "\nDate: Mon, 15 Jan 2024 10:00:00 +0100\nMessage-ID: <newer" << number << "@example.org>\n\nHello.\n\n";
  }
  first->setup().importSource(qpath(mbox), MailSourceKind::mbox, QStringLiteral("Newer"), std::nullopt);
  const auto listed = [&] {
    const std::vector<MessageRow>& rows = second->search().messages();
    return std::any_of(rows.begin(), rows.end(), [&](const MessageRow& row) { return row.id == contract; });
  };
  EXPECT_TRUE(settle(first->threadPool(), {[&] {
                                             return !first->activity() && second->organisation().stats().messages ==
                                                                              static_cast<std::int64_t>(ids.size()) + 300;
                                           },
                                           false, 20000}));
  ASSERT_TRUE(drain(*second));
  EXPECT_EQ(second->selectedMessageID(), std::optional<std::int64_t>(contract));
  EXPECT_EQ(second->selectedMessageIDs(), std::set<std::int64_t>{contract});
  EXPECT_TRUE(listed());
  ASSERT_TRUE(second->reading().detail());
  EXPECT_EQ(second->reading().detail()->row.id, contract);
  // Paging goes on after the rows read on to it.
  EXPECT_EQ(second->search().loadedPage(), 1);
}

// Each window reads its pages on a connection of its own: a long search in one never
// holds up the pages of the other.
TEST_F(SharedSession, EachWindowReadsOnAConnectionOfItsOwn) {
  ASSERT_TRUE(first->reader() && second->reader());
  EXPECT_NE(&first->reader()->catalog(), &second->reader()->catalog());
  EXPECT_NE(&first->reader()->catalog(), &first->session()->reader()->catalog());
}

// A read that fails leaves what every window shows as it was and says why, never an empty
// list or a zero.
TEST_F(SharedSession, AFailedReadIsShownAsAnErrorNotAsEmpty) {
  first->organisation().applyTag("Case", "blue", {ids[0]});
  first->compliance().placeHold(hold());
  ASSERT_TRUE(drain(*first));
  ASSERT_TRUE(drain(*second));
  ASSERT_EQ(second->organisation().heldMessageCount(), 2);
  archivetest::changeCatalogFile(folder, [](Catalog& catalog) {
    catalog.db().run("ALTER TABLE tag RENAME TO tag_gone", {});
    catalog.db().run("ALTER TABLE message_hold RENAME TO message_hold_gone", {});
  });
  first->refreshAll();
  ASSERT_TRUE(drain(*first));
  ASSERT_TRUE(drain(*second));
  EXPECT_TRUE(first->errorMessage());
  for (AppModel* view : {first.get(), second.get()}) {
    EXPECT_EQ(view->organisation().tags().size(), 1u);
    EXPECT_EQ(view->organisation().heldMessageCount(), 2);
    EXPECT_EQ(view->organisation().stats().messages, static_cast<std::int64_t>(ids.size()));
  }
}

// The first window deletes the tag or smart folder that the second one shows: the second
// falls back to All Mail and lists every message again.
TEST_F(SharedSession, ASelectionDeletedInTheOtherWindowFallsBackToAllMail) {
  first->organisation().applyTag("Case", "blue", {ids[0]});
  first->organisation().saveSmartFolder(invoices());
  ASSERT_TRUE(drain(*first));
  ASSERT_TRUE(drain(*second));
  ASSERT_EQ(second->organisation().tags().size(), 1u);
  ASSERT_EQ(second->organisation().smartFolders().size(), 1u);
  const ArchiveTag tag = second->organisation().tags().front();
  const SmartFolder smartFolder = second->organisation().smartFolders().front();
  struct Case {
    const char* what;
    SidebarSelection shown;
    std::function<void()> remove;  // in the first window
  };
  const std::vector<Case> cases = {
      {"a tag", SidebarSelection::tag(tag.id), [&] { first->organisation().deleteTag(tag); }},
      {"a smart folder", SidebarSelection::smartFolder(smartFolder.id),
       [&] { first->organisation().deleteSmartFolder(smartFolder); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    second->setSelection(c.shown);
    second->search().reloadMessages();
    ASSERT_TRUE(drain(*second));
    ASSERT_LT(second->search().messages().size(), ids.size());
    c.remove();
    EXPECT_TRUE(settle(first->threadPool(), {[&] {
                         return second->selection() == SidebarSelection{} &&
                                second->search().messages().size() == ids.size();
                       },
                       false, 5000}));
  }
  // A list that lands with the selected tag in it keeps the selection.
  first->organisation().applyTag("Kept", "red", {ids[1]});
  ASSERT_TRUE(drain(*first));
  ASSERT_TRUE(drain(*second));
  const ArchiveTag kept = second->organisation().tags().front();
  second->setSelection(SidebarSelection::tag(kept.id));
  first->organisation().applyTag("Other", "red", {ids[2]});
  ASSERT_TRUE(drain(*first));
  ASSERT_TRUE(drain(*second));
  EXPECT_EQ(second->organisation().tags().size(), 2u);
  EXPECT_EQ(second->selection(), SidebarSelection::tag(kept.id));
}

// The first window's reload reads before the second window's changes and hands back after
// them: what it read is older and must not replace what the changes read.
TEST_F(SharedSession, AReloadThatReadBeforeAChangeNeverReplacesIt) {
  first->refreshAll();
  // The session's reload starts and reads; what it read is not handed back yet.
  QCoreApplication::sendPostedEvents(first->session().get());
  first->session()->threadPool().waitForDone();
  first->threadPool().waitForDone();

  second->compliance().placeHold(hold());
  second->organisation().applyTag("Case", "blue", {ids[0]});
  second->organisation().saveSmartFolder(invoices());
  second->accounts().renameAccount(second->accounts().accounts().front(), QStringLiteral("Renamed"));
  deliverHandBacksOf(*second);
  ASSERT_EQ(first->compliance().holds().size(), 1u);

  ASSERT_TRUE(drain(*first));
  ASSERT_TRUE(drain(*second));
  for (AppModel* view : {first.get(), second.get()}) {
    EXPECT_EQ(view->compliance().holds().size(), 1u);
    EXPECT_EQ(view->organisation().tags().size(), 1u);
    EXPECT_EQ(view->organisation().smartFolders().size(), 1u);
    ASSERT_FALSE(view->accounts().accounts().empty());
    EXPECT_EQ(view->accounts().accounts().front().name, "Renamed");
  }
}

// A write or import of the first window that hands back after the window closed, or let go
// of the archive, still reaches the second window: its list and counts show the change.
TEST_F(SharedSession, WorkThatEndsAfterItsWindowClosedShowsInTheOther) {
  const std::filesystem::path mbox = mboxOf("late.mbox", {"Late invoice", "Minutes", "Agenda"});
  const std::filesystem::path exports = scratch / "Exports";
  std::filesystem::create_directories(exports);
  std::size_t entriesShown = 0;
  struct Case {
    const char* what;
    std::function<void(AppModel&)> start;
    bool destroyWindow;  // else the window lets go of the archive and lives on
    std::function<bool()> secondShowsIt;
  };
  const std::vector<Case> cases = {
      {"a hold placed, the window closed", [&](AppModel& view) { view.compliance().placeHold(hold()); }, true,
       [&] { return second->compliance().holds().size() == 1 && second->organisation().heldMessageCount() == 2; }},
      {"a tag applied, the archive let go of",
       [&](AppModel& view) { view.organisation().applyTag("Late", "red", {ids[2]}); }, false,
       [&] { return second->organisation().tags().size() == 1; }},
      {"an import, the window closed",
       [&](AppModel& view) {
         view.setup().importSource(qpath(mbox), MailSourceKind::mbox, QStringLiteral("Old mail"), std::nullopt);
       },
       true,
       [&] {
         return second->organisation().stats().messages == static_cast<std::int64_t>(ids.size()) + 3 &&
                second->search().messages().size() == ids.size() + 3;
       }},
      // The export journals itself: the other window's audit log on screen shows the entry.
      {"an export, the window closed",
       [&](AppModel& view) {
         second->compliance().loadAuditLog(500);
         ASSERT_TRUE(drain(*second));
         entriesShown = second->compliance().auditEntries().size();
         view.exports().exportMessages(qpath(exports), ExportFormat::mboxrd, ExportScope::everything, false,
                                       ExportNaming{"{seq}"}, MessageReport::ImageHandling::included, false);
       },
       true, [&] { return second->compliance().auditEntries().size() > entriesShown; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<AppModel> leaving = makeModel();
    leaving->setWantsAdditionalView(true);
    ASSERT_TRUE(openAndWait(*leaving, qpath(folder)));
    ASSERT_TRUE(drain(*leaving));
    ASSERT_TRUE(drain(*second));
    c.start(*leaving);
    // The work ends on the pool; its hand-back comes once the window is gone.
    leaving->threadPool().waitForDone();
    if (c.destroyWindow)
      leaving.reset();
    else
      leaving->close();
    EXPECT_TRUE(settle(second->threadPool(), {[&] { return c.secondShowsIt(); }, false, 10000}));
    if (leaving) leaving.reset();
  }
}

// One change that both windows must show is read once for the archive, not once per window.
TEST_F(SharedSession, AChangeIsReloadedOnceForAllWindows) {
  const std::filesystem::path mbox = mboxOf("once.mbox", {"Once"});
  ArchiveSession& session = *first->session();
  const std::uint64_t reloadsBefore = session.reloadsStarted();
  int totalsLanded = 0;
  QObject::connect(&session.organisation(), &SessionOrganisation::totalsChanged, [&] { ++totalsLanded; });
  // The import announces what it changed and reloads its own window: one reload between them.
  first->setup().importSource(qpath(mbox), MailSourceKind::mbox, QStringLiteral("Once"), std::nullopt);
  ASSERT_TRUE(drain(*first));
  ASSERT_TRUE(drain(*second));
  EXPECT_EQ(second->organisation().stats().messages, static_cast<std::int64_t>(ids.size()) + 1);
  EXPECT_EQ(second->search().messages().size(), ids.size() + 1);
  EXPECT_EQ(session.reloadsStarted() - reloadsBefore, 1u);
  EXPECT_EQ(totalsLanded, 1);
}

}  // namespace
}  // namespace vb::testing

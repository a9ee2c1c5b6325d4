// The sidebar on a real archive: its sections and counts, what choosing a row starts, the
// transient Viewing row, the mailbox symbols and the commands of the row menus.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QPointer>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "SidebarTestArchive.h"
#include "VellumboxApp/App/Application.h"
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Views/Window/ArchiveWindow.h"
#include "VellumboxApp/Views/Window/SidebarView.h"
#include "VellumboxApp/Views/Sheets/SmartFolderSheet.h"

namespace vb {
namespace {

// Reads the literal as UTF-8, which the expected texts with "…" and "›" need; Latin-1 would garble
// them.
QString q(const char* text) { return QString::fromUtf8(text); }
// Builds a list that can be compared in one go, so a wrong order fails as well as a missing or
// extra row.
QStringList list(std::initializer_list<const char*> texts) {
  QStringList out;
  for (const char* text : texts) out << q(text);
  return out;
}

// Joins the test fixture with the sample archive, which brings the model and the drain. Tests
// change the model or a row, drain, and call rebuildNow before they read rows.
class Sidebar : public ::testing::Test, public sidebartest::SidebarArchive {
 protected:
  void SetUp() override {
    open();
    ASSERT_TRUE(model->archive());
    view = std::make_unique<SidebarView>(*model, [] {}, nullptr);
    view->rebuildNow();
  }
  // The view refers to the model in the base class, so it is dropped while that model is still
  // alive.
  void TearDown() override { view.reset(); }

  // Sections are the top-level items of the tree, and their rows are direct children, even for
  // nested mailboxes.
  QStringList sectionTitles() const {
    QStringList titles;
    for (int index = 0; index < view->list()->topLevelItemCount(); ++index)
      titles << view->list()->topLevelItem(index)->text(0);
    return titles;
  }
  // An absent section gives an empty list, just as a section without rows does. To prove that a
  // section is gone, a test has to check sectionFor itself.
  QStringList rows(const char* section) const {
    QStringList titles;
    if (QTreeWidgetItem* header = view->sectionFor(q(section)))
      for (int index = 0; index < header->childCount(); ++index) titles << header->child(index)->text(0);
    return titles;
  }
  // Makes the row current, as a click would, then waits for the loading this starts and rebuilds
  // the tree. Rows are looked up again by selection after that, not kept across the rebuild.
  void choose(const SidebarSelection& selection) {
    QTreeWidgetItem* row = view->rowFor(selection);
    ASSERT_NE(row, nullptr);
    view->list()->setCurrentItem(row);
    drain();
    view->rebuildNow();
  }
  // Finds the first entry with exactly this text and gives null if there is none, so it also
  // serves to check entries that only inform.
  static QAction* action(QMenu* menu, const char* text) {
    for (QAction* entry : menu->actions())
      if (entry->text() == q(text)) return entry;
    return nullptr;
  }

  // Tags the newest message "Urgent" and saves a smart folder over subjects.
  SmartFolder organise(const std::string& name, FilterOperator op, const std::string& subject) {
    // Takes the first message of the loaded list, so the model must have been opened and drained
    // before; SetUp sees to that.
    model->organisation().applyTag("Urgent", "red", {model->search().messages().front().id});
    SmartFolder folder = SmartFolder::makeNew(0, Date::now());
    folder.name = name;
    folder.filter = FilterNode::allOf({FilterCondition{UUID::random(), FilterField::subject, op, subject}});
    // Saving also selects the new folder, which the row menu test relies on.
    model->organisation().saveSmartFolder(folder);
    drain();
    view->rebuildNow();
    // The returned copy carries the id by which tests find the row and the selection.
    return folder;
  }

  std::unique_ptr<SidebarView> view;
};

TEST_F(Sidebar, ListsTheArchiveInFixedSectionsWithCounts) {
  const SmartFolder invoices = organise("Invoices", FilterOperator::contains, "Invoice");

  // Accounts never collected are listed by name; each block holds its non-empty mailboxes.
  EXPECT_EQ(sectionTitles(), list({"Library", "Smart Folders", "old", "work", "Years", "Tags", "Compliance"}));
  EXPECT_EQ(rows("Library"), list({"All Mail", "With Attachments", "Senders", "Duplicate Files"}));
  EXPECT_EQ(rows("Smart Folders"), list({"Invoices", "New…"}));
  // Rows show only the last part of the path. Projects and Audit hold no messages themselves and
  // get no row.
  EXPECT_EQ(rows("work"), list({"INBOX", "Q1"}));
  EXPECT_EQ(rows("Years"), list({"2024", "2023", "2022"}));
  EXPECT_EQ(rows("Tags"), list({"Urgent"}));
  EXPECT_EQ(rows("Compliance"), list({"Dashboard", "Audit Log", "Legal Holds", "Retention", "Accounts"}));

  // The header adds up its mailboxes: 3 in INBOX and 2 in Q1.
  EXPECT_EQ(view->sectionFor(q("work"))->text(1), q("5"));
  QTreeWidgetItem* q1 = view->rowFor(SidebarSelection::folder(folderID("Projects/Audit/Q1")));
  ASSERT_NE(q1, nullptr);
  EXPECT_EQ(q1->text(1), q("2"));
  // The depth is kept as item data, since the row is a direct child of the account:
  // Projects/Audit/Q1 has two parents, so 2.
  EXPECT_EQ(q1->data(0, Qt::UserRole + 1).toInt(), 2);  // indented two levels
  EXPECT_EQ(q1->toolTip(0), QStringLiteral("work › Projects/Audit/Q1"));
  // Invoice 1, Invoice Q1 and Audit plan are dated 2023, so the count crosses mailboxes.
  EXPECT_EQ(view->rowFor(SidebarSelection::timeline(2023))->text(1), q("3"));
  EXPECT_EQ(view->rowFor(SidebarSelection::tag(model->organisation().tags().front().id))->text(1), q("1"));
  // The subjects Invoice 1, Invoice 2 and Invoice Q1 contain the word.
  EXPECT_EQ(view->rowFor(SidebarSelection::smartFolder(invoices.id))->text(1), q("3"));
  // No hold in force and no expired sign-in: no orange counts.
  EXPECT_TRUE(view->rowFor(SidebarSelection::plain(SidebarSelection::Kind::holds))->text(1).isEmpty());
  EXPECT_TRUE(view->rowFor(SidebarSelection::plain(SidebarSelection::Kind::accounts))->text(1).isEmpty());
  // Two addresses give the count "2", which appears once the tree is rebuilt.
  model->accounts().setExpiredSignIns({"anna@example.org", "bob@example.org"});
  view->rebuildNow();
  EXPECT_EQ(view->rowFor(SidebarSelection::plain(SidebarSelection::Kind::accounts))->text(1), q("2"));
}

TEST_F(Sidebar, ChoosingARowSelectsItAndReloadsTheList) {
  EXPECT_EQ(view->list()->currentItem(), view->rowFor(SidebarSelection::plain(SidebarSelection::Kind::allMail)));
  EXPECT_EQ(model->search().messages().size(), 6u);

  choose(SidebarSelection::folder(folderID("INBOX")));
  EXPECT_EQ(model->selection(), SidebarSelection::folder(folderID("INBOX")));
  EXPECT_EQ(model->search().messages().size(), 3u);

  choose(SidebarSelection::timeline(2023));
  // Again three messages, but one comes from INBOX and two from Q1.
  EXPECT_EQ(model->search().messages().size(), 3u);

  // A selection made elsewhere is answered too, and shown selected.
  model->setSelection(SidebarSelection::folder(folderID("Sent Items")));
  drain();
  EXPECT_EQ(model->search().messages().size(), 1u);
  // No rebuild is asked for here: the drain alone must bring the current row in line with the
  // model.
  EXPECT_EQ(view->list()->currentItem(), view->rowFor(SidebarSelection::folder(folderID("Sent Items"))));

  // The audit log reads the journal, not the messages: the list stays as it was.
  ASSERT_TRUE(model->compliance().auditEntries().empty());
  choose(SidebarSelection::plain(SidebarSelection::Kind::auditLog));
  EXPECT_FALSE(model->compliance().auditEntries().empty());
  // This is still the one message from Sent Items, chosen before the audit log.
  EXPECT_EQ(model->search().messages().size(), 1u);
}

TEST_F(Sidebar, AnAccountOrAContactShowsAsTheViewingRowWhileSelected) {
  // The account's menu hangs on its section header. The caller owns the menu it gets and deletes
  // it after use.
  QMenu* menu = view->contextMenuFor(view->sectionFor(q("work")));
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(action(menu, "5 messages in 2 mailboxes"));
  action(menu, "Show All Mail from This Account")->trigger();
  delete menu;
  drain();
  view->rebuildNow();
  EXPECT_EQ(model->selection(), SidebarSelection::account(accountID("work")));
  EXPECT_EQ(model->search().messages().size(), 5u);
  // An account has no selectable row of its own, so the extra section gives the selection a place.
  EXPECT_EQ(rows("Viewing"), list({"work"}));
  EXPECT_EQ(view->transientSelection()->icon, "network");

  model->setSelection(SidebarSelection::contact("Anna@Example.org"));
  drain();
  view->rebuildNow();
  // Answered by showing the contact, whose address is kept lower-cased.
  EXPECT_EQ(model->selection(), SidebarSelection::contact("anna@example.org"));
  ASSERT_TRUE(model->organisation().contactSummary());
  // All six sample messages are from Anna, across both accounts.
  EXPECT_EQ(model->organisation().contactSummary()->total, 6);
  EXPECT_EQ(rows("Viewing"), list({"anna@example.org"}));

  choose(SidebarSelection::plain(SidebarSelection::Kind::allMail));
  // Choosing a listed row ends the need for the extra section, and the header goes with it.
  EXPECT_EQ(view->sectionFor(q("Viewing")), nullptr);
}

TEST_F(Sidebar, MailboxSymbolsFollowTheLastPathComponent) {
  // Projects/Inbox and Inbox/Projects show that only the last part counts. Sent Drafts could match
  // two symbols, and the one for sent mail wins. INBOX and Inbox give the same symbol, so case
  // does not matter.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"INBOX", "tray"},           {"Sent Items", "paperplane"},  {"Gesendete Elemente", "paperplane"},
      {"Entwürfe", "doc"},         {"Gelöschte Elemente", "trash"}, {"Junk-E-Mail", "xmark.bin"},
      {"Archiv", "archivebox"},    {"Projects/Inbox", "tray"},     {"Inbox/Projects", "folder"},
      {"Sent Drafts", "paperplane"}, {"Regeln", "trash"},         {"Kunden", "folder"}};
  for (const auto& [path, symbol] : cases) {
    // Only the path is filled in, as the symbol is expected to follow from it alone.
    FolderRow folder;
    folder.path = path;
    EXPECT_EQ(SidebarView::icon(folder), symbol) << path;
  }
}

TEST_F(Sidebar, RowMenusActThroughTheModel) {
  const SmartFolder lunch = organise("Lunch", FilterOperator::isEqual, "Lunch");
  ASSERT_EQ(model->selection(), SidebarSelection::smartFolder(lunch.id));

  QMenu* tagMenu = view->contextMenuFor(view->rowFor(SidebarSelection::tag(model->organisation().tags().front().id)));
  action(tagMenu, "Delete Tag")->trigger();
  delete tagMenu;
  // Only asks: the window deletes after the confirmation.
  ASSERT_TRUE(model->organisation().confirmDeleteTag());
  EXPECT_EQ(model->organisation().tags().size(), 1u);

  // Hovering a smart folder swaps its count for an edit button, and leaving brings it back.
  // The count is worked out in the background after the folder is saved.
  QTreeWidgetItem* lunchRow = nullptr;
  // Each poll rebuilds the tree and looks the row up afresh, because an item from an earlier
  // rebuild may be gone. The row used below comes from the last poll, and no rebuild is requested
  // until the hover checks and the menu are done.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        view->rebuildNow();
        lunchRow = view->rowFor(SidebarSelection::smartFolder(lunch.id));
        return lunchRow && lunchRow->text(1) == q("1");
      },
      30000));
  // The signal is emitted directly, so the test needs no real mouse movement.
  emit view->list()->itemEntered(lunchRow, 0);
  auto* edit = qobject_cast<QToolButton*>(view->list()->itemWidget(lunchRow, 1));
  ASSERT_NE(edit, nullptr);
  edit->click();
  EXPECT_EQ(model->sheet(), AppSheet::smartFolder);
  EXPECT_EQ(model->organisation().editingSmartFolder()->id, lunch.id);
  model->setSheet(std::nullopt);
  QEvent leave(QEvent::Leave);
  // A scroll area gets its mouse events through the viewport, so the leave event goes there and
  // not to the tree itself.
  QApplication::sendEvent(view->list()->viewport(), &leave);
  EXPECT_EQ(view->list()->itemWidget(lunchRow, 1), nullptr);

  QMenu* folderMenu = view->contextMenuFor(lunchRow);
  // The menu also spells out the filter and the number of matches as entries.
  EXPECT_TRUE(action(folderMenu, "Subject is Lunch"));
  EXPECT_TRUE(action(folderMenu, "One message"));
  action(folderMenu, "Duplicate")->trigger();
  delete folderMenu;
  drain();
  ASSERT_EQ(model->organisation().smartFolders().size(), 2u);
  EXPECT_EQ(model->organisation().smartFolders().back().name, "Lunch copy");

  // Held by value, since the list it comes from changes when the folder is deleted.
  const SmartFolder copy = model->organisation().smartFolders().back();
  view->rebuildNow();
  QMenu* copyMenu = view->contextMenuFor(view->rowFor(SidebarSelection::smartFolder(copy.id)));
  // Unlike a tag, a smart folder is deleted straight from the menu, with no confirmation between.
  action(copyMenu, "Delete")->trigger();
  delete copyMenu;
  drain();
  EXPECT_EQ(model->organisation().smartFolders().size(), 1u);
  // The selection goes to All Mail, not to the smart folder that remains.
  EXPECT_EQ(model->selection(), SidebarSelection::plain(SidebarSelection::Kind::allMail));
}

// In the window: the sidebar is the first column, and the model's smart-folder sheet opens
// the editor, whose Cancel stores nothing.
TEST(SidebarInWindow, FillsTheFirstColumnAndOpensTheSmartFolderEditor) {
  sidebartest::SidebarArchive archive;
  archive.open();
  // The helper's model is let go before the window opens the same archive in a model of its own.
  archive.model.reset();
  Application application(archive.preferences);
  // A QPointer turns null when its window is destroyed, so the delete at the end is harmless if
  // closing has already destroyed it.
  QPointer<ArchiveWindow> window = application.openWindow(std::nullopt);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  testing::openAndWait(window->model(), qtext(archive.scratch.archive().string()));
  QApplication::processEvents();
  auto* sidebar = dynamic_cast<SidebarView*>(window->splitter()->widget(0));
  ASSERT_NE(sidebar, nullptr);
  EXPECT_EQ(sidebar->objectName(), QStringLiteral("sidebar"));
  EXPECT_EQ(sidebar->minimumWidth(), 220);
  EXPECT_EQ(sidebar->maximumWidth(), 340);

  window->model().organisation().newSmartFolder();
  // The editor is up as soon as the model asks for it; no drain is needed in between.
  auto* sheet = dynamic_cast<SmartFolderSheet*>(window->shownSheet());
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
  sheet->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
  EXPECT_EQ(window->model().sheet(), std::nullopt);
  EXPECT_TRUE(window->model().organisation().smartFolders().empty());
  window->close();
  QApplication::processEvents();
  // The window goes before the application object and the scratch folder, which are destroyed at
  // the end of the scope.
  delete window.data();
}

}  // namespace
}  // namespace vb

// The archive window on the offscreen platform: its frame, which menu commands are enabled
// blank and with an archive open, shortcuts, the toolbar, the status bar, the banner and a
// sheet routed from the model.
#include <gtest/gtest.h>

#include <fstream>

#include <QAction>
#include <QFileDialog>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdlib>
#include <set>

#include "ArchiveStore/Core/ArchiveManifest.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Foundation/FileIO.h"
#include "Foundation/SQLiteDatabase.h"
#include "ArchiveStoreTests/MailArchiveTestSupport.h"
#include "Support/ScratchFolder.h"
#include "VellumboxApp/App/Application.h"
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/OpenArchives.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Model/SettingsStore.h"
#include "VellumboxApp/Support/ComplianceTexts.h"
#include "VellumboxApp/Views/Window/ActivityBanner.h"
#include "VellumboxAppTests/ModelDrain.h"
#include "VellumboxApp/Views/Window/ArchiveCommands.h"
#include "VellumboxApp/Views/Window/ArchiveStatusBar.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Reading/MessageNotesView.h"
#include "VellumboxApp/Views/Window/ArchiveToolbar.h"
#include "VellumboxApp/Views/Window/ToolbarCustomizeDialog.h"
#include "VellumboxApp/Support/ToolbarLayout.h"
#include "VellumboxApp/Views/List/SearchToolbarField.h"
#include "VellumboxApp/Views/Sheets/SheetChrome.h"
#include "VellumboxApp/Model/SessionOrganisation.h"

namespace vb {
namespace {

// Fixture that gives a test its own scratch folder, a preferences file inside it and an
// Application built on those preferences. Tests open windows through the Application, drive them
// through the model or by simulated input, and read the result from child widgets found by object
// name. SetUp keeps a copy of the sheet factories, and TearDown deletes the windows before putting
// that copy back. TearDown runs before the members are destroyed, so the windows go while the
// Application, the preferences and the folder still exist.
class ArchiveWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument overwrites a value already in the environment. The setting belongs to the
    // process and TearDown leaves it in place, so it also holds for tests that run later.
    setenv("VELLUMBOX_NO_TIMESTAMP", "1", 1);
    // A copy, not a reference: sheetFactories() hands out the shared map itself, which a test may
    // change, as SheetOpensFromTheModelAndClosingClearsIt does for newTag.
    factories_ = ArchiveWindow::sheetFactories();
  }
  void TearDown() override {
    // QPointer because deleting one window can take another in the list with it. The entry then
    // reads as null, and deleting null does nothing, where a plain pointer would be deleted twice.
    QList<QPointer<QWidget>> windows;
    // Qt also lists dialogs that have a parent as top-level widgets. Those are left out, since
    // their parent deletes them.
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->parentWidget() == nullptr) windows << widget;
    // Deleting is enough to close a window here; tests can leave theirs open and need not free the
    // pointer that openWindow() gave them.
    for (const QPointer<QWidget>& window : windows) delete window.data();
    // A test's own factories go; the sheets' registered ones stay for the tests after it.
    ArchiveWindow::sheetFactories() = factories_;
  }

  // Opens a window without naming an archive and returns once it is on screen and the events
  // queued so far have run. The caller does not own it: TearDown deletes it unless the test did so
  // before.
  ArchiveWindow* openWindow() {
    ArchiveWindow* window = application_.openWindow(std::nullopt);
    // EXPECT rather than ASSERT, because ASSERT macros return without a value and so cannot stand
    // in a function that returns a pointer.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    QApplication::processEvents();
    return window;
  }
  // Creates an archive on disk and closes it at once, so that the window under test opens it from
  // its files. The name is used both for the folder and for the archive: "Q3 Mail" gives the
  // folder "Q3 Mail.vellumbox" and the window title "Q3 Mail". Two calls in one test need
  // different names.
  QString makeArchive(const std::string& name) {
    const std::filesystem::path folder = scratch_.path() / (name + ".vellumbox");
    MailArchive::create(folder, name, RetentionPolicy(), CompressionEffort::balanced)->close();
    return qtext(folder.string());
  }
  // Takes a snapshot of the menu commands' enabled state by object name. It does not follow later
  // changes, so tests call it again after changing the model.
  static std::map<QString, bool> enabling(ArchiveWindow* window) {
    std::map<QString, bool> states;
    for (QAction* action : window->commands()->commands()) states[action->objectName()] = action->isEnabled();
    // Open Recent is a submenu, so its state is read from the menu's own action and entered under
    // a name chosen here. It counts as one of the 35 entries that the blank-window test expects.
    states[QStringLiteral("openRecent")] = window->commands()->openRecentMenu()->menuAction()->isEnabled();
    return states;
  }
  // Reads the text through the label's object name; a window without a "statusLine" label would
  // crash the test here instead of failing a check.
  static QString statusLine(ArchiveWindow* window) {
    return window->findChild<QLabel*>(QStringLiteral("statusLine"))->text();
  }

  // The order of these four members matters from the second on: preferences_ takes its path from
  // scratch_, and application_ takes preferences_. They are built in this order and destroyed in
  // reverse, so the folder goes after whatever uses it.
  std::map<AppSheet, ArchiveWindow::SheetFactory> factories_;
  testing::ScratchFolder scratch_{"window"};
  SettingsStore preferences_{qtext((scratch_.path() / "preferences.json").string())};
  Application application_{preferences_};
};

// The twelve commands that need no archive. BlankWindowOffersOnlyNewAndOpen compares the whole
// command list with this set, so a new command that works without an archive has to be added here.
const std::set<QString> alwaysEnabled{QStringLiteral("newArchive"),    QStringLiteral("newWindow"),
                                      QStringLiteral("openArchive"),   QStringLiteral("closeWindow"),
                                      QStringLiteral("quit"),          QStringLiteral("toggleSidebar"),
                                      QStringLiteral("toggleToolbar"), QStringLiteral("customizeToolbar"),
                                      QStringLiteral("help"),          QStringLiteral("support"),
                                      QStringLiteral("about"),         QStringLiteral("settings")};

TEST_F(ArchiveWindowTest, BlankWindowOffersOnlyNewAndOpen) {
  ArchiveWindow* window = openWindow();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("No archive"));
  EXPECT_EQ(window->minimumSize(), QSize(1100, 680));
  EXPECT_EQ(window->size(), QSize(1400, 880));
  EXPECT_EQ(statusLine(window), QStringLiteral("Open or create an archive to begin."));
  // The storage button exists from the start and is merely hidden; StatusBarSumsUpTheStorage
  // checks that it appears once an archive is open.
  EXPECT_FALSE(window->findChild<QToolButton*>(QStringLiteral("sizes"))->isVisible());
  const auto states = enabling(window);
  // Pins the number of distinct names, so adding or dropping a command makes this test fail until
  // the figure is brought up to date.
  EXPECT_EQ(states.size(), 35u);
  // The comparison works both ways: a name in the set must be enabled and a name outside it must
  // be disabled. "openRecent" is not in the set, so with fresh preferences it has to be disabled.
  for (const auto& [name, enabled] : states) EXPECT_EQ(enabled, alwaysEnabled.count(name) == 1) << utf8(name);
}

// Archive ▸ Merge Key Store Backup… asks for the backup's file in a window-modal panel
// and merges it as the window's activity: the message whose key the store lacked reads
// again, and the status line says what the merge did.
TEST_F(ArchiveWindowTest, MergeKeyStoreBackupAsksForTheFileAndMergesIt) {
  const std::filesystem::path folder = scratch_.path() / "Sealed.vellumbox";
  // The id of the "Invoice" message, whose key is deleted from the store below. It is declared
  // outside the block because the SQL statement and the final check both need it.
  std::int64_t lacking = 0;
  {
    // The archive lives in its own block and is closed explicitly, so the key store can be copied
    // and edited as a plain file before the window opens the same folder.
    auto archive = archivetest::createArchive(folder, CompressionEffort::fast, true);
    const std::int64_t inbox = archivetest::makeFolder(*archive);
    archive->ingest(archivetest::source(archivetest::plainMessage("Older")), inbox);
    lacking = archive->ingest(archivetest::source(archivetest::plainMessage("Invoice")), inbox).id;
    archive->close();
  }
  const std::filesystem::path backup = scratch_.path() / "content-keys-backup.sqlite";
  // The copy has to come before the DELETE: the backup then holds the keys of both messages, while
  // the archive's store keeps only the one of "Older".
  std::filesystem::copy_file(folder / "keys/content-keys.sqlite", backup);
  // One row goes, so the merge has one key to add and finds the other already there; this is where
  // "1 key added, none replaced" comes from. The database object is a temporary and is destroyed
  // at the end of the statement, before the window opens the archive.
  SQLiteDatabase((folder / "keys/content-keys.sqlite").string(), false, false, "test")
      .run("DELETE FROM content_key WHERE message_id = ?", {lacking});
  ArchiveWindow* window = openWindow();
  testing::openAndWait(window->model(), qtext(folder.string()));
  ASSERT_TRUE(window->model().archive());

  QAction* item = nullptr;
  for (QAction* action : window->commands()->commands())
    if (action->objectName() == QStringLiteral("mergeKeyStoreBackup")) item = action;
  ASSERT_TRUE(item && item->isEnabled());
  EXPECT_EQ(item->text(), QStringLiteral("Merge Key Store Backup…"));
  // trigger() returns with the panel still open, which is why the test can look it up and operate
  // it in the lines that follow.
  item->trigger();
  auto* panel = window->findChild<QFileDialog*>();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
  EXPECT_EQ(panel->windowTitle(), QStringLiteral("Merge Key Store Backup"));
  panel->selectFile(qtext(backup.string()));
  // QFileDialog declares accept() protected, but in QDialog it is a public slot. The cast makes
  // the call possible, and since accept() is virtual it still runs the file dialog's version with
  // the selected file.
  static_cast<QDialog*>(panel)->accept();  // the panel's own accept, as its Merge button
  // The merge counts as finished when the model has no activity left. The limit is 60,000 ms, and
  // the events processed meanwhile let the result reach the window.
  ASSERT_TRUE(testing::processEventsUntil([&] { return !window->model().activity(); }, 60000));
  EXPECT_EQ(statusLine(window),
            QStringLiteral("Key store backup merged: 1 key added, none replaced; 1 message can be read again"));
  // Compares the message's full text with what was ingested, so the restored key must decrypt it
  // and not merely be present.
  EXPECT_EQ(window->model().archive()->rawMessage(lacking), archivetest::plainMessage("Invoice"));
}

TEST_F(ArchiveWindowTest, AnOpenArchiveEnablesEveryArchiveCommand) {
  const QString path = makeArchive("Q3 Mail");
  ArchiveWindow* window = openWindow();
  testing::openAndWait(window->model(), path);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Q3 Mail"));
  EXPECT_EQ(statusLine(window), QStringLiteral("Opened Q3 Mail"));
  EXPECT_EQ(window->findChild<QToolButton*>(QStringLiteral("archiveButton"))->text(), QStringLiteral("Q3 Mail"));
  ASSERT_TRUE(window->reference());
  EXPECT_EQ(window->reference()->view, 0);
  // Expects a single exception. Nothing in this test selects a smart folder, and editSmartFolder
  // stays disabled even though an archive is open.
  for (const auto& [name, enabled] : enabling(window))
    EXPECT_EQ(enabled, name != QStringLiteral("editSmartFolder")) << utf8(name);

  // Emits the signal by hand in place of showing the menu, so that entries filled in when the menu
  // is about to open are there to be read.
  window->commands()->openRecentMenu()->aboutToShow();
  const QList<QAction*> recent = window->commands()->openRecentMenu()->actions();
  ASSERT_EQ(recent.size(), 3);  // the archive, a separator, "Clear Menu"
  EXPECT_EQ(recent[0]->text(), QStringLiteral("Q3 Mail"));
  // Index 2 is "Clear Menu", as the size check above has just made certain. With the list emptied,
  // the submenu itself must turn disabled.
  recent[2]->trigger();
  EXPECT_FALSE(window->commands()->openRecentMenu()->menuAction()->isEnabled());

  // Closing the archive leaves the window open and takes it back to the blank state: the title
  // changes at once, and an archive command such as export is disabled again.
  window->model().close();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("No archive"));
  EXPECT_FALSE(enabling(window)[QStringLiteral("export")]);
}

// A window that cannot write to its archive offers every command a writable one does; the
// search-index rebuild then refuses with the read-only alert and runs nothing.
TEST_F(ArchiveWindowTest, AReadOnlyArchiveOffersEveryCommandAndTheRebuildRefuses) {
  const QString path = makeArchive("Newer");
  const std::filesystem::path manifestFile = std::filesystem::path(utf8(path)) / "archive.json";
  // The manifest is read, its format version set to one above the current one, and written back.
  // An archive in a newer format than the program knows is opened read-only, which gives the state
  // this test needs without changing file permissions.
  ArchiveManifest manifest = ArchiveManifest::decode(fileio::readFile(manifestFile));
  manifest.formatVersion = ArchiveManifest::currentFormatVersion + 1;
  fileio::writeFileAtomically(manifestFile, manifest.encode());
  ArchiveWindow* window = openWindow();
  testing::openAndWait(window->model(), path);
  // The rest of the test means nothing if the archive opened writable, so it stops here in that
  // case.
  ASSERT_TRUE(window->model().openedReadOnly());
  for (const auto& [name, enabled] : enabling(window))
    EXPECT_EQ(enabled, name != QStringLiteral("editSmartFolder")) << utf8(name);
  QAction* rebuild = nullptr;
  for (QAction* action : window->commands()->commands())
    if (action->objectName() == QStringLiteral("rebuildIndex")) rebuild = action;
  ASSERT_TRUE(rebuild);
  rebuild->trigger();
  // The refusal is read from the model, not from a message box. The title, the explanation and the
  // absent activity together show that the command was turned down before any work began.
  EXPECT_EQ(window->model().errorTitle(), std::optional<QString>(QStringLiteral("Archive is open read-only")));
  EXPECT_EQ(window->model().errorMessage(), std::optional<QString>(window->model().readOnlyExplanation()));
  EXPECT_FALSE(window->model().activity());
  window->model().dismissError();
}

TEST_F(ArchiveWindowTest, ColumnsFollowTheSelectionAndKeepTheirViewWithinOneAlternative) {
  ArchiveWindow* window = openWindow();
  // Without an archive too: the list and the reading pane, which says so.
  const auto showsNoArchive = [window] {
    ASSERT_TRUE(window->centreScreen() && window->detailScreen());
    EXPECT_EQ(window->centreScreen()->objectName(), QStringLiteral("MessageListView"));
    EXPECT_EQ(window->detailScreen()->objectName(), QStringLiteral("MessageDetailView"));
    bool said = false;
    // isVisibleTo(window) asks whether the label would show if the window did, so a label with the
    // right text on a hidden page does not count.
    for (const QLabel* label : window->detailScreen()->findChildren<QLabel*>())
      said = said || (label->isVisibleTo(window) && label->text() == QStringLiteral("No archive open"));
    EXPECT_TRUE(said);
  };
  showsNoArchive();
  testing::openAndWait(window->model(), makeArchive("Columns"));
  using Kind = SidebarSelection::Kind;
  // A sidebar selection with the object names of the views expected in the middle and the
  // right-hand column.
  struct Case {
    SidebarSelection selection;
    const char* centre;
    const char* detail;
  };
  // Several selections share a view by name. The last three lead to the same pair of views, and
  // duplicateFiles combines its own list with the ordinary reading pane.
  const std::vector<Case> cases{
      {SidebarSelection::plain(Kind::compliance), "ComplianceView", "ArchiveSummaryView"},
      {SidebarSelection::plain(Kind::accounts), "AccountsView", "AccountDetailView"},
      {SidebarSelection::plain(Kind::auditLog), "AuditLogView", "ContextDetailView"},
      {SidebarSelection::plain(Kind::holds), "HoldsView", "ContextDetailView"},
      {SidebarSelection::plain(Kind::retention), "RetentionView", "ContextDetailView"},
      {SidebarSelection::plain(Kind::senders), "SendersView", "ContextDetailView"},
      {SidebarSelection::plain(Kind::duplicateFiles), "DuplicateFilesView", "MessageDetailView"},
      {SidebarSelection::contact("ana@example.com"), "MessageListView", "MessageDetailView"},
      {SidebarSelection::folder(3), "MessageListView", "MessageDetailView"},
      {SidebarSelection::timeline(2024), "MessageListView", "MessageDetailView"},
  };
  for (const Case& entry : cases) {
    window->model().setSelection(entry.selection);
    EXPECT_EQ(window->centreScreen()->objectName(), QString::fromLatin1(entry.centre)) << entry.centre;
    EXPECT_EQ(window->detailScreen()->objectName(), QString::fromLatin1(entry.detail)) << entry.detail;
  }

  // Taken after the last case, timeline(2024). QPointer turns null when its widget is destroyed,
  // so it can tell a view that was kept from one that was replaced by another of the same name.
  QPointer<QWidget> list = window->centreScreen();
  QPointer<QWidget> reading = window->detailScreen();
  window->model().setSelection(SidebarSelection::folder(4));
  // From a folder to a tag the list must remain the same object, not just the same type, so that
  // whatever state the view holds survives the change.
  window->model().setSelection(SidebarSelection::tag(1));
  EXPECT_EQ(window->centreScreen(), list.data());
  // A contact also shows a "MessageListView", as the table above has it, but a different instance:
  // the old one has to be gone after this step.
  window->model().setSelection(SidebarSelection::contact("ana@example.com"));
  // Deferred deletions normally wait for control to return to the event loop. Sending them
  // explicitly lets the next line see the old list destroyed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(list.isNull());
  // The reading pane outlives the change of list. Its pointer was taken at the timeline selection
  // and still matches after folder, tag and contact.
  EXPECT_EQ(window->detailScreen(), reading.data());

  window->model().close();
  QApplication::processEvents();
  showsNoArchive();
}

TEST_F(ArchiveWindowTest, ShortcutsTriggerTheirCommands) {
  ArchiveWindow* window = openWindow();
  testing::openAndWait(window->model(), makeArchive("Keys"));
  // Keyboard shortcuts fire in the active window, so the test waits for activation before it sends
  // a key.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  // A key combination and the sheet it must put into the model.
  struct Case {
    QKeyCombination keys;
    std::optional<AppSheet> sheet;
  };
  const Case cases[] = {{Qt::CTRL | Qt::SHIFT | Qt::Key_N, AppSheet::newArchive},
                        {Qt::CTRL | Qt::SHIFT | Qt::Key_I, AppSheet::importSource},
                        {Qt::CTRL | Qt::SHIFT | Qt::Key_E, AppSheet::exportMessages}};
  for (const Case& c : cases) {
    // Clears the sheet of the previous round. It would otherwise still be set, and being
    // window-modal it would keep the next shortcut from the window.
    window->model().setSheet(std::nullopt);
    QTest::keyClick(window, c.keys.key(), c.keys.keyboardModifiers());
    EXPECT_EQ(window->model().sheet(), c.sheet) << c.keys.key();
  }
  // The last sheet goes first: a window-modal sheet keeps the window's own shortcuts away,
  // and the window is active again once it is gone.
  window->model().setSheet(std::nullopt);
  QApplication::processEvents();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QTest::keyClick(window, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(window->toolbar()->isVisible());
  QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
  // Pane 0 of the splitter is the sidebar; Ctrl+Alt+S hides it, as Ctrl+Shift+T hid the toolbar
  // just before.
  EXPECT_FALSE(window->splitter()->widget(0)->isVisible());
  QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
  QDialog* openDialog = window->findChild<QDialog*>(QStringLiteral("ArchiveOpenDialog"));
  ASSERT_NE(openDialog, nullptr);
  EXPECT_EQ(openDialog->windowModality(), Qt::WindowModal);
  // The open dialog is window-modal as well and has to go before Ctrl+N can reach the window.
  openDialog->reject();
  QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
  QApplication::processEvents();
  int windows = 0;
  // Counts visible archive windows. The cast drops other top-level widgets, such as menus and
  // dialogs.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (dynamic_cast<ArchiveWindow*>(widget) != nullptr && widget->isVisible()) ++windows;
  EXPECT_EQ(windows, 2);  // "New Window" stays blank beside the open archive
}

TEST_F(ArchiveWindowTest, ToolbarHasItsItemsInOrderAndRemembersItsMode) {
  ArchiveWindow* window = openWindow();
  ArchiveToolbar* toolbar = window->toolbar();
  EXPECT_EQ(toolbar->objectName(), ArchiveToolbar::identifier(window->model().toolbarSlot()));
  // The first slot has the plain name and later ones get their number as a suffix. These
  // identifiers are also the keys under which the arrangements are stored, as the end of this test
  // shows.
  EXPECT_EQ(ArchiveToolbar::identifier(1), QStringLiteral("main"));
  EXPECT_EQ(ArchiveToolbar::identifier(10), QStringLiteral("main.10"));
  const std::string flex(toolbarlayout::flexibleSpace), space(toolbarlayout::space);
  const std::string sidebar(toolbarlayout::sidebarSeparator), list = toolbarlayout::listSeparator();
  // The standard arrangement, 18 items. Spaces and separators are items like the buttons, so they
  // count for position when an item is added or removed.
  const std::vector<std::string> standard{flex,      sidebar,   "archive", flex,   "view",  list,
                                          "sync",    space,     "import",  "export", space, "rendering",
                                          "headers", "save",    space,     "erase", flex,   "search"};
  EXPECT_EQ(toolbar->items(), standard);
  // The archive menu starts where the sidebar column ends, wherever its divider is dragged.
  const auto archiveOverSidebarEnd = [window, toolbar] {
    QWidget* column = window->splitter()->widget(0);
    const int end = column->mapTo(window, QPoint(column->width(), 0)).x();
    const int start = toolbar->findChild<QWidget*>(QStringLiteral("archive"))->mapTo(window, QPoint(0, 0)).x();
    return start >= end && start <= end + 12;
  };
  // Retried rather than checked once, because the toolbar follows the splitter when events are
  // processed and not necessarily within the call that moves the divider.
  QTRY_VERIFY(archiveOverSidebarEnd());
  window->splitter()->setSizes({330, 430, 600});
  QTRY_VERIFY(archiveOverSidebarEnd());
  // The list separator stands over the divider between the list and the reading pane, also
  // where the items after it no longer fit and go into the overflow menu.
  const auto lineOverListEnd = [window, toolbar, &list] {
    QWidget* column = window->splitter()->widget(1);
    const int end = column->mapTo(window, QPoint(column->width(), 0)).x();
    for (QAction* item : toolbar->actions())
      if (QWidget* line = toolbar->widgetForAction(item); line && item->objectName() == qtext(list))
        return std::abs(line->mapTo(window, QPoint(line->width() / 2, 0)).x() - end) <= 2;
    return false;
  };
  QTRY_VERIFY(lineOverListEnd());
  const QList<int> before = window->splitter()->sizes();
  // Leaves the reading pane 120 px and gives the rest to the list, keeping the total the same.
  // With columns of 330, 430 and 600 the list would become 910 wide.
  window->splitter()->setSizes({before[0], before[1] + before[2] - 120, 120});
  QTRY_VERIFY(lineOverListEnd());
  // This is the object name Qt gives a toolbar's own overflow button. Seeing it proves that the
  // items really ran out of room, so the alignment check before it covered the overflow case.
  EXPECT_TRUE(toolbar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"))->isVisible());
  window->splitter()->setSizes(before);
  QTRY_VERIFY(lineOverListEnd());
  // Room is made for the search field: as the reading pane narrows, the buttons before the
  // field give up their labels, the last first, before the field goes into the overflow menu.
  QTest::qWait(60);
  // Some labels may already be missing at the starting width, so the number is noted here and
  // compared again at the end instead of being taken as zero.
  const int droppedAtFirst = toolbar->buttonsWithoutLabels();
  bool fieldKeptByDroppingLabels = false;
  // Narrows the pane by 40 px a round and stops at 160. Starting from 600 this makes twelve
  // rounds, the last one at exactly 160.
  for (int pane = before[2]; pane >= 160; pane -= 40) {
    window->splitter()->setSizes({before[0], before[1] + before[2] - pane, pane});
    QTest::qWait(60);
    const int dropped = toolbar->buttonsWithoutLabels();
    const bool fieldShown = toolbar->searchField()->isVisible();
    // States the order of sacrifice: the field may be hidden only when six buttons have lost their
    // labels. With four dropped and the field gone, the message would report that two labels
    // stayed.
    EXPECT_TRUE(fieldShown || dropped == 6) << pane << " px: the field left while " << 6 - dropped << " labels stayed";
    // Remembers whether some width showed the field together with dropped labels. Without this the
    // loop could pass even if the labels had no part in keeping the field visible.
    fieldKeptByDroppingLabels |= fieldShown && dropped > 0;
  }
  EXPECT_TRUE(fieldKeptByDroppingLabels);
  window->splitter()->setSizes(before);
  // The labels have to come back as the pane widens again, down to the same number as before the
  // loop.
  QTRY_COMPARE(toolbar->buttonsWithoutLabels(), droppedAtFirst);

  // Looks a toolbar item up by its id, which is the widget's object name; the id must exist, since
  // the result is used unchecked.
  const auto enabled = [toolbar](const char* id) { return toolbar->findChild<QWidget*>(QLatin1String(id))->isEnabled(); };
  // With no archive open, the archive button is the one item of those checked here that stays
  // usable.
  EXPECT_TRUE(enabled("archive"));
  for (const char* id : {"view", "sync", "import", "export", "rendering", "headers", "save", "erase", "search"})
    EXPECT_FALSE(enabled(id)) << id;
  testing::openAndWait(window->model(), makeArchive("Toolbar"));
  for (const char* id : {"view", "sync", "import", "export", "search"}) EXPECT_TRUE(enabled(id)) << id;
  EXPECT_FALSE(enabled("save"));  // no message shown
  // Clicks the button itself, so the path from toolbar to model is tested and not just the enabled
  // state.
  toolbar->findChild<QToolButton*>(QStringLiteral("export"))->click();
  EXPECT_EQ(window->model().sheet(), AppSheet::exportMessages);

  EXPECT_EQ(toolbar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  // Mode 2 is icons without text. Setting it changes this toolbar at once and writes the number to
  // the preferences, from where the second window further down picks it up.
  toolbar->setDisplayMode(2);
  EXPECT_EQ(toolbar->toolButtonStyle(), Qt::ToolButtonIconOnly);
  EXPECT_EQ(preferences_.value(prefkey::toolbarDisplayMode), PreferenceValue(std::int64_t{2}));
  // "Customize Toolbar…": an item removed goes to the palette, a space added from it stands
  // after the chosen item, and the next window starts with the arrangement.
  for (QAction* command : window->commands()->commands())
    if (command->objectName() == QStringLiteral("customizeToolbar")) command->trigger();
  auto* dialog = dynamic_cast<ToolbarCustomizeDialog*>(window->findChild<QDialog*>(QStringLiteral("ToolbarCustomizeDialog")));
  ASSERT_TRUE(dialog);
  // Selects an entry by its exact title. Where a title occurs more than once, as the spaces do,
  // the first match is taken.
  const auto choose = [](QListWidget* list, const QString& title) {
    const QList<QListWidgetItem*> found = list->findItems(title, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << utf8(title);
    list->setCurrentItem(found.front());
  };
  // The leading flexible space would be put back at once: it is not offered for removal.
  auto* remove = dialog->findChild<QPushButton*>(QStringLiteral("removeItem"));
  // Row 0 is the leading flexible space of the standard arrangement.
  dialog->shownItems()->setCurrentRow(0);
  EXPECT_FALSE(remove->isEnabled());
  choose(dialog->shownItems(), QStringLiteral("Save Message"));
  ASSERT_TRUE(remove->isEnabled());
  remove->click();
  // Exactly one entry: the removed item turns up in the palette once.
  EXPECT_EQ(dialog->palette()->findItems(QStringLiteral("Save Message"), Qt::MatchExactly).size(), 1);
  choose(dialog->shownItems(), QStringLiteral("Sync IMAP"));
  choose(dialog->palette(), QStringLiteral("Flexible Space"));
  // The item chosen in the palette goes in behind the one chosen in the toolbar's list. Sync
  // stands at index 6, so the flexible space takes index 7 and the space after Sync moves to 8.
  dialog->findChild<QPushButton*>(QStringLiteral("addItem"))->click();
  // Still 18 items: Save Message went and a flexible space came in.
  const std::vector<std::string> arranged{flex,   sidebar, "archive",   flex,      "view",  list,    "sync",
                                          flex,   space,   "import",    "export",  space,   "rendering",
                                          "headers", space, "erase",    flex,      "search"};
  // Checked before Done is clicked, so the changes in the dialog take effect on the toolbar
  // straight away.
  EXPECT_EQ(toolbar->items(), arranged);
  EXPECT_EQ(dialog->shownItems()->count(), static_cast<int>(arranged.size()));
  EXPECT_FALSE(toolbar->findChild<QWidget*>(QStringLiteral("save")));
  dialog->findChild<QPushButton*>(QStringLiteral("done"))->click();
  // The arrangement is the window's own, under its toolbar's identifier: a second window
  // keeps every item, and its own changes leave the first window's as they are.
  ArchiveWindow* second = openWindow();
  // The display mode is shared by the windows, unlike the arrangement: the new window shows icons
  // only but starts with the standard items.
  EXPECT_EQ(second->toolbar()->toolButtonStyle(), Qt::ToolButtonIconOnly);
  EXPECT_NE(second->toolbar()->objectName(), toolbar->objectName());
  EXPECT_EQ(second->toolbar()->items(), standard);
  EXPECT_TRUE(second->toolbar()->findChild<QWidget*>(QStringLiteral("save")));
  std::vector<std::string> withoutSearch = standard;
  withoutSearch.pop_back();
  // Changes the second window through its toolbar directly, without the dialog. The checks below
  // compare both the live items and the stored ones, because a shared key would show up in the
  // preferences first.
  second->toolbar()->setItems(withoutSearch);
  EXPECT_EQ(toolbar->items(), arranged);
  EXPECT_EQ(readToolbarItems(preferences_, utf8(toolbar->objectName())), arranged);
  EXPECT_EQ(readToolbarItems(preferences_, utf8(second->toolbar()->objectName())), withoutSearch);
}

// Under the shown message: its tags and notes; a note written there is stored trimmed,
// changed in place and read back from the archive.
TEST_F(ArchiveWindowTest, ANoteIsAddedEditedAndReadInTheReadingPane) {
  const std::filesystem::path folder = scratch_.path() / "Notes.vellumbox";
  std::int64_t id = 0;
  {
    // Ingested and closed in a block of its own, so the window opens an archive that already holds
    // the message and no other handle is open on it.
    auto archive = MailArchive::create(folder, "Notes", RetentionPolicy(), CompressionEffort::balanced);
    id = archive->ingest(archivetest::source(archivetest::plainMessage("Minutes")), archivetest::makeFolder(*archive, "INBOX")).id;
    archive->close();
  }
  ArchiveWindow* window = openWindow();
  testing::openAndWait(window->model(), qtext(folder.string()));
  // Waits for the model's thread pool and also runs deferred deletions. Views that were replaced
  // are thus really gone, and a lookup by name cannot return an old label.
  const auto settle = [window] { EXPECT_TRUE(testing::settle(window->model().threadPool(), {.deferredDeletes = true})); };
  window->model().setSelectedMessageIDs({id});
  settle();
  auto* notes = dynamic_cast<MessageNotesView*>(window->findChild<QWidget*>(QStringLiteral("MessageNotesView")));
  ASSERT_TRUE(notes);
  EXPECT_TRUE(notes->isVisible());
  EXPECT_TRUE(notes->findChild<QWidget*>(QStringLiteral("MessageTagsView")));
  // The count label is absent while there are no notes; it does not show a zero.
  EXPECT_FALSE(notes->findChild<QLabel*>(QStringLiteral("noteCount")));
  notes->findChild<QToolButton*>(QStringLiteral("addNote"))->click();
  ASSERT_TRUE(notes->composerField());
  auto* add = notes->findChild<QPushButton*>(QStringLiteral("addNoteConfirm"));
  // Spaces and a line break alone count as empty, so the button stays disabled and no blank note
  // can be stored from here.
  notes->composerField()->setPlainText(QStringLiteral(" \n "));
  EXPECT_FALSE(add->isEnabled());
  // Has white space at both ends and a line break in the middle. The check on noteBody expects the
  // ends trimmed and the inner break kept.
  notes->composerField()->setPlainText(QStringLiteral("\n  Call Anna back\nabout the minutes \n"));
  add->click();
  settle();
  ASSERT_EQ(notes->notes().size(), 1u);
  EXPECT_EQ(notes->findChild<QLabel*>(QStringLiteral("noteBody"))->text(), QStringLiteral("Call Anna back\nabout the minutes"));
  EXPECT_EQ(notes->findChild<QLabel*>(QStringLiteral("noteCount"))->text(), QStringLiteral("1"));
  EXPECT_FALSE(notes->isWriting());

  // Starts editing through the view's method with the note it currently shows; the editor field
  // exists from then on, and saving closes it again.
  notes->beginEdit(notes->notes().front());
  ASSERT_TRUE(notes->editorField());
  notes->editorField()->setPlainText(QStringLiteral("Called Anna"));
  notes->findChild<QPushButton*>(QStringLiteral("saveEdit"))->click();
  settle();
  EXPECT_FALSE(notes->editing());
  EXPECT_EQ(notes->findChild<QLabel*>(QStringLiteral("noteBody"))->text(), QStringLiteral("Called Anna"));
  // Read from the catalog rather than the view. A single entry with the new text shows that the
  // edit replaced the note and did not add a second one.
  const std::vector<MessageNote> stored = window->model().archive()->catalog().notes(id);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored.front().body, "Called Anna");
}

TEST_F(ArchiveWindowTest, SearchFieldFollowsTheModelAndRemembersReturn) {
  ArchiveWindow* window = openWindow();
  testing::openAndWait(window->model(), makeArchive("Search"));
  SearchToolbarField* field = window->toolbar()->searchField();
  // Typing goes from the field to the model, and the assignment two lines down goes the other way,
  // so both directions of the link are covered.
  QTest::keyClicks(field, QStringLiteral("from:anna"));
  EXPECT_EQ(window->model().search().searchText(), QStringLiteral("from:anna"));
  window->model().search().setSearchText(QStringLiteral("tag:x"));
  EXPECT_EQ(field->text(), QStringLiteral("tag:x"));
  // Return is what puts a search into the recent list. "from:anna" was typed without it and
  // therefore must not appear in the check below.
  QTest::keyClick(field, Qt::Key_Return);
  field->clear();
  QTest::keyClicks(field, QStringLiteral("   "));
  QTest::keyClick(field, Qt::Key_Return);  // a blank search is not remembered
  EXPECT_EQ(field->recentSearches(), QStringList{QStringLiteral("tag:x")});
  // The starting value is read first and its opposite expected later, so the test does not depend
  // on the default.
  const bool live = window->model().search().liveSearch();
  field->findChild<QAction*>(QStringLiteral("searchMenu"))->trigger();
  // The opened menu is hidden before its action is triggered, so no popup stays open to take the
  // keyboard input that follows.
  field->menu()->hide();
  field->menu()->findChild<QAction*>(QStringLiteral("liveSearch"))->trigger();
  EXPECT_EQ(window->model().search().liveSearch(), !live);
  EXPECT_EQ(preferences_.value(prefkey::liveSearch), PreferenceValue(!live));

  // The Find key reaches the box from anywhere in the window, even with the toolbar hidden.
  window->toolbar()->hide();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QTest::keySequence(window, QKeySequence::Find);
  EXPECT_TRUE(window->toolbar()->isVisible());
  // In a window too narrow for it beside the reading pane, the field waits in the overflow
  // menu, which the key opens.
  EXPECT_TRUE(QTest::qWaitFor([field] { return field->hasFocus(); }));
  // The text is selected as a whole, so typing after the Find key replaces the earlier search.
  EXPECT_EQ(field->selectedText(), field->text());
  // ...and puts the box back when it was taken out of the toolbar.
  std::vector<std::string> items = window->toolbar()->items();
  // Relies on "search" being among the items; the standard arrangement has it at the end.
  items.erase(std::find(items.begin(), items.end(), "search"));
  window->toolbar()->setItems(items);
  // Taken out of the toolbar, the field is not destroyed but no longer belongs to this window, so
  // the pointer remains usable and the same widget gets the focus below.
  EXPECT_NE(field->window(), window);
  QTest::keySequence(window, QKeySequence::Find);
  // Find puts the item back at the end of the toolbar, whatever place it had before.
  EXPECT_EQ(window->toolbar()->items().back(), "search");
  EXPECT_TRUE(QTest::qWaitFor([field] { return field->hasFocus(); }));
}

// With live search on, a new search text reads the list again after the delay; the text it
// already has, assigned again (opening the archive, showing a contact do), reads nothing.
TEST_F(ArchiveWindowTest, TheSearchTextItAlreadyHasStartsNoSearch) {
  ArchiveWindow* window = openWindow();
  testing::openAndWait(window->model(), makeArchive("Search"));
  // Lets the reads that opening the archive started finish before counting begins; a late one
  // would otherwise be taken for a reload caused by the search text.
  ASSERT_TRUE(testing::drain(window->model()));
  SearchModel& search = window->model().search();
  search.setLiveSearch(true);
  int reloads = 0;
  QObject::connect(&search, &SearchModel::messagesChanged, window, [&] { ++reloads; });
  search.setSearchText(QStringLiteral("from:anna"));
  // Waits for the one reload of the first assignment, which proves that live search works here.
  // Without it, the later check for no further reload would prove little.
  ASSERT_TRUE(QTest::qWaitFor([&] { return reloads == 1; }));
  ASSERT_TRUE(testing::drain(window->model()));
  search.setSearchText(QStringLiteral("from:anna"));
  // Well beyond the live search's delay.
  QTest::qWait(1000);
  ASSERT_TRUE(testing::drain(window->model()));
  EXPECT_EQ(reloads, 1);
}

// Tests the tooltip text first, from made-up figures and without a window, and then the same
// figures on the status bar of an open archive.
TEST_F(ArchiveWindowTest, StatusBarSumsUpTheStorage) {
  Catalog::Stats stats;
  stats.messages = 1200;
  // The two stored sizes add up: 300,000 + 100,000 = 400,000 of 1,000,000 original bytes, hence
  // the 40.0 % expected below.
  stats.storedBytes = 300000;
  stats.blobStoredBytes = 100000;
  stats.originalBytes = 1000000;
  const std::string plain = utf8(ArchiveStatusBar::diskHelp(stats, std::nullopt));
  // rfind with start position 0 can match at the beginning only, so this tests for a prefix.
  EXPECT_EQ(plain.rfind("1,200 messages · ", 0), 0u) << plain;
  EXPECT_NE(plain.find(" of records, 40.0 % of "), std::string::npos) << plain;
  EXPECT_TRUE(plain.ends_with(" original\n\nClick to open the dashboard.")) << plain;
  EXPECT_EQ(plain.find("On disk"), std::string::npos);
  DiskUsage usage;
  // Two parts in bytes, with the key as their first member; the text lists them by that key.
  usage.parts = {{"packs", 400000, "", false}, {"catalog", 50000, "", true}};
  // With empty statistics the original size is zero. The text then has to say 100.0 % and not the
  // result of a division by zero.
  const std::string withDisk = utf8(ArchiveStatusBar::diskHelp(Catalog::Stats{}, usage));
  EXPECT_NE(withDisk.find(" 100.0 % of "), std::string::npos) << withDisk;
  EXPECT_NE(withDisk.find(" original\n\nOn disk — "), std::string::npos) << withDisk;
  // The parts by the keys the archive gives them, one a line.
  EXPECT_NE(withDisk.find("\n   packs  "), std::string::npos) << withDisk;
  EXPECT_NE(withDisk.find("\n   catalog  "), std::string::npos) << withDisk;
  EXPECT_TRUE(withDisk.ends_with("\n\nClick to open the dashboard.")) << withDisk;

  // The figures are the open archive's.
  ArchiveWindow* window = openWindow();
  ASSERT_TRUE(testing::openAndWait(window->model(), makeArchive("Sizes")));
  ASSERT_TRUE(testing::drain(window->model()));
  // Puts the figures straight into the session, so the display can be checked without ingesting
  // 1,200 messages.
  window->model().session()->organisation().setTotals({stats, {}});
  auto* sizes = window->findChild<QToolButton*>(QStringLiteral("sizes"));
  EXPECT_TRUE(sizes->isVisible());
  // The figures sit on a flat button: the saved figure alone is green.
  auto* saved = sizes->findChild<QLabel*>(QStringLiteral("saved"));
  EXPECT_TRUE(saved->isVisible());
  EXPECT_TRUE(saved->text().startsWith(QStringLiteral("saved "))) << utf8(saved->text());
  // The colour is read from the label's palette under the role the label paints its text with. The
  // message count is checked the same way for not being green.
  EXPECT_EQ(saved->palette().color(saved->foregroundRole()), statuscolour::green);
  const auto* count = sizes->findChild<QLabel*>(QStringLiteral("messageCount"));
  EXPECT_EQ(count->text(), QStringLiteral("1,200"));
  EXPECT_NE(count->palette().color(count->foregroundRole()), statuscolour::green);
  // Built from the texts of the labels, so a screen reader is told the same figures that are
  // shown.
  EXPECT_EQ(sizes->accessibleName(), QStringLiteral("1,200 messages, ") +
                                         sizes->findChild<QLabel*>(QStringLiteral("onDisk"))->text() +
                                         QStringLiteral(", ") + saved->text());
  // The labels are laid out inside the button, so it must be at least as wide as their layout asks
  // for; otherwise figures would be cut off.
  EXPECT_GE(sizes->width(), sizes->layout()->sizeHint().width());
  // Clicks the label, not the button around it. The click must still reach the button, which
  // selects the compliance view.
  QTest::mouseClick(saved, Qt::LeftButton);
  EXPECT_EQ(window->model().selection().kind, SidebarSelection::Kind::compliance);
  // Records as large as the originals save nothing.
  stats.originalBytes = stats.storedBytes + stats.blobStoredBytes;
  window->model().session()->organisation().setTotals({stats, {}});
  EXPECT_FALSE(saved->isVisible());
  // The disposal wording explains itself.
  auto* disposal = window->findChild<QLabel*>(QStringLiteral("disposal"));
  EXPECT_EQ(disposal->text(), QStringLiteral("never deletes"));
  EXPECT_EQ(disposal->toolTip(), qtext(disposalExplanation(DisposalPolicy::reportOnly)));
}

TEST_F(ArchiveWindowTest, BannerShowsTheActivityAndOnlyAsksToCancel) {
  ArchiveWindow* window = openWindow();
  // Looked up by name as a plain QWidget and then cast, because isMoving() belongs to
  // ActivityBanner.
  auto* banner = static_cast<ActivityBanner*>(window->findChild<QWidget*>(QStringLiteral("ActivityBanner")));
  EXPECT_FALSE(banner->isVisible());
  ActivityState activity;
  activity.title = "Importing";
  activity.isIndeterminate = false;
  activity.fraction = 0.25;
  activity.canCancel = true;
  window->model().setActivity(activity);
  // The banner reacts within setActivity(); no events are processed in between. That is also why
  // the next check still finds it above the window's edge.
  EXPECT_TRUE(banner->isVisible());
  // It comes in from above the top edge and rests below it.
  EXPECT_LT(banner->y(), 0);
  ASSERT_TRUE(QTest::qWaitFor([banner] { return !banner->isMoving(); }));
  EXPECT_GT(banner->y(), 0);
  // No detail text was set, so its label is hidden.
  EXPECT_FALSE(banner->findChild<QLabel*>(QStringLiteral("activityDetail"))->isVisible());
  // The bar counts in thousandths: a fraction of 0.25 gives 250.
  EXPECT_EQ(banner->findChild<QProgressBar*>()->value(), 250);
  banner->findChild<QPushButton*>(QStringLiteral("activityCancel"))->click();
  // Cancelling raises the flag and does nothing else. The banner stays until the running job
  // notices the flag and the activity is cleared.
  EXPECT_TRUE(window->model().cancelFlag().isCancelled());
  EXPECT_TRUE(banner->isVisible());
  activity.canCancel = false;
  window->model().setActivity(activity);
  EXPECT_FALSE(banner->findChild<QPushButton*>(QStringLiteral("activityCancel"))->isVisible());
  // The card moves out, then it is gone; a new activity on its way out brings it back.
  window->model().setActivity(std::nullopt);
  EXPECT_TRUE(banner->isVisible());
  // Set again while the banner is still moving out, which has to turn it round instead of letting
  // the earlier exit hide it at its end.
  window->model().setActivity(activity);
  ASSERT_TRUE(QTest::qWaitFor([banner] { return !banner->isMoving(); }));
  EXPECT_TRUE(banner->isVisible());
  EXPECT_EQ(banner->findChild<QLabel*>(QStringLiteral("activityTitle"))->text(), QStringLiteral("Importing"));
  window->model().setActivity(std::nullopt);
  EXPECT_TRUE(QTest::qWaitFor([banner] { return !banner->isVisible(); }));
}

TEST_F(ArchiveWindowTest, BannerKeepsToOneLineAndLeavesEscapeAloneWithNothingToCancel) {
  ArchiveWindow* window = openWindow();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  auto* banner = window->findChild<QWidget*>(QStringLiteral("ActivityBanner"));
  // The shortcuts hang on the banner's parent, not on the banner, so the search covers the
  // parent's direct children and picks out Escape and Ctrl+Period. It looks them up afresh at each
  // call.
  const auto cancelKeys = [banner] {
    std::vector<QShortcut*> keys;
    for (QShortcut* shortcut : banner->parentWidget()->findChildren<QShortcut*>(QString(), Qt::FindDirectChildrenOnly))
      if (shortcut->key() == QKeySequence(Qt::Key_Escape) || shortcut->key() == QKeySequence(Qt::CTRL | Qt::Key_Period))
        keys.push_back(shortcut);
    return keys;
  };
  ASSERT_EQ(cancelKeys().size(), 2u);
  for (QShortcut* keys : cancelKeys()) EXPECT_FALSE(keys->isEnabled()) << "no job: Escape belongs to the window";

  ActivityState activity;
  activity.title = "Importing";
  // Far longer than the window is wide. The banner must cut it to fit, while the tooltip keeps the
  // full 2,000 characters.
  activity.detail = std::string(2000, 'x');
  activity.canCancel = true;
  window->model().setActivity(activity);
  ASSERT_TRUE(banner->isVisible());
  EXPECT_LT(banner->width(), window->width()) << "a long detail is cut, not drawn past the window";
  EXPECT_EQ(banner->findChild<QLabel*>(QStringLiteral("activityDetail"))->toolTip(), QString(2000, QLatin1Char('x')));
  for (QShortcut* keys : cancelKeys()) EXPECT_TRUE(keys->isEnabled());
  // The key is sent to the window, not the banner, so it works wherever the focus is.
  QTest::keyClick(window, Qt::Key_Escape);
  EXPECT_TRUE(window->model().cancelFlag().isCancelled());

  activity.canCancel = false;
  window->model().setActivity(activity);
  // An activity is still running here, but one that cannot be cancelled; Escape must then be left
  // to the window as if there were no job.
  for (QShortcut* keys : cancelKeys()) EXPECT_FALSE(keys->isEnabled());
  window->model().setActivity(std::nullopt);
}

TEST_F(ArchiveWindowTest, BannerLeavesTheComplianceToolsFree) {
  ArchiveWindow* window = openWindow();
  ASSERT_TRUE(testing::openAndWait(window->model(), makeArchive("Tools")));
  window->model().setSelection(SidebarSelection::plain(SidebarSelection::Kind::compliance));
  // Lets the compliance view be laid out before its buttons' positions are read.
  QApplication::processEvents();
  ActivityState activity;
  activity.title = "Verifying the archive";
  activity.detail = "Re-hashing pack files — 00000003.pack";
  activity.canCancel = true;
  window->model().setActivity(activity);
  auto* banner = static_cast<ActivityBanner*>(window->findChild<QWidget*>(QStringLiteral("ActivityBanner")));
  ASSERT_TRUE(banner->isVisible());
  // The geometry counts once the banner is at rest. On its way in it lies partly above the window
  // and could miss the buttons by accident.
  ASSERT_TRUE(QTest::qWaitFor([banner] { return !banner->isMoving(); }));
  // The banner and the buttons have different parents, so both rectangles are mapped to window
  // coordinates before they are tested for overlap.
  const QRect card(banner->mapTo(window, QPoint(0, 0)), banner->size());
  for (const char* name : {"verify", "deepVerify", "sealNow", "policy"}) {
    auto* tool = window->findChild<QToolButton*>(QString::fromLatin1(name));
    ASSERT_TRUE(tool && tool->isVisible()) << name;
    EXPECT_FALSE(card.intersects(QRect(tool->mapTo(window, QPoint(0, 0)), tool->size()))) << name;
  }
  window->model().setActivity(std::nullopt);
}

TEST_F(ArchiveWindowTest, SheetOpensFromTheModelAndClosingClearsIt) {
  int confirmed = 0;
  // Replaces the registered factory for this test; TearDown restores the old one. The sheet gets
  // the given parent, which owns it, and its confirm action counts in a local variable so that the
  // test can tell confirming from closing.
  ArchiveWindow::sheetFactories()[AppSheet::newTag] = [&confirmed](AppModel&, QWidget* parent) -> QDialog* {
    auto* sheet = new SheetChrome({QStringLiteral("New Tag"), QStringLiteral("A tag."), QStringLiteral("Create"),
                                   [&confirmed] { ++confirmed; }, QString(), {}, true},
                                  parent);
    sheet->contentLayout()->addWidget(new QLineEdit(sheet));
    return sheet;
  };
  ArchiveWindow* window = openWindow();
  window->model().setSheet(AppSheet::newTag);
  // The sheet is there as soon as setSheet() returns, without events being processed.
  QDialog* sheet = window->shownSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->isVisible());
  EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
  EXPECT_EQ(sheet->width(), SheetChrome::width);
  sheet->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
  // Closing the sheet writes back to the model. If it did not, the model would go on naming a
  // sheet that is no longer shown.
  EXPECT_EQ(window->model().sheet(), std::nullopt);
  EXPECT_EQ(confirmed, 0);

  window->model().setSheet(AppSheet::newTag);
  auto* chrome = static_cast<SheetChrome*>(window->shownSheet());
  chrome->setConfirmDisabled(true);
  // With confirming disabled, Return must neither run the action nor close the sheet, so both the
  // counter and the model are checked.
  QTest::keyClick(chrome, Qt::Key_Return);
  EXPECT_EQ(confirmed, 0);
  EXPECT_EQ(window->model().sheet(), AppSheet::newTag);
  chrome->setConfirmDisabled(false);
  chrome->findChild<QPushButton*>(QStringLiteral("confirm"))->click();
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(window->model().sheet(), std::nullopt);
}

// Each opens from the model, and those with a menu item from that item too.
TEST_F(ArchiveWindowTest, ComplianceSheetsOpenFromTheModelAndTheirMenuItems) {
  ArchiveWindow* window = openWindow();
  testing::openAndWait(window->model(), makeArchive("Sheets"));
  // The command is null for sheets that have no menu item in this table; those are opened by
  // setting the model.
  const struct {
    AppSheet which;
    const char* name;
    const char* command;
  } cases[] = {{AppSheet::controlReport, "ControlReportSheet", "controlReport"},
               {AppSheet::erasureRequest, "ErasureRequestSheet", "erasureRequest"},
               {AppSheet::gaps, "GapsSheet", "findGaps"},
               {AppSheet::newHold, "NewHoldSheet", nullptr},
               {AppSheet::policy, "PolicySheet", nullptr},
               {AppSheet::retention, "RetentionSheet", "retentionReview"}};
  for (const auto& [which, name, command] : cases) {
    if (command) {
      QAction* item = nullptr;
      for (QAction* action : window->commands()->commands())
        if (action->objectName() == QLatin1String(command)) item = action;
      ASSERT_TRUE(item && item->isEnabled()) << command;
      item->trigger();
      EXPECT_EQ(window->model().sheet(), which) << command;
    } else {
      window->model().setSheet(which);
    }
    QDialog* sheet = window->shownSheet();
    ASSERT_NE(sheet, nullptr) << name;
    EXPECT_EQ(sheet->objectName(), QString::fromLatin1(name));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    // Each round ends with the sheet closed, since it is window-modal and the next one needs the
    // model's sheet to be empty.
    sheet->reject();
    EXPECT_EQ(window->model().sheet(), std::nullopt) << name;
  }
  // Runs the events still queued and then waits for the background work the sheets may have
  // started, so that none is left running when TearDown deletes the window.
  QTest::qWait(0);
  window->model().threadPool().waitForDone();
}

// A window closed with a sheet still open: the sheet goes while the model it tells is whole.
TEST_F(ArchiveWindowTest, AWindowDestroyedWithASheetOpenDestroysTheSheetFirst) {
  for (AppSheet which : {AppSheet::erasureRequest, AppSheet::controlReport, AppSheet::newHold, AppSheet::policy}) {
    ArchiveWindow* window = openWindow();
    // The number of the sheet goes into the archive's name, so the rounds do not try to create the
    // same folder twice.
    testing::openAndWait(window->model(), makeArchive("Closing" + std::to_string(static_cast<int>(which))));
    window->model().setSheet(which);
    // Becomes null when the sheet is destroyed, which makes the check after the deletion possible
    // without touching freed memory.
    const QPointer<QDialog> sheet = window->shownSheet();
    ASSERT_NE(sheet, nullptr);
    delete window;
    EXPECT_TRUE(sheet.isNull());
  }
}

TEST_F(ArchiveWindowTest, ErrorAlertTitlesAndClearsTheError) {
  ArchiveWindow* window = openWindow();
  // Only a message is set, no title, so the alert falls back to its general one.
  window->model().setErrorMessage(QStringLiteral("The disk is full."));
  auto* alert = window->findChild<QMessageBox*>(QStringLiteral("errorAlert"));
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->windowTitle(), QStringLiteral("Something went wrong"));
  EXPECT_EQ(alert->buttons().size(), 2);  // no help article: OK and Copy Details
  // The second button copies the details. It also closes the alert, which clears the error in the
  // model and leaves a word in the status line.
  alert->buttons()[1]->click();
  EXPECT_EQ(window->model().errorMessage(), std::nullopt);
  EXPECT_EQ(statusLine(window), QStringLiteral("Copied the error"));
}

TEST_F(ArchiveWindowTest, PromptsWriteBackWhenTheyClose) {
  ArchiveWindow* window = openWindow();
  // Prompts are shown by setting a value in the model. Rejecting one has to reset that value, or
  // the model would still ask for a prompt that is gone.
  window->model().setConfirmRebuildCatalog(true);
  auto* confirm = window->findChild<QMessageBox*>(QStringLiteral("rebuildConfirmation"));
  ASSERT_NE(confirm, nullptr);
  confirm->reject();
  EXPECT_FALSE(window->model().confirmRebuildCatalog());

  AccountRow account;
  account.name = "Office";
  // The text is set before the account, because setting the account is what opens the prompt.
  window->model().accounts().setRenameAccountText(QStringLiteral("Office"));
  window->model().accounts().setRenamingAccount(account);
  auto* prompt = window->findChild<QDialog*>(QStringLiteral("renameAccount"));
  ASSERT_NE(prompt, nullptr);
  prompt->reject();
  EXPECT_EQ(window->model().accounts().renamingAccount(), std::nullopt);
  // Cancelling ends the renaming but leaves the text as it was.
  EXPECT_EQ(window->model().accounts().renameAccountText(), QStringLiteral("Office"));
}

// Archives handed over (the command line, the file manager) open one window each, a folder
// written with a final slash too; a path that is no archive gets a window that says why.
TEST_F(ArchiveWindowTest, HandedOverArchivesOpenAWindowEach) {
  const QString first = makeArchive("First");
  const QString second = makeArchive("Second");
  const QString mailbox = qtext((scratch_.path() / "mail.mbox").string());
  // A real file with a message in it, so the path exists and fails for not being an archive. The
  // stream is a temporary and closes the file at the end of the statement.
  std::ofstream(utf8(mailbox)) << "From a@example.org Tue Nov 14 10:00:00 2023\nSubject: Hi\n\nHello\n";
  // The three paths are queued before a window exists. The window opened next takes them up, and
  // further windows appear for the others.
  application_.openArchives({first + QStringLiteral("/"), second, mailbox});
  ArchiveWindow* window = openWindow();
  // Collects the windows anew at each call, because more of them open while the test waits.
  const auto windows = [] {
    std::vector<ArchiveWindow*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* archive = dynamic_cast<ArchiveWindow*>(widget); archive && archive->isVisible()) shown.push_back(archive);
    return shown;
  };
  const auto titles = [&] {
    QStringList names;
    for (ArchiveWindow* shown : windows()) names << shown->windowTitle();
    names.sort();
    return names;
  };
  // The window opens the handed archives off the GUI thread.
  EXPECT_TRUE(QTest::qWaitFor([&] { return titles().contains(QStringLiteral("First")) && titles().contains(QStringLiteral("Second")); },
                              20000))
      << utf8(titles().join(QStringLiteral(", ")));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        for (ArchiveWindow* shown : windows())
          if (shown->model().errorMessage() &&
              shown->model().errorMessage()->contains(QStringLiteral("mail.mbox")))
            return true;
        return false;
      },
      20000))
      << [&] {
           // Evaluated when the check fails, and then lists what each window showed by that time.
           QStringList said;
           for (ArchiveWindow* shown : windows())
             said << shown->windowTitle() + QStringLiteral(": ") + shown->model().errorMessage().value_or(QString());
           return utf8(said.join(QStringLiteral(" | ")));
         }();
  // Nothing may be left in the queue, or the next window to open would take up an archive that has
  // been dealt with.
  EXPECT_EQ(application_.takePendingArchive(), std::nullopt);

  // No blank window has been asked for yet, so there is no request to use up.
  EXPECT_FALSE(application_.consumeBlankWindowRequest());
  ArchiveWindow* blank = application_.requestBlankWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(blank));
  QApplication::processEvents();
  EXPECT_TRUE(blank->isVisible());  // the request kept it open beside the archive
  EXPECT_EQ(blank->windowTitle(), QStringLiteral("No archive"));
  EXPECT_FALSE(application_.consumeBlankWindowRequest());  // used once, by that window
  EXPECT_NE(window, blank);
}

// A second request for an open archive brings its window forward as it was: a maximised one
// stays maximised, a minimised one comes back to its size.
TEST_F(ArchiveWindowTest, ASecondRequestForItsArchiveRaisesTheWindowAsItWas) {
  ArchiveWindow* window = openWindow();
  const QString archive = makeArchive("Office");
  testing::openAndWait(window->model(), archive);
  window->showMaximized();
  // The blank window asked for it hands it over and closes.
  ArchiveWindow* other = openWindow();
  other->model().open(archive);
  EXPECT_TRUE(window->isMaximized());
  // Minimised on top of maximised: raising the window has to undo the first and keep the second.
  window->showMinimized();
  ASSERT_TRUE(OpenArchives::shared().raiseWindow(archive));
  EXPECT_FALSE(window->isMinimized());
  EXPECT_TRUE(window->isMaximized());
}

TEST_F(ArchiveWindowTest, FocusLinkBringsAShownWindowForwardAndOpensNothing) {
  // A minimised window and a shown one stand side by side, and raiseWindow() has to choose the
  // shown one.
  ArchiveWindow* minimised = openWindow();
  minimised->showMinimized();
  ArchiveWindow* shown = openWindow();
  QApplication::processEvents();
  EXPECT_EQ(application_.raiseWindow(), shown);

  shown->hide();
  // With that one hidden, a minimised window is left. It does not count as shown, so the answer is
  // null and no new window is opened.
  EXPECT_EQ(application_.raiseWindow(), nullptr);

  // The sign-in page's link reaches a running program as an argument of a later start.
  ArchiveWindow* other = openWindow();
  // From here on the window called "minimised" is an ordinary shown one, and "other" is minimised
  // after having been active. The link must therefore activate the former.
  minimised->showNormal();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(minimised));
  other->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(other));
  other->showMinimized();
  application_.openArchives({QStringLiteral("vellumbox://focus/?from=page")});
  EXPECT_TRUE(QTest::qWaitForWindowActive(minimised));
  // The link came in through the same call as archive paths but must not be queued as one.
  EXPECT_EQ(application_.takePendingArchive(), std::nullopt);
}

}  // namespace
}  // namespace vb

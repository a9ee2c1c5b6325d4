/*
 * Drives the help window the way a reader would and checks its topic list, the article page, the
 * footer link and the ways in from the menu and from F1. Widgets are found by object name and
 * articles by the identifier stored in the list's user role, so renaming either breaks these
 * tests. The helpers take a snapshot of what is visible, and the tests compare it after each step.
 * The first four tests build a window of their own on the stack. The later ones go through
 * HelpWindow::open, the Help menu or F1, and therefore close the window and process events before
 * they end.
 */
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "VellumboxApp/App/Application.h"
#include "VellumboxApp/Views/Window/ArchiveCommands.h"
#include "VellumboxApp/Views/Settings/SettingsWindow.h"
#include "VellumboxApp/Views/Window/HelpWindow.h"

namespace vb {
namespace {

QStringList texts(std::initializer_list<const char*> utf8) {
  QStringList list;
  for (const char* text : utf8) list << QString::fromUtf8(text);
  return list;
}

// One snapshot of the window. The rows hold article identifiers, not titles, in one flat list
// across the sections, so a snapshot does not tell which section an article stands under.
struct Shown {
  QStringList sections;
  QStringList rows;
  QString page;  // the title, or "Nothing matches"
};

Shown shown(HelpWindow& window) {
  QApplication::processEvents();  // widgets added to a shown page appear on the next turn
  Shown result;
  auto* list = window.findChild<QTreeWidget*>(QStringLiteral("helpTopics"));
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    QTreeWidgetItem* section = list->topLevelItem(i);
    result.sections << section->text(0);
    for (int j = 0; j < section->childCount(); ++j) result.rows << section->child(j)->data(0, Qt::UserRole).toString();
  }
  // isVisibleTo asks whether the widget would show if the window did, so a hidden page is told
  // apart from the current one whatever the state of the window itself.
  auto* empty = window.findChild<QWidget*>(QStringLiteral("helpNothingMatches"));
  if (empty->isVisibleTo(&window)) {
    result.page = QStringLiteral("Nothing matches");
  } else {
    for (QLabel* title : window.findChildren<QLabel*>(QStringLiteral("helpTitle")))
      if (title->isVisibleTo(&window)) result.page = title->text();
  }
  return result;
}

// The identifier of the selected row, or an empty string when no row is selected, as after a
// request for an unknown article.
QString highlighted(HelpWindow& window) {
  auto* list = window.findChild<QTreeWidget*>(QStringLiteral("helpTopics"));
  const auto selected = list->selectedItems();
  return selected.isEmpty() ? QString() : selected.front()->data(0, Qt::UserRole).toString();
}

TEST(HelpWindow, ListsTheGroupsAndShowsTheFirstArticle) {
  HelpWindow window;
  window.show();
  EXPECT_EQ(window.size(), QSize(HelpWindow::defaultWidth, HelpWindow::defaultHeight));
  const Shown start = shown(window);
  EXPECT_EQ(start.sections, (texts({"Accounts and signing in", "Archiving", "Evidence and the law",
                                         "Getting mail in and out", "Help from people"})));
  EXPECT_EQ(start.rows, (texts({"outlook-no-mailbox", "gmail-sign-in", "scheduled-collection", "searching",
                                     "compression", "archive-on-disk", "audit-chain", "erasure", "outlook-import",
                                     "restore", "brackenfield"})));
  EXPECT_EQ(start.page, QStringLiteral("Signed in to Outlook, but no mailbox opened"));
  // A null pointer means that the note was not created at all, which is stricter than finding it
  // hidden.
  EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("helpFallbackNote")), nullptr);
  EXPECT_EQ(window.findChildren<QLabel*>(QStringLiteral("helpParagraph")).size(), 5);
}

TEST(HelpWindow, SearchFiltersTheListButNeverTheSelection) {
  HelpWindow window;
  window.show();
  auto* search = window.findChild<QLineEdit*>(QStringLiteral("helpSearch"));
  // A German word in capitals has to find the restore article although the window shows English
  // titles.
  QTest::keyClicks(search, QStringLiteral("ZURÜCKLEGEN"));
  Shown filtered = shown(window);
  EXPECT_EQ(filtered.sections, texts({"Getting mail in and out"}));
  EXPECT_EQ(filtered.rows, texts({"restore"}));
  EXPECT_EQ(filtered.page, QStringLiteral("Signed in to Outlook, but no mailbox opened"));

  search->setText(QStringLiteral("no help page says this"));
  EXPECT_TRUE(shown(window).sections.isEmpty());
  // An empty result list leaves the article in place. The "Nothing matches" page belongs to an
  // unknown selection, not to a search without hits.
  EXPECT_EQ(shown(window).page, QStringLiteral("Signed in to Outlook, but no mailbox opened"));
}

TEST(HelpWindow, ARequestClearsTheSearchAndSelectsEvenAnUnknownArticle) {
  HelpWindow window;
  window.show();
  window.setQuery(QStringLiteral("gmail"));
  window.takeRequest(QStringLiteral("scheduled-collection"));
  EXPECT_TRUE(window.findChild<QLineEdit*>(QStringLiteral("helpSearch"))->text().isEmpty());
  // Eleven rows are the full list of the first test, so the filter set by the query is gone and
  // not just its text.
  EXPECT_EQ(shown(window).rows.size(), 11);
  EXPECT_EQ(shown(window).page, QStringLiteral("Collecting mail automatically"));
  EXPECT_EQ(highlighted(window), QStringLiteral("scheduled-collection"));

  window.takeRequest(QStringLiteral("no-such-page"));
  EXPECT_EQ(shown(window).page, QStringLiteral("Nothing matches"));
  EXPECT_TRUE(highlighted(window).isEmpty());

  // A click in the list selects.
  auto* list = window.findChild<QTreeWidget*>(QStringLiteral("helpTopics"));
  // Indexes count from zero: the third section is "Evidence and the law", and its second row is
  // the article on erasure.
  list->setCurrentItem(list->topLevelItem(2)->child(1));
  EXPECT_EQ(shown(window).page, QStringLiteral("Erasing a message, and when you may not"));
}

TEST(HelpWindow, TheFooterLeadsToTheVendorsPage) {
  HelpWindow window;
  window.show();
  // Looks the link up afresh on each call, because the visible button can be another one once the
  // article has changed. It returns null when no link is visible.
  auto link = [&] {
    QApplication::processEvents();
    for (QPushButton* button : window.findChildren<QPushButton*>(QStringLiteral("helpFooterLink")))
      if (button->isVisibleTo(&window)) return button;
    // The cast gives both return statements the same pointer type, which the lambda needs to
    // deduce its result.
    return static_cast<QPushButton*>(nullptr);
  };
  ASSERT_NE(link(), nullptr);
  EXPECT_EQ(link()->text(), QStringLiteral("Support from Brackenfield AG…"));
  link()->click();
  EXPECT_EQ(window.selection(), QStringLiteral("brackenfield"));
  EXPECT_EQ(highlighted(window), QStringLiteral("brackenfield"));
  EXPECT_EQ(link()->text(), QStringLiteral("brackenfield.ch"));
}

TEST(HelpWindow, OpeningAgainKeepsTheOneWindow) {
  HelpWindow* first = HelpWindow::open(QString());
  HelpWindow* second = HelpWindow::open(QStringLiteral("restore"));
  EXPECT_EQ(first, second);
  EXPECT_EQ(second->selection(), QStringLiteral("restore"));
  second->close();
  QApplication::processEvents();
}

TEST(HelpWindow, TheHelpMenuOpensItWithF1AndOtherWindowsRequestArticles) {
  MemoryPreferenceStore preferences;
  Application application(preferences);
  // The caller owns the window that openWindow returns, so the unique_ptr destroys it before the
  // application declared above it.
  std::unique_ptr<ArchiveWindow> window(application.openWindow(std::nullopt));
  QAction* help = nullptr;
  for (QAction* action : window->commands()->commands())
    if (action->objectName() == QStringLiteral("help")) help = action;
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->shortcut(), QKeySequence(Qt::Key_F1));
  help->trigger();
  HelpWindow* shownWindow = nullptr;
  // The action hands back no window, so it is searched for among the top-level widgets. The
  // visibility test passes over a closed help window that still exists.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* candidate = dynamic_cast<HelpWindow*>(widget); candidate && candidate->isVisible()) shownWindow = candidate;
  ASSERT_NE(shownWindow, nullptr);
  // No archive is open: the article on where an archive lives.
  EXPECT_EQ(shownWindow->selection(), QStringLiteral("archive-on-disk"));
  application.showHelp(QStringLiteral("gmail-sign-in"));
  EXPECT_EQ(shownWindow->selection(), QStringLiteral("gmail-sign-in"));
  shownWindow->close();
  QApplication::processEvents();
}

// F1 reaches help from the settings window too, on the shown tab's article. The help
// window is a window of its own, not a sheet: Escape in its search field leaves it open.
TEST(HelpWindow, F1InTheSettingsWindowOpensIt) {
  MemoryPreferenceStore preferences;
  SettingsWindow settings(preferences);
  settings.findChild<QTabWidget*>(QStringLiteral("settingsTabs"))->setCurrentIndex(3);
  settings.show();
  settings.activateWindow();
  // A key press reaches a shortcut only in the active window, so the test waits for activation
  // before it sends F1.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&settings));
  QTest::keyClick(&settings, Qt::Key_F1);
  HelpWindow* help = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* candidate = dynamic_cast<HelpWindow*>(widget); candidate && candidate->isVisible()) help = candidate;
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->selection(), QStringLiteral("scheduled-collection")) << "the Sync tab, not an Outlook sign-in";
  ASSERT_TRUE(QTest::qWaitForWindowActive(help));
  QTest::keyClick(help->findChild<QLineEdit*>(QStringLiteral("helpSearch")), Qt::Key_Escape);
  EXPECT_TRUE(help->isVisible());
  help->close();
  QApplication::processEvents();
}

}  // namespace
}  // namespace vb

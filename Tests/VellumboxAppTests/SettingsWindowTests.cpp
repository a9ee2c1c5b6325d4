/*
 * Drives the settings window against an in-memory preference store, finding controls by object
 * name and reading the stored keys back directly. The tests first look at what an empty store
 * shows, then change controls and expect the value in the store right after each change, with no
 * apply step between. The last test needs no window: it checks the function that adds a regime to
 * a comma-separated list or removes one. Each window test has its own store, declared before the
 * window that uses it, so nothing carries over from one test to the next.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Preferences.h"
#include "VellumboxApp/Views/Settings/SettingsWindow.h"

namespace vb {
namespace {

// Gives null both for an unknown name and for a widget of another type; the failure then names the
// control that was asked for.
template <class Widget>
Widget* control(SettingsWindow& window, const char* name) {
  auto* found = window.findChild<Widget*>(QString::fromLatin1(name));
  EXPECT_NE(found, nullptr) << name;
  return found;
}

TEST(SettingsWindow, AFreshStoreShowsTheDefaultsAndOpeningStoresNothing) {
  MemoryPreferenceStore preferences;
  SettingsWindow window(preferences);
  EXPECT_EQ(window.size(), QSize(580, 640));
  // Settings apply as they change; Close is the way out.
  auto* buttons = control<QDialogButtonBox>(window, "settingsButtons");
  ASSERT_NE(buttons, nullptr);
  window.show();
  // Closing only hides this window, which lives on the stack, so its controls can still be read
  // below.
  buttons->button(QDialogButtonBox::Close)->click();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(control<QComboBox>(window, "personDisplay")->currentText(), QStringLiteral("Name only"));
  EXPECT_EQ(control<QLabel>(window, "personSample")->text(), SettingsWindow::sampleCorrespondent("name"));
  EXPECT_TRUE(control<QCheckBox>(window, "liveSearch")->isChecked());
  EXPECT_EQ(control<QComboBox>(window, "pageSize")->currentText(), QStringLiteral("200"));
  EXPECT_EQ(control<QSlider>(window, "messageFontSize")->value(), 13);
  EXPECT_EQ(control<QLabel>(window, "messageFontSizeText")->text(), QStringLiteral("13 pt"));
  EXPECT_TRUE(control<QCheckBox>(window, "previewShowsInfo")->isChecked());
  EXPECT_EQ(control<QLineEdit>(window, "defaultExcludedMailboxes")->text(), QStringLiteral("Trash, Junk, Spam"));
  EXPECT_FALSE(control<QCheckBox>(window, "archiveJunk")->isChecked());
  EXPECT_EQ(control<QComboBox>(window, "defaultBatchSize")->currentText(), QStringLiteral("25"));
  EXPECT_TRUE(control<QCheckBox>(window, "trackMailboxMoves")->isChecked());
  // The regime check boxes have the regime's stored identifier as their object name. With nothing
  // stored, ch-gebuev is the one that is ticked.
  for (const char* regime : {"ch-gebuev", "de-gobd", "eu-gdpr", "us-sec-17a4"})
    EXPECT_EQ(control<QCheckBox>(window, regime)->isChecked(), std::string(regime) == "ch-gebuev") << regime;
  EXPECT_EQ(control<QComboBox>(window, "defaultRetentionYears")->currentText(), QStringLiteral("10 years"));
  for (const char* key : {"internetRemoteContent", "internetOpenLinks", "internetGravatar", "internetBIMI"})
    EXPECT_FALSE(control<QCheckBox>(window, key)->isChecked()) << key;
  EXPECT_EQ(control<QLabel>(window, "defaultArchiveFolderText")->text(), QStringLiteral("Ask each time"));
  EXPECT_FALSE(control<QWidget>(window, "restartNote")->isVisibleTo(&window));

  // The defaults seen above are shown without being written: a key stays absent from the store
  // until its control is changed.
  for (const char* key : {prefkey::appLanguage, prefkey::personDisplay, prefkey::pageSize, prefkey::messageFontSize,
                          prefkey::defaultRegimes, prefkey::defaultRetentionYears,
                          prefkey::defaultExcludedMailboxes, prefkey::liveSearch})
    EXPECT_FALSE(preferences.value(key)) << key;
}

TEST(SettingsWindow, EveryControlStoresAtOnce) {
  MemoryPreferenceStore preferences;
  SettingsWindow window(preferences);
  control<QComboBox>(window, "appLanguage")->setCurrentIndex(5);  // English
  EXPECT_EQ(readString(preferences, prefkey::appLanguage), "en");
  EXPECT_TRUE(control<QWidget>(window, "restartNote")->isVisibleTo(&window));
  // Going back to the first entry stores "system" and does not take the restart note away.
  control<QComboBox>(window, "appLanguage")->setCurrentIndex(0);
  EXPECT_EQ(readString(preferences, prefkey::appLanguage), "system");
  EXPECT_TRUE(control<QWidget>(window, "restartNote")->isVisibleTo(&window));

  // The indexes and values chosen here differ from the defaults, since Qt's change signals fire
  // only when a value really changes.
  control<QComboBox>(window, "pageSize")->setCurrentIndex(4);
  EXPECT_EQ(readInteger(preferences, prefkey::pageSize), 2000);
  control<QComboBox>(window, "personDisplay")->setCurrentIndex(1);
  EXPECT_EQ(control<QLabel>(window, "personSample")->text(), SettingsWindow::sampleCorrespondent("nameAndAddress"));
  control<QSlider>(window, "messageFontSize")->setValue(18);
  EXPECT_EQ(readDouble(preferences, prefkey::messageFontSize), 18.0);
  EXPECT_EQ(control<QLabel>(window, "messageFontSizeText")->text(), QStringLiteral("18 pt"));
  // Real key presses are sent, as a user would type them. They land after the existing text, so ",
  // X" extends the default list instead of replacing it.
  QTest::keyClicks(control<QLineEdit>(window, "defaultExcludedMailboxes"), QStringLiteral(", X"));
  EXPECT_EQ(readString(preferences, prefkey::defaultExcludedMailboxes), "Trash, Junk, Spam, X");
  control<QCheckBox>(window, "internetGravatar")->setChecked(true);
  EXPECT_TRUE(readBool(preferences, prefkey::internetGravatar));
  // The neighbouring switch must stay off, which shows that each box writes its own key.
  EXPECT_FALSE(readBool(preferences, prefkey::internetBIMI));

  // No regimes are stored yet, so the first tick starts from the default: ch-gebuev plus de-gobd
  // gives "ch-gebuev,de-gobd". Unticking then removes one piece at a time.
  control<QCheckBox>(window, "de-gobd")->setChecked(true);
  EXPECT_EQ(readString(preferences, prefkey::defaultRegimes), "ch-gebuev,de-gobd");
  control<QCheckBox>(window, "ch-gebuev")->setChecked(false);
  EXPECT_EQ(readString(preferences, prefkey::defaultRegimes), "de-gobd");
  control<QCheckBox>(window, "de-gobd")->setChecked(false);
  EXPECT_EQ(readString(preferences, prefkey::defaultRegimes), "");

  // The folder is written straight to the store, and a second window is built to show that the
  // value is read when a window is made. The full path is in the label's tooltip.
  preferences.setValue(prefkey::defaultArchiveFolder, std::string("/srv/archives"));
  SettingsWindow again(preferences);
  EXPECT_EQ(control<QLabel>(again, "defaultArchiveFolderText")->toolTip(), QStringLiteral("/srv/archives"));
  control<QPushButton>(again, "clearDefaultArchiveFolder")->click();
  EXPECT_EQ(readString(preferences, prefkey::defaultArchiveFolder), "");
  EXPECT_EQ(control<QLabel>(again, "defaultArchiveFolderText")->text(), QStringLiteral("Ask each time"));
}

TEST(SettingsWindow, RegimeListsKeepUnknownPiecesAndSortTheRest) {
  struct Case {
    const char* stored;
    const char* regime;
    // True adds the regime to the stored list, false removes it.
    bool on;
    const char* expected;
  };
  // Pieces are trimmed and empty ones dropped: " de-gobd , ch-gebuev,," without ch-gebuev becomes
  // "de-gobd". A piece the app does not know, such as "legacy", is kept and sorted in with the
  // others, between eu-gdpr and us-sec-17a4. Removing a regime that is not in the list changes
  // nothing.
  for (const Case& entry : std::vector<Case>{{"ch-gebuev", "de-gobd", true, "ch-gebuev,de-gobd"},
                                             {" de-gobd , ch-gebuev,,", "ch-gebuev", false, "de-gobd"},
                                             {"legacy,eu-gdpr", "us-sec-17a4", true, "eu-gdpr,legacy,us-sec-17a4"},
                                             {"", "eu-gdpr", false, ""}})
    EXPECT_EQ(SettingsWindow::toggledRegimes(entry.stored, entry.regime, entry.on), entry.expected) << entry.stored;
}

}  // namespace
}  // namespace vb

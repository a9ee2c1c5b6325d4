// Which items the open dialog offers: archives and mail files by extension in any letter
// case, every folder, files whose content the source detector recognises, and nothing that is
// gone; where it starts, and what choosing an item in it does.
#include <gtest/gtest.h>

#include <QAbstractProxyModel>
#include <QDir>
#include <QFileSystemModel>
#include <QTest>
#include <fstream>

#include "Support/ScratchFolder.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/ArchiveOpenPanel.h"
#include "VellumboxApp/Support/Preferences.h"
#include "VellumboxApp/Views/Sheets/ArchiveOpenDialog.h"

namespace vb {
namespace {

TEST(ArchiveOpenPanel, EnablesArchivesMailFilesFoldersAndRecognisedMail) {
  testing::ScratchFolder scratch("open-panel");
  const std::filesystem::path root = scratch.path();
  auto write = [&](const char* name, const char* content) { std::ofstream(root / name) << content; };
  std::filesystem::create_directory(root / "Any folder");
  write("Export", "From anna@firma.example Sat Mar 14 10:05:07 2026\nFrom: anna@firma.example\n"
                  "Subject: Offerte\n\nGuten Tag\n");
  write("notes.txt", "Call the printer about the toner on Monday.\n");
  write("Later", "Subject: Draft\n\nNot sent\n");

  const struct {
    const char* item;
    bool enabled;
  } cases[] = {
      {"Office.VELLUMBOX", true},  // needs not exist
      {"Inbox.MBOX", true},
      {"Any folder", true},
      {"Export", true},     // no extension, but reads as mbox
      {"notes.txt", true},  // any other readable file is taken as a single message
      {"gone", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ArchiveOpenPanel::shouldEnable(root / c.item), c.enabled) << c.item;
  EXPECT_EQ(ArchiveOpenPanel::mailExtensions().size(), 10u);

  // The dialog asks the rule for every item it lists: one removed since it was listed
  // is greyed out, and cannot be chosen.
  MemoryPreferenceStore preferences;
  ArchiveOpenDialog dialog(preferences, nullptr);
  dialog.setDirectory(qtext(root.string()));
  const QAbstractProxyModel* items = dialog.proxyModel();
  ASSERT_NE(items, nullptr);
  const auto* files = qobject_cast<const QFileSystemModel*>(items->sourceModel());
  ASSERT_NE(files, nullptr);
  auto flags = [&](const char* name) {
    return items->flags(items->mapFromSource(files->index(qtext((root / name).string()))));
  };
  QTRY_VERIFY(items->mapFromSource(files->index(qtext((root / "Later").string()))).isValid());
  std::filesystem::remove(root / "Later");
  EXPECT_FALSE(flags("Later").testFlag(Qt::ItemIsEnabled));
  EXPECT_FALSE(flags("Later").testFlag(Qt::ItemIsSelectable));
  for (const char* name : {"Export", "notes.txt", "Any folder"}) EXPECT_TRUE(flags(name).testFlag(Qt::ItemIsEnabled)) << name;
}

// The panel starts in the most recent archive's folder, else in Documents, else at home;
// a Maildir chosen in it, or opened there with a double click, is taken as mail to import
// rather than entered, and an archive folder is opened.
TEST(ArchiveOpenPanel, StartsBesideTheLatestArchiveAndTakesAMaildir) {
  testing::ScratchFolder scratch("open-panel-start");
  const std::filesystem::path root = scratch.path();
  for (const char* folder : {"Archives/Office.vellumbox", "Documents", "Home", "Mail/Work/cur", "Mail/Work/new",
                             "Mail/Work/tmp", "Plain"})
    std::filesystem::create_directories(root / folder);
  const std::filesystem::path maildir = root / "Mail" / "Work";
  std::ofstream(maildir / "cur" / "1700000000.1.host:2,S") << "From: anna@example.org\nSubject: Hello\n\nHi\n";

  const std::string recent = (root / "Archives" / "Office.vellumbox").string();
  EXPECT_EQ(ArchiveOpenPanel::startFolder({recent}, root / "Documents", root / "Home"), root / "Archives");
  EXPECT_EQ(ArchiveOpenPanel::startFolder({(root / "Gone" / "Old.vellumbox").string()}, root / "Documents", root / "Home"),
            root / "Documents");
  EXPECT_EQ(ArchiveOpenPanel::startFolder({}, root / "No documents", root / "Home"), root / "Home");

  using Choice = ArchiveOpenPanel::Choice;
  EXPECT_EQ(ArchiveOpenPanel::choiceFor(root / "Archives" / "Office.vellumbox", true), Choice::archive);
  EXPECT_EQ(ArchiveOpenPanel::choiceFor(maildir, false), Choice::mail);
  EXPECT_EQ(ArchiveOpenPanel::choiceFor(maildir, true), Choice::mail);
  EXPECT_EQ(ArchiveOpenPanel::choiceFor(root / "Plain", false), Choice::panel);

  MemoryPreferenceStore preferences;
  preferences.setValue(prefkey::recentArchives, std::vector<std::string>{recent});
  ArchiveOpenDialog dialog(preferences, nullptr);
  EXPECT_EQ(utf8(QDir(dialog.directory()).canonicalPath()), std::filesystem::canonical(root / "Archives").string());
  dialog.setDirectory(qtext((root / "Mail").string()));
  dialog.selectFile(qtext(maildir.string()));
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(utf8(dialog.chosen()), maildir.string());
}

}  // namespace
}  // namespace vb

// Which items the open dialog offers: archives and mail files by extension in any letter
// case, every folder, files whose content the source detector recognises, and nothing that is
// gone; where it starts, and what choosing an item in it does.
#include <gtest/gtest.h>

#include <QDir>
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
  auto write = [&](const char* name, const char* content) {
    std::ofstream(root / name) << content;
    return root / name;
  };
  std::filesystem::create_directory(root / "Any folder");
  const auto mbox = write("Export", "From anna@firma.example Sat Mar 14 10:05:07 2026\nFrom: anna@firma.example\n"
                                    "Subject: Offerte\n\nGuten Tag\n");

  EXPECT_TRUE(ArchiveOpenPanel::shouldEnable(root / "Office.VELLUMBOX"));  // needs not exist
  EXPECT_TRUE(ArchiveOpenPanel::shouldEnable(root / "Inbox.MBOX"));
  EXPECT_TRUE(ArchiveOpenPanel::shouldEnable(root / "Any folder"));
  EXPECT_TRUE(ArchiveOpenPanel::shouldEnable(mbox));
  EXPECT_FALSE(ArchiveOpenPanel::shouldEnable(root / "gone"));
  EXPECT_EQ(ArchiveOpenPanel::mailExtensions().size(), 10u);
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

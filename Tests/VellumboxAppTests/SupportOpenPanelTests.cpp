// Which items the open dialog offers: archives and mail files by extension in any letter
// case, every folder, files whose content the source detector recognises, and nothing that is gone.
#include <gtest/gtest.h>

#include <fstream>

#include "Support/ScratchFolder.h"
#include "VellumboxApp/Support/ArchiveOpenPanel.h"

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

}  // namespace
}  // namespace vb

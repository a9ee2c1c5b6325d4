#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Export/ProcedureTemplate.h"
#include "Foundation/FileIO.h"
#include "Support/ScratchFolder.h"
#include "ToolArchive.h"
#include "ToolRun.h"

namespace vb {
namespace {

namespace fs = std::filesystem;
using clitest::runTool;

// Seals made by the tool in these tests ask no authority on the network.
const std::vector<std::string> offline{"VELLUMBOX_NO_TIMESTAMP=1"};

class ToolTest : public ::testing::Test {
 protected:
  testing::ScratchFolder folder{"vb-cli"};
  fs::path archivePath = folder.path() / "Mail.vellumbox";

  void createArchive() {
    clitest::createArchive(archivePath);
  }
  std::size_t sealFiles() const {
    auto files = fs::directory_iterator(archivePath / "chain" / "seals");
    return static_cast<std::size_t>(std::count_if(fs::begin(files), fs::end(files), [](const fs::directory_entry& e) {
      return e.path().string().ends_with(".seal.json");
    }));
  }
};

TEST_F(ToolTest, HelpAndUsageErrors) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string stdoutHas;
    std::string stderrHas;
  };
  const std::vector<Case> cases{
      {{"--help"}, 0, "procedure-template", ""},
      {{"help", "seal"}, 0, "Usage: vellumbox seal <archive>", ""},
      {{"seal", "--help"}, 0, "Usage: vellumbox seal <archive>", ""},
      {{}, 2, "Usage: vellumbox <command>", ""},
      {{"frobnicate"}, 2, "", "unknown command \"frobnicate\""},
      {{"seal"}, 2, "", "missing <archive>"},
      {{"seal", "a", "b"}, 2, "", "unexpected argument \"b\""},
      {{"seal", "--colour", "x"}, 2, "", "unknown option --colour"},
      {{"seal", "/nonexistent/archive"}, 2, "", "is not a folder"},
  };
  for (const Case& c : cases) {
    auto result = runTool(c.arguments, offline);
    std::string label = c.arguments.empty() ? "(none)" : c.arguments[0];
    EXPECT_EQ(result.status, c.status) << label;
    EXPECT_NE(result.out.find(c.stdoutHas), std::string::npos) << label << ": " << result.out;
    EXPECT_NE(result.err.find(c.stderrHas), std::string::npos) << label << ": " << result.err;
    if (c.status != 0 && !c.arguments.empty()) {
      EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << "one line: " << result.err;
    }
  }
}

TEST_F(ToolTest, SealAddsASealAndRefusesAFolderThatIsNoArchive) {
  createArchive();
  std::size_t before = sealFiles();
  auto result = runTool({"seal", archivePath.string()}, offline);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("Sealed the journal of Mail: seal"), std::string::npos) << result.out;
  EXPECT_EQ(sealFiles(), before + 1);

  fs::create_directory(folder.path() / "empty");
  result = runTool({"seal", (folder.path() / "empty").string()}, offline);
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("is not a Vellumbox archive"), std::string::npos) << result.err;
  EXPECT_TRUE(fs::is_empty(folder.path() / "empty"));
}

TEST_F(ToolTest, ProcedureTemplateNeverReplacesAFile) {
  fs::path file = folder.path() / std::string(ProcedureTemplate::filename);
  auto result = runTool({"procedure-template", file.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(fileio::readFile(file), *ProcedureTemplate::text());

  fileio::writeFileAtomically(file, "my own notes");
  result = runTool({"procedure-template", file.string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("There is already a file at " + file.string()), std::string::npos) << result.err;
  EXPECT_EQ(fileio::readFile(file), "my own notes");
}

}  // namespace
}  // namespace vb

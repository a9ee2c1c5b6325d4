// policy and control as the engine's remedy texts write them, with the throw-away
// time-stamp authority of Tests/Integration/start-tsa.sh.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ComplianceTests/JournalTestSupport.h"
#include "SyncEngine/SignIn/SecretServiceStore.h"
#include "Foundation/FileIO.h"
#include "Support/ScratchFolder.h"
#include "Support/SmallDisk.h"
#include "SyncEngineTests/SignIn/KeyringSupport.h"
#include "ToolArchive.h"
#include "ToolRun.h"

namespace vb {
namespace {

namespace fs = std::filesystem;
using clitest::runTool;

class ToolRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clitest::createArchive(archive);
  }
  std::optional<std::string> meta(const std::string& key) {
    return MailArchive(archive, true).catalog().metaValue(key);
  }

  testing::ScratchFolder folder{"vb-cli-records"};
  fs::path archive = folder.path() / "Mail.vellumbox";
};

TEST_F(ToolRecordsTest, PolicyRecordsFactsAndTheAuthorityStampsTheNextSeal) {
  auto tsa = testing::servicesFolder("tsa");
  if (!tsa) {
    if (testing::inTestScript()) FAIL() << "the time-stamp authority of scripts/test is not running";
    GTEST_SKIP() << "no test time-stamp authority: run through scripts/test";
  }
  std::ifstream portFile(*tsa / "port");
  std::string port;
  portFile >> port;
  const std::string url = "http://127.0.0.1:" + port + "/tsr";

  auto result = runTool({"policy", archive.string(), "--timestamp-authority", url});
  ASSERT_EQ(result.status, 0) << result.err;
  result = runTool({"policy", archive.string(), "--second-copy", "Tape in the bank safe, tested 2026-11", "--by", "Anna"});
  ASSERT_EQ(result.status, 0) << result.err;
  result = runTool({"policy", archive.string(), "--procedure", "Verfahrensdokumentation.md beside the archive"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(meta("timestamp_authority"), url);
  EXPECT_EQ(meta("second_copy_location"), "Tape in the bank safe, tested 2026-11");
  EXPECT_EQ(meta("verfahrensdokumentation"), "Verfahrensdokumentation.md beside the archive");

  result = runTool({"seal", archive.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("Time-stamped by " + url), std::string::npos) << result.out;

  for (const std::vector<std::string>& wrong :
       {std::vector<std::string>{"policy", archive.string()},
        {"policy", archive.string(), "--timestamp-authority", "ftp://tsa.example"},
        {"policy", archive.string(), "--timestamp-authority", "http://"},
        {"policy", archive.string(), "--timestamp-authority", "https://anna:pass word@tsa.example/tsr"}}) {
    result = runTool(wrong);
    EXPECT_EQ(result.status, 2) << wrong.back();
    EXPECT_EQ(result.err.find("pass word"), std::string::npos) << result.err;
  }
  // A refused address is repeated without any part of its password.
  for (const std::string password : {"SeCr,C3", "SeCr@C3", "SeCr:C3", "SeCr%C3", "SeCr/C3", "Se@Cr,C3"}) {
    result = runTool({"policy", archive.string(), "--timestamp-authority", "ftp://u3:" + password + "@tsa.example"});
    EXPECT_EQ(result.status, 2) << password;
    EXPECT_NE(result.err.find("not \"ftp://tsa.example\""), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("SeCr"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("C3"), std::string::npos) << result.err;
  }
  EXPECT_EQ(meta("timestamp_authority"), url) << "a refused call changes nothing";
}

TEST_F(ToolRecordsTest, AnAuthoritysPasswordIsKeptInTheSecretStoreAndNeverRecorded) {
  auto tsa = testing::servicesFolder("tsa");
  testing::Keyrings keyrings;
  VB_REQUIRE_KEYRINGS(keyrings);
  if (!tsa) FAIL() << "the time-stamp authority of scripts/test is not running";
  std::ifstream portFile(*tsa / "port");
  std::string port;
  portFile >> port;
  // The test authority answers /auth only for this user and password.
  const std::string address = "http://127.0.0.1:" + port + "/auth";
  const std::string withPassword = "http://stamper:s3cret%20pw@127.0.0.1:" + port + "/auth";
  const std::string keyring = "DBUS_SESSION_BUS_ADDRESS=" + keyrings.buses["open"];
  const std::string noKeyring = "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (folder.path() / "no-bus").string();
  auto recordsHoldNoPassword = [&](const std::string& when) {
    std::string records = fileio::readFile(archive / "chain" / "journal.jsonl");
    for (const auto& seal : fs::directory_iterator(archive / "chain" / "seals")) records += fileio::readFile(seal.path());
    records += meta("timestamp_authority").value_or("");
    EXPECT_EQ(records.find("s3cret"), std::string::npos) << when;
    EXPECT_EQ(records.find("stamper"), std::string::npos) << when;
  };

  // Without a secret store the address is refused whole.
  const std::optional<std::string> before = meta("timestamp_authority");
  auto result = runTool({"policy", archive.string(), "--timestamp-authority", withPassword}, {noKeyring});
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_NE(result.err.find("could not be put into the secret store"), std::string::npos) << result.err;
  EXPECT_EQ(meta("timestamp_authority"), before);

  result = runTool({"policy", archive.string(), "--timestamp-authority", withPassword}, {keyring});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(meta("timestamp_authority"), address);
  result = runTool({"seal", archive.string()}, {keyring});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("Time-stamped by " + address + "."), std::string::npos) << result.out;
  recordsHoldNoPassword("set through policy");

  // An older archive that recorded the password: the next writer moves it out and stamps.
  Catalog(archive / "catalog.sqlite", false).setMeta("timestamp_authority", withPassword);
  SecretServiceStore().remove("timestamp-authority.vellumbox", address);
  result = runTool({"seal", archive.string()}, {keyring});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("Time-stamped by " + address + "."), std::string::npos) << result.out;
  EXPECT_EQ(meta("timestamp_authority"), address);
  result = runTool({"seal", archive.string()}, {keyring});
  EXPECT_NE(result.out.find("Time-stamped by " + address + "."), std::string::npos) << result.out << result.err;
  EXPECT_NE(fileio::readFile(archive / "chain" / "journal.jsonl").find("moved to the secret store"), std::string::npos);
}

TEST_F(ToolRecordsTest, ControlIsAttributedRecordedAndReported) {
  auto result = runTool({"control", archive.string()});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("--by is required"), std::string::npos) << result.err;
  EXPECT_FALSE(meta("last_control_by"));

  fs::create_directory(folder.path() / "reports");
  result = runTool({"control", archive.string(), "--by", "  Anna Muster ", "--report", (folder.path() / "reports").string(),
                    "--language", "german"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("Control of Mail recorded"), std::string::npos) << result.out << result.err;
  EXPECT_EQ(meta("last_control_by"), "Anna Muster");
  auto reports = fs::directory_iterator(folder.path() / "reports");
  ASSERT_NE(reports, fs::directory_iterator());
  EXPECT_EQ(reports->path().extension(), ".pdf");
  EXPECT_EQ(reports->path().filename().string().rfind("control-", 0), 0u);

  result = runTool({"control", archive.string(), "--by", "Anna", "--language", "latin"});
  EXPECT_EQ(result.status, 2);
}

// A control stays recorded when its report finds the disk full, and the tool says that the
// report was not written.
TEST_F(ToolRecordsTest, AReportThatFindsTheDiskFullIsSaidToBeMissing) {
  testing::SmallDisk disk(folder.path() / "small");
  if (!disk.mounted()) GTEST_SKIP() << "a small disk needs root to mount";
  disk.fill();
  auto result = runTool({"control", archive.string(), "--by", "Anna", "--report", disk.path().string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find("Control of Mail recorded"), std::string::npos) << result.out;
  EXPECT_NE(result.err.find("the control is recorded, but its report was not written to " + disk.path().string()),
            std::string::npos)
      << result.err;
  EXPECT_EQ(meta("last_control_by"), "Anna");
}

}  // namespace
}  // namespace vb

// The fixture stores must be stores that other readers accept too: otherwise the tests of
// our reader would only show that it agrees with our own writer.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "MailFormats/Outlook/PSTReader.h"
#include "PstFixtureWriter.h"
#include "Support/ScratchFolder.h"

namespace vb {
namespace {

using namespace pstfixture;

// Runs a command (argv, no shell) with its output in a file; returns its exit status.
int run(const std::vector<std::string>& argv, const std::filesystem::path& output) {
  std::string command;
  for (const auto& a : argv) command += "'" + a + "' ";
  command += "> '" + output.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool installed(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) == 0; }

Store fixture(Format format, std::uint8_t encoding) {
  auto inner = std::make_shared<Message>();
  inner->subject = "Inner";
  inner->body = "inner body";
  Message a;
  a.subject = "Alpha";
  a.body = "alpha body";
  a.senderName = "Alice";
  a.senderAddress = "alice@example.com";
  a.delivered = 1700000000;
  a.recipients = {{1, "Bob", "bob@example.com"}};
  a.attachments.push_back({"note.txt", "text/plain", Bytes("hello"), std::nullopt, 1, nullptr, false});
  a.attachments.push_back({"inner", "", {}, std::nullopt, 5, inner, false});
  Message b;
  b.subject = "Beta";
  b.body = "beta body";
  Message c;
  c.subject = "Gamma";
  c.body = "gamma body";
  Store store;
  store.format = format;
  store.encoding = encoding;
  store.folders = {Folder{"Inbox", {a, b}, {Folder{"Projects", {c}, {}}}}};
  return store;
}

TEST(PstIndependentReaderTests, OtherReadersAcceptTheFixturesAndAgreeWithOurs) {
  if (!installed("pffexport") || !installed("readpst")) GTEST_SKIP() << "pff-tools and pst-utils are not installed";
  testing::ScratchFolder scratch("pst-tools");
  struct Layout {
    Format format;
    std::uint8_t encoding;
    const char* name;
  };
  for (const Layout l : {Layout{Format::unicode, 0, "none"}, Layout{Format::unicode, 1, "permute"},
                         Layout{Format::unicode, 2, "cyclic"}, Layout{Format::ansi, 1, "ansi"}}) {
    SCOPED_TRACE(l.name);
    const auto path = scratch.write(std::string(l.name) + ".pst", writePstStore(fixture(l.format, l.encoding)));

    std::set<std::string> ours;
    std::set<std::string> ourFolders;
    PSTReader(path).forEachMessage([&](SourceMessage&& m) {
      const auto at = m.raw.find("Subject: ");
      ours.insert(m.raw.substr(at + 9, m.raw.find("\r\n", at) - at - 9));
      ourFolders.insert(m.folderPath);
      return true;
    });
    EXPECT_EQ(ours, (std::set<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(ourFolders, (std::set<std::string>{"Inbox", "Inbox/Projects"}));

    const auto info = scratch.path() / (std::string(l.name) + ".info");
    EXPECT_EQ(run({"pffinfo", path.string()}, info), 0) << slurp(info);

    const auto exported = scratch.path() / (std::string(l.name) + "-pff");
    const auto log = scratch.path() / (std::string(l.name) + ".pfflog");
    EXPECT_EQ(run({"pffexport", "-m", "all", "-t", exported.string(), path.string()}, log), 0) << slurp(log);
    std::set<std::string> pffSubjects;
    std::set<std::string> pffFolders;
    const auto exportRoot = std::filesystem::path(exported.string() + ".export");
    if (std::filesystem::exists(exportRoot)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(exportRoot)) {
        if (entry.path().filename() != "OutlookHeaders.txt") continue;
        const std::string headers = slurp(entry.path());
        const auto at = headers.find("Subject:");
        if (at == std::string::npos) continue;
        std::string subject = headers.substr(at + 8, headers.find('\n', at) - at - 8);
        subject.erase(0, subject.find_first_not_of(" \t"));
        while (!subject.empty() && (subject.back() == '\r' || subject.back() == ' ')) subject.pop_back();
        pffSubjects.insert(subject);
        const auto folder = entry.path().parent_path().parent_path().filename().string();
        pffFolders.insert(folder);
      }
    }
    EXPECT_TRUE(std::includes(pffSubjects.begin(), pffSubjects.end(), ours.begin(), ours.end()))
        << slurp(log);

    const auto readpstOut = scratch.path() / (std::string(l.name) + "-readpst");
    std::filesystem::create_directories(readpstOut);
    const auto readpstLog = scratch.path() / (std::string(l.name) + ".readpstlog");
    EXPECT_EQ(run({"readpst", "-r", "-o", readpstOut.string(), path.string()}, readpstLog), 0) << slurp(readpstLog);
    std::set<std::string> readpstSubjects;
    std::set<std::string> readpstFolders;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(readpstOut)) {
      if (!entry.is_regular_file()) continue;
      std::istringstream lines(slurp(entry.path()));
      std::string line;
      bool any = false;
      while (std::getline(lines, line)) {
        if (line.rfind("Subject: ", 0) == 0) {
          readpstSubjects.insert(line.substr(9));
          any = true;
        }
      }
      if (any) readpstFolders.insert(std::filesystem::relative(entry.path().parent_path(), readpstOut).string());
    }
    EXPECT_TRUE(std::includes(readpstSubjects.begin(), readpstSubjects.end(), ours.begin(), ours.end()))
        << slurp(readpstLog);
    // readpst names the store's top folder; pffexport keeps one folder level per item
    // (and a folder for the embedded message's attachment).
    std::set<std::string> readpstPaths;
    for (const auto& f : readpstFolders) readpstPaths.insert(f.substr(f.find('/') + 1));
    EXPECT_EQ(readpstPaths, ourFolders);
    EXPECT_EQ(pffFolders, (std::set<std::string>{"Inbox", "Projects", "Attachment00002"}));
  }
}

}  // namespace
}  // namespace vb

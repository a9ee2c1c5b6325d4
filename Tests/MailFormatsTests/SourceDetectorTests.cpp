#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "ImportTestSupport.h"
#include "MailFormats/Import/AppleMailReader.h"
#include "MailFormats/Import/MboxReader.h"
#include "MailFormats/Import/PortableExportReader.h"
#include "MailFormats/Import/FolderAccount.h"
#include "MailFormats/Import/SourceDetector.h"
#include "UnprivilegedRun.h"

namespace vb {
namespace {

namespace fs = std::filesystem;
using K = MailSourceKind;
using testing::ScratchFolder;
using testing::walk;

const std::string kMbox = "From a@example.com Thu Jan  1 00:00:00 2020\nSubject: s\n\nbody\n";
const std::string kManifest = R"({"messages": [{"file": "m/1.eml", "folder": "INBOX"}]})";

// Builds a tree from "path" → content pairs; a path ending in "/" is an empty folder.
void build(const ScratchFolder& folder, const std::vector<std::pair<std::string, std::string>>& entries) {
  for (const auto& [path, content] : entries) {
    if (!path.empty() && path.back() == '/')
      fs::create_directories(folder / path);
    else
      folder.write(path, content);
  }
}

TEST(SourceDetector, KindNamesAndLabels) {
  EXPECT_EQ(mailsourcekind::allCases.size(), 15u);
  for (MailSourceKind kind : mailsourcekind::allCases) EXPECT_EQ(mailSourceKindFromRaw(rawValue(kind)), kind);
  EXPECT_EQ(rawValue(K::appleMailPackage), "appleMailPackage");
  EXPECT_EQ(label(K::appleMailPackage), "Apple Mail .mbox package");
  EXPECT_EQ(label(K::portableExport), "Vellumbox portable export");
  EXPECT_EQ(label(K::unknown), "Unrecognised");
  EXPECT_FALSE(mailSourceKindFromRaw("Mbox"));
}

TEST(SourceDetector, DetectsEveryKindAndItsLookAlikes) {
  struct Case {
    std::string what;
    std::vector<std::pair<std::string, std::string>> tree;  // built inside the scratch folder
    std::string source;                                     // the chosen path below it
    MailSourceKind kind;
  };
  const std::string cfb("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  const std::vector<Case> cases{
      {"mbox by its first line", {{"Archive.txt", kMbox}}, "Archive.txt", K::mbox},
      {"compound file named .doc", {{"note.doc", cfb + "rest"}}, "note.doc", K::outlookMessage},
      {"empty file", {{"empty", ""}}, "empty", K::emlFile},
      {"short file", {{"From", "From"}}, "From", K::emlFile},
      {"ordinary message", {{"a.mbox", "Subject: x\r\n\r\n"}}, "a.mbox", K::emlFile},
      {"Outlook for Mac archive", {{"x.olm", "PK\x03\x04rest"}}, "x.olm", K::olm},
      {"personal store", {{"x.pst", "!BDNrest of it"}}, "x.pst", K::pst},
      {"nothing there", {}, "missing", K::unknown},
      {"maildir beats a manifest and a .mbox name",
       {{"M.mbox/cur/", ""}, {"M.mbox/new/", ""}, {"M.mbox/reimport-manifest.json", kManifest}}, "M.mbox", K::maildir},
      {"maildir needs new too", {{"d/cur/", ""}, {"d/1.eml", ""}}, "d", K::emlDirectory},
      {"portable export", {{"e/reimport-manifest.json", kManifest}, {"e/index.html", ""}}, "e", K::portableExport},
      // A manifest that cannot be read still makes an export, which the importer refuses.
      {"manifest without messages", {{"e/reimport-manifest.json", "{\"files\": []}"}, {"e/m/1.eml", ""}}, "e",
       K::portableExport},
      {"manifest cut short", {{"e/reimport-manifest.json", kManifest.substr(0, 30)}, {"e/m/1.eml", ""}}, "e",
       K::portableExport},
      {"manifest with one bad entry",
       {{"e/reimport-manifest.json", R"({"messages": [{"file": "m/1.eml", "folder": ""}, {"file": "m/2.eml"}]})"},
        {"e/m/1.eml", ""}},
       "e", K::portableExport},
      {"manifest nested deep", {{"e/reimport-manifest.json", "{\"x\": " + std::string(100'000, '[')}}, "e",
       K::portableExport},
      {"manifest that is a folder", {{"e/reimport-manifest.json/", ""}, {"e/m/1.eml", ""}}, "e", K::portableExport},
      {"Apple Mail package", {{"Inbox.mbox/mbox", kMbox}, {"Inbox.mbox/table_of_contents", ""}}, "Inbox.mbox",
       K::appleMailPackage},
      {"Apple Mail mailbox", {{"Inbox.mbox/Messages/", ""}, {"Inbox.mbox/Info.plist", ""}}, "Inbox.mbox",
       K::appleMail},
      {"store version folder", {{"Mail/V10/MailData/", ""}}, "Mail/V10", K::appleMail},
      {"store version folder chosen with a slash", {{"Mail/V10/MailData/", ""}}, "Mail/V10/", K::appleMail},
      {"version folder elsewhere", {{"Other/V10/MailData/", ""}}, "Other/V10", K::emlDirectory},
      {"V alone is no version", {{"Mail/V/x/", ""}}, "Mail/V", K::emlDirectory},
      {"Thunderbird profile", {{"p/prefs.js", ""}, {"p/Mail/", ""}}, "p", K::thunderbirdProfile},
      {"profile with only ImapMail", {{"p/prefs.js", ""}, {"p/ImapMail/x/INBOX", kMbox}}, "p", K::emlDirectory},
      {"emlx files", {{"f/1.emlx", ""}}, "f", K::appleMail},
      {"MH folder", {{"f/1", ""}, {"f/2", ""}, {"f/+3", ""}}, "f", K::mhFolder},
      {"MH folder with its sequences", {{"f/1", ""}, {"f/2", ""}, {"f/.mh_sequences", ""}}, "f", K::emlDirectory},
      {"folders named by year", {{"f/2019/a.eml", ""}, {"f/2020/c.eml", ""}}, "f", K::emlDirectory},
      {"numbered files beside a numbered folder", {{"f/1", ""}, {"f/2", ""}, {"f/2019/a.eml", ""}}, "f",
       K::emlDirectory},
      {"EML in capitals", {{"f/Letter.EML", ""}}, "f", K::emlDirectory},
      {"EMLX in capitals", {{"f/Note.EMLX", ""}}, "f", K::emlDirectory},
      {"Outlook messages", {{"f/a.msg", ""}, {"f/b.MSG", ""}}, "f", K::outlookMessageFolder},
      {"emlx deep down", {{"f/a/b/c/7.emlx", ""}}, "f", K::appleMail},
      {"emlx only in a hidden folder", {{"f/.a/7.emlx", ""}, {"f/b/", ""}}, "f", K::emlDirectory},
      {"folder of maildirs", {{"f/acct/cur/", ""}, {"f/acct/new/", ""}}, "f", K::maildir},
      {"folder of mbox files", {{"f/Lists/Family.mbox", kMbox}}, "f", K::mboxFolder},
      {"message files at depth beside an mbox file",
       {{"f/inbox/a.eml", ""}, {"f/inbox/b.eml", ""}, {"f/sent/c.eml", ""}, {"f/sent/notes.mbox", kMbox}}, "f",
       K::emlDirectory},
      {"message files of other names at depth", {{"f/x/a.mime", ""}, {"f/y/b.mbox", kMbox}}, "f", K::emlDirectory},
      {"a note beside mbox files", {{"f/README.txt", ""}, {"f/Lists/Family.mbox", kMbox}}, "f", K::mboxFolder},
      {"empty folder", {{"f/", ""}}, "f", K::unknown},
      {"a subfolder without mail", {{"f/sub/", ""}}, "f", K::emlDirectory},
      {"an empty .mbox folder inside", {{"f/Archive.mbox/", ""}}, "f", K::appleMail},
      {"evidence export", {{"x/messages/1.eml", ""}, {"x/index.json", "{}"}}, "x", K::emlDirectory},
  };
  for (const Case& c : cases) {
    ScratchFolder folder("detect");
    build(folder, c.tree);
    EXPECT_EQ(SourceDetector::detect(folder / c.source), c.kind) << c.what;
  }
}

TEST(SourceDetector, BuildsTheReaderOfEachKind) {
  ScratchFolder folder("detect-importer");
  build(folder, {{"Archive.mbox", kMbox},
                 {"Sent", kMbox},
                 {"Inbox.mbox/mbox", kMbox},
                 {"store/Work.mbox/1.emlx", "3\nabc"},
                 {"evidence/messages/1.eml", "Subject: e\r\n\r\n"},
                 {"evidence/index.json", "{}"},
                 {"empty/", ""}});
  auto folderOf = [&](const std::string& source, std::optional<MailSourceKind> kind = std::nullopt) {
    auto reader = SourceDetector::importer(folder / source, kind);
    // A folder's reader works inside the folder's account.
    const MessageImporter* inner = reader.get();
    if (auto* account = dynamic_cast<const FolderAccount*>(inner)) inner = &account->reader();
    auto* mbox = dynamic_cast<const MboxReader*>(inner);
    return mbox ? mbox->folderPath() + " " + fs::relative(mbox->path(), folder.path()).string() : reader->displayName();
  };
  EXPECT_EQ(folderOf("Archive.mbox"), "Archive Archive.mbox");
  EXPECT_EQ(folderOf("Sent"), "Sent Sent");
  EXPECT_EQ(folderOf("Inbox.mbox/mbox", K::mbox), "Inbox Inbox.mbox/mbox");
  EXPECT_EQ(folderOf("Inbox.mbox"), "Inbox Inbox.mbox/mbox");
  EXPECT_EQ(folderOf("store"), "Apple Mail: store");

  // The evidence export's messages, then its index, handed on for the import to set aside.
  auto evidence = walk(*SourceDetector::importer(folder / "evidence"));
  ASSERT_EQ(evidence.messages.size(), 2u);
  EXPECT_EQ(evidence.messages[0].originPath, (folder / "evidence/messages/1.eml").string());
  EXPECT_EQ(evidence.messages[1].originPath, (folder / "evidence/index.json").string());

  for (auto [source, kind] : {std::pair<std::string, std::optional<MailSourceKind>>{"empty", std::nullopt},
                              {"Archive.mbox", K::unknown}}) {
    try {
      SourceDetector::importer(folder / source, kind);
      FAIL() << "expected ImportError for " << source;
    } catch (const ImportError& error) {
      EXPECT_EQ(std::string(error.what()), "Unsupported mail source at " + (folder / source).string());
    }
  }
}

// A portable export whose manifest cannot be read is refused before anything is imported,
// with the manifest's fault; never read as a folder of its files.
TEST(SourceDetector, AnExportWhoseManifestCannotBeReadIsRefusedWithItsFault) {
  ScratchFolder folder("detect-manifest");
  build(folder, {{"e/m/1.eml", "Subject: x\r\n\r\n"}});
  const fs::path manifest = folder / "e/reimport-manifest.json";
  for (const auto& [text, fault] : std::vector<std::pair<std::string, std::string>>{
           {kManifest.substr(0, 30), "The given data was not valid JSON: it goes wrong at byte 31."},
           {R"({"messages": [{"file": "m/1.eml", "folder": ""}, {"file": "m/2.eml"}]})",
            "messages[1].folder: No value associated with key \"folder\"."},
           {"{\"x\": " + std::string(70, '['), "The data is nested more than 64 levels deep."},
           {"", "it is 100663297 bytes, more than the 96 MiB a manifest may hold"}}) {
    folder.write("e/reimport-manifest.json", text);
    if (text.empty()) fs::resize_file(manifest, PortableExportReader::maximumManifestBytes + 1);
    EXPECT_EQ(SourceDetector::detect(folder / "e"), K::portableExport);
    try {
      SourceDetector::importer(folder / "e");
      FAIL() << "expected the manifest to be refused: " << text;
    } catch (const ImportError& error) {
      EXPECT_EQ(error.kind, ImportError::Kind::damagedManifest);
      EXPECT_EQ(error.path, manifest.string());
      EXPECT_EQ(error.fault, fault);
    }
  }
}

TEST(SourceDetector, DetectionEndsOnLinkLoopsAndStaysInsideTheChosenFolder) {
  ScratchFolder outside("detect-outside");
  outside.write("Lists/Far.mbox", kMbox);
  outside.write("deep/1.emlx", "");
  ScratchFolder folder("detect-links");
  fs::create_directories(folder / "f/a");
  fs::create_directory_symlink(folder / "f", folder / "f/a/loop");
  fs::create_directory_symlink(outside.path(), folder / "f/out");
  EXPECT_EQ(SourceDetector::detect(folder / "f"), K::emlDirectory);
}

TEST(AccessProblem, TextsOfTheRemedies) {
  AccessProblem permissions{"/srv/mail/x", AccessProblem::Remedy::filePermissions};
  EXPECT_FALSE(permissions.settingsURL());
  EXPECT_EQ(permissions.explanation(), "/srv/mail/x cannot be read: its permissions do not allow it.");
  AccessProblem disk{"/Users/u/Library/Mail", AccessProblem::Remedy::fullDiskAccess};
  EXPECT_EQ(disk.settingsURL(), "x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles");
  EXPECT_EQ(disk.explanation(),
            "macOS does not let this program read /Users/u/Library/Mail. Give the program that runs it Full Disk "
            "Access in System Settings > Privacy & Security > Full Disk Access, then run it again.");
  EXPECT_TRUE(AccessProblem::isPermissionDenied(EACCES));
  EXPECT_TRUE(AccessProblem::isPermissionDenied(EPERM));
  EXPECT_FALSE(AccessProblem::isPermissionDenied(ENOENT));
}

TEST(AccessProblem, FindsWhatThePermissionsHide) {
  ScratchFolder folder("access");
  testing::openScratchToOthers(folder.path());
  build(folder, {{"empty", ""},
                 {"locked.mbox", kMbox},
                 {"open/a.eml", "x"},
                 {"open/b/c.eml", "x"},
                 {"sub/first/1.eml", "x"},
                 {"sub/second/2.eml", "x"},
                 {"closed/x.eml", "x"},
                 {"late/1/a.eml", "x"},
                 {"late/2/b.eml", "x"},
                 {"late/3/c.eml", "x"},
                 {"late/4/d.eml", "x"},
                 {"hidden/.secret/e.eml", "x"}});
  ::chmod((folder / "locked.mbox").c_str(), 0);
  ::chmod((folder / "sub/second").c_str(), 0);
  ::chmod((folder / "closed").c_str(), 0);
  ::chmod((folder / "late/4/d.eml").c_str(), 0);
  ::chmod((folder / "hidden/.secret").c_str(), 0);
  auto text = testing::runUnprivileged([&] {
    std::string out;
    for (const char* source : {"missing", "empty", "locked.mbox", "open", "sub", "closed", "closed/x.eml", "late",
                               "hidden"}) {
      auto problem = SourceDetector::accessProblem(folder / source);
      out += std::string(source) + ": " + (problem ? fs::path(problem->path).lexically_relative(folder.path()).string() : "-") + "\n";
    }
    return out;
  });
  ASSERT_TRUE(text);
  EXPECT_EQ(*text,
            "missing: -\n"
            "empty: -\n"
            "locked.mbox: locked.mbox\n"
            "open: -\n"
            "sub: sub/second\n"
            "closed: closed\n"
            "closed/x.eml: closed/x.eml\n"
            "late: -\n"  // only the first three files are probed
            "hidden: -\n");
}

TEST(AccessProblem, LooksAtNoMoreThanTwoThousandItems) {
  ScratchFolder folder("access-many");
  testing::openScratchToOthers(folder.path());
  for (int i = 0; i < 2100; ++i) fs::create_directory(folder / ("d" + std::to_string(10000 + i)));
  ::chmod((folder / "d12050").c_str(), 0);  // beyond the first 2000
  ::chmod((folder / "d10005").c_str(), 0);
  auto text = testing::runUnprivileged([&] {
    auto problem = SourceDetector::accessProblem(folder.path());
    return problem ? fs::path(problem->path).lexically_relative(folder.path()).string() : std::string("-");
  });
  EXPECT_EQ(text, "d10005");
  ::chmod((folder / "d10005").c_str(), 0755);
  text = testing::runUnprivileged([&] {
    auto problem = SourceDetector::accessProblem(folder.path());
    return problem ? fs::path(problem->path).lexically_relative(folder.path()).string() : std::string("-");
  });
  EXPECT_EQ(text, "-");
}

}  // namespace
}  // namespace vb

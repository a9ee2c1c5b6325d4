// Detected sources imported into real archives: the reader the detection builds feeds the
// batch import, mailboxes arrive as the source names them, and repeated messages are
// recognised as duplicates.
#include <gtest/gtest.h>

#include <set>

#include "MailArchiveTestSupport.h"
#include "MailFormats/Import/SourceDetector.h"
#include "MailFormats/Import/SyntheticCorpus.h"

namespace vb {
namespace {

using namespace archivetest;

std::vector<std::string> folderPaths(MailArchive& archive, const std::string& accountName) {
  auto account = archive.catalog().selectValue("SELECT id FROM account WHERE name = ?", {SQLValue::text(accountName)}).intValue();
  std::vector<std::string> paths;
  if (!account) return paths;
  for (const FolderRow& f : archive.catalog().folders(*account)) paths.push_back(f.path);
  std::sort(paths.begin(), paths.end());
  return paths;
}

IngestSummary importDetected(MailArchive& archive, const std::filesystem::path& source, const std::string& name) {
  const MailSourceKind kind = SourceDetector::detect(source);
  MailArchive::IngestOptions options(name, std::string(rawValue(kind)), std::nullopt, std::nullopt, source.string(),
                                     std::nullopt);
  return archive.ingestAll(*SourceDetector::importer(source, kind), options);
}

TEST(SourceImport, AThunderbirdProfileArrivesWithItsMailboxes) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive());
  const std::string first = plainMessage("First"), second = plainMessage("Second");
  auto mbox = [](const std::string& message) { return "From - Thu Jan  1 00:00:00 2020\n" + message + "\n"; };
  scratch.write("profile/prefs.js", "");
  scratch.write("profile/Mail/Local Folders/Inbox", mbox(first) + mbox(second));
  scratch.write("profile/Mail/Local Folders/Inbox.msf", "// mork");
  scratch.write("profile/Mail/Local Folders/filterlog.html", "<html></html>");
  scratch.write("profile/Mail/Local Folders/Inbox.sbd/Projects", mbox(first));

  IngestSummary summary = importDetected(*archive, scratch / "profile", "Thunderbird");
  EXPECT_EQ(summary.added, 2);
  EXPECT_EQ(summary.duplicates, 1);
  EXPECT_EQ(summary.failed, 0);
  EXPECT_EQ(summary.notMail, 0);
  EXPECT_EQ(folderPaths(*archive, "Thunderbird"),
            (std::vector<std::string>{"Local Folders/Inbox", "Local Folders/Inbox/Projects"}));
}

// Every message file of a folder is imported or named: message files at depth beside an
// mbox file, and mailboxes named by year, which once read as an MH folder and were refused.
TEST(SourceImport, AFolderOfMessagesArrivesWholeWhateverLiesBesideIt) {
  struct Case {
    std::string what;
    std::vector<std::string> files;  // below the chosen folder; a ".mbox" file holds mbox data
    std::vector<std::string> folders;
    std::vector<std::string> named;  // the files named as not read
  };
  const std::string mboxNotRead = ": an mbox file, which is not read from a folder of message files; import it on its own";
  const std::vector<Case> cases{
      {"message files at depth beside an mbox file",
       {"inbox/a.eml", "inbox/b.eml", "sent/c.eml", "sent/notes.mbox"},
       {"inbox", "sent"},
       {"sent/notes.mbox"}},
      {"mailboxes named by year", {"2019/a.eml", "2019/b.eml", "2020/c.eml"}, {"2019", "2020"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder scratch;
    auto archive = createArchive(scratch.archive());
    for (const std::string& file : c.files)
      scratch.write("mail/" + file, file.ends_with(".mbox") ? "From - Thu Jan  1 00:00:00 2020\n" + plainMessage(file) + "\n"
                                                            : plainMessage(file));
    const IngestSummary summary = importDetected(*archive, scratch / "mail", "Mail");
    EXPECT_EQ(summary.added, static_cast<std::int64_t>(c.files.size() - c.named.size()));
    std::vector<std::string> named;
    for (const std::string& file : c.named) named.push_back((scratch / "mail" / file).string() + mboxNotRead);
    EXPECT_EQ(summary.failed, static_cast<std::int64_t>(c.named.size()));
    EXPECT_EQ(texts(summary.failures), named);
    EXPECT_EQ(folderPaths(*archive, "Mail"), c.folders);
  }
}

TEST(SourceImport, TheSyntheticCorpusRepeatsItsCopiesAsDuplicates) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive());
  SyntheticCorpus corpus(160, {"office@firma.example"}, {"INBOX", "Sent"}, 0.0, 0.5, 11);
  // A copy repeats message n (its date tells which); it is a duplicate when message n was
  // yielded before, which a copy of a copy's position need not have been.
  std::set<std::int64_t> yielded;
  std::int64_t copies = 0;
  corpus.forEachMessage([&](SourceMessage&& m) {
    copies += !yielded.insert(static_cast<std::int64_t>((m.internalDate->secondsSince1970 - 1.6e9) / 37.0)).second;
    return true;
  });
  ASSERT_GT(copies, 10);
  MailArchive::IngestOptions options("Synthetic", "synthetic", std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  IngestSummary summary = archive->ingestAll(corpus, options);
  EXPECT_EQ(summary.added, 160 - copies);
  EXPECT_EQ(summary.duplicates, copies);
  EXPECT_EQ(summary.failed + summary.notMail, 0);
}

}  // namespace
}  // namespace vb

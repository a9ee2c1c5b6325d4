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
  // The index and the log beside a mailbox are named as Thunderbird's own, not taken for mail.
  const std::string own = ": an index, log or settings file Thunderbird keeps beside its mailboxes, not mail";
  EXPECT_EQ(texts(summary.leftOutFiles),
            (std::vector<std::string>{(scratch / "profile/Mail/Local Folders/Inbox.msf").string() + own,
                                      (scratch / "profile/Mail/Local Folders/filterlog.html").string() + own}));
  EXPECT_EQ(folderPaths(*archive, "Thunderbird"),
            (std::vector<std::string>{"Local Folders/Inbox", "Local Folders/Inbox/Projects"}));
}

// A folder import accounts for every file below the chosen folder, whatever kinds of mail
// source stand beside and inside each other: each file is stored, found already held, set
// aside as no mail or named with why it was left out, and the counts add up to the files
// placed. What the reader of the detected kind does not read is named at the end.
TEST(SourceImport, AFolderImportAccountsForEveryFileWhateverKindsItHolds) {
  using Files = std::vector<std::pair<std::string, std::string>>;  // relative path, contents
  struct Case {
    std::string what;
    Files files;
    std::vector<std::string> emptyFolders;
    MailSourceKind detected;
    std::int64_t stored;
    std::vector<std::string> notMail;                           // relative paths
    std::vector<std::pair<std::string, std::string>> leftOut;  // relative path, why (the text after it)
    std::vector<std::string> links = {};                       // relative paths of links: "in" inside, else outside
  };
  auto message = [](const std::string& name) { return plainMessage(name); };
  auto mbox = [](const std::string& name) { return "From - Thu Jan  1 00:00:00 2020\n" + plainMessage(name) + "\n"; };
  auto emlx = [](const std::string& name) {
    const std::string m = plainMessage(name);
    return std::to_string(m.size()) + "\n" + m +
           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n</dict>\n</plist>\n";
  };
  const std::string pdf = "%PDF-1.4 not mail";
  const std::string mboxNotRead = "an mbox file, which is not read with the folder's other mail; import it on its own";
  auto partOf = [](const std::string& folder, const std::string& kind) {
    return "part of @/" + folder + ", " + kind + "; import that folder on its own";
  };
  const std::string hidden = "a hidden file, not read", inHidden = "in a hidden folder, not read";
  const std::vector<Case> cases{
      {"message files at depth beside an mbox file",
       {{"inbox/a.eml", message("a")}, {"inbox/b.eml", message("b")}, {"sent/c.eml", message("c")},
        {"sent/notes.mbox", mbox("n")}},
       {}, MailSourceKind::emlDirectory, 3, {}, {{"sent/notes.mbox", mboxNotRead}}},
      {"mailboxes named by year", {{"2019/a.eml", message("a")}, {"2019/b.eml", message("b")}, {"2020/c.eml", message("c")}},
       {}, MailSourceKind::emlDirectory, 3, {}, {}},
      {"a Maildir beside a folder of .eml files",
       {{"inbox/cur/1:2,S", message("m")}, {"saved/a.eml", message("a")}, {"saved/b.eml", message("b")}},
       {"inbox/new", "inbox/tmp"}, MailSourceKind::maildir, 1, {},
       {{"saved/a.eml", partOf("saved", "a folder of messages")}, {"saved/b.eml", partOf("saved", "a folder of messages")}}},
      {"an .eml file beside a Maildir's cur", {{"cur/1", message("m")}, {"a.eml", message("a")}}, {"new"},
       MailSourceKind::maildir, 2, {}, {}},
      {"an .emlx file beside .eml files",
       {{"a.emlx", emlx("x")}, {"c.eml", message("c")}, {"sub/b.eml", message("b")}}, {}, MailSourceKind::appleMail, 2,
       {}, {{"sub/b.eml", partOf("sub", "a folder of messages")}}},
      {"mbox files beside a message without its extension and a document",
       {{"Inbox.mbox", mbox("i")}, {"saved/x.raw", message("x")}, {"saved/message1", message("m1")},
        {"saved/notes.pdf", pdf}},
       {}, MailSourceKind::mboxFolder, 3, {"saved/notes.pdf"}, {}},
      {"an evidence export's index and messages beside other mail",
       {{"index.json", "{}"}, {"messages/a.eml", message("a")}, {"c.eml", message("c")}, {"other/b.eml", message("b")}},
       {}, MailSourceKind::emlDirectory, 3, {"index.json"}, {}},
      {"an MH folder as nmh writes it", {{"1", message("1")}, {"2", message("2")}, {".mh_sequences", "unseen: 2\n"}}, {},
       MailSourceKind::emlDirectory, 2, {}, {{".mh_sequences", hidden}}},
      {"hidden files and folders, links in and out",
       {{"a.eml", message("a")}, {".hidden.eml", message("h")}, {".secret/inner.eml", message("s")}},
       {}, MailSourceKind::emlDirectory, 1, {},
       {{".hidden.eml", hidden}, {".secret/inner.eml", inHidden},
        {"in.eml", "a symbolic link within the folder, which is not followed; what it leads to is read where it lies"},
        {"out.eml", "a symbolic link that leads outside the folder being read"}},
       {"in.eml", "out.eml"}},
      {"every kind inside a folder of messages",
       {{"top.eml", message("t")}, {"doc.pdf", pdf}, {"md/cur/1", message("md")}, {"apple/y.emlx", emlx("y")},
        {"mb/old.mbox", mbox("o")}, {"mh/1", message("mh1")}, {"mh/2", message("mh2")}, {"noext/message1", message("n1")}},
       {"md/new"}, MailSourceKind::emlDirectory, 4, {"doc.pdf"},
       {{"apple/y.emlx", partOf("apple", "an Apple Mail store")}, {"mb/old.mbox", partOf("mb", "a folder of mbox files")},
        {"md/cur/1", partOf("md", "a Maildir")}}},
      {"every kind inside a Maildir",
       {{"cur/1", message("m")}, {"loose.pdf", pdf}, {"loose.mbox", mbox("l")}, {"eml/a.eml", message("a")},
        {"mb/x.mbox", mbox("x")}, {"apple/y.emlx", emlx("y")}, {"mh/1", message("mh1")}},
       {"new"}, MailSourceKind::maildir, 1, {"loose.pdf"},
       {{"apple/y.emlx", partOf("apple", "an Apple Mail store")}, {"eml/a.eml", partOf("eml", "a folder of messages")},
        {"loose.mbox", mboxNotRead}, {"mb/x.mbox", partOf("mb", "a folder of mbox files")},
        {"mh/1", partOf("mh", "an MH folder")}}},
      {"every kind inside an Apple Mail store",
       {{"Inbox.mbox/Messages/1.emlx", emlx("i")}, {"Inbox.mbox/Info.plist", "<plist/>"}, {"md/cur/1", message("md")},
        {"eml/a.eml", message("a")}, {"mb/x.mbox", mbox("x")}},
       {"md/new"}, MailSourceKind::appleMail, 1, {"Inbox.mbox/Info.plist"},
       {{"eml/a.eml", partOf("eml", "a folder of messages")}, {"mb/x.mbox", partOf("mb", "a folder of mbox files")},
        {"md/cur/1", partOf("md", "a Maildir")}}},
  };
  ScratchFolder outside;
  const auto outsideMessage = outside.write("elsewhere.eml", plainMessage("elsewhere"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder scratch;
    auto archive = createArchive(scratch.archive());
    const std::filesystem::path root = scratch / "mail";
    for (const auto& [file, contents] : c.files) scratch.write("mail/" + file, contents);
    for (const std::string& folder : c.emptyFolders) std::filesystem::create_directories(root / folder);
    for (const std::string& link : c.links)
      std::filesystem::create_symlink(link.starts_with("in") ? root / c.files.front().first : outsideMessage, root / link);
    const std::int64_t placed = static_cast<std::int64_t>(c.files.size() + c.links.size());

    EXPECT_EQ(SourceDetector::detect(root), c.detected);
    const IngestSummary summary = importDetected(*archive, root, "Mail");
    EXPECT_EQ(summary.added + summary.duplicates, c.stored);
    EXPECT_EQ(summary.failed, 0) << ::testing::PrintToString(texts(summary.failures));
    EXPECT_EQ(summary.added + summary.duplicates + summary.notMail + summary.leftOut + summary.failed, placed);
    std::vector<std::string> notMail;
    for (const std::string& file : c.notMail) notMail.push_back((root / file).string() + ": not a mail message");
    EXPECT_EQ(texts(summary.setAside), notMail);
    std::vector<std::string> leftOut;
    for (const auto& [file, why] : c.leftOut) {
      std::string text = why;
      if (auto at = text.find('@'); at != std::string::npos) text.replace(at, 1, root.string());
      leftOut.push_back((root / file).string() + ": " + text);
    }
    std::vector<std::string> named = texts(summary.leftOutFiles);
    std::sort(named.begin(), named.end());
    std::sort(leftOut.begin(), leftOut.end());
    EXPECT_EQ(named, leftOut);
  }
}

// A folder holding portable exports is refused before anything is stored, naming each:
// read as plain files they would lose their mailboxes and flags.
TEST(SourceImport, AFolderHoldingPortableExportsIsRefusedNamingEach) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive());
  const std::string manifest =
      R"({"messages":[{"file":"messages/a.eml","folder":"Work","flags":["\\Seen"]}]})";
  for (const std::string export_ : {"one", "two"}) {
    scratch.write("exports/" + export_ + "/reimport-manifest.json", manifest);
    scratch.write("exports/" + export_ + "/messages/a.eml", plainMessage(export_));
    scratch.write("exports/" + export_ + "/index.html", "<html></html>");
  }
  scratch.write("exports/loose.eml", plainMessage("loose"));
  try {
    importDetected(*archive, scratch / "exports", "Exports");
    FAIL() << "imported as a plain folder";
  } catch (const ImportError& error) {
    EXPECT_EQ(error.kind, ImportError::Kind::holdsPortableExports);
    EXPECT_EQ(error.exports, (std::vector<std::string>{(scratch / "exports/one").string(),
                                                       (scratch / "exports/two").string()}));
  }
  EXPECT_EQ(archive->catalog().selectValue("SELECT count(*) FROM message").intValue(), 0);

  // One export chosen on its own keeps its mailbox and flags; its viewer is named, not
  // set aside as mail that is not mail.
  const IngestSummary summary = importDetected(*archive, scratch / "exports/one", "One");
  EXPECT_EQ(summary.added, 1);
  EXPECT_EQ(summary.notMail, 0);
  EXPECT_EQ(texts(summary.leftOutFiles),
            std::vector<std::string>{(scratch / "exports/one/index.html").string() +
                                     ": a file of the portable export beside its messages (its viewer or a copy of "
                                     "an attachment), not read"});
  EXPECT_EQ(folderPaths(*archive, "One"), std::vector<std::string>{"Work"});
}

// The notes of a message too large for the archive and of a message of an mbox file that is
// no mail are texts to translate, reading in English as they always did.
TEST(SourceImport, NotesOfRefusedAndSetAsideMessagesAreTranslatable) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive());
  const auto big = scratch.write("mail/big.eml", plainMessage("Scan"));
  std::filesystem::resize_file(big, SourceMessage::largestArchived + 1);  // sparse: nothing is written
  scratch.write("mail/a.eml", plainMessage("a"));
  const auto mbox = scratch.write("mail/box/lists.mbox", "From - Thu Jan  1 00:00:00 2020\n" + plainMessage("l") +
                                                            "\nFrom - Thu Jan  1 00:00:00 2020\njunk line\n\n");
  const IngestSummary summary = importDetected(*archive, scratch / "mail", "Mail");
  ASSERT_EQ(summary.failures.size(), 1u);
  EXPECT_EQ(summary.failures[0].message.format(),
            "%1$@: the message \"%2$@\" of %3$@ is %4$@ bytes, more than the 500 MB a message of the archive can "
            "hold; it was not read");
  EXPECT_EQ(summary.failures[0].text(),
            big.string() + ": the message \"Scan\" of Tue, 14 Nov 2023 10:00:00 +0100 is " +
                std::to_string(SourceMessage::largestArchived + 1) +
                " bytes, more than the 500 MB a message of the archive can hold; it was not read");
  // The mbox file lies in a folder of mbox files beside the message files: named, to be
  // imported on its own; imported so, its second message is set aside with its place.
  EXPECT_EQ(texts(summary.leftOutFiles),
            std::vector<std::string>{mbox.string() + ": part of " + (scratch / "mail/box").string() +
                                     ", a folder of mbox files; import that folder on its own"});
  const IngestSummary box = importDetected(*archive, scratch / "mail/box", "Box");
  ASSERT_EQ(box.setAside.size(), 1u);
  EXPECT_EQ(box.setAside[0].message.format(),
            "%1$@, message %2$@ (at byte %3$@), beginning \"%4$@\": not a mail message");
  EXPECT_EQ(box.setAside[0].text().substr(0, mbox.string().size() + 11), mbox.string() + ", message 2");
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

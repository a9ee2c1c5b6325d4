#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ImportTestSupport.h"
#include "MailFormats/Import/EMLReader.h"
#include "MailFormats/Import/MaildirReader.h"
#include "MailFormats/Import/MboxFolderReader.h"
#include "MailFormats/Import/SourceDetector.h"

namespace vb {
namespace {

namespace fs = std::filesystem;
using testing::importFixture;
using testing::ScratchFolder;
using testing::walk;

std::vector<std::string> names(const std::vector<fs::path>& files, const fs::path& root) {
  std::vector<std::string> out;
  for (const auto& f : files) out.push_back(f.lexically_relative(root).string());
  return out;
}

std::string compoundFile() {
  std::string bytes("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  bytes.resize(600, '\0');
  return bytes;
}

TEST(EMLReader, FolderOfMessageFiles) {
  fs::path root = importFixture("eml");
  EMLReader reader(root, true, EMLReader::messageFileExtensions());
  EXPECT_EQ(reader.displayName(), "Messages: eml");
  // Byte order of full paths; hidden entries, other extensions and readme left out;
  // old.mbox is not read although it holds mbox data.
  EXPECT_EQ(names(reader.files(), root),
            (std::vector<std::string>{"10.eml", "2.eml", "42", "B.eml", "INBOX/2024/c.eml", "NOTE.EML", "a.eml",
                                      "archive.txt", "x.Msg"}));
  EXPECT_EQ(reader.estimatedCount(), 9);

  auto result = walk(reader);
  EXPECT_TRUE(result.unreadable.empty());
  ASSERT_EQ(result.messages.size(), 11u);
  const auto& first = result.messages[0];
  EXPECT_EQ(first.raw, "Subject: 10.eml\r\n\r\nbody\r\n");
  EXPECT_EQ(first.folderPath, "eml");
  EXPECT_EQ(first.sourceIdentifier, "10.eml");
  EXPECT_EQ(first.originPath, (root / "10.eml").string());
  EXPECT_TRUE(first.internalDate);
  EXPECT_TRUE(first.flags.empty());
  EXPECT_EQ(result.messages[4].folderPath, "INBOX/2024");
  // archive.txt begins with "From ": three messages from the mbox reader, with its
  // offsets and dates and the file's mailbox path.
  for (int i = 7; i < 10; ++i) {
    EXPECT_EQ(result.messages[i].folderPath, "eml");
    EXPECT_EQ(result.messages[i].originPath, (root / "archive.txt").string());
  }
  EXPECT_EQ(result.messages[7].sourceIdentifier, "0");
  EXPECT_EQ(result.messages[8].raw, "Subject: m2\n\n2\n");
  EXPECT_EQ(result.messages[9].internalDate->secondsSince1970, 1577836802);
  EXPECT_EQ(result.messages[10].sourceIdentifier, "x.Msg");
}

// A message hard-linked into a second mailbox is read under each name, with each name's
// mailbox, as a copy would be. A folder of mbox files reads a linked mailbox file once.
TEST(EMLReader, FolderReadersFileAHardLinkedMessageInEveryMailbox) {
  ScratchFolder dir;
  const auto linked = [&](const std::string& first, const std::string& second, const std::string& bytes) {
    const fs::path original = dir.write(first, bytes);
    fs::create_directories((dir / second).parent_path());
    fs::create_hard_link(original, dir / second);
  };
  linked("eml/INBOX/a.eml", "eml/Work/a.eml", "Subject: a\r\n\r\nbody\r\n");
  linked("maildir/cur/1:2,S", "maildir/.Work/cur/1:2,S", "Subject: m\r\n\r\nbody\r\n");
  for (const char* folder : {"maildir/new", "maildir/tmp", "maildir/.Work/new", "maildir/.Work/tmp"})
    fs::create_directories(dir / folder);
  linked("mbox/Inbox.mbox", "mbox/Copy.mbox", "From a@b Thu Jan  1 00:00:00 2020\nSubject: x\n\nbody\n");

  const EMLReader eml(dir / "eml", true, EMLReader::messageFileExtensions());
  EXPECT_EQ(eml.estimatedCount(), 2);
  const MaildirReader maildir(dir / "maildir", true);
  EXPECT_EQ(maildir.estimatedCount(), 2);
  for (const auto& [result, mailboxes] :
       {std::pair{walk(eml), std::vector<std::string>{"INBOX", "Work"}},
        std::pair{walk(maildir), std::vector<std::string>{"INBOX", "Work"}},
        std::pair{walk(MboxFolderReader(dir / "mbox")), std::vector<std::string>{"Copy", "Inbox"}}}) {
    std::vector<std::string> filed;
    for (const auto& message : result.messages) filed.push_back(message.folderPath);
    EXPECT_EQ(filed, mailboxes);
  }
}

TEST(EMLReader, StoppingInsideAnMboxFileEndsTheWalk) {
  EMLReader reader(importFixture("eml"), true, EMLReader::messageFileExtensions());
  auto result = walk(reader, 9);  // the second message of archive.txt
  ASSERT_EQ(result.messages.size(), 9u);
  EXPECT_EQ(result.messages.back().raw, "Subject: m2\n\n2\n");

  // An import error raised by the callback inside an mbox file is the caller's, not a
  // file to report: it leaves the walk unchanged.
  int calls = 0;
  std::vector<std::string> reports;
  try {
    reader.forEachMessage(
        [&](SourceMessage&& m) -> bool {
          ++calls;
          if (m.sourceIdentifier == "0") throw ImportError::cancelled();
          return true;
        },
        [&](const std::string& text) { reports.push_back(text); });
    FAIL();
  } catch (const ImportError& e) {
    EXPECT_EQ(e.kind, ImportError::Kind::cancelled);
  }
  EXPECT_EQ(calls, 8);
  EXPECT_TRUE(reports.empty());
}

TEST(EMLReader, MHFolderAndSingleFile) {
  fs::path root = importFixture("eml");
  EMLReader mh(root, false, {});
  EXPECT_EQ(names(mh.files(), root), std::vector<std::string>{"42"});

  ScratchFolder dir;
  auto single = dir.write("letter.dat", "Subject: single\n\nx\n");
  auto result = walk(EMLReader(single, true, EMLReader::messageFileExtensions()));
  ASSERT_EQ(result.messages.size(), 1u);
  EXPECT_EQ(result.messages[0].folderPath, "letter.dat");
  EXPECT_EQ(result.messages[0].sourceIdentifier, "letter.dat");
}

// A chosen folder's pictures and documents are handed on for the import to keep or to
// name as no mail, whatever their size; only one larger than a message of the archive may
// be is named here, before it is read, as is a message file of that size (by its subject
// and date). A file that begins like an mbox file but is no message file by name is a
// mailbox of its own: it is named, not read.
TEST(EMLReader, AFolderImportHandsOnEveryFile) {
  ScratchFolder dir;
  dir.write("a.eml", "Subject: a\n\na\n");
  dir.write("photo.jpg", "\xFF\xD8\xFF\xE0 jpeg");
  dir.write("docs/report.pdf", "%PDF-1.4");
  dir.write("Inbox", "\xEF\xBB\xBF\nFrom a@example.org Thu Jan  1 00:00:00 2020\nSubject: m\n\nm\n");
  dir.write(".DS_Store", "hidden");
  dir.write("placeholder.txt", "");
  const std::int64_t limit = 1 << 20;
  fs::resize_file(dir.write("video.mp4", ""), limit + 1);
  dir.write("scan.eml", "Subject: the scan\r\nDate: Tue, 14 Nov 2023 10:00:00 +0100\r\n\r\n" + std::string(limit, 'x'));
  const auto importer = SourceDetector::importer(dir.path());
  importer->setLargestMessage(limit);
  EXPECT_EQ(importer->estimatedCount(), 8);
  auto result = walk(*importer);
  std::vector<std::string> read;
  for (const auto& m : result.messages)
    read.push_back(fs::path(m.originPath.value_or("")).lexically_relative(dir.path()).string() + ": " + m.raw);
  EXPECT_EQ(read, (std::vector<std::string>{"a.eml: Subject: a\n\na\n",
                                            "docs/report.pdf: %PDF-1.4", "photo.jpg: \xFF\xD8\xFF\xE0 jpeg",
                                            "placeholder.txt: "}));
  const std::string refused = " bytes, more than the 1048576 bytes a message of the archive can hold; it was not read";
  EXPECT_EQ(result.unreadable,
            (std::vector<std::string>{(dir / "Inbox").string() +
                                          ": an mbox file, which is not read with the folder's other mail; import it "
                                          "on its own",
                                      (dir / "scan.eml").string() +
                                          ": the message \"the scan\" of Tue, 14 Nov 2023 10:00:00 +0100 is 1048636" + refused,
                                      (dir / "video.mp4").string() + ": 1048577" + refused,
                                      (dir / ".DS_Store").string() + ": a hidden file, not read"}));
}

TEST(EMLReader, NothingToReadIsUnsupported) {
  ScratchFolder dir;
  fs::create_directories(dir / "empty");
  dir.write("pdfs/only.pdf", "%PDF");
  for (auto root : {dir / "empty", dir / "pdfs", dir / "missing"}) {
    EMLReader reader(root, true, EMLReader::messageFileExtensions());
    EXPECT_EQ(reader.estimatedCount(), 0);
    try {
      walk(reader);
      FAIL() << root;
    } catch (const ImportError& e) {
      EXPECT_EQ(e.kind, ImportError::Kind::unsupported);
      EXPECT_EQ(std::string(e.what()), "Unsupported mail source at " + root.string());
    }
  }
}

TEST(EMLReader, BadFilesAreReportedAndLinksNotFollowed) {
  ScratchFolder outside;
  outside.write("secret.eml", "Subject: outside\n\nx\n");
  ScratchFolder dir;
  dir.write("a.eml", "Subject: a\n\na\n");
  dir.write("b.eml", "");  // empty: handed on, for the import to name it
  dir.write("c.eml", "Subject: c\n\nc\n");
  fs::create_symlink(outside / "secret.eml", dir / "link.eml");
  fs::create_directory_symlink(dir.path(), dir / "loop");
  auto result = walk(EMLReader(dir.path(), true, EMLReader::messageFileExtensions()));
  ASSERT_EQ(result.messages.size(), 3u);
  EXPECT_EQ(result.messages[0].sourceIdentifier, "a.eml");
  EXPECT_EQ(result.messages[1].raw, "");
  EXPECT_EQ(result.messages[2].sourceIdentifier, "c.eml");
  EXPECT_TRUE(result.unreadable.empty());

  // A chosen file that cannot be read is named, and the walk ends normally.
  ASSERT_EQ(::mkfifo((dir / "pipe.eml").c_str(), 0600), 0);
  auto pipe = walk(EMLReader(dir / "pipe.eml", true, EMLReader::messageFileExtensions()));
  EXPECT_TRUE(pipe.messages.empty());
  EXPECT_EQ(pipe.unreadable, std::vector<std::string>{(dir / "pipe.eml").string() + ": not a regular file"});
}

TEST(EMLReader, OutlookMessageFiles) {
  ScratchFolder dir;
  auto msg = dir.write("mail/item.msg", compoundFile());
  struct timeval times[2] = {{981173106, 0}, {981173106, 0}};
  ASSERT_EQ(::utimes(msg.c_str(), times), 0);
  EXPECT_TRUE(EMLReader::looksLikeMSG(compoundFile()));
  EXPECT_FALSE(EMLReader::looksLikeMSG(compoundFile().substr(0, 511)));

  auto rebuilt = [](ByteView bytes) -> std::optional<EMLReader::OutlookMessage> {
    EXPECT_EQ(bytes.size(), 600u);
    return EMLReader::OutlookMessage{"Subject: rebuilt\r\n\r\nx\r\n", std::nullopt, true};
  };
  auto result = walk(EMLReader(dir / "mail", true, EMLReader::messageFileExtensions(),
                               EMLReader::OtherFiles::leftOut, rebuilt));
  ASSERT_EQ(result.messages.size(), 1u);
  const auto& m = result.messages[0];
  EXPECT_EQ(m.raw, "Subject: rebuilt\r\n\r\nx\r\n");
  EXPECT_EQ(m.origin, MessageOrigin::reconstructed);
  EXPECT_EQ(m.reconstructedFrom, "msg");
  EXPECT_EQ(m.flags, MessageFlagSet{MessageFlag::seen});
  EXPECT_EQ(m.internalDate->secondsSince1970, 981173106);  // no received time: the file's date

  auto notOutlook = [](ByteView) -> std::optional<EMLReader::OutlookMessage> { return std::nullopt; };
  auto plain = walk(EMLReader(dir / "mail", true, EMLReader::messageFileExtensions(),
                               EMLReader::OtherFiles::leftOut, notOutlook));
  ASSERT_EQ(plain.messages.size(), 1u);
  EXPECT_EQ(plain.messages[0].raw, compoundFile());
  EXPECT_EQ(plain.messages[0].origin, MessageOrigin::received);

  auto damaged = [](ByteView) -> std::optional<EMLReader::OutlookMessage> {
    throw std::runtime_error("sector chain loops");
  };
  auto broken = walk(EMLReader(dir / "mail", true, EMLReader::messageFileExtensions(),
                               EMLReader::OtherFiles::leftOut, damaged));
  EXPECT_TRUE(broken.messages.empty());
  EXPECT_EQ(broken.unreadable,
            std::vector<std::string>{msg.string() + ": a damaged Outlook message (sector chain loops)"});

  // The default Outlook reader names a file that only looks like one; it is never
  // imported as its raw compound bytes.
  auto byDefault = walk(EMLReader(dir / "mail", true, EMLReader::messageFileExtensions()));
  EXPECT_TRUE(byDefault.messages.empty());
  ASSERT_EQ(byDefault.unreadable.size(), 1u);
  EXPECT_TRUE(byDefault.unreadable[0].starts_with(msg.string() + ": a damaged Outlook message (damaged: "));
}

}  // namespace
}  // namespace vb

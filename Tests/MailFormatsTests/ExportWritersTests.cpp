#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ImportTestSupport.h"
#include "Foundation/SHA256.h"
#include "MailFormats/Export/Exporters.h"
#include "MailFormats/Import/EMLReader.h"
#include "MailFormats/Import/MaildirReader.h"
#include "MailFormats/Import/MboxReader.h"

namespace vb {
namespace {

namespace fs = std::filesystem;
using testing::readText;
using testing::ScratchFolder;
using testing::walk;

// 2024-01-02 03:04:05 UTC.
constexpr Date jan2 = Date::fromSecondsSince1970(1704164645);

ExportedMessage exported(std::string folder, MessageFlagSet flags = {}, std::optional<Date> date = jan2,
                         std::string subject = "Subject", std::int64_t sequence = 0) {
  return ExportedMessage(std::move(folder), std::move(flags), date, "0123456789abcdef0123", std::move(subject),
                         "a@example.org", "b@example.org", sequence);
}

std::string message(const std::string& subject, const std::string& body = "Body line\r\n") {
  return "From: Alice <alice@example.org>\r\nDate: Tue, 2 Jan 2024 03:04:05 +0000\r\nSubject: " + subject +
         "\r\n\r\n" + body;
}

std::vector<std::string> filesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string shellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs a command through the shell and returns what it printed; fails the test on a non-zero status.
std::string run(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  EXPECT_EQ(::pclose(pipe), 0) << command;
  return output;
}

TEST(MboxExporter, QuotingAndFraming) {
  const std::pair<std::string, std::string> quoting[] = {
      {"From me\n>From me\n>>From me\nFrom:\nfrom here\n", ">From me\n>>From me\n>>>From me\nFrom:\nfrom here\n"},
      {"From first\r\nx", ">From first\r\nx"},
      {">>>From", ">>>From"},
      {"", ""},
  };
  for (const auto& [in, out] : quoting) EXPECT_EQ(MboxExporter::quote(in), out) << in;

  ScratchFolder folder("mbox-framing");
  MboxExporter writer(folder / "out");
  writer.write("a", exported("INBOX"));
  writer.write("b\r\n", exported("INBOX"));
  writer.write("c\n", exported("INBOX"));
  writer.write("d\nx", exported("INBOX"));
  writer.write("", exported("INBOX", {}, std::nullopt));
  writer.finish();
  // The separator line ends as the message's lines do, a blank LF line follows every
  // message, and a message without a final line break gets one before it and the mark on
  // its separator line.
  const std::string line = "From MAILER-DAEMON Tue Jan 2 03:04:05 2024";
  EXPECT_EQ(readText(folder / "out/INBOX.mbox"),
            line + " unterminated\r\na\r\n\n" + line + "\r\nb\r\n\n" + line + "\nc\n\n" + line +
                " unterminated\nd\nx\n\n" + "From MAILER-DAEMON Thu Jan 1 00:00:00 1970 unterminated\r\n\r\n\n");
  EXPECT_EQ(writer.pagesSetPlainly(), 0);
  std::vector<std::string> read;
  for (const auto& m : walk(MboxReader(folder / "out/INBOX.mbox", "INBOX")).messages) read.push_back(m.raw);
  EXPECT_EQ(read, (std::vector<std::string>{"a", "b\r\n", "c\n", "d\nx", ""}));
}

TEST(MboxExporter, SeparatorLineSenderAndDate) {
  struct Case {
    std::string raw;
    std::optional<Date> date;
    std::string expected;
  };
  const Case cases[] = {
      {message("x"), std::nullopt, "From alice@example.org Tue Jan 2 03:04:05 2024"},
      {"From: b@example.org\r\nDate: Mon, 11 Mar 2024 10:00:00 +0100\r\n\r\n", std::nullopt,
       "From b@example.org Mon Mar 11 09:00:00 2024"},
      {"From: b@example.org\r\n\r\n", Date::fromSecondsSince1970(-86400), "From b@example.org Wed Dec 31 00:00:00 1969"},
      {"From: \"x y\" <a\\ b@example.org>\r\n\r\n", jan2, "From MAILER-DAEMON Tue Jan 2 03:04:05 2024"},
      {"Subject: none\r\n\r\n", std::nullopt, "From MAILER-DAEMON Thu Jan 1 00:00:00 1970"},
      {"From: a@b\r\n\r\n", Date::fromSecondsSince1970(1e300), "From a@b Thu Jan 1 00:00:00 1970"},
      {"From: a@b\r\n\r\n", Date::fromSecondsSince1970(-HUGE_VAL), "From a@b Thu Jan 1 00:00:00 1970"},
      {"From: a@b\r\n\r\n", Date::fromSecondsSince1970(std::nan("")), "From a@b Thu Jan 1 00:00:00 1970"},
  };
  for (const auto& c : cases) EXPECT_EQ(MboxExporter::separatorLine(c.raw, c.date), c.expected) << c.raw;
}

TEST(MboxExporter, FileNamesFromServerMailboxesAreSafe) {
  const std::pair<std::string, std::string> names[] = {
      {"", "INBOX.mbox"},          {"Sent", "Sent.mbox"},        {"a/b", "a.b.mbox"},
      {"..", "INBOX.mbox"},        {"../../etc", "etc.mbox"},    {".hidden", "hidden.mbox"},
      {"a\x01" "b/\n.x", "a b.x.mbox"}, {"Re:port\\x", "Re-port-x.mbox"}, {std::string("N\0L", 3), "N L.mbox"},
  };
  for (const auto& [path, expected] : names) EXPECT_EQ(MboxExporter::fileName(path), expected) << path;
}

TEST(MboxExporter, MailboxesMeetingInOneFileShareItAndEarlierFilesAreKept) {
  ScratchFolder folder("mbox-files");
  auto out = folder / "out";
  fs::create_directories(out);
  testing::writeText(out / "INBOX.mbox", "From old Thu Jan 1 00:00:00 1970\r\nold\r\n");
  MboxExporter writer(out);
  writer.write(message("1"), exported(""));
  writer.write(message("2"), exported("a/b"));
  writer.write(message("3"), exported("INBOX"));
  writer.write(message("4"), exported("a.b"));
  writer.write(message("5"), exported("a/b"));
  writer.write(message("6"), exported(".."));
  writer.finish();
  // ".." names no file of its own: nothing is left of it once cleaned.
  EXPECT_EQ(filesIn(out), (std::vector<std::string>{"INBOX.mbox", "a.b.mbox"}));

  auto inbox = walk(MboxReader(out / "INBOX.mbox", "INBOX")).messages;
  ASSERT_EQ(inbox.size(), 4u);
  EXPECT_EQ(inbox[0].raw, "old\r\n");
  EXPECT_EQ(inbox[1].raw, message("1"));
  EXPECT_EQ(inbox[2].raw, message("3"));
  EXPECT_EQ(inbox[3].raw, message("6"));
  auto ab = walk(MboxReader(out / "a.b.mbox", "a.b")).messages;
  ASSERT_EQ(ab.size(), 3u);
  EXPECT_EQ(ab[1].raw, message("4"));
  EXPECT_EQ(ab[2].raw, message("5"));
}

// Every message comes back byte for byte through our reader, whatever its line ends and
// however it ends: with an empty line (the first message, where the reader once decided
// the whole file's framing), with or without a final line break, with an empty body or
// with "From " lines. Python's mailbox module gives back the same bytes for every message
// that ends with a line break and holds no quoted line (it undoes no quoting).
TEST(MboxExporter, RoundTripsByteForByteThroughOurReaderAndPython) {
  auto lf = [](std::string text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
      if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
  };
  const std::string quoting = message("quoting", "From the start\r\n>From one\r\n>>From two\r\nFrom: not quoted\r\n");
  const std::string separatorLike = "From x Thu Jan  1 00:00:00 1970\r\nSubject: starts like a separator\r\n\r\nbody\r\n";
  const std::string emptyLast = message("empty last line", "text\r\n\r\n");
  const std::string unterminated = message("no final line break", "text");
  const std::string emptyBody = message("empty body", "");
  const std::vector<std::string> messages = {
      emptyLast, lf(emptyLast), message("plain"), lf(message("plain LF")), unterminated, lf(unterminated),
      message("blank lines", "a\r\n\r\n\r\nb\r\n"), lf(message("blank lines LF", "a\r\n\r\n\r\nb\r\n")), quoting,
      lf(quoting), separatorLike, lf(separatorLike), emptyBody, lf(emptyBody),
      message("unterminated quoting", "x\r\nFrom y"), message("last"), lf(message("last LF"))};
  ScratchFolder folder("mbox-roundtrip");
  MboxExporter writer(folder / "out");
  for (const auto& m : messages) writer.write(m, exported("Work"));
  writer.finish();
  const fs::path mbox = folder / "out/Work.mbox";

  for (MboxReader::Variant variant : {MboxReader::Variant::mboxrd, MboxReader::Variant::automatic}) {
    auto read = walk(MboxReader(mbox, "Work", variant)).messages;
    ASSERT_EQ(read.size(), messages.size());
    for (std::size_t i = 0; i < messages.size(); ++i) EXPECT_EQ(read[i].raw, messages[i]) << i;
  }

  const std::string python = run(
      "python3 -c 'import mailbox, sys, hashlib\n"
      "for k in mailbox.mbox(sys.argv[1], create=False).keys(): "
      "print(hashlib.sha256(mailbox.mbox(sys.argv[1], create=False).get_bytes(k)).hexdigest())' " +
      shellQuoted(mbox.string()));
  std::vector<std::string> digests;
  for (std::size_t at = 0; at + 64 <= python.size(); at += 65) digests.push_back(python.substr(at, 64));
  ASSERT_EQ(digests.size(), messages.size()) << python;
  int compared = 0;
  for (std::size_t i = 0; i < messages.size(); ++i)
    if (messages[i].find("From ") == std::string::npos && messages[i].ends_with('\n')) {
      EXPECT_EQ(digests[i], sha256Hex(messages[i])) << i;
      ++compared;
    }
  EXPECT_EQ(compared, 10);
}

// mexport writes each message after its From_ line with nothing between. A blank line
// before a From_ line reads as framing, as Python's mailbox reads it: a message that ends
// with an empty line comes back without it; every other one comes back as it was.
TEST(MboxExporter, ReadsWhatMblazeWrites) {
  if (::access("/usr/bin/mexport", X_OK) != 0) GTEST_SKIP() << "mblaze is not installed";
  ScratchFolder folder("mbox-mexport");
  const std::vector<std::string> messages = {"From: a@example.org\nSubject: one\n\nends empty\n\n",
                                             "From: a@example.org\nSubject: two\n\nFrom here\n>From there\n",
                                             "From: a@example.org\nSubject: three\n\nlast\n"};
  std::string files;
  for (std::size_t i = 0; i < messages.size(); ++i)
    files += " " + shellQuoted(folder.write(std::to_string(i) + ".eml", messages[i]).string());
  auto path = folder.write("mexport.mbox", run("mexport" + files));
  for (MboxReader::Variant variant : {MboxReader::Variant::mboxrd, MboxReader::Variant::automatic}) {
    auto read = walk(MboxReader(path, "x", variant)).messages;
    ASSERT_EQ(read.size(), messages.size());
    EXPECT_EQ(read[0].raw, "From: a@example.org\nSubject: one\n\nends empty\n");
    for (std::size_t i = 1; i < messages.size(); ++i) EXPECT_EQ(read[i].raw, messages[i]) << i;
  }
}

TEST(MaildirExporter, NamesFlagsAndFolders) {
  EXPECT_EQ(MaildirExporter::flagLetters({MessageFlag::seen, MessageFlag::answered}), "RS");
  EXPECT_EQ(MaildirExporter::flagLetters({MessageFlag::draft, MessageFlag::flagged, MessageFlag::answered,
                                          MessageFlag::seen, MessageFlag::deleted, MessageFlag::recent}),
            "DFRST");
  const std::pair<std::string, std::string> folders[] = {
      {"", ""},          {"INBOX", ""},         {"inbox", ""},        {"Sent", ".Sent"},   {"Archive/2024", ".Archive.2024"},
      {"INBOX/Sub", ".INBOX.Sub"}, {"/", ""},   {"..", ""},           {"../../x", ".x"},   {"a/./.b//c", ".a.b.c"},
      {"a\x01" "b/\n.x", ".a b.x"}, {std::string("N\0L", 3), ".N L"},
  };
  for (const auto& [path, expected] : folders) EXPECT_EQ(MaildirExporter::folderName(path), expected) << path;

  ScratchFolder folder("maildir-names");
  MaildirExporter writer(folder / "out");
  const std::string raw(5120, 'x');
  writer.write("m1", exported("Sent"));
  writer.write("m2", exported("Sent"));
  writer.write(raw, exported("Sent", {MessageFlag::seen, MessageFlag::answered}));
  writer.write("m4", exported("inbox", {}, std::nullopt));
  EXPECT_EQ(filesIn(folder / "out/.Sent/cur"),
            (std::vector<std::string>{"1704164645.1.vellumbox,S=2:2,", "1704164645.2.vellumbox,S=2:2,",
                                      "1704164645.3.vellumbox,S=5120:2,RS"}));
  EXPECT_EQ(filesIn(folder / "out/.Sent"), (std::vector<std::string>{"cur", "new", "tmp"}));
  struct stat status {};
  ASSERT_EQ(::stat((folder / "out/.Sent/cur/1704164645.3.vellumbox,S=5120:2,RS").c_str(), &status), 0);
  EXPECT_EQ(status.st_mtime, 1704164645);
  // Without a date the file is named from the current time and keeps its own time.
  auto inbox = filesIn(folder / "out/cur");
  ASSERT_EQ(inbox.size(), 1u);
  EXPECT_GT(std::stoll(inbox[0]), 1704164645);
  EXPECT_EQ(readText(folder / "out/cur" / inbox[0]), "m4");
  // So is a message whose date no whole number of seconds holds.
  for (const double seconds : {HUGE_VAL, -HUGE_VAL, std::nan(""), 1e300})
    writer.write("odd", exported("Odd", {}, Date::fromSecondsSince1970(seconds)));
  const auto odd = filesIn(folder / "out/.Odd/cur");
  ASSERT_EQ(odd.size(), 4u);
  for (const std::string& name : odd) {
    EXPECT_GT(std::stoll(name), 1704164645) << name;
    ASSERT_EQ(::stat((folder / "out/.Odd/cur" / name).c_str(), &status), 0);
    EXPECT_GT(status.st_mtime, 1704164645) << name;
  }
}

TEST(MaildirExporter, SecondExportKeepsTheFirstAndEverythingReadsBack) {
  ScratchFolder folder("maildir-roundtrip");
  const std::vector<std::pair<std::string, ExportedMessage>> messages = {
      {message("one"), exported("INBOX", {MessageFlag::seen})},
      {message("two", "no final line break"), exported("Archive/2024", {MessageFlag::flagged, MessageFlag::answered})},
      {"Subject: lf only\n\nbody\n", exported("Archive/2024")},
  };
  for (int round = 0; round < 2; ++round) {
    MaildirExporter writer(folder / "out");
    for (const auto& [raw, meta] : messages) writer.write(raw, meta);
    writer.finish();
  }
  auto read = walk(MaildirReader(folder / "out", true));
  EXPECT_TRUE(read.unreadable.empty());
  ASSERT_EQ(read.messages.size(), 6u);
  std::map<std::string, int> seen;
  for (const auto& m : read.messages) {
    bool found = false;
    for (const auto& [raw, meta] : messages)
      if (m.raw == raw && m.folderPath == meta.folder && m.flags == meta.flags) found = true;
    EXPECT_TRUE(found) << m.raw;
    ++seen[m.raw];
  }
  for (const auto& [raw, meta] : messages) EXPECT_EQ(seen[raw], 2);

  // Python's mailbox module reads the same tree: bytes, folders and flags.
  auto listing = run("/usr/bin/python3 -c " + shellQuoted(R"(
import mailbox, sys
root = mailbox.Maildir(sys.argv[1], create=False)
for name, box in [('INBOX', root)] + [(f, root.get_folder(f)) for f in sorted(root.list_folders())]:
    for key in sorted(box.keys()):
        m = box.get_message(key)
        print(name, m.get_flags(), repr(box.get_bytes(key)))
)") + " " + shellQuoted((folder / "out").string()));
  EXPECT_EQ(listing,
            "INBOX S b'From: Alice <alice@example.org>\\r\\nDate: Tue, 2 Jan 2024 03:04:05 +0000\\r\\nSubject: "
            "one\\r\\n\\r\\nBody line\\r\\n'\n"
            "INBOX S b'From: Alice <alice@example.org>\\r\\nDate: Tue, 2 Jan 2024 03:04:05 +0000\\r\\nSubject: "
            "one\\r\\n\\r\\nBody line\\r\\n'\n"
            "Archive.2024 FR b'From: Alice <alice@example.org>\\r\\nDate: Tue, 2 Jan 2024 03:04:05 +0000\\r\\n"
            "Subject: two\\r\\n\\r\\nno final line break'\n"
            "Archive.2024 FR b'From: Alice <alice@example.org>\\r\\nDate: Tue, 2 Jan 2024 03:04:05 +0000\\r\\n"
            "Subject: two\\r\\n\\r\\nno final line break'\n"
            "Archive.2024  b'Subject: lf only\\n\\nbody\\n'\n"
            "Archive.2024  b'Subject: lf only\\n\\nbody\\n'\n");
}

TEST(EMLExporter, NamesFoldersAndCollisions) {
  ScratchFolder folder("eml-names");
  EMLExporter writer(folder / "out", ExportNaming{"{subject}"});
  writer.write("1", exported("INBOX", {}, jan2, "Invoice"));
  writer.write("2", exported("INBOX", {}, jan2, "invoice"));
  writer.write("3", exported("Other", {}, jan2, "Invoice"));
  writer.write("4", exported("../x", {}, jan2, "../../escape"));
  writer.write("5", exported("/../..", {}, jan2, ".."));
  EXPECT_EQ(filesIn(folder / "out"), (std::vector<std::string>{"INBOX", "Other", "x"}));
  EXPECT_EQ(filesIn(folder / "out/INBOX"), (std::vector<std::string>{"Invoice.eml", "invoice (2).eml", "message.eml"}));
  EXPECT_EQ(readText(folder / "out/INBOX/invoice (2).eml"), "2");
  EXPECT_EQ(filesIn(folder / "out/Other"), (std::vector<std::string>{"Invoice.eml"}));
  EXPECT_EQ(filesIn(folder / "out/x"), (std::vector<std::string>{"-..-escape.eml"}));

  // Sequence: the caller's when given, else the folder's own counter.
  EMLExporter numbered(folder / "numbered", ExportNaming{"{seq}-{id}"});
  numbered.write("a", exported("INBOX"));
  numbered.write("b", exported("INBOX", {}, jan2, "s", 9));
  numbered.write("c", exported("Other"));
  EXPECT_EQ(filesIn(folder / "numbered/INBOX"),
            (std::vector<std::string>{"1-0123456789abcdef.eml", "9-0123456789abcdef.eml"}));
  EXPECT_EQ(filesIn(folder / "numbered/Other"), (std::vector<std::string>{"1-0123456789abcdef.eml"}));
}

TEST(EMLExporter, SecondExportKeepsTheFirstAndReadsBack) {
  ScratchFolder folder("eml-second");
  const std::string first = message("first"), second = message("second");
  for (const auto& raw : {first, second}) {
    auto writer = ExporterFactory::make(ExportFormat::eml, folder / "out", ExportNaming{"{yyyy} {subject}"});
    writer->write(raw, exported("Work/2024", {}, jan2, "Report"));
    writer->finish();
  }
  EXPECT_EQ(readText(folder / "out/Work/2024/2024 Report.eml"), first);
  EXPECT_EQ(readText(folder / "out/Work/2024/2024 Report (2).eml"), second);

  auto read = walk(EMLReader(folder / "out", true, EMLReader::messageFileExtensions()));
  ASSERT_EQ(read.messages.size(), 2u);
  // The reader lists by path text: " (2)" sorts before ".eml".
  EXPECT_EQ(read.messages[0].raw, second);
  EXPECT_EQ(read.messages[1].raw, first);
  EXPECT_EQ(read.messages[0].folderPath, "Work/2024");
}

TEST(EMLExporter, LinksLeftInTheDestinationAreNotFollowedOut) {
  ScratchFolder folder("eml-link");
  fs::create_directories(folder / "out");
  fs::create_directories(folder / "elsewhere");
  fs::create_directory_symlink(folder / "elsewhere", folder / "out/INBOX");
  EMLExporter writer(folder / "out", ExportNaming{"{subject}"});
  EXPECT_THROW(writer.write("x", exported("INBOX")), fileio::IOError);
  EXPECT_TRUE(fs::is_empty(folder / "elsewhere"));

  fs::create_directories(folder / "maildir");
  fs::create_directory_symlink(folder / "elsewhere", folder / "maildir/.Work");
  MaildirExporter maildir(folder / "maildir");
  EXPECT_THROW(maildir.write("x", exported("Work")), fileio::IOError);
  EXPECT_TRUE(fs::is_empty(folder / "elsewhere")) << "no folder is made through the link";

  fs::create_directories(folder / "mbox");
  fs::create_symlink(folder / "elsewhere/target", folder / "mbox/INBOX.mbox");
  MboxExporter mbox(folder / "mbox");
  EXPECT_THROW(mbox.write("x", exported("INBOX")), fileio::IOError);
  EXPECT_FALSE(fs::exists(folder / "elsewhere/target"));
}

// Servers allow mailbox names longer than the 255 bytes a file name may have; two such
// names that differ only at their end must still land in places of their own.
TEST(ExporterFactory, LongMailboxNamesAreShortenedNotSkipped) {
  const std::string common = "Projekt " + std::string(140, 'x') + " \u00e4\u00f6\u00fc" + std::string(140, 'y');
  const std::vector<std::string> mailboxes{common + " one", common + " two"};
  for (ExportFormat format : {ExportFormat::mboxrd, ExportFormat::maildir, ExportFormat::eml}) {
    SCOPED_TRACE(std::string(rawValue(format)));
    ScratchFolder folder("long-names");
    auto writer = ExporterFactory::make(format, folder / "out", ExportNaming{"{subject}"});
    for (const std::string& mailbox : mailboxes) writer->write(message(mailbox), exported(mailbox));
    writer->finish();
    std::size_t files = 0;
    std::set<fs::path> places;
    for (const auto& entry : fs::recursive_directory_iterator(folder / "out")) {
      EXPECT_LE(entry.path().filename().string().size(), 255u);
      if (!entry.is_regular_file()) continue;
      ++files;
      places.insert(format == ExportFormat::maildir ? entry.path().parent_path().parent_path() : entry.path());
    }
    EXPECT_EQ(files, 2u);
    EXPECT_EQ(places.size(), 2u) << "each mailbox has a file or folder of its own";
  }
}

TEST(ExporterFactory, FormatsAndTheArchiveBuiltPDF) {
  EXPECT_EQ(exportFormatFromRaw("maildir"), ExportFormat::maildir);
  EXPECT_FALSE(exportFormatFromRaw("MBOXRD"));
  EXPECT_EQ(label(ExportFormat::eml), "Individual .eml files");
  ScratchFolder folder("factory");
  try {
    ExporterFactory::make(ExportFormat::pdf, folder / "pdf", ExportNaming{});
    FAIL() << "pdf is built by the archive";
  } catch (const ExportFormatError& error) {
    EXPECT_EQ(error.kind, ExportFormatError::Kind::builtByTheArchive);
    EXPECT_EQ(error.format, ExportFormat::pdf);
  }
  EXPECT_FALSE(fs::exists(folder / "pdf"));
  EXPECT_NE(dynamic_cast<MboxExporter*>(ExporterFactory::make(ExportFormat::mboxrd, folder / "m", {}).get()), nullptr);
  EXPECT_TRUE(fs::is_directory(folder / "m"));
  testing::writeText(folder / "file", "");
  EXPECT_THROW(ExporterFactory::make(ExportFormat::maildir, folder / "file/sub", {}), fileio::IOError);
}

}  // namespace
}  // namespace vb

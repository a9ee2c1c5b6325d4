#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <tuple>

#include "ImportTestSupport.h"
#include "MailFormats/Import/MaildirReader.h"
#include "MailFormats/Import/MboxReader.h"
#include "Support/RunCommand.h"

namespace vb {
namespace {

using testing::importFixture;
using testing::ScratchFolder;
using testing::walk;
using Variant = MboxReader::Variant;

std::string bodyOf(const SourceMessage& m) {
  auto at = m.raw.find("\n\n");
  auto crlf = m.raw.find("\r\n\r\n");
  if (crlf != std::string::npos && (at == std::string::npos || crlf < at)) return m.raw.substr(crlf + 4);
  return at == std::string::npos ? std::string() : m.raw.substr(at + 2);
}

TEST(MboxReader, LFFileWithAutoDialect) {
  MboxReader reader(importFixture("mboxo-lf.mbox"));
  EXPECT_EQ(reader.folderPath(), "mboxo-lf");
  EXPECT_EQ(reader.displayName(), "mbox: mboxo-lf.mbox");
  EXPECT_EQ(reader.estimatedCount(), -1);
  auto result = walk(reader);
  ASSERT_EQ(result.messages.size(), 2u);
  EXPECT_TRUE(result.unreadable.empty());

  const auto& first = result.messages[0];
  // Bytes before the first separator belong to no message; the "From here" line has
  // neither a blank line before it nor a date and stays in the body; ">>From" makes auto
  // read it as mboxrd. Only the blank line before the next separator goes.
  EXPECT_EQ(bodyOf(first),
            "Hello\nFrom the archive\n>From deeper\nlast line\n"
            "From here on this line is body: no blank line before it\n\n");
  EXPECT_EQ(first.raw.rfind("From: alice@example.org", 0), 0u);
  EXPECT_EQ(first.flags, MessageFlagSet{MessageFlag::seen});
  ASSERT_TRUE(first.internalDate);
  EXPECT_EQ(first.internalDate->secondsSince1970, 1577836800);
  EXPECT_EQ(first.sourceIdentifier, "33");  // offset of the separator line
  EXPECT_EQ(first.originPath, importFixture("mboxo-lf.mbox").string());
  EXPECT_EQ(first.folderPath, "mboxo-lf");
  EXPECT_EQ(first.origin, MessageOrigin::received);
  EXPECT_FALSE(first.reconstructedFrom);

  const auto& second = result.messages[1];
  EXPECT_EQ(bodyOf(second), "second body\n");
  EXPECT_EQ(second.flags, (MessageFlagSet{MessageFlag::answered, MessageFlag::flagged}));
  EXPECT_EQ(second.internalDate->secondsSince1970, 1580560200);
}

TEST(MboxReader, NamedDialectsChangeOnlyTheQuoting) {
  auto mboxo = walk(MboxReader(importFixture("mboxo-lf.mbox"), "x", Variant::mboxo));
  ASSERT_EQ(mboxo.messages.size(), 2u);
  EXPECT_NE(mboxo.messages[0].raw.find("\nFrom the archive\n>>From deeper\n"), std::string::npos);

  auto mboxcl2 = walk(MboxReader(importFixture("mboxo-lf.mbox"), "x", Variant::mboxcl2));
  EXPECT_NE(mboxcl2.messages[0].raw.find("\n>From the archive\n>>From deeper\n"), std::string::npos);
}

TEST(MboxReader, CRLFFileSeparatorsNeedNoBlankLine) {
  auto result = walk(MboxReader(importFixture("mboxrd-crlf.mbox"), "Inbox", Variant::automatic));
  ASSERT_EQ(result.messages.size(), 3u);
  // Each separator is judged on its own: the blank line before the first goes, the
  // second follows text and takes nothing away.
  EXPECT_EQ(bodyOf(result.messages[0]), "From one\r\n>From two\r\n>>From three\r\n");
  EXPECT_EQ(result.messages[0].flags, (MessageFlagSet{MessageFlag::seen, MessageFlag::flagged}));
  EXPECT_EQ(result.messages[0].internalDate->secondsSince1970, 1583136000);
  EXPECT_EQ(bodyOf(result.messages[1]), "body ends here\r\n");
  EXPECT_EQ(bodyOf(result.messages[2]), "x\r\n");
  EXPECT_EQ(result.messages[2].folderPath, "Inbox");
}

// Writers such as mblaze's mexport put no blank line between messages: a From_ line with a
// sender and a date separates all the same, while a body line that merely begins with
// "From " stays where it is.
TEST(MboxReader, FullFromLinesSeparateWithoutBlankLines) {
  for (const std::string eol : {"\n", "\r\n"}) {
    std::string file;
    for (const char* line :
         {"From a@example.org Thu Jan  1 00:00:00 2020", "Subject: one", "", "text", "From here on", "From x Mon, no date",
          "From the 1st of May", "From b@example.org Fri Jan  2 00:00:00 2020", "Subject: two", "", "body two",
          "From c Sat Jan  3 00:00:00 2020 +0100", "Subject: three", "", "last", ""})
      file += line + eol;
    ScratchFolder dir;
    auto result = walk(MboxReader(dir.write("no-blank-lines.mbox", file)));
    std::vector<std::string> raws;
    for (const auto& m : result.messages) raws.push_back(m.raw);
    // A blank line at the end of the file is framing, as before a separator.
    EXPECT_EQ(raws, (std::vector<std::string>{
                        "Subject: one" + eol + eol + "text" + eol + "From here on" + eol + "From x Mon, no date" + eol +
                            "From the 1st of May" + eol,
                        "Subject: two" + eol + eol + "body two" + eol,
                        "Subject: three" + eol + eol + "last" + eol,
                    }))
        << "line ends " << eol.size();
    ASSERT_EQ(result.messages.size(), 3u);
    EXPECT_EQ(result.messages[2].internalDate->secondsSince1970, 1578006000);
  }
}

// Messages written by Python's mailbox module come back byte for byte, and so do those
// mblaze's mexport wrote, but for the one that ends with an empty line: mexport writes no
// blank line between messages, and that line reads as framing, as Python reads it.
TEST(MboxReader, ReadsWhatOtherToolsWriteByteForByte) {
  if (::access("/usr/bin/python3", X_OK) != 0 || ::access("/usr/bin/mexport", X_OK) != 0)
    GTEST_SKIP() << "python3 or mblaze is not installed";
  ScratchFolder dir;
  const std::vector<std::string> originals = {
      "From: a@example.org\nSubject: one\nDate: Thu, 02 Jan 2020 10:00:00 +0000\n\nFrom here\nsecond line\n",
      "From: b@example.org\nSubject: ends with a blank line\n\nbody two\n\n",
      "From: c@example.org\nSubject: quoted\n\n>From there\n>>From further\nFrom top\n",
      "From: d@example.org\nSubject: last\n\nx\n",
  };
  std::string maildirFiles;
  testing::runCommand("mkdir -p '" + (dir / "in/cur").string() + "' '" + (dir / "in/new").string() + "' '" +
                      (dir / "in/tmp").string() + "'");
  for (std::size_t i = 0; i < originals.size(); ++i) {
    auto file = dir.write("in/cur/" + std::to_string(i) + ".eml:2,", originals[i]);
    maildirFiles += " '" + file.string() + "'";
  }
  // mailbox.mbox quotes mboxo-style; for mboxrd the quoting is done before handing over.
  const std::string python = R"py(
import mailbox, re, sys, glob
quote_rd = len(sys.argv) > 3
box = mailbox.mbox(sys.argv[1])
box._mangle_from_ = not quote_rd
for name in sorted(glob.glob(sys.argv[2] + "/cur/*")):
    data = open(name, "rb").read()
    if quote_rd: data = re.sub(rb"(?m)^(>*From )", rb">\1", data)
    box.add(mailbox.mboxMessage(data))
box.flush()
)py";
  auto written = dir.write("write.py", python);
  const std::string in = " '" + (dir / "in").string() + "'";
  ASSERT_EQ(testing::runCommand("/usr/bin/python3 '" + written.string() + "' '" + (dir / "mboxo.mbox").string() + "'" + in), 0);
  ASSERT_EQ(
      testing::runCommand("/usr/bin/python3 '" + written.string() + "' '" + (dir / "mboxrd.mbox").string() + "'" + in + " rd"),
      0);
  const std::string env = "MBLAZE='" + (dir / "mblaze").string() + "' ";
  ASSERT_EQ(testing::runCommand("mkdir '" + (dir / "mblaze").string() + "' && touch '" + (dir / "mblaze/seq").string() +
                                "' && " + env + "mexport" + maildirFiles + " > '" + (dir / "mexport.mbox").string() + "'"),
            0);

  auto raws = [](const std::vector<SourceMessage>& messages) {
    std::vector<std::string> out;
    for (const auto& m : messages) out.push_back(m.raw);
    return out;
  };
  // mboxo cannot tell a quoted "From " from a written ">From ": that message is left out.
  std::vector<std::string> mboxoOriginals = originals;
  mboxoOriginals.erase(mboxoOriginals.begin() + 2);
  std::vector<std::string> mexportOriginals = originals;
  mexportOriginals[1].pop_back();
  for (auto [file, variant, expected] :
       {std::tuple{"mboxrd.mbox", Variant::automatic, originals}, {"mboxrd.mbox", Variant::mboxrd, originals},
        {"mexport.mbox", Variant::automatic, mexportOriginals}, {"mexport.mbox", Variant::mboxrd, mexportOriginals}}) {
    EXPECT_EQ(raws(walk(MboxReader(dir / file, "x", variant)).messages), expected) << file;
  }
  auto mboxo = raws(walk(MboxReader(dir / "mboxo.mbox", "x", Variant::mboxo)).messages);
  ASSERT_EQ(mboxo.size(), originals.size());
  mboxo.erase(mboxo.begin() + 2);
  EXPECT_EQ(mboxo, mboxoOriginals);

  ASSERT_EQ(testing::runCommand(env + "mmkdir '" + (dir / "delivered").string() + "' && " + env + "mdeliver -M '" +
                                (dir / "delivered").string() + "' < '" + (dir / "mexport.mbox").string() + "'"),
            0);
  auto delivered = raws(walk(MaildirReader(dir / "delivered", false)).messages);
  std::sort(delivered.begin(), delivered.end());
  auto sorted = originals;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(delivered, sorted);
}

TEST(MboxReader, ContentLengthOnlyShortensMboxcl2) {
  auto automatic = walk(MboxReader(importFixture("mboxcl2.mbox")));
  ASSERT_EQ(automatic.messages.size(), 2u);
  // mboxcl2 where the length frames the body: no unquoting. A stale length that frames
  // nothing cuts nothing.
  EXPECT_EQ(bodyOf(automatic.messages[0]), ">From not unquoted\nsecond line\n");
  EXPECT_EQ(bodyOf(automatic.messages[1]), "0123456789\n");
  auto named = walk(MboxReader(importFixture("mboxcl2.mbox"), "x", Variant::mboxcl2));
  ASSERT_EQ(named.messages.size(), 2u);
  EXPECT_EQ(bodyOf(named.messages[1]), "012");

  // Read as mboxrd, the stale Content-Length of the second message does not cut its body.
  auto mboxrd = walk(MboxReader(importFixture("mboxcl2.mbox"), "x", Variant::mboxrd));
  ASSERT_EQ(mboxrd.messages.size(), 2u);
  EXPECT_EQ(bodyOf(mboxrd.messages[0]), "From not unquoted\nsecond line\n");
  EXPECT_EQ(bodyOf(mboxrd.messages[1]), "0123456789\n");
}

// A Content-Length that frames its message (a From_ line, a blank line and one, or the end
// of the file follows the counted body) carries the body past an unquoted "From " line
// after a blank line; one that frames nothing is not followed.
TEST(MboxReader, Mboxcl2ContentLengthFramesBodiesWithFromLines) {
  const std::string body = "first\n\nFrom b@example.org Thu Jan  2 00:00:00 2020\nstill the body\n";
  const std::string first = "From: a@example.org\nContent-Length: " + std::to_string(body.size()) + "\n\n" + body;
  const std::string second = "From: c@example.org\nContent-Length: 5\n\nlast\n";
  testing::ScratchFolder folder("mboxcl2-framing");
  for (const std::string gap : {"\n", ""}) {
    const auto path = folder.write("cl2.mbox", "From a@example.org Thu Jan  2 00:00:00 2020\n" + first + gap +
                                                   "From c@example.org Thu Jan  2 00:00:00 2020\n" + second + gap);
    for (Variant variant : {Variant::automatic, Variant::mboxcl2}) {
      auto read = walk(MboxReader(path, "x", variant)).messages;
      ASSERT_EQ(read.size(), 2u) << MboxReader::rawValue(variant) << " gap " << gap.size();
      EXPECT_EQ(read[0].raw, first);
      EXPECT_EQ(read[1].raw, second);
    }
    std::filesystem::remove(path);
  }
  // Without framing the body's own From_ line after a blank line separates, as in mboxrd.
  const auto path = folder.write("unframed.mbox", "From a@example.org Thu Jan  2 00:00:00 2020\n"
                                                  "From: a@example.org\nContent-Length: 3\n\n" + body + "\n");
  EXPECT_EQ(walk(MboxReader(path, "x", Variant::mboxcl2)).messages.size(), 2u);
}

TEST(MboxReader, BrokenEntriesDoNotStopTheWalk) {
  auto result = walk(MboxReader(importFixture("broken.mbox")));
  ASSERT_EQ(result.messages.size(), 3u);
  EXPECT_EQ(result.messages[0].raw, "\n");  // only a blank line after its separator
  EXPECT_FALSE(result.messages[1].internalDate);
  EXPECT_EQ(bodyOf(result.messages[1]), "body b\n");
  EXPECT_EQ(result.messages[2].raw, "no header separator in this entry\n");
  EXPECT_TRUE(result.messages[2].flags.empty());
}

TEST(MboxReader, FilesWithoutSeparators) {
  ScratchFolder dir;
  // No From_ line: the whole file, unchanged, as one message.
  std::string plain = "Subject: plain\r\n\r\n>From kept\r\n\r\n\r\n";
  auto one = walk(MboxReader(dir.write("plain", plain)));
  ASSERT_EQ(one.messages.size(), 1u);
  EXPECT_EQ(one.messages[0].raw, plain);
  EXPECT_EQ(one.messages[0].sourceIdentifier, "0");
  EXPECT_EQ(one.messages[0].folderPath, "plain");

  EXPECT_TRUE(walk(MboxReader(dir.write("empty.mbox", ""))).messages.empty());
  // A separator without a line feed at the very end carries nothing.
  EXPECT_TRUE(walk(MboxReader(dir.write("bare.mbox", "From x Thu Jan  1 00:00:00 2020"))).messages.empty());
  // A file that begins with one line feed has its separator at offset 1; one that begins
  // with a byte-order mark has it right after the mark, which belongs to no message.
  auto afterLF = walk(MboxReader(dir.write("lf.mbox", "\nFrom x Thu Jan  1 00:00:00 2020\nS: 1\n\nb\n")));
  ASSERT_EQ(afterLF.messages.size(), 1u);
  EXPECT_EQ(afterLF.messages[0].sourceIdentifier, "1");
  for (const std::string start : {"\xEF\xBB\xBF", "\xEF\xBB\xBF\r\n"}) {
    auto marked = walk(MboxReader(dir.write("bom.mbox", start + "From x Thu Jan  1 00:00:00 2020\nS: 1\n\nb\n")));
    ASSERT_EQ(marked.messages.size(), 1u);
    EXPECT_EQ(marked.messages[0].raw, "S: 1\n\nb\n");
    EXPECT_EQ(marked.messages[0].sourceIdentifier, std::to_string(start.size()));
  }
  const std::string markedPlain = "\xEF\xBB\xBFSubject: plain\n\nx\n";
  EXPECT_EQ(walk(MboxReader(dir.write("bom-plain", markedPlain))).messages.at(0).raw, markedPlain);
}

// Mail programs take a blank line before a From_ line for framing wherever it stands: a
// writer that left it out at one boundary costs the other messages nothing.
TEST(MboxReader, EachSeparatorTakesAwayOnlyItsOwnBlankLine) {
  const std::string separator = "From a@example.org Thu Jan  2 00:00:00 2020\n";
  const std::vector<std::string> messages = {"Subject: 1\n\none\n", "Subject: 2\n\ntwo\n", "Subject: 3\n\nthree\n",
                                             "Subject: 4\n\nfour\n"};
  ScratchFolder dir;
  const auto path = dir.write("mixed.mbox", separator + messages[0] + "\n" + separator + messages[1] + separator +
                                                messages[2] + "\n" + separator + messages[3] + "\n");
  std::vector<std::string> read;
  for (const auto& m : walk(MboxReader(path)).messages) read.push_back(m.raw);
  EXPECT_EQ(read, messages);
}

TEST(MboxReader, BeginsLikeMailbox) {
  const std::pair<std::string, bool> heads[] = {
      {"From a Thu Jan  1 00:00:00 2020\n", true}, {"\n\r\nFrom a", true},  {"\xEF\xBB\xBF" "From a", true},
      {"\xEF\xBB\xBF\nFrom a", true},            {" From a", false},         {"From:", false},
      {"Subject: x\n\nFrom a", false},            {"", false},               {"\xEF\xBB\xBF", false},
  };
  for (const auto& [head, expected] : heads) EXPECT_EQ(MboxReader::beginsLikeMailbox(head), expected) << head;
}

TEST(MboxReader, UnreadableFileFailsBeforeAnyMessage) {
  ScratchFolder dir;
  for (auto path : {dir / "missing.mbox", dir.path()}) {
    try {
      walk(MboxReader(path));
      FAIL() << "expected ImportError for " << path;
    } catch (const ImportError& e) {
      EXPECT_EQ(e.kind, ImportError::Kind::unreadable);
      EXPECT_EQ(std::string(e.what()), "Cannot read " + path.string());
    }
  }
}

TEST(MboxReader, CallbackStopsAndErrorsPassThrough) {
  auto stopped = walk(MboxReader(importFixture("mboxrd-crlf.mbox")), 1);
  EXPECT_EQ(stopped.messages.size(), 1u);

  MboxReader reader(importFixture("mboxrd-crlf.mbox"));
  int calls = 0;
  EXPECT_THROW(reader.forEachMessage([&](SourceMessage&&) -> bool {
    ++calls;
    throw std::runtime_error("stop");
  }),
               std::runtime_error);
  EXPECT_EQ(calls, 1);
}

// Messages larger than the read chunk, and separators that straddle a chunk boundary,
// come out exactly as with a whole-file read.
TEST(MboxReader, StreamsAcrossChunkBoundaries) {
  ScratchFolder dir;
  const std::size_t chunk = 1 << 20;  // the reader's chunk size
  const std::string separator = "From s Thu Jan  1 00:00:00 2020\nSubject: s\n\n";
  std::string file;
  std::vector<std::string> expected;
  auto add = [&](const std::string& body) {
    file += separator + body + "\n";
    expected.push_back(body);
  };
  // The second separator begins 3 bytes before the first chunk ends.
  add(std::string(chunk - 3 - separator.size() - 2, 'a') + "\n");
  ASSERT_EQ(file.size(), chunk - 3);
  std::string big;  // larger than a chunk, one line crossing each boundary
  while (big.size() < 2 * chunk + 500) big += "line of text " + std::to_string(big.size()) + "\n";
  add(big);
  add("small\n");
  auto result = walk(MboxReader(dir.write("big.mbox", file)));
  ASSERT_EQ(result.messages.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(bodyOf(result.messages[i]) == expected[i]) << i;
  EXPECT_EQ(result.messages[1].sourceIdentifier, std::to_string(chunk - 3));
}

// A message larger than a message of the archive may be is named as soon as it is seen to
// be: by the file, its place in it, its subject and date. Its lines are read past, the one
// after it is handed on as ever; a Content-Length that frames the message is read past
// without reading the body at all.
TEST(MboxReader, AMessageTooLargeToArchiveIsRefusedAsItIsReadNamingItsPlace) {
  const std::int64_t limit = std::int64_t{1} << 20;
  const std::string separator = "From s Thu Jan  1 00:00:00 2020\n";
  const std::string header = "Subject: too big\nDate: Tue, 14 Nov 2023 10:00:00 +0100\n";
  std::string lines;  // past the limit, across several of the reader's chunks
  while (lines.size() < 3 * static_cast<std::size_t>(limit)) lines += "line of text " + std::to_string(lines.size()) + "\n";
  const std::string before = "Subject: before\n\nfirst\n", after = "Subject: after\n\nlast\n";
  struct Case {
    const char* shape;
    std::string message;
  };
  const std::vector<Case> cases{
      {"lines", header + "\n" + lines},
      {"framed by its length", header + "Content-Length: " + std::to_string(lines.size()) + "\n\n" + lines},
  };
  ScratchFolder dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    const auto path = dir.write("big.mbox", separator + before + "\n" + separator + c.message + "\n" + separator + after);
    MboxReader reader(path);
    reader.setLargestMessage(limit);
    const auto read = walk(reader);
    ASSERT_EQ(read.messages.size(), 2u);
    EXPECT_EQ(read.messages[0].raw, before);
    EXPECT_EQ(read.messages[1].raw, after);
    EXPECT_EQ(read.messages[1].ordinal, 3);
    ASSERT_EQ(read.unreadable.size(), 1u);
    const std::string& text = read.unreadable[0];
    const std::string named = path.string() + ", message 2: the message \"too big\" of Tue, 14 Nov 2023 10:00:00 +0100 is at least ";
    ASSERT_TRUE(text.starts_with(named)) << text;
    EXPECT_GT(std::stoll(text.substr(named.size())), limit) << text;
    EXPECT_TRUE(text.ends_with(" bytes, more than the 1048576 bytes a message of the archive can hold; it was not read"))
        << text;
  }
}

TEST(MboxReader, Unescape) {
  struct Case {
    Variant variant;
    std::string in, out;
  };
  const Case cases[] = {
      {Variant::mboxrd, ">>From x\n>From y\n", ">From x\nFrom y\n"},
      {Variant::mboxo, ">>From x\n>From y\n", ">>From x\nFrom y\n"},
      {Variant::mboxo, ">From\n>Fromx\n> From z\n", ">From\n>Fromx\n> From z\n"},
      {Variant::mboxrd, "a\r\n>From b\r\nc", "a\r\nFrom b\r\nc"},
      {Variant::mboxrd, ">From last line", "From last line"},
      {Variant::mboxcl2, ">From x\n", ">From x\n"},
  };
  for (const auto& c : cases) {
    Bytes m = c.in;
    MboxReader::unescape(m, c.variant);
    EXPECT_EQ(m, c.out) << c.in;
  }
  // A Content-Length header counts only where it framed the message.
  EXPECT_EQ(MboxReader::detectVariant("A: b\nContent-Length: 1\n\n>>From x", true), Variant::mboxcl2);
  EXPECT_EQ(MboxReader::detectVariant("A: b\nContent-Length: 1\n\n>>From x", false), Variant::mboxrd);
  EXPECT_EQ(MboxReader::detectVariant(">>From x\n\n>From y", false), Variant::mboxrd);
  EXPECT_EQ(MboxReader::detectVariant("A: b\nContent-Length: 9\n\n>From x", false), Variant::mboxo);
  // Any run of two or more quotes before "From " is mboxrd's; one inside a line is not.
  EXPECT_EQ(MboxReader::detectVariant("A: b\n\n> Anna wrote:\n>>>From the minutes", false), Variant::mboxrd);
  EXPECT_EQ(MboxReader::detectVariant(">>>>From x", false), Variant::mboxrd);
  EXPECT_EQ(MboxReader::detectVariant("A: b\n\nx>>From y\n>From z", false), Variant::mboxo);
}

TEST(MboxReader, ContentLength) {
  const std::string header = "Subject: s\nContent-Length: ";
  struct Case {
    std::string value, body, expectedBody;
  };
  const Case cases[] = {
      {"3", "0123456789", "012"},  {"100", "0123456789", "0123456789"}, {"-1", "0123456789", "0123456789"},
      {"abc", "0123456789", "0123456789"}, {" +4 ", "0123456789", "0123"}, {"10", "0123456789", "0123456789"},
      {"5", "01234\r\n", "01234\r\n"},  // only the line break lies beyond: kept
  };
  for (const auto& c : cases) {
    Bytes m = header + c.value + "\n\n" + c.body;
    MboxReader::applyContentLength(m);
    EXPECT_EQ(m, header + c.value + "\n\n" + c.expectedBody) << c.value;
  }
  Bytes noSeparator = "Content-Length: 1\nbody";
  MboxReader::applyContentLength(noSeparator);
  EXPECT_EQ(noSeparator, "Content-Length: 1\nbody");
  // CRLF header: cut after header, 4-byte separator and n bytes.
  Bytes crlf = "A: b\r\ncontent-length: 2\r\n\r\nabcdef";
  MboxReader::applyContentLength(crlf);
  EXPECT_EQ(crlf, "A: b\r\ncontent-length: 2\r\n\r\nab");
}

TEST(MboxReader, StatusFlags) {
  using F = MessageFlag;
  struct Case {
    std::string header;
    MessageFlagSet flags;
  };
  const Case cases[] = {
      {"Status: RO", {F::seen}},
      {"Status: O", {F::seen}},
      {"X-Status: AF", {F::answered, F::flagged}},
      {"Status: R\nX-Status: DT", {F::seen, F::deleted, F::draft}},
      {"X-Mozilla-Status: 0005", {F::seen, F::flagged}},
      {"X-Mozilla-Status: 000A", {F::answered, F::deleted}},
      {"X-Mozilla-Status: 0x0005", {}},
      {"X-Mozilla-Status: 10001", {}},
      {"Status: ro", {}},
      {"status:\n R", {F::seen}},  // folded value, name in any case
  };
  for (const auto& c : cases) EXPECT_EQ(MboxReader::statusFlags(c.header + "\n\nbody"), c.flags) << c.header;
  EXPECT_TRUE(MboxReader::statusFlags("Status: RO\nno separator").empty());
}

TEST(MboxReader, FromLineDatesAndNames) {
  struct Case {
    std::string line;
    std::optional<double> seconds;
  };
  const Case cases[] = {
      {"From MAILER-DAEMON Thu Jan  1 00:00:00 2020\n", 1577836800},
      {"From a@b Thu Jan 1 00:00:00 2020\r\n", 1577836800},
      {"From a@b Fri Apr  3 10:00:00 2020 +0200\n", 1585908000 - 7200},
      {"From a@b Thu, 01 Jan 2020 00:00:00 +0000\n", 1577836800},
      {"From a@b Thu Jan  1 00:00:00 2020 remote from host\n", 1577836800},
      {"From a@b\n", std::nullopt},
      {"From a@b yesterday\n", std::nullopt},
      {"From a@b Thu Feb 30 00:00:00 2020\n", std::nullopt},
  };
  for (const auto& c : cases) {
    auto date = MboxReader::fromLineDate(c.line);
    ASSERT_EQ(date.has_value(), c.seconds.has_value()) << c.line;
    if (date) {
      EXPECT_EQ(date->secondsSince1970, *c.seconds) << c.line;
    }
  }

  EXPECT_EQ(MboxReader("/m/Work.mbox").folderPath(), "Work");
  EXPECT_EQ(MboxReader("/m/Inbox.mbox/mbox").folderPath(), "Inbox");
  EXPECT_EQ(MboxReader("/m/Sent").folderPath(), "Sent");
  EXPECT_EQ(MboxReader("/m/Sent", std::string("Given/Path")).folderPath(), "Given/Path");
  EXPECT_EQ(MboxReader::variantFromRaw("auto"), Variant::automatic);
  EXPECT_EQ(MboxReader::variantFromRaw("MBOXRD"), std::nullopt);
  for (auto v : MboxReader::allVariants) EXPECT_EQ(MboxReader::variantFromRaw(MboxReader::rawValue(v)), v);
}

}  // namespace
}  // namespace vb

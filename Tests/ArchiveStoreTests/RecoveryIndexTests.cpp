/*
 * Tests the text index kept beside a pack: one line per message or blob, with fields separated by
 * tabs. RecoveryIndex appends lines through an open handle, and the static read walks the file and
 * calls a visitor for each line it can parse. The tests compare exact bytes, feed hand-written
 * lines to the reader, and check that a cut or failed line does not spoil the ones around it. No
 * pack file is created; its path only gives the index its name.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ArchiveStore/Storage/RecoveryIndex.h"
#include "Foundation/FileIO.h"
#include "Support/FileSizeLimit.h"
#include "Support/ScratchFolder.h"

namespace vb {
namespace fs = std::filesystem;

namespace {

class RecoveryIndexTest : public ::testing::Test {
 protected:
  std::vector<RecoveryIndex::Entry> readAll() const {
    std::vector<RecoveryIndex::Entry> out;
    RecoveryIndex::read(pack, [&](const RecoveryIndex::Entry& e) { out.push_back(e); });
    return out;
  }
  // Replaces the whole file. The temporary stream closes at the end of the statement, so the text
  // is written out before a test reads it.
  void writeRaw(const std::string& text) const {
    std::ofstream(dir / "00000003.idx", std::ios::binary | std::ios::trunc) << text;
  }

  // Members are initialised in this order, so scratch must come before dir and dir before pack.
  vb::testing::ScratchFolder scratch{"idx"};
  fs::path dir = scratch.path();
  fs::path pack = dir / "00000003.pack";
};

}  // namespace

TEST_F(RecoveryIndexTest, WritesTheDocumentedLinesAndReadsThemBack) {
  RecoveryIndex index(pack);
  EXPECT_EQ(index.path(), dir / "00000003.idx");
  // Holds the three characters that need escaping: the backslash, the tab that separates fields
  // and the line feed that ends a line.
  const std::string nasty = "In\\box\tA\nB";
  index.appendMessage(16, "abc123", nasty, "acc\\t", 42, "\\Seen \\Flagged", Date{2.5}, "default", std::nullopt);
  // Dates are written as whole seconds, with halves going to the even number: 2.5 above becomes 2,
  // 3.5 here becomes 4.
  index.appendMessage(-5, "def", "INBOX", "a", std::nullopt, "", Date{3.5}, "r", 2);
  // Absent values and empty texts are both written as empty fields, so a message line keeps its
  // ten fields and a blob line its six.
  index.appendMessage(40, "ghi", "", "", std::nullopt, "", std::nullopt, "", std::nullopt);
  index.appendBlob(99, "bhash", std::string("chash"), 4096, std::string("{\"a\":\"\\t\"}"));
  index.appendBlob(100, "bhash2", std::nullopt, 0, std::nullopt);
  index.synchronize();
  index.close();
  index.appendBlob(1, "after-close", std::nullopt, 0, std::nullopt);  // no handle: nothing

  EXPECT_EQ(fileio::readFile(dir / "00000003.idx"),
            "m\t16\tabc123\tIn\\\\box\\tA\\nB\tacc\\\\t\t42\t\\\\Seen \\\\Flagged\t2\tdefault\t\n"
            "m\t-5\tdef\tINBOX\ta\t\t\t4\tr\t2\n"
            "m\t40\tghi\t\t\t\t\t\t\t\n"
            "b\t99\tbhash\tchash\t4096\t{\"a\":\"\\\\t\"}\n"
            "b\t100\tbhash2\t\t0\t\n");
  const auto entries = readAll();
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].folder, nasty);
  EXPECT_EQ(entries[0].account, "acc\\t");
  EXPECT_EQ(entries[0].uid, 42);
  EXPECT_EQ(entries[0].flags, "\\Seen \\Flagged");
  EXPECT_EQ(entries[0].internalDate, Date{2});
  EXPECT_FALSE(entries[0].blockMember);
  EXPECT_EQ(entries[1].offset, -5);
  EXPECT_EQ(entries[1].blockMember, 2);
  EXPECT_EQ(entries[1].internalDate, Date{4});
  EXPECT_FALSE(entries[2].uid);
  EXPECT_FALSE(entries[2].internalDate);
  EXPECT_EQ(entries[3].kind, RecoveryIndex::Kind::blob);
  EXPECT_EQ(entries[3].contentHash, "chash");
  EXPECT_EQ(entries[3].encodedSize, 4096);
  EXPECT_EQ(entries[3].recipe, "{\"a\":\"\\t\"}");
  EXPECT_EQ(entries[3].folder, "");
  EXPECT_FALSE(entries[4].contentHash);
  EXPECT_FALSE(entries[4].recipe);

  // Reopening appends after the existing lines.
  RecoveryIndex again(pack);
  again.appendMessage(50, "jkl", "x", "y", 1, "", std::nullopt, "", std::nullopt);
  // The new line is visible to the reader without synchronize or close.
  EXPECT_EQ(readAll().size(), 6u);
}

TEST_F(RecoveryIndexTest, ReaderSkipsWhatItCannotParse) {
  writeRaw(
      "m\t1\th1\tf\ta\t7\tfl\t0\tr\n"       // nine fields: valid, no member
      "\n"                                   // empty line
      "M\t2\th\tf\ta\t\t\t\tr\t\n"           // upper-case kind
      "m\n"                                  // kind only
      "m\t3\th\tf\ta\t\t\t\n"                // eight fields
      "b\t4\th\tc\t5\n"                      // blob with five fields
      "m\t5x\th\tf\ta\t\t\t\tr\t\n"          // bad offset
      "m\t\th\tf\ta\t\t\t\tr\t\n"            // empty offset
      "m\t+6\th6\tf\\q\\\ta\tabc\t\t 12\tr\tzz\n"  // odd fields that still parse
      "b\t7\th7\t\t\t\n"                     // empty size and recipe
      "m\t8\th8\tf\ta\t\t\t1.5e9\tr\t0\textra\n"
      "m\t9\th9\tf\ta\t\t\t\tr\t\n"
      "b\t10\tcut-short-without-lf");
  // Five lines survive, in file order: h1, h6, h7, h8 and h9. A bad kind, a bad offset or too few
  // fields drops the line, while a bad optional field just reads as absent and surplus fields are
  // ignored.
  const auto e = readAll();
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].hash, "h1");
  EXPECT_EQ(e[0].internalDate, Date{0});
  EXPECT_EQ(e[0].uid, 7);
  EXPECT_FALSE(e[0].blockMember);
  EXPECT_EQ(e[1].offset, 6);
  EXPECT_EQ(e[1].folder, "fq");  // "\q" is q, a final lone backslash is dropped
  EXPECT_EQ(e[1].account, "a");
  EXPECT_FALSE(e[1].uid);
  EXPECT_FALSE(e[1].internalDate);  // leading blank
  EXPECT_FALSE(e[1].blockMember);
  // An empty blob size reads as 0, whereas an empty recipe reads as absent.
  EXPECT_EQ(e[2].encodedSize, 0);
  EXPECT_FALSE(e[2].recipe);
  EXPECT_EQ(e[3].internalDate, Date{1.5e9});
  EXPECT_EQ(e[3].blockMember, 0);
  EXPECT_EQ(e[4].hash, "h9");

  // Invalid UTF-8 is read with replacement characters, not dropped.
  writeRaw("m\t1\th\t\xFF\ta\t\t\t\tr\t\n");
  ASSERT_EQ(readAll().size(), 1u);
  EXPECT_EQ(readAll()[0].folder, "\xEF\xBF\xBD");
}

TEST_F(RecoveryIndexTest, MissingFileAndVisitorErrors) {
  EXPECT_TRUE(readAll().empty());
  RecoveryIndex index(pack);
  for (int i = 0; i < 3; ++i) index.appendMessage(16, "blockhash", "f", "a", i, "", std::nullopt, "", i);
  int seen = 0;
  EXPECT_THROW(RecoveryIndex::read(pack,
                                   [&](const RecoveryIndex::Entry& e) {
                                     EXPECT_EQ(e.blockMember, seen);
                                     // The visitor's exception leaves read, and the third line is
                                     // not visited.
                                     if (++seen == 2) throw std::runtime_error("stop");
                                   }),
               std::runtime_error);
  EXPECT_EQ(seen, 2);
}

// The index is read a part at a time: lines that straddle two parts read whole, and an
// index that cannot be read gives what came before instead of an exception.
TEST_F(RecoveryIndexTest, LongIndexesReadWholeAndUnreadableOnesGiveNothing) {
  std::string text;
  int lines = 0;
  // Folder lengths run from 0 to 96, so line lengths vary and the breaks between parts fall at
  // different places in a line.
  for (; text.size() < 2'500'000; ++lines)
    text += "m\t" + std::to_string(lines) + "\th\t" + std::string(lines % 97, 'f') + "\ta\t\t\t\tr\t\n";
  writeRaw(text + "m\t-1\tcut");
  const auto entries = readAll();
  ASSERT_EQ(entries.size(), static_cast<std::size_t>(lines));
  for (int i = 0; i < lines; ++i) {
    ASSERT_EQ(entries[static_cast<std::size_t>(i)].offset, i);
    ASSERT_EQ(entries[static_cast<std::size_t>(i)].folder.size(), static_cast<std::size_t>(i % 97));
  }

  fs::remove(dir / "00000003.idx");
  fs::create_directory(dir / "00000003.idx");  // opens, but every read fails
  EXPECT_EQ(RecoveryIndex::read(pack, [](const RecoveryIndex::Entry&) { FAIL(); }), 0);
}

TEST_F(RecoveryIndexTest, AHalfWrittenLineIsCutBeforeNewLinesAreAdded) {
  // The second line has enough fields to parse, but without a line feed it counts as unfinished
  // and is cut as a whole.
  writeRaw("m\t1\th1\tf\ta\t\t\t\tr\t\nm\t2\th2\tf\ta\t\t\t\tr\t0\textra-bytes-of-a-cut");
  {
    RecoveryIndex index(pack);
    index.appendMessage(3, "h3", "f", "a", std::nullopt, "", std::nullopt, "r", std::nullopt);
  }
  EXPECT_EQ(fileio::readFile(dir / "00000003.idx"),
            "m\t1\th1\tf\ta\t\t\t\tr\t\nm\t3\th3\tf\ta\t\t\t\tr\t\n");
  // With no line feed in the file, nothing of it is kept.
  writeRaw("no line end at all");
  RecoveryIndex index(pack);
  index.appendBlob(4, "b", std::nullopt, 1, std::nullopt);
  EXPECT_EQ(fileio::readFile(dir / "00000003.idx"), "b\t4\tb\t\t1\t\n");
}

TEST_F(RecoveryIndexTest, AFailedAppendLeavesNoPartialLine) {
  RecoveryIndex index(pack);
  index.appendMessage(16, "h1", "f", "a", std::nullopt, "", std::nullopt, "r", std::nullopt);
  const auto before = fs::file_size(dir / "00000003.idx");
  bool failed = false;
  // The line needs over 500 bytes and the limit leaves room for 10, so the write cannot complete;
  // the size check below shows that nothing of it stayed.
  testing::withFileSizeLimit(before + 10, [&] {
    try {
      index.appendMessage(17, "h2", std::string(500, 'F'), "a", 1, "", std::nullopt, "r", std::nullopt);
    } catch (const fileio::IOError&) {
      failed = true;
    }
  });
  ASSERT_TRUE(failed);
  EXPECT_EQ(fs::file_size(dir / "00000003.idx"), before);
  // The same object goes on working once the limited call is over.
  index.appendMessage(18, "h3", "f", "a", std::nullopt, "", std::nullopt, "r", std::nullopt);
  const auto entries = readAll();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].hash, "h3");
}

TEST_F(RecoveryIndexTest, EscapingRoundTrips) {
  // A backslash followed by the letter t must come back as those two characters, not as a tab.
  for (std::string s : {"", "plain", "a\\b", "\t\n\\", "\\t literally", "trailing\\", "ü\r\x01"}) {
    EXPECT_EQ(RecoveryIndex::unescape(RecoveryIndex::escape(s)), s);
    EXPECT_EQ(RecoveryIndex::escape(s).find_first_of("\t\n"), std::string::npos);
  }
  EXPECT_EQ(RecoveryIndex::unescape("a\\"), "a");
  // The backslash before x is dropped, and the pair after it gives one backslash.
  EXPECT_EQ(RecoveryIndex::unescape("\\x\\\\"), "x\\");
}

}  // namespace vb

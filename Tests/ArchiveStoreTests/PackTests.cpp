/*
 * Writes records into numbered pack files in a scratch folder and reads them back, checking the
 * byte layout, the size limits, what a damaged file does to a read and how a finished pack is
 * sealed. PackStore::append returns a PackLocation (pack, offset, stored length, original length),
 * and a later read needs that value to find the record. The caller picks the pack number: it asks
 * needsRollover, seals the old pack and appends under the next number. Some tests change a file
 * behind the store's back, and then either drop its cache first or go on reading through the old
 * mapping on purpose.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <utility>
#include <vector>

#include "ArchiveStore/Storage/ArchiveFormatDocument.h"
#include "ArchiveStore/Storage/PackStore.h"
#include "Foundation/FileIO.h"
#include "Foundation/SHA256.h"
#include "Support/FileSizeLimit.h"
#include "Support/ScratchFolder.h"

namespace vb {
namespace fs = std::filesystem;

namespace {

// Gives a test its own scratch folder, with packs() inside it for the store to create when it is
// opened. gtest calls TearDown before the fixture's members are destroyed, so the locks are lifted
// while the folder is still there.
class PackStoreTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Sealed packs may carry the immutable flag and read-only modes: lift both so the
    // scratch folder can go.
    std::error_code ec;
    for (auto& entry : fs::recursive_directory_iterator(dir, ec)) {
      // The flag goes before the mode, because chmod on an immutable file fails.
      setImmutableFlag(entry.path(), false);
      ::chmod(entry.path().c_str(), 0644);
    }
  }
  fs::path packs() const { return dir / "packs"; }

  vb::testing::ScratchFolder scratch{"pack"};
  // Taken from scratch, so scratch must stay declared above it: members are initialised in the
  // order of their declaration.
  fs::path dir = scratch.path();
};

// Repeatable noise: std::mt19937 gives the same sequence for the same seed, so a test can call
// this again with the same arguments to get the expected bytes instead of keeping them.
Bytes payloadOf(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes b(n, '\0');
  for (auto& c : b) c = static_cast<char>(rng());
  return b;
}

// Flips one bit and leaves the length as it was, so the bounds still hold and it takes the
// checksum to notice. The position must lie inside the file. The stream is a temporary, so the
// file is written and closed at the end of the statement.
void flipByte(const fs::path& path, std::int64_t at) {
  Bytes bytes = fileio::readFile(path);
  bytes[static_cast<std::size_t>(at)] ^= 0x40;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Hands back the PackError a read must throw, so that the caller can check its kind and wording.
// If the read succeeds, the test is marked as failed and an unrelated error is returned just to
// have a value; other exception types pass through.
PackError readError(PackStore& store, const PackLocation& loc) {
  try {
    store.read(loc);
  } catch (const PackError& e) {
    return e;
  }
  ADD_FAILURE() << "read succeeded";
  return PackError::readOnly();
}

using testing::withFileSizeLimit;

}  // namespace

TEST_F(PackStoreTest, AFailedAppendIsCutBackAndTheNextRecordTakesItsPlace) {
  PackStore store(packs(), 1 << 24, false);
  store.append("first", 5, RecordFlags{}, 0, 1);
  const auto before = static_cast<std::int64_t>(fs::file_size(store.packPath(1)));
  const std::int64_t appendedBefore = store.bytesAppended();
  bool failed = false;
  // The limit leaves room for 1000 bytes, but the record needs 20 + 5000, so the write runs out
  // partway. The exception sets a flag here, and the checks follow after the lambda has returned.
  withFileSizeLimit(static_cast<rlim_t>(before + 1000), [&] {
    try {
      store.append(Bytes(5000, 'x'), 5000, RecordFlags{}, 0, 1);
    } catch (const fileio::IOError&) {
      failed = true;
    }
  });
  ASSERT_TRUE(failed);
  EXPECT_EQ(static_cast<std::int64_t>(fs::file_size(store.packPath(1))), before);
  EXPECT_EQ(store.bytesAppended(), appendedBefore);
  PackLocation next = store.append("second", 6, RecordFlags{}, 0, 1);
  // The next record starts where the failed one did; a tail left behind would have pushed it
  // further along.
  EXPECT_EQ(next.offset, before);
  EXPECT_EQ(store.read(next).payload, "second");
}

TEST_F(PackStoreTest, NamesAndFileHeader) {
  EXPECT_EQ(PackStore::packName(7), "00000007.pack");
  EXPECT_EQ(PackStore::packName(1234567890), "1234567890.pack");
  PackStore store(packs(), 1 << 20, false);
  EXPECT_TRUE(fs::is_directory(packs()));
  store.openForWriting(1);
  // The literal has zero bytes inside, so its length of 16 is given; without it the string would
  // end at the first zero.
  EXPECT_EQ(fileio::readFile(store.packPath(1)), Bytes("VBPACK\x01\x00\0\0\0\0\0\0\0\0", 16));
  PackLocation loc = store.append("abc", 3, RecordFlags::make(Codec::stored, false, false), 0, 1);
  // Pack 1, offset 16 right behind the file header, 23 stored bytes (20 of record header and 3 of
  // payload), original length 3.
  EXPECT_EQ(loc, (PackLocation{1, 16, 23, 3}));
  Bytes file = fileio::readFile(store.packPath(1));
  EXPECT_EQ(file.substr(16, 4), "VBR1");
  // The record begins at 16, so the three reads take its header at offset 4 (flags), 12 (payload
  // length) and 16 (the CRC-32 of the payload).
  EXPECT_EQ(readLE16(file.data() + 20), 0x30);
  EXPECT_EQ(readLE32(file.data() + 28), 3u);
  EXPECT_EQ(readLE32(file.data() + 32), 0x352441C2u);
}

// FORMAT.md is what a reader without this program has: its table of the record header
// must say what the code reads and writes.
TEST(PackRecordLayout, FormatDocumentTableMatchesTheConstants) {
  const std::optional<std::string> document = ArchiveFormatDocument::text();
  ASSERT_TRUE(document);
  const std::size_t section = document->find("## Pack files");
  ASSERT_NE(section, std::string::npos);
  // The search starts at the section heading, so a table with the same columns further up is not
  // picked up.
  const std::size_t table = document->find("| Offset | Size | Field |", section);
  ASSERT_NE(table, std::string::npos);
  EXPECT_NE(document->substr(section, table - section).find(std::to_string(PackStore::fileHeaderSize) + "-byte file header"),
            std::string::npos);

  std::vector<std::pair<std::string, std::string>> rows;
  std::istringstream lines(document->substr(table));
  std::string line;
  std::getline(lines, line);  // the column names
  std::getline(lines, line);  // the separator
  // The table ends at the first line that does not start with a bar and a space. A row whose first
  // cells are 4 and 2 loses those two characters, is split at the bars and gives the pair "4", "2"
  // once the padding is trimmed.
  while (std::getline(lines, line) && line.rfind("| ", 0) == 0) {
    std::istringstream cells(line.substr(2));
    std::string offset, size;
    std::getline(cells, offset, '|');
    std::getline(cells, size, '|');
    auto trim = [](std::string text) {
      while (!text.empty() && text.back() == ' ') text.pop_back();
      while (!text.empty() && text.front() == ' ') text.erase(0, 1);
      return text;
    };
    rows.emplace_back(trim(offset), trim(size));
  }
  namespace layout = packRecordLayout;
  // Built from the constants, so a change to the layout or to the document alone fails the
  // comparison. The payload has no fixed size, which the table writes as n.
  const std::vector<std::pair<std::string, std::string>> expected{
      {std::to_string(layout::magic.offset), std::to_string(layout::magic.size)},
      {std::to_string(layout::flags.offset), std::to_string(layout::flags.size)},
      {std::to_string(layout::dictionaryID.offset), std::to_string(layout::dictionaryID.size)},
      {std::to_string(layout::originalLength.offset), std::to_string(layout::originalLength.size)},
      {std::to_string(layout::payloadLength.offset), std::to_string(layout::payloadLength.size)},
      {std::to_string(layout::crc32.offset), std::to_string(layout::crc32.size)},
      {std::to_string(layout::payload), "n"},
  };
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(layout::crc32.offset + layout::crc32.size, PackStore::headerSize);
  EXPECT_EQ(static_cast<std::int64_t>(PackStore::recordMagic.size()), layout::magic.size);
}

TEST_F(PackStoreTest, AppendAndReadAcrossRolloverAndReopen) {
  std::vector<std::pair<PackLocation, Bytes>> written;
  {
    PackStore store(packs(), 4096, false);
    std::int64_t pack = 1;
    for (unsigned i = 0; i < 40; ++i) {
      Bytes payload = payloadOf(100 + i * 37, i);
      // The size asked about includes the 20-byte record header. Records 0 to 11 bring pack 1 to
      // 3898 bytes; record 12 needs 564 more, which would make 4462 and exceed 4096, so it opens
      // pack 2.
      if (store.needsRollover(20 + static_cast<std::int64_t>(payload.size()))) {
        store.seal(pack, false);
        ++pack;
      }
      // The payload is noise, not an LZMA stream, and the original length is simply doubled: the
      // store must hand both back as given, without decoding anything.
      PackLocation loc = store.append(payload, payload.size() * 2,
                                      RecordFlags::make(Codec::lzma, i % 2 == 0, i % 3 == 0),
                                      static_cast<std::uint16_t>(i), pack);
      // Readable at once, before any flush.
      EXPECT_EQ(store.read(loc).payload, payload);
      written.emplace_back(loc, payload);
    }
    EXPECT_GT(pack, 3);
    store.flush();
    // Counts stored records, header and payload, but not the 16-byte file header at the start of
    // each pack.
    EXPECT_EQ(store.bytesAppended(), [&] {
      std::int64_t sum = 0;
      for (auto& w : written) sum += w.first.storedLength;
      return sum;
    }());
  }
  // The writer has gone out of scope by now, so a fresh read-only store has to find the records
  // from the files alone.
  PackStore reader(packs(), 4096, true);
  for (auto& [loc, payload] : written) {
    PackStore::RawRecord r = reader.read(loc);
    EXPECT_EQ(r.payload, payload);
    EXPECT_EQ(r.originalLength, loc.originalLength);
  }
  EXPECT_EQ(reader.read(written[5].first).dictionaryID, 5);
  EXPECT_EQ(reader.read(written[3].first).flags, RecordFlags::make(Codec::lzma, false, true));
  EXPECT_THROW(reader.openForWriting(9), PackError);
  EXPECT_THROW(reader.append("x", 1, RecordFlags{}, 0, 9), PackError);
}

TEST_F(PackStoreTest, RolloverRule) {
  PackStore store(packs(), 1024, false);
  store.openForWriting(1);
  EXPECT_FALSE(store.needsRollover(1 << 20));  // an empty pack takes any record
  // 16 + 20 + 964 makes exactly 1000 bytes. A record of 24 then fills the pack to its limit of
  // 1024 and still fits, while 25 would make 1025.
  store.append(Bytes(1000 - 16 - 20, 'x'), 10, RecordFlags{}, 0, 1);
  EXPECT_EQ(store.currentPackBytes(), 1000);
  EXPECT_FALSE(store.needsRollover(24));
  EXPECT_TRUE(store.needsRollover(25));
}

TEST_F(PackStoreTest, DamagedRecordsAreReportedNeverReturned) {
  PackStore store(packs(), 1 << 20, false);
  PackLocation a = store.append(payloadOf(500, 1), 500, RecordFlags{}, 0, 3);
  PackLocation empty = store.append("", 0, RecordFlags{}, 0, 3);
  EXPECT_EQ(store.read(empty).payload, "");
  store.seal(3, false);
  const std::int64_t size = static_cast<std::int64_t>(fs::file_size(store.packPath(3)));
  EXPECT_EQ(empty.offset, size - 20);

  // The pack is 556 bytes long: 16, then a record of 520 and an empty one of 20. A record header
  // takes 20 bytes, so size - 19 = 537 is one byte too far on.
  for (std::int64_t off : {std::int64_t{-1}, size - 19, size, std::int64_t{1} << 62}) {
    PackError e = readError(store, PackLocation{3, off, 20, 0});
    EXPECT_EQ(e.kind, PackError::Kind::corruptRecord);
    EXPECT_EQ(e.detail, "offset " + std::to_string(off) + " past end of pack 3");
  }
  EXPECT_EQ(readError(store, PackLocation{3, 17, 20, 0}).detail, "bad record magic in pack 3 at 17");
  EXPECT_EQ(readError(store, PackLocation{4, 16, 20, 0}).kind, PackError::Kind::packMissing);
  EXPECT_EQ(std::string(readError(store, PackLocation{4, 16, 20, 0}).what()),
            "Pack file 00000004.pack is missing");

  flipByte(store.packPath(3), a.offset + 20 + 250);
  // Drops what the store holds of the pack, so that the next read sees the changed file.
  store.invalidateCache();
  PackError flipped = readError(store, a);
  EXPECT_EQ(flipped.kind, PackError::Kind::checksumMismatch);
  EXPECT_EQ(std::string(flipped.what()), "Checksum mismatch in pack 3 at offset 16");

  // A pack cut in the middle of its record.
  fs::resize_file(store.packPath(3), static_cast<std::uintmax_t>(a.offset + 100));
  store.invalidateCache();
  EXPECT_EQ(readError(store, a).detail, "record runs past end of pack 3");
  // A length field that claims more than the file holds.
  PackStore other(dir / "other", 1 << 20, false);
  PackLocation b = other.append(payloadOf(50, 2), 50, RecordFlags{}, 0, 1);
  Bytes file = fileio::readFile(other.packPath(1));
  // Byte 15 of the record header is the top byte of the little-endian payload length, so 50 turns
  // into 0x7F000032.
  file[static_cast<std::size_t>(b.offset + 15)] = '\x7F';
  std::ofstream(other.packPath(1), std::ios::binary | std::ios::trunc) << file;
  EXPECT_EQ(readError(other, b).detail, "record runs past end of pack 1");
}

TEST_F(PackStoreTest, SizeLimit) {
  PackStore store(packs(), 1 << 20, false);
  // One byte over the limit of 536870912. The refusal must come before the pack is created, which
  // the check for the file below shows.
  Bytes big(static_cast<std::size_t>(PackStore::maxRecordSize) + 1, '\0');
  try {
    store.append(big, 0, RecordFlags{}, 0, 1);
    ADD_FAILURE();
  } catch (const PackError& e) {
    EXPECT_EQ(e.kind, PackError::Kind::tooLarge);
    EXPECT_EQ(std::string(e.what()), "Record of 536870913 bytes exceeds the pack record limit");
  }
  EXPECT_FALSE(fs::exists(store.packPath(1)));
  // 2 to the power of 32 is one more than a 32-bit original length can hold.
  EXPECT_THROW(store.append("x", std::int64_t{1} << 32, RecordFlags{}, 0, 1), std::invalid_argument);
}

TEST_F(PackStoreTest, CacheKeepsSixPacksAndMapsOutliveEviction) {
  PackStore store(packs(), 1 << 20, false);
  std::vector<PackLocation> locs;
  for (int id = 1; id <= 8; ++id) locs.push_back(store.append("pack " + std::to_string(id), 6, RecordFlags{}, 0, id));
  // Pack 8 is current; reading packs 1–7 keeps six mapped.
  auto held = store.mappedPack(1);
  // Seven packs pass through six places. The held map is then read at offset 36, behind 16 + 20
  // bytes of headers, where the first payload begins.
  for (int id = 1; id <= 7; ++id) EXPECT_EQ(store.read(locs[id - 1]).payload, "pack " + std::to_string(id));
  // The buffer of pack 1 was evicted from the cache but is still valid for its holder.
  EXPECT_EQ(held->copy(36, 6), "pack 1");
  EXPECT_EQ(store.read(locs[7]).payload, "pack 8");
}

// A pack cut short while it is mapped (a truncation, a sector the disk loses): the records
// past the cut fail with the read error naming the pack, the ones before it still read,
// and the process lives on.
TEST_F(PackStoreTest, APackCutShortUnderItsMappingFailsOnlyTheRecordsPastTheCut) {
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  PackStore store(packs(), 1 << 20, false);
  std::vector<PackLocation> locs;
  for (unsigned i = 0; i < 4; ++i) locs.push_back(store.append(payloadOf(page, i), 0, RecordFlags{}, 0, 1));
  store.append("current", 0, RecordFlags{}, 0, 2);
  ASSERT_EQ(store.read(locs[3]).payload, payloadOf(page, 3));  // pack 1 is mapped and cached
  ASSERT_TRUE(store.mappedPack(1)->isMapped());
  // The cut falls on a page boundary, so whole pages lose the file beneath them and touching them
  // fails; the rest of a page cut in the middle would read as zeros. With pages of 4096 bytes,
  // record 1 runs from 4132 to 8248 and so crosses the cut at 8192.
  ASSERT_EQ(::truncate(store.packPath(1).c_str(), static_cast<off_t>(2 * page)), 0);

  EXPECT_EQ(store.read(locs[0]).payload, payloadOf(page, 0));
  for (std::size_t i = 1; i < locs.size(); ++i) {
    try {
      store.read(locs[i]);
      ADD_FAILURE() << "record " << i << " read past the cut";
    } catch (const fileio::IOError& e) {
      EXPECT_EQ(e.errorNumber(), EIO);
      EXPECT_EQ(std::string(e.what()), "cannot read " + store.packPath(1).string() + ": Input/output error");
    }
  }
  EXPECT_EQ(store.read(locs[0]).payload, payloadOf(page, 0));
}

// Looking for a record magic copies a window at a time: a magic across two windows, and
// one that ends the file, are found; one cut off by the file's end is not.
TEST_F(PackStoreTest, FindingAMagicAcrossCopyWindows) {
  const std::size_t window = 1 << 20;
  Bytes bytes(3 * window, 'x');
  bytes.replace(window - 2, 4, "VBR1");
  bytes.replace(bytes.size() - 4, 4, "VBR1");
  fs::create_directories(packs());
  const fs::path path = packs() / "search";
  fileio::writeFileAtomically(path, bytes + "VBR");
  const auto pack = MappedPack::open(path);
  EXPECT_EQ(pack->find("VBR1", 0), window - 2);
  // Starting one past a match skips it, so this search goes on to the magic at 3145724. The next
  // one starts past that too and finds just the unfinished "VBR".
  EXPECT_EQ(pack->find("VBR1", window - 1), bytes.size() - 4);
  EXPECT_EQ(pack->find("VBR1", bytes.size() - 3), std::nullopt);
}

TEST_F(PackStoreTest, SealHashesAndProtects) {
  PackStore store(packs(), 1 << 20, false);
  store.append(payloadOf(10000, 9), 10000, RecordFlags{}, 0, 1);
  store.append(payloadOf(10, 9), 10, RecordFlags{}, 0, 2);
  // Sealing a pack that is not current leaves the current one open.
  PackStore::SealResult first = store.seal(1, false);
  EXPECT_EQ(store.currentPackID(), 2);
  EXPECT_EQ(first.sha256, sha256Hex(fileio::readFile(store.packPath(1))));
  EXPECT_EQ(first.bytes, 16 + 20 + 10000);

  PackStore::SealResult sealed = store.seal(2, true);
  // 0 means that no pack is open for writing.
  EXPECT_EQ(store.currentPackID(), 0);
  EXPECT_EQ(store.digest(2), sealed.sha256);
  struct stat st {};
  ASSERT_EQ(::stat(store.packPath(2).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  EXPECT_TRUE(PackStore::isWriteProtected(store.packPath(2)));
  try {
    store.openForWriting(2);
    ADD_FAILURE();
  } catch (const PackError& e) {
    EXPECT_EQ(e.kind, PackError::Kind::sealed);
  }
  // A protected pack refuses openForWriting until this call has cleared the flag and put the mode
  // back to 0644. The next record then lands at 46, the size the seal reported (16 + 20 + 10).
  store.unlockForAppend(2);
  EXPECT_FALSE(hasImmutableFlag(store.packPath(2)));
  ASSERT_EQ(::stat(store.packPath(2).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  EXPECT_EQ(store.openForWriting(2), 2);
  PackLocation more = store.append("later", 5, RecordFlags{}, 0, 2);
  EXPECT_EQ(more.offset, sealed.bytes);
  EXPECT_THROW(store.digest(99), PackError);
}

TEST_F(PackStoreTest, AppendContinuesAfterWhateverThePackEndsWith) {
  {
    PackStore store(packs(), 1 << 20, false);
    store.append("one", 3, RecordFlags{}, 0, 1);
  }
  // A crash left part of a record behind; the next record lands after it and is found
  // at the offset the store reports.
  {
    std::ofstream(packs() / "00000001.pack", std::ios::binary | std::ios::app) << "VBR1\x01";
  }
  PackStore store(packs(), 1 << 20, false);
  PackLocation loc = store.append("two", 3, RecordFlags{}, 0, 1);
  // 16 of file header, 23 for the first record and 5 stray bytes make 44: the reopened store goes
  // on from the end of the file and leaves the stray bytes in place.
  EXPECT_EQ(loc.offset, 16 + 23 + 5);
  EXPECT_EQ(store.read(loc).payload, "two");
}

}  // namespace vb

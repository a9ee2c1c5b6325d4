/*
 * Pins down the solid block container byte by byte, then takes it through compression and a pack
 * file. Members are packed into one container, encoded, appended as a record, read back and cut
 * out by index. Damage is tried at each layer: container table, recorded length and payload bytes
 * on disk.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "ArchiveStore/Storage/SolidBlock.h"
#include "Foundation/FileIO.h"
#include "Support/ScratchFolder.h"

namespace vb {
namespace fs = std::filesystem;

namespace {

// Returns the error's detail so that callers can compare the exact wording. If nothing is thrown,
// "no error" makes that comparison fail; exceptions of other types pass through to the test.
std::string corruptText(const std::function<void()>& f) {
  try {
    f();
  } catch (const PackError& e) {
    EXPECT_EQ(e.kind, PackError::Kind::corruptRecord);
    return e.detail;
  }
  return "no error";
}

}  // namespace

TEST(SolidBlock, ContainerLayoutAndMembers) {
  const Bytes block = SolidBlock::pack({"ab", "", "c"});
  // Magic, a little-endian count of 3, then the lengths 2, 0 and 1: 8 + 3 * 4 = 20, where the
  // first member starts. The explicit size 23 is needed because the literal contains zero bytes.
  Bytes expected("VBB1\x03\0\0\0\x02\0\0\0\0\0\0\0\x01\0\0\0abc", 23);
  EXPECT_EQ(block, expected);
  EXPECT_EQ(SolidBlock::members(block),
            (std::vector<SolidBlock::Range>{{20, 22}, {22, 22}, {22, 23}}));
  EXPECT_EQ(SolidBlock::member(0, block), "ab");
  EXPECT_EQ(SolidBlock::member(1, block), "");
  // Bytes after the last member are tolerated and do not lengthen it.
  EXPECT_EQ(SolidBlock::member(2, block + "trailing"), "c");
  EXPECT_EQ(SolidBlock::pack({}), Bytes("VBB1\0\0\0\0", 8));
  EXPECT_TRUE(SolidBlock::members(SolidBlock::pack({})).empty());
}

TEST(SolidBlock, DamagedContainersAreRefused) {
  const Bytes block = SolidBlock::pack({"ab", "", "c"});
  EXPECT_EQ(corruptText([] { SolidBlock::members(Bytes("VBB1\0\0\0", 7)); }), "not a solid block");
  EXPECT_EQ(corruptText([] { SolidBlock::members(Bytes("VBB2\0\0\0\0", 8)); }), "not a solid block");
  // Three members need a table ending at byte 20, but the block has 16.
  EXPECT_EQ(corruptText([] { SolidBlock::members(Bytes("VBB1\x03\0\0\0\x01\0\0\0\x01\0\0\0", 16)); }),
            "solid block member table runs past the block");
  // In 32-bit arithmetic 8 + 4 * 0xFFFFFFFF would wrap to 4 and seem to fit.
  EXPECT_EQ(corruptText([] { SolidBlock::members(Bytes("VBB1\xFF\xFF\xFF\xFF", 8)); }),
            "solid block member table runs past the block");
  Bytes longSecond = block;
  // Byte 12 is the low byte of the second length; 22 + 5 = 27 passes the end at 23.
  longSecond[12] = 5;
  EXPECT_EQ(corruptText([&] { SolidBlock::members(longSecond); }),
            "solid block member 1 runs past the block");
  Bytes hugeFirst = block;
  hugeFirst[8] = hugeFirst[9] = hugeFirst[10] = hugeFirst[11] = '\xFF';
  EXPECT_EQ(corruptText([&] { SolidBlock::members(hugeFirst); }),
            "solid block member 0 runs past the block");
  EXPECT_EQ(corruptText([&] { SolidBlock::member(3, block); }), "solid block has no member 3");
  EXPECT_EQ(corruptText([&] { SolidBlock::member(-1, block); }), "solid block has no member -1");
}

TEST(SolidBlock, StoredShares) {
  // Shares round down: 2000 * 1520 / 6020 is 504.98 and gives 504. An empty member still counts as
  // 1.
  EXPECT_EQ(SolidBlock::storedShare(1000, 6020, 1520), 252);
  EXPECT_EQ(SolidBlock::storedShare(2000, 6020, 1520), 504);
  EXPECT_EQ(SolidBlock::storedShare(3000, 6020, 1520), 757);
  EXPECT_EQ(SolidBlock::storedShare(0, 6020, 1520), 1);
}

TEST(SolidBlock, WrittenToAPackAndReadBack) {
  testing::ScratchFolder scratch("solid");
  const fs::path dir = scratch.path() / "packs";
  {
    // The inner scope destroys the store before the scratch folder goes.
    PackStore store(dir, 1 << 24, false);
    std::vector<Bytes> members;
    for (int i = 0; i < 50; ++i)
      members.push_back("From: sender" + std::to_string(i % 5) + "@example.org\r\nSubject: report " +
                        std::to_string(i) + "\r\n\r\n" + std::string(2000, static_cast<char>('a' + i % 3)));
    // The views borrow from members, which must stay unchanged while pack reads them.
    const Bytes container = SolidBlock::pack(std::vector<ByteView>(members.begin(), members.end()));
    SolidBlock::EncodedBlock encoded = SolidBlock::encode(container);
    EXPECT_EQ(encoded.flags.rawValue, RecordFlags::solidLZMA);
    EXPECT_LT(encoded.payload.size(), container.size() / 5);
    PackLocation loc = store.append(encoded.payload, encoded.originalLength, encoded.flags, 0, 1);
    const Bytes back = SolidBlock::decode(store.read(loc), 1);
    for (int i : {0, 17, 49}) EXPECT_EQ(SolidBlock::member(i, back), members[i]);

    // A container LZMA cannot shrink is stored as it is.
    Bytes noise(3000, '\0');
    // A fixed seed yields the same incompressible bytes on every run.
    std::mt19937 rng(5);
    for (auto& c : noise) c = static_cast<char>(rng());
    SolidBlock::EncodedBlock plain = SolidBlock::encode(SolidBlock::pack({noise}));
    EXPECT_EQ(plain.flags.rawValue, RecordFlags::solidStored);
    PackLocation loc2 = store.append(plain.payload, plain.originalLength, plain.flags, 0, 1);
    EXPECT_EQ(SolidBlock::member(0, SolidBlock::decode(store.read(loc2), 1)), noise);

    // A block record whose recorded length is wrong does not decode.
    PackStore::RawRecord wrong = store.read(loc);
    // Alters a copy in memory, so the record in the pack stays intact for the next step.
    wrong.originalLength -= 1;
    EXPECT_EQ(corruptText([&] { SolidBlock::decode(wrong, 1); }),
              "decompression failed for a solid block in pack 1");
    // A changed payload byte is caught by the record CRC before any decompression.
    store.seal(1, false);
    Bytes file = fileio::readFile(store.packPath(1));
    file[static_cast<std::size_t>(loc.offset + 40)] ^= 1;
    // The temporary stream closes at the end of this statement, so the changed bytes are written
    // out before the read below.
    std::ofstream(store.packPath(1), std::ios::binary | std::ios::trunc) << file;
    store.invalidateCache();
    try {
      // No decode follows: the read itself has to throw.
      store.read(loc);
      ADD_FAILURE();
    } catch (const PackError& e) {
      EXPECT_EQ(e.kind, PackError::Kind::checksumMismatch);
    }
  }
}

}  // namespace vb

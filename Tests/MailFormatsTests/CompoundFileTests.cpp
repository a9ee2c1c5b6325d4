#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "CompoundFileWriter.h"
#include "MailFormats/Outlook/CompoundFile.h"

namespace vb {
namespace {

using testing::CFNode;
using testing::CompoundFileLayout;
using testing::writeCompoundFile;

Bytes pattern(std::size_t size, char seed) {
  Bytes b(size, '\0');
  for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<char>(seed + i * 7);
  return b;
}

std::vector<CFNode> sampleTree() {
  return {CFNode::stream("small", pattern(100, 'a')), CFNode::stream("large", pattern(9000, 'b')),
          CFNode::folder("box", {CFNode::stream("inner", pattern(64, 'c')), CFNode::stream("empty", "")})};
}

Bytes streamOf(const CompoundFile& file, std::int64_t entry) {
  WorkMeter meter("test file", 1 << 20);
  return file.stream(entry, meter);
}

std::int64_t childNamed(const CompoundFile& file, std::int64_t storage, const std::string& name) {
  for (std::int64_t c : file.children(storage))
    if (file.entries()[static_cast<std::size_t>(c)].name == name) return c;
  return -1;
}

std::string failureOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const CompoundFile::Failure& failure) {
    return failure.what();
  }
  return "no failure";
}

TEST(CompoundFile, ReadsStoragesAndStreamsInBothSectorSizesAndWithoutMiniStream) {
  struct Case {
    int shift;
    std::uint32_t cutoff;
  };
  for (Case c : {Case{9, 4096}, Case{12, 4096}, Case{9, 0}}) {
    SCOPED_TRACE(c.shift * 100000 + c.cutoff);
    CompoundFileLayout layout = writeCompoundFile(sampleTree(), {c.shift, c.cutoff});
    CompoundFile file(layout.bytes);
    EXPECT_EQ(file.sectorSize(), 1 << c.shift);
    EXPECT_EQ(file.miniCutoff(), c.cutoff);
    ASSERT_EQ(file.children(0).size(), 3u);
    EXPECT_EQ(streamOf(file, childNamed(file, 0, "small")), pattern(100, 'a'));
    EXPECT_EQ(streamOf(file, childNamed(file, 0, "large")), pattern(9000, 'b'));
    std::int64_t box = childNamed(file, 0, "box");
    ASSERT_GE(box, 0);
    EXPECT_TRUE(file.entries()[static_cast<std::size_t>(box)].isStorage());
    EXPECT_EQ(streamOf(file, childNamed(file, box, "inner")), pattern(64, 'c'));
    EXPECT_EQ(streamOf(file, childNamed(file, box, "empty")), "");
  }
}

TEST(CompoundFile, RefusesWhatIsNoCompoundFile) {
  Bytes good = writeCompoundFile(sampleTree()).bytes;
  EXPECT_EQ(failureOf([&] { CompoundFile(good.substr(0, 511)); }), "not a compound file");
  Bytes wrong = good;
  wrong[7] = 'x';
  EXPECT_FALSE(CompoundFile::looksLikeCompoundFile(wrong));
  EXPECT_EQ(failureOf([&] { CompoundFile{wrong}; }), "not a compound file");
  Bytes shift = good;
  shift[30] = 10;
  EXPECT_EQ(failureOf([&] { CompoundFile{shift}; }), "damaged: sector size 2^10");
}

TEST(CompoundFile, DamagedHeadersChainsAndDirectoriesFailWithTheirDetail) {
  const CompoundFileLayout base = writeCompoundFile(sampleTree());
  const std::uint32_t large = base.entryNumber.at("large");
  const std::uint32_t largeStart = base.startSector.at("large");
  const std::uint32_t small = base.entryNumber.at("small");
  struct Case {
    const char* what;
    std::function<void(CompoundFileLayout&)> damage;
    bool atOpen;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"FAT count beyond the file", [](auto& l) { l.setHeader32(44, 1000); }, true, "damaged: 1000 FAT sectors"},
      {"FAT sector number reserved", [](auto& l) { l.setHeader32(76, 0xFFFFFFFA); }, true,
       "damaged: a FAT sector outside the file"},
      {"directory outside the file", [](auto& l) { l.setHeader32(48, 5000); }, true,
       "damaged: a sector outside the file"},
      {"directory chain loops", [](auto& l) { l.setFAT(l.directoryStart, l.directoryStart); }, true,
       "damaged: a sector chain loops"},
      {"root entry of another type", [](auto& l) { l.bytes[l.entryOffset(0) + 66] = 1; }, true,
       "damaged: no root entry"},
      {"stream chain loops back", [=](auto& l) { l.setFAT(largeStart + 2, largeStart); }, false,
       "damaged: a sector chain loops"},
      {"stream chain reaches a FAT mark", [=](auto& l) { l.setFAT(largeStart, 0xFFFFFFFD); }, false,
       "damaged: a sector outside the file"},
      {"stream starts past the end", [=](auto& l) { l.setEntry32(large, 116, 0x00FFFFFF); }, false,
       "damaged: a sector outside the file"},
      {"stream larger than the file", [=](auto& l) { l.setEntry32(large, 120, 0x7FFFFFFF); }, false,
       "damaged: a stream larger than the file"},
      {"mini chain loops",
       [=](auto& l) {
         // Mini sector 0 (the first of "small") points to itself.
         l.setHeader32(l.sectorOffset(CompoundFile::read32(l.bytes, 60)), 0);
       },
       false, "damaged: a mini stream chain loops"},
      {"mini sector outside the mini stream", [=](auto& l) { l.setEntry32(small, 116, 400); }, false,
       "damaged: a mini sector outside the mini stream"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CompoundFileLayout layout = base;
    c.damage(layout);
    if (c.atOpen) {
      EXPECT_EQ(failureOf([&] { CompoundFile{layout.bytes}; }), c.expected);
    } else {
      CompoundFile file(layout.bytes);
      const std::uint32_t entry = std::string(c.what).find("mini") != std::string::npos ? small : large;
      EXPECT_EQ(failureOf([&] { streamOf(file, entry); }), c.expected);
    }
  }
}

TEST(CompoundFile, DIFATChainThatLoopsOrLeavesTheFileFails) {
  // Enough sectors for 237 FAT sectors to be plausible: 109 in the header, 127 in one
  // DIFAT sector, and one more that the DIFAT chain must supply.
  const CompoundFileLayout base = writeCompoundFile({CFNode::stream("big", pattern(130000, 'd'))});
  for (std::uint32_t next : {0u, 0x00FFFFFFu}) {
    CompoundFileLayout layout = base;
    layout.setHeader32(44, 237);
    layout.setHeader32(68, 0);               // the first DIFAT sector is FAT sector 0 ...
    layout.setFAT(127, next);                // ... whose last word leads back to it or away
    EXPECT_EQ(failureOf([&] { CompoundFile{layout.bytes}; }), "damaged: the DIFAT chain");
  }
}

TEST(CompoundFile, ToleratesChainsThatEndEarlyAndEmptyStreamsWithBadStarts) {
  CompoundFileLayout layout = writeCompoundFile(sampleTree());
  const std::uint32_t large = layout.entryNumber.at("large");
  layout.setFAT(layout.startSector.at("large"), 0xFFFFFFFE);  // ends after one sector
  layout.setEntry32(layout.entryNumber.at("box/empty"), 116, 0xFFFFFFFD);
  CompoundFile file(layout.bytes);
  EXPECT_EQ(streamOf(file, large), pattern(9000, 'b').substr(0, 512));
  EXPECT_EQ(streamOf(file, layout.entryNumber.at("box/empty")), "");
  EXPECT_EQ(failureOf([&] { streamOf(file, 0); }), "damaged: not a stream");
  EXPECT_EQ(failureOf([&] { streamOf(file, -1); }), "damaged: not a stream");
  EXPECT_EQ(failureOf([&] { streamOf(file, 99); }), "damaged: not a stream");

  // A mini stream whose chain ends before its listed size comes back short.
  CompoundFileLayout shortMini = writeCompoundFile({CFNode::stream("s", pattern(100, 'q'))});
  shortMini.setEntry32(shortMini.entryNumber.at("s"), 120, 3000);
  CompoundFile mini(shortMini.bytes);
  EXPECT_EQ(streamOf(mini, shortMini.entryNumber.at("s")), pattern(100, 'q') + Bytes(28, '\0'));
}

TEST(CompoundFile, TruncatedFileFailsInsteadOfReadingPastTheEnd) {
  CompoundFileLayout layout = writeCompoundFile(sampleTree());
  const std::uint32_t large = layout.entryNumber.at("large");
  Bytes cut = layout.bytes.substr(0, layout.bytes.size() - 1000);
  CompoundFile file(cut);
  EXPECT_EQ(failureOf([&] { streamOf(file, large); }), "damaged: a sector outside the file");
}

TEST(CompoundFile, SizeHighWordCountsOnlyWithLargeSectors) {
  for (int shift : {9, 12}) {
    CompoundFileLayout layout = writeCompoundFile(sampleTree(), {shift, 4096});
    const std::uint32_t large = layout.entryNumber.at("large");
    layout.setEntry32(large, 124, 1);
    CompoundFile file(layout.bytes);
    EXPECT_EQ(file.entries()[large].size, shift == 12 ? 0x100000000ull + 9000 : 9000u);
  }
}

TEST(CompoundFile, NameLengthIsClampedAndBadNamesAreEmpty) {
  CompoundFileLayout layout = writeCompoundFile({CFNode::stream("abc", "x"), CFNode::stream("longer", "y"),
                                                 CFNode::stream("zz", "z")});
  const std::uint32_t abc = layout.entryNumber.at("abc"), longer = layout.entryNumber.at("longer"),
                      zz = layout.entryNumber.at("zz");
  layout.bytes[layout.entryOffset(abc) + 64] = 1;  // below the minimum
  layout.bytes[layout.entryOffset(longer) + 64] = static_cast<char>(200);
  layout.bytes[layout.entryOffset(zz) + 0] = '\x00';
  layout.bytes[layout.entryOffset(zz) + 1] = '\xD8';  // a lone high surrogate
  CompoundFile file(layout.bytes);
  EXPECT_EQ(file.entries()[abc].name, "");
  EXPECT_EQ(file.entries()[longer].name, std::string("longer") + std::string(26, '\0'));
  EXPECT_EQ(file.entries()[zz].name, "");
}

TEST(CompoundFile, ChildrenOfCyclicSiblingTreesListEachEntryOnce) {
  CompoundFileLayout layout = writeCompoundFile(sampleTree());
  const std::uint32_t box = layout.entryNumber.at("box");
  // Every sibling points back at the storage and at the root's child.
  for (const auto& [path, number] : layout.entryNumber) {
    if (number == 0) continue;
    layout.setEntry32(number, 68, box);
    layout.setEntry32(number, 72, 0);
  }
  CompoundFile file(layout.bytes);
  auto kids = file.children(0);
  std::sort(kids.begin(), kids.end());
  EXPECT_TRUE(std::adjacent_find(kids.begin(), kids.end()) == kids.end());
  EXPECT_TRUE(file.children(-1).empty());
  EXPECT_TRUE(file.children(1000).empty());
  EXPECT_TRUE(file.children(layout.entryNumber.at("small")).empty());
}

}  // namespace
}  // namespace vb

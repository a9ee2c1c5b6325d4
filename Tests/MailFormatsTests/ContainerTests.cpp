#include <gtest/gtest.h>

#include <ctime>
#include <map>

#include "MailFormats/Attachments/Containers.h"
#include "Support/ScratchFolder.h"
#include "ZipTestSupport.h"

namespace vb {
namespace {

using testing::buildZip;
using testing::lines;
using testing::runTool;

ContainerWork work(ByteView bytes) { return Containers::containerWork("the container", bytes.size()); }

ContainerInspection inspect(ByteView bytes, const std::optional<std::string>& name) {
  return Containers::inspect(bytes, name, work(bytes));
}

std::vector<ContainerEntry> zipEntries(ByteView archive) { return Zip::entries(archive, work(archive)); }

std::vector<std::string> paths(const std::vector<ContainerEntry>& entries) {
  std::vector<std::string> result;
  for (const auto& e : entries) result.push_back(e.path);
  return result;
}

class ContainerTests : public ::testing::Test {
 protected:
  // A small tree with a path of 150 characters, as every TAR format must carry it.
  void SetUp() override {
    files_ = {{"notes.txt", "Minutes of the meeting\n"},
              {"data/table.csv", std::string(3000, 'q')},
              {std::string(60, 'd') + "/" + std::string(60, 'e') + "/" + std::string(24, 'f') + ".txt", "deep"}};
    for (const auto& [name, bytes] : files_) folder_.write("tree/" + name, bytes);
  }
  std::string tree() const { return folder_.file("tree").string(); }
  std::map<std::string, std::string> files_;
  testing::ScratchFolder folder_{"containers"};
};

// GNU tar in each of its formats against its own listing; every member's bytes come back.
TEST_F(ContainerTests, ListsEveryTarFormatAsTarDoes) {
  for (const std::string format : {"ustar", "gnu", "oldgnu", "pax", "v7"}) {
    SCOPED_TRACE(format);
    const auto archive = folder_.file(format + ".tar");
    // v7 cannot hold the long path; it gets the short members only.
    const std::string members = format == "v7" ? "notes.txt data" : ".";
    runTool("cd " + tree() + " && tar --format=" + format + " -cf " + archive.string() + " " + members);
    const Bytes bytes = testing::readText(archive);
    auto inspection = inspect(bytes, "backup.tar");
    EXPECT_EQ(inspection.kind, ContainerKind::tar);
    EXPECT_EQ(paths(inspection.entries), lines(runTool("tar -tf " + archive.string())));
    for (const auto& entry : inspection.entries) {
      if (entry.isDirectory) continue;
      std::string relative = entry.path.rfind("./", 0) == 0 ? entry.path.substr(2) : entry.path;
      ASSERT_TRUE(files_.count(relative)) << entry.path;
      EXPECT_EQ(entry.extract(), files_[relative]);
      EXPECT_EQ(entry.size, static_cast<std::int64_t>(files_[relative].size()));
      EXPECT_TRUE(entry.modified.has_value());
    }
  }
}

TEST_F(ContainerTests, CompressedTarsAreUnwrappedOneLevelOnly) {
  runTool("cd " + tree() + " && tar -czf " + folder_.file("logs.tar.gz").string() + " notes.txt && tar -cjf " +
          folder_.file("logs.tar.bz2").string() + " notes.txt && cp notes.txt report.pdf && gzip -n report.pdf");
  const Bytes gz = testing::readText(folder_.file("logs.tar.gz"));
  for (const char* name : {"logs.tar.gz", "logs.tgz"}) {
    auto inspection = inspect(gz, std::string(name));
    EXPECT_EQ(inspection.kind, ContainerKind::tar) << name;
    EXPECT_EQ(inspection.note, "Unpacked from gzip.");
    EXPECT_EQ(paths(inspection.entries), std::vector<std::string>{"notes.txt"});
  }
  auto bz = inspect(testing::readText(folder_.file("logs.tar.bz2")), std::string("logs.tar.bz2"));
  EXPECT_EQ(bz.note, "Unpacked from bzip2.");
  EXPECT_EQ(paths(bz.entries), std::vector<std::string>{"notes.txt"});

  const Bytes single = testing::readText(folder_.file("tree/report.pdf.gz"));
  auto pdf = inspect(single, std::string("report.pdf.gz"));
  ASSERT_EQ(pdf.entries.size(), 1u);
  EXPECT_EQ(pdf.kind, ContainerKind::gzip);
  EXPECT_EQ(pdf.entries[0].path, "report.pdf");
  EXPECT_EQ(pdf.entries[0].ratio(), 0.0);
  EXPECT_EQ(pdf.entries[0].extract(), files_["notes.txt"]);
  EXPECT_EQ(inspect(single, std::nullopt).entries[0].path, "contents");

  // A gzip inside a gzip stays one entry: nesting is never followed further.
  runTool("cd " + tree() + " && gzip -n -c report.pdf.gz > twice.gz");
  auto twice = inspect(testing::readText(folder_.file("tree/twice.gz")), std::string("twice.gz"));
  ASSERT_EQ(twice.entries.size(), 1u);
  EXPECT_EQ(twice.entries[0].extract(), single);
}

TEST_F(ContainerTests, DamagedAndOversizedStreamsGiveTheirNote) {
  runTool("cd " + tree() + " && gzip -n -k data/table.csv && bzip2 -k notes.txt");
  const Bytes gz = testing::readText(folder_.file("tree/data/table.csv.gz"));
  auto cut = inspect(gz.substr(0, gz.size() - 12), std::string("t.gz"));
  EXPECT_EQ(cut.kind, ContainerKind::gzip);
  EXPECT_TRUE(cut.entries.empty());
  EXPECT_EQ(cut.note, "The gzip stream could not be decompressed: it is damaged or cut short, or unpacks to more than 256 MB.");
  const Bytes bz = testing::readText(folder_.file("tree/notes.txt.bz2"));
  EXPECT_EQ(inspect(bz.substr(0, bz.size() - 5), std::nullopt).note,
            "The bzip2 stream could not be decompressed: it is damaged, or unpacks to more than 256 MB.");
  EXPECT_EQ(Bzip2::decompress(bz, *work(bz)), files_["notes.txt"]);

  // The limit stops the output where it is, whatever the stream claims.
  EXPECT_FALSE(Containers::inflateWhole(gz, 16, true, 2999, *work(gz)));
  EXPECT_EQ(Containers::inflateWhole(gz, 16, true, 3000, *work(gz)), files_["data/table.csv"]);
}

TEST(ContainerKindTests, KindsFromSignaturesAndNames) {
  const Bytes zip = buildZip({{.name = "a", .data = "1"}});
  const Bytes emptyZip = buildZip({});
  Bytes ustar(512, '\0');
  ustar.replace(257, 5, "ustar");
  struct Case {
    Bytes bytes;
    std::optional<std::string> name;
    ContainerKind kind;
  };
  const std::vector<Case> cases{
      {zip, "budget.XLSX", ContainerKind::unknown},
      {zip, "budget.zip", ContainerKind::zip},
      {emptyZip, std::nullopt, ContainerKind::zip},
      {"x", "old.tar", ContainerKind::tar},
      {"x", "backup", ContainerKind::unknown},
      {ustar, std::nullopt, ContainerKind::tar},
      {"\x1F\x8B\x08", std::nullopt, ContainerKind::gzip},
      {"BZh9", std::nullopt, ContainerKind::bzip2},
      {"7z\xBC\xAF\x27\x1C", std::nullopt, ContainerKind::sevenZip},
      {"Rar!\x1A\x07", std::nullopt, ContainerKind::rar},
      {std::string("\xFD" "7zXZ\0", 6), std::nullopt, ContainerKind::xz},
      {"\x1F\x9D\x90", std::nullopt, ContainerKind::compressZ},
  };
  for (const Case& c : cases) EXPECT_EQ(Containers::kind(c.bytes, c.name), c.kind) << c.name.value_or(c.bytes);

  EXPECT_TRUE(inspect(emptyZip, std::nullopt).entries.empty());
  EXPECT_TRUE(inspect("x", std::string("old.tar")).entries.empty());
  EXPECT_EQ(inspect("Rar!\x1A\x07", std::nullopt).note,
            "RAR archive needs a tool this app does not bundle. Open it in the application that handles it, or save it out first.");
  for (ContainerKind k : containerkind::allCases) EXPECT_EQ(containerKindFromRaw(rawValue(k)), k);
}

TEST(ContainerZipListingTests, ListingFieldsAndExtraction) {
  const Bytes kilobyte(1024, 'k');
  const Bytes archive = buildZip({
      {.name = "docs/", .data = "", .method = 0},
      {.name = "caf\xC3\xA9.txt", .data = "utf8", .flags = 0x0800, .dosTime = 0x6C2F, .dosDate = 0x5A21},
      {.name = "caf\xE9.txt", .data = "cp1252"},
      {.name = "locked.bin", .data = "secret", .flags = 0x0001},
      {.name = "bzip.bin", .data = "abc", .method = 12},
      {.name = "altered.txt", .data = "original", .crc = 1},
      {.name = "bomb.bin", .data = kilobyte, .claimedSize = 0xFFFFFF00u},
  });
  auto entries = zipEntries(archive);
  ASSERT_EQ(entries.size(), 7u);
  EXPECT_EQ(paths(entries), (std::vector<std::string>{"docs/", "caf\xC3\xA9.txt", "caf\xC3\xA9.txt", "locked.bin",
                                                      "bzip.bin", "altered.txt", "bomb.bin"}));
  EXPECT_TRUE(entries[0].isDirectory);
  EXPECT_FALSE(entries[0].extractable);
  std::tm local{};
  local.tm_year = 2025 - 1900, local.tm_mon = 0, local.tm_mday = 1, local.tm_hour = 13, local.tm_min = 33,
  local.tm_sec = 30, local.tm_isdst = -1;
  EXPECT_EQ(entries[1].modified, Date::fromSecondsSince1970(static_cast<double>(std::mktime(&local))));
  EXPECT_FALSE(entries[2].modified.has_value());
  EXPECT_EQ(entries[1].extract(), "utf8");
  EXPECT_FALSE(entries[3].extractable);
  EXPECT_FALSE(entries[3].extractor);
  EXPECT_FALSE(entries[4].extractable);
  EXPECT_TRUE(entries[5].extractable);
  EXPECT_FALSE(entries[5].extract());
  EXPECT_EQ(entries[6].size, 0xFFFFFF00);
  EXPECT_FALSE(entries[6].extract());

  // A directory whose fourth record lost its signature lists the three before it.
  std::vector<testing::ZipMember> five;
  for (int i = 0; i < 5; ++i) five.push_back({.name = "m" + std::to_string(i), .data = "x"});
  Bytes broken = buildZip(five);
  std::size_t at = broken.find(std::string("PK\x01\x02", 4));
  for (int i = 0; i < 3; ++i) at = broken.find(std::string("PK\x01\x02", 4), at + 1);
  broken[at] = 'X';
  EXPECT_EQ(zipEntries(broken).size(), 3u);

  // An end record further back than the largest comment allows is not looked for.
  EXPECT_EQ(zipEntries(buildZip(five, {.comment = std::string(1000, 'c')})).size(), 5u);
  EXPECT_TRUE(zipEntries(buildZip(five) + std::string(65600, '\0')).empty());
}

TEST(ContainerZipListingTests, EntriesSharingOneMemberUnpackItOnce) {
  // One megabyte of zeros, then its directory record three more times: four entries of one
  // member. Each unpacking the whole member would let a small file give many times its
  // worth; the first unpacks, the others are listed but give nothing.
  const Bytes zeros(1 << 20, '\0');
  const Bytes single = buildZip({{.name = "a.bin", .data = zeros}, {.name = "b.txt", .data = "own", .method = 0}});
  const std::size_t directory = single.find(std::string("PK\x01\x02", 4));
  const std::size_t second = single.find(std::string("PK\x01\x02", 4), directory + 1);
  const std::size_t end = single.find(std::string("PK\x05\x06", 4));
  const Bytes record = single.substr(directory, second - directory);
  Bytes archive = single.substr(0, end) + record + record + record;
  Bytes endRecord = single.substr(end);
  endRecord[8] = endRecord[10] = 5;  // entries on this disk and in all
  const std::size_t size = end - directory + 3 * record.size();
  for (int i = 0; i < 4; ++i) endRecord[12 + i] = static_cast<char>(size >> (8 * i));
  archive += endRecord;

  const auto entries = zipEntries(archive);
  ASSERT_EQ(paths(entries), (std::vector<std::string>{"a.bin", "b.txt", "a.bin", "a.bin", "a.bin"}));
  EXPECT_EQ(entries[0].extract(), zeros);
  EXPECT_EQ(entries[1].extract(), "own");
  for (std::size_t i = 2; i < entries.size(); ++i) {
    EXPECT_TRUE(entries[i].extractable);
    EXPECT_FALSE(entries[i].extract()) << i;
  }
  // Asked again, the first still gives its bytes.
  EXPECT_EQ(entries[0].extract(), zeros);
}

TEST_F(ContainerTests, ZipSixtyFourArchivesAreListedAsBsdtarListsThem) {
  const auto zip = folder_.file("forced.zip");
  runTool("cd " + tree() + " && zip -q -r -X -fz " + zip.string() + " .");
  auto entries = zipEntries(testing::readText(zip));
  EXPECT_EQ(paths(entries), lines(runTool("bsdtar -tf " + zip.string())));
  for (const auto& e : entries) {
    if (!e.isDirectory) {
      EXPECT_EQ(e.extract(), files_[e.path]) << e.path;
    }
  }
}

TEST(ContainerEntryTests, MetadataAndSafeFileNames) {
  for (const char* path : {"._report.pdf", "__MACOSX/a.txt", "docs/__MACOSX/x", ".DS_Store", "photos/Thumbs.db"})
    EXPECT_TRUE(ContainerEntry{.path = path}.isMetadata()) << path;
  for (const char* path : {"my__MACOSX/a", "DS_Store"}) EXPECT_FALSE(ContainerEntry{.path = path}.isMetadata()) << path;
  EXPECT_EQ(ContainerEntry{.path = "empty"}.ratio(), 1.0);

  const std::vector<std::pair<std::string, std::string>> names{
      {"../../etc/passwd", "passwd"},     {"/etc/shadow", "shadow"},
      {"..\\..\\boot.ini", "boot.ini"},   {"C:\\Windows\\evil.dll", "evil.dll"},
      {"C:evil.txt", "evil.txt"},         {std::string("a\0b.txt", 7), "ab.txt"},
      {"..", "contents"},                 {"folder/", "contents"},
      {"line\nbreak.txt", "linebreak.txt"}, {"report.pdf", "report.pdf"},
  };
  for (const auto& [path, expected] : names) EXPECT_EQ(Containers::cleanedFileName(path), expected) << path;
}

}  // namespace
}  // namespace vb

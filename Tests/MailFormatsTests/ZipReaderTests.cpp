#include <gtest/gtest.h>

#include <map>
#include <random>

#include "MailFormats/Attachments/ZipReader.h"
#include "Support/ScratchFolder.h"
#include "ZipTestSupport.h"

namespace vb {
namespace {

using testing::buildZip;
using testing::ZipMember;

Bytes randomBytes(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  Bytes out(n, '\0');
  for (char& c : out) c = static_cast<char>(gen());
  return out;
}

std::map<std::string, std::string> reports(ByteView archive, std::int64_t limit = INT64_MAX) {
  std::map<std::string, std::string> result;
  ZipReader::forEachEntry(
      archive, limit, nullptr, [&](const std::string& n, const std::string& why) { result[n] = why; },
      [&](ZipReader::Entry&& e) {
        result[e.name] = "read " + std::to_string(e.data.size());
        return true;
      });
  return result;
}

// Archives written by Info-ZIP, deflated, stored and with forced ZIP64 records, read
// back member by member against the files and unzip's own listing.
TEST(ZipReaderTests, ReadsArchivesOfTheZipToolAsUnzipListsThem) {
  testing::ScratchFolder folder("zipreader");
  const std::map<std::string, Bytes> files{
      {"notes.txt", "Quarterly figures\n" + std::string(5000, 'x')},
      {"data/blob.bin", randomBytes(100'000, 7)},
      {"data/deeper/empty.txt", ""},
  };
  for (const auto& [name, bytes] : files) folder.write("in/" + name, bytes);
  for (const std::string options : {"", "-0", "-fz"}) {
    SCOPED_TRACE("zip " + options);
    const auto zipPath = folder.file("out" + options + ".zip");
    testing::runTool("cd " + folder.file("in").string() + " && zip -q -r -X " + options + " " + zipPath.string() + " .");
    const Bytes archive = testing::readText(zipPath);
    EXPECT_EQ(ZipReader::names(archive), testing::lines(testing::runTool("unzip -Z1 " + zipPath.string())));

    ZipReader::Index index(archive);
    for (const auto& [name, bytes] : files) {
      auto data = index.data(name, INT64_MAX);
      ASSERT_TRUE(data) << name;
      EXPECT_EQ(*data, bytes) << name;
    }
    auto seen = reports(archive);
    EXPECT_EQ(seen["data/"], "empty");
    EXPECT_EQ(seen["data/deeper/empty.txt"], "empty");
    EXPECT_EQ(seen["data/blob.bin"], "read 100000");
  }
}

TEST(ZipReaderTests, ZipSixtyFourSizesOffsetsAndEndRecordAreFollowed) {
  Bytes big = randomBytes(3000, 3);
  const Bytes archive = buildZip({{.name = "a.txt", .data = "alpha", .zip64 = true},
                                  {.name = "b.bin", .data = big, .method = 0, .zip64 = true}},
                                 {.zip64End = true});
  ZipReader::Index index(archive);
  EXPECT_EQ(index.members().at("b.bin").uncompressedSize, 3000);
  EXPECT_EQ(index.data("a.txt", 100), "alpha");
  EXPECT_EQ(index.data("b.bin", 3000), big);
  EXPECT_FALSE(index.data("b.bin", 2999));
}

// One member per row, each broken in its own way, and what the walk says about it.
TEST(ZipReaderTests, HostileMembersAreReportedAndNeverRead) {
  const Bytes kilobyte(1024, 'z');
  struct Case {
    const char* label;
    ZipMember member;
    std::int64_t limit;
    const char* reason;
  };
  const std::vector<Case> cases{
      {"bad CRC", {.name = "m", .data = "hello", .crc = 0x12345678}, INT64_MAX,
       "damaged, or compressed in a way this does not read"},
      {"1 KB claiming 4 GB, no limit", {.name = "m", .data = kilobyte, .claimedSize = 0xFFFFFF00u}, INT64_MAX,
       "damaged, or compressed in a way this does not read"},
      {"1 KB claiming 4 GB, 128 MB limit", {.name = "m", .data = kilobyte, .claimedSize = 0xFFFFFF00u}, 134'217'728,
       "larger than 128 MB"},
      {"40 MB against 32 MB", {.name = "m", .data = kilobyte, .claimedSize = 40'000'000}, 33'554'432,
       "larger than 32 MB"},
      {"N rounds down to 0", {.name = "m", .data = kilobyte, .claimedSize = 2'000'000}, 1'000'000, "larger than 0 MB"},
      {"claims less than it holds", {.name = "m", .data = kilobyte, .claimedSize = 1000}, INT64_MAX,
       "damaged, or compressed in a way this does not read"},
      {"stored size differs from compressed", {.name = "m", .data = kilobyte, .method = 0, .claimedSize = 1000},
       INT64_MAX, "damaged, or compressed in a way this does not read"},
      {"compressed size past the end", {.name = "m", .data = "abc", .claimedCompressed = 1'000'000}, INT64_MAX,
       "listed with sizes past the end of the file"},
      {"uncompressed size beyond any archive", {.name = "m", .data = "abc", .claimedSize = 0x2000000000ULL, .zip64 = true},
       INT64_MAX, "listed with sizes past the end of the file"},
      {"method 12", {.name = "m", .data = "abc", .method = 12}, INT64_MAX,
       "damaged, or compressed in a way this does not read"},
      {"empty", {.name = "m", .data = ""}, INT64_MAX, "empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Bytes archive = buildZip({c.member, {.name = "after", .data = "still read"}});
    auto seen = reports(archive, c.limit);
    EXPECT_EQ(seen["m"], c.reason);
    EXPECT_EQ(seen["after"], "read 10");
    if (std::string_view(c.reason) != "empty") {
      EXPECT_FALSE(ZipReader::Index(archive).data("m", c.limit));
    }
  }
}

TEST(ZipReaderTests, DirectoryDamageEndsTheWalkWithWhatCameBefore) {
  const Bytes good = buildZip({{.name = "one", .data = "1"}, {.name = "two", .data = "2"}});
  EXPECT_TRUE(ZipReader::names(good.substr(0, good.size() - 10)).empty()) << "end record cut off";
  EXPECT_TRUE(ZipReader::names(Bytes(21, '\0')).empty());

  // The second directory entry's name runs past the end of the buffer.
  Bytes cut = good;
  const std::size_t second = cut.rfind(std::string("PK\x01\x02", 4));
  cut[second + 28] = '\x7F';
  EXPECT_EQ(ZipReader::names(cut), std::vector<std::string>{"one"});

  // An end record whose directory offset is at or past the end.
  Bytes offsetPast = good;
  const std::size_t end = offsetPast.rfind(std::string("PK\x05\x06", 4));
  Bytes offsetField;
  appendLE32(offsetField, static_cast<std::uint32_t>(good.size()));
  offsetPast.replace(end + 16, 4, offsetField);
  EXPECT_TRUE(ZipReader::names(offsetPast).empty());

  // A ZIP64 locator that points outside the buffer is ignored.
  Bytes withLocator = buildZip({{.name = "one", .data = "1"}});
  const std::size_t record = withLocator.rfind(std::string("PK\x05\x06", 4));
  Bytes locator;
  appendLE32(locator, 0x07064B50);
  appendLE32(locator, 0);
  appendLE64(locator, 1ULL << 40);
  appendLE32(locator, 1);
  withLocator.insert(record, locator);
  EXPECT_EQ(ZipReader::names(withLocator), std::vector<std::string>{"one"});
}

TEST(ZipReaderTests, NamesCommentsRepeatsAndLimits) {
  const Bytes commented = buildZip({{.name = "a", .data = "1"}}, {.comment = std::string(65535, 'c')});
  EXPECT_EQ(ZipReader::names(commented), std::vector<std::string>{"a"});

  const Bytes repeated = buildZip({{.name = "same", .data = "first"}, {.name = "same", .data = "second"},
                                   {.name = std::string("bad\xFF", 4), .data = "x"}});
  EXPECT_EQ(ZipReader::names(repeated), (std::vector<std::string>{"same", "same", "bad\xEF\xBF\xBD"}));
  EXPECT_EQ(ZipReader::Index(repeated).data("same", 100), "second");
  EXPECT_EQ(ZipReader::entries(repeated, 10, 100, nullptr).size(), 3u);
  // Entries at one member's data: the first is read, the others give nothing.
  const Bytes sharing = buildZip({{.name = "a", .data = "shared"}, {.name = "b", .sharingDataOf = 0}});
  EXPECT_EQ(reports(sharing), (std::map<std::string, std::string>{{"a", "read 6"},
                                                                  {"b", "shares its data with another member"}}));

  std::vector<ZipMember> many;
  for (int i = 0; i < 5; ++i) many.push_back({.name = "m" + std::to_string(i), .data = "data"});
  const Bytes five = buildZip(many);
  EXPECT_EQ(ZipReader::entries(five, 2, 100, nullptr).size(), 2u);
  auto first = ZipReader::entries(five, 0, 100, [](const std::string& n) { return n != "m0"; });
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].name, "m1");
}

}  // namespace
}  // namespace vb

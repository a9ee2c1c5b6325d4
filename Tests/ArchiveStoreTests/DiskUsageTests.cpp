/*
 * Compares the sizes DiskUsage reports with those the system's own tools measure, and checks how
 * attachments are grouped by file type. The first test builds a real archive, closes it and
 * measures it part by part; the second fills a bare catalog with rows and needs no mail. Both
 * depend on the order of the returned parts or types, since they read them by index.
 */
#include <gtest/gtest.h>

#include <string>

#include "ArchiveStore/Compliance/DiskUsage.h"
#include "CatalogTestSupport.h"
#include "MailArchiveTestSupport.h"
#include "Support/RunCommand.h"

namespace vb {
namespace {

using namespace archivetest;

// The sum of the apparent sizes that `du` reports for every regular file below a folder.
std::int64_t duOfFiles(const std::filesystem::path& folder) {
  // Adding 0 in awk prints 0 when find matches nothing, so stoll still gets a number.
  std::string output;
  testing::runCommand("find '" + folder.string() + "' -type f -exec du -b --apparent-size {} + | awk '{s+=$1} END {print s+0}'",
                      &output);
  return std::stoll(output);
}

TEST(DiskUsage, PartsOfARealArchiveAgreeWithDu) {
  ScratchFolder folder;
  {
    auto archive = createArchive(folder.archive());
    std::int64_t inbox = makeFolder(*archive);
    for (int i = 0; i < 5; ++i)
      archive->ingest(source(multipartMessage("Report " + std::to_string(i), base64Body(20000, i))), inbox);
    // Closed before it is opened again for measuring, so that du and the archive look at the same
    // files.
    archive->close();
  }
  DiskUsage usage = MailArchive(folder.archive(), true).diskUsage();
  std::vector<std::string> ids;
  for (const auto& part : usage.parts) ids.push_back(part.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"packs", "catalog", "chain", "keys", "other"}));
  EXPECT_EQ(usage.records(), duOfFiles(folder.archive() / "packs"));
  EXPECT_EQ(usage.parts[2].bytes, duOfFiles(folder.archive() / "chain"));
  EXPECT_EQ(usage.total(), duOfFiles(folder.archive()));
  EXPECT_EQ(usage.overhead(), usage.total() - usage.records());
  EXPECT_TRUE(usage.parts[1].rebuildable);
  EXPECT_FALSE(usage.parts[0].rebuildable);

  // Without packs there is no packs part; a missing folder measures nothing.
  std::filesystem::remove_all(folder.archive() / "packs");
  // Measured straight from the folder this time, with no archive opened.
  usage = DiskUsage::measure(folder.archive());
  EXPECT_EQ(usage.records(), 0);
  EXPECT_EQ(usage.overhead(), usage.total());
  EXPECT_TRUE(DiskUsage::measure(folder.path() / "missing").parts.empty());
}

TEST(DiskUsage, AttachmentTypesByLastExtension) {
  catalogtest::ScratchFolder folder{"vb-types"};
  Catalog catalog(folder.path() / "catalog.sqlite", false);
  // This first row gets id 1, the message every attachment below names.
  catalog.db().run("INSERT INTO message(sha256, ingested_at, size) VALUES('m', 0, 1)");
  struct Attachment {
    std::optional<std::string> name;
    std::int64_t size;
    bool isInline;
  };
  const std::vector<Attachment> attachments{
      {"report.PDF", 100, false}, {"scan.pdf", 50, false},      {"backup.tar.GZ", 400, false},
      {"trailing.", 7, false},    {"README", 3, false},          {std::nullopt, 1, false},
      {"logo.png", 9999, true},   {"1.2024", 20, false},
  };
  for (const Attachment& a : attachments)
    catalog.db().run("INSERT INTO attachment(message_id, filename, size_decoded, is_inline) VALUES(1, ?, ?, ?)",
                     {a.name ? SQLBindable(*a.name) : SQLBindable(std::nullopt), a.size, a.isInline});
  // Extensions are compared in lower case and ordered by bytes: gz 400, pdf 100 + 50, 2024 20. A
  // trailing dot, no dot and no name share the last group, 7 + 3 + 1. The inline logo is left out
  // despite its 9,999 bytes.
  auto types = FileTypeBreakdown::ofAttachments(catalog, 12);
  ASSERT_EQ(types.size(), 4u);
  EXPECT_EQ(types[0].kind, "gz");
  EXPECT_EQ(types[1].kind, "pdf");
  EXPECT_EQ(types[1].count, 2);
  EXPECT_EQ(types[1].bytes, 150);
  EXPECT_EQ(types[2].kind, "2024");
  EXPECT_EQ(types[3].kind, "(no extension)");
  EXPECT_EQ(types[3].count, 3);
  EXPECT_EQ(types[3].bytes, 11);
  // The second argument caps how many types come back.
  EXPECT_EQ(FileTypeBreakdown::ofAttachments(catalog, 2).size(), 2u);
}

}  // namespace
}  // namespace vb

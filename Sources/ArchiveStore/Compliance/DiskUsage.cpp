/*
 * Splits an archive folder's size on disk into parts and groups its attachments by file-name
 * extension. The known parts are sized first, then the whole folder, and the difference becomes
 * the remainder; the sums work on whatever parts were kept. The attachment figures come from
 * decoded sizes recorded in the catalog, so they need not match the disk figures.
 */
#include "ArchiveStore/Compliance/DiskUsage.h"

#include "Foundation/FileIO.h"
#include "ArchiveStore/Catalog/CatalogConnection.h"

namespace vb {

namespace fs = std::filesystem;

namespace {

// The error_code overload reports failure without throwing, so an absent file, such as a catalog
// without a -wal beside it, adds 0.
std::int64_t fileSize(const fs::path& path) {
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  return ec ? 0 : static_cast<std::int64_t>(size);
}

}  // namespace

std::int64_t DiskUsage::total() const {
  std::int64_t sum = 0;
  for (const Part& part : parts) sum += part.bytes;
  return sum;
}

std::int64_t DiskUsage::records() const {
  // An empty pack folder has no entry at all, because measure drops parts of 0 bytes; the fallback
  // below covers that.
  for (const Part& part : parts)
    if (part.id == "packs") return part.bytes;
  return 0;
}

DiskUsage DiskUsage::measure(const fs::path& folder) {
  std::vector<Part> measured{
      {"packs", fileio::directorySize(folder / "packs"),
       "The messages and attachments themselves, compressed and content-addressed. This is the archive; everything "
       "else can be rebuilt from it.",
       false},
      {"catalog",
       fileSize(folder / "catalog.sqlite") + fileSize(folder / "catalog.sqlite-wal") +
           fileSize(folder / "catalog.sqlite-shm"),
       "The database and the full-text index that make search instant. Rebuildable from the pack files.", true},
      {"chain", fileio::directorySize(folder / "chain"),
       "The audit journal and the signed seals \u2014 the evidence that nothing has been altered. Not rebuildable, "
       "and the thing an auditor asks for.",
       false},
      {"keys", fileio::directorySize(folder / "keys"),
       "The per-message content keys. Losing these loses the messages, whatever else survives.", false},
  };
  std::int64_t known = 0;
  for (const Part& part : measured) known += part.bytes;
  std::int64_t whole = fileio::directorySize(folder);
  // The sizes are taken one after another, so files changing meanwhile can leave the whole below
  // the sum; the test keeps the remainder from going negative. With known parts of 1000 bytes and
  // a whole of 1040, "other" gets 40.
  if (whole > known)
    measured.push_back({"other", whole - known,
                        "The manifest, dictionaries and anything else at the top level of the archive.", false});
  DiskUsage usage;
  for (Part& part : measured)
    if (part.bytes > 0) usage.parts.push_back(std::move(part));
  return usage;
}

std::vector<FileTypeBreakdown> FileTypeBreakdown::ofAttachments(const CatalogConnection& catalog, std::int64_t limit) {
  // The extension is what follows the last dot: RTRIM with the name's own non-dot
  // characters strips back to that dot.
  std::vector<FileTypeBreakdown> types;
  // For "report.PDF" the trim set is "reportPDF"; RTRIM stops at the dot, leaving "report." (7
  // characters), so substr starts at 8 and yields "pdf" once lowered.
  for (const Row& row : catalog.select(
           "SELECT CASE WHEN filename IS NULL OR instr(filename, '.') = 0 THEN '' "
           "ELSE LOWER(substr(filename, length(RTRIM(filename, REPLACE(filename, '.', ''))) + 1)) END AS ext, "
           "COUNT(*) AS n, COALESCE(SUM(size_decoded), 0) AS bytes FROM attachment WHERE is_inline = 0 "
           "GROUP BY ext ORDER BY SUM(size_decoded) DESC LIMIT ?",
           {limit})) {
    FileTypeBreakdown type;
    const SQLValue& ext = row["ext"];
    if (auto integer = ext.intValue()) type.kind = std::to_string(*integer);
    else type.kind = ext.stringValue().value_or("");
    // Absent names, names without a dot and names ending in one all share the empty group.
    if (type.kind.empty()) type.kind = "(no extension)";
    type.count = row.integer("n").value_or(0);
    type.bytes = row.integer("bytes").value_or(0);
    types.push_back(std::move(type));
  }
  return types;
}

}  // namespace vb

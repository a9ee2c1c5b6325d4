#pragma once
// Where an archive's bytes go: the folder split into its parts, each with what it is for
// and whether it can be rebuilt, and the stored attachments by file-name extension. Both
// only read, take no lock of the archive and describe the moment of their measurement.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vb {

class CatalogConnection;

struct DiskUsage {
  struct Part {
    std::string id;  // "packs", "catalog", "chain", "keys", "other"
    std::int64_t bytes = 0;
    std::string purpose;
    bool rebuildable = false;
  };
  std::vector<Part> parts;  // in that order; parts of 0 bytes left out

  std::int64_t total() const;
  std::int64_t records() const;  // the packs
  std::int64_t overhead() const { return total() - records(); }

  // Never fails: what cannot be measured counts 0.
  static DiskUsage measure(const std::filesystem::path& archiveFolder);
};

struct FileTypeBreakdown {
  std::string kind;  // lower-case extension without the dot, or "(no extension)"
  std::int64_t count = 0;
  std::int64_t bytes = 0;  // total decoded size

  // The attachments that are not inline, grouped by extension, largest total first, at
  // most `limit` groups. Throws SQLiteError.
  static std::vector<FileTypeBreakdown> ofAttachments(const CatalogConnection& catalog, std::int64_t limit);
};

}  // namespace vb

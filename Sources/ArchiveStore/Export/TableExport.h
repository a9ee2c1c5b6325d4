#pragma once
// The table export: one line of metadata per message of a search in one file, as
// comma-separated values, tab-separated values or SQL statements that create a table and
// insert the rows. Only metadata leaves the archive; the sha256 column ties each row to
// the stored message. Values a spreadsheet would take for a formula get an apostrophe in
// front (CSV, TSV); SQL values are single-quoted strings.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ArchiveStore/Search/SearchQuery.h"
#include "Foundation/CancellationToken.h"

namespace vb {

class MailArchive;

class TableExport {
 public:
  enum class Format { csv, tsv, sql };
  static constexpr std::array<Format, 3> allCases{Format::csv, Format::tsv, Format::sql};
  // "csv", "tsv", "sql": the raw value and the file extension.
  static std::string_view rawValue(Format format);
  static std::optional<Format> fromRaw(std::string_view text);
  static std::string_view label(Format format);

  struct Outcome {
    std::filesystem::path url;
    std::int64_t rows = 0;
    std::int64_t bytes = 0;
  };

  static constexpr std::array<std::string_view, 18> columns{
      "id",           "sha256",       "message_id",   "sent_at",          "from_name",       "from_address",
      "to_addresses", "cc_addresses", "subject",      "size_bytes",       "stored_bytes",    "attachment_count",
      "retention_class", "expires_at", "erased",      "mailboxes",        "tags",            "attachments"};

  explicit TableExport(MailArchive& archive) : archive_(archive) {}

  // Writes the header and one line per message the query selects (none: every message),
  // in the query's order within chunks of 500. The file is written under a temporary
  // name beside `to` and renamed to `to` only when complete, so a failed or cancelled
  // export never leaves a file that looks whole. `tableName` is used by the SQL format
  // only, quoted as an identifier. `progress` receives the rows written so far. Throws
  // SearchError, the catalog's SQLiteError, fileio::IOError and OperationCancelled.
  Outcome exportTable(const std::filesystem::path& to, Format format, const std::optional<SearchQuery>& query,
                      const std::string& tableName, const CancellationToken& cancel = {},
                      const std::function<void(std::int64_t)>& progress = {});

  // One value as a field of the format.
  static std::string escape(const std::string& value, Format format);
  // The value with an apostrophe in front when it starts like a formula ("=", "+", "-",
  // "@", tab, CR) and is not as a whole a number.
  static std::string neutralised(const std::string& value);

 private:
  MailArchive& archive_;
};

}  // namespace vb

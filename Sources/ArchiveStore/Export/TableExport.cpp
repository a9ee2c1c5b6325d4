/*
 * Exports message metadata from the catalog as CSV, tab-delimited text or SQL statements. The
 * search first yields the ids of the matching messages; their rows are then fetched in chunks,
 * formatted into a memory buffer and flushed to a hidden partial file. Only a complete, synced
 * file is renamed to the requested name, so a failure or a cancellation before that leaves an
 * earlier file there untouched. The journal entry comes last, once the export is in place.
 */
#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "ArchiveStore/Export/TableExport.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cerrno>
#include <cstring>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Search/ArchiveSearch.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/FileIO.h"
#include "Foundation/ISO8601.h"
#include "Foundation/Log.h"

namespace vb {

namespace fs = std::filesystem;

namespace {

// One SQL expression for each exported column, matched to `columns` by index alone, so both lists
// must change together. Folders, tags and attachments are gathered in subqueries rather than
// joins, so a message in two folders still gives one row, with the paths joined by " | ". Folders
// the message was removed from and inline attachments are left out. Times come out in UTC: 0
// becomes 1970-01-01T00:00:00Z, and SQLite keeps a null time null.
constexpr std::array<std::string_view, 18> expressions{
    "m.id",
    "m.sha256",
    "m.message_id",
    "strftime('%Y-%m-%dT%H:%M:%SZ', m.sent_at, 'unixepoch')",
    "m.from_name",
    "m.from_addr",
    "m.to_addrs",
    "m.cc_addrs",
    "m.subject",
    "m.size",
    "m.stored_size",
    "m.attachment_count",
    "m.retention_class",
    "strftime('%Y-%m-%dT%H:%M:%SZ', m.expires_at, 'unixepoch')",
    "m.erased",
    "(SELECT GROUP_CONCAT(f.path, ' | ') FROM message_folder mf JOIN folder f ON f.id = mf.folder_id "
    "WHERE mf.message_id = m.id AND mf.removed_at IS NULL)",
    "(SELECT GROUP_CONCAT(t.name, ' | ') FROM message_tag mt JOIN tag t ON t.id = mt.tag_id WHERE mt.message_id = m.id)",
    "(SELECT GROUP_CONCAT(a.filename, ' | ') FROM attachment a WHERE a.message_id = m.id AND a.is_inline = 0)"};

// Ids per SELECT. SQLite limits the bound parameters of one statement, so 1200 ids run as chunks
// of 500, 500 and 200.
constexpr std::size_t chunkSize = 500;
// 1 MiB. The size is tested after a row is added, so the buffer can exceed this by up to one row.
constexpr std::size_t bufferLimit = 1 << 20;

// Tells whether the whole text is one number, so that neutralised can leave values such as -5 or
// +3.2 alone. Text after the number makes it fail: -1+2 is not a number.
bool isNumber(std::string_view text) {
  if (text.empty()) return false;
  std::string_view digits = text;
  bool negative = false;
  // The sign is removed by hand because from_chars does not accept a leading plus. A second sign
  // is refused, as --5 would otherwise pass as -5.
  if (digits.front() == '+' || digits.front() == '-') {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
    if (digits.empty() || digits.front() == '+' || digits.front() == '-') return false;
  }
  double value = 0;
  // from_chars does not take the 0x prefix in hex mode, so parsing starts after it.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    auto [end, error] = std::from_chars(digits.data() + 2, digits.data() + digits.size(), value, std::chars_format::hex);
    return error == std::errc() && end == digits.data() + digits.size();
  }
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  (void)negative;
  // Out of range still reads as a number, as the platform's conversion would.
  return (error == std::errc() || error == std::errc::result_out_of_range) && end == digits.data() + digits.size();
}

// Doubles a backtick within the name so that it cannot end the identifier: a`b becomes `a``b`.
std::string quotedIdentifier(std::string_view name) {
  std::string out = "`";
  for (char c : name) {
    if (c == '`') out += '`';
    out += c;
  }
  return out + "`";
}

std::string sqlString(const std::string& value) {
  std::string out = "'";
  for (char c : value) {
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

}  // namespace

std::string_view TableExport::rawValue(Format format) {
  switch (format) {
    case Format::csv: return "csv";
    case Format::tsv: return "tsv";
    case Format::sql: return "sql";
  }
  return "csv";
}

// The match is exact and case-sensitive, so "CSV" gives nullopt.
std::optional<TableExport::Format> TableExport::fromRaw(std::string_view text) {
  for (Format format : allCases)
    if (rawValue(format) == text) return format;
  return std::nullopt;
}

std::string_view TableExport::label(Format format) {
  switch (format) {
    case Format::csv: return "CSV — commas, for a spreadsheet";
    case Format::tsv: return "Tab-delimited text";
    case Format::sql: return "SQL — INSERT statements for another database";
  }
  return "";
}

// Puts an apostrophe before text that a spreadsheet could take for a formula: =1+2 becomes '=1+2,
// while -5 stays a number. The exported value then differs from the stored one by that character.
std::string TableExport::neutralised(const std::string& value) {
  if (value.empty()) return value;
  const char first = value.front();
  if ((first == '=' || first == '+' || first == '-' || first == '@' || first == '\t' || first == '\r') &&
      !isNumber(value))
    return "'" + value;
  return value;
}

std::string TableExport::escape(const std::string& value, Format format) {
  switch (format) {
    case Format::csv: {
      // Neutralising comes before quoting, so the apostrophe lands inside the quotes: =A1,B1
      // becomes "'=A1,B1".
      std::string field = neutralised(value);
      if (field.find_first_of(",\"\n\r") == std::string::npos) return field;
      std::string out = "\"";
      for (char c : field) {
        if (c == '"') out += '"';
        out += c;
      }
      return out + "\"";
    }
    // This format has no quoting, so a tab or line break inside a value would split the field or
    // the row. Each becomes a space, and a CR LF pair becomes a single one.
    case Format::tsv: {
      // Has to run before the replacement below, which would turn a leading tab into a space and
      // hide it from the check.
      const std::string field = neutralised(value);
      std::string out;
      for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '\r' && i + 1 < field.size() && field[i + 1] == '\n') {
          out += ' ';
          ++i;
        } else {
          out += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
        }
      }
      return out;
    }
    case Format::sql: return sqlString(value);
  }
  return value;
}

TableExport::Outcome TableExport::exportTable(const fs::path& to, Format format,
                                              const std::optional<SearchQuery>& query, const std::string& tableName,
                                              const CancellationToken& cancel,
                                              const std::function<void(std::int64_t)>& progress) {
  // Prepared before the file system is touched, so an error here leaves no trace on disk. The
  // statement has to return a column named id, which is read below.
  const ArchiveSearch::Statement statement = ArchiveSearch(archive_).exportQuery(query.value_or(SearchQuery()));
  const Catalog& catalog = archive_.catalog();

  // Written under a name of its own and renamed into place only once complete.
  const fs::path partial = to.parent_path() / ("." + to.filename().string() + ".part");
  // Clears what an interrupted export left behind; the exclusive create below would otherwise fail
  // on it. For mail.csv the name is .mail.csv.part in the same folder, which keeps the final
  // rename within one file system.
  fs::remove(partial);
  fileio::FileDescriptor fd(::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                                   fileio::privateFileMode));
  if (!fd) {
    // Saved first, because building the message could change errno.
    const int error = errno;
    throw fileio::IOError("cannot create " + to.string() + ": " + std::strerror(error), error);
  }
  // Deletes the partial file on every exit by exception, cancellation included. It is set up only
  // after the create succeeded, so a failed create never deletes a file made by someone else.
  struct RemovePartial {
    const fs::path& path;
    bool keep = false;
    ~RemovePartial() {
      if (!keep) ::unlink(path.c_str());
    }
  } cleanup{partial};

  std::string buffer;
  const auto flush = [&] {
    // Errors name the requested file, not the partial one the user has never seen.
    fileio::writeAll(fd.get(), buffer, to.string());
    buffer.clear();
  };
  const std::string separator = format == Format::tsv ? "\t" : ",";
  const std::string table = quotedIdentifier(tableName);
  std::string columnList;
  for (std::string_view column : columns) columnList += (columnList.empty() ? "" : ", ") + quotedIdentifier(column);
  if (format == Format::sql) {
    const ArchiveManifest manifest = archive_.manifest();
    // The archive's name goes into a comment: a line break in it must not end the comment.
    std::string name = manifest.name;
    for (char& c : name)
      if (c == '\n' || c == '\r') c = ' ';
    buffer += "-- Vellumbox export of " + name + " [" + manifest.archiveID + "]\n";
    buffer += "-- " + iso8601::formatWholeSeconds(Date::now()) + "\n";
    buffer += "-- Metadata only: the messages themselves stay in the archive. `sha256` ties\n";
    buffer += "-- each row to the record it describes.\n";
    buffer += "CREATE TABLE IF NOT EXISTS " + table + " (\n";
    // All columns are TEXT because every value is written as a quoted string, numbers included.
    for (std::size_t i = 0; i < columns.size(); ++i)
      buffer += "  " + quotedIdentifier(columns[i]) + " TEXT" + (i + 1 < columns.size() ? ",\n" : "\n");
    buffer += ");\n";
  } else {
    for (std::size_t i = 0; i < columns.size(); ++i)
      buffer += (i ? separator : "") + escape(std::string(columns[i]), format);
    buffer += "\n";
  }

  // The ids are collected in full before any row is fetched, which takes memory in proportion to
  // the number of matches.
  std::vector<std::int64_t> ids;
  catalog.forEachSelected(statement.sql, statement.params, [&](const Row& row) {
    if (auto id = row.integer("id")) ids.push_back(*id);
    return true;
  });

  std::string select = "SELECT ";
  for (std::size_t i = 0; i < columns.size(); ++i)
    select += (i ? ", " : "") + std::string(expressions[i]) + " AS \"" + std::string(columns[i]) + "\"";
  select += " FROM message m WHERE m.id IN (";

  std::int64_t rows = 0;
  for (std::size_t start = 0; start < ids.size(); start += chunkSize) {
    const std::size_t end = std::min(ids.size(), start + chunkSize);
    std::string sql = select;
    SQLParameters params;
    for (std::size_t i = start; i < end; ++i) {
      sql += i == start ? "?" : ",?";
      params.push_back(SQLBindable(ids[i]));
    }
    sql += ")";
    catalog.forEachSelected(sql, params, [&](const Row& row) {
      // Checked for each row; the exception unwinds through the cleanup above.
      cancel.throwIfCancelled();
      std::string line;
      if (format == Format::sql) line = "INSERT INTO " + table + " (" + columnList + ") VALUES (";
      for (std::size_t i = 0; i < columns.size(); ++i) {
        // Read by position, which works because the SELECT lists its expressions in the order of
        // `columns`.
        const std::string value = row[static_cast<std::ptrdiff_t>(i)].displayText();
        if (format == Format::sql) line += (i ? ", " : "") + sqlString(value);
        else line += (i ? separator : "") + escape(value, format);
      }
      line += format == Format::sql ? ");\n" : "\n";
      buffer += line;
      ++rows;
      if (buffer.size() > bufferLimit) flush();
      if (progress) progress(rows);
      return true;
    });
  }
  // Also writes the header when nothing matched, so an empty result still gives a valid file.
  flush();
  // The data must be on disk before the rename makes it visible under its final name. Some write
  // errors surface only at close, so that result counts too; release() gives up ownership so the
  // descriptor is not closed twice.
  if (::fsync(fd.get()) != 0 || ::close(fd.release()) != 0) {
    const int error = errno;
    throw fileio::IOError("cannot write " + to.string() + ": " + std::strerror(error), error);
  }
  fs::rename(partial, to);
  cleanup.keep = true;
  // Syncs the folder so that the rename itself survives a crash. A bare file name has an empty
  // parent, which stands for the current folder.
  fileio::fsyncDirectory(to.parent_path().empty() ? fs::path(".") : to.parent_path());

  // The file is already in place, so a failure to journal is logged and does not fail the export.
  // The entry holds the file name without its folder.
  if (!archive_.isReadOnly() && archive_.journal().isWritable()) {
    try {
      MailArchiveInternals(archive_).recordComplianceFacts({}, AuditAction::messageExported, "table",
                                                           {{"format", std::string(rawValue(format))},
                                                            {"rows", std::to_string(rows)},
                                                            {"file", to.filename().string()}});
    } catch (const std::exception& e) {
      log::warning("export", std::string("the table export was not journalled: ") + e.what());
    }
  }
  std::error_code ec;
  const auto size = fs::file_size(to, ec);
  // A size that cannot be read is reported as 0, since the export itself succeeded.
  return Outcome{to, rows, ec ? 0 : static_cast<std::int64_t>(size)};
}


}  // namespace vb

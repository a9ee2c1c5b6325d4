#pragma once
// The portable export: the messages a search selects, copied into a folder that stands on
// its own. Every message as an .eml file with its bytes exactly as archived, optionally
// every attachment as a decoded file, "reimport-manifest.json" (which the portable-export
// reader and the upload to an IMAP server read back) and an offline viewer, "index.html"
// with its data/ scripts, that a browser opens from disk without any network.
//
// Layout of the export folder:
//   messages/<row, 6 digits>-<12 hex of the digest>.eml
//   attachments/<16 hex of the content hash>-<safe name>    when asked for
//   reimport-manifest.json                                  pretty, sorted keys, "\/"
//   data/meta.js, rows-<n>.js, body-<n>.js, idx-<key>.js    the viewer's data
//   index.html                                              the viewer page
//   EXPORT-INCOMPLETE.txt   written first and removed last: present only in an export that
//                           failed or was cancelled
//
// The destination must be new or empty and every file is created exclusively, so that an
// earlier export is never overwritten or mixed in. The export only reads the archive; its
// one write is the closing "message.exported" journal entry, left out (and reported)
// where the journal cannot be written.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ArchiveStore/Search/SearchQuery.h"
#include "Compliance/ReportLanguage.h"
#include "Foundation/CancellationToken.h"

namespace vb {

class MailArchive;

// One attachment of an exported message.
struct PortableAttachment {
  std::string name;  // its file name, or "part-<section>.bin"
  std::string mime;
  std::int64_t size = 0;
  std::optional<std::string> sha256;
  std::optional<std::string> file;  // "attachments/…" when its file was written (or tried)
  friend bool operator==(const PortableAttachment&, const PortableAttachment&) = default;
};

// One exported message, as the viewer writer receives it.
struct PortableMessage {
  std::int64_t id = 0;  // 1, 2, 3 … in export order, without gaps
  std::string sha256;
  std::optional<std::string> messageId;
  std::string subject;
  std::optional<std::string> fromName;
  std::optional<std::string> fromAddress;
  std::string to;
  std::string cc;
  std::optional<double> date;  // seconds since 1970
  std::string dateText;        // "yyyy-MM-dd HH:mm" in the local time zone; empty without a date
  std::string folder;
  std::vector<std::string> folders;
  std::string account;
  std::string flags;
  std::optional<std::int64_t> uid;
  std::int64_t size = 0;
  std::string file;  // "messages/…"
  std::string snippet;
  std::string text;
  std::optional<std::string> html;
  std::vector<PortableAttachment> attachments;
  std::string retentionClass;
  std::optional<std::string> expiresAt;  // ISO 8601, UTC, whole seconds
};

class PortableExport {
 public:
  struct Options {
    std::int64_t maxInlineBytes = 0;
    bool includeHTMLBodies = true;
    bool includeAttachmentFiles = false;
    std::string title;
    ReportLanguage language = ReportLanguage::english;
  };

  struct Result {
    std::int64_t messages = 0;
    std::int64_t attachments = 0;
    std::int64_t inlineBytes = 0;
    bool truncated = false;
    std::optional<std::filesystem::path> viewerURL;
    std::optional<std::filesystem::path> manifestURL;
    std::int64_t indexShards = 0;
    std::int64_t bodyShards = 0;
    std::int64_t shellBytes = 0;
    bool recordedInJournal = true;
    // Rows the query matched whose stored content could not be read (erased, damaged).
    std::int64_t skipped = 0;
    // Attachment files the messages name whose content could not be read: not written.
    std::int64_t unreadableAttachments = 0;
  };

  // After every query row, also a skipped one.
  struct Progress {
    std::int64_t written = 0;  // rows handled so far
    std::int64_t total = 0;    // rows the query matched, counted before the first
    std::int64_t bytes = 0;    // catalog sizes of the rows handled
    double messagesPerSecond = 0;
    double bytesPerSecond = 0;
  };
  using ProgressCallback = std::function<void(const Progress&)>;

  struct SmartFolderMembership {
    std::string name;
    std::vector<std::int64_t> positions;  // 0-based, ascending, never empty
  };

  struct WrittenViewer {
    std::filesystem::path viewerURL;
    std::int64_t indexShards = 0;
    std::int64_t bodyShards = 0;
    std::int64_t shellBytes = 0;
  };

  static constexpr std::string_view manifestName = "reimport-manifest.json";
  static constexpr std::string_view manifestNote =
      "Feed this to `vellumbox upload` to put these messages back on an IMAP server with their mailbox, flags and "
      "delivery time intact.";
  static constexpr std::int64_t rowsPerShard = 500;
  static constexpr std::int64_t bodiesPerShard = 200;

  explicit PortableExport(MailArchive& archive) : archive_(archive) {}

  // Exports every message the query selects (its conditions and order; its limit and
  // offset do not apply). A message whose content cannot be read is skipped (its row
  // number is used up). `cancel` is polled before every message; a cancelled export
  // throws OperationCancelled. Throws EvidenceExportError::destinationInUse before
  // anything is written when the destination holds anything, SearchError for a query that
  // cannot be built, the catalog's SQLiteError, fileio::IOError or filesystem_error when a
  // folder or file cannot be made, and the journal's error. Whatever stops the export
  // leaves what was written with the marker EXPORT-INCOMPLETE.txt beside it.
  Result exportPortable(const SearchQuery& query, const std::filesystem::path& destination, const Options& options,
                        const CancellationToken& cancel = {}, const ProgressCallback& progress = {});

  // The viewer: data/ scripts and index.html, each created exclusively. Throws
  // fileio::IOError or filesystem_error; files already written stay.
  static WrittenViewer writeViewer(const std::vector<PortableMessage>& messages, const Options& options,
                                   const std::string& archiveName, bool truncated,
                                   const std::vector<SmartFolderMembership>& smartFolders,
                                   const std::filesystem::path& destination);

  // The index words of a text: runs of letters and digits (at most 41 scalars; marks and
  // invisible joiners keep a word whole), at least two characters, folded without case and
  // diacritics, each under all its spellings (GermanFolding::spellings); Chinese, Japanese
  // and Korean in pairs of characters.
  static std::set<std::string> tokens(const std::string& text);

  // The page text of index.html.
  static std::string viewerShell(const std::string& archiveName, const Options& options, bool truncated,
                                 std::int64_t messageCount, std::int64_t bodiesPerShard, std::int64_t rowsPerShard,
                                 std::int64_t rowShards, const std::string& shardListJSON);

  // A text as the inside of a double-quoted script string that may stand inside an HTML
  // script element: backslash, quote, CR, LF escaped, "<", ">", "&" as \u003c, \u003e, \u0026.
  static std::string escapeJS(const std::string& text);

  // A name made safe for one file name: letters, digits, ".", "-" and "_" are kept, every
  // other character becomes "_"; no leading dot, no "..", no reserved device name; at most
  // 80 characters and 200 bytes; "attachment" for an empty name.
  static std::string safeFileName(const std::string& name);

  // The interface words of the viewer and the names of the retention classes, as the
  // script object literal the page assigns to T.
  static std::string viewerWordsJSON(ReportLanguage language);
  static std::map<std::string, std::string> viewerWords(ReportLanguage language);
  static std::map<std::string, std::string> retentionClassNames(ReportLanguage language);

 private:
  MailArchive& archive_;
};

}  // namespace vb

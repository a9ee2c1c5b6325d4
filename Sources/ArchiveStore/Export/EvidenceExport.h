#pragma once
// The evidence export: the messages a search selects, copied out of an open archive into
// a new folder that an auditor can check without this program, with an index of every
// message (CSV and JSON) and, when evidence is asked for, a fresh integrity report, the
// audit journal (whole, or only the entries about the exported messages and the
// archive's structural entries), the seals and a README.txt that says how to verify it
// all with sha256sum, python3 and openssl.
//
// Layout of the export folder:
//   messages/               the writer's files (mboxrd, Maildir or one .eml per message)
//   index.csv               ";"-separated, CR LF lines, header + one line per message
//   index.json              "[" LF, one compact sorted-key object per line, LF "]" LF
//   compliance-report.txt   with evidence: the integrity report as text
//   compliance-report.json  with evidence: the same report, sorted keys, dates in
//                           seconds since 2001-01-01
//   audit-journal.jsonl     with evidence: journal lines as the journal writes them
//   seals/                  with evidence: copies of chain/seals/*.seal.json
//   README.txt              with evidence: what the folder holds and how to check it
//   SHA256SUMS              with evidence: "<sha256>  <path>" LF for every other file of the
//                           export but the marker below, in sha256sum's form; its own
//                           SHA-256 goes into the export's journal entry
//   EXPORT-INCOMPLETE.txt   written first and removed last: present only in an export that
//                           was interrupted, failed, was cancelled or lacks PDFs
//
// The export only reads the archive: no lock, no refusal of a read-only archive; its one
// write is the closing "message.exported" journal entry, left out (and reported) where
// the journal cannot be written. The destination must be new or empty, and every file is
// created exclusively, so an earlier export is never overwritten or mixed into.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Foundation/CancellationToken.h"
#include "ArchiveStore/Export/HtmlPdfRenderer.h"
#include "ArchiveStore/Export/LinkedPictures.h"
#include "ArchiveStore/Export/MessageReport.h"
#include "ArchiveStore/Search/SearchQuery.h"
#include "Compliance/ReportLanguage.h"
#include "Foundation/LocalizedMessage.h"
#include "MailFormats/Export/ExportNaming.h"
#include "MailFormats/Export/Exporters.h"

namespace vb {

class MailArchive;
struct MessageRow;

class EvidenceExportError : public TranslatableError {
 public:
  enum class Kind { destinationInUse, formatUnavailable };
  // The destination holds files already (an earlier export, or anything else).
  static EvidenceExportError destinationInUse(const std::filesystem::path& destination);
  // The format has no writer here (PDF pages need the application's renderer, and none was given).
  static EvidenceExportError formatUnavailable(ExportFormat format);
  Kind kind() const { return kind_; }

 private:
  EvidenceExportError(Kind kind, LocalizedMessage message) : TranslatableError(std::move(message)), kind_(kind) {}
  Kind kind_;
};

class EvidenceExport {
 public:
  // The progress of one export, after every message.
  struct Progress {
    std::int64_t written = 0;  // messages handled so far, written or skipped
    std::int64_t total = 0;    // messages the query matched, counted before the first
    std::int64_t bytes = 0;    // catalog sizes of the messages handled so far
    double messagesPerSecond = 0;
    double bytesPerSecond = 0;
    friend bool operator==(const Progress&, const Progress&) = default;
  };

  struct Summary {
    std::int64_t written = 0;  // messages the writer accepted
    bool cancelled = false;
    std::int64_t skipped = 0;  // messages whose export failed at any step
    std::int64_t bytes = 0;    // raw bytes handed to the writer
    std::filesystem::path destination;
    std::optional<std::filesystem::path> manifestPath;  // with evidence: compliance-report.txt
    // With evidence and a selective query: the entries in audit-journal.jsonl.
    std::optional<std::int64_t> journalEntriesIncluded;
    std::int64_t pagesSetPlainly = 0;
    bool recordedInJournal = true;
    std::int64_t attachmentsEmbedded = 0;
    std::int64_t pdfsWithoutAttachments = 0;
    // "pdf" only: the PDFs that could not be written, by their paths in the export. Their
    // messages count as skipped, not written, and are not in the index.
    std::vector<std::string> pdfsNotWritten;
    std::int64_t linkedPicturesFetched = 0;
    std::int64_t linkedPicturesFailed = 0;
  };

  struct Options {
    ExportFormat format = ExportFormat::eml;
    bool includeEvidence = true;
    ExportNaming naming{std::string(ExportNaming::sequenceAndHash)};
    // PDF pages only: how pictures are drawn. With includingLinked the pictures messages
    // link to are fetched within these limits, and the journal entry lists each fetch.
    MessageReport::ImageHandling images = MessageReport::ImageHandling::included;
    LinkedPictures::Limits linkedPictures;
    bool attachFiles = false;
    // PDF pages only: the language of their captions, and the application's renderer,
    // which must outlive the export (the "pdf" format is refused without one).
    ReportLanguage language = ReportLanguage::english;
    HtmlPdfRenderer* renderHTML = nullptr;
  };

  using ProgressCallback = std::function<void(const Progress&)>;

  // The twelve index columns, in order; also the keys of the JSON records.
  static constexpr std::array<std::string_view, 12> indexColumns{
      "sha256", "message_id", "date", "from", "to", "subject", "folder", "account", "size", "attachments",
      "retention_class", "expires_at"};

  // The marker of an export that has not finished, and what it says.
  static constexpr std::string_view incompleteMarkerName = "EXPORT-INCOMPLETE.txt";
  static constexpr std::string_view incompleteMarkerText =
      "This export is incomplete: it was interrupted, failed or was cancelled before it finished, so messages, "
      "index entries or evidence files may be missing or cut short. Do not rely on it as evidence; export again "
      "into a new folder.\n";
  // The list of every file's SHA-256, which the export's journal entry names.
  static constexpr std::string_view digestListName = "SHA256SUMS";

  explicit EvidenceExport(MailArchive& archive) : archive_(archive) {}

  // Exports what the query selects (its criteria and order; an empty query selects the
  // whole archive and makes the journal evidence the whole journal). A message that
  // cannot be read, written or indexed is counted in `skipped` and the export goes on.
  // `cancel` is polled before every message; cancelling still finishes the writer,
  // the index and the evidence, and journals "cancelled" = "yes".
  // Throws EvidenceExportError (destinationInUse before anything is written;
  // formatUnavailable for "pdf" without a renderer), SearchError for a query that cannot be built, the
  // catalog's SQLiteError, fileio::IOError or std::filesystem::filesystem_error when a
  // folder or file of the export cannot be made, and the verification's and journal's
  // errors; what was written until then stays in the folder.
  Summary exportMessages(const SearchQuery& query, const std::filesystem::path& destination, const Options& options,
                         const CancellationToken& cancel = {}, const ProgressCallback& progress = {});

  // Writes a new file (refused when it exists) with the journal entries whose subject is
  // one of the digests, and every structural entry ("archive.created", "policy.changed",
  // "integrity.verified", "integrity.failed", "chain.sealed"), as the journal's own lines,
  // in its order. The number of entries written. Throws fileio::IOError when the file
  // cannot be created or written (the lines written so far stay).
  std::int64_t writeRelevantJournal(const std::filesystem::path& file, const std::set<std::string>& digests) const;

  // What README.txt says of the export it describes.
  struct ReadmeFacts {
    bool partial = false;             // the journal is the subset about the exported messages
    bool cancelled = false;           // the export stopped before every selected message
    std::string exportName;           // the subject of the export's journal entry
    bool recorded = true;             // the export is recorded in the journal (not read-only)
    std::int64_t journalEntries = 0;  // the entries audit-journal.jsonl holds
    std::optional<std::string> fingerprint;  // the seal key's; none reads "unavailable"
    bool pdf = false;                        // messages/ holds PDFs with their .eml beside them
    std::int64_t pdfsNotWritten = 0;         // PDFs that could not be written
    bool mbox = false;                       // messages/ holds .mbox files
    // Messages the exported journal records as archived that the export does not hold:
    // digest and why ("erased", "could not be exported", "not selected", or, in a cancelled
    // export, "selected, but not exported: the export was cancelled").
    std::vector<std::pair<std::string, std::string>> leftOut;
  };
  // The text of README.txt: LF-separated lines, none after the last, with the commands
  // that make its checks. Never throws.
  std::string readmeText(const ReadmeFacts& facts) const;

  // The index fields of one row, with its first mailbox; `folder` "INBOX" and `account`
  // empty when it has none. In the order of indexColumns.
  static std::array<std::string, 12> indexFields(const MessageRow& row, const std::string& folder,
                                                 const std::string& account);
  // One CSV line without its CR LF: fields joined by ";", a field holding ";", a double
  // quote, a line feed or a carriage return in double quotes with inner quotes doubled;
  // a field that a spreadsheet would take for a formula with an apostrophe in front, as
  // the table export writes it; control characters other than tab, CR and LF written as
  // their visible symbols (ESC as U+241B), and so CR and LF too in the mailbox and account
  // names; bidirectional controls (U+202E…) written as "<U+202E>", so that no name shows
  // reversed.
  static std::string csvLine(const std::array<std::string, 12>& fields);
  // One compact JSON object of the fields, keys sorted, "/" escaped as "\/".
  static std::string jsonRecord(const std::array<std::string, 12>& fields);

 private:
  MailArchive& archive_;
};

}  // namespace vb

#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "ArchiveStore/Export/EvidenceExport.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <fstream>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Compliance/IntegrityVerifier.h"
#include "ArchiveStore/Core/ArchiveStoreJSON.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Core/ThroughputMeter.h"
#include "ArchiveStore/Export/ExclusiveFile.h"
#include "ArchiveStore/Export/PDFExporter.h"
#include "ArchiveStore/Export/TableExport.h"
#include "ArchiveStore/Export/TransportArchive.h"
#include "ArchiveStore/Search/ArchiveSearch.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Compliance/Journal/Sealer.h"
#include "Foundation/ISO8601.h"
#include "Foundation/SHA256.h"
#include "Foundation/TestPoint.h"
#include "Foundation/Unicode.h"
#include "Foundation/Log.h"

namespace vb {

namespace {

std::string dateText(const std::optional<Date>& date) { return date ? iso8601::formatWholeSeconds(*date) : ""; }

// The flag text of a membership ("\Seen \Flagged") as system flags; other words are ignored.
MessageFlagSet flagsOf(const std::string& text) {
  MessageFlagSet flags;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    if (auto flag = messageFlagFromRaw(std::string_view(text).substr(start, end - start))) flags.insert(*flag);
    start = end + 1;
  }
  return flags;
}

// The name the journal entry gives the export: its folder's own name.
std::string folderName(const std::filesystem::path& destination) {
  std::filesystem::path normal = destination.lexically_normal();
  if (normal.filename().empty()) normal = normal.parent_path();
  return normal.filename().string();
}

std::string decimal(std::int64_t value) { return std::to_string(value); }

}  // namespace

EvidenceExportError EvidenceExportError::destinationInUse(const std::filesystem::path& destination) {
  return {Kind::destinationInUse,
          LocalizedMessage("The folder %@ is not empty. An export is written into a new folder so that nothing of an "
                           "earlier export is replaced or mixed in: choose a new folder.",
                           destination.string())};
}

EvidenceExportError EvidenceExportError::formatUnavailable(ExportFormat format) {
  return {Kind::formatUnavailable,
          LocalizedMessage("This program cannot write the format %@ in an evidence export. Nothing was written; "
                           "choose mbox, Maildir or EML.",
                           std::string(label(format)))};
}

std::array<std::string, 12> EvidenceExport::indexFields(const MessageRow& row, const std::string& folder,
                                                        const std::string& account) {
  return {row.sha256,
          row.messageID.value_or(""),
          dateText(row.sentAt),
          row.fromAddress.value_or(""),
          row.toAddresses.value_or(""),
          row.subject,
          folder,
          account,
          decimal(row.size),
          decimal(row.attachmentCount),
          row.retentionClass,
          dateText(row.expiresAt)};
}

namespace {

// The columns that hold a mailbox's and an account's names, which hold no lines.
constexpr std::size_t folderColumn = 6, accountColumn = 7;

// The list of every file below the folder but the list and the marker, in sha256sum's
// form, sorted by path; a name with a backslash or a line break escaped as sha256sum
// escapes it. The SHA-256 of the list.
std::string writeDigestList(const std::filesystem::path& destination) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(destination)) {
    if (!entry.is_regular_file() || entry.is_symlink()) continue;
    std::string name = entry.path().lexically_relative(destination).generic_string();
    if (name != EvidenceExport::digestListName && name != EvidenceExport::incompleteMarkerName)
      names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  std::string list;
  for (const std::string& name : names) {
    std::string written;
    for (char c : name) written += c == '\\' ? "\\\\" : c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, c);
    list += (written == name ? "" : "\\") + TransportArchive::sha256(destination / name) + "  " + written + "\n";
  }
  fileio::createFileExclusively(destination / std::string(EvidenceExport::digestListName), list,
                                fileio::privateFileMode);
  return sha256Hex(list);
}

}  // namespace

std::string EvidenceExport::csvLine(const std::array<std::string, 12>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ';';
    const bool isName = i == folderColumn || i == accountColumn;
    const std::string field = unicode::withVisibleControls(TableExport::neutralised(fields[i]), !isName);
    if (field.find_first_of(";\"\n\r") == std::string::npos) {
      line += field;
      continue;
    }
    line += '"';
    for (char c : field) {
      if (c == '"') line += '"';
      line += c;
    }
    line += '"';
  }
  return line;
}

EvidenceExport::Summary EvidenceExport::exportMessages(const SearchQuery& query,
                                                       const std::filesystem::path& destination,
                                                       const Options& options, const CancellationToken& cancel,
                                                       const ProgressCallback& progress) {
  if (options.format == ExportFormat::pdf && !options.renderHTML)
    throw EvidenceExportError::formatUnavailable(options.format);
  fileio::createPrivateDirectories(destination);
  if (!std::filesystem::is_empty(destination)) throw EvidenceExportError::destinationInUse(destination);

  // Built before anything is written, so that a query that cannot be built leaves an
  // empty folder.
  const ArchiveSearch::Statement statement = ArchiveSearch(archive_).exportQuery(query);
  // A digest alone is a selection too: only an export of everything carries the whole journal.
  const bool selectsEverything = query.isEmpty() && !query.digest;

  // Until the export has finished, a marker says that the folder is not a whole export:
  // a crash or a failure leaves it behind, so nobody takes a cut-short folder for evidence.
  const std::filesystem::path incompleteMarker = destination / std::string(incompleteMarkerName);
  fileio::createFileExclusively(incompleteMarker, ByteView(incompleteMarkerText), fileio::privateFileMode);
  fileio::fsyncDirectory(destination);

  std::unique_ptr<MessageExporter> writer;
  PDFExporter* pdfWriter = nullptr;
  if (options.format == ExportFormat::pdf) {
    const ArchiveManifest manifest = archive_.manifest();
    PDFExporter::Settings settings;
    settings.naming = options.naming;
    settings.language = options.language;
    settings.archiveName = manifest.name;
    settings.archiveID = manifest.archiveID;
    settings.producer = manifest.createdBy.empty() ? "Vellumbox" : manifest.createdBy;
    settings.images = options.images;
    settings.linkedPictures = options.linkedPictures;
    settings.cancel = cancel;
    settings.attachesFiles = options.attachFiles;
    auto pdf = std::make_unique<PDFExporter>(destination / "messages", std::move(settings), options.renderHTML);
    pdfWriter = pdf.get();
    writer = std::move(pdf);
  } else {
    writer = ExporterFactory::make(options.format, destination / "messages", options.naming);
  }
  Summary summary;
  summary.destination = destination;

  ExclusiveFile csv(destination / "index.csv");
  std::string header;
  for (std::string_view column : indexColumns) header += (header.empty() ? "" : ";") + std::string(column);
  csv.write(header + "\r\n");
  ExclusiveFile json(destination / "index.json");
  json.write("[\n");

  const Catalog& catalog = archive_.catalog();
  const std::int64_t total =
      catalog.selectValue("SELECT COUNT(*) FROM (" + statement.sql + ")", statement.params).intValue().value_or(0);
  ThroughputMeter meter(Date::now());
  std::set<std::string> digests;
  std::set<std::string> writtenDigests;
  std::int64_t handled = 0;
  bool wroteRecord = false;
  const auto writeIndexLines = [&](const std::array<std::string, 12>& fields) {
    csv.write(csvLine(fields) + "\r\n");
    json.write((wroteRecord ? ",\n" : "") + jsonRecord(fields));
    wroteRecord = true;
  };
  // A PDF is drawn in the background after its message was handed over, and may fail
  // then: its index lines wait until its page is done, and go in only when it was written.
  struct AwaitedPage {
    std::int64_t sequence;
    std::string sha256;
    std::array<std::string, 12> fields;
  };
  std::deque<AwaitedPage> awaited;
  const auto indexDonePages = [&](bool all) {
    while (!awaited.empty() && (all || pdfWriter->isDone(awaited.front().sequence))) {
      const AwaitedPage page = std::move(awaited.front());
      awaited.pop_front();
      if (const auto failed = pdfWriter->pageFailure(page.sequence)) {
        --summary.written;
        ++summary.skipped;
        writtenDigests.erase(page.sha256);
        const std::string name = failed->file.lexically_relative(destination).generic_string();
        summary.pdfsNotWritten.push_back(name);
        log::warning("export", "the PDF " + name + " was not written: " + failed->reason);
        continue;
      }
      try {
        writeIndexLines(page.fields);
      } catch (const std::exception& e) {
        ++summary.skipped;
        log::warning("export", "message " + page.sha256 + " was not indexed: " + e.what());
      }
    }
  };

  catalog.forEachSelected(statement.sql, statement.params, [&](const Row& result) {
    if (cancel.isCancelled()) {
      summary.cancelled = true;
      return false;
    }
    MessageRow row(result);
    // Before anything can fail: a message that is skipped still selects its journal entries.
    digests.insert(row.sha256);
    try {
      Bytes raw = archive_.rawMessage(row);
      std::vector<Catalog::Membership> memberships = catalog.membership(row.id, true);
      const Catalog::Membership* first = memberships.empty() ? nullptr : &memberships.front();
      std::string folder = first ? first->folder : "INBOX";
      std::string account = first ? first->account : "";
      ExportedMessage exported(folder, first ? flagsOf(first->flags) : MessageFlagSet{},
                               row.sentAt ? row.sentAt : row.internalAt, row.sha256.substr(0, 16), row.subject,
                               row.fromAddress.value_or(""), row.toAddresses.value_or(""), handled + 1);
      writer->write(raw, exported);
      ++summary.written;
      writtenDigests.insert(row.sha256);
      summary.bytes += static_cast<std::int64_t>(raw.size());
      const auto fields = indexFields(row, folder, account);
      if (pdfWriter)
        awaited.push_back({handled + 1, row.sha256, fields});
      else
        writeIndexLines(fields);
      testpoint::reach("export.message-written");
    } catch (const std::exception& e) {
      ++summary.skipped;
      log::warning("export", "message " + std::to_string(row.id) + " was not exported: " + e.what());
    }
    if (pdfWriter) indexDonePages(false);
    ++handled;
    meter.record(1, row.size, Date::now());
    if (progress)
      progress(Progress{handled, total, meter.totalBytes(), meter.messagesPerSecond(), meter.bytesPerSecond()});
    return true;
  });

  writer->finish();
  if (pdfWriter) indexDonePages(true);
  // A cancel that came while the last pages were drawn cut their fetches short. The other
  // formats wrote every message by now, and a cancel after the last of them cut nothing.
  if (pdfWriter && cancel.isCancelled()) summary.cancelled = true;
  summary.pagesSetPlainly = writer->pagesSetPlainly();
  if (pdfWriter) {
    summary.attachmentsEmbedded = pdfWriter->attachmentsEmbedded();
    summary.pdfsWithoutAttachments = pdfWriter->pdfsWithoutAttachments();
  }
  const LinkedPictures* linked = pdfWriter ? pdfWriter->linkedPictures() : nullptr;
  const std::vector<LinkedPictures::Fetched> linkedFetched = linked ? linked->fetched() : std::vector<LinkedPictures::Fetched>{};
  const std::vector<LinkedPictures::Failed> linkedFailed = linked ? linked->failed() : std::vector<LinkedPictures::Failed>{};
  summary.linkedPicturesFetched = static_cast<std::int64_t>(linkedFetched.size());
  summary.linkedPicturesFailed = static_cast<std::int64_t>(linkedFailed.size());
  json.write("\n]\n");
  csv.close();
  json.close();

  std::optional<std::string> digestListSHA256;
  if (options.includeEvidence) {
    ComplianceReport report = IntegrityVerifier(archive_).verifyIntegrity(false);
    fileio::createFileExclusively(destination / "compliance-report.txt", report.plainText(), fileio::privateFileMode);
    fileio::createFileExclusively(destination / "compliance-report.json", exportedComplianceReportText(report),
                                  fileio::privateFileMode);

    const auto journalCopy = destination / "audit-journal.jsonl";
    // Evidence without its journal or seals is no evidence: a copy that fails fails the
    // export, which keeps its marker. An archive that has no seals yet exports none.
    if (selectsEverything)
      ExclusiveFile::copy(archive_.journal().path(), journalCopy);
    else
      summary.journalEntriesIncluded = writeRelevantJournal(journalCopy, digests);

    const std::filesystem::path archiveSeals = archive_.sealer().sealsDirectory();
    if (std::filesystem::is_directory(archiveSeals)) {
      const auto seals = destination / "seals";
      fileio::createPrivateDirectories(seals);
      for (const auto& entry : std::filesystem::directory_iterator(archiveSeals))
        if (entry.is_regular_file() && !entry.is_symlink())
          ExclusiveFile::copy(entry.path(), seals / entry.path().filename());
    }

    ReadmeFacts facts;
    facts.partial = !selectsEverything;
    facts.cancelled = summary.cancelled;
    facts.exportName = folderName(destination);
    facts.recorded = !archive_.isReadOnly() && archive_.journal().isWritable();
    facts.fingerprint = report.publicKeyFingerprint();
    facts.pdf = options.format == ExportFormat::pdf;
    facts.pdfsNotWritten = static_cast<std::int64_t>(summary.pdfsNotWritten.size());
    facts.mbox = options.format == ExportFormat::mboxrd;
    // What the README lists is what the journal copy, as written, records.
    std::set<std::string> recorded;
    std::ifstream copied(journalCopy);
    for (std::string line; std::getline(copied, line);) {
      ++facts.journalEntries;
      const std::optional<AuditEntry> entry = AuditEntry::fromJSONLine(line);
      if (entry && entry->action == AuditAction::messageIngested && entry->subject) recorded.insert(*entry->subject);
    }
    // A cancelled export never reached the rest of what the search selected: those are
    // missing, not left out by the search.
    std::set<std::string> unreached;
    if (summary.cancelled)
      catalog.forEachSelected(statement.sql, statement.params, [&](const Row& result) {
        std::string selected = MessageRow(result).sha256;
        if (!digests.count(selected)) unreached.insert(std::move(selected));
        return true;
      });
    for (const std::string& digest : recorded) {
      if (writtenDigests.count(digest)) continue;
      const std::optional<MessageRow> row = catalog.message(digest);
      facts.leftOut.emplace_back(digest, row && row->erased       ? "erased"
                                         : digests.count(digest)   ? "could not be exported"
                                         : unreached.count(digest) ? "selected, but not exported: the export was cancelled"
                                                                   : "not selected");
    }
    fileio::createFileExclusively(destination / "README.txt", readmeText(facts), fileio::privateFileMode);
    summary.manifestPath = destination / "compliance-report.txt";
    digestListSHA256 = writeDigestList(destination);
  }

  if (archive_.isReadOnly() || !archive_.journal().isWritable()) {
    summary.recordedInJournal = false;
  } else {
    AuditEntry::Details details{
        {"format", std::string(rawValue(options.format))},
        {"written", decimal(summary.written)},
        {"cancelled", summary.cancelled ? "yes" : "no"},
        {"fetched_linked_resources", linked ? "yes" : "no"},
        {"skipped", decimal(summary.skipped)},
        {"bytes", decimal(summary.bytes)},
        {"pages_set_plainly", decimal(summary.pagesSetPlainly)},
        {"attachments_embedded", options.attachFiles ? decimal(summary.attachmentsEmbedded) : "no"}};
    // Every request the export made to a server a message names, answered or not.
    if (linked) {
      details["linked_pictures_fetched"] = LinkedPictures::journalText(linkedFetched);
      details["linked_pictures_failed"] = LinkedPictures::journalText(linkedFailed);
    }
    if (digestListSHA256) {
      details.emplace("digest_list", std::string(digestListName));
      details.emplace("digest_list_sha256", *digestListSHA256);
    }
    MailArchiveInternals(archive_).recordComplianceFacts({}, AuditAction::messageExported, folderName(destination),
                                                         details);
  }
  // The marker goes last, once the export is journalled: a crash before leaves it marked
  // incomplete. A cancelled export is cut short as well, and one with PDFs missing: both
  // keep the marker.
  if (!summary.cancelled && summary.pdfsNotWritten.empty()) {
    std::filesystem::remove(incompleteMarker);
    fileio::fsyncDirectory(destination);
  }
  return summary;
}

}  // namespace vb

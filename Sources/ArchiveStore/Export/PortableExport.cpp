/*
 * Walks the rows of a query once, writing each readable message to its own .eml file while
 * gathering two lists in memory: the messages for the viewer and the entries of the manifest.
 * After the walk it writes the manifest, turns the smart folders into positions in the message
 * list, and hands list and positions to writeViewer. The closing steps keep a fixed order:
 * synchronise the files, make the journal entry, remove the marker. A message or attachment that
 * cannot be read is counted and passed over, whereas a file that cannot be written ends the export
 * with an exception.
 */
#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "ArchiveStore/Export/PortableExport.h"

#include <time.h>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Core/ThroughputMeter.h"
#include "ArchiveStore/Export/EvidenceExport.h"
#include "ArchiveStore/Export/PortableFiles.h"
#include "ArchiveStore/Search/ArchiveSearch.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/ISO8601.h"
#include "Foundation/JSONEscaping.h"
#include "Foundation/Log.h"
#include "Foundation/TestPoint.h"
#include "Foundation/Unicode.h"
#include "MailCore/ParsedMessage.h"

namespace vb {

namespace fs = std::filesystem;

namespace {

// "yyyy-MM-dd HH:mm" in the computer's time zone; digits only, so no locale can change it.
std::string listDateText(Date date) {
  const double seconds = date.secondsSince1970;
  // Converting a double outside the range of time_t is undefined, so the range is checked first.
  // The bounds fall in the years 5 and 9892, which also keeps the year within four digits.
  if (!std::isfinite(seconds) || seconds < -6.2e10 || seconds > 2.5e11) return "";
  // Rounds down instead of towards zero: half a second before 1970 becomes -1 and stays in the
  // last minute of 1969 (UTC).
  const time_t t = static_cast<time_t>(std::floor(seconds));
  struct tm local {};
  if (!localtime_r(&t, &local)) return "";
  char buffer[32];
  const std::size_t length = strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M", &local);
  return std::string(buffer, length);
}

// Splits at spaces and drops empty pieces, so a doubled, leading or trailing space adds no flag:
// "a  b " gives "a" and "b", and an empty text gives an empty list.
std::vector<std::string> flagList(const std::string& text) {
  std::vector<std::string> flags;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) flags.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return flags;
}

// Pads to six digits, 42 becoming "000042"; a longer number is kept whole, so it stays unique but
// no longer sorts as text.
std::string sixDigits(std::int64_t number) {
  std::string digits = std::to_string(number);
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
  return digits;
}

std::string folderName(const fs::path& destination) {
  fs::path normal = destination.lexically_normal();
  // A path with a trailing slash has an empty last component: "/srv/out/" must first become
  // "/srv/out" to yield "out".
  if (normal.filename().empty()) normal = normal.parent_path();
  return normal.filename().string();
}

}  // namespace

PortableExport::Result PortableExport::exportPortable(const SearchQuery& query, const fs::path& destination,
                                                      const Options& options, const CancellationToken& cancel,
                                                      const ProgressCallback& progress) {
  // The folder has to exist before is_empty can look into it, as that throws for a missing path.
  fileio::createPrivateDirectories(destination);
  if (!fs::is_empty(destination)) throw EvidenceExportError::destinationInUse(destination);
  // Built before the marker is created, so a query that cannot be built leaves the folder empty.
  const ArchiveSearch::Statement statement = ArchiveSearch(archive_).exportQuery(query);

  // Until the export has finished, a marker says that the folder is not a whole export.
  const fs::path incompleteMarker = destination / std::string(EvidenceExport::incompleteMarkerName);
  fileio::createFileExclusively(incompleteMarker, ByteView(EvidenceExport::incompleteMarkerText),
                                fileio::privateFileMode);
  fileio::createPrivateDirectories(destination / "messages");
  if (options.includeAttachmentFiles) fileio::createPrivateDirectories(destination / "attachments");

  Result result;
  const Catalog& catalog = archive_.catalog();
  // Counts over the same statement and parameters as the walk below, so the total covers rows that
  // are later skipped, just as the progress does.
  const std::int64_t total =
      catalog.selectValue("SELECT COUNT(*) FROM (" + statement.sql + ")", statement.params).intValue().value_or(0);
  ThroughputMeter meter(Date::now());
  // Counts every selected row, while `messages` holds only the exported ones. If the second of
  // three rows is unreadable, the files are numbered 000001 and 000003 but the message ids are 1
  // and 2.
  std::int64_t rowNumber = 0;
  std::vector<PortableMessage> messages;
  // Catalog row id to 0-based index in `messages`; the smart folders need it after the walk.
  std::map<std::int64_t, std::int64_t> positionByID;
  nlohmann::ordered_json entries = nlohmann::ordered_json::array();
  // File names already dealt with in attachments/, shared by all messages of the export.
  std::set<std::string> attachmentNames;

  catalog.forEachSelected(statement.sql, statement.params, [&](const Row& selected) {
    cancel.throwIfCancelled();
    MessageRow row(selected);
    ++rowNumber;
    // Called when a row is skipped, when its .eml fails and when it is done. The catalog size is
    // added in each case, so bytes can exceed what was written.
    const auto reportProgress = [&] {
      meter.record(1, row.size, Date::now());
      if (progress)
        progress(Progress{rowNumber, total, meter.totalBytes(), meter.messagesPerSecond(), meter.bytesPerSecond()});
    };
    Bytes raw;
    try {
      raw = archive_.rawMessage(row);
    } catch (const std::exception& e) {
      // Nothing has been written for this row yet, so skipping leaves no trace but the gap in the
      // file numbers.
      ++result.skipped;
      log::warning("export", "message " + std::to_string(row.id) + " was not exported: " + e.what());
      reportProgress();
      return true;
    }

    // A failed lookup stops the export: filing the message under "INBOX" would be a guess.
    const std::vector<Catalog::Membership> memberships = catalog.membership(row.id, true);
    PortableMessage message;
    // Folder, account, flags and uid all come from the first membership, so that they describe the
    // same copy of the message.
    message.folder = memberships.empty() ? "INBOX" : memberships.front().folder;
    message.account = memberships.empty() ? "" : memberships.front().account;
    message.flags = memberships.empty() ? "" : memberships.front().flags;
    if (!memberships.empty()) message.uid = memberships.front().uid;
    // Collects each folder name once, in membership order: the same name under two accounts gives
    // one entry.
    for (const Catalog::Membership& membership : memberships)
      if (std::find(message.folders.begin(), message.folders.end(), membership.folder) == message.folders.end())
        message.folders.push_back(membership.folder);
    if (message.folders.empty()) message.folders.push_back("INBOX");

    // The row number alone makes the name unique, so two rows with the same digest cannot collide.
    // Row 7 with a digest starting "3fa9c0d17b42" becomes "000007-3fa9c0d17b42.eml".
    const std::string fileName = sixDigits(rowNumber) + "-" + row.sha256.substr(0, 12) + ".eml";
    message.file = "messages/" + fileName;
    try {
      portablefiles::createNew(destination / "messages" / fileName, raw);
    } catch (...) {
      reportProgress();
      throw;
    }

    // One meter serves the parsing and both body readings below, so the work for a message adds up
    // in one place.
    WorkMeter reading = MailArchive::storedMessageMeter("message " + std::to_string(row.id));
    const ParsedMessage parsed(raw, reading);
    const std::vector<AttachmentRow> attachmentRows = catalog.attachments(row.id);
    for (const AttachmentRow& attachmentRow : attachmentRows) {
      PortableAttachment attachment;
      attachment.name = attachmentRow.filename && !attachmentRow.filename->empty()
                            ? *attachmentRow.filename
                            : "part-" + attachmentRow.section + ".bin";
      attachment.mime = attachmentRow.mimeType;
      attachment.size = attachmentRow.sizeDecoded;
      attachment.sha256 = attachmentRow.contentHash;
      // Without a content hash there is nothing to name the file by; the attachment is then listed
      // without one.
      if (options.includeAttachmentFiles && attachmentRow.contentHash && !attachmentRow.contentHash->empty()) {
        const std::string name = attachmentRow.contentHash->substr(0, 16) + "-" + safeFileName(attachment.name);
        attachment.file = "attachments/" + name;
        // Only the first attachment with this name is read and written; later ones just point to
        // the same file. A failed reading is not repeated either, so it counts once in
        // unreadableAttachments.
        if (attachmentNames.insert(name).second) {
          std::optional<Bytes> content;
          try {
            content = archive_.attachmentData(attachmentRow);
          } catch (const std::exception& e) {
            log::warning("export", "attachment " + name + " could not be read: " + e.what());
          }
          if (content) {
            // A file that cannot be written stops the export, as a message file does.
            portablefiles::createNew(destination / "attachments" / name, *content);
            ++result.attachments;
          } else {
            ++result.unreadableAttachments;
          }
        }
      }
      message.attachments.push_back(std::move(attachment));
    }

    std::string text = parsed.plainTextBody(reading);
    std::optional<std::string> html;
    if (options.includeHTMLBodies) html = parsed.htmlBody(reading);
    const std::int64_t measure =
        static_cast<std::int64_t>(text.size()) + (html ? static_cast<std::int64_t>(html->size()) : 0);
    // The limit is on the running sum of bodies kept whole; a shortened one adds nothing to it.
    // With a limit of 1000 and 900 used, a body of 150 bytes is cut, yet a later one of 80 still
    // fits and brings the sum to 980.
    if (options.maxInlineBytes >= result.inlineBytes + measure) {
      result.inlineBytes += measure;
    } else {
      text = unicode::prefixGraphemes(text, 400);
      html.reset();
      result.truncated = true;
    }

    // Taken before the message is appended, so the id is one more than the message's index.
    // writeViewer derives the body shard from it.
    message.id = static_cast<std::int64_t>(messages.size()) + 1;
    message.sha256 = row.sha256;
    message.messageId = row.messageID;
    message.subject = row.subject;
    message.fromName = row.fromName;
    message.fromAddress = row.fromAddress;
    message.to = row.toAddresses.value_or("");
    message.cc = row.ccAddresses.value_or("");
    if (row.sentAt) {
      message.date = row.sentAt->secondsSince1970;
      message.dateText = listDateText(*row.sentAt);
    }
    message.size = row.size;
    // Has to come before the text is moved away on the next line. For a shortened message it draws
    // on the shortened text.
    message.snippet = row.snippet && !row.snippet->empty() ? *row.snippet : unicode::prefixGraphemes(text, 200);
    message.text = std::move(text);
    message.html = std::move(html);
    message.retentionClass = row.retentionClass;
    if (row.expiresAt) message.expiresAt = iso8601::formatWholeSeconds(*row.expiresAt);

    nlohmann::ordered_json entry;
    entry["file"] = message.file;
    entry["flags"] = flagList(message.flags);
    entry["folder"] = message.folder;
    // The delivery time falls back to the sent date; with neither, the entry has no
    // "internalDate".
    const std::optional<Date> delivered = row.internalAt ? row.internalAt : row.sentAt;
    if (delivered) entry["internalDate"] = delivered->secondsSince1970;
    if (row.messageID) entry["messageId"] = *row.messageID;
    entry["sha256"] = row.sha256;
    entry["size"] = row.size;
    entries.push_back(std::move(entry));

    // The size before the append is the index the message is about to get.
    positionByID[row.id] = static_cast<std::int64_t>(messages.size());
    messages.push_back(std::move(message));
    ++result.messages;
    testpoint::reach("portable.message-written");
    reportProgress();
    return true;
  });
  // Catches a cancellation that came during the last row, or when no row was selected. From here
  // on the token is not looked at again.
  cancel.throwIfCancelled();

  const ArchiveManifest archiveManifest = archive_.manifest();
  nlohmann::ordered_json manifest;
  manifest["archiveID"] = archiveManifest.archiveID;
  manifest["archiveName"] = archiveManifest.name;
  manifest["exportedAt"] = iso8601::formatWholeSeconds(Date::now());
  manifest["formatVersion"] = 1;
  // Must be read before the next line moves the entries out.
  manifest["messageCount"] = entries.size();
  manifest["messages"] = std::move(entries);
  manifest["note"] = std::string(manifestNote);
  // Invalid UTF-8, in a folder name for instance, is replaced; the default handler would throw and
  // end the export.
  const std::string manifestText =
      manifest.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  const fs::path manifestPath = destination / std::string(manifestName);
  // A dump holds "/" only inside its strings.
  portablefiles::createNew(manifestPath, escapingSolidus(manifestText));
  result.manifestURL = manifestPath;

  // Smart folders only group what the viewer shows: when they cannot be read, it shows none.
  std::vector<SmartFolderMembership> smartFolders;
  std::vector<SmartFolder> folders;
  try {
    folders = catalog.smartFolders();
  } catch (const std::exception& e) {
    log::warning("export", std::string("the smart folders could not be read: ") + e.what());
  }
  for (const SmartFolder& folder : folders) {
    std::vector<std::int64_t> positions;
    try {
      // A filter may also match messages outside this export; they have no position and drop out.
      // Matches 90, 12 and 55, with 12 at index 0, 90 at index 3 and 55 not exported, give 0 and 3
      // once sorted.
      for (std::int64_t id : ArchiveSearch(archive_).messageIDs(folder.filter)) {
        auto found = positionByID.find(id);
        if (found != positionByID.end()) positions.push_back(found->second);
      }
    } catch (const std::exception& e) {
      log::warning("export", "smart folder " + folder.name + " could not be evaluated: " + e.what());
    }
    std::sort(positions.begin(), positions.end());
    // A folder with no exported message, or whose filter failed, is left out of the viewer.
    if (!positions.empty()) smartFolders.push_back({folder.name, std::move(positions)});
  }

  // Can only run after the walk, because `truncated` and the positions are final only then.
  const WrittenViewer viewer =
      writeViewer(messages, options, archiveManifest.name, result.truncated, smartFolders, destination);
  result.viewerURL = viewer.viewerURL;
  result.indexShards = viewer.indexShards;
  result.bodyShards = viewer.bodyShards;
  result.shellBytes = viewer.shellBytes;

  // Everything reaches the disk, and the export the journal, before the marker goes: a
  // crash never leaves a folder that looks whole but is not, or one the journal lacks.
  portablefiles::synchronize(destination);

  // A journal that cannot take the entry does not fail the export; the result tells the caller. An
  // error while recording does, and leaves the marker in place.
  if (archive_.isReadOnly() || !archive_.journal().isWritable()) {
    result.recordedInJournal = false;
  } else {
    MailArchiveInternals(archive_).recordComplianceFacts({}, AuditAction::messageExported, folderName(destination),
                                                         {{"format", "portable"},
                                                          {"messages", std::to_string(result.messages)},
                                                          {"attachments", std::to_string(result.attachments)},
                                                          {"viewer", "index.html"},
                                                          {"index_shards", std::to_string(result.indexShards)},
                                                          {"body_shards", std::to_string(result.bodyShards)},
                                                          {"reimport_manifest", std::string(manifestName)}});
  }
  fs::remove(incompleteMarker);
  // Makes the removal of the marker itself lasting, since the synchronisation above came before
  // it.
  fileio::fsyncDirectory(destination);
  return result;
}

}  // namespace vb

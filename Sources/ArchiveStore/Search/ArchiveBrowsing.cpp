/*
 * Reads pages, conversations, senders and years of one archive out of its catalog, and rebuilds
 * the full-text index from the stored records. The browsing queries go through readCatalog(), and
 * their rows become message or count values. The rebuild uses the archive's own catalog
 * throughout: it resets the index, walks the unerased messages by ascending id, writes their texts
 * in batches and records the end of the run. That order matters, as the batches fill what the
 * reset left and the finishing step gets the final count.
 */
#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "ArchiveStore/Core/MessageRows.h"
#include "ArchiveStore/Search/ArchiveBrowsing.h"

#include <limits>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Foundation/Log.h"
#include "Foundation/Unicode.h"
#include "MailCore/ParsedMessage.h"

namespace vb {

namespace {

// The text goes straight into the SQL of messages(), so it must stay a fixed literal and may use
// only the aliases m and mf that the query there defines.
const char* mailboxOrder(SearchQuery::Sort sort) {
  switch (sort) {
    case SearchQuery::Sort::dateAscending:
      // SQLite sorts NULL below every value, so without NULLS LAST undated messages would lead an
      // ascending list. The id settles equal times, which keeps pages from overlapping.
      return "mf.sent_at ASC NULLS LAST, mf.message_id ASC";
    case SearchQuery::Sort::sizeDescending:
      return "m.size DESC";
    case SearchQuery::Sort::subject:
      return "m.subject_norm COLLATE NOCASE ASC";
    case SearchQuery::Sort::sender:
      return "m.from_addr COLLATE NOCASE ASC";
    case SearchQuery::Sort::dateDescending:
    case SearchQuery::Sort::relevance:
    case SearchQuery::Sort::recipient:
    case SearchQuery::Sort::mailbox:
    case SearchQuery::Sort::attachmentCount:
      break;
  }
  return "mf.sent_at DESC NULLS LAST, mf.message_id DESC";
}

std::vector<MessageRow> messageRows(const std::vector<Row>& rows) {
  std::vector<MessageRow> messages;
  messages.reserve(rows.size());
  for (const Row& row : rows) messages.emplace_back(row);
  return messages;
}

// Rows read and texts written per step of the rebuild; a step's texts go in one transaction.
constexpr std::int64_t rebuildPageSize = 256;
// Checked after a text is added, so a batch can exceed it by one message: 15 MB pending plus a 3
// MB text is written as 18 MB.
constexpr std::size_t rebuildBatchBytes = 16 * 1024 * 1024;

// The index text of a message as its import made it, read again from its record; nothing
// when the record cannot be read.
std::optional<MailArchive::SearchIndexText> indexTextOf(MailArchive& archive, const MessageRow& message,
                                                        bool withAttachmentText) {
  // Reading and parsing share the try, so a damaged record costs only its own index entry and the
  // rebuild goes on.
  try {
    MessageRows rows = MessageRows::readStored(std::make_shared<const Bytes>(archive.rawMessage(message)),
                                               "message " + std::to_string(message.id), message.internalAt,
                                               withAttachmentText);
    return MailArchive::SearchIndexText{message.id, std::move(rows.indexedText)};
  } catch (const std::exception& e) {
    log::warning("search", "message " + std::to_string(message.id) + " left out of the rebuilt index: " + e.what());
    return std::nullopt;
  }
}

}  // namespace

const Catalog& ArchiveBrowsing::readCatalog() const { return reading_ ? *reading_ : archive_.catalog(); }

std::vector<MessageRow> ArchiveBrowsing::messages(std::int64_t folderID, std::int64_t limit, std::int64_t offset,
                                                  SearchQuery::Sort sort) const {
  // An ORDER BY expression cannot be bound as a parameter, hence the concatenation; the values are
  // bound in the order folder, limit, offset. Limit 50 with offset 100 gives rows 101 to 150.
  const std::string sql = std::string(
                              "    SELECT m.* FROM message m\n"
                              "    JOIN message_folder mf ON mf.message_id = m.id\n"
                              "    WHERE mf.folder_id = ? AND mf.removed_at IS NULL AND m.erased = 0\n"
                              "    ORDER BY ") +
                          mailboxOrder(sort) + " LIMIT ? OFFSET ?";
  return messageRows(readCatalog().select(sql, {folderID, limit, offset}));
}

std::vector<MessageRow> ArchiveBrowsing::thread(const MessageRow& message, std::int64_t limit) const {
  // In SQL a comparison with NULL matches no row, so a missing key is answered here without a
  // query.
  if (!message.threadKey) return {message};
  return messageRows(readCatalog().select(
      "    SELECT * FROM message WHERE thread_key = ? AND erased = 0\n"
      "    ORDER BY sent_at ASC NULLS LAST, id ASC LIMIT ?",
      {*message.threadKey, limit}));
}

std::vector<ArchiveBrowsing::SenderCount> ArchiveBrowsing::topSenders(std::int64_t limit) const {
  std::vector<SenderCount> senders;
  // MAX skips NULL, so the name is absent only when none of the address's counted messages carries
  // one.
  for (const Row& row : readCatalog().select(
           "    SELECT from_addr AS addr, MAX(from_name) AS name, COUNT(*) AS n, SUM(size) AS bytes\n"
           "    FROM message WHERE erased = 0 AND from_addr IS NOT NULL\n"
           "    GROUP BY from_addr ORDER BY n DESC LIMIT ?",
           {limit}))
    senders.push_back({row.string("addr").value_or(""), row.string("name"), row.integer("n").value_or(0),
                       row.integer("bytes").value_or(0)});
  return senders;
}

std::vector<ArchiveBrowsing::YearCount> ArchiveBrowsing::timeline() const {
  std::vector<YearCount> years;
  // sent_at is read as Unix seconds in UTC: 1704067199 counts for 2023, 1704067200 for 2024. A
  // time SQLite cannot convert yields a NULL year, and that group is skipped.
  for (const Row& row : readCatalog().select(
           "    SELECT CAST(strftime('%Y', sent_at, 'unixepoch') AS INTEGER) AS y, COUNT(*) AS n\n"
           "    FROM message WHERE erased = 0 AND sent_at IS NOT NULL\n"
           "    GROUP BY y ORDER BY y"))
    if (std::optional<std::int64_t> year = row.integer("y")) years.push_back({*year, row.integer("n").value_or(0)});
  return years;
}

std::int64_t ArchiveBrowsing::rebuildSearchIndex(const RebuildProgress& progress,
                                                 const CancellationToken& cancel) {
  const Catalog& catalog = archive_.catalog();
  if (archive_.isReadOnly()) return 0;
  // An index this SQLite cannot use is what a rebuild is for, though search runs without it.
  if (!catalog.supportsFTS() && !catalog.searchIndexUnusable()) return 0;

  const std::int64_t total =
      catalog.selectValue("SELECT COUNT(*) FROM message WHERE erased = 0").intValue().value_or(0);
  // Cancelled before it began, it leaves the index as it is.
  cancel.throwIfCancelled();
  MailArchiveInternals(archive_).resetSearchIndex();
  // Asked again after the reset, because the check above also lets an unusable index through. If
  // it is still false, messages are counted but no text is read.
  const bool indexing = catalog.supportsFTS();
  const bool withAttachmentText = archive_.manifest().policy.indexAttachmentText;

  std::int64_t processed = 0;
  std::vector<MailArchive::SearchIndexText> pending;
  std::size_t pendingBytes = 0;
  auto flush = [&] {
    if (pending.empty()) return;
    MailArchiveInternals(archive_).writeSearchIndex(pending);
    pending.clear();
    pendingBytes = 0;
  };

  // Pages by id instead of one open statement, so that no read stays open across the
  // writes and a message erased meanwhile is seen as erased.
  std::int64_t lastID = std::numeric_limits<std::int64_t>::min();
  // Each page continues after the last id seen: one ending at id 900 is followed by a query for
  // ids above 900, and an empty page ends the loop.
  for (;;) {
    const std::vector<Row> rows = catalog.select(
        "SELECT * FROM message WHERE erased = 0 AND id > ? ORDER BY id LIMIT ?", {lastID, rebuildPageSize});
    if (rows.empty()) break;
    for (const Row& row : rows) {
      // The pending texts are written first, so that every readable message counted so far is in
      // the index.
      if (cancel.isCancelled()) {
        flush();
        return processed;
      }
      const MessageRow message(row);
      // Advanced before the text is read, so an unreadable message is passed over and not fetched
      // again.
      lastID = message.id;
      if (indexing) {
        if (auto text = indexTextOf(archive_, message, withAttachmentText)) {
          // The sizes must be summed before push_back moves the text away.
          pendingBytes += text->text.subject().size() + text->text.participants().size() +
                          text->text.body().size() + text->text.attachments().size();
          pending.push_back(std::move(*text));
        }
      }
      ++processed;
      if (progress) progress(processed, total);
      if (pending.size() >= static_cast<std::size_t>(rebuildPageSize) || pendingBytes >= rebuildBatchBytes) flush();
    }
  }
  // Writes the remainder below both limits: 600 small readable messages go out as 256, 256 and,
  // here, 88.
  flush();
  MailArchiveInternals(archive_).finishSearchIndexRebuild(processed);
  return processed;
}

}  // namespace vb

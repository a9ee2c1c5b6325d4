#pragma once
// Browsing one open archive: a page of a mailbox, the messages of one conversation, the
// most frequent senders and the messages per year, all read from the catalog without a
// journal entry; and the rebuild of the full-text index from the stored messages.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Foundation/CancellationToken.h"
#include "ArchiveStore/Catalog/CatalogRows.h"
#include "ArchiveStore/Search/SearchQuery.h"

namespace vb {

class Catalog;
class MailArchive;

class ArchiveBrowsing {
 public:
  struct SenderCount {
    std::string address;
    std::optional<std::string> name;  // the sender's name that sorts last
    std::int64_t count = 0;
    std::int64_t bytes = 0;
    friend bool operator==(const SenderCount&, const SenderCount&) = default;
  };

  struct YearCount {
    std::int64_t year = 0;
    std::int64_t count = 0;
    friend bool operator==(const YearCount&, const YearCount&) = default;
  };

  // (messages processed, messages in all), after every message, on the caller's thread.
  using RebuildProgress = std::function<void(std::int64_t, std::int64_t)>;

  explicit ArchiveBrowsing(MailArchive& archive) : archive_(archive) {}
  // Reads from `reading` (a window's own connection, which never waits for the writer and
  // sees only committed rows) instead of the archive's connection; it must outlive this.
  ArchiveBrowsing(MailArchive& archive, const Catalog& reading) : archive_(archive), reading_(&reading) {}

  // The unerased messages currently in the mailbox, in the order of `sort` (the date orders
  // use the membership's sending time, messages without one last; relevance, recipient,
  // mailbox and attachment count order newest first). A negative limit means no limit.
  // Throws the catalog's SQLiteError.
  std::vector<MessageRow> messages(std::int64_t folderID, std::int64_t limit, std::int64_t offset,
                                   SearchQuery::Sort sort) const;
  // The conversation's unerased messages, oldest first, those without a sending time last;
  // a message without a thread key gives just itself, erased or not. Throws the catalog's
  // SQLiteError.
  std::vector<MessageRow> thread(const MessageRow& message, std::int64_t limit) const;
  // Senders of unerased messages, most messages first. Throws the catalog's SQLiteError.
  std::vector<SenderCount> topSenders(std::int64_t limit) const;
  // Unerased messages per year of their sending time in UTC; years without any are left
  // out, and so are messages without a sending time. Throws the catalog's SQLiteError.
  std::vector<YearCount> timeline() const;

  // Replaces the full-text index with one built from the stored messages (also an index
  // this SQLite cannot use, which searches otherwise go without) and journals
  // "integrity.verified" with the number of messages processed, which it gives. A message
  // whose bytes cannot be read is counted and left out of the index. Does nothing and gives
  // 0 on a read-only archive or where SQLite has no full-text search. One cancelled before it
  // began throws OperationCancelled and leaves the index as it was; one cancelled later
  // stops at once without a journal entry, and searches then find the messages written so
  // far until the next rebuild. Throws the catalog's or the journal's error; the rows written
  // before an error stay.
  std::int64_t rebuildSearchIndex(const RebuildProgress& progress = {},
                                  const CancellationToken& cancel = {});

 private:
  // The connection the browsing reads go through.
  const Catalog& readCatalog() const;

  MailArchive& archive_;
  const Catalog* reading_ = nullptr;
};

}  // namespace vb

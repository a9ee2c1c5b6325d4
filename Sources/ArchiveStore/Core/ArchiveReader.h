#pragma once
// A window's read-only handle on an open archive: the searches, message lists and details
// it shows run on a catalog connection of its own. In write-ahead-log mode that connection
// never waits behind the archive's writer and sees only committed rows, never an import's
// rows before their batch commits.
//
// A reader reads the catalog as it was when the reader was made, refreshed with every
// statement's snapshot; a catalog rebuild moves the old catalog file aside and puts a new
// one in its place, which the reader never notices: it goes on reading the old file,
// which stays intact, until it is let go. A window makes a new reader when the archive's
// content fingerprint or its rebuild changes. Shared ownership keeps the connection alive
// as long as anybody reads through it; readers may be used from any thread, one statement
// at a time each (the connection serialises them).
#include <chrono>
#include <memory>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Search/ArchiveSearch.h"
#include "Foundation/CancellationToken.h"

namespace vb {

class MailArchive;

class ArchiveReader {
 public:
  // Opens its own read-only connection to the archive's catalog file. Throws the
  // catalog's SQLiteError when it cannot be opened.
  explicit ArchiveReader(MailArchive& archive);

  const Catalog& catalog() const { return *catalog_; }
  // Shared ownership of the connection, for whoever reads after this reader is gone.
  std::shared_ptr<const Catalog> sharedCatalog() const { return catalog_; }

  // ArchiveSearch::search and count on this reader's connection. A search recorded in the
  // journal (recordInJournal) still takes the archive's writer lock for its entry.
  SearchResult search(const SearchQuery& query, const CancellationToken& cancel = {},
                      std::chrono::milliseconds timeLimit = ArchiveSearch::defaultTimeLimit,
                      ArchiveSearch::Counting counting = ArchiveSearch::Counting::withPage) const;
  ArchiveSearch::Count count(const SearchQuery& query, const CancellationToken& cancel = {},
                             std::chrono::milliseconds timeLimit = ArchiveSearch::defaultTimeLimit) const;

 private:
  MailArchive& archive_;
  std::shared_ptr<const Catalog> catalog_;
};

}  // namespace vb

/*
 * Opens a second catalog connection for the archive's folder and runs searches and counts through
 * a temporary ArchiveSearch built over it, so no search state lasts between calls; the archive is
 * held by reference and must outlive the reader.
 */
#include "ArchiveStore/Core/ArchiveReader.h"

#include "ArchiveStore/Core/MailArchive.h"

namespace vb {

ArchiveReader::ArchiveReader(MailArchive& archive)
    : archive_(archive),
      catalog_(Catalog::readingFrom(archive.folder() / "catalog.sqlite", archive.onReadOnlyStorage())) {}

SearchResult ArchiveReader::search(const SearchQuery& query, const CancellationToken& cancel,
                                   std::chrono::milliseconds timeLimit, ArchiveSearch::Counting counting) const {
  return ArchiveSearch(archive_, *catalog_).search(query, cancel, timeLimit, counting);
}

ArchiveSearch::Count ArchiveReader::count(const SearchQuery& query, const CancellationToken& cancel,
                                          std::chrono::milliseconds timeLimit) const {
  return ArchiveSearch(archive_, *catalog_).count(query, cancel, timeLimit);
}

}  // namespace vb

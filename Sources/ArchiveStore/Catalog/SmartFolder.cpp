/*
 * Starts a new folder with a single rule, turns a stored folder into one page of a search, and
 * writes a cached count as text.
 */
#include "ArchiveStore/Catalog/SmartFolder.h"

namespace vb {

SmartFolder SmartFolder::makeNew(std::int64_t position, Date now) {
  SmartFolder folder;
  folder.id = UUID::random().uuidString();
  folder.icon = std::string(icons.front());
  folder.filter = FilterNode::allOf({FilterCondition{UUID::random(), FilterField::subject, FilterOperator::contains, ""}});
  folder.position = position;
  folder.createdAt = now;
  folder.updatedAt = now;
  return folder;
}

SearchQuery SmartFolder::query(std::int64_t limit, std::int64_t offset) const {
  SearchQuery q;
  q.filter = filter;
  q.sort = sort;
  q.limit = limit;
  q.offset = offset;
  return q;
}

// Without isExact the number is only a lower bound, which the plus sign shows.
std::string SmartFolderCount::label() const { return std::to_string(count) + (isExact ? "" : "+"); }

}  // namespace vb

#pragma once
// Range checks on values before they are written to a catalog row.
#include <cstdint>

#include "ArchiveStore/Catalog/Catalog.h"

namespace vb::catalogcheck {

inline void requireAtLeast(const char* what, std::int64_t value, std::int64_t minimum) {
  if (value < minimum) throw CatalogError::invalidValue(what, value);
}

inline void requireLocation(const PackLocation& location) {
  requireAtLeast("pack_id", location.packID, 1);
  requireAtLeast("pack_offset", location.offset, 0);
  requireAtLeast("stored_size", location.storedLength, 0);
  requireAtLeast("orig_size", location.originalLength, 0);
}

}  // namespace vb::catalogcheck

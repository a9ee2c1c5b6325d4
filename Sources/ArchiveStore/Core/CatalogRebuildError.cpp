#include "ArchiveStore/Core/CatalogRebuildError.h"

namespace vb {

CatalogRebuildError CatalogRebuildError::oldCatalogNotMoved(const std::string& reason) {
  return CatalogRebuildError(
      Kind::oldCatalogNotMoved, reason,
      LocalizedMessage("The old catalog could not be moved aside (%@). Nothing was rebuilt and the archive "
                       "keeps its catalog; free the archive folder for writing and try again.",
                       reason));
}

CatalogRebuildError CatalogRebuildError::newCatalogNotCreated(const std::string& reason) {
  return CatalogRebuildError(
      Kind::newCatalogNotCreated, reason,
      LocalizedMessage("A new catalog could not be created (%@). The archive keeps its catalog and nothing "
                       "was rebuilt; check the free space of the archive's disk and try again.",
                       reason));
}

}  // namespace vb

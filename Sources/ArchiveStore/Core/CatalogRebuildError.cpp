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
      LocalizedMessage("A new catalog could not be created (%@). The old catalog was put back in its place "
                       "and nothing was rebuilt; check the free space of the archive's disk and try again.",
                       reason));
}

CatalogRebuildError CatalogRebuildError::importRunning() {
  return CatalogRebuildError(Kind::importRunning, "import running",
                             LocalizedMessage("The catalog cannot be rebuilt while an import is running. Nothing "
                                              "was changed; wait until the import has finished and try again."));
}

}  // namespace vb

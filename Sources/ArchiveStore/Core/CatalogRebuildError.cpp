/*
 * Builds the errors that stop a catalog rebuild, each pairing a kind that code can branch on and
 * an untranslated reason with a translatable message whose %@ takes the reason or the count.
 */
#include "ArchiveStore/Core/CatalogRebuildError.h"

namespace vb {

// The text says nothing was rebuilt, so this fits only while the old catalog is still in use.
CatalogRebuildError CatalogRebuildError::oldCatalogNotMoved(const std::string& reason) {
  return CatalogRebuildError(
      Kind::oldCatalogNotMoved, reason,
      LocalizedMessage("The old catalog could not be moved aside (%@). Nothing was rebuilt and the archive "
                       "keeps its catalog; free the archive folder for writing and try again.",
                       reason));
}

// The text promises that the archive keeps its catalog: old files already set aside must be back
// in place when this is reported.
CatalogRebuildError CatalogRebuildError::newCatalogNotCreated(const std::string& reason) {
  return CatalogRebuildError(
      Kind::newCatalogNotCreated, reason,
      LocalizedMessage("A new catalog could not be created (%@). The archive keeps its catalog and nothing "
                       "was rebuilt; check the free space of the archive's disk and try again.",
                       reason));
}

// Only for a total loss: the text says not one key can be read, which would be untrue if some
// could.
CatalogRebuildError CatalogRebuildError::noContentKeys(std::int64_t messages) {
  // The reason is made from the count, so 12 gives "12 messages without a content key", while the
  // message takes the bare number.
  return CatalogRebuildError(
      Kind::noContentKeys, std::to_string(messages) + " messages without a content key",
      LocalizedMessage("The rebuild was stopped before it replaced the catalog: not one of the %@ encrypted messages "
                       "in the pack files has a content key that can be read from keys/content-keys.sqlite, which is "
                       "missing or damaged. A catalog rebuilt now would show none of them. Merge a backup of this "
                       "archive\u2019s key store into it (\u201Cvellumbox merge-keys\u201D with the archive\u2019s "
                       "folder and the backup\u2019s file), then rebuild the catalog again: every message whose key "
                       "the backup holds comes back.",
                       messages));
}

}  // namespace vb

/*
 * Answers questions about an archive by handing its catalog or folder to the checks and
 * measurements that do the work, and reads the sender image policy from the catalog's metadata.
 */
#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Compliance/CompletenessCheck.h"
#include "ArchiveStore/Core/MailArchive.h"

namespace vb {

GapReport MailArchive::findGaps(const GapOptions& options) const { return CompletenessCheck(catalog()).findGaps(options); }

DiskUsage MailArchive::diskUsage() const { return DiskUsage::measure(folder()); }

std::vector<FileTypeBreakdown> MailArchive::attachmentTypes(std::int64_t limit) const {
  return FileTypeBreakdown::ofAttachments(catalog(), limit);
}

SenderImagePolicy MailArchive::senderImagePolicy() const { return senderImagePolicy(catalog()); }

SenderImagePolicy MailArchive::senderImagePolicy(const Catalog& catalog) {
  std::optional<std::string> stored = catalog.metaValue("sender_image_policy");
  if (!stored) return SenderImagePolicy::defaultPolicy();
  // A stored value that does not decode gives the same default as no value.
  return SenderImagePolicy::decode(*stored).value_or(SenderImagePolicy::defaultPolicy());
}

}  // namespace vb

// Accounts and mailboxes registered for messages to be filed under.
#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"

namespace vb {

// Registers the accounts and folders that messages are filed under, each call taking the writer
// mutex before it checks for a read-only archive and then running one catalog upsert in its own
// transaction. A folder is keyed to an account id, so the account has to be registered before its
// folders.
std::int64_t MailArchive::upsertAccount(const std::string& name, const std::string& kind,
                                        const std::optional<std::string>& host,
                                        const std::optional<std::string>& username,
                                        const std::optional<std::string>& sourcePath) {
  WriterMutex::Guard writer(writerMutex_);
  if (readOnly_) throw ArchiveError::readOnly();
  return catalog_->inTransaction([&] { return catalog_->upsertAccount(name, kind, host, username, sourcePath); });
}

std::int64_t MailArchive::upsertFolder(std::int64_t accountID, const std::string& path, const std::string& delimiter) {
  WriterMutex::Guard writer(writerMutex_);
  if (readOnly_) throw ArchiveError::readOnly();
  return catalog_->inTransaction([&] { return catalog_->upsertFolder(accountID, path, delimiter); });
}

}  // namespace vb

// The one way smart folders, tags and tag rules reach the catalog: under the writer lock,
// as one unit with the journal entries that record them.
#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Catalog/CatalogSavepoint.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Core/PreparedMessage.h"
#include "ArchiveStore/Search/ArchiveOrganisation.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/Log.h"

namespace vb {

bool MailArchive::changeOrganisation(const OrganisationChange& change, WhenBusy whenBusy) {
  if (isReadOnly()) throw ArchiveError::readOnly();
  std::unique_lock writer(writerMutex_, std::defer_lock);
  if (whenBusy == WhenBusy::skip) {
    if (!writer.try_lock()) return false;
  } else {
    writer.lock();
  }
  writerMutex_.assertHeld();
  changeOrganisationLocked(change);
  return true;
}

// A savepoint nests in an import's batch as well as standing alone. The entries are
// appended inside it, before the rows commit: a failed append undoes the rows, and a
// commit that fails after the append leaves an entry whose replay restores the change.
void MailArchive::changeOrganisationLocked(const OrganisationChange& change) {
  catalogdetail::atomically(catalog_->db(), [&] {
    for (const JournalRecord& record : change(*catalog_)) journal_->append(record.action, record.subject, record.details);
  });
}

void MailArchive::applyTagRules(std::int64_t messageID, const PreparedMessage& prepared) noexcept {
  try {
    ArchiveOrganisation organisation(*this);
    const std::vector<TagRule> rules = organisation.activeTagRules();
    if (rules.empty()) return;
    catalog_->indexAlone(messageID, prepared.indexedText);
    organisation.applyTagRulesThrough(messageID, rules, "rule", TagRuleTarget::newMessageIndexedAlone,
                                      [&](const OrganisationChange& change) {
                                        writerMutex_.assertHeld();  // held by the commit that calls this
                                        changeOrganisationLocked(change);
                                      });
  } catch (const std::exception& e) {
    // The message stays stored; only the tags of the failed rule and those after it are missing.
    log::warning("archive", "tag rules were not applied to message " + std::to_string(messageID) + ": " + e.what());
  }
}

ArchiveTag MailArchive::applyTagLocked(const std::string& name, const std::string& colour,
                                       const std::vector<std::int64_t>& ids, const std::string& by) {
  ArchiveTag applied;
  changeOrganisationLocked(ArchiveOrganisation(*this).tagApplication(name, colour, ids, by, applied));
  return applied;
}

}  // namespace vb

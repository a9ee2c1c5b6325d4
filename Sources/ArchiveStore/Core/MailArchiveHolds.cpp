// Legal holds: placing, releasing and reapplying them, the active-hold test every
// destructive operation asks, and their reach to new messages as they are stored, whose
// criteria are matched here against the message being committed. Where in doubt it holds: a hold whose stored form
// cannot be read covers the message, since over-holding is the safe mistake and missing
// a hold is not.
#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Foundation/SQLiteDatabase.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Compliance/LegalHoldText.h"
#include "Compliance/LegalHold.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace {

bool containsFolded(const std::string& haystack, const std::string& needle) {
  std::string n = unicode::caseFolded(unicode::trimmed(needle));
  if (n.empty()) return false;
  return unicode::caseFolded(haystack).find(n) != std::string::npos;
}

bool anyContained(const std::string& haystack, const std::vector<std::string>& needles) {
  for (const std::string& n : needles)
    if (containsFolded(haystack, n)) return true;
  return false;
}

// Every criterion that is set must hold; pinned digests cover a message on their own.
bool covers(const HoldCriteria& criteria, const PreparedMessage& m, const std::string& folder) {
  const HoldCriteria c = criteria.withoutBlankEntries();
  for (const std::string& pinned : c.pinnedMessageHashes)
    if (unicode::asciiLowercased(unicode::trimmed(pinned)) == m.hash) return true;
  bool anySet = !c.participants.empty() || !c.folders.empty() || !c.searchTerms.empty() || c.dateFrom || c.dateTo;
  if (!anySet) return false;
  if (!c.participants.empty() && !anyContained(m.envelope.participants, c.participants)) return false;
  if (!c.folders.empty() && !anyContained(folder, c.folders)) return false;
  if (c.dateFrom || c.dateTo) {
    if (!m.envelope.sentAt) return false;
    if (c.dateFrom && *m.envelope.sentAt < *c.dateFrom) return false;
    if (c.dateTo && *m.envelope.sentAt > *c.dateTo) return false;
  }
  if (!c.searchTerms.empty()) {
    std::string text = m.envelope.subject + "\n" + m.envelope.participants + "\n" + m.indexBody + "\n" +
                       m.attachmentNames + "\n" + m.attachmentText.text;
    if (!anyContained(text, c.searchTerms)) return false;
  }
  return true;
}

}  // namespace

void MailArchive::applyMatchingHolds(std::int64_t messageID, const PreparedMessage& prepared, std::int64_t folderID) {
  auto rows = catalog_->db().query("SELECT id, payload FROM hold WHERE released_at IS NULL ORDER BY created_at");
  if (rows.empty()) return;
  const std::string folder = folderDescriptionLocked(folderID).folder;
  for (const Row& row : rows) {
    auto id = row.string("id");
    if (!id) continue;
    bool applies = true;  // a hold whose payload cannot be read covers everything
    try {
      applies = covers(LegalHold::fromPayload(row.string("payload").value_or(""), JSONDateForm::secondsSince1970).criteria,
                       prepared, folder);
    } catch (const std::exception&) {
    }
    if (applies) catalog_->applyHold(*id, {messageID});
  }
}

std::int64_t MailArchive::placeHold(const LegalHold& hold) {
  if (readOnly_) throw ArchiveError::readOnly();
  std::lock_guard writer(writerMutex_);
  catalog_->saveHold(hold);
  const std::vector<std::int64_t> ids = messageIDs(hold.criteria);
  catalog_->applyHold(hold.id, ids);

  AuditEntry::Details details{{"name", hold.name},
                              {"custodian", hold.custodian},
                              {"reason", hold.reason},
                              {"messages", std::to_string(ids.size())}};
  // Sorted keys: the journal entry is what a rebuilt catalog restores the hold from.
  details["criteria"] = journalText(hold.criteria, JSONDateForm::secondsSince1970);
  journal_->append(AuditAction::legalHoldPlaced, hold.id, details);
  return static_cast<std::int64_t>(ids.size());
}

void MailArchive::releaseHold(const std::string& id, const std::string& reason) {
  if (readOnly_) throw ArchiveError::readOnly();
  std::lock_guard writer(writerMutex_);
  std::optional<LegalHold> found;
  for (LegalHold& hold : catalog_->holds(false))
    if (hold.id == id) {
      found = std::move(hold);
      break;
    }
  if (!found) return;
  found->releasedAt = Date::now();
  catalog_->saveHold(*found);
  catalog_->clearHold(id);
  journal_->append(AuditAction::legalHoldReleased, id, {{"name", found->name}, {"reason", reason}});
}

std::int64_t MailArchive::reapplyHold(const LegalHold& hold) {
  if (hold.releasedAt) return 0;
  if (readOnly_) throw ArchiveError::readOnly();
  std::lock_guard writer(writerMutex_);
  const std::vector<std::int64_t> ids = messageIDs(hold.criteria);
  catalog_->inTransaction([&] {
    catalog_->clearHold(hold.id);
    catalog_->applyHold(hold.id, ids);
  });
  return static_cast<std::int64_t>(ids.size());
}

std::vector<LegalHold> MailArchive::holds(bool activeOnly) { return catalog_->holds(activeOnly); }

// The one place that decides which stored messages a hold's criteria select.
std::vector<std::int64_t> MailArchive::messageIDs(const HoldCriteria& matching) {
  return messagesCoveredBy(matching, *catalog_);
}

bool MailArchive::isUnderActiveHold(std::int64_t messageID) {
  if (catalog_->isOnHold(messageID)) return true;
  std::vector<HoldSet::StoredHold> active;
  for (const Row& row : catalog_->db().query("SELECT id, payload FROM hold WHERE released_at IS NULL"))
    active.push_back({row.string("id").value_or(""), row.string("payload").value_or("")});
  return !HoldSet::read(active, JSONDateForm::secondsSince1970).isComplete();
}

}  // namespace vb

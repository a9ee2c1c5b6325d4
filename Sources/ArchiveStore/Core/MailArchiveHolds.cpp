// Legal holds: placing, releasing and reapplying them, the active-hold test every
// destructive operation asks, and their reach to new messages as they are stored. Which
// stored messages a hold's criteria select is decided by holdcoverage, through the filter
// compiler; a new message is tested by the same selection and, beside it, against its own
// text in memory, and either one links it. Where in doubt it holds: a hold whose stored
// form cannot be read covers every message, since over-holding is the safe mistake and
// missing a hold is not.
#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Search/HoldCoverage.h"
#include "ArchiveStore/Search/SearchError.h"
#include "Foundation/SQLiteDatabase.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Compliance/LegalHoldText.h"
#include "Compliance/LegalHold.h"
#include "Foundation/Log.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace {

// Needles are already trimmed and not blank (HoldCriteria::withoutBlankEntries).
bool anyContained(const std::string& haystack, const std::vector<std::string>& needles) {
  const std::string key = unicode::caselessKey(haystack);
  for (const std::string& n : needles)
    if (key.find(unicode::caselessKey(n)) != std::string::npos) return true;
  return false;
}

// The new message against its own text: the body is searched as a substring here, where
// the stored messages' selection can only find it word by word in the full-text index.
// Every criterion that is set must hold; pinned digests cover a message on their own.
bool covers(const HoldCriteria& criteria, const PreparedMessage& m, const std::string& folder) {
  const HoldCriteria c = criteria.withoutBlankEntries();
  for (const std::string& pinned : holdcoverage::pinnedDigests(c))
    if (pinned == m.hash) return true;
  const holdcoverage::SentWindow window = holdcoverage::sentWindow(c);
  const bool anySet = !c.participants.empty() || !c.folders.empty() || !c.searchTerms.empty() || c.dateFrom || c.dateTo;
  if (!anySet) return false;
  if (!c.participants.empty() && !anyContained(m.envelope.participants, c.participants)) return false;
  if (!c.folders.empty() && !anyContained(folder, c.folders)) return false;
  if (c.dateFrom || c.dateTo) {
    if (!m.envelope.sentAt || !window.contains(*m.envelope.sentAt)) return false;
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
      const HoldCriteria criteria =
          LegalHold::fromPayload(row.string("payload").value_or(""), JSONDateForm::secondsSince1970).criteria;
      applies = covers(criteria, prepared, folder) || holdcoverage::selects(criteria, messageID, *catalog_);
    } catch (const std::exception& e) {
      log::warning("holds", "hold " + *id + " could not be tested and is applied to message " +
                                std::to_string(messageID) + ": " + e.what());
    }
    if (applies) catalog_->applyHold(*id, {messageID});
  }
}

std::int64_t MailArchive::placeHold(const LegalHold& hold, const CancellationToken& cancel) {
  if (readOnly_) throw ArchiveError::readOnly();
  std::lock_guard writer(writerMutex_);
  const auto stops = catalog_->stopsWith(cancel);
  // Selected before anything is written: criteria the search refuses store nothing.
  const std::vector<std::int64_t> ids = messageIDs(hold.criteria);
  cancel.throwIfCancelled();

  AuditEntry::Details details{{"name", hold.name},
                              {"custodian", hold.custodian},
                              {"reason", hold.reason},
                              {"messages", std::to_string(ids.size())}};
  // Sorted keys: the journal entry is what a rebuilt catalog restores the hold from.
  details["criteria"] = journalText(hold.criteria, JSONDateForm::secondsSince1970);
  catalog_->inTransaction([&] {
    catalog_->saveHold(hold);
    catalog_->applyHold(hold.id, ids);
    journal_->append(AuditAction::legalHoldPlaced, hold.id, details);
  });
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
  catalog_->inTransaction([&] {
    catalog_->saveHold(*found);
    catalog_->clearHold(id);
    journal_->append(AuditAction::legalHoldReleased, id, {{"name", found->name}, {"reason", reason}});
  });
}

std::int64_t MailArchive::reapplyHold(const LegalHold& hold, const CancellationToken& cancel) {
  if (hold.releasedAt) return 0;
  if (readOnly_) throw ArchiveError::readOnly();
  std::lock_guard writer(writerMutex_);
  const auto stops = catalog_->stopsWith(cancel);
  const std::vector<std::int64_t> ids = messageIDs(hold.criteria);
  cancel.throwIfCancelled();
  catalog_->inTransaction([&] {
    catalog_->clearHold(hold.id);
    catalog_->applyHold(hold.id, ids);
  });
  return static_cast<std::int64_t>(ids.size());
}

std::vector<LegalHold> MailArchive::holds(bool activeOnly) { return catalog_->holds(activeOnly); }

std::vector<std::int64_t> MailArchive::messageIDs(const HoldCriteria& matching) {
  return holdcoverage::messageIDs(matching, *catalog_);
}

// The stored links first; then, so that a message no link reached (stored by a path that
// skipped the test, or before a rebuild linked its hold again) is not destroyed, the
// criteria of every active hold are asked once more. An unreadable hold, or criteria the
// search refuses, hold the message.
bool MailArchive::isUnderActiveHold(std::int64_t messageID) {
  if (catalog_->isOnHold(messageID)) return true;
  std::vector<HoldSet::StoredHold> active;
  for (const Row& row : catalog_->db().query("SELECT id, payload FROM hold WHERE released_at IS NULL"))
    active.push_back({row.string("id").value_or(""), row.string("payload").value_or("")});
  return HoldSet::read(active, JSONDateForm::secondsSince1970).holdsMessage([&](const LegalHold& hold) {
    try {
      return holdcoverage::selects(hold.criteria, messageID, *catalog_);
    } catch (const SearchError&) {
      return true;
    }
  });
}

}  // namespace vb

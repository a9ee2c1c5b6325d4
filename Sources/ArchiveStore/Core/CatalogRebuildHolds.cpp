// Restoring legal holds from the journal into a rebuilt catalog. The packs know nothing
// of holds; every placement and release left a journal entry, and the messages an active
// hold covers are found again by applying its criteria to the rebuilt catalog.
#include <map>
#include <string>
#include <vector>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/CatalogRebuild.h"
#include "ArchiveStore/Search/HoldCoverage.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Compliance/LegalHoldText.h"
#include "Foundation/SQLiteDatabase.h"

namespace vb {

std::int64_t CatalogRebuild::restoreHolds(Catalog& into) {
  std::map<std::string, LegalHold> holds;
  std::vector<std::string> order;

  archive_.journal_->forEachEntry([&](const AuditEntry& entry) {
    if (!entry.subject) return true;
    if (entry.action == AuditAction::legalHoldReleased) {
      if (auto it = holds.find(*entry.subject); it != holds.end()) it->second.releasedAt = entry.timestamp;
      return true;
    }
    if (entry.action != AuditAction::legalHoldPlaced) return true;
    HoldCriteria criteria;
    if (auto it = entry.details.find("criteria"); it != entry.details.end()) {
      try {
        criteria = holdCriteriaFromJournalText(it->second, JSONDateForm::secondsSince1970);
      } catch (const std::exception&) {
        criteria = HoldCriteria{};
      }
    }
    auto detail = [&](const char* key, const char* fallback) {
      auto it = entry.details.find(key);
      return it != entry.details.end() ? it->second : std::string(fallback);
    };
    if (!holds.count(*entry.subject)) order.push_back(*entry.subject);
    LegalHold hold;
    hold.id = *entry.subject;
    hold.name = detail("name", "Recovered hold");
    hold.reason = detail("reason", "recovered from the audit journal");
    hold.custodian = detail("custodian", "unknown");
    hold.createdAt = entry.timestamp;
    hold.releasedAt = std::nullopt;
    hold.criteria = std::move(criteria);
    holds[*entry.subject] = std::move(hold);
    return true;
  });

  std::int64_t restored = 0;
  std::vector<std::string> unanchored;
  for (const std::string& id : order) {
    const LegalHold& hold = holds.at(id);
    into.saveHold(hold);
    if (hold.releasedAt) continue;
    ++restored;
    if (hold.criteria.isEmpty()) {
      unanchored.push_back(hold.name);
      continue;
    }
    into.db().run("DELETE FROM message_hold WHERE hold_id = ?", {hold.id});
    for (std::int64_t messageID : holdcoverage::messageIDs(hold.criteria, into))
      into.db().run("INSERT OR IGNORE INTO message_hold(message_id, hold_id) VALUES(?, ?)", {messageID, hold.id});
  }

  if (!unanchored.empty()) {
    std::string names;
    for (const std::string& name : unanchored) {
      if (!names.empty()) names += ", ";
      names += name;
    }
    archive_.journal_->append(AuditAction::integrityFailed, std::string("legal-holds"),
                              {{"problem", "holds restored without criteria, so they cover no messages"},
                               {"holds", names},
                               {"action", "re-place these holds before relying on them"}});
  }
  return restored;
}

}  // namespace vb

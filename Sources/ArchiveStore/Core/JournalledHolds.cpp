/*
 * Replays hold entries into the state they leave behind. The map keeps the latest state of each
 * hold by its id, while order_ keeps the ids by first placement; inOrder joins the two. Later
 * entries overwrite earlier ones, so the order of reading decides the result.
 */
#include "ArchiveStore/Core/JournalledHolds.h"

#include "Compliance/Journal/AuditJournal.h"
#include "Compliance/LegalHoldText.h"

namespace vb {

JournalledHolds JournalledHolds::of(const AuditJournal& journal) {
  JournalledHolds holds;
  journal.forEachEntry([&](const AuditEntry& entry) {
    holds.read(entry);
    return true;
  });
  return holds;
}

void JournalledHolds::read(const AuditEntry& entry) {
  if (!entry.subject) return;
  if (entry.action == AuditAction::legalHoldReleased) {
    // A release of an id not placed before is ignored; a repeated one moves the release time.
    if (auto it = holds_.find(*entry.subject); it != holds_.end()) it->second.releasedAt = entry.timestamp;
    return;
  }
  if (entry.action != AuditAction::legalHoldPlaced) return;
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
  // Must come before the map is written below, or no id would count as new. A hold placed again
  // keeps its position but is replaced whole, which also clears its release.
  if (!holds_.count(*entry.subject)) order_.push_back(*entry.subject);
  LegalHold hold;
  hold.id = *entry.subject;
  hold.name = detail("name", "Recovered hold");
  hold.reason = detail("reason", "recovered from the audit journal");
  hold.custodian = detail("custodian", "unknown");
  hold.createdAt = entry.timestamp;
  hold.releasedAt = std::nullopt;
  hold.criteria = std::move(criteria);
  holds_[*entry.subject] = std::move(hold);
}

std::vector<LegalHold> JournalledHolds::inOrder() const {
  std::vector<LegalHold> holds;
  for (const std::string& id : order_) holds.push_back(holds_.at(id));
  return holds;
}

}  // namespace vb

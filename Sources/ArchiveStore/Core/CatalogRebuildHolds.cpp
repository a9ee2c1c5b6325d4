// Restoring legal holds from the journal into a rebuilt catalog. The packs know nothing
// of holds; every placement and release left a journal entry, and the messages an active
// hold covers are found again by applying its criteria to the rebuilt catalog.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/CatalogRebuild.h"
#include "ArchiveStore/Core/JournalledHolds.h"
#include "ArchiveStore/Search/HoldCoverage.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/Log.h"
#include "Foundation/SQLiteDatabase.h"

namespace vb {

namespace {

// Links the messages the hold's criteria select in the rebuilt catalog; how many.
std::int64_t linkHold(const LegalHold& hold, Catalog& into) {
  into.db().run("DELETE FROM message_hold WHERE hold_id = ?", {hold.id});
  const std::vector<std::int64_t> ids = holdcoverage::messageIDs(hold.criteria, into);
  for (std::int64_t messageID : ids)
    into.db().run("INSERT OR IGNORE INTO message_hold(message_id, hold_id) VALUES(?, ?)", {messageID, hold.id});
  return static_cast<std::int64_t>(ids.size());
}

}  // namespace

std::int64_t CatalogRebuild::restoreHolds(Catalog& into) {
  const JournalledHolds journalled = JournalledHolds::of(*archive_.journal_);
  std::int64_t restored = 0;
  std::vector<std::string> unanchored;
  for (const LegalHold& hold : journalled.inOrder()) {
    into.saveHold(hold);
    if (hold.releasedAt) continue;
    ++restored;
    if (hold.criteria.isEmpty()) {
      unanchored.push_back(hold.name);
      continue;
    }
    linkHold(hold, into);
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

void CatalogRebuild::saveStateOf(const Catalog& old) noexcept {
  try {
    oldHolds_ = old.holds(false);
  } catch (const std::exception& e) {
    log::info("archive", std::string("the old catalog's legal holds cannot be read: ") + e.what());
  }
  try {
    old.forEachSelected("SELECT id, sha256 FROM message WHERE erased = 1", {}, [&](const Row& row) {
      if (std::optional<std::int64_t> id = row.integer("id")) oldErased_[*id] = row.string("sha256").value_or("");
      return true;
    });
  } catch (const std::exception& e) {
    log::info("archive", std::string("the old catalog's erased messages cannot be read: ") + e.what());
  }
}

// A hold the catalog had and the journal does not record is not dropped: over-holding is
// the safe mistake. It is kept as the catalog had it and journalled again, so that the
// next rebuild finds it; the person is told, since the journal lost its record of it.
void CatalogRebuild::keepUnjournalledState(Catalog& into, Progress& progress) {
  std::set<std::string> restored;
  for (const LegalHold& hold : into.holds(false)) restored.insert(hold.id);
  for (const LegalHold& hold : oldHolds_) {
    if (restored.count(hold.id)) continue;
    into.saveHold(hold);
    const std::int64_t linked = hold.isActive() ? linkHold(hold, into) : 0;
    AuditEntry::Details details = MailArchive::holdPlacedDetails(hold, linked);
    details["origin"] = "kept from the catalog a rebuild replaced: the journal did not record it";
    archive_.journal_->append(AuditAction::legalHoldPlaced, hold.id, details);
    if (hold.releasedAt)
      archive_.journal_->append(AuditAction::legalHoldReleased, hold.id,
                                {{"name", hold.name}, {"reason", "released in the catalog a rebuild replaced"}});
    else
      ++progress.holds;
    unjournalledHolds_.push_back(hold.name);
  }
  progress.holdsNotJournalled = static_cast<std::int64_t>(unjournalledHolds_.size());

  for (const auto& [id, digest] : oldErased_)
    if (into.db().scalar("SELECT erased FROM message WHERE id = ? AND sha256 = ?", {id, digest}).intValue() == 0)
      unjournalledErasures_.push_back(id);
  progress.erasuresNotJournalled = static_cast<std::int64_t>(unjournalledErasures_.size());
}

}  // namespace vb

// Restoring legal holds from the journal into a rebuilt catalog. The packs know nothing
// of holds; every placement and release left a journal entry, and the messages an active
// hold covers are found again by applying its criteria to the rebuilt catalog.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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
  // Every placement is taken; a release only from an entry that grounds one.
  holdEntries_.clear();
  archive_.journal_->forEachEntry([&](const AuditEntry& entry) {
    if (entry.action == AuditAction::legalHoldPlaced || entry.action == AuditAction::legalHoldReleased)
      holdEntries_.push_back(entry);
    return true;
  });
  const JournalledHolds journalled = ground_.holds(holdEntries_);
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

namespace {

// The meta key under which a rebuilt catalog keeps the hold links it only held back, as a
// JSON list of [hold id, digest]: the next rebuild tests their criteria afresh.
constexpr const char* heldBackKey = "holds_held_back";

using HoldLink = std::pair<std::string, std::string>;  // (hold id, digest)

std::set<HoldLink> heldBackLinks(const Catalog& catalog) {
  std::set<HoldLink> links;
  try {
    if (const std::optional<std::string> stored = catalog.metaValue(heldBackKey))
      for (const auto& link : nlohmann::json::parse(*stored))
        links.emplace(link.at(0).get<std::string>(), link.at(1).get<std::string>());
  } catch (const std::exception& e) {
    log::info("archive", std::string("the hold links held back before cannot be read: ") + e.what());
  }
  return links;
}

}  // namespace

void CatalogRebuild::saveStateOf(const Catalog& old) noexcept {
  try {
    oldHolds_ = old.holds(false);
  } catch (const std::exception& e) {
    log::info("archive", std::string("the old catalog's legal holds cannot be read: ") + e.what());
  }
  try {
    const std::set<HoldLink> heldBack = heldBackLinks(old);
    old.forEachSelected("SELECT mh.hold_id AS hold, m.sha256 AS digest FROM message_hold mh "
                        "JOIN message m ON m.id = mh.message_id",
                        {}, [&](const Row& row) {
                          HoldLink link{row.string("hold").value_or(""), row.string("digest").value_or("")};
                          if (!heldBack.count(link)) oldHoldLinks_.push_back(std::move(link));
                          return true;
                        });
  } catch (const std::exception& e) {
    log::info("archive", std::string("the old catalog's hold links cannot be read: ") + e.what());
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

void CatalogRebuild::keepAgainstEntriesSetAside(Catalog& catalog, Progress& progress) {
  if (ground_.whole()) return;
  if (!setAsideBecause_) setAsideBecause_ = "earlier rebuilds set some of its entries aside";
  const JournalGround every;
  for (const auto& [id, erasure] : archive_.journalConfirmedErasures(std::nullopt, nullptr, &every))
    if (!confirmedErasures_.count(id) &&
        catalog.db().scalar("SELECT erased FROM message WHERE id = ?", {id}).intValue() == 0)
      keptMessages_.push_back(id);
  std::map<std::string, bool> activeInEvery;
  for (const LegalHold& hold : every.holds(holdEntries_).inOrder()) activeInEvery[hold.id] = hold.isActive();
  for (const LegalHold& hold : ground_.holds(holdEntries_).inOrder())
    if (hold.isActive() && !activeInEvery[hold.id]) keptHolds_.push_back(hold.name);
  progress.keptAgainstEntriesSetAside = static_cast<std::int64_t>(keptMessages_.size() + keptHolds_.size());
}

void CatalogRebuild::keepHoldLinks(Catalog& into, Progress& progress) {
  std::map<std::string, LegalHold> active;
  for (LegalHold& hold : into.holds(true)) active.emplace(hold.id, std::move(hold));
  for (const auto& [holdID, digest] : oldHoldLinks_) {
    if (!active.count(holdID)) continue;
    if (const std::optional<std::int64_t> id =
            into.db().scalar("SELECT id FROM message WHERE sha256 = ?", {digest}).intValue())
      into.db().run("INSERT OR IGNORE INTO message_hold(message_id, hold_id) VALUES(?, ?)", {*id, holdID});
  }

  // Messages whose text or mailbox is unknown, which the replaced catalog did not know
  // either: a hold whose criteria ask for what is unknown cannot tell whether it covers them.
  const Catalog* replaced = replacedCatalog();
  std::vector<HoldLink> heldBack;
  into.forEachSelected(
      "SELECT m.id AS id, m.sha256 AS digest, m.size = 0 AS textless, NOT EXISTS (SELECT 1 FROM message_folder mf "
      "JOIN folder f ON f.id = mf.folder_id JOIN account a ON a.id = f.account_id WHERE mf.message_id = m.id "
      "AND NOT (f.path = ? AND a.name = ?)) AS unplaced FROM message m WHERE m.erased = 0 AND m.pack_id IS NOT NULL",
      {std::string(recoveredMailbox), std::string(recoveredMailbox)}, [&](const Row& row) {
        const bool textless = row.integer("textless").value_or(0) != 0;
        const bool unplaced = row.integer("unplaced").value_or(0) != 0;
        if (!textless && !unplaced) return true;
        const std::string digest = row.string("digest").value_or("");
        try {
          if (replaced && replaced->message(digest)) return true;
        } catch (const std::exception&) {
          // A replaced catalog that cannot say knew nothing of it.
        }
        const std::int64_t id = row.integer("id").value_or(0);
        bool held = false;
        for (const auto& [holdID, hold] : active) {
          const HoldCriteria criteria = hold.criteria.withoutBlankEntries();
          const bool needsText = !criteria.participants.empty() || !criteria.searchTerms.empty() ||
                                 criteria.dateFrom || criteria.dateTo;
          if (!((textless && needsText) || (unplaced && !criteria.folders.empty()))) continue;
          if (into.db().run("INSERT OR IGNORE INTO message_hold(message_id, hold_id) VALUES(?, ?)", {id, holdID}) == 0)
            continue;
          heldBack.emplace_back(holdID, digest);
          heldBackHolds_.insert(hold.name);
          held = true;
        }
        if (held) heldBackIDs_.push_back(id);
        return true;
      });
  progress.heldBack = static_cast<std::int64_t>(heldBackIDs_.size());
  if (!heldBack.empty()) into.setMeta(heldBackKey, nlohmann::json(heldBack).dump());
}

}  // namespace vb

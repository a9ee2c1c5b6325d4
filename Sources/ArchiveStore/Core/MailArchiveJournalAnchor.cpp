// The catalog's marker of how far it reflects the journal, and what an opening does with
// it. The journal is the record of what the archive must keep; the catalog is a copy that
// can be put back from a backup, and the journal's end can be cut off. The marker holds
// the journal's position the catalog last saw (its last seq and that entry's hash) and a
// digest of the erasures and holds the catalog showed then. So an opening finds a journal
// shorter than, or other than, the one the catalog saw, and a catalog that is not the one
// the marker was written for (an older copy, or a marker set by hand) is brought up to the
// whole journal: its erasures and holds are applied again from the start, which changes
// nothing where the catalog already shows them.
#include <nlohmann/json.hpp>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/JournalledHolds.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Search/HoldCoverage.h"
#include "ArchiveStore/Search/SearchError.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/Log.h"
#include "Foundation/SHA256.h"
#include "Foundation/SQLiteDatabase.h"

namespace vb {

namespace {

std::string joinedNames(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "\u201C" : ", \u201C") + name + "\u201D";
  return joined;
}

}  // namespace

std::optional<MailArchive::JournalMarker> MailArchive::journalMarker(const Catalog& catalog) {
  try {
    const std::optional<std::string> stored = catalog.metaValue(journalMarkerKey);
    if (!stored) return std::nullopt;
    const nlohmann::json j = nlohmann::json::parse(*stored);
    return JournalMarker{{j.at("seq").get<std::int64_t>(), j.at("hash").get<std::string>()},
                         j.value("state", std::string())};
  } catch (const std::exception& e) {
    log::warning("archive", std::string("how far the catalog reflects the journal is unknown: ") + e.what());
    return std::nullopt;
  }
}

std::string MailArchive::journalledStateDigest(const Catalog& catalog) {
  std::string state = "erased";
  catalog.forEachSelected("SELECT id FROM message WHERE erased = 1 ORDER BY id", {}, [&](const Row& row) {
    state += " " + std::to_string(row.integer("id").value_or(0));
    return true;
  });
  state += "\nholds";
  catalog.forEachSelected("SELECT id, released_at IS NULL AS active FROM hold ORDER BY id", {}, [&](const Row& row) {
    state += " " + row.string("id").value_or("") + (row.integer("active").value_or(0) ? "=active" : "=released");
    return true;
  });
  return sha256Hex(state);
}

std::optional<JournalPosition> MailArchive::trustedJournalMarker(const Catalog& catalog) const {
  const std::optional<JournalMarker> marker = journalMarker(catalog);
  if (!marker) return std::nullopt;
  try {
    if (marker->state == journalledStateDigest(catalog)) return marker->position;
  } catch (const std::exception& e) {
    log::warning("archive", std::string("the catalog's erasures and holds could not be read: ") + e.what());
  }
  return std::nullopt;
}

std::optional<MailArchive::JournalShortfall> MailArchive::journalShortfall(const Catalog& catalog) const {
  const std::optional<JournalMarker> marker = journalMarker(catalog);
  if (!marker || marker->position.seq <= 0) return std::nullopt;
  const JournalPosition reached = journal_->position();
  if (reached.seq < marker->position.seq) return JournalShortfall{marker->position.seq, reached.seq, false};
  // Reads back from the journal's end to the marked entry only.
  if (!journal_->forEachEntryAfter(marker->position, {}, [](const AuditEntry&) {}))
    return JournalShortfall{marker->position.seq, reached.seq, true};
  return std::nullopt;
}

ArchiveError MailArchive::JournalShortfall::error() const {
  return replaced ? ArchiveError::journalReplaced(recordedSeq) : ArchiveError::journalCut(recordedSeq, journalSeq);
}

std::optional<std::string> MailArchive::checkJournalAnchorLocked() {
  if (catalog_->db().path() == ":memory:") return std::nullopt;
  // Taken before the opening changes the catalog: what it then applies changes the digest.
  // A read-only opening applies nothing, and its reads ask for the marker when they need it.
  if (!readOnly_) trustedMarkerAtOpening_ = trustedJournalMarker(*catalog_);
  const std::optional<JournalShortfall> shortfall = journalShortfall(*catalog_);
  if (!shortfall) return std::nullopt;
  journalCut_ = shortfall;
  if (!readOnly_ && journal_->isWritable())
    journal_->append(AuditAction::integrityFailed, std::string("journal"),
                     {{"problem", shortfall->replaced ? "the journal's entry the catalog last saw is not there"
                                                      : "the journal is shorter than the catalog last saw it"},
                      {"catalog_saw_seq", std::to_string(shortfall->recordedSeq)},
                      {"journal_seq", std::to_string(shortfall->journalSeq)},
                      {"refused", "erasure, disposal and sealing"}});
  return shortfall->error().what();
}

void MailArchive::requireJournalAgreesLocked(bool disposal) const {
  if (journalCut_) throw journalCut_->error();
  if (!journalHoldsApplied_) throw ArchiveError::journalledHoldsNotApplied();
  if (disposal && retentionUnsettled_.any()) throw ArchiveError::journalledRetentionNotApplied();
}

std::optional<std::string> MailArchive::applyJournalledHoldsLocked() {
  if (readOnly_) return std::nullopt;
  if (catalog_->db().path() == ":memory:") {
    journalHoldsApplied_ = true;
    return std::nullopt;
  }
  JournalledHolds journalled;
  const std::vector<AuditAction> actions{AuditAction::legalHoldPlaced, AuditAction::legalHoldReleased};
  const std::optional<JournalPosition>& seen = trustedMarkerAtOpening_;
  if (!seen || !journal_->forEachEntryAfter(*seen, actions, [&](const AuditEntry& e) { journalled.read(e); }))
    journalled = JournalledHolds::of(*journal_);
  std::map<std::string, LegalHold> inCatalog;
  for (LegalHold& hold : catalog_->holds(false)) inCatalog.emplace(hold.id, std::move(hold));
  std::vector<std::string> placed, released;
  std::int64_t covered = 0;
  for (const LegalHold& hold : journalled.inOrder()) {
    const auto found = inCatalog.find(hold.id);
    const bool activeInCatalog = found != inCatalog.end() && found->second.isActive();
    if (hold.isActive() && !activeInCatalog) {
      // The criteria select the messages again, as a rebuild would.
      const std::vector<std::int64_t> ids = holdcoverage::messageIDs(hold.criteria, *catalog_);
      catalog_->inTransaction([&] {
        catalog_->saveHold(hold);
        catalog_->applyHold(hold.id, ids);
      });
      covered += static_cast<std::int64_t>(ids.size());
      placed.push_back(hold.name);
    } else if (!hold.isActive() && activeInCatalog) {
      catalog_->inTransaction([&] {
        catalog_->saveHold(hold);
        catalog_->clearHold(hold.id);
      });
      released.push_back(hold.name);
    }
  }
  for (const auto& [id, at] : journalled.releasedWithoutPlacement()) {
    const auto found = inCatalog.find(id);
    if (found == inCatalog.end() || !found->second.isActive()) continue;
    LegalHold hold = found->second;
    hold.releasedAt = at;
    catalog_->inTransaction([&] {
      catalog_->saveHold(hold);
      catalog_->clearHold(hold.id);
    });
    released.push_back(hold.name);
  }
  journalHoldsApplied_ = true;
  if (placed.empty() && released.empty()) return std::nullopt;
  AuditEntry::Details details{{"problem", "the catalog did not show legal holds the journal records"},
                              {"why", "a catalog restored from a backup"}};
  if (!placed.empty()) details["placed_again"] = joinedNames(placed);
  if (!released.empty()) details["released_again"] = joinedNames(released);
  journal_->append(AuditAction::integrityFailed, std::string("journalled holds"), details);
  std::string notice;
  if (!placed.empty())
    notice = "The catalog did not hold the legal hold(s) " + joinedNames(placed) +
             ", which the journal records (a catalog restored from a backup): they were placed again and cover " +
             std::to_string(covered) + " messages.";
  if (!released.empty())
    notice += (notice.empty() ? "" : " ") + std::string("The catalog still showed the legal hold(s) ") +
              joinedNames(released) + " as active, which the journal records as released: they were released.";
  return notice;
}

std::optional<std::string> MailArchive::noteUnsettledRetentionLocked() {
  if (readOnly_ || catalog_->db().path() == ":memory:") return std::nullopt;
  // Only a marker tells what the catalog saw: a rebuilt catalog has its classes from the
  // records and the journal, a new one has nothing to reclassify. A marker the catalog does
  // not match says nothing of it: every recomputation the journal records counts then.
  if (!journalMarker(*catalog_)) return std::nullopt;
  const auto read = [&](const AuditEntry& entry) {
    const auto action = entry.details.find("action");
    if (entry.action != AuditAction::retentionApplied || action == entry.details.end()) return;
    if (action->second == "reclassified") retentionUnsettled_.reclassified = true;
    if (action->second == "dates recomputed") retentionUnsettled_.datesRecomputed = true;
  };
  const std::optional<JournalPosition>& seen = trustedMarkerAtOpening_;
  if (!seen || !journal_->forEachEntryAfter(*seen, {AuditAction::retentionApplied}, read)) {
    retentionUnsettled_ = {};
    journal_->forEachEntry([&](const AuditEntry& entry) {
      read(entry);
      return true;
    });
  }
  if (!retentionUnsettled_.any()) return std::nullopt;
  return ArchiveError::journalledRetentionNotApplied().what();
}

bool MailArchive::heldByJournal(std::int64_t messageID) {
  if (!readOnly_) return false;
  std::call_once(heldByJournalOnce_, [&] {
    const JournalledHolds journalled = JournalledHolds::of(*journal_);
    std::set<std::string> active;
    for (const LegalHold& hold : catalog().holds(true)) active.insert(hold.id);
    for (LegalHold& hold : journalled.inOrder())
      if (hold.isActive() && !active.count(hold.id)) heldByJournal_.push_back(std::move(hold));
  });
  for (const LegalHold& hold : heldByJournal_) {
    try {
      if (holdcoverage::mayCover(hold.criteria, messageID, catalog())) return true;
    } catch (const SearchError&) {
      return true;
    }
  }
  return false;
}

}  // namespace vb

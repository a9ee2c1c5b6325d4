// Legal holds: placing, releasing and reapplying them, the active-hold test every
// destructive operation asks, and their reach to new messages as they are stored. Which
// stored messages a hold's criteria select is decided by holdcoverage, through the filter
// compiler; a new message is tested by the same selection and, beside it, against its own
// text in memory, and either one links it. Where in doubt it holds: a hold whose stored
// form cannot be read covers every message, and a hold by words that the search index
// cannot find everywhere covers whatever the rest of its criteria select, since
// over-holding is the safe mistake and missing a hold is not.
#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Catalog/GermanFolding.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Core/PreparedMessage.h"
#include "ArchiveStore/Search/HoldCoverage.h"
#include "ArchiveStore/Search/SearchError.h"
#include "Foundation/SQLiteDatabase.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Compliance/LegalHoldText.h"
#include "Compliance/LegalHold.h"
#include "Foundation/TestPoint.h"
#include "Foundation/Log.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace {

// Needles are already trimmed and not blank (HoldCriteria::withoutBlankEntries).
bool anyContained(const GermanFolding::SpelledText& text, const std::vector<std::string>& needles) {
  for (const std::string& n : needles)
    if (GermanFolding::SpellingPattern(n).foundIn(text)) return true;
  return false;
}

// The new message's texts as the spelling rule reads them, each made at most once however
// many holds ask: its whole text may be a megabyte.
class SpelledMessage {
 public:
  SpelledMessage(const PreparedMessage& m, const std::string& folder) : message_(m), folder_(folder) {}

  const PreparedMessage& message() const { return message_; }
  const GermanFolding::SpelledText& participants() { return read(participants_, [&] { return message_.envelope.participants; }); }
  const GermanFolding::SpelledText& folder() { return read(folderRead_, [&] { return folder_; }); }
  const GermanFolding::SpelledText& text() {
    return read(text_, [&] {
      const PreparedMessage& m = message_;
      return m.envelope.subject + "\n" + m.envelope.participants + "\n" + m.indexBody + "\n" + m.attachmentNames +
             "\n" + m.attachmentText.text;
    });
  }

 private:
  template <class Make>
  static const GermanFolding::SpelledText& read(std::optional<GermanFolding::SpelledText>& slot, const Make& make) {
    if (!slot) slot.emplace(make());
    return *slot;
  }

  const PreparedMessage& message_;
  const std::string& folder_;
  std::optional<GermanFolding::SpelledText> participants_, folderRead_, text_;
};

// The new message against its own text: the body is searched as a substring here, in any
// spelling of the words, where the stored messages' selection can only find it word by
// word in the full-text index. Every criterion that is set must hold; pinned digests cover
// a message on their own.
bool covers(const HoldCriteria& criteria, SpelledMessage& spelled) {
  const PreparedMessage& m = spelled.message();
  const HoldCriteria c = criteria.withoutBlankEntries();
  for (const std::string& pinned : holdcoverage::pinnedDigests(c))
    if (pinned == m.hash) return true;
  const holdcoverage::SentWindow window = holdcoverage::sentWindow(c);
  const bool anySet = !c.participants.empty() || !c.folders.empty() || !c.searchTerms.empty() || c.dateFrom || c.dateTo;
  if (!anySet) return false;
  if (!c.participants.empty() && !anyContained(spelled.participants(), c.participants)) return false;
  if (!c.folders.empty() && !anyContained(spelled.folder(), c.folders)) return false;
  // A message without a date of its own has none to bound: the mailbox's date is not it.
  if (c.dateFrom || c.dateTo) {
    if (!m.envelope.headerDate || !window.contains(*m.envelope.headerDate)) return false;
  }
  if (!c.searchTerms.empty() && !anyContained(spelled.text(), c.searchTerms)) return false;
  return true;
}

}  // namespace

void MailArchive::applyMatchingHolds(std::int64_t messageID, const PreparedMessage& prepared, std::int64_t folderID) {
  auto rows = catalog_->db().query("SELECT id, payload FROM hold WHERE released_at IS NULL ORDER BY created_at");
  if (rows.empty()) return;
  catalog_->indexAlone(messageID, prepared.indexedText);
  const std::string folder = folderDescriptionLocked(folderID).folder;
  SpelledMessage spelled(prepared, folder);
  for (const Row& row : rows) {
    auto id = row.string("id");
    if (!id) continue;
    bool applies = true;  // a hold whose payload cannot be read covers everything
    try {
      const HoldCriteria criteria =
          LegalHold::fromPayload(row.string("payload").value_or(""), JSONDateForm::secondsSince1970).criteria;
      applies = covers(criteria, spelled) || holdcoverage::selectsNewMessage(criteria, messageID, *catalog_);
    } catch (const std::exception& e) {
      log::warning("holds", "hold " + *id + " could not be tested and is applied to message " +
                                std::to_string(messageID) + ": " + e.what());
    }
    if (applies) catalog_->applyHold(*id, {messageID});
  }
}

// A hold is placed or released in one catalog transaction that also writes its journal
// entry, so the journal is written before the catalog commits. A crash between the two
// would leave "hold.placed" in the journal with no hold in the catalog: messages the
// journal says are held could be erased until a rebuild. So the change is first recorded
// as pending (meta "pending_hold", committed on its own), and the transaction removes that
// record again; a reopen that still finds it completes the change when its journal entry
// was written, and drops it when not (the catalog then never saw it either).
namespace {

constexpr const char* pendingHoldKey = "pending_hold";

struct PendingHold {
  LegalHold hold;
  AuditAction action = AuditAction::legalHoldPlaced;
  std::int64_t journalLength = 0;

  std::string encoded() const {
    return nlohmann::json{{"hold", hold.toJSON(JSONDateForm::secondsSince1970).dump()},
                          {"action", std::string(rawValue(action))},
                          {"journal_length", journalLength}}
        .dump();
  }
  static PendingHold decoded(const std::string& text) {
    const nlohmann::json j = nlohmann::json::parse(text);
    PendingHold p;
    p.hold = LegalHold::fromPayload(j.at("hold").get<std::string>(), JSONDateForm::secondsSince1970);
    p.action = auditActionFromRaw(j.at("action").get<std::string>()).value_or(AuditAction::legalHoldPlaced);
    p.journalLength = j.at("journal_length").get<std::int64_t>();
    return p;
  }
};

}  // namespace

void MailArchive::changeHoldLocked(const LegalHold& hold, AuditAction action,
                                   const std::function<void()>& catalogChange, const AuditEntry::Details& details) {
  // A change that failed part-way in this process is settled before its record is
  // replaced by this one's.
  if (std::optional<std::string> notice = completeInterruptedHoldLocked()) log::warning("archive", *notice);
  catalog_->setMeta(pendingHoldKey, PendingHold{hold, action, journal_->count()}.encoded());
  testpoint::reach("hold.pending");
  catalog_->inTransaction([&] {
    catalogChange();
    journal_->append(action, hold.id, details);
    testpoint::reach("hold.journalled");
    catalog_->removeMeta(pendingHoldKey);
  });
}

std::optional<std::string> MailArchive::completeInterruptedHoldLocked() {
  const std::optional<std::string> stored = catalog_->metaValue(pendingHoldKey);
  if (!stored) return std::nullopt;
  PendingHold pending;
  try {
    pending = PendingHold::decoded(*stored);
  } catch (const std::exception& e) {
    log::error("holds", std::string("the record of an interrupted hold change cannot be read: ") + e.what());
    return "A change of a legal hold was interrupted, but its record in the catalog cannot be read (" +
           std::string(e.what()) + "); compare the holds with the journal's last \"hold.placed\" entries.";
  }
  const bool placing = pending.action == AuditAction::legalHoldPlaced;
  const std::string what = std::string(placing ? "Placing" : "Releasing") + " the legal hold \u201C" +
                           pending.hold.name + "\u201D";
  if (readOnly_) return what + " was interrupted; it is completed when the archive is next opened for writing.";

  std::optional<AuditEntry> journalled;
  for (const AuditEntry& entry : journal_->recent(std::max<std::int64_t>(journal_->count() - pending.journalLength, 0)))
    if (entry.seq > pending.journalLength && entry.action == pending.action && entry.subject == pending.hold.id)
      journalled = entry;
  if (!journalled) {
    catalog_->removeMeta(pendingHoldKey);
    return what + " was interrupted before it was recorded; nothing changed. " +
           (placing ? "Place it again." : "Release it again.");
  }
  if (placing) {
    // The criteria select the messages again, as a rebuild would.
    const std::vector<std::int64_t> ids = messageIDs(pending.hold.criteria);
    catalog_->inTransaction([&] {
      catalog_->saveHold(pending.hold);
      catalog_->applyHold(pending.hold.id, ids);
      catalog_->removeMeta(pendingHoldKey);
    });
    return what + " was interrupted after it was journalled; it has been placed and covers " +
           std::to_string(ids.size()) + " messages.";
  }
  LegalHold released = pending.hold;
  released.releasedAt = journalled->timestamp;
  catalog_->inTransaction([&] {
    catalog_->saveHold(released);
    catalog_->clearHold(released.id);
    catalog_->removeMeta(pendingHoldKey);
  });
  return what + " was interrupted after it was journalled; it has been released.";
}

std::int64_t MailArchive::placeHold(const LegalHold& hold, const CancellationToken& cancel) {
  if (readOnly_) throw ArchiveError::readOnly();
  holdcoverage::requireWordsOnly(hold.criteria);
  WriterMutex::Guard writer(writerMutex_);
  holdcoverage::requireWholeIndexFor(hold.criteria, *catalog_);
  // Selected before anything is written: criteria the search refuses store nothing. A
  // cancel interrupts only the selection, never the writes that follow it.
  std::int64_t searched = 0;
  const std::vector<std::int64_t> ids = [&] {
    const auto stops = catalog_->stopsWith(cancel);
    return holdcoverage::messageIDs(hold.criteria, *catalog_, &searched);
  }();
  cancel.throwIfCancelled();
  journalHoldSearchLocked(hold.criteria, searched);
  placeHoldLocked(hold, ids, {});
  // Sealed at once, as an erasure is: the entry is what a rebuild restores the hold from.
  sealUnlessJournalCutLocked();
  return static_cast<std::int64_t>(ids.size());
}

AuditEntry::Details MailArchive::holdPlacedDetails(const LegalHold& hold, std::int64_t messages) {
  // Sorted keys: the journal entry is what a rebuilt catalog restores the hold from.
  return {{"name", hold.name},
          {"custodian", hold.custodian},
          {"reason", hold.reason},
          {"messages", std::to_string(messages)},
          {"criteria", journalText(hold.criteria, JSONDateForm::secondsSince1970)}};
}

void MailArchive::placeHoldLocked(const LegalHold& hold, const std::vector<std::int64_t>& ids,
                                  const AuditEntry::Details& extraDetails) {
  AuditEntry::Details details = holdPlacedDetails(hold, static_cast<std::int64_t>(ids.size()));
  for (const auto& [key, value] : extraDetails) details[key] = value;
  changeHoldLocked(hold, AuditAction::legalHoldPlaced, [&] {
    catalog_->saveHold(hold);
    catalog_->applyHold(hold.id, ids);
  }, details);
}

void MailArchive::releaseHold(const std::string& id, const std::string& reason) {
  if (readOnly_) throw ArchiveError::readOnly();
  WriterMutex::Guard writer(writerMutex_);
  // A release over a journal found cut would be recorded where what came before it is lost.
  if (journalCut_) throw journalCut_->error();
  requireFullReadAgreesLocked();
  std::optional<LegalHold> found;
  for (LegalHold& hold : catalog_->holds(false))
    if (hold.id == id) {
      found = std::move(hold);
      break;
    }
  if (!found) return;
  found->releasedAt = Date::now();
  changeHoldLocked(*found, AuditAction::legalHoldReleased, [&] {
    catalog_->saveHold(*found);
    catalog_->clearHold(id);
  }, {{"name", found->name}, {"reason", reason}});
  sealUnlessJournalCutLocked();
}

std::int64_t MailArchive::reapplyHold(const LegalHold& hold, const CancellationToken& cancel) {
  if (hold.releasedAt) return 0;
  if (readOnly_) throw ArchiveError::readOnly();
  holdcoverage::requireWordsOnly(hold.criteria);
  WriterMutex::Guard writer(writerMutex_);
  // Its links are replaced by the selection: from a short index they would shrink.
  holdcoverage::requireWholeIndexFor(hold.criteria, *catalog_);
  const auto stops = catalog_->stopsWith(cancel);
  std::int64_t searched = 0;
  const std::vector<std::int64_t> ids = holdcoverage::messageIDs(hold.criteria, *catalog_, &searched);
  cancel.throwIfCancelled();
  journalHoldSearchLocked(hold.criteria, searched);
  catalog_->inTransaction([&] {
    catalog_->clearHold(hold.id);
    catalog_->applyHold(hold.id, ids);
  });
  return static_cast<std::int64_t>(ids.size());
}

void MailArchive::journalHoldSearchLocked(const HoldCriteria& criteria, std::int64_t hits) {
  // Only criteria beyond pinned digests run the archive's search, which every search
  // records.
  if (!holdcoverage::filter(criteria)) return;
  journal_->append(AuditAction::searchPerformed, std::string("(filters only)"),
                   {{"hits", std::to_string(hits)}, {"limit", "1000000"}});
}

std::vector<LegalHold> MailArchive::holds(bool activeOnly) { return catalog_->holds(activeOnly); }

std::vector<std::int64_t> MailArchive::messageIDs(const HoldCriteria& matching) {
  return holdcoverage::messageIDs(matching, *catalog_);
}

// The stored links first (and, read-only, the holds the journal records that the catalog
// lacks); then, so that a message no link reached (stored by a path that skipped the test,
// or before a rebuild linked its hold again) is not destroyed, the criteria of every active
// hold are asked once more. An unreadable hold, criteria the
// search refuses, and words a short search index cannot answer for hold the message.
bool MailArchive::isUnderActiveHold(std::int64_t messageID) {
  if (catalog_->isOnHold(messageID) || heldByJournal(messageID)) return true;
  std::vector<HoldSet::StoredHold> active;
  for (const Row& row : catalog_->db().query("SELECT id, payload FROM hold WHERE released_at IS NULL"))
    active.push_back({row.string("id").value_or(""), row.string("payload").value_or("")});
  return HoldSet::read(active, JSONDateForm::secondsSince1970).holdsMessage([&](const LegalHold& hold) {
    try {
      return holdcoverage::mayCover(hold.criteria, messageID, *catalog_);
    } catch (const SearchError&) {
      return true;
    }
  });
}

bool MailArchive::holdsAwaitSearchIndex() {
  if (catalog_->searchIndexGap() == SearchIndexGap::none) return false;
  const std::vector<LegalHold> active = catalog_->holds(true);
  return std::any_of(active.begin(), active.end(),
                     [](const LegalHold& hold) { return holdcoverage::selectsByWords(hold.criteria); });
}

}  // namespace vb

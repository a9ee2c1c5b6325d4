// What the journal records of every stored message, for a rebuild: the id it had, when it
// was taken into the archive and the pack it went to. The packs say what they hold; the
// journal says what the archive was given. A message the journal records as stored keeps
// its row whatever became of its pack or its recovery index, and every row keeps the
// archived date the journal gives it.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/CatalogRebuild.h"
#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "ArchiveStore/Storage/PackStore.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/Log.h"
#include "Foundation/SQLiteDatabase.h"
#include "Foundation/StrictNumber.h"

namespace vb {

namespace fs = std::filesystem;

namespace {

std::uint64_t fingerprint(const std::string& digest) { return std::hash<std::string>{}(digest); }

}  // namespace

void CatalogRebuild::readReclassification(const AuditEntry& entry) {
  const auto action = entry.details.find("action");
  if (action == entry.details.end() || action->second != "reclassified") return;
  // Written before reclassifications listed their messages: what it did, only the
  // replaced catalog can say.
  if (!entry.details.count("moved")) {
    for (const auto& [hash, facts] : journalledFacts_)
      if (facts.id) reclassifiedTo_[*facts.id].reset();
    return;
  }
  const std::string prefix = journalledretention::movedToClassKey;
  for (const auto& [key, ids] : entry.details)
    if (key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0)
      for (std::int64_t id : listedIDs(ids)) reclassifiedTo_[id] = key.substr(prefix.size());
}

RetentionClass CatalogRebuild::classNamed(const RetentionPolicy& policy, const std::string& identifier) const {
  if (std::optional<RetentionClass> listed = policy.retentionClass(identifier)) return *listed;
  if (const auto journalled = journalledClasses_.find(identifier); journalled != journalledClasses_.end())
    return journalled->second;
  return policy.namedClass(identifier);
}

void CatalogRebuild::readJournalledIngests() {
  ingests_.clear();
  journalledDigests_.clear();
  journalledFacts_.clear();
  reclassifiedTo_.clear();
  journalledClasses_.clear();
  const auto noteFolder = [&](const AuditEntry& entry) {
    if (const auto folder = entry.details.find("folder_id"); folder != entry.details.end())
      if (const std::optional<std::int64_t> id = parseInteger<std::int64_t>(folder->second))
        journalledFacts_[*entry.subject].folderIDs.push_back(*id);
  };
  // Entries without a pack of their own, waiting for the next "pack.sealed".
  std::size_t packless = 0;
  // The classes this archive's own policies named.
  std::set<std::string> ownClasses;
  archive_.journal_->forEachEntry([&](const AuditEntry& entry) {
    if (entry.action == AuditAction::packSealed && entry.subject) {
      if (const std::optional<std::int64_t> pack = parseInteger<std::int64_t>(fs::path(*entry.subject).stem().string()))
        for (; packless < ingests_.size(); ++packless)
          if (!ingests_[packless].packID) ingests_[packless].packID = *pack;
      packless = ingests_.size();
      return true;
    }
    // An import interrupted before its first commit journalled messages it never stored
    // (earlier builds journalled before the commit): the opening that found out said so.
    if (entry.action == AuditAction::integrityVerified && entry.details.count("never_committed_ingest_entries")) {
      ingests_.clear();
      journalledDigests_.clear();
      journalledFacts_.clear();
      packless = 0;
      return true;
    }
    // A class or a period from an entry that grounds no shortening is not taken.
    if (entry.action == AuditAction::retentionApplied && ground_.grounds(entry)) readReclassification(entry);
    if (const std::optional<RetentionPolicy> policy = journalledretention::policy(entry);
        policy && ground_.grounds(entry)) {
      journalledClasses_[policy->defaultClass.identifier] = policy->defaultClass;
      ownClasses.insert(policy->defaultClass.identifier);
      for (const RetentionClass& c : policy->classes) {
        journalledClasses_[c.identifier] = c;
        ownClasses.insert(c.identifier);
      }
    }
    // A class merged mail came in: its period there, unless this archive's own policy has
    // given the class one.
    for (RetentionClass& c : journalledretention::mergedClasses(entry))
      if (!ownClasses.count(c.identifier)) journalledClasses_[c.identifier] = std::move(c);
    if (entry.action == AuditAction::messageDuplicate && entry.subject) noteFolder(entry);
    if (entry.action != AuditAction::messageIngested || !entry.subject) return true;
    journalledDigests_.push_back(fingerprint(*entry.subject));
    noteFolder(entry);
    if (const auto cls = entry.details.find("class"); cls != entry.details.end() && !cls->second.empty())
      if (std::string& recorded = journalledFacts_[*entry.subject].retentionClass; recorded.empty())
        recorded = cls->second;
    JournalledIngest ingest;
    Bytes digest;
    const auto id = entry.details.find("id");
    if (id == entry.details.end() || !hexDecode(*entry.subject, digest) || digest.size() != ingest.digest.size())
      return true;
    const std::optional<std::int64_t> number = parseInteger<std::int64_t>(id->second);
    if (!number || *number < 1) return true;
    ingest.id = *number;
    journalledFacts_[*entry.subject].id = *number;
    std::copy(digest.begin(), digest.end(), ingest.digest.begin());
    ingest.at = entry.timestamp;
    // A message merged from another archive was first archived there, at the date it carries.
    if (const auto archived = entry.details.find("archived_at"); archived != entry.details.end())
      if (const std::optional<double> seconds = parseFiniteDouble(archived->second)) ingest.at = Date{*seconds};
    if (const auto pack = entry.details.find("pack"); pack != entry.details.end())
      ingest.packID = parseInteger<std::int64_t>(fs::path(pack->second).stem().string());
    ingests_.push_back(ingest);
    return true;
  });
  // By id, the first entry of each: the time the message was first taken in.
  std::stable_sort(ingests_.begin(), ingests_.end(),
                   [](const JournalledIngest& a, const JournalledIngest& b) { return a.id < b.id; });
  ingests_.erase(std::unique(ingests_.begin(), ingests_.end(),
                             [](const JournalledIngest& a, const JournalledIngest& b) { return a.id == b.id; }),
                 ingests_.end());
  std::sort(journalledDigests_.begin(), journalledDigests_.end());
}

std::int64_t CatalogRebuild::journalUnrecordedMessages(const Catalog& catalog) {
  std::vector<AuditJournal::NewEntry> entries;
  catalog.forEachSelected("SELECT id, sha256, pack_id FROM message WHERE pack_id IS NOT NULL ORDER BY id", {},
                          [&](const Row& row) {
                            const std::string hash = row.string("sha256").value_or("");
                            if (journalRecordsStored(hash)) return true;
                            entries.push_back({AuditAction::messageIngested,
                                               hash,
                                               {{"id", std::to_string(row.integer("id").value_or(0))},
                                                {"pack", Catalog::packFileName(row.integer("pack_id").value_or(0))},
                                                {"origin", "recovered"},
                                                {"note", "found in the pack files by a catalog rebuild; the journal "
                                                         "had not recorded it as stored"}}});
                            return true;
                          });
  const auto journalled = static_cast<std::int64_t>(entries.size());
  if (!entries.empty()) archive_.journal_->appendAll(std::move(entries));
  return journalled;
}

bool CatalogRebuild::journalRecordsStored(const std::string& hash) const {
  return std::binary_search(journalledDigests_.begin(), journalledDigests_.end(), fingerprint(hash));
}

const CatalogRebuild::JournalledIngest* CatalogRebuild::journalledIngest(std::int64_t id) const {
  const auto it = std::lower_bound(ingests_.begin(), ingests_.end(), id,
                                   [](const JournalledIngest& ingest, std::int64_t wanted) { return ingest.id < wanted; });
  return it != ingests_.end() && it->id == id ? &*it : nullptr;
}

Date CatalogRebuild::archivedAt(std::optional<std::int64_t> originalID, const std::string& hash) const {
  if (originalID)
    if (const JournalledIngest* ingest = journalledIngest(*originalID); ingest && ingest->hash() == hash)
      return ingest->at;
  return Date::now();
}

namespace {

// Where the catalog a rebuild replaces kept a message: its pack and offset, and a mailbox.
struct OldPlace {
  std::optional<PackLocation> location;
  std::optional<std::string> account;
  std::optional<std::string> folder;
};

OldPlace oldPlace(const Catalog& old, std::int64_t id, const std::string& hash) {
  OldPlace place;
  try {
    for (const Row& row :
         old.select("SELECT pack_id, pack_offset FROM message WHERE id = ? AND sha256 = ? AND pack_id IS NOT NULL",
                    {id, hash}))
      place.location = PackLocation{row.integer("pack_id").value_or(0), row.integer("pack_offset").value_or(0), 0, 0};
    for (const Row& row : old.select("SELECT a.name AS account, f.path AS folder FROM message_folder mf "
                                     "JOIN folder f ON f.id = mf.folder_id JOIN account a ON a.id = f.account_id "
                                     "WHERE mf.message_id = ? ORDER BY mf.added_at LIMIT 1",
                                     {id})) {
      place.account = row.string("account");
      place.folder = row.string("folder");
    }
  } catch (const std::exception& e) {
    log::info("archive", "the old catalog cannot say where message " + std::to_string(id) + " was: " + e.what());
  }
  if (place.location && place.location->packID < 1) place.location.reset();
  return place;
}

}  // namespace

void CatalogRebuild::keepJournalledRows(Catalog& catalog, Progress& progress,
                                        std::map<std::string, std::int64_t>& accountIDs,
                                        std::map<std::string, std::int64_t>& folderIDs, RebuildIDs& known) {
  std::int64_t lastPack = 1;
  for (const Catalog::PackEntry& pack : catalog.packs()) lastPack = std::max(lastPack, pack.id);
  for (const JournalledIngest& ingest : ingests_) {
    const std::string hash = ingest.hash();
    if (!catalog.db().scalar("SELECT id FROM message WHERE sha256 = ? AND pack_id IS NOT NULL", {hash}).isNull())
      continue;
    const OldPlace old = replacedCatalog() ? oldPlace(*replacedCatalog(), ingest.id, hash) : OldPlace{};
    RecoveryIndex::Entry entry;
    entry.hash = hash;
    entry.account = old.account.value_or(recoveredMailbox);
    entry.folder = old.folder.value_or(recoveredMailbox);
    entry.messageID = ingest.id;
    entry = heldAgainstRecords(std::move(entry), false);
    keptWithoutRecord_.insert(hash);
    // Offset 0 is the pack's header, where no record starts: a read of the row fails
    // rather than finding another message, until a rebuild with the pack reads it.
    const PackLocation location =
        old.location.value_or(PackLocation{ingest.packID.value_or(lastPack), 0, 0, 0});
    const std::int64_t folderID = folderOf(entry, catalog, accountIDs, folderIDs);
    catalog.db().run("DELETE FROM message WHERE sha256 = ? AND pack_id IS NULL", {hash});
    const std::int64_t id = reserveRestoredMessage(hash, ingest.id, catalog, known);
    const bool erased = id == ingest.id && registerListsErased(id);
    restoreRowWithoutText(id, erased ? WithoutText::erased : WithoutText::recordUnreadable, entry, location,
                          RecordFlags{}, 0, folderID, {}, catalog);
    catalog.registerPack(location.packID);
    ++progress.messages;
    if (erased) continue;
    ++progress.recordsUnreadable;
    std::error_code ec;
    const bool packThere = fs::exists(archive_.packs_->packPath(location.packID), ec);
    const char* cause = !packThere                ? "the pack file is missing"
                        : linesFailed_.count(hash) ? "its recovery-index line was read, but its record could not be "
                                                     "restored (the reason is given below)"
                                                   : "neither its recovery-index line nor its record was found";
    ++unreadableRecords_[{"packs/" + Catalog::packFileName(location.packID), cause}];
  }
}

const Catalog* CatalogRebuild::replacedCatalog() const {
  return unopenedCatalog_ ? unopenedCatalog_.get() : archive_.catalog_.get();
}

std::optional<MessageRow> CatalogRebuild::replacedRow(const std::string& hash) const {
  const Catalog* replaced = replacedCatalog();
  if (!replaced) return std::nullopt;
  try {
    return replaced->message(hash);
  } catch (const std::exception& e) {
    log::info("archive", "the replaced catalog cannot say what it held of " + hash.substr(0, 12) + ": " + e.what());
    return std::nullopt;
  }
}

namespace {

struct Mailbox {
  std::string account;
  std::string folder;
};

// What the replaced catalog and the journal record of one message: its classes and its
// mailboxes (the catalog's current ones first). What cannot be read is left out.
struct RecordedFacts {
  std::vector<std::string> classes;
  std::vector<Mailbox> mailboxes;
};

}  // namespace

RecoveryIndex::Entry CatalogRebuild::heldAgainstRecords(RecoveryIndex::Entry entry, bool fromLine) {
  RecordedFacts facts;
  const Catalog* replaced = replacedCatalog();
  // A class the archive gave the message after storing it, which the line (written at the
  // storing) cannot know: the journal's reclassification, else the replaced catalog's.
  std::optional<std::string> laterClass;
  if (const std::optional<MessageRow> row = replacedRow(entry.hash)) {
    if (!row->retentionClass.empty()) facts.classes.push_back(row->retentionClass);
    if (!row->retentionClass.empty()) laterClass = row->retentionClass;
    try {
      std::vector<Catalog::Membership> memberships = replaced->membership(row->id, true);
      std::stable_partition(memberships.begin(), memberships.end(),
                            [](const Catalog::Membership& m) { return m.isCurrent(); });
      for (const Catalog::Membership& m : memberships) facts.mailboxes.push_back({m.account, m.folder});
    } catch (const std::exception& e) {
      log::info("archive", "the replaced catalog cannot say where " + entry.hash.substr(0, 12) + " was: " + e.what());
    }
  }
  if (const auto recorded = journalledFacts_.find(entry.hash); recorded != journalledFacts_.end()) {
    if (!recorded->second.retentionClass.empty()) facts.classes.push_back(recorded->second.retentionClass);
    // The journal names mailboxes by number: the replaced catalog says which they are.
    for (std::int64_t folderID : recorded->second.folderIDs) {
      if (!replaced) break;
      try {
        for (const Row& row : replaced->select("SELECT a.name AS account, f.path AS folder FROM folder f "
                                               "JOIN account a ON a.id = f.account_id WHERE f.id = ?",
                                               {folderID}))
          facts.mailboxes.push_back({row.string("account").value_or(""), row.string("folder").value_or("")});
      } catch (const std::exception& e) {
        log::info("archive", std::string("the replaced catalog cannot name a mailbox: ") + e.what());
      }
    }
  }

  const bool classKnown =
      std::find(facts.classes.begin(), facts.classes.end(), entry.retentionClass) != facts.classes.end();
  const bool mailboxKnown = std::any_of(facts.mailboxes.begin(), facts.mailboxes.end(),
                                        [&](const Mailbox& m) { return m.folder == entry.folder; });
  const bool unplaced = entry.folder == recoveredMailbox && entry.account == recoveredMailbox;
  const auto journalled = journalledFacts_.find(entry.hash);
  const std::optional<std::int64_t> journalledID =
      journalled != journalledFacts_.end() ? journalled->second.id : std::nullopt;
  const bool idKnown = !journalledID || !entry.messageID || entry.messageID == journalledID;
  if (journalledID)
    if (const auto moved = reclassifiedTo_.find(*journalledID); moved != reclassifiedTo_.end() && moved->second)
      laterClass = moved->second;
  if (fromLine && idKnown && (facts.classes.empty() || classKnown) && (facts.mailboxes.empty() || mailboxKnown)) {
    if (laterClass) entry.retentionClass = *laterClass;
    return entry;
  }
  if (!idKnown) entry.messageID = journalledID;
  // A line that differs, or no line: the records' class and their mailbox, where they
  // have them.
  if (!facts.classes.empty() && !classKnown) entry.retentionClass = facts.classes.front();
  if (laterClass) entry.retentionClass = *laterClass;
  if (!facts.mailboxes.empty() && !mailboxKnown && (fromLine || unplaced)) {
    entry.account = facts.mailboxes.front().account;
    entry.folder = facts.mailboxes.front().folder;
  }
  mended_.insert(entry.hash);
  return entry;
}

void CatalogRebuild::fileMendedMessages(Catalog& catalog, std::map<std::string, std::int64_t>& accountIDs,
                                        std::map<std::string, std::int64_t>& folderIDs) {
  const Catalog* replaced = replacedCatalog();
  if (!replaced) return;
  for (const std::string& hash : mended_) {
    const std::optional<std::int64_t> id =
        catalog.db().scalar("SELECT id FROM message WHERE sha256 = ? AND pack_id IS NOT NULL", {hash}).intValue();
    if (!id) continue;
    std::vector<Catalog::Membership> memberships;
    try {
      if (const std::optional<MessageRow> row = replacedRow(hash)) memberships = replaced->membership(row->id, false);
    } catch (const std::exception& e) {
      log::info("archive", "the replaced catalog cannot say where " + hash.substr(0, 12) + " was: " + e.what());
    }
    for (const Catalog::Membership& m : memberships) {
      RecoveryIndex::Entry where;
      where.account = m.account;
      where.folder = m.folder;
      catalog.linkMessage(*id, folderOf(where, catalog, accountIDs, folderIDs), m.uid, flagSet(m.flags), std::nullopt);
    }
  }
}

void CatalogRebuild::closeMissingPacks(Catalog& catalog) {
  // A pack whose file is missing takes no new record under its number: its file may come
  // back from a backup, and rows point into it.
  for (const Catalog::PackEntry& pack : catalog.packs()) {
    std::error_code ec;
    if (pack.sealed || fs::exists(archive_.packs_->packPath(pack.id), ec) || ec) continue;
    catalog.db().run("UPDATE pack SET sealed_at = ? WHERE id = ?", {Date::now(), pack.id});
  }
}

}  // namespace vb

// Smart folders: saved filters whose counts are cached against the catalog's content
// fingerprint, and whose every save is journalled with the whole definition.
#include <algorithm>
#include <chrono>
#include <map>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Search/ArchiveOrganisation.h"
#include "ArchiveStore/Search/FilterCompiler.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/Log.h"
#include "Foundation/Unicode.h"

namespace vb {

using JournalRecord = MailArchive::JournalRecord;

namespace {
// Used both by saveSmartFolder when it writes a definition and by restoreSmartFolders when it
// reads one back. Changing it for one side alone would misread the dates of definitions already in
// the journal.
constexpr JSONDateForm definitionDates = JSONDateForm::secondsSince1970;
}  // namespace

SmartFolderError SmartFolderError::nameRequired() {
  return SmartFolderError(Kind::nameRequired, LocalizedMessage("A smart folder needs a name."));
}

SmartFolderError SmartFolderError::noUsableRules() {
  return SmartFolderError(Kind::noUsableRules,
                          LocalizedMessage("This smart folder has no complete rules yet, so it would match nothing."));
}

// A catalog handed over in reading_ takes precedence over the archive's own, so the counts and
// listings that go through here all read from the same place.
const Catalog& ArchiveOrganisation::readCatalog() const { return reading_ ? *reading_ : archive_.catalog(); }

std::vector<SmartFolder> ArchiveOrganisation::smartFolders() const { return readCatalog().smartFolders(); }

// Validates and encodes a copy, then stores and journals it in one change. The caller's folder
// stays as it was; the returned copy carries the trimmed name and the new updatedAt.
SmartFolder ArchiveOrganisation::saveSmartFolder(const SmartFolder& folder) {
  if (archive_.isReadOnly()) throw ArchiveError::readOnly();
  SmartFolder saved = folder;
  saved.name = unicode::trimmed(folder.name);
  if (saved.name.empty()) throw SmartFolderError::nameRequired();
  // Pruning serves only as a test here. The filter is stored unpruned, so half-finished rules
  // survive beside the complete ones.
  if (!saved.filter.pruned()) throw SmartFolderError::noUsableRules();
  // Set before the encoding, so that the journalled definition and the stored row carry the same
  // time.
  saved.updatedAt = Date::now();
  // Encoded first: a folder that cannot be journalled is not stored either.
  const std::string definition = saved.toJSON(definitionDates);
  archive_.changeOrganisation([&](Catalog& catalog) {
    catalog.saveSmartFolder(saved);
    try {
      // A cached count is looked up by folder id and content fingerprint, without the filter.
      // Editing the rules alone could therefore leave the old rules' count answering for the new
      // ones.
      catalog.invalidateSmartFolderCount(saved.id);
    } catch (const SQLiteError& e) {
      // Only the cached count is at stake, so the save and its journal entry still go through.
      log::warning("organisation", std::string("a stale smart-folder count stays stored: ") + e.what());
    }
    return std::vector<JournalRecord>{{AuditAction::smartFolderSaved,
                                       saved.id,
                                       {{"name", saved.name},
                                        {"rules", std::to_string(saved.filter.ruleCount())},
                                        {"definition", definition},
                                        {"summary", saved.filter.described()}}}};
  });
  return saved;
}

void ArchiveOrganisation::deleteSmartFolder(const std::string& id) {
  if (archive_.isReadOnly()) throw ArchiveError::readOnly();
  // Stands in the journal when no stored folder has this id. The deletion is carried out and
  // journalled all the same, under the id, which is what restoreSmartFolders erases by.
  std::string name = "(unknown)";
  for (const SmartFolder& folder : smartFolders())
    if (folder.id == id) {
      name = folder.name;
      break;
    }
  archive_.changeOrganisation([&](Catalog& catalog) {
    catalog.deleteSmartFolder(id);
    return std::vector<JournalRecord>{{AuditAction::smartFolderDeleted, id, {{"name", name}}}};
  });
}

// Counts the unerased messages the filter selects, stopping at cap. A filter with no complete
// rule, or one that compiles to no condition, yields an exact zero without a query.
SmartFolderCount ArchiveOrganisation::smartFolderCount(const FilterNode& filter, std::int64_t cap) const {
  const auto start = std::chrono::steady_clock::now();
  const Date startedAt = Date::now();
  const Catalog& catalog = readCatalog();
  SmartFolderCount result{0, true, startedAt, 0, false};
  std::optional<FilterNode> pruned = filter.pruned();
  if (!pruned) return result;
  // Filled by the compiler in the order of the condition's placeholders, so the two must be passed
  // on together.
  SQLParameters params;
  std::optional<std::string> condition =
      FilterCompiler::emit(*pruned, params, catalog.supportsFTS(), catalog.supportsHeaderIndex(), startedAt,
                           catalog.supportsFieldIndex());
  if (!condition) return result;
  // SQLite takes a negative LIMIT as no limit at all, so a negative cap becomes 0 instead of a
  // full count.
  const std::int64_t limit = std::max<std::int64_t>(cap, 0);
  // The LIMIT sits in the inner query so that the scan stops there. On the outer one it would do
  // nothing, since COUNT returns a single row.
  result.count = catalog
                     .selectValue("SELECT COUNT(*) AS n FROM (\n    SELECT m.id FROM message m WHERE m.erased = 0 AND " +
                                 *condition + " LIMIT " + std::to_string(limit) + "\n)",
                             params)
                     .intValue()
                     .value_or(0);
  result.computedAt = Date::now();
  result.elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Reaching the limit leaves open whether more would follow. With a cap of 1000, 999 matches are
  // exact, while 1000 are reported as inexact even if there are no more.
  result.isExact = result.count < limit;
  return result;
}

namespace {

// A count is only a cache: one that cannot be stored now (read-only, or the writer busy
// with an import) is simply taken again next time.
void store(MailArchive& archive, const std::string& folderID, const std::string& fingerprint,
           const SmartFolderCount& count) {
  if (archive.isReadOnly()) return;
  try {
    archive.changeOrganisation(
        [&](Catalog& catalog) {
          catalog.storeSmartFolderCount(folderID, fingerprint, count);
          // No records: a refreshed cache is not a change worth a journal entry.
          return std::vector<JournalRecord>{};
        },
        MailArchive::WhenBusy::skip);
  } catch (const std::exception& e) {
    log::warning("organisation", std::string("a smart-folder count was not stored: ") + e.what());
  }
}

}  // namespace

// Tries the count stored for the present content, then, with allowStale, the last one stored, and
// only then counts afresh. With refresh set both lookups are skipped, whatever allowStale says.
SmartFolderCount ArchiveOrganisation::smartFolderCount(const SmartFolder& folder, bool allowStale, bool refresh) {
  const Catalog& catalog = readCatalog();
  // Read before counting. If content changes in between, the count is filed under the older
  // fingerprint and taken again later; read afterwards, an outdated count could pass as current.
  const std::string fingerprint = catalog.contentFingerprint();
  if (!refresh) {
    if (std::optional<SmartFolderCount> cached = catalog.cachedSmartFolderCount(folder.id, fingerprint)) return *cached;
    if (allowStale)
      if (std::optional<SmartFolderCount> last = catalog.lastSmartFolderCount(folder.id, fingerprint)) return *last;
  }
  SmartFolderCount count = smartFolderCount(folder.filter);
  store(archive_, folder.id, fingerprint, count);
  return count;
}

// Recounts only folders without a count for the present fingerprint and returns just those, by id.
// A folder missing from the result already had a current count.
std::map<std::string, SmartFolderCount> ArchiveOrganisation::refreshStaleSmartFolderCounts(
    const std::vector<SmartFolder>& folders) {
  const Catalog& catalog = readCatalog();
  const std::string fingerprint = catalog.contentFingerprint();
  std::map<std::string, SmartFolderCount> counted;
  for (const SmartFolder& folder : folders) {
    if (catalog.cachedSmartFolderCount(folder.id, fingerprint)) continue;
    SmartFolderCount count = smartFolderCount(folder.filter);
    store(archive_, folder.id, fingerprint, count);
    counted[folder.id] = count;
  }
  return counted;
}

std::string ArchiveOrganisation::contentFingerprint() const { return readCatalog().contentFingerprint(); }

std::vector<CatalogMailboxes::MailboxCount> ArchiveOrganisation::mailboxBreakdown(const FilterNode& filter,
                                                                                std::int64_t limit) const {
  const Catalog& catalog = readCatalog();
  std::optional<FilterNode> pruned = filter.pruned();
  if (!pruned) return {};
  SQLParameters params;
  std::optional<SQLFragment> condition =
      FilterCompiler::emitFragment(*pruned, params, catalog.supportsFTS(), catalog.supportsHeaderIndex(), Date::now(),
                                   catalog.supportsFieldIndex());
  if (!condition) return {};
  // The parameters are moved only now, after emitFragment has filled them.
  return catalog.mailboxBreakdown(condition->condition(std::move(params)), limit);
}

// Replays the journal from its entries into the last definition of each folder not deleted since,
// then writes those to the given catalog. The callback returns true on every path, so one odd
// entry does not end the walk.
std::int64_t ArchiveOrganisation::restoreSmartFolders(Catalog& into) const {
  std::map<std::string, SmartFolder> folders;
  std::vector<std::string> order;  // ids in the order of their first save
  archive_.journal().forEachEntry([&](const AuditEntry& entry) {
    if (!entry.subject) return true;
    if (entry.action == AuditAction::smartFolderDeleted) {
      // The id stays in the order list. After saves of A and B, a deletion of A and a new save of
      // A, the folders are still written as A, B.
      folders.erase(*entry.subject);
    } else if (entry.action == AuditAction::smartFolderSaved) {
      auto definition = entry.details.find("definition");
      // Without a definition there is nothing to rebuild from, so an earlier save of the folder
      // stands.
      if (definition == entry.details.end()) return true;
      try {
        SmartFolder folder = SmartFolder::fromJSON(definition->second, definitionDates);
        folder.id = *entry.subject;  // the entry's subject names the row, whatever the definition says
        // Reached only once the definition has been decoded, so an unreadable save does not claim
        // a place in the order.
        if (std::find(order.begin(), order.end(), *entry.subject) == order.end()) order.push_back(*entry.subject);
        folders.insert_or_assign(*entry.subject, std::move(folder));
      } catch (const DecodingError&) {
        // A definition that cannot be read is passed over; the others are restored.
      }
    }
    return true;
  });
  std::int64_t written = 0;
  for (const std::string& id : order)
    if (auto it = folders.find(id); it != folders.end()) {
      into.saveSmartFolder(it->second);
      ++written;
    }
  return written;
}

}  // namespace vb

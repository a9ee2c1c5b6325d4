#pragma once
// The catalog's organisation of messages: tags, notes, smart folders and legal holds.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ArchiveStore/Catalog/CatalogConnection.h"
#include "ArchiveStore/Catalog/CatalogRows.h"
#include "ArchiveStore/Catalog/SmartFolder.h"
#include "ArchiveStore/Search/TagRule.h"
#include "Compliance/LegalHold.h"
#include "Foundation/Date.h"

namespace vb {

class CatalogOrganisation : public virtual CatalogConnection {
 public:
  // A name that differs from an existing tag's only in letter case updates that tag's colour.
  std::int64_t upsertTag(const std::string& name, const std::string& colour, Date at);
  // A link that exists keeps its first time and actor.
  void applyTag(std::int64_t tagID, std::int64_t messageID, const std::string& by, Date at);
  void removeTag(std::int64_t tagID, std::int64_t messageID);
  void deleteTag(std::int64_t tagID);
  void renameTag(std::int64_t tagID, const std::string& name, const std::string& colour);
  // Every tag with its number of unerased messages, by name ignoring case.
  std::vector<ArchiveTag> tags() const;
  std::vector<ArchiveTag> tags(std::int64_t messageID) const;
  // Messages without tags have no entry.
  std::unordered_map<std::int64_t, std::vector<ArchiveTag>> tags(const std::vector<std::int64_t>& messageIDs) const;

  std::int64_t addNote(std::int64_t messageID, const std::string& body, const std::string& author, Date at);
  void updateNote(std::int64_t id, const std::string& body, Date at);
  void deleteNote(std::int64_t id);
  // Oldest first.
  std::vector<MessageNote> notes(std::int64_t messageID) const;

  void saveSmartFolder(const SmartFolder& folder);
  void deleteSmartFolder(const std::string& id);
  // By position, then name ignoring case; rows that cannot be read are left out.
  std::vector<SmartFolder> smartFolders() const;
  // Only a count stored for exactly this fingerprint.
  std::optional<SmartFolderCount> cachedSmartFolderCount(const std::string& id, const std::string& fingerprint) const;
  // The stored count whatever its fingerprint, stale unless the fingerprint matches.
  std::optional<SmartFolderCount> lastSmartFolderCount(const std::string& id, const std::string& fingerprint) const;
  void storeSmartFolderCount(const std::string& id, const std::string& fingerprint, const SmartFolderCount& count);
  void invalidateSmartFolderCount(const std::string& id);

  // Releasing a hold is saving it again with releasedAt set.
  void saveHold(const LegalHold& hold);
  // Oldest first; rows whose payload cannot be read are left out (see storedHolds).
  std::vector<LegalHold> holds(bool activeOnly) const;
  // Every stored hold as id and payload, readable or not, oldest first: what HoldSet::read
  // needs to treat an unreadable hold as covering everything.
  std::vector<HoldSet::StoredHold> storedHolds() const;
  void applyHold(const std::string& holdID, const std::vector<std::int64_t>& messageIDs);
  // Every hold linked to the message, active or released.
  std::vector<std::string> holdIDs(std::int64_t messageID) const;
  void clearHold(const std::string& holdID);
  // Linked to at least one active hold.
  bool isOnHold(std::int64_t messageID) const;
  std::int64_t heldMessageCount() const;

  // Tag rules (CatalogTagRules.cpp).
  // Inserts the rule's row or, for an id that has one, replaces all but its created_at.
  void saveTagRule(const TagRule& rule);
  // Writes the rule's row whole, created_at included: a catalog being rebuilt.
  void replaceTagRule(const TagRule& rule);
  void deleteTagRule(const std::string& id);
  // By position, then name ignoring case; rows whose payload cannot be read are left out.
  // Throws the query's SQLiteError.
  std::vector<TagRule> tagRules() const;

 protected:
  CatalogOrganisation() = default;
};

}  // namespace vb

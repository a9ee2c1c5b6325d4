#pragma once
// How the messages of one open archive are organised: smart folders (saved filters with
// counts cached against the catalog's content fingerprint), tags put on messages by hand,
// by merges or by tag rules, and the tag rules themselves. Every change is journalled with
// enough detail to be replayed into a catalog rebuilt from the packs; the restore
// operations do that replay. Changes go through MailArchive::changeOrganisation, so they
// keep the archive's read-only check, writer lock and journal.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ArchiveStore/Catalog/CatalogMailboxes.h"
#include "ArchiveStore/Catalog/CatalogRows.h"
#include "ArchiveStore/Catalog/SmartFolder.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Search/TagRule.h"
#include "Foundation/LocalizedMessage.h"

namespace vb {

class Catalog;

class SmartFolderError : public TranslatableError {
 public:
  enum class Kind { nameRequired, noUsableRules };
  // "A smart folder needs a name."
  static SmartFolderError nameRequired();
  // "This smart folder has no complete rules yet, so it would match nothing."
  static SmartFolderError noUsableRules();
  Kind kind() const { return kind_; }
  friend bool operator==(const SmartFolderError& a, const SmartFolderError& b) { return a.kind_ == b.kind_; }

 private:
  SmartFolderError(Kind kind, LocalizedMessage message) : TranslatableError(std::move(message)), kind_(kind) {}
  Kind kind_;
};

class TagError : public TranslatableError {
 public:
  enum class Kind { nameRequired };
  // "A tag needs a name."
  static TagError nameRequired();
  Kind kind() const { return kind_; }
  friend bool operator==(const TagError& a, const TagError& b) { return a.kind_ == b.kind_; }

 private:
  TagError(Kind kind, LocalizedMessage message) : TranslatableError(std::move(message)), kind_(kind) {}
  Kind kind_;
};

// Which index a tag rule's full-text condition asks about the message: the archive's, or
// the one-message index of the message being stored (CatalogMessages::indexAlone).
enum class TagRuleTarget { storedMessage, newMessageIndexedAlone };

class ArchiveOrganisation {
 public:
  // The count at which counting stops; a count that reaches it is not exact.
  static constexpr std::int64_t countCap = 50000;

  explicit ArchiveOrganisation(MailArchive& archive) : archive_(archive) {}
  // Counts and lists smart folders from `reading` (a window's own connection, which never
  // waits for the writer and sees only committed rows) instead of the archive's
  // connection; the cached counts are still stored through the archive. `reading` must
  // outlive this.
  ArchiveOrganisation(MailArchive& archive, const Catalog& reading) : archive_(archive), reading_(&reading) {}

  // ---- Smart folders (ArchiveOrganisationSmartFolders.cpp)

  // By position, then name; unreadable rows left out. Throws the catalog's error.
  std::vector<SmartFolder> smartFolders() const;
  // Stores the folder with its name trimmed and updatedAt now, drops its cached count and
  // journals "smartfolder.saved" with the whole definition; the folder as saved. Throws
  // ArchiveError::readOnly, SmartFolderError (blank name, no complete rule), the catalog's
  // and the journal's errors.
  SmartFolder saveSmartFolder(const SmartFolder& folder);
  // Journals "smartfolder.deleted" (name "(unknown)" for an id no folder has). Throws
  // ArchiveError::readOnly, the catalog's and the journal's errors.
  void deleteSmartFolder(const std::string& id);
  // The unerased messages the filter matches, counted up to `cap`. A filter without a usable
  // rule counts 0 without reading the catalog. Throws SearchError for a filter beyond
  // SearchLimits and the catalog's error.
  SmartFolderCount smartFolderCount(const FilterNode& filter, std::int64_t cap = countCap) const;
  // The cached count for the current fingerprint; else, with allowStale, the last one
  // stored (marked stale); else a new count, stored unless the archive is read-only (a
  // count that cannot be stored is only taken again next time). refresh always counts.
  SmartFolderCount smartFolderCount(const SmartFolder& folder, bool allowStale, bool refresh);
  // Counts the folders whose cached count is missing or stale; those counts by folder id.
  std::map<std::string, SmartFolderCount> refreshStaleSmartFolderCounts(const std::vector<SmartFolder>& folders);
  std::string contentFingerprint() const;
  // The unerased messages the filter matches, counted per path of their current mailboxes
  // (one row for a path that several accounts share), most first, at most `limit` rows (a
  // negative limit: all). Empty for a filter without a usable rule. Throws like
  // smartFolderCount.
  std::vector<CatalogMailboxes::MailboxCount> mailboxBreakdown(const FilterNode& filter, std::int64_t limit) const;
  // Replays the journal's smart-folder entries into a rebuilt catalog; the number written.
  std::int64_t restoreSmartFolders(Catalog& into) const;

  // ---- Tags (ArchiveOrganisationTags.cpp)

  // Creates the tag (or gives an existing one of that name in any letter case the colour),
  // links every message that exists and journals "tag.applied" once per message. The tag as
  // applied: the trimmed name as given, messageCount the number of ids given. Each message
  // is linked and journalled as one unit. Throws ArchiveError::readOnly and
  // TagError::nameRequired before anything is written; the catalog's and the journal's
  // errors stop at the message that failed, the messages before it staying tagged.
  ArchiveTag applyTag(const std::string& name, const std::string& colour, const std::vector<std::int64_t>& messageIDs,
                      const std::string& by);
  // Unlinks and journals "tag.removed" per existing message. Throws like applyTag.
  void removeTag(const ArchiveTag& tag, const std::vector<std::int64_t>& messageIDs, const std::string& by);
  // Deletes the tag and its links; journals "tag.deleted" with the number of links it had.
  void deleteTag(const ArchiveTag& tag, const std::string& by);
  // A new name or colour; journalled as "policy.changed". Throws ArchiveError::readOnly,
  // TagError::nameRequired and the catalog's uniqueness error for a name another tag has.
  void renameTag(const ArchiveTag& tag, const std::string& name, const std::string& colour);
  std::vector<ArchiveTag> tags() const;
  std::vector<ArchiveTag> tags(std::int64_t messageID) const;
  // The unsaved smart folder "tag:<id>" that lists the tag's messages.
  static SmartFolder smartFolder(const ArchiveTag& tag);
  // Replays the journal's tag entries into a rebuilt catalog; the number of links written.
  std::int64_t restoreTags(Catalog& into) const;

  // The change applyTag makes, for callers that already hold the archive's writer lock.
  MailArchive::OrganisationChange tagApplication(const std::string& name, const std::string& colour,
                                                 const std::vector<std::int64_t>& messageIDs, const std::string& by,
                                                 ArchiveTag& applied) const;

  // ---- Tag rules (ArchiveOrganisationTagRules.cpp)

  // The rules ingest applies, disabled ones included, read once and kept until a rule
  // changes. A read that fails gives no rules, kept until a rule is saved or deleted.
  std::vector<TagRule> activeTagRules() const;
  // Throws the catalog's error.
  std::vector<TagRule> tagRules() const;
  // Stores the rule with updatedAt now and journals "policy.changed" with its definition.
  // Throws ArchiveError::readOnly, the catalog's and the journal's errors.
  void saveTagRule(const TagRule& rule, const std::string& by);
  void deleteTagRule(const TagRule& rule, const std::string& by);
  // Tags the message with the tag of every enabled rule whose filter matches it; those tags
  // in rule order. Each rule's tag is applied and journalled on its own: a rule that fails
  // stops the run with its error (a blank tag: TagError::nameRequired), and the tags of the
  // rules before it stay.
  std::vector<std::string> applyTagRules(std::int64_t messageID, const std::vector<TagRule>& rules,
                                         const std::string& by);
  // Tags every unerased message the rule's filter matches (enabled or not), one after the
  // other, and journals the run; the number of messages tagged. A failure stops the run
  // with its error: the messages before it stay tagged, the run is not journalled.
  // progress: (done, total).
  std::int64_t applyTagRuleToExisting(const TagRule& rule, const std::string& by,
                                      const std::function<void(std::int64_t, std::int64_t)>& progress = {});
  // Replays the journal's tag-rule entries into a rebuilt catalog; the number of rules.
  std::int64_t restoreTagRules(Catalog& into) const;

  // ---- A rebuilt catalog

  // Smart folders, tags and tag rules replayed from the journal into it, with the numbers
  // of folders, tag links and rules written; the rules read for ingest are dropped.
  void restore(Catalog& into, std::int64_t& smartFolders, std::int64_t& tagLinks, std::int64_t& tagRules) const;

  // What applyTagRules does, each rule's change handed to `apply` (which runs it as one
  // unit), for callers that already hold the writer lock. A message being stored may be
  // tested against its own words, once CatalogMessages::indexAlone holds them.
  std::vector<std::string> applyTagRulesThrough(
      std::int64_t messageID, const std::vector<TagRule>& rules, const std::string& by, TagRuleTarget target,
      const std::function<void(const MailArchive::OrganisationChange&)>& apply) const;

 private:
  // applyTag, reporting (done, total) as the messages are tagged.
  ArchiveTag tagEach(const std::string& name, const std::string& colour, const std::vector<std::int64_t>& messageIDs,
                     const std::string& by, const std::function<void(std::int64_t, std::int64_t)>& progress);
  // The connection the smart-folder reads go through.
  const Catalog& readCatalog() const;

  MailArchive& archive_;
  const Catalog* reading_ = nullptr;
};

}  // namespace vb

// Tags on messages. Every application and removal is journalled per message under the
// message's digest, which is all a rebuilt catalog needs to put each tag back.
#include <algorithm>
#include <map>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Search/ArchiveOrganisation.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/Unicode.h"

namespace vb {

using JournalRecord = MailArchive::JournalRecord;

TagError TagError::nameRequired() { return TagError(Kind::nameRequired, LocalizedMessage("A tag needs a name.")); }

MailArchive::OrganisationChange ArchiveOrganisation::tagApplication(const std::string& name, const std::string& colour,
                                                                    const std::vector<std::int64_t>& messageIDs,
                                                                    const std::string& by, ArchiveTag& applied) const {
  std::string trimmedName = unicode::trimmed(name);
  if (trimmedName.empty()) throw TagError::nameRequired();
  return [trimmedName, colour, messageIDs, by, &applied](Catalog& catalog) {
    const Date now = Date::now();
    const std::int64_t tagID = catalog.upsertTag(trimmedName, colour, now);
    std::vector<JournalRecord> records;
    for (std::int64_t id : messageIDs) {
      const std::optional<MessageRow> message = catalog.message(id);
      if (!message) continue;
      catalog.applyTag(tagID, id, by, now);
      records.push_back({AuditAction::tagApplied,
                         message->sha256,
                         {{"tag", trimmedName}, {"colour", colour}, {"by", by}, {"message_id", std::to_string(id)}}});
    }
    applied = ArchiveTag{tagID, trimmedName, colour, now, static_cast<std::int64_t>(messageIDs.size())};
    return records;
  };
}

ArchiveTag ArchiveOrganisation::applyTag(const std::string& name, const std::string& colour,
                                         const std::vector<std::int64_t>& messageIDs, const std::string& by) {
  return tagEach(name, colour, messageIDs, by, {});
}

namespace {

// How many messages one unit of a tag change covers while nothing fails.
constexpr std::size_t tagBatchSize = 256;

// Runs `unitFor` over the messages in batches, each one unit. A batch that fails is run
// again message by message, so the messages before the failing one keep their change and
// the failure is thrown at that message; a selection of thousands still costs a few commits.
void inBatchesKeepingEarlier(MailArchive& archive, const std::vector<std::int64_t>& messageIDs,
                             const std::function<MailArchive::OrganisationChange(std::vector<std::int64_t>)>& unitFor,
                             const std::function<void(std::int64_t, std::int64_t)>& progress) {
  const auto total = static_cast<std::int64_t>(messageIDs.size());
  for (std::size_t start = 0; start < messageIDs.size(); start += tagBatchSize) {
    const std::vector<std::int64_t> batch(
        messageIDs.begin() + static_cast<std::ptrdiff_t>(start),
        messageIDs.begin() + static_cast<std::ptrdiff_t>(std::min(messageIDs.size(), start + tagBatchSize)));
    try {
      archive.changeOrganisation(unitFor(batch));
    } catch (...) {
      if (batch.size() == 1) throw;
      for (std::int64_t id : batch) archive.changeOrganisation(unitFor({id}));
    }
    if (progress) progress(static_cast<std::int64_t>(start + batch.size()), total);
  }
}

}  // namespace

ArchiveTag ArchiveOrganisation::tagEach(const std::string& name, const std::string& colour,
                                        const std::vector<std::int64_t>& messageIDs, const std::string& by,
                                        const std::function<void(std::int64_t, std::int64_t)>& progress) {
  if (archive_.isReadOnly()) throw ArchiveError::readOnly();
  // The tag first, so that it exists (or has its new colour) even when no message does.
  ArchiveTag applied;
  archive_.changeOrganisation(tagApplication(name, colour, {}, by, applied));
  ArchiveTag linked;
  inBatchesKeepingEarlier(
      archive_, messageIDs, [&](std::vector<std::int64_t> ids) { return tagApplication(name, colour, ids, by, linked); },
      progress);
  applied.messageCount = static_cast<std::int64_t>(messageIDs.size());
  return applied;
}

void ArchiveOrganisation::removeTag(const ArchiveTag& tag, const std::vector<std::int64_t>& messageIDs,
                                    const std::string& by) {
  if (archive_.isReadOnly()) throw ArchiveError::readOnly();
  inBatchesKeepingEarlier(
      archive_, messageIDs,
      [&](std::vector<std::int64_t> ids) -> MailArchive::OrganisationChange {
        return [&tag, &by, ids](Catalog& catalog) {
          std::vector<JournalRecord> records;
          for (std::int64_t id : ids) {
            const std::optional<MessageRow> message = catalog.message(id);
            if (!message) continue;
            catalog.removeTag(tag.id, id);
            records.push_back({AuditAction::tagRemoved,
                               message->sha256,
                               {{"tag", tag.name}, {"by", by}, {"message_id", std::to_string(id)}}});
          }
          return records;
        };
      },
      {});
}

void ArchiveOrganisation::deleteTag(const ArchiveTag& tag, const std::string& by) {
  archive_.changeOrganisation([&](Catalog& catalog) {
    std::int64_t links = 0;
    try {
      links = catalog.db().scalar("SELECT COUNT(*) FROM message_tag WHERE tag_id = ?", {tag.id}).intValue().value_or(0);
    } catch (const SQLiteError&) {
      // Only the figure in the journal is missing; the deletion goes on.
    }
    catalog.deleteTag(tag.id);
    return std::vector<JournalRecord>{
        {AuditAction::tagDeleted, tag.name, {{"by", by}, {"messages", std::to_string(links)}}}};
  });
}

void ArchiveOrganisation::renameTag(const ArchiveTag& tag, const std::string& name, const std::string& colour) {
  if (archive_.isReadOnly()) throw ArchiveError::readOnly();
  const std::string trimmedName = unicode::trimmed(name);
  if (trimmedName.empty()) throw TagError::nameRequired();
  archive_.changeOrganisation([&](Catalog& catalog) {
    catalog.renameTag(tag.id, trimmedName, colour);
    return std::vector<JournalRecord>{
        {AuditAction::policyChanged,
         std::string("tag"),
         {{"action", "renamed"}, {"from", tag.name}, {"to", trimmedName}, {"colour", colour}}}};
  });
}

std::vector<ArchiveTag> ArchiveOrganisation::tags() const { return archive_.catalog().tags(); }

std::vector<ArchiveTag> ArchiveOrganisation::tags(std::int64_t messageID) const {
  return archive_.catalog().tags(messageID);
}

SmartFolder ArchiveOrganisation::smartFolder(const ArchiveTag& tag) {
  SmartFolder folder;
  folder.id = "tag:" + std::to_string(tag.id);
  folder.name = tag.name;
  folder.icon = "tag";
  folder.filter = FilterCondition{UUID::random(), FilterField::tag, FilterOperator::isEqual, tag.name};
  folder.sort = SearchQuery::Sort::dateDescending;
  folder.position = 0;
  folder.createdAt = folder.updatedAt = Date::now();
  return folder;
}

namespace {

// Tag names as the catalog tells them apart: ASCII letters in either case are one name.
std::string nameKey(const std::string& name) { return unicode::asciiLowercased(name); }

}  // namespace

// The journal is replayed into, per message digest, the tags it ends up with and, per tag,
// its last colour. Names are compared as the catalog compares them, so an entry written
// under one letter case of a name acts on the tag however it was first spelled.
std::int64_t ArchiveOrganisation::restoreTags(Catalog& into) const {
  std::map<std::string, std::map<std::string, std::string>> tagsByDigest;  // digest -> key -> name
  std::map<std::string, std::string> colours;                               // key -> colour
  archive_.journal().forEachEntry([&](const AuditEntry& entry) {
    const auto detail = [&](const char* key) -> const std::string* {
      auto it = entry.details.find(key);
      return it == entry.details.end() ? nullptr : &it->second;
    };
    switch (entry.action) {
      case AuditAction::tagApplied:
        if (const std::string* tag = detail("tag"); tag && entry.subject) {
          tagsByDigest[*entry.subject][nameKey(*tag)] = *tag;
          if (const std::string* colour = detail("colour")) colours[nameKey(*tag)] = *colour;
        }
        break;
      case AuditAction::tagRemoved:
        if (const std::string* tag = detail("tag"); tag && entry.subject)
          if (auto it = tagsByDigest.find(*entry.subject); it != tagsByDigest.end()) it->second.erase(nameKey(*tag));
        break;
      case AuditAction::tagDeleted:
        if (entry.subject)
          for (auto& [digest, names] : tagsByDigest) names.erase(nameKey(*entry.subject));
        break;
      case AuditAction::policyChanged: {
        const std::string* action = detail("action");
        const std::string* from = detail("from");
        const std::string* to = detail("to");
        if (entry.subject != "tag" || !action || *action != "renamed" || !from || !to) break;
        const std::string oldKey = nameKey(*from), newKey = nameKey(*to);
        for (auto& [digest, names] : tagsByDigest)
          if (names.erase(oldKey)) names[newKey] = *to;
        std::string colour = "grey";
        if (const std::string* given = detail("colour"))
          colour = *given;
        else if (auto it = colours.find(oldKey); it != colours.end())
          colour = it->second;
        if (oldKey != newKey) colours.erase(oldKey);
        colours[newKey] = colour;
        break;
      }
      default: break;
    }
    return true;
  });

  std::int64_t links = 0;
  const Date now = Date::now();
  for (const auto& [digest, names] : tagsByDigest) {
    if (names.empty()) continue;
    const std::optional<std::int64_t> messageID =
        into.db().scalar("SELECT id FROM message WHERE sha256 = ?", {digest}).intValue();
    if (!messageID) continue;
    for (const auto& [key, name] : names) {
      auto colour = colours.find(key);
      const std::int64_t tagID = into.upsertTag(name, colour == colours.end() ? "grey" : colour->second, now);
      into.applyTag(tagID, *messageID, "restored", now);
      ++links;
    }
  }
  return links;
}

}  // namespace vb

// Tags and their links, notes on messages, saved smart folders with their cached counts,
// and legal holds with their links to messages.
#include <algorithm>

#include "ArchiveStore/Catalog/CatalogOrganisation.h"
#include "ArchiveStore/Catalog/SQLCondition.h"
#include "Compliance/LegalHoldText.h"
#include "Foundation/Log.h"

namespace vb {

namespace {

constexpr std::size_t idsPerStatement = 400;

// Smart-folder and hold payloads count dates in seconds since 1970.
constexpr JSONDateForm payloadDates = JSONDateForm::secondsSince1970;

ArchiveTag tagFrom(const Row& row, bool withUses) {
  ArchiveTag tag;
  tag.id = row.integer("id").value_or(0);
  tag.name = row.string("name").value_or("");
  tag.colour = row.string("colour").value_or("grey");
  tag.createdAt = row.date("created_at").value_or(Date::now());
  tag.messageCount = withUses ? row.integer("uses").value_or(0) : 0;
  return tag;
}

MessageNote noteFrom(const Row& row) {
  MessageNote note;
  note.id = row.integer("id").value_or(0);
  note.messageID = row.integer("message_id").value_or(0);
  note.body = row.string("body").value_or("");
  note.author = row.string("author").value_or("");
  Date now = Date::now();
  note.createdAt = row.date("created_at").value_or(now);
  note.updatedAt = row.date("updated_at").value_or(now);
  return note;
}

SmartFolderCount countFrom(const Row& row) {
  SmartFolderCount count;
  count.count = row.integer("count").value_or(0);
  count.isExact = row.boolean("is_exact");
  count.computedAt = row.date("computed_at").value_or(Date::now());
  count.elapsed = row.real("elapsed").value_or(0);
  return count;
}

}  // namespace

// Tags

std::int64_t CatalogOrganisation::upsertTag(const std::string& name, const std::string& colour, Date at) {
  db_->run(
      "    INSERT INTO tag(name, colour, created_at) VALUES(?, ?, ?)\n"
      "    ON CONFLICT(name) DO UPDATE SET colour = excluded.colour",
      {name, colour, at});
  return db_->scalar("SELECT id FROM tag WHERE name = ? COLLATE NOCASE", {name}).intValue().value_or(0);
}

void CatalogOrganisation::applyTag(std::int64_t tagID, std::int64_t messageID, const std::string& by, Date at) {
  db_->run(
      "    INSERT OR IGNORE INTO message_tag(message_id, tag_id, added_at, added_by)\n"
      "    VALUES(?, ?, ?, ?)",
      {messageID, tagID, at, by});
}

void CatalogOrganisation::removeTag(std::int64_t tagID, std::int64_t messageID) {
  db_->run("DELETE FROM message_tag WHERE message_id = ? AND tag_id = ?", {messageID, tagID});
}

void CatalogOrganisation::deleteTag(std::int64_t tagID) {
  db_->run("DELETE FROM message_tag WHERE tag_id = ?", {tagID});
  db_->run("DELETE FROM tag WHERE id = ?", {tagID});
}

void CatalogOrganisation::renameTag(std::int64_t tagID, const std::string& name, const std::string& colour) {
  db_->run("UPDATE tag SET name = ?, colour = ? WHERE id = ?", {name, colour, tagID});
}

std::vector<ArchiveTag> CatalogOrganisation::tags() const {
  std::vector<ArchiveTag> result;
  for (const Row& row : db_->query(
           "    SELECT t.id AS id, t.name AS name, t.colour AS colour, t.created_at AS created_at,\n"
           "           (SELECT COUNT(*) FROM message_tag mt\n"
           "            JOIN message m ON m.id = mt.message_id\n"
           "            WHERE mt.tag_id = t.id AND m.erased = 0) AS uses\n"
           "    FROM tag t ORDER BY t.name COLLATE NOCASE"))
    result.push_back(tagFrom(row, true));
  return result;
}

std::vector<ArchiveTag> CatalogOrganisation::tags(std::int64_t messageID) const {
  std::vector<ArchiveTag> result;
  for (const Row& row : db_->query(
           "    SELECT t.id AS id, t.name AS name, t.colour AS colour, t.created_at AS created_at\n"
           "    FROM message_tag mt JOIN tag t ON t.id = mt.tag_id\n"
           "    WHERE mt.message_id = ? ORDER BY t.name COLLATE NOCASE",
           {messageID}))
    result.push_back(tagFrom(row, false));
  return result;
}

std::unordered_map<std::int64_t, std::vector<ArchiveTag>> CatalogOrganisation::tags(const std::vector<std::int64_t>& messageIDs) const {
  std::unordered_map<std::int64_t, std::vector<ArchiveTag>> result;
  for (std::size_t start = 0; start < messageIDs.size(); start += idsPerStatement) {
    std::size_t count = std::min(idsPerStatement, messageIDs.size() - start);
    SQLParameters parameters(messageIDs.begin() + static_cast<std::ptrdiff_t>(start),
                             messageIDs.begin() + static_cast<std::ptrdiff_t>(start + count));
    std::string sql =
        "    SELECT mt.message_id AS mid, t.id AS id, t.name AS name, t.colour AS colour,\n"
        "           t.created_at AS created_at\n"
        "    FROM message_tag mt JOIN tag t ON t.id = mt.tag_id\n"
        "    WHERE mt.message_id IN (" +
        sqlPlaceholders(count) +
        ")\n"
        "    ORDER BY t.name COLLATE NOCASE";
    for (const Row& row : db_->query(sql, parameters)) {
      std::optional<std::int64_t> messageID = row.integer("mid");
      if (!messageID) continue;
      result[*messageID].push_back(tagFrom(row, false));
    }
  }
  return result;
}

// Notes

std::int64_t CatalogOrganisation::addNote(std::int64_t messageID, const std::string& body, const std::string& author, Date at) {
  db_->run(
      "    INSERT INTO message_note(message_id, body, author, created_at, updated_at)\n"
      "    VALUES(?, ?, ?, ?, ?)",
      {messageID, body, author, at, at});
  return db_->lastInsertRowID();
}

void CatalogOrganisation::updateNote(std::int64_t id, const std::string& body, Date at) {
  db_->run("UPDATE message_note SET body = ?, updated_at = ? WHERE id = ?", {body, at, id});
}

void CatalogOrganisation::deleteNote(std::int64_t id) { db_->run("DELETE FROM message_note WHERE id = ?", {id}); }

std::vector<MessageNote> CatalogOrganisation::notes(std::int64_t messageID) const {
  std::vector<MessageNote> result;
  for (const Row& row : db_->query(
           "    SELECT id, message_id, body, author, created_at, updated_at\n"
           "    FROM message_note WHERE message_id = ? ORDER BY created_at",
           {messageID}))
    result.push_back(noteFrom(row));
  return result;
}

// Smart folders

void CatalogOrganisation::saveSmartFolder(const SmartFolder& folder) {
  std::string payload = folder.toJSON(payloadDates);
  db_->run(
      "    INSERT INTO smart_folder(id, name, payload, position, created_at, updated_at)\n"
      "    VALUES(?, ?, ?, ?, ?, ?)\n"
      "    ON CONFLICT(id) DO UPDATE SET name = excluded.name, payload = excluded.payload,\n"
      "                                  position = excluded.position, updated_at = excluded.updated_at",
      {folder.id, folder.name, payload, folder.position, folder.createdAt, folder.updatedAt});
}

void CatalogOrganisation::deleteSmartFolder(const std::string& id) {
  db_->run("DELETE FROM smart_folder WHERE id = ?", {id});
  db_->run("DELETE FROM smart_folder_count WHERE folder_id = ?", {id});
}

std::vector<SmartFolder> CatalogOrganisation::smartFolders() const {
  std::vector<SmartFolder> result;
  for (const Row& row : db_->query("SELECT payload FROM smart_folder ORDER BY position, name COLLATE NOCASE")) {
    std::optional<std::string> payload = row.string("payload");
    if (!payload) continue;
    try {
      result.push_back(SmartFolder::fromJSON(*payload, payloadDates));
    } catch (const DecodingError& error) {
      log::warning("catalog", "A smart folder could not be read and is left out: " + error.debugDescription);
    }
  }
  return result;
}

std::optional<SmartFolderCount> CatalogOrganisation::cachedSmartFolderCount(const std::string& id,
                                                                const std::string& fingerprint) const {
  auto rows = db_->query(
      "    SELECT count, is_exact, computed_at, elapsed FROM smart_folder_count\n"
      "    WHERE folder_id = ? AND fingerprint = ?",
      {id, fingerprint});
  if (rows.empty()) return std::nullopt;
  return countFrom(rows.front());
}

std::optional<SmartFolderCount> CatalogOrganisation::lastSmartFolderCount(const std::string& id, const std::string& fingerprint) const {
  auto rows = db_->query(
      "    SELECT count, is_exact, computed_at, elapsed, fingerprint FROM smart_folder_count\n"
      "    WHERE folder_id = ?",
      {id});
  if (rows.empty()) return std::nullopt;
  SmartFolderCount count = countFrom(rows.front());
  std::optional<std::string> stored = rows.front().string("fingerprint");
  count.isStale = !(rows.front()["fingerprint"].kind() == SQLValue::Kind::text && stored == fingerprint);
  return count;
}

void CatalogOrganisation::storeSmartFolderCount(const std::string& id, const std::string& fingerprint,
                                    const SmartFolderCount& count) {
  db_->run(
      "    INSERT INTO smart_folder_count(folder_id, count, is_exact, fingerprint, computed_at, elapsed)\n"
      "    VALUES(?, ?, ?, ?, ?, ?)\n"
      "    ON CONFLICT(folder_id) DO UPDATE SET count = excluded.count, is_exact = excluded.is_exact,\n"
      "        fingerprint = excluded.fingerprint, computed_at = excluded.computed_at,\n"
      "        elapsed = excluded.elapsed",
      {id, count.count, count.isExact ? 1 : 0, fingerprint, count.computedAt, count.elapsed});
}

void CatalogOrganisation::invalidateSmartFolderCount(const std::string& id) {
  db_->run("DELETE FROM smart_folder_count WHERE folder_id = ?", {id});
}

// Legal holds

void CatalogOrganisation::saveHold(const LegalHold& hold) {
  std::string payload = payloadText(hold, payloadDates);
  db_->run(
      "    INSERT INTO hold(id, payload, created_at, released_at) VALUES(?, ?, ?, ?)\n"
      "    ON CONFLICT(id) DO UPDATE SET payload = excluded.payload, released_at = excluded.released_at",
      {hold.id, payload, hold.createdAt, hold.releasedAt});
}

std::vector<LegalHold> CatalogOrganisation::holds(bool activeOnly) const {
  std::vector<LegalHold> result;
  const char* sql = activeOnly ? "SELECT payload FROM hold WHERE released_at IS NULL ORDER BY created_at"
                               : "SELECT payload FROM hold ORDER BY created_at";
  for (const Row& row : db_->query(sql)) {
    std::optional<std::string> payload = row.string("payload");
    if (!payload) continue;
    try {
      result.push_back(LegalHold::fromPayload(*payload, payloadDates));
    } catch (const DecodingError& error) {
      log::warning("catalog", "A legal hold could not be read and is not listed: " + error.debugDescription);
    }
  }
  return result;
}

std::vector<HoldSet::StoredHold> CatalogOrganisation::storedHolds() const {
  std::vector<HoldSet::StoredHold> result;
  for (const Row& row : db_->query("SELECT id, payload FROM hold ORDER BY created_at"))
    result.push_back(HoldSet::StoredHold{row.string("id").value_or(""), row.string("payload").value_or("")});
  return result;
}

void CatalogOrganisation::applyHold(const std::string& holdID, const std::vector<std::int64_t>& messageIDs) {
  if (messageIDs.empty()) return;
  for (std::int64_t messageID : messageIDs)
    db_->run("INSERT OR IGNORE INTO message_hold(message_id, hold_id) VALUES(?, ?)", {messageID, holdID});
}

std::vector<std::string> CatalogOrganisation::holdIDs(std::int64_t messageID) const {
  std::vector<std::string> result;
  for (const Row& row : db_->query("SELECT hold_id FROM message_hold WHERE message_id = ?", {messageID}))
    if (std::optional<std::string> id = row.string("hold_id")) result.push_back(std::move(*id));
  return result;
}

void CatalogOrganisation::clearHold(const std::string& holdID) {
  db_->run("DELETE FROM message_hold WHERE hold_id = ?", {holdID});
}

bool CatalogOrganisation::isOnHold(std::int64_t messageID) const {
  std::optional<std::int64_t> count = db_->scalar(
                                             "    SELECT COUNT(*) FROM message_hold mh JOIN hold h ON h.id = mh.hold_id\n"
                                             "    WHERE mh.message_id = ? AND h.released_at IS NULL",
                                             {messageID})
                                          .intValue();
  return count.value_or(0) > 0;
}

std::int64_t CatalogOrganisation::heldMessageCount() const {
  // Holds that overlap link most messages many times over (a hundred holds over the whole
  // archive are millions of links): then asking for each message whether one of its links
  // is to an active hold stops at its first link. While the links are fewer than the
  // messages, reading the links is the shorter way. The highest ids stand in for the
  // numbers of rows: one index seek each.
  const std::int64_t links = db_->scalar("SELECT MAX(rowid) FROM message_hold").intValue().value_or(0);
  const std::int64_t messages = db_->scalar("SELECT MAX(id) FROM message").intValue().value_or(0);
  const char* const sql =
      links > messages
          ? "    SELECT COUNT(*) FROM message m WHERE EXISTS (\n"
            "        SELECT 1 FROM message_hold mh JOIN hold h ON h.id = mh.hold_id\n"
            "        WHERE mh.message_id = m.id AND h.released_at IS NULL)"
          : "    SELECT COUNT(DISTINCT mh.message_id) FROM message_hold mh\n"
            "    JOIN hold h ON h.id = mh.hold_id WHERE h.released_at IS NULL";
  return db_->scalar(sql).intValue().value_or(0);
}

}  // namespace vb

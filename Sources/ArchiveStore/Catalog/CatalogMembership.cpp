// Memberships of messages in mailboxes (never deleted when a message leaves a mailbox:
// they are marked removed and become current again when it is seen there again), and the
// per-mailbox list of UIDs a server listed but did not deliver.
#include <algorithm>
#include <map>

#include "ArchiveStore/Catalog/CatalogMailboxes.h"
#include "ArchiveStore/Catalog/SQLCondition.h"

namespace vb {

namespace {

// IN lists bind at most this many values each, well below SQLite's parameter limit.
constexpr std::size_t valuesPerStatement = 500;
// Caps one answer of pendingFetches. UIDs beyond the cap turn up only after lower ones are cleared
// or reach maximumFetchAttempts.
constexpr std::int64_t pendingUIDsPerCall = 500;

// Runs sqlBeforeList + "(?,…)" + sqlAfterList once per chunk of ids, each with the leading
// parameters first.
void runInChunks(SQLiteDatabase& db, const std::string& sqlBeforeList, const std::string& sqlAfterList,
                 const SQLParameters& leading, const std::vector<std::int64_t>& ids) {
  // With 1,200 ids this runs three statements, binding 500, 500 and 200 of them. An empty list
  // runs none, so callers need no check of their own and "IN ()" is never built. Ids are bound
  // last, so sqlAfterList must not hold a placeholder. No transaction is opened here: a failure in
  // a later chunk leaves the earlier ones to the caller's transaction.
  for (std::size_t start = 0; start < ids.size(); start += valuesPerStatement) {
    std::size_t count = std::min(valuesPerStatement, ids.size() - start);
    // A fresh copy for each chunk, so that the ids of the chunk before don't pile up behind the
    // leading values.
    SQLParameters parameters = leading;
    parameters.insert(parameters.end(), ids.begin() + static_cast<std::ptrdiff_t>(start),
                      ids.begin() + static_cast<std::ptrdiff_t>(start + count));
    db.run(sqlBeforeList + sqlPlaceholders(count) + sqlAfterList, parameters);
  }
}

// Reads columns by their query alias, so a query feeding this must name all seven. Null text
// becomes an empty string, while a null UID or date stays absent; an absent removed_at is what
// makes isCurrent() true.
CatalogMailboxes::Membership membershipFrom(const Row& row) {
  return CatalogMailboxes::Membership{row.string("path").value_or(""), row.string("account").value_or(""),
                             row.string("flags").value_or(""), row.integer("uid"),
                             row.date("added_at"),             row.date("last_seen_at"),
                             row.date("removed_at")};
}

}  // namespace

// Sorting makes the text independent of the set's iteration order, so equal sets store equal text.
// An empty set gives an empty string.
std::string CatalogMailboxes::flagsText(const MessageFlagSet& flags) {
  std::vector<std::string_view> names;
  for (MessageFlag flag : flags) names.push_back(rawValue(flag));
  std::sort(names.begin(), names.end());
  std::string text;
  for (std::string_view name : names) {
    if (!text.empty()) text += ' ';
    text += name;
  }
  return text;
}

// Writes two tables: message_folder holds one row per message and mailbox with a single UID,
// message_folder_uid one row per UID. A message with two copies in a mailbox, under 7 and 9, thus
// has one membership and two UID rows. reconcileMembership reads both. A caller that needs the two
// writes as one unit supplies the transaction.
void CatalogMailboxes::linkMessage(std::int64_t messageID, std::int64_t folderID, std::optional<std::int64_t> uid,
                          const MessageFlagSet& flags, std::optional<Date> sentAt) {
  std::string flagText = flagsText(flags);
  // Taken once, so a new membership starts with equal added_at and last_seen_at.
  Date now = Date::now();
  if (!sentAt) {
    try {
      // Only a numeric value is taken over; anything else leaves sentAt empty, and the COALESCE
      // below then keeps the date already stored.
      SQLValue stored = db_->scalar("SELECT sent_at FROM message WHERE id = ?", {messageID});
      if (stored.kind() == SQLValue::Kind::integer || stored.kind() == SQLValue::Kind::real)
        sentAt = Date{*stored.doubleValue()};
    } catch (const SQLiteError&) {
      // Without the message's date the membership keeps the one it has, if any.
    }
  }
  // On conflict added_at is left out, so it keeps the time of the first link, even for a
  // membership that was removed in between. Flags are replaced outright, also by an empty set. A
  // stored UID 7 survives a call without a UID and becomes 9 in a call with 9.
  db_->run(
      "INSERT INTO message_folder(message_id, folder_id, uid, flags, added_at, last_seen_at, sent_at)\n"
      "VALUES(?, ?, ?, ?, ?, ?, ?)\n"
      "ON CONFLICT(message_id, folder_id) DO UPDATE SET\n"
      "uid = COALESCE(excluded.uid, message_folder.uid),\n"
      "flags = excluded.flags,\n"
      "last_seen_at = excluded.last_seen_at,\n"
      "sent_at = COALESCE(excluded.sent_at, message_folder.sent_at),\n"
      "removed_at = NULL",
      {messageID, folderID, uid, flagText, now, now, sentAt});
  // The key is mailbox and UID, since a UID names one message there: linking another message under
  // it moves the row over. The message's rows for its other UIDs stay.
  if (uid)
    db_->run(
        "INSERT INTO message_folder_uid(folder_id, uid, message_id) VALUES(?, ?, ?)\n"
        "ON CONFLICT(folder_id, uid) DO UPDATE SET message_id = excluded.message_id",
        {folderID, *uid, messageID});
}

std::vector<CatalogMailboxes::Membership> CatalogMailboxes::membership(std::int64_t messageID, bool includePast) const {
  std::string sql =
      "SELECT f.path AS path, a.name AS account, mf.flags AS flags, mf.uid AS uid,\n"
      "mf.added_at AS added_at, mf.last_seen_at AS last_seen_at, mf.removed_at AS removed_at\n"
      "FROM message_folder mf\n"
      "JOIN folder f ON f.id = mf.folder_id\n"
      "JOIN account a ON a.id = f.account_id\n"
      "WHERE mf.message_id = ?";
  if (!includePast) sql += " AND mf.removed_at IS NULL";
  // The IS NOT NULL test yields 0 for current and 1 for removed memberships, which puts the
  // current ones first.
  sql += "\nORDER BY mf.removed_at IS NOT NULL, a.name, f.path";
  std::vector<Membership> result;
  for (const Row& row : db_->query(sql, {messageID})) result.push_back(membershipFrom(row));
  return result;
}

// Past memberships are included, and FolderPath has no field that tells them apart; only the
// order, current ones first, carries over. The strings can be moved out because the loop owns the
// temporary vector.
std::vector<CatalogMailboxes::FolderPath> CatalogMailboxes::folderPaths(std::int64_t messageID) const {
  std::vector<FolderPath> result;
  for (Membership& m : membership(messageID, true))
    result.push_back(FolderPath{std::move(m.folder), std::move(m.account), std::move(m.flags), m.uid});
  return result;
}

std::int64_t CatalogMailboxes::currentMembershipCount(std::int64_t folderID) const {
  return db_->scalar("SELECT COUNT(*) FROM message_folder WHERE folder_id = ? AND removed_at IS NULL", {folderID})
      .intValue()
      .value_or(0);
}

std::optional<std::int64_t> CatalogMailboxes::collectedFolderID(std::int64_t accountID, const std::string& path) const {
  return db_->scalar("SELECT id FROM folder WHERE account_id = ? AND path = ?", {accountID, path}).intValue();
}

// Counts memberships, not UIDs: a message listed under both 7 and 9 counts once, because
// message_folder keeps one UID per membership.
std::int64_t CatalogMailboxes::currentUIDCount(std::int64_t folderID) const {
  return db_
      ->scalar("SELECT COUNT(*) FROM message_folder WHERE folder_id = ? AND removed_at IS NULL AND uid IS NOT NULL",
               {folderID})
      .intValue()
      .value_or(0);
}

// Removed memberships keep their last_seen_at in either case, as the second statement touches
// current ones only.
void CatalogMailboxes::stampUnchangedFolders(const std::vector<std::int64_t>& folderIDs, Date at, bool listed) {
  runInChunks(*db_, "UPDATE folder SET last_sync_at = ? WHERE id IN (", ")", {at}, folderIDs);
  if (listed)
    runInChunks(*db_, "UPDATE message_folder SET last_seen_at = ? WHERE folder_id IN (", ") AND removed_at IS NULL",
                {at}, folderIDs);
}

// Pending fetches

void CatalogMailboxes::recordMissedUIDs(const std::set<std::int64_t>& uids, std::int64_t folderID,
                               std::optional<std::int64_t> uidValidity, Date at,
                               const std::optional<std::string>& reason) {
  if (uids.empty()) return;
  // The first miss inserts 1 attempt and each later one adds 1, so the tenth reaches
  // maximumFetchAttempts and pendingFetches stops offering the UID. The other columns describe the
  // latest miss only: a miss without a reason erases an earlier reason.
  for (std::int64_t uid : uids)  // ascending: a std::set is ordered
    db_->run(
        "INSERT INTO pending_fetch(folder_id, uid, uid_validity, missed_at, attempts, reason)\n"
        "VALUES(?, ?, ?, ?, 1, ?)\n"
        "ON CONFLICT(folder_id, uid) DO UPDATE SET\n"
        "attempts = pending_fetch.attempts + 1,\n"
        "missed_at = excluded.missed_at,\n"
        "uid_validity = excluded.uid_validity,\n"
        "reason = excluded.reason",
        {folderID, uid, uidValidity, at, reason});
}

std::vector<CatalogMailboxes::PendingFetch> CatalogMailboxes::pendingFetches(
    std::int64_t folderID, std::optional<std::int64_t> uidValidity) const {
  std::vector<PendingFetch> result;
  // A UIDVALIDITY missing on either side matches, so only rows known to belong to another one are
  // held back. It is bound twice, once for each placeholder that tests it. A row with 9 attempts
  // is still offered, one with 10 is not.
  for (const Row& row : db_->query(
           "SELECT uid, reason FROM pending_fetch\n"
           "WHERE folder_id = ? AND attempts < ?\n"
           "AND (uid_validity IS NULL OR ? IS NULL OR uid_validity = ?)\n"
           "ORDER BY uid LIMIT " +
               std::to_string(pendingUIDsPerCall),
           {folderID, maximumFetchAttempts, uidValidity, uidValidity})) {
    if (std::optional<std::int64_t> uid = row.integer("uid")) result.push_back(PendingFetch{*uid, row.string("reason")});
  }
  return result;
}

std::vector<std::int64_t> CatalogMailboxes::pendingUIDs(std::int64_t folderID, std::optional<std::int64_t> uidValidity) const {
  std::vector<std::int64_t> result;
  for (const PendingFetch& pending : pendingFetches(folderID, uidValidity)) result.push_back(pending.uid);
  return result;
}

std::vector<std::int64_t> CatalogMailboxes::knownUIDs(std::int64_t folderID, std::int64_t below) const {
  std::vector<std::int64_t> result;
  // UNION, unlike UNION ALL, drops a UID found in several tables, and ORDER BY 1 sorts the
  // combined result. The bound is exclusive: below 100 gives at most 99. Null UIDs fail the
  // comparison and drop out.
  for (const Row& row : db_->query("SELECT uid FROM message_folder_uid WHERE folder_id = ? AND uid < ?\n"
                                   "UNION SELECT uid FROM message_folder WHERE folder_id = ? AND uid < ?\n"
                                   "UNION SELECT uid FROM pending_fetch WHERE folder_id = ? AND uid < ?\n"
                                   "ORDER BY 1",
                                   {folderID, below, folderID, below, folderID, below}))
    if (std::optional<std::int64_t> uid = row.integer("uid")) result.push_back(*uid);
  return result;
}

// Counts given-up UIDs and those of another UIDVALIDITY too, so it can exceed what pendingFetches
// returns.
std::int64_t CatalogMailboxes::pendingCount(std::int64_t folderID) const {
  return db_->scalar("SELECT COUNT(*) FROM pending_fetch WHERE folder_id = ?", {folderID}).intValue().value_or(0);
}

// A UID reset by askAgainForGivenUpUIDs also gives 0 although it still waits.
std::int64_t CatalogMailboxes::fetchAttempts(std::int64_t folderID, std::int64_t uid) const {
  return db_->scalar("SELECT attempts FROM pending_fetch WHERE folder_id = ? AND uid = ?", {folderID, uid})
      .intValue()
      .value_or(0);
}

std::vector<CatalogMailboxes::GivenUpUID> CatalogMailboxes::givenUpUIDs(std::int64_t accountID) const {
  std::vector<GivenUpUID> result;
  // The >= here is the exact complement of the < in pendingFetches, so a waiting UID is either
  // given up or still eligible, never both.
  for (const Row& row : db_->query("SELECT f.path AS path, p.uid AS uid, p.missed_at AS missed_at\n"
                                   "FROM pending_fetch p JOIN folder f ON f.id = p.folder_id\n"
                                   "WHERE f.account_id = ? AND p.attempts >= ?\n"
                                   "ORDER BY f.path, p.uid",
                                   {accountID, maximumFetchAttempts}))
    result.push_back(GivenUpUID{row.string("path").value_or(""), row.integer("uid").value_or(0),
                                Date{row.real("missed_at").value_or(0)}});
  return result;
}

std::int64_t CatalogMailboxes::askAgainForGivenUpUIDs(std::int64_t accountID) {
  // The rows stay, with their reason and missed_at; from 0 it takes ten further misses to give a
  // UID up again.
  return db_->run("UPDATE pending_fetch SET attempts = 0\n"
                  "WHERE attempts >= ? AND folder_id IN (SELECT id FROM folder WHERE account_id = ?)",
                  {maximumFetchAttempts, accountID});
}

void CatalogMailboxes::clearPendingUIDs(const std::set<std::int64_t>& uids, std::int64_t folderID) {
  if (uids.empty()) return;
  std::vector<std::int64_t> list(uids.begin(), uids.end());
  runInChunks(*db_, "DELETE FROM pending_fetch WHERE folder_id = ? AND uid IN (", ")", {folderID}, list);
}

void CatalogMailboxes::clearAllPendingUIDs(std::int64_t folderID) {
  db_->run("DELETE FROM pending_fetch WHERE folder_id = ?", {folderID});
}

void CatalogMailboxes::forgetUIDs(std::int64_t folderID) {
  // A new UIDVALIDITY lets the server reuse numbers for other messages, so all three tables
  // holding UIDs must let go of them. The memberships themselves remain, and reconcileMembership
  // passes over them until linkMessage gives them a UID again.
  db_->run("UPDATE message_folder SET uid = NULL WHERE folder_id = ?", {folderID});
  db_->run("DELETE FROM message_folder_uid WHERE folder_id = ?", {folderID});
  db_->run("DELETE FROM pending_fetch WHERE folder_id = ?", {folderID});
}

std::int64_t CatalogMailboxes::markMembershipsGone(std::int64_t folderID, Date at) {
  // Skipping rows already removed preserves their original removal time and keeps them out of the
  // returned number.
  return db_->run("UPDATE message_folder SET removed_at = ? WHERE folder_id = ? AND removed_at IS NULL", {at, folderID});
}

// Reconciliation

CatalogMailboxes::MembershipReconciliation CatalogMailboxes::reconcileMembership(std::int64_t folderID,
                                                               const std::set<std::int64_t>& liveUIDs, Date at) {
  // A message is present while any UID it was seen under is listed: two copies of one
  // message in a mailbox, one of them expunged, leave it there.
  struct Listing {
    // The UID of the membership row together with those in message_folder_uid.
    std::set<std::int64_t> uids;
    // The UID in the membership row alone, kept apart to tell whether that row needs rewriting.
    std::optional<std::int64_t> recordedUID;
    bool removed = false;
  };
  // Works in three steps: gather each membership with its UIDs, compare them with liveUIDs, then
  // write the changes in bulk. Only differing UIDs are written one by one during the comparison.
  std::map<std::int64_t, Listing> listings;
  for (const Row& row :
       db_->query("SELECT message_id, uid, removed_at FROM message_folder WHERE folder_id = ?", {folderID})) {
    std::optional<std::int64_t> messageID = row.integer("message_id");
    if (!messageID) continue;
    Listing& listing = listings[*messageID];
    listing.recordedUID = row.integer("uid");
    if (listing.recordedUID) listing.uids.insert(*listing.recordedUID);
    listing.removed = !row["removed_at"].isNull();
  }
  for (const Row& row : db_->query("SELECT message_id, uid FROM message_folder_uid WHERE folder_id = ?", {folderID})) {
    std::optional<std::int64_t> messageID = row.integer("message_id");
    std::optional<std::int64_t> uid = row.integer("uid");
    if (!messageID || !uid) continue;
    // Looked up with find, not [], so a UID row whose message has no membership here doesn't
    // create a listing.
    auto found = listings.find(*messageID);
    if (found != listings.end()) found->second.uids.insert(*uid);
  }

  MembershipReconciliation outcome;
  std::vector<std::int64_t> departed;
  std::vector<std::int64_t> returned;
  for (const auto& [messageID, listing] : listings) {
    // Such a membership is neither counted nor marked removed, which is the state forgetUIDs
    // leaves behind.
    if (listing.uids.empty()) continue;  // without a UID there is nothing to compare
    std::optional<std::int64_t> liveUID;
    // The set is ascending, so the last hit wins: UIDs 7, 9 and 12 with 7 and 9 live give 9, and a
    // recorded 12 is rewritten to 9 below.
    for (std::int64_t uid : listing.uids)
      if (liveUIDs.contains(uid)) liveUID = uid;  // the highest one listed
    // A removed membership that is still not listed matches no branch and keeps its removal time.
    if (!liveUID && !listing.removed)
      departed.push_back(messageID);
    else if (liveUID && !listing.removed)
      outcome.confirmed += 1;
    else if (liveUID && listing.removed)
      returned.push_back(messageID);
    // The membership names a UID the message is still listed under.
    if (liveUID && listing.recordedUID != liveUID)
      db_->run("UPDATE message_folder SET uid = ? WHERE folder_id = ? AND message_id = ?",
               {*liveUID, folderID, messageID});
  }
  runInChunks(*db_,
              "UPDATE message_folder SET removed_at = ?\n"
              "WHERE folder_id = ? AND message_id IN (",
              ") AND removed_at IS NULL", {at, folderID}, departed);
  runInChunks(*db_,
              "UPDATE message_folder SET removed_at = NULL, last_seen_at = ?\n"
              "WHERE folder_id = ? AND message_id IN (",
              ")", {at, folderID}, returned);
  // Must follow both updates above, so that departed memberships keep their earlier last_seen_at.
  // With no live UIDs, the memberships still current are those without a UID, and no listing shows
  // them present, so they aren't stamped.
  if (!liveUIDs.empty())
    db_->run(
        "UPDATE message_folder SET last_seen_at = ?\n"
        "WHERE folder_id = ? AND removed_at IS NULL",
        {at, folderID});
  outcome.departed = static_cast<std::int64_t>(departed.size());
  outcome.returned = static_cast<std::int64_t>(returned.size());
  return outcome;
}

}  // namespace vb

// Accounts and their saved settings, mailboxes with their IMAP sync state, and the
// listings and counts built on them.
#include <algorithm>
#include <string_view>

#include "ArchiveStore/Catalog/CatalogMailboxes.h"
#include "ArchiveStore/Catalog/SQLCondition.h"
#include "Foundation/Log.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace {

// Only spaces and tabs count here: a host or user name typed into a form.
std::string trimmedSpacesAndTabs(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// Statements bind at most this many ids each.
constexpr std::size_t idsPerStatement = 400;

// Expects a row of the query in folders(): message_count is computed there and is not a column of
// the folder table. The sync fields stay optional, so that a value never recorded is not taken for
// 0.
FolderRow folderRow(const Row& row) {
  FolderRow folder;
  folder.id = row.integer("id").value_or(0);
  folder.accountID = row.integer("account_id").value_or(0);
  folder.path = row.string("path").value_or("");
  folder.delimiter = row.string("delimiter").value_or("/");
  folder.messageCount = row.integer("message_count").value_or(0);
  folder.uidValidity = row.integer("uid_validity");
  folder.uidNext = row.integer("uid_next");
  folder.lastSync = row.date("last_sync_at");
  return folder;
}

}  // namespace

// Accounts

std::int64_t CatalogMailboxes::upsertAccount(const std::string& name, const std::string& kind,
                                    const std::optional<std::string>& host,
                                    const std::optional<std::string>& username,
                                    const std::optional<std::string>& sourcePath) {
  // " Mail.Example " becomes "mail.example". The user name is only trimmed and keeps its case in
  // the row; the lookup below ignores case for ASCII letters through NOCASE.
  std::optional<std::string> normalizedHost;
  if (host) normalizedHost = unicode::lowercased(trimmedSpacesAndTabs(*host));
  std::optional<std::string> normalizedUser;
  if (username) normalizedUser = trimmedSpacesAndTabs(*username);

  // Only a host and a user name together identify an account this way. With either one missing or
  // blank, the account is matched by its name alone further down.
  if (normalizedHost && !normalizedHost->empty() && normalizedUser && !normalizedUser->empty()) {
    // The same server and user under another name is the same account.
    auto rows = db_->query(
        "SELECT id, name FROM account\n"
        "WHERE LOWER(host) = ? AND username = ? COLLATE NOCASE\n"
        "ORDER BY id LIMIT 1",
        {*normalizedHost, *normalizedUser});
    if (!rows.empty()) {
      if (std::optional<std::int64_t> matched = rows.front().integer("id")) {
        std::optional<std::string> currentName = rows.front().string("name");
        if (currentName != name) {
          // Account names are unique, so taking over a name that another account holds would fail
          // the update. In that case the matched account keeps its old name and the rest of its
          // row is still updated.
          auto others = db_->scalar("SELECT COUNT(*) FROM account WHERE name = ? AND id <> ?", {name, *matched});
          if (others.intValue() == std::optional<std::int64_t>(0))
            db_->run("UPDATE account SET name = ? WHERE id = ?", {name, *matched});
        }
        // A source path that is not given leaves the stored one in place. The upsert by name below
        // differs: it writes the source path as passed, even when there is none.
        db_->run(
            "UPDATE account SET kind = ?, host = ?, username = ?, source_path = COALESCE(?, source_path)\n"
            "WHERE id = ?",
            {kind, *normalizedHost, *normalizedUser, sourcePath, *matched});
        return *matched;
      }
    }
  }
  // An account already stored under this name keeps its id, created_at and settings; only the four
  // columns listed after DO UPDATE change.
  db_->run(
      "INSERT INTO account(name, kind, host, username, source_path, created_at)\n"
      "VALUES(?, ?, ?, ?, ?, ?)\n"
      "ON CONFLICT(name) DO UPDATE SET kind=excluded.kind, host=excluded.host,\n"
      "username=excluded.username, source_path=excluded.source_path",
      {name, kind, normalizedHost, normalizedUser, sourcePath, Date::now()});
  // Read back by name because SQLite's last insert id does not change when the upsert updates an
  // existing row.
  return db_->scalar("SELECT id FROM account WHERE name = ?", {name}).intValue().value_or(0);
}

// A name that no account has changes no row and raises no error.
void CatalogMailboxes::saveAccountSettings(const std::string& name, const std::string& json) {
  db_->run("UPDATE account SET settings = ? WHERE name = ?", {json, name});
}

// A failed read is logged and gives nothing, the same answer as for an unknown account or one
// without settings, so a caller must not take nothing as proof that none are stored.
std::optional<std::string> CatalogMailboxes::accountSettings(const std::string& name) const noexcept {
  try {
    return db_->scalar("SELECT settings FROM account WHERE name = ?", {name}).stringValue();
  } catch (const std::exception& e) {
    log::warning("catalog", "the settings of account " + name + " could not be read: " + e.what());
    return std::nullopt;
  }
}

std::vector<AccountRow> CatalogMailboxes::accounts() const {
  std::vector<AccountRow> result;
  // The most recently synced account comes first; those never synced follow at the end, by name.
  for (const Row& row : db_->query("SELECT * FROM account ORDER BY last_sync_at DESC NULLS LAST, name")) {
    AccountRow account;
    account.id = row.integer("id").value_or(0);
    account.name = row.string("name").value_or("");
    account.kind = row.string("kind").value_or("");
    account.host = row.string("host");
    account.username = row.string("username");
    account.sourcePath = row.string("source_path");
    account.lastSync = row.date("last_sync_at");
    account.settings = row.string("settings");
    result.push_back(std::move(account));
  }
  return result;
}

// A message in two of the account's folders counts once here but once in each folder's
// messageCount, so the folder counts can add up to more than this. Removed memberships and erased
// messages are left out.
std::int64_t CatalogMailboxes::messageCount(std::int64_t accountID) const {
  return db_
      ->scalar(
          "SELECT COUNT(DISTINCT mf.message_id)\n"
          "FROM message_folder mf\n"
          "JOIN folder f ON f.id = mf.folder_id\n"
          "JOIN message m ON m.id = mf.message_id\n"
          "WHERE f.account_id = ? AND m.erased = 0 AND mf.removed_at IS NULL",
          {accountID})
      .intValue()
      .value_or(0);
}

// Mailboxes

std::int64_t CatalogMailboxes::upsertFolder(std::int64_t accountID, const std::string& path, const std::string& delimiter) {
  // An existing folder keeps its row untouched, including its delimiter and sync state; the
  // delimiter passed here matters only for a new folder. The id is therefore looked up afterwards
  // in both cases.
  db_->run(
      "INSERT INTO folder(account_id, path, delimiter)\n"
      "VALUES(?, ?, ?)\n"
      "ON CONFLICT(account_id, path) DO NOTHING",
      {accountID, path, delimiter});
  return db_->scalar("SELECT id FROM folder WHERE account_id = ? AND path = ?", {accountID, path})
      .intValue()
      .value_or(0);
}

std::vector<FolderRow> CatalogMailboxes::folders(std::optional<std::int64_t> accountID) const {
  // The counts are made in a subquery and joined with LEFT JOIN, so that a folder without current
  // members is still listed, with 0.
  std::string sql =
      "SELECT f.*, COALESCE(c.n, 0) AS message_count\n"
      "FROM folder f\n"
      "LEFT JOIN (\n"
      "SELECT mf.folder_id AS fid, COUNT(*) AS n\n"
      "FROM message_folder mf\n"
      "WHERE mf.removed_at IS NULL\n"
      "GROUP BY mf.folder_id\n"
      ") c ON c.fid = f.id\n";
  SQLParameters parameters;
  if (accountID) {
    sql += " WHERE f.account_id = ?\n";
    parameters.emplace_back(*accountID);
  }
  sql += "ORDER BY f.path";

  std::vector<FolderRow> result;
  for (const Row& row : db_->query(sql, parameters)) result.push_back(folderRow(row));

  // Erased messages stay members of their mailboxes but are not counted; the partial index
  // on erased messages makes this first count cheap when there are none.
  std::optional<std::int64_t> erased = db_->scalar("SELECT COUNT(*) FROM message WHERE erased = 1").intValue();
  if (!erased || *erased < 1) return result;

  std::unordered_map<std::int64_t, std::int64_t> erasedByFolder;
  for (const Row& row : db_->query(
           "SELECT mf.folder_id AS fid, COUNT(*) AS n\n"
           "FROM message_folder mf\n"
           "JOIN message m ON m.id = mf.message_id\n"
           "WHERE m.erased = 1 AND mf.removed_at IS NULL\n"
           "GROUP BY mf.folder_id")) {
    std::optional<std::int64_t> folderID = row.integer("fid");
    if (!folderID) continue;
    erasedByFolder[*folderID] = row.integer("n").value_or(0);
  }
  for (FolderRow& folder : result) {
    auto found = erasedByFolder.find(folder.id);
    // With 12 current memberships, 3 of them of erased messages, the folder shows 9. The two
    // numbers come from separate statements, so the result is held at 0 or above should they
    // disagree.
    if (found != erasedByFolder.end()) folder.messageCount = std::max<std::int64_t>(0, folder.messageCount - found->second);
  }
  return result;
}

void CatalogMailboxes::updateFolderSyncState(std::int64_t folderID, std::optional<std::int64_t> uidValidity,
                                    std::optional<std::int64_t> uidNext, std::optional<std::int64_t> highestModSeq) {
  // A value the caller does not have leaves the stored one as it is, so a partial result cannot
  // wipe the sync state. last_sync_at is set on every call.
  db_->run(
      "UPDATE folder SET uid_validity = COALESCE(?, uid_validity),\n"
      "uid_next = COALESCE(?, uid_next),\n"
      "highest_modseq = COALESCE(?, highest_modseq),\n"
      "last_sync_at = ?\n"
      "WHERE id = ?",
      {uidValidity, uidNext, highestModSeq, Date::now(), folderID});
}

void CatalogMailboxes::recordUIDValidity(std::int64_t folderID, std::int64_t uidValidity) {
  // Fills in the value only where none is stored; a different one already there stays, unlike with
  // updateFolderSyncState, which replaces it.
  db_->run("UPDATE folder SET uid_validity = ? WHERE id = ? AND uid_validity IS NULL", {uidValidity, folderID});
}

CatalogMailboxes::FolderSyncState CatalogMailboxes::folderSyncState(std::int64_t folderID) const {
  auto rows = db_->query("SELECT uid_validity, uid_next, highest_modseq FROM folder WHERE id = ?", {folderID});
  // An unknown folder gives the same empty state as one that was never synced.
  if (rows.empty()) return {};
  const Row& row = rows.front();
  return FolderSyncState{row.integer("uid_validity"), row.integer("uid_next"), row.integer("highest_modseq")};
}

// UIDs stand in two tables, and the larger of the two maxima counts: 40 and 57 give 57, 40 and
// none give 40. Memberships with removed_at set are included, so a removed message's UID still
// counts. Nothing comes back when neither table has a UID for the folder.
std::optional<std::int64_t> CatalogMailboxes::highestUID(std::int64_t folderID) const {
  return db_
      ->scalar(
          "SELECT MAX(uid) FROM (SELECT MAX(uid) AS uid FROM message_folder WHERE folder_id = ?\n"
          "UNION ALL SELECT MAX(uid) FROM message_folder_uid WHERE folder_id = ?)",
          {folderID, folderID})
      .intValue();
}

std::unordered_map<std::int64_t, CatalogMailboxes::Filing> CatalogMailboxes::mailboxes(const std::vector<std::int64_t>& messageIDs) const {
  std::unordered_map<std::int64_t, Filing> result;
  // SQLite limits the parameters of one statement, so 900 ids are asked for as 400, 400 and 100.
  // The ids should be distinct: one repeated in a later group would have its mailboxes counted
  // into others a second time.
  for (std::size_t start = 0; start < messageIDs.size(); start += idsPerStatement) {
    std::size_t count = std::min(idsPerStatement, messageIDs.size() - start);
    SQLParameters parameters(messageIDs.begin() + static_cast<std::ptrdiff_t>(start),
                             messageIDs.begin() + static_cast<std::ptrdiff_t>(start + count));
    std::string sql =
        "SELECT mf.message_id AS mid, f.path AS path, a.name AS account, mf.flags AS flags\n"
        "FROM message_folder mf\n"
        "JOIN folder f ON f.id = mf.folder_id\n"
        "JOIN account a ON a.id = f.account_id\n"
        "WHERE mf.message_id IN (" +
        sqlPlaceholders(count) +
        ") AND mf.removed_at IS NULL\n"
        "ORDER BY f.path";
    for (const Row& row : db_->query(sql, parameters)) {
      std::optional<std::int64_t> messageID = row.integer("mid");
      std::optional<std::string> path = row.string("path");
      if (!messageID || !path) continue;
      std::set<std::string> flags;
      std::string text = row.string("flags").value_or("");
      std::size_t at = 0;
      // Flags are separated by spaces, and a run of spaces yields no empty flag: "a  b" gives "a"
      // and "b". The last flag has no space after it, so the end of the text stands in for one; at
      // then passes the size and the loop ends.
      while (at <= text.size()) {
        std::size_t space = text.find(' ', at);
        if (space == std::string::npos) space = text.size();
        if (space > at) flags.insert(text.substr(at, space - at));
        at = space + 1;
      }
      // Rows come ordered by path, so the first one for a message names the mailbox shown, and
      // each further one only raises others and adds its flags. A message in Archive, Inbox and
      // Work gives Archive with 2 others.
      auto [entry, inserted] = result.try_emplace(*messageID, Filing{*path, 0, flags});
      if (!inserted) {
        entry->second.others += 1;
        entry->second.flags.merge(flags);
      }
    }
  }
  return result;
}

// Groups by path, not by folder, so mailboxes of the same path in different accounts form one
// entry, in which a message filed in both counts once. The only placeholders are those of the
// condition, which is why its bindings can be passed unchanged; a placeholder added here would
// have to be bound in its place among them. SQLite takes a negative limit as no limit.
std::vector<CatalogMailboxes::MailboxCount> CatalogMailboxes::mailboxBreakdown(const SQLCondition& condition, std::int64_t limit) const {
  // The condition comes from the filter compiler: fixed SQL text and bound values only.
  std::string sql =
      "SELECT f.path AS path, COUNT(DISTINCT m.id) AS n\n"
      "FROM message m\n"
      "JOIN message_folder mf ON mf.message_id = m.id AND mf.removed_at IS NULL\n"
      "JOIN folder f ON f.id = mf.folder_id\n"
      "WHERE m.erased = 0 AND " +
      condition.clause() +
      "\n"
      "GROUP BY f.path\n"
      "ORDER BY n DESC\n"
      "LIMIT " +
      std::to_string(limit);
  std::vector<MailboxCount> result;
  for (const Row& row : db_->query(sql, condition.bindings()))
    result.push_back(MailboxCount{row.string("path").value_or(""), row.integer("n").value_or(0)});
  return result;
}

}  // namespace vb

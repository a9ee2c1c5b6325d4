// The rows an account edit changes: the account itself, its mailboxes and their
// memberships. Messages, their records and their holds are never touched here.
#include "ArchiveStore/Catalog/CatalogMailboxes.h"

namespace vb {

// Unlike messageCount, this also counts memberships whose removed_at is set, so it can exceed that
// count. DISTINCT counts a message filed in two of the account's folders once.
std::int64_t CatalogMailboxes::listedMessages(std::int64_t accountID) const {
  return db_->scalar(
                "SELECT COUNT(DISTINCT mf.message_id)\n"
                "FROM message_folder mf\n"
                "JOIN folder f ON f.id = mf.folder_id\n"
                "JOIN message m ON m.id = mf.message_id\n"
                "WHERE f.account_id = ? AND m.erased = 0",
                {accountID})
      .intValue()
      .value_or(0);
}

void CatalogMailboxes::renameAccount(std::int64_t accountID, const std::string& name) {
  db_->run("UPDATE account SET name = ? WHERE id = ?", {name, accountID});
}

// Host and user name are stored as given, without the trimming and lowercasing upsertAccount
// applies before it looks for the same server and user. All three columns are replaced, so a value
// left out is cleared, not kept.
void CatalogMailboxes::setAccountConnection(std::int64_t accountID, const std::optional<std::string>& host,
                                            const std::optional<std::string>& username,
                                            const std::optional<std::string>& settings) {
  db_->run("UPDATE account SET host = ?, username = ?, settings = ? WHERE id = ?",
           {host, username, settings, accountID});
}

void CatalogMailboxes::deleteAccount(std::int64_t accountID) {
  db_->run("DELETE FROM folder WHERE account_id = ?", {accountID});
  db_->run("DELETE FROM account WHERE id = ?", {accountID});
}

void CatalogMailboxes::moveFolder(std::int64_t folderID, std::int64_t toAccountID) {
  // Account and path are unique together (upsertFolder relies on it), so this fails when the
  // target account already has a folder with that path; combineFolder merges two such folders.
  db_->run("UPDATE folder SET account_id = ? WHERE id = ?", {toAccountID, folderID});
}

void CatalogMailboxes::combineFolder(std::int64_t from, std::int64_t into) {
  // OR IGNORE skips a row whose message is already filed in the target; that row stays behind
  // under the old folder and is deleted below. The two ids must differ, or the deletes would
  // remove the folder that was to be kept.
  db_->run("UPDATE OR IGNORE message_folder SET folder_id = ? WHERE folder_id = ?", {into, from});
  db_->run("UPDATE OR IGNORE message_folder_uid SET folder_id = ? WHERE folder_id = ?", {into, from});
  db_->run("DELETE FROM message_folder WHERE folder_id = ?", {from});
  db_->run("DELETE FROM folder WHERE id = ?", {from});
}

}  // namespace vb

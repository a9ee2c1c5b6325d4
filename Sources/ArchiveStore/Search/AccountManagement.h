#pragma once
// Editing the accounts of one open archive after a collection or an import created them:
// renaming one, changing its connection, removing it, finding the accounts that are one
// mailbox login under two names, and merging one into another. No message, stored record
// or legal hold changes: only account, mailbox and membership rows do, each change in one
// transaction with its "policy.changed" entry (subject "account"), written through
// MailArchive::changeOrganisation. Forgetting an account's stored credentials is the
// caller's part, done before removeAccount.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ArchiveStore/Catalog/CatalogRows.h"
#include "Foundation/LocalizedMessage.h"

namespace vb {

class MailArchive;

class AccountError : public TranslatableError {
 public:
  enum class Kind { nameInUse, nameRequired, notFound };
  // "Another account is already called “%@”." with the refused name.
  static AccountError nameInUse(const std::string& name);
  // "An account needs a name."
  static AccountError nameRequired();
  // "That account is no longer in the archive."
  static AccountError notFound();
  Kind kind() const { return kind_; }

 private:
  AccountError(Kind kind, LocalizedMessage message) : TranslatableError(std::move(message)), kind_(kind) {}
  Kind kind_;
};

class AccountManagement {
 public:
  // What removing an account does: with messages listed under it (now or in the past) it
  // only stops collecting; without any, its mailboxes and its row are deleted.
  struct AccountRemoval {
    enum class Kind { keepsMessages, deletesTheRow };
    Kind kind = Kind::deletesTheRow;
    std::int64_t messages = 0;  // keepsMessages: the unerased messages the account lists

    static AccountRemoval keepsMessages(std::int64_t count) { return {Kind::keepsMessages, count}; }
    static AccountRemoval deletesTheRow() { return {Kind::deletesTheRow, 0}; }
    friend bool operator==(const AccountRemoval&, const AccountRemoval&) = default;
  };

  struct AccountMerge {
    std::int64_t foldersMoved = 0;     // handed over as they were
    std::int64_t foldersCombined = 0;  // memberships went into the target's mailbox of the same path
    std::int64_t accountsRemoved = 0;  // always 1 after a merge
    friend bool operator==(const AccountMerge&, const AccountMerge&) = default;
  };

  explicit AccountManagement(MailArchive& archive) : archive_(archive) {}

  // Stores the name trimmed of white space and line breaks; gives it. The account's own
  // name unchanged writes nothing; a change of its letter case alone is allowed. Throws
  // ArchiveError::readOnly, AccountError (nameRequired, notFound, nameInUse when another
  // account has the name in any letter case), the catalog's and the journal's errors.
  std::string renameAccount(std::int64_t id, const std::string& name);
  // The messages of the account's mailboxes that collections gave up on (missed as often
  // as a UID is asked for) are asked for again by the next collection. Gives their number;
  // none writes nothing. Throws ArchiveError::readOnly, AccountError::notFound, the
  // catalog's and the journal's errors.
  std::int64_t askAgainForGivenUp(std::int64_t id);
  // Absent values keep the stored ones; host and user name are stored trimmed. Journals
  // which of host, user name and settings changed (never the settings themselves) and
  // gives the row after the change; nothing changed writes nothing. Throws
  // ArchiveError::readOnly, AccountError::notFound, the catalog's and the journal's errors.
  AccountRow updateAccountConnection(std::int64_t id, const std::optional<std::string>& host,
                                     const std::optional<std::string>& username,
                                     const std::optional<std::string>& settings);
  // keepsMessages with the number of unerased messages that have any membership, current
  // or past, in the account's mailboxes; deletesTheRow when there is none. Does not check
  // that the account exists. Throws the catalog's errors.
  AccountRemoval removalEffect(std::int64_t id) const;
  // Carries out the removal effect, on behalf of `by`, and gives it. Keeping messages drops
  // only the saved connection settings, so the account is no longer collected while its
  // mailboxes and their whole history stay. Throws ArchiveError::readOnly,
  // AccountError::notFound, the catalog's and the journal's errors; nothing is changed then.
  AccountRemoval removeAccount(std::int64_t id, const std::string& by);
  // Groups of two or more accounts with the same user name and host (trimmed of blanks,
  // lower-cased), each group by ascending id. Accounts without either are never reported.
  // Throws the catalog's errors.
  std::vector<std::vector<AccountRow>> duplicateAccounts() const;
  // The same groups among `accounts` (read from a connection of the caller's).
  static std::vector<std::vector<AccountRow>> duplicateAccounts(std::vector<AccountRow> accounts);
  // Hands the source's mailboxes to the target (a mailbox of the same path is combined into
  // the target's) and deletes the source account. The target keeps its name and connection.
  // Throws ArchiveError::readOnly, AccountError::notFound (also for source == target), the
  // catalog's and the journal's errors; nothing is changed then.
  AccountMerge mergeAccount(std::int64_t source, std::int64_t target);

 private:
  MailArchive& archive_;
};

}  // namespace vb

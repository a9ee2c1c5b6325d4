/*
 * Changes the accounts of an archive and finds those that were entered twice. Each changing method
 * refuses a read-only archive, then hands changeOrganisation a callback that looks the account up
 * afresh, finishes its checks before the first write to the catalog, and returns the journal
 * records of what it did; an empty list means that nothing changed. Results leave the callback
 * through local variables captured by reference. Removal and merging are built so that collected
 * messages stay listed: an account that still lists any keeps its row, and a merge rehomes the
 * folders before the source account goes.
 */
#include "ArchiveStore/Search/AccountManagement.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Foundation/Unicode.h"

namespace vb {

AccountError AccountError::nameInUse(const std::string& name) {
  return AccountError(Kind::nameInUse, LocalizedMessage("Another account is already called \u201C%@\u201D.", name));
}

AccountError AccountError::nameRequired() {
  return AccountError(Kind::nameRequired, LocalizedMessage("An account needs a name."));
}

// Also thrown when an account is to be merged with itself.
AccountError AccountError::notFound() {
  return AccountError(Kind::notFound, LocalizedMessage("That account is no longer in the archive."));
}

namespace {

using Records = std::vector<MailArchive::JournalRecord>;

constexpr const char* journalSubject = "account";

// Every account change is journalled under the same audit action and subject; the "action" detail
// is what tells a rename from a merge.
MailArchive::JournalRecord accountEntry(AuditEntry::Details details) {
  return {AuditAction::policyChanged, std::string(journalSubject), std::move(details)};
}

// Scans the whole account list and gives nothing for an unknown ID. Callers look up inside their
// callback, so they act on the account as it is then.
std::optional<AccountRow> findAccount(const Catalog& catalog, std::int64_t id) {
  for (AccountRow& account : catalog.accounts())
    if (account.id == id) return std::move(account);
  return std::nullopt;
}

// "old → new", a missing value shown as an em dash.
std::string describeChange(const std::optional<std::string>& from, const std::optional<std::string>& to) {
  return from.value_or("\u2014") + " \u2192 " + to.value_or("\u2014");
}

// Absent stays absent, but text of nothing except white space becomes an empty string, not an
// absent value.
std::optional<std::string> trimmedOrNone(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return unicode::trimmed(*text);
}

// White space at both ends goes, line breaks stay: a duplicate key compares what was typed
// into a form, where a line break is no accident.
std::string trimmedBlanks(std::string_view text) {
  const std::u32string scalars = unicode::decodeUTF8(text);
  auto blank = [](char32_t c) {
    const bool lineBreak = (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
    return unicode::isWhiteSpace(c) && !lineBreak;
  };
  // If everything is blank, first is the end of the text; the backward search then has an empty
  // range and last equals first, which gives an empty result. With a line break followed by " a ",
  // only the final space goes, because the search from the front stops at the break.
  auto first = std::find_if_not(scalars.begin(), scalars.end(), blank);
  auto last = std::find_if_not(scalars.rbegin(), std::make_reverse_iterator(first), blank).base();
  std::string result;
  for (auto it = first; it != last; ++it) result += unicode::encodeUTF8(*it);
  return result;
}


}  // namespace

// Returns the trimmed name, which is the form that is compared, stored and journalled.
std::string AccountManagement::renameAccount(std::int64_t id, const std::string& name) {
  if (archive_.isReadOnly()) throw ArchiveError::readOnly();
  const std::string trimmed = unicode::trimmed(name);
  if (trimmed.empty()) throw AccountError::nameRequired();
  archive_.changeOrganisation([&](Catalog& catalog) -> Records {
    const std::optional<AccountRow> account = findAccount(catalog, id);
    if (!account) throw AccountError::notFound();
    // The name it already has is no change: nothing is written and nothing journalled.
    if (account->name == trimmed) return {};
    // Names clash regardless of case, so "WORK" is refused beside another account's "Work". The
    // account itself is left out of the comparison, which lets "work" be renamed to "Work".
    const std::string folded = unicode::caseFolded(trimmed);
    for (const AccountRow& other : catalog.accounts())
      if (other.id != id && unicode::caseFolded(other.name) == folded) throw AccountError::nameInUse(trimmed);
    catalog.renameAccount(id, trimmed);
    return {accountEntry({{"action", "renamed"},
                          {"from", account->name},
                          {"to", trimmed},
                          {"note", "label only \u2014 no message, mailbox or history was changed"}})};
  });
  return trimmed;
}

std::int64_t AccountManagement::askAgainForGivenUp(std::int64_t id) {
  if (archive_.isReadOnly()) throw ArchiveError::readOnly();
  std::int64_t count = 0;
  archive_.changeOrganisation([&](Catalog& catalog) -> Records {
    const std::optional<AccountRow> account = findAccount(catalog, id);
    if (!account) throw AccountError::notFound();
    count = catalog.askAgainForGivenUpUIDs(id);
    // With nothing given up there is no journal entry, and the caller receives 0.
    if (count == 0) return {};
    return {accountEntry({{"action", "asked again for messages given up"},
                          {"account", account->name},
                          {"messages", std::to_string(count)},
                          {"note", "the next collection asks the server for them again"}})};
  });
  return count;
}

// An absent argument keeps the stored value, so this method cannot make a value absent; an empty
// string is stored as an empty string.
AccountRow AccountManagement::updateAccountConnection(std::int64_t id, const std::optional<std::string>& host,
                                                      const std::optional<std::string>& username,
                                                      const std::optional<std::string>& settings) {
  if (archive_.isReadOnly()) throw ArchiveError::readOnly();
  AccountRow result;
  archive_.changeOrganisation([&](Catalog& catalog) -> Records {
    const std::optional<AccountRow> account = findAccount(catalog, id);
    if (!account) throw AccountError::notFound();
    // Set before the comparison so that a call that changes nothing still returns the current row.
    result = *account;
    const std::optional<std::string> newHost = host ? trimmedOrNone(host) : account->host;
    const std::optional<std::string> newUsername = username ? trimmedOrNone(username) : account->username;
    // Unlike host and username, the settings text is taken exactly as given, without trimming.
    const std::optional<std::string> newSettings = settings ? settings : account->settings;

    AuditEntry::Details details;
    if (newHost != account->host) details["host"] = describeChange(account->host, newHost);
    if (newUsername != account->username) details["username"] = describeChange(account->username, newUsername);
    // The journal learns only that the settings changed, not their text; host and username are
    // recorded with their old and new values.
    if (newSettings != account->settings) details["settings"] = "changed";
    // Up to here the details hold differences only, so empty means no change. The action, account
    // and note have to be added afterwards, or this test could never succeed.
    if (details.empty()) return {};

    catalog.setAccountConnection(id, newHost, newUsername, newSettings);
    // Reads the row back so that the caller sees what the catalog now holds.
    if (std::optional<AccountRow> changed = findAccount(catalog, id)) result = *changed;
    details["action"] = "connection changed";
    details["account"] = account->name;
    details["note"] = "connection only \u2014 no message, mailbox or history was changed";
    return {accountEntry(std::move(details))};
  });
  return result;
}

// A forecast that changes nothing. removeAccount counts again, so its result can differ if
// messages were listed in the meantime.
AccountManagement::AccountRemoval AccountManagement::removalEffect(std::int64_t id) const {
  const std::int64_t listed = archive_.catalog().listedMessages(id);
  return listed > 0 ? AccountRemoval::keepsMessages(listed) : AccountRemoval::deletesTheRow();
}

// The effect is worked out under the writer lock, inside the transaction that carries it
// out, so the journal entry states what was really there when the account went.
AccountManagement::AccountRemoval AccountManagement::removeAccount(std::int64_t id, const std::string& by) {
  if (archive_.isReadOnly()) throw ArchiveError::readOnly();
  AccountRemoval effect;
  archive_.changeOrganisation([&](Catalog& catalog) -> Records {
    const std::optional<AccountRow> account = findAccount(catalog, id);
    if (!account) throw AccountError::notFound();
    const std::int64_t listed = catalog.listedMessages(id);
    AuditEntry::Details details;
    // A single listed message is enough to keep the account's row.
    if (listed > 0) {
      // Past memberships count too: deleting the mailboxes would take the record of where
      // kept messages were filed with them.
      effect = AccountRemoval::keepsMessages(listed);
      // Host and username are passed back unchanged; only the settings become absent.
      catalog.setAccountConnection(id, account->host, account->username, std::nullopt);
      details = {{"action", "stopped collecting"},
                 {"messages_kept", std::to_string(listed)},
                 {"note",
                  "connection settings and credentials removed; every message it collected stays, with its "
                  "mailboxes and history"}};
    } else {
      effect = AccountRemoval::deletesTheRow();
      catalog.deleteAccount(id);
      details = {{"action", "removed"}, {"note", "nothing had been collected under it"}};
    }
    // Added after the branches because each of them assigns the whole map and would discard
    // entries made earlier.
    details["name"] = account->name;
    details["by"] = by;
    return {accountEntry(std::move(details))};
  });
  return effect;
}

std::vector<std::vector<AccountRow>> AccountManagement::duplicateAccounts() const {
  return duplicateAccounts(archive_.catalog().accounts());
}

// Takes the list by value because the rows are moved into the groups. Accounts without a host or
// username, or with a blank one, are left out; otherwise unfinished accounts would count as
// duplicates of each other.
std::vector<std::vector<AccountRow>> AccountManagement::duplicateAccounts(std::vector<AccountRow> accounts) {
  std::map<std::string, std::vector<AccountRow>> byKey;
  for (AccountRow& account : accounts) {
    if (!account.host || !account.username) continue;
    const std::string host = unicode::lowercased(trimmedBlanks(*account.host));
    const std::string user = unicode::lowercased(trimmedBlanks(*account.username));
    if (host.empty() || user.empty()) continue;
    byKey[user + "@" + host].push_back(std::move(account));
  }
  std::vector<std::vector<AccountRow>> groups;
  // The map is ordered, so groups come out sorted by key and their order does not depend on the
  // input. Within a group the lowest ID comes first.
  for (auto& [key, group] : byKey) {
    if (group.size() < 2) continue;
    std::sort(group.begin(), group.end(), [](const AccountRow& a, const AccountRow& b) { return a.id < b.id; });
    groups.push_back(std::move(group));
  }
  return groups;
}

AccountManagement::AccountMerge AccountManagement::mergeAccount(std::int64_t source, std::int64_t target) {
  if (archive_.isReadOnly()) throw ArchiveError::readOnly();
  // Without this check the account would be combined with itself and then deleted as the source.
  if (source == target) throw AccountError::notFound();
  AccountMerge merge;
  archive_.changeOrganisation([&](Catalog& catalog) -> Records {
    const std::optional<AccountRow> from = findAccount(catalog, source);
    const std::optional<AccountRow> into = findAccount(catalog, target);
    if (!from || !into) throw AccountError::notFound();
    // Target folders by path, read before any folder moves. Paths are matched exactly, so "Sent"
    // and "sent" remain two folders.
    std::map<std::string, std::int64_t> targetFolders;
    for (const FolderRow& folder : catalog.folders(target)) targetFolders.emplace(folder.path, folder.id);

    merge = AccountMerge{};
    for (const FolderRow& folder : catalog.folders(source)) {
      // A path that both accounts have is combined into the target's folder; any other folder
      // changes its account and keeps its ID. If the source has "INBOX" and "Lists" and the target
      // only "INBOX", one is combined and one moved.
      if (auto same = targetFolders.find(folder.path); same != targetFolders.end()) {
        catalog.combineFolder(folder.id, same->second);
        ++merge.foldersCombined;
      } else {
        catalog.moveFolder(folder.id, target);
        ++merge.foldersMoved;
      }
    }
    // Has to follow the loop: only now has each of the source's folders been moved or combined, so
    // the account no longer stands for any listing of its own.
    catalog.deleteAccount(source);
    merge.accountsRemoved = 1;
    return {accountEntry({{"action", "merged"},
                          {"from", from->name},
                          {"into", into->name},
                          {"folders_moved", std::to_string(merge.foldersMoved)},
                          {"folders_combined", std::to_string(merge.foldersCombined)},
                          {"note", "listing only \u2014 no message was added, removed or altered"}})};
  });
  return merge;
}

}  // namespace vb

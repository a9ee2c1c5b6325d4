#pragma once
// The catalog's accounts, mailboxes and mailbox membership, with the IMAP sync state and
// the UIDs still to fetch (definitions in CatalogAccounts.cpp and CatalogMembership.cpp).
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
#include "ArchiveStore/Catalog/SQLCondition.h"
#include "Foundation/Date.h"
#include "MailFormats/Import/SourceMessage.h"  // MessageFlagSet

namespace vb {

// What reconciling a mailbox's memberships against the server's UIDs changed.
struct MembershipReconciliation {
  std::int64_t departed = 0;   // memberships newly marked removed
  std::int64_t returned = 0;   // removed memberships current again
  std::int64_t confirmed = 0;  // current memberships found present
  friend bool operator==(const MembershipReconciliation&, const MembershipReconciliation&) = default;
};

class CatalogMailboxes : public virtual CatalogConnection {
 public:
  // The mailbox label of one listed message.
  struct Filing {
    std::string name;  // the path of its current mailbox that sorts first
    std::int64_t others = 0;  // further current mailboxes
    std::set<std::string> flags;  // union of the IMAP flags of its current memberships
    friend bool operator==(const Filing&, const Filing&) = default;
  };

  struct FolderSyncState {
    std::optional<std::int64_t> uidValidity;
    std::optional<std::int64_t> uidNext;
    std::optional<std::int64_t> modSeq;
    friend bool operator==(const FolderSyncState&, const FolderSyncState&) = default;
  };

  // One entry of a by-mailbox breakdown.
  struct MailboxCount {
    std::string mailbox;
    std::int64_t count = 0;
    friend bool operator==(const MailboxCount&, const MailboxCount&) = default;
  };

  // Finds the account on the same server under the same user (renaming it to name when that
  // name is free) or else inserts or updates the account called name. Gives its id. Runs up
  // to four statements: a caller runs it inside a transaction or batch.
  std::int64_t upsertAccount(const std::string& name, const std::string& kind,
                             const std::optional<std::string>& host, const std::optional<std::string>& username,
                             const std::optional<std::string>& sourcePath);
  // The settings are stored as given and never parsed; an unknown name changes nothing.
  void saveAccountSettings(const std::string& name, const std::string& json);
  // Never throws: a failing read gives nothing.
  std::optional<std::string> accountSettings(const std::string& name) const noexcept;
  // Most recently collected first, never-collected accounts last, ties by name.
  std::vector<AccountRow> accounts() const;
  // Distinct unerased messages currently in any mailbox of the account.
  std::int64_t messageCount(std::int64_t accountID) const;

  // An existing mailbox keeps its delimiter and sync state. Gives the folder id.
  std::int64_t upsertFolder(std::int64_t accountID, const std::string& path, const std::string& delimiter);
  // Mailboxes of one account (or all) in path order, with their current unerased messages.
  std::vector<FolderRow> folders(std::optional<std::int64_t> accountID) const;
  std::vector<FolderRow> folderTree(std::optional<std::int64_t> accountID) const { return folders(accountID); }
  // Absent values keep the stored ones; last_sync_at always becomes now.
  void updateFolderSyncState(std::int64_t folderID, std::optional<std::int64_t> uidValidity,
                             std::optional<std::int64_t> uidNext, std::optional<std::int64_t> highestModSeq);
  // The UIDVALIDITY a first collection starts under, so that an interrupted one resumes
  // above what it stored. A mailbox with a stored UIDVALIDITY keeps it; nothing else changes.
  void recordUIDValidity(std::int64_t folderID, std::int64_t uidValidity);
  FolderSyncState folderSyncState(std::int64_t folderID) const;
  // Over every UID a message was seen under; removed memberships keep their UID and count here.
  std::optional<std::int64_t> highestUID(std::int64_t folderID) const;
  // Messages without a current membership have no entry.
  std::unordered_map<std::int64_t, Filing> mailboxes(const std::vector<std::int64_t>& messageIDs) const;
  // Unerased messages per mailbox path among those the condition selects, most first. The
  // condition may refer to m (message), mf (current membership) and f (folder).
  // A negative limit means no limit.
  std::vector<MailboxCount> mailboxBreakdown(const SQLCondition& condition, std::int64_t limit) const;

  // ---- Editing accounts after they exist (CatalogAccountEdits.cpp)

  // The unerased messages with a membership, current or past, in the account's mailboxes.
  std::int64_t listedMessages(std::int64_t accountID) const;
  void renameAccount(std::int64_t accountID, const std::string& name);
  // Each value is stored as given, null included.
  void setAccountConnection(std::int64_t accountID, const std::optional<std::string>& host,
                            const std::optional<std::string>& username, const std::optional<std::string>& settings);
  // The account row and its mailboxes; their memberships and waiting UIDs go with them.
  void deleteAccount(std::int64_t accountID);
  // Hands the mailbox over to another account with its memberships and sync state.
  void moveFolder(std::int64_t folderID, std::int64_t toAccountID);
  // Moves the memberships of `from` into `into`, keeping the one `into` already has where a
  // message is listed in both, and deletes `from`.
  void combineFolder(std::int64_t from, std::int64_t into);

  // A pending UID is offered again while it was missed fewer times than this.
  static constexpr std::int64_t maximumFetchAttempts = 10;

  struct Membership {
    std::string folder;
    std::string account;
    std::string flags;  // system flags, sorted, joined by one space
    std::optional<std::int64_t> uid;
    std::optional<Date> addedAt;
    std::optional<Date> lastSeenAt;
    std::optional<Date> removedAt;
    bool isCurrent() const { return !removedAt.has_value(); }
    friend bool operator==(const Membership&, const Membership&) = default;
  };

  struct FolderPath {
    std::string folder;
    std::string account;
    std::string flags;
    std::optional<std::int64_t> uid;
    friend bool operator==(const FolderPath&, const FolderPath&) = default;
  };

  using MembershipReconciliation = vb::MembershipReconciliation;

  // The flags text stored for a set of flags: raw values sorted, joined by one space.
  static std::string flagsText(const MessageFlagSet& flags);

  // Records or refreshes a membership and makes it current; a UID is added to those the
  // message is listed under in the mailbox. Without a sent time the message's own is copied.
  void linkMessage(std::int64_t messageID, std::int64_t folderID, std::optional<std::int64_t> uid,
                   const MessageFlagSet& flags, std::optional<Date> sentAt);
  // Current memberships first, then by account name and path.
  std::vector<Membership> membership(std::int64_t messageID, bool includePast) const;
  std::vector<FolderPath> folderPaths(std::int64_t messageID) const;
  std::int64_t currentMembershipCount(std::int64_t folderID) const;
  // The collected mailbox `path` of the account, without creating it.
  std::optional<std::int64_t> collectedFolderID(std::int64_t accountID, const std::string& path) const;
  // How many UIDs the current memberships of the mailbox carry.
  std::int64_t currentUIDCount(std::int64_t folderID) const;
  // For mailboxes a collection found as its last one left them: last_sync_at becomes `at`,
  // and with `listed` every current membership's last_seen_at too, as a reconciliation
  // with their UIDs would stamp them.
  void stampUnchangedFolders(const std::vector<std::int64_t>& folderIDs, Date at, bool listed);

  // Records the UIDs as missed once more. `reason`: why a message the server did send was
  // not archived; none for UIDs the server listed and did not send.
  void recordMissedUIDs(const std::set<std::int64_t>& uids, std::int64_t folderID,
                        std::optional<std::int64_t> uidValidity, Date at,
                        const std::optional<std::string>& reason = std::nullopt);
  // A UID waiting to be asked for again, with the reason it was missed last (none: the
  // server did not send it).
  struct PendingFetch {
    std::int64_t uid = 0;
    std::optional<std::string> reason;
    friend bool operator==(const PendingFetch&, const PendingFetch&) = default;
  };
  // At most 500, lowest first, that may still be asked for under this UIDVALIDITY.
  std::vector<PendingFetch> pendingFetches(std::int64_t folderID, std::optional<std::int64_t> uidValidity) const;
  std::vector<std::int64_t> pendingUIDs(std::int64_t folderID, std::optional<std::int64_t> uidValidity) const;
  // Every UID below `below` that the mailbox's memberships were seen under or that waits
  // (given up ones included), ascending and each once: what a collection need not fetch.
  std::vector<std::int64_t> knownUIDs(std::int64_t folderID, std::int64_t below) const;
  std::int64_t pendingCount(std::int64_t folderID) const;
  // How often the UID was missed; 0 when it does not wait.
  std::int64_t fetchAttempts(std::int64_t folderID, std::int64_t uid) const;
  // The UIDs of an account's mailboxes missed maximumFetchAttempts times, which no
  // collection asks for any more, by mailbox path and UID.
  struct GivenUpUID {
    std::string folder;
    std::int64_t uid = 0;
    Date missedAt{};  // when it was missed last
    friend bool operator==(const GivenUpUID&, const GivenUpUID&) = default;
  };
  std::vector<GivenUpUID> givenUpUIDs(std::int64_t accountID) const;
  // The account's given-up UIDs are asked for again by the next collection, with all their
  // attempts. The number of UIDs.
  std::int64_t askAgainForGivenUpUIDs(std::int64_t accountID);
  void clearPendingUIDs(const std::set<std::int64_t>& uids, std::int64_t folderID);
  void clearAllPendingUIDs(std::int64_t folderID);
  // After a UIDVALIDITY change: every membership of the mailbox loses its UID, and its
  // pending list is emptied.
  void forgetUIDs(std::int64_t folderID);
  // For a mailbox the server no longer has: every current membership is marked removed at
  // `at` (UIDs, waiting UIDs and sync state stay, so that a mailbox that comes back is
  // reconciled as usual). The number marked.
  std::int64_t markMembershipsGone(std::int64_t folderID, Date at);
  // Marks memberships none of whose UIDs the server still lists as removed, and removed
  // ones it lists again as current; a membership's UID becomes the highest one still
  // listed. Departed and returned count messages, not UIDs. The caller's transaction makes
  // it one unit: alone, a failure part-way leaves the chunks already marked.
  MembershipReconciliation reconcileMembership(std::int64_t folderID, const std::set<std::int64_t>& liveUIDs,
                                               Date at);

 protected:
  CatalogMailboxes() = default;
};

}  // namespace vb

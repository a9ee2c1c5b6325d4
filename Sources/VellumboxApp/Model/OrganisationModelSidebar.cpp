// The sidebar's mailboxes: one section per account with its non-empty mailboxes and the
// exact number of the account's messages.
#include <algorithm>
#include <unordered_map>

#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/OrganisationModel.h"

namespace vb {

// Sections follow the order of the accounts, not of the folders. A folder whose account is not in
// the list appears in no section, and an account without a filled mailbox gets none.
std::vector<OrganisationModel::MailboxSection> OrganisationModel::mailboxSections() const {
  if (!window_.session()) return {};
  std::unordered_map<std::int64_t, std::vector<FolderRow>> groups;
  for (const FolderRow& folder : folders())
    if (folder.messageCount > 0) groups[folder.accountID].push_back(folder);
  std::vector<MailboxSection> sections;
  for (const AccountRow& account : accounts()) {
    auto group = groups.find(account.id);
    if (group == groups.end() || group->second.empty()) continue;
    MailboxSection section{account, std::move(group->second), 0};
    std::stable_sort(section.folders.begin(), section.folders.end(),
                     [](const FolderRow& a, const FolderRow& b) { return a.path < b.path; });
    // The account's own figure wins where there is one. Otherwise the mailboxes are added up: 3
    // and 4 messages give 7.
    if (auto exact = accountMessageCounts().find(account.id); exact != accountMessageCounts().end())
      section.messageCount = exact->second;
    else
      for (const FolderRow& folder : section.folders) section.messageCount += folder.messageCount;
    sections.push_back(std::move(section));
  }
  return sections;
}

const std::vector<AccountRow>& OrganisationModel::accounts() const { return accounts_.accounts(); }

}  // namespace vb

// The sidebar's figures: one section per account with its non-empty mailboxes, the exact
// per-account, hold and expiry counters, and the archive's disk usage.
#include <algorithm>
#include <unordered_map>

#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/SearchModel.h"

namespace vb {

std::vector<OrganisationModel::MailboxSection> OrganisationModel::mailboxSections() const {
  std::unordered_map<std::int64_t, std::vector<FolderRow>> groups;
  for (const FolderRow& folder : window_.folders())
    if (folder.messageCount > 0) groups[folder.accountID].push_back(folder);
  std::vector<MailboxSection> sections;
  for (const AccountRow& account : accounts_.accounts()) {
    auto group = groups.find(account.id);
    if (group == groups.end() || group->second.empty()) continue;
    MailboxSection section{account, std::move(group->second), 0};
    std::stable_sort(section.folders.begin(), section.folders.end(),
                     [](const FolderRow& a, const FolderRow& b) { return a.path < b.path; });
    if (auto exact = accountMessageCounts().find(account.id); exact != accountMessageCounts().end())
      section.messageCount = exact->second;
    else
      for (const FolderRow& folder : section.folders) section.messageCount += folder.messageCount;
    sections.push_back(std::move(section));
  }
  return sections;
}

const std::vector<AccountRow>& OrganisationModel::accounts() const { return accounts_.accounts(); }

void OrganisationModel::refreshCounters() {
  if (!window_.archive()) return;
  std::vector<std::int64_t> accountIDs;
  for (const AccountRow& account : accounts_.accounts()) accountIDs.push_back(account.id);
  runOnArchive(
      window_,
      [accountIDs, generations = sharedStateGenerations(window_)](MailArchive&, const ArchiveReader& reader) {
        const Catalog& catalog = reader.catalog();
        return generations->stamp([&] {
          ArchiveSession::Counters counters;
          counters.heldMessages = catalog.heldMessageCount();
          counters.expiredMessages = catalog.expiredMessageCount(Date::now());
          for (std::int64_t id : accountIDs) counters.perAccount[id] = catalog.messageCount(id);
          return counters;
        });
      },
      // A count that cannot be read lands none: the sidebar keeps its counts, never a zero.
      [this](BackgroundOutcome<Stamped<ArchiveSession::Counters>> outcome) {
        if (alertedFailure(window_, outcome)) return;
        window_.session()->setCounters(std::move(outcome.value->value), outcome.value->generation);
      },
      ReadConnection::figures);
}

void OrganisationModel::refreshDiskUsage() {
  runOnArchive(
      window_,
      [generations = sharedStateGenerations(window_)](MailArchive& archive, const ArchiveReader& reader) {
        return generations->stamp([&] {
          ArchiveSession::DiskFigures figures{archive.diskUsage(), {}};
          try {
            figures.attachmentTypes = FileTypeBreakdown::ofAttachments(reader.catalog(), 12);
          } catch (const std::exception&) {
            // The disk figures above stand; the list of attachment types is only an aside to them.
          }
          return figures;
        });
      },
      [this](BackgroundOutcome<Stamped<ArchiveSession::DiskFigures>> outcome) {
        if (!outcome.succeeded()) return;
        window_.session()->setDiskFigures(std::move(outcome.value->value), outcome.value->generation);
      },
      ReadConnection::figures);
}

}  // namespace vb

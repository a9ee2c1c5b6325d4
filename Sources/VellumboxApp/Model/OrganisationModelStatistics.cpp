// The archive's totals and messages per year, and the counts beside the smart folders:
// first from the catalog's cache, then recounted where the archive's content changed.
#include "ArchiveStore/Search/ArchiveBrowsing.h"
#include "ArchiveStore/Search/ArchiveOrganisation.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/SearchModel.h"

namespace vb {

void OrganisationModel::loadStatsAndTimeline() {
  statsTask_.cancel();
  if (!window_.archive()) return;
  const TaskHandle::Ticket ticket = statsTask_.start();
  runOnArchive(
      window_,
      [cancel = ticket.cancel, generations = sharedStateGenerations(window_)](MailArchive& archive,
                                                                              const ArchiveReader& reader) {
        Stamped<ArchiveSession::Totals> figures = generations->stamp([&] {
          // Totals that cannot be read land none: every window keeps its figures, never a zero.
          ArchiveSession::Totals totals;
          totals.stats = reader.catalog().stats();
          for (const ArchiveBrowsing::YearCount& year : ArchiveBrowsing(archive, reader.catalog()).timeline())
            totals.timeline.push_back(YearCount{static_cast<int>(year.year), year.count});
          return totals;
        });
        // A cancelled load lands nothing.
        if (cancel.isCancelled()) return std::optional<Stamped<ArchiveSession::Totals>>{};
        return std::optional(std::move(figures));
      },
      [this, ticket](BackgroundOutcome<std::optional<Stamped<ArchiveSession::Totals>>> outcome) {
        if (!statsTask_.finish(ticket) || alertedFailure(window_, outcome) || !*outcome.value) return;
        Stamped<ArchiveSession::Totals>& figures = **outcome.value;
        window_.session()->setTotals(std::move(figures.value), figures.generation);
        search_.applyLiveSearchDefault();
      },
      ReadConnection::figures);
}

void OrganisationModel::loadCachedSmartFolderCounts() {
  if (!window_.archive() || smartFolders().empty()) return;
  runOnArchive(
      window_,
      [folders = smartFolders(), generations = sharedStateGenerations(window_)](MailArchive& archive,
                                                                                const ArchiveReader& reader) {
        return generations->stamp([&] {
          std::map<std::string, SmartFolderCount> counts;
          ArchiveOrganisation organisation(archive, reader.catalog());
          for (const SmartFolder& folder : folders) {
            try {
              counts[folder.id] = organisation.smartFolderCount(folder, true, false);
            } catch (const std::exception&) {
              // That folder shows no count rather than a wrong one; the others are still counted.
            }
          }
          return counts;
        });
      },
      [this](const BackgroundOutcome<Stamped<std::map<std::string, SmartFolderCount>>>& outcome) {
        if (outcome.succeeded()) window_.session()->setSmartFolderCounts(outcome.value->value, outcome.value->generation);
        // The recount follows the cached wave, so that it never arrives before it.
        refreshSmartFolderCounts(false);
      },
      ReadConnection::figures);
}

void OrganisationModel::refreshSmartFolderCounts(bool force) {
  if (!window_.archive() || smartFolders().empty()) return;
  countTask_.cancel();
  const TaskHandle::Ticket ticket = countTask_.start();
  runOnArchive(
      window_,
      [force, folders = smartFolders(), cancel = ticket.cancel, generations = sharedStateGenerations(window_)](
          MailArchive& archive, const ArchiveReader& reader) {
        Stamped<std::map<std::string, SmartFolderCount>> counted{{}, generations->next(), std::nullopt};
        std::map<std::string, SmartFolderCount>& counts = counted.value;
        ArchiveOrganisation organisation(archive, reader.catalog());
        if (!force) {
          try {
            counts = organisation.refreshStaleSmartFolderCounts(folders);
            // A wave cancelled after it stored its counts leaves them cached but never shown,
            // and this one would skip them as fresh: publish every folder's current count.
            for (const SmartFolder& folder : folders)
              if (!counts.contains(folder.id)) counts[folder.id] = organisation.smartFolderCount(folder, false, false);
          } catch (const std::exception&) {
            counts.clear();
          }
          return counted;
        }
        for (const SmartFolder& folder : folders) {
          if (cancel.isCancelled()) return Stamped<std::map<std::string, SmartFolderCount>>{};
          try {
            counts[folder.id] = organisation.smartFolderCount(folder, false, true);
          } catch (const std::exception&) {
            // That folder shows no count rather than a wrong one; the others are still counted.
          }
        }
        return counted;
      },
      [this, ticket](const BackgroundOutcome<Stamped<std::map<std::string, SmartFolderCount>>>& outcome) {
        if (!countTask_.finish(ticket) || !outcome.succeeded()) return;
        window_.session()->setSmartFolderCounts(outcome.value->value, outcome.value->generation);
      },
      ReadConnection::figures);
}

}  // namespace vb

// The archive's organisation and figures as the views of it share them, and their loads.
#include "VellumboxApp/Model/SessionOrganisation.h"

#include <utility>

#include "ArchiveStore/Core/ArchiveReader.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Search/ArchiveBrowsing.h"
#include "ArchiveStore/Search/ArchiveOrganisation.h"
#include "VellumboxApp/Model/MainThread.h"
#include "VellumboxApp/Support/BootTiming.h"

namespace vb {

namespace {

// The lists a reload reads before the figures, each with the generation it was read under.
struct OrganisationLists {
  Stamped<std::vector<FolderRow>> folders;
  Stamped<std::vector<ArchiveTag>> tags;
  Stamped<std::vector<SmartFolder>> smartFolders;
  Stamped<std::vector<std::string>> headerNames;
};

using SmartFolderCounts = std::map<std::string, SmartFolderCount>;

}  // namespace

SessionOrganisation::SessionOrganisation(ArchiveSession& session) : session_(&session) {}

// One empty instance for the whole process, built without a session. It is for reading only: the
// setters and loads dereference session_, which this instance was never given.
const SessionOrganisation& SessionOrganisation::none() {
  static const SessionOrganisation empty;
  return empty;
}

// Tells both cancellable loads to stop; the worker of a forced recount looks at this between two
// folders.
SessionOrganisation::~SessionOrganisation() {
  totalsTask_.cancel();
  countTask_.cancel();
}

void SessionOrganisation::setFolders(std::vector<FolderRow> folders, std::optional<std::uint64_t> generation) {
  expectMainThread(*this);
  // The generation tells land() how this value stands in time to the one already held, and a
  // caller without one gets the next. The other setters that use land() work the same way.
  if (folders_.land(std::move(folders), session_->generations()->orNext(generation))) emit foldersChanged();
}

void SessionOrganisation::setHeaderNames(std::vector<std::string> names, std::optional<std::uint64_t> generation) {
  expectMainThread(*this);
  if (headerNames_.land(std::move(names), session_->generations()->orNext(generation))) emit headerNamesChanged();
}

void SessionOrganisation::setTags(std::vector<ArchiveTag> tags, std::optional<std::uint64_t> generation) {
  expectMainThread(*this);
  if (tags_.land(std::move(tags), session_->generations()->orNext(generation))) emit tagsChanged();
}

void SessionOrganisation::setSmartFolders(std::vector<SmartFolder> folders, std::optional<std::uint64_t> generation) {
  expectMainThread(*this);
  if (smartFolders_.land(std::move(folders), session_->generations()->orNext(generation))) emit smartFoldersChanged();
}

// Counts land folder by folder, each against the generation last recorded for its id. A folder
// missing from the map keeps the count it has, so a wave may cover just some folders.
void SessionOrganisation::setSmartFolderCounts(const SmartFolderCounts& counts, std::optional<std::uint64_t> generation) {
  expectMainThread(*this);
  const std::uint64_t landing = session_->generations()->orNext(generation);
  bool changed = false;
  for (const auto& [id, count] : counts) {
    // An id not seen before starts at 0, so its first count is accepted.
    std::uint64_t& landed = smartFolderCountGenerations_[id];
    // With 7 recorded, a wave of generation 5 is skipped, while 7 again or 9 is taken.
    if (landing < landed) continue;
    landed = landing;
    smartFolderCounts_[id] = count;
    changed = true;
  }
  // One signal for the whole wave, and none when each count was out of date or the map was empty.
  if (changed) emit smartFolderCountsChanged();
}

void SessionOrganisation::forgetSmartFolderCount(const std::string& id, std::uint64_t generation) {
  expectMainThread(*this);
  std::uint64_t& landed = smartFolderCountGenerations_[id];
  if (generation < landed) return;
  // The generation is recorded even if no count was held, so that a slower wave cannot bring the
  // count back: after forgetting at 8, a wave stamped 6 fails the test in setSmartFolderCounts().
  landed = generation;
  if (smartFolderCounts_.erase(id) != 0) emit smartFolderCountsChanged();
}

void SessionOrganisation::setTotals(Totals totals, std::optional<std::uint64_t> generation) {
  expectMainThread(*this);
  if (totals_.land(std::move(totals), session_->generations()->orNext(generation))) emit totalsChanged();
}

void SessionOrganisation::setDiskFigures(DiskFigures figures, std::optional<std::uint64_t> generation) {
  expectMainThread(*this);
  if (diskFigures_.land(std::move(figures), session_->generations()->orNext(generation))) emit diskFiguresChanged();
}

void SessionOrganisation::setCounters(Counters counters, std::optional<std::uint64_t> generation) {
  expectMainThread(*this);
  if (counters_.land(std::move(counters), session_->generations()->orNext(generation))) emit countersChanged();
}

void SessionOrganisation::reload() {
  runOnSession(
      *session_, this,
      [generations = session_->generations()](MailArchive&, const ArchiveReader& reader) {
        const Catalog& catalog = reader.catalog();
        // Stamps each list on its own: a list whose read fails carries its failure, and the others
        // are still read and landed.
        const auto timed = [&](const char* name, auto read) {
          return stampedRead(*generations, [&] { return BootTiming::measure(name, read); });
        };
        OrganisationLists lists;
        lists.folders = timed("folders", [&] { return catalog.folders(std::nullopt); });
        lists.smartFolders = timed("smartFolders", [&] { return catalog.smartFolders(); });
        lists.tags = timed("tags", [&] { return catalog.tags(); });
        lists.headerNames = timed("headerNames", [&] { return catalog.headerNames(300); });
        return lists;
      },
      [this](BackgroundOutcome<OrganisationLists> outcome) {
        if (!outcome.succeeded()) return;
        OrganisationLists& lists = *outcome.value;
        // The four land one by one, so views hear a separate signal for each list taken; the smart
        // folders must be in place before loadFigures() copies them.
        landLoaded(*session_, lists.folders, [this](auto value, std::uint64_t at) { setFolders(std::move(value), at); });
        landLoaded(*session_, lists.smartFolders,
                   [this](auto value, std::uint64_t at) { setSmartFolders(std::move(value), at); });
        landLoaded(*session_, lists.tags, [this](auto value, std::uint64_t at) { setTags(std::move(value), at); });
        landLoaded(*session_, lists.headerNames,
                   [this](auto value, std::uint64_t at) { setHeaderNames(std::move(value), at); });
        BootTiming::mark("refreshAll done");
        // The smart folders' counts need the folders just read.
        loadFigures();
      });
}

// Starts four loads that do not wait for one another; each lands its own part. The smart folders'
// recount is a fifth, started by the cached wave when it ends. All five ask for
// ReadConnection::figures, which reload() does not.
void SessionOrganisation::loadFigures() {
  loadTotals();
  loadCachedSmartFolderCounts();
  refreshCounters();
  refreshDiskUsage();
}

void SessionOrganisation::loadTotals() {
  // The ticket ties the result to this start: the worker checks its cancel flag, and the hand-back
  // drops a result whose ticket finish() does not accept.
  const TaskHandle::Ticket ticket = totalsTask_.start();
  runOnSession(
      *session_, this,
      [cancel = ticket.cancel, generations = session_->generations()](MailArchive& archive, const ArchiveReader& reader) {
        Stamped<Totals> totals = stampedRead(*generations, [&] {
          Totals read;
          read.stats = reader.catalog().stats();
          for (const ArchiveBrowsing::YearCount& year : ArchiveBrowsing(archive, reader.catalog()).timeline())
            read.timeline.push_back(YearCount{static_cast<int>(year.year), year.count});
          return read;
        });
        // A cancelled load lands nothing.
        if (cancel.isCancelled()) return std::optional<Stamped<Totals>>{};
        return std::optional(std::move(totals));
      },
      [this, ticket](BackgroundOutcome<std::optional<Stamped<Totals>>> outcome) {
        // finish() stands first so that it is called for a failed or cancelled load as well.
        if (!totalsTask_.finish(ticket) || !outcome.succeeded() || !*outcome.value) return;
        landLoaded(*session_, **outcome.value, [this](Totals value, std::uint64_t at) { setTotals(std::move(value), at); });
      },
      ReadConnection::figures);
}

void SessionOrganisation::loadCachedSmartFolderCounts() {
  if (smartFolders().empty()) return;
  // The folders are copied on the main thread; the worker never reads this object.
  runOnSession(
      *session_, this,
      [folders = smartFolders(), generations = session_->generations()](MailArchive& archive,
                                                                       const ArchiveReader& reader) {
        return generations->stamp([&] {
          return BootTiming::measure("cachedSmartFolderCounts", [&] {
            SmartFolderCounts counts;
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
        });
      },
      [this](const BackgroundOutcome<Stamped<SmartFolderCounts>>& outcome) {
        // A failed cached wave still leads on to the recount.
        if (outcome.succeeded()) setSmartFolderCounts(outcome.value->value, outcome.value->generation);
        // The recount follows the cached wave, so that it never arrives before it.
        refreshSmartFolderCounts(false);
      },
      ReadConnection::figures);
}

// Counts afresh and lands the result as one wave. Without force the stale folders are recounted
// and the rest filled in with their current count; with force each folder is counted in turn, and
// a folder that fails is left out.
void SessionOrganisation::refreshSmartFolderCounts(bool force) {
  if (smartFolders().empty()) return;
  const TaskHandle::Ticket ticket = countTask_.start();
  runOnSession(
      *session_, this,
      [force, folders = smartFolders(), cancel = ticket.cancel, generations = session_->generations()](
          MailArchive& archive, const ArchiveReader& reader) {
        return BootTiming::measure("refreshSmartFolderCounts", [&] {
          // The generation is drawn before the counting starts. If this wave gets 12 and a change
          // to a folder's count lands under 13 meanwhile, the late result loses against 13 for
          // that folder and still lands for the others.
          Stamped<SmartFolderCounts> counted{{}, generations->next(), std::nullopt};
          SmartFolderCounts& counts = counted.value;
          ArchiveOrganisation organisation(archive, reader.catalog());
          if (!force) {
            try {
              // Gives the folders it recounted; with three folders of which one was stale, the
              // loop below adds the other two.
              counts = organisation.refreshStaleSmartFolderCounts(folders);
              // A wave cancelled after it stored its counts leaves them cached but never shown,
              // and this one would skip them as fresh: publish every folder's current count.
              for (const SmartFolder& folder : folders)
                if (!counts.contains(folder.id)) counts[folder.id] = organisation.smartFolderCount(folder, false, false);
            } catch (const std::exception&) {
              // An exception may leave the map half filled. Empty, it makes setSmartFolderCounts()
              // change nothing and stay silent, so the counts on show remain.
              counts.clear();
            }
            return counted;
          }
          for (const SmartFolder& folder : folders) {
            // Checked before each folder, so cancelling costs at most the count in progress. The
            // empty result would change nothing even if it landed.
            if (cancel.isCancelled()) return Stamped<SmartFolderCounts>{};
            try {
              counts[folder.id] = organisation.smartFolderCount(folder, false, true);
            } catch (const std::exception&) {
              // That folder shows no count rather than a wrong one; the others are still counted.
            }
          }
          return counted;
        });
      },
      [this, ticket](const BackgroundOutcome<Stamped<SmartFolderCounts>>& outcome) {
        if (!countTask_.finish(ticket) || !outcome.succeeded()) return;
        setSmartFolderCounts(outcome.value->value, outcome.value->generation);
      },
      ReadConnection::figures);
}

// Has no ticket, unlike the totals: overlapping loads all run to the end and the generations
// settle which result stays.
void SessionOrganisation::refreshCounters() {
  runOnSession(
      *session_, this,
      [generations = session_->generations()](MailArchive&, const ArchiveReader& reader) {
        const Catalog& catalog = reader.catalog();
        // An exception in any of the counts gives up the whole set, so views do not get figures
        // from a half-finished read.
        return stampedRead(*generations, [&] {
          return BootTiming::measure("refreshCounters", [&] {
            Counters counters;
            counters.heldMessages = catalog.heldMessageCount();
            counters.expiredMessages = catalog.expiredMessageCount(Date::now());
            for (const AccountRow& account : catalog.accounts())
              counters.perAccount[account.id] = catalog.messageCount(account.id);
            return counters;
          });
        });
      },
      [this](BackgroundOutcome<Stamped<Counters>> outcome) {
        if (!outcome.succeeded()) return;
        landLoaded(*session_, *outcome.value,
                   [this](Counters value, std::uint64_t at) { setCounters(std::move(value), at); });
      },
      ReadConnection::figures);
}

void SessionOrganisation::refreshDiskUsage() {
  runOnSession(
      *session_, this,
      [generations = session_->generations()](MailArchive& archive, const ArchiveReader& reader) {
        return generations->stamp([&] {
          return BootTiming::measure("refreshDiskUsage", [&] {
            // The attachment types start out empty and stay so when only their breakdown fails.
            DiskFigures figures{archive.diskUsage(), {}};
            try {
              figures.attachmentTypes = FileTypeBreakdown::ofAttachments(reader.catalog(), 12);
            } catch (const std::exception&) {
              // The disk figures above stand; the list of attachment types is only an aside to them.
            }
            return figures;
          });
        });
      },
      [this](BackgroundOutcome<Stamped<DiskFigures>> outcome) {
        // A failed read lands nothing and passes nothing to the session; the earlier figures stay.
        if (!outcome.succeeded()) return;
        setDiskFigures(std::move(outcome.value->value), outcome.value->generation);
      },
      ReadConnection::figures);
}

}  // namespace vb

#pragma once
// How one archive is organised and what it holds, as every view of it shows it: its
// mailboxes, tags, smart folders and their counts, the header names its filters offer, its
// totals and messages per year, its disk usage and the sidebar's counts. The archive's
// session (ArchiveSession.h) owns it and reads it once for all views, on the session's
// pool; a write of a view lands what it read back after writing through the setters.
//
// Every setter takes what a read found under a generation (SharedState::land) and tells
// every view when it took it; a value set without a read takes a fresh generation.
// Lives on the main thread and is used there only.
#include <QObject>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Catalog/CatalogRows.h"
#include "ArchiveStore/Catalog/SmartFolder.h"
#include "ArchiveStore/Compliance/DiskUsage.h"
#include "VellumboxApp/Model/ArchiveSession.h"
#include "VellumboxApp/Model/BackgroundWork.h"

namespace vb {

class SessionOrganisation final : public QObject {
  Q_OBJECT

 public:
  // Messages per year, for the timeline.
  struct YearCount {
    int year = 0;
    std::int64_t count = 0;
    friend bool operator==(const YearCount&, const YearCount&) = default;
  };
  // The archive's totals and its messages per year.
  struct Totals {
    Catalog::Stats stats;
    std::vector<YearCount> timeline;
  };
  // The archive's disk usage and its attachments by kind.
  struct DiskFigures {
    std::optional<DiskUsage> usage;
    std::vector<FileTypeBreakdown> attachmentTypes;
  };
  // The sidebar's counts of messages.
  struct Counters {
    std::int64_t heldMessages = 0;
    std::int64_t expiredMessages = 0;
    // Messages per account id.
    std::map<std::int64_t, std::int64_t> perAccount;
  };

  explicit SessionOrganisation(ArchiveSession& session);
  // What a view shows while no archive is open: nothing, and it never changes.
  static const SessionOrganisation& none();
  // Its reads still running stop early, and what they find is dropped.
  ~SessionOrganisation() override;
  SessionOrganisation(const SessionOrganisation&) = delete;
  SessionOrganisation& operator=(const SessionOrganisation&) = delete;

  const std::vector<FolderRow>& folders() const { return folders_.value(); }
  void setFolders(std::vector<FolderRow> folders, std::optional<std::uint64_t> generation = std::nullopt);
  // The header names the filters offer, the most used first.
  const std::vector<std::string>& headerNames() const { return headerNames_.value(); }
  void setHeaderNames(std::vector<std::string> names, std::optional<std::uint64_t> generation = std::nullopt);
  const std::vector<ArchiveTag>& tags() const { return tags_.value(); }
  void setTags(std::vector<ArchiveTag> tags, std::optional<std::uint64_t> generation = std::nullopt);
  const std::vector<SmartFolder>& smartFolders() const { return smartFolders_.value(); }
  void setSmartFolders(std::vector<SmartFolder> folders, std::optional<std::uint64_t> generation = std::nullopt);
  // The counts beside the smart folders, by folder id; each folder's count is a part of
  // its own. `counts` replaces the counts of the folders it names.
  const std::map<std::string, SmartFolderCount>& smartFolderCounts() const { return smartFolderCounts_; }
  void setSmartFolderCounts(const std::map<std::string, SmartFolderCount>& counts, std::optional<std::uint64_t> generation = std::nullopt);
  // Forgets a folder's count (the folder was saved anew or deleted) unless a count read
  // later than `generation` has landed.
  void forgetSmartFolderCount(const std::string& id, std::uint64_t generation);
  const Totals& totals() const { return totals_.value(); }
  void setTotals(Totals totals, std::optional<std::uint64_t> generation = std::nullopt);
  const DiskFigures& diskFigures() const { return diskFigures_.value(); }
  void setDiskFigures(DiskFigures figures, std::optional<std::uint64_t> generation = std::nullopt);
  const Counters& counters() const { return counters_.value(); }
  void setCounters(Counters counters, std::optional<std::uint64_t> generation = std::nullopt);

  // Reads the lists above again, then the figures: the totals and timeline, the smart
  // folders' counts, the sidebar's counts and the disk usage. A list or figure that cannot
  // be read stays as it was (never empty, never a zero) and the session says why.
  void reload();
  // The totals and messages per year; a newer load cancels the one running.
  void loadTotals();
  // The smart folders' counts: recounted where the archive's content changed since they
  // were stored, or every one of them (`force`); a newer recount cancels the one running.
  void refreshSmartFolderCounts(bool force);
  // The held, expired and per-account counts.
  void refreshCounters();
  void refreshDiskUsage();

 signals:
  void foldersChanged();
  void headerNamesChanged();
  void tagsChanged();
  void smartFoldersChanged();
  void smartFolderCountsChanged();
  void totalsChanged();
  void diskFiguresChanged();
  void countersChanged();

 private:
  // The smart folders' counts as the catalog's cache holds them (stale ones too), then
  // the recount of the folders whose content changed.
  void loadCachedSmartFolderCounts();
  void loadFigures();

  SessionOrganisation() = default;

  // Null in none() alone.
  ArchiveSession* session_ = nullptr;
  SharedState<std::vector<FolderRow>> folders_;
  SharedState<std::vector<std::string>> headerNames_;
  SharedState<std::vector<ArchiveTag>> tags_;
  SharedState<std::vector<SmartFolder>> smartFolders_;
  std::map<std::string, SmartFolderCount> smartFolderCounts_;
  // The generation of each folder's count, or of its forgetting; kept after forgetting.
  std::map<std::string, std::uint64_t> smartFolderCountGenerations_;
  SharedState<Totals> totals_;
  SharedState<DiskFigures> diskFigures_;
  SharedState<Counters> counters_;

  // The totals' load and the smart-folder recount, one at a time each.
  TaskHandle totalsTask_;
  TaskHandle countTask_;
};

}  // namespace vb

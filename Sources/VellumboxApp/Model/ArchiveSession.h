#pragma once
// One open archive as every view of it in this process shares it: the archive, the read
// connections all of its views read through, the archive's own settings that views show
// (read on a pool, never on the main thread), and what the views show of it: its legal
// holds, tags, smart folders and their counts, accounts, its totals, timeline and disk
// usage, the sidebar's counts and how long its audit journal has grown. A change that one
// view reads shows in every view at once. A catalog rebuild in any view renews the read
// connections of all of them at once; reads still running finish on the connection they
// hold.
//
// Reads of that state run on a pool and land here in whatever order they finish. Each
// read takes a generation from generations() as it starts, and what it found replaces a
// part of the state only when no read of that part that started later has landed before
// it: a slow reload never puts an older list back over a newer one.
//
// After every write the session says what changed (ArchiveChange): every view of the
// archive reloads what it shows of it, and an erased message leaves every view at once.
//
// Lives on the main thread and is used there only; the archive and the readers it hands
// out are for work on a pool. The registry of open archives (OpenArchives.h) shares one
// session among the views of an archive; a view that opened an archive read-only beside
// another process has a session of its own.
#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Catalog/CatalogRows.h"
#include "ArchiveStore/Catalog/SmartFolder.h"
#include "ArchiveStore/Compliance/DiskUsage.h"
#include "ArchiveStore/Core/ArchiveManifest.h"
#include "ArchiveStore/Schedule/SyncSchedule.h"
#include "ArchiveStore/Search/SenderImagePolicy.h"
#include "Compliance/LegalHold.h"
#include "VellumboxApp/Model/ArchiveChange.h"

namespace vb {

class ArchiveReader;
class MailArchive;

// A part of a session's shared state as one read found it, with the generation that read
// took as it started.
template <class Value>
struct Stamped {
  Value value{};
  std::uint64_t generation = 0;
  // Why the read failed, in the interface language; its empty value is then never shown.
  std::optional<std::string> failure;
};

// A part of a session's shared state with the generation of the read it came from.
template <class Value>
class SharedState {
 public:
  const Value& value() const { return value_; }
  // Takes `value`, read under `generation`, unless a read that started later has landed
  // already; whether it took it.
  bool land(Value value, std::uint64_t generation) {
    if (generation < generation_) return false;
    value_ = std::move(value);
    generation_ = generation;
    return true;
  }

 private:
  Value value_{};
  std::uint64_t generation_ = 0;
};

class ArchiveSession final : public QObject {
  Q_OBJECT

 public:
  // The read connections of the views. Each is a connection of its own, so that a long
  // count never holds up a page of the list or the shown message.
  struct Readers {
    // Pages of the list, the shown message, the sidebar's lists and the settings below.
    std::shared_ptr<const ArchiveReader> pages;
    // The sidebar's counts and the archive's figures: held and expired messages, smart
    // folders, the timeline, top senders.
    std::shared_ptr<const ArchiveReader> figures;

    // Opens both on `archive`'s catalog; throws the catalog's error. Not on the main thread.
    static Readers of(MailArchive& archive);
  };

  // The archive's own settings as the views show them.
  struct Settings {
    // The archive's manifest (its name, policy and compression effort) and its folder.
    ArchiveManifest manifest;
    std::filesystem::path folder;
    SenderImagePolicy imagePolicy = SenderImagePolicy::defaultPolicy();
    SyncSchedule schedule = SyncSchedule::defaultSchedule();
    // The retention policy sheet's locations; empty when none is stored.
    QString duplicateCopyPath;
    QString secondCopyLocation;
    QString procedureDocument;

    // Read from `archive` and through its `reader`; a setting that cannot be read keeps its
    // default. Never throws. Not on the main thread.
    static Settings readFrom(const MailArchive& archive, const ArchiveReader& reader);
  };

  // The clock of the generations of reads of the shared state; safe on any thread.
  class Generations {
   public:
    std::uint64_t next() { return ++last_; }
    // What `read()` found, under a generation taken just before it starts.
    template <class Read>
    auto stamp(Read read) -> Stamped<decltype(read())> {
      const std::uint64_t generation = next();
      return {read(), generation, std::nullopt};
    }

   private:
    std::atomic<std::uint64_t> last_{0};
  };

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

  ArchiveSession(std::shared_ptr<MailArchive> archive, Readers readers, Settings settings);
  // The readers go before the archive they read through.
  ~ArchiveSession() override;
  ArchiveSession(const ArchiveSession&) = delete;
  ArchiveSession& operator=(const ArchiveSession&) = delete;

  const std::shared_ptr<MailArchive>& archive() const { return archive_; }
  const std::shared_ptr<const ArchiveReader>& reader() const { return readers_.pages; }
  const std::shared_ptr<const ArchiveReader>& figuresReader() const { return readers_.figures; }
  // Every view reads through `readers` from now on (made after a catalog rebuild).
  void renewReaders(Readers readers);

  const Settings& settings() const { return settings_; }
  // What a pool read found, or a view stored; every view learns of it.
  void setSettings(Settings settings);

  // Taken by every read of the state below, for work on a pool to hold on to.
  const std::shared_ptr<Generations>& generations() const { return generations_; }

  // The state below as the newest read of each part found it; each setter takes what a
  // read found under a generation (see SharedState::land) and tells every view when it
  // took it. A value a view sets itself, read from nowhere, is newer than every read.

  // The archive's legal holds, active and released.
  const std::vector<LegalHold>& holds() const { return holds_.value(); }
  void setHolds(std::vector<LegalHold> holds, std::uint64_t generation);
  const std::vector<ArchiveTag>& tags() const { return tags_.value(); }
  void setTags(std::vector<ArchiveTag> tags, std::uint64_t generation);
  const std::vector<SmartFolder>& smartFolders() const { return smartFolders_.value(); }
  void setSmartFolders(std::vector<SmartFolder> folders, std::uint64_t generation);
  // The counts beside the smart folders, by folder id; each folder's count is a part of
  // its own. `counts` replaces the counts of the folders it names.
  const std::map<std::string, SmartFolderCount>& smartFolderCounts() const { return smartFolderCounts_; }
  void setSmartFolderCounts(const std::map<std::string, SmartFolderCount>& counts, std::uint64_t generation);
  // Forgets a folder's count (the folder was saved anew or deleted) unless a count read
  // later than `generation` has landed.
  void forgetSmartFolderCount(const std::string& id, std::uint64_t generation);
  const Totals& totals() const { return totals_.value(); }
  void setTotals(Totals totals, std::uint64_t generation);
  const DiskFigures& diskFigures() const { return diskFigures_.value(); }
  void setDiskFigures(DiskFigures figures, std::uint64_t generation);
  const Counters& counters() const { return counters_.value(); }
  void setCounters(Counters counters, std::uint64_t generation);
  const std::vector<AccountRow>& accounts() const { return accounts_.value(); }
  void setAccounts(std::vector<AccountRow> accounts, std::uint64_t generation);
  const std::vector<std::vector<AccountRow>>& duplicateAccountGroups() const { return duplicateAccountGroups_.value(); }
  void setDuplicateAccountGroups(std::vector<std::vector<AccountRow>> groups, std::uint64_t generation);
  // How many entries the audit journal held when the newest work of any view on the
  // archive ended (a write that journalled, a read of the log). The journal only grows, so
  // the highest count is the newest.
  std::int64_t journalLength() const { return journalLength_; }
  void setJournalLength(std::int64_t length);

  // Tells every view of the archive what a write changed; `origin`, the view that wrote,
  // reloads what it shows by itself. Main thread only.
  void announce(const ArchiveChange& change, const QObject* origin);

 signals:
  void readersRenewed();
  void settingsChanged();
  void holdsChanged();
  void tagsChanged();
  void smartFoldersChanged();
  void smartFolderCountsChanged();
  void totalsChanged();
  void diskFiguresChanged();
  void countersChanged();
  void accountsChanged();
  void duplicateAccountGroupsChanged();
  // The journal holds entries that some views may not show yet.
  void journalGrew();
  // A write changed the archive (announce). `origin` is only to compare with, never to use.
  void changed(const vb::ArchiveChange& change, const QObject* origin);

 private:
  std::shared_ptr<MailArchive> archive_;
  // Declared after the archive, so that they go first.
  Readers readers_;
  Settings settings_;
  std::shared_ptr<Generations> generations_ = std::make_shared<Generations>();
  SharedState<std::vector<LegalHold>> holds_;
  SharedState<std::vector<ArchiveTag>> tags_;
  SharedState<std::vector<SmartFolder>> smartFolders_;
  std::map<std::string, SmartFolderCount> smartFolderCounts_;
  // The generation of each folder's count, or of its forgetting; kept after forgetting.
  std::map<std::string, std::uint64_t> smartFolderCountGenerations_;
  SharedState<Totals> totals_;
  SharedState<DiskFigures> diskFigures_;
  SharedState<Counters> counters_;
  SharedState<std::vector<AccountRow>> accounts_;
  SharedState<std::vector<std::vector<AccountRow>>> duplicateAccountGroups_;
  std::int64_t journalLength_ = 0;
};

}  // namespace vb

#pragma once
// One open archive as every view of it in this process shares it: the archive, the read
// connections all of its views read through, the archive's own settings that views show
// (read on a pool, never on the main thread), and one model per concern of what the views
// show of it, which reads that state once for all of them: how the archive is organised
// and what it holds (SessionOrganisation.h), its legal holds and audit journal
// (SessionCompliance.h) and its accounts (SessionAccounts.h). A change that one view
// reads shows in every view at once. A catalog rebuild in any view renews the read
// connections of all of them at once; reads still running finish on the connection they
// hold.
//
// Reads of that state run on the session's own pool and land in whatever order they
// finish. Each read takes a generation from generations() as it starts, and what it found
// replaces a part of the state only when no read of that part that started later has
// landed before it: a slow reload never puts an older list back over a newer one.
//
// After every write the session is told what changed (ArchiveChange): it reads the state
// the change touched again, once for all views, and every view of the archive reloads what
// it shows of its own (its list, its shown message); an erased message leaves every view
// at once. A write or job that goes on after its window closed is still announced here.
//
// Lives on the main thread and is used there only; the archive and the readers it hands
// out are for work on a pool. The registry of open archives (OpenArchives.h) shares one
// session among the views of an archive; a view that opened an archive read-only beside
// another process has a session of its own. Going, it cancels its reads, waits a moment
// for them at most and leaves them to end on their own on its pool.
#include <QObject>
#include <QString>
#include <QThreadPool>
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
#include "VellumboxApp/Model/ArchiveChange.h"
#include "VellumboxApp/Model/BackgroundWork.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

class ArchiveReader;
class MailArchive;
class SessionAccounts;
class SessionCompliance;
class SessionOrganisation;

// Which of the session's read connections a read uses: pages, the shown message, lists and
// settings on the main one; counts and figures on their own, so that no page or shown
// message ever waits behind a long count.
enum class ReadConnection { pages, figures };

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
    // The policy the journal last records, while archive.json holds another (put back from
    // a backup or edited): the retention policy sheet shows it beside archive.json's.
    std::optional<RetentionPolicy> journalledPolicy;

    // Read from `archive` and through its `reader`; a setting that cannot be read keeps its
    // default. Never throws. Not on the main thread.
    static Settings readFrom(const MailArchive& archive, const ArchiveReader& reader);
  };

  // The clock of the generations of reads of the shared state; safe on any thread.
  class Generations {
   public:
    std::uint64_t next() { return ++last_; }
    // `given`, or for a value set without a read, a generation newer than every read so far.
    std::uint64_t orNext(std::optional<std::uint64_t> given) { return given ? *given : next(); }
    // What `read()` found, under a generation taken just before it starts.
    template <class Read>
    auto stamp(Read read) -> Stamped<decltype(read())> {
      const std::uint64_t generation = next();
      return {read(), generation, std::nullopt};
    }

   private:
    std::atomic<std::uint64_t> last_{0};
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
  // Reads the settings again on the session's pool (a view stored one).
  void reloadSettings();

  // Taken by every read of the shared state, for work on a pool to hold on to.
  const std::shared_ptr<Generations>& generations() const { return generations_; }

  // The models of the archive's concerns, shared by every view of it.
  SessionOrganisation& organisation() const { return *organisation_; }
  SessionCompliance& compliance() const { return *compliance_; }
  SessionAccounts& accounts() const { return *accounts_; }

  // The pool the session's reads run on; it outlives the session while they still run.
  QThreadPool& threadPool() { return *threadPool_; }

  // Reads again everything the views show of the archive that is shared among them: the
  // settings and the state of every concern model. Asked for several times before the
  // main thread gets back to it (a write announced and its window reloading), it reads
  // once.
  void reload();
  // How many reloads the session has started.
  std::uint64_t reloadsStarted() const { return reloadsStarted_; }

  // Tells every view of the archive what a write changed, the one that wrote it too, and
  // reads again what the change touched of the shared state. Main thread only.
  void announce(const ArchiveChange& change);

 signals:
  void readersRenewed();
  void settingsChanged();
  // A read of the shared state failed; what every view shows of it stays as it was.
  void loadFailed(const QString& message);
  // A write changed the archive (announce).
  void changed(const vb::ArchiveChange& change);

 private:
  std::shared_ptr<MailArchive> archive_;
  // Declared after the archive, so that they go first.
  Readers readers_;
  Settings settings_;
  std::shared_ptr<Generations> generations_ = std::make_shared<Generations>();
  std::unique_ptr<QThreadPool> threadPool_;
  std::unique_ptr<SessionOrganisation> organisation_;
  std::unique_ptr<SessionCompliance> compliance_;
  std::unique_ptr<SessionAccounts> accounts_;
  bool reloadQueued_ = false;
  std::uint64_t reloadsStarted_ = 0;
};

// What `read()` found under a generation of the session's shared state taken just before
// it starts, or why it failed.
template <class Read>
auto stampedRead(ArchiveSession::Generations& generations, Read read) -> Stamped<decltype(read())> {
  Stamped<decltype(read())> stamped{{}, generations.next(), std::nullopt};
  try {
    stamped.value = read();
  } catch (const std::exception& error) {
    stamped.failure = localised(error);
  }
  return stamped;
}

// Lands what a load of the session found through `land(value, generation)`; a load that
// failed lands nothing, so that no view shows an empty list or a zero for it, and the
// session says why.
template <class Value, class Land>
void landLoaded(ArchiveSession& session, Stamped<Value>& read, Land land) {
  if (read.failure)
    emit session.loadFailed(QString::fromStdString(*read.failure));
  else
    land(std::move(read.value), read.generation);
}

// Runs `work(archive, reader)` on the session's pool with its archive and the chosen read
// connection; `done` runs on the main thread with the outcome, unless `receiver`, one of the
// session's models, is gone by then. Nothing runs without an archive.
template <class Work, class Done>
void runOnSession(ArchiveSession& session, QObject* receiver, Work work, Done done,
                  ReadConnection on = ReadConnection::pages) {
  std::shared_ptr<MailArchive> archive = session.archive();
  std::shared_ptr<const ArchiveReader> reader = on == ReadConnection::pages ? session.reader() : session.figuresReader();
  if (!archive || !reader) return;
  runInBackground(
      session.threadPool(), receiver,
      [archive, reader, work = std::move(work)]() mutable -> decltype(auto) { return work(*archive, *reader); },
      std::move(done));
}

}  // namespace vb

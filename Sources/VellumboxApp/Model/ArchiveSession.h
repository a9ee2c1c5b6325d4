#pragma once
// One open archive as every view of it in this process shares it: the archive, the read
// connections all of its views read through, the archive's own settings that views show
// (read on a pool, never on the main thread), its legal holds and its tags. A catalog rebuild in any view renews
// the read connections of all of them at once; reads still running finish on the
// connection they hold.
//
// Lives on the main thread and is used there only; the archive and the readers it hands
// out are for work on a pool. The registry of open archives (OpenArchives.h) shares one
// session among the views of an archive; a view that opened an archive read-only beside
// another process has a session of its own.
#include <QObject>
#include <QString>
#include <filesystem>
#include <memory>
#include <vector>

#include "ArchiveStore/Catalog/CatalogRows.h"
#include "ArchiveStore/Core/ArchiveManifest.h"
#include "ArchiveStore/Schedule/SyncSchedule.h"
#include "ArchiveStore/Search/SenderImagePolicy.h"
#include "Compliance/LegalHold.h"

namespace vb {

class ArchiveReader;
class MailArchive;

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

  // The archive's legal holds, active and released, as a view last read them; a hold
  // placed or released in one view shows in every view at once.
  const std::vector<LegalHold>& holds() const { return holds_; }
  void setHolds(std::vector<LegalHold> holds);
  // The archive's tags as a view last read them; shared the same way.
  const std::vector<ArchiveTag>& tags() const { return tags_; }
  void setTags(std::vector<ArchiveTag> tags);

 signals:
  void readersRenewed();
  void settingsChanged();
  void holdsChanged();
  void tagsChanged();

 private:
  std::shared_ptr<MailArchive> archive_;
  // Declared after the archive, so that they go first.
  Readers readers_;
  Settings settings_;
  std::vector<LegalHold> holds_;
  std::vector<ArchiveTag> tags_;
};

}  // namespace vb

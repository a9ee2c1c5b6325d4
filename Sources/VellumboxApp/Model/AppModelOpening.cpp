// Opening an archive in a window, handing it to the window that already has it, closing
// it, and the explanation of a read-only archive.
#include <QFileInfo>
#include <QFutureWatcher>
#include <chrono>
#include <filesystem>
#include <thread>

#include "ArchiveStore/Core/ArchiveError.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Schedule/JobScheduler.h"
#include "ArchiveStore/Schedule/ProgramRunner.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ComplianceJob.h"
#include "VellumboxApp/Model/OpenArchives.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/BootTiming.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

namespace {

constexpr int openAttempts = 7;
// How long letting go of an archive waits for its cancelled work before the window moves on.
constexpr auto letGoPatience = std::chrono::milliseconds(500);
constexpr auto lockRetryPause = std::chrono::milliseconds(50);

bool heldByVellumbox(const ArchiveError& error) {
  // The lock names the holding process as the kernel knows it ("vellumbox-app").
  return QString::fromStdString(error.holder().value_or(std::string()))
      .contains(QStringLiteral("vellumbox"), Qt::CaseInsensitive);
}

// Opens for writing; a lock held by one of our own processes (a window closing, a
// collection finishing) is waited for briefly before giving up.
std::shared_ptr<MailArchive> openWaitingForOurs(const QString& path) {
  for (int attempt = 1;; ++attempt) {
    try {
      return std::make_shared<MailArchive>(utf8(path), false);
    } catch (const ArchiveError& error) {
      if (error.kind() != ArchiveError::Kind::lockedByAnother || attempt >= openAttempts || !heldByVellumbox(error))
        throw;
      std::this_thread::sleep_for(lockRetryPause);
    }
  }
}

// Failures of opening whose repair is a rebuild of the catalog from the pack files.
bool repairedByRebuild(const std::exception& error) {
  const auto* archiveError = dynamic_cast<const ArchiveError*>(&error);
  return archiveError && (archiveError->kind() == ArchiveError::Kind::catalogLost ||
                          archiveError->kind() == ArchiveError::Kind::keyStoreDamaged);
}

}  // namespace

void AppModel::open(const QString& path) { openNoting(path, {}); }

void AppModel::openNoting(const QString& path, QStringList notices) {
  BootTiming::mark("open(" + utf8(QFileInfo(path).fileName()) + ") begins");
  const QString target = canonicalArchivePath(path);
  if (archive_ && canonicalArchivePath(archivePath_) == target) {
    if (onArchiveOpened) onArchiveOpened(target);
    return;
  }
  OpenArchives& registry = OpenArchives::shared();
  if (!wantsAdditionalView_ && !registry.claim(target, this)) {
    if (!registry.raiseWindow(target) && openInNewWindow) openInNewWindow(target);
    if (!archive_ && requestClose) requestClose();
    return;
  }

  std::shared_ptr<MailArchive> opened;
  bool lockedElsewhere = false;
  std::optional<QString> holder;
  std::shared_ptr<const ArchiveReader> reader;
  try {
    try {
      opened = BootTiming::measure(
          "MailArchive.open", [&] { return registry.acquire(target, [&] { return openWaitingForOurs(target); }); });
    } catch (const ArchiveError& error) {
      if (error.kind() != ArchiveError::Kind::lockedByAnother) throw;
      // Another process writes to it: reading is still possible, beside the registry.
      lockedElsewhere = true;
      opened = std::make_shared<MailArchive>(utf8(target), true);
      if (error.holder()) holder = qtext(*error.holder());
    }
    reader = std::make_shared<const ArchiveReader>(*opened);
  } catch (const std::exception& error) {
    if (opened && !lockedElsewhere) registry.relinquish(target);
    // A failed switch keeps the archive shown, and its claim; only the new claim goes.
    registry.release(target, this);
    std::error_code missing;
    if (!std::filesystem::exists(utf8(target), missing)) {
      forgetRecent(preferences_, target);
      setErrorTitle(qtext(translated(VB_TRANSLATE("Vellumbox", "Archive not found"))));
      setErrorMessage(filledText(VB_TRANSLATE("Vellumbox", "The archive at %@ is no longer there. It has been removed "
                                                       "from the recent archives."), {utf8(target)}));
    } else if (const auto* archiveError = dynamic_cast<const ArchiveError*>(&error);
               archiveError && archiveError->kind() == ArchiveError::Kind::notAnArchive) {
      forgetRecent(preferences_, target);
      setErrorTitle(qtext(translated(VB_TRANSLATE("Vellumbox", "Not a Vellumbox archive"))));
      setErrorMessage(filledText(VB_TRANSLATE("Vellumbox", "%@ is not a Vellumbox archive. Choose a .vellumbox archive, "
                                                       "or import this file into an archive instead."), {utf8(target)}));
    } else {
      // The rebuild needs the archive for writing, which another process holds.
      if (!lockedElsewhere && repairedByRebuild(error)) setRebuildableArchive(target);
      setErrorTitle(qtext(translated(VB_TRANSLATE("Vellumbox", "Could not open the archive"))));
      setErrorMessage(qtext(localised(error)));
    }
    return;
  }

  // Switching archives closes the one shown before: its lock and registry entries go.
  close();
  setOpenedReadOnly(lockedElsewhere || opened->isReadOnly());
  setLockNotice(holder);
  archiveFromRegistry_ = !lockedElsewhere;
  setArchive(std::move(opened), target, std::move(reader));
  if (raiseHostWindow_) registry.setRaiseCallback(target, raiseHostWindow_);
  const QString name = qtext(archive_->manifest().name);
  setArchiveName(name);
  remember(preferences_, target);
  setSelection(SidebarSelection{});
  setSearchText(QString());
  if (!openedReadOnly_)
    setStatusLine(filledText(VB_TRANSLATE("Vellumbox", "Opened %@"), {utf8(name)}));
  else if (archive_->storage() != StorageAccess::writable)
    setStatusLine(filledText(VB_TRANSLATE("Vellumbox", "Opened %@ read-only — it is kept where nothing can be written"), {utf8(name)}));
  else if (!lockNotice_ && archive_->newerFormatNotice())
    setStatusLine(filledText(VB_TRANSLATE("Vellumbox", "Opened %@ read-only — a newer version of Vellumbox wrote it"), {utf8(name)}));
  else
    setStatusLine(filledText(VB_TRANSLATE("Vellumbox", "Opened %@ read-only — it is open for writing elsewhere"), {utf8(name)}));
  for (const std::string& notice : archive_->interruptedOperationNotices()) notices << qtext(notice);
  if (!notices.isEmpty()) setOpeningNotices(std::move(notices));
  if (onArchiveOpened) onArchiveOpened(target);
  if (!archive_->isReadOnly()) {
    // A collection job installed for an archive that has since moved, or by an older
    // program, is brought up to date (it reads only the job's own files otherwise).
    BootTiming::measure("LaunchAgent.repairIfStale", [&] {
      ProcessRunner runner;
      JobScheduler(runner, JobScheduler::Locations::ofCurrentUser(), JobScheduler::ProgramPaths::ofRunningProgram())
          .repairIfStale(archive_->manifest().archiveID, archive_->folder(), archive_->syncSchedule());
    });
  }
  refreshAll();
}

void AppModel::rebuildAndOpen(const QString& path) {
  const QString target = canonicalArchivePath(path);
  beginActivity(qtext(translated(VB_TRANSLATE("Vellumbox", "Rebuilding the catalog from the pack files"))), false);
  const ActivityProgress progress(*this, activity_->id);
  runInBackground(
      threadPool_, this,
      [target, progress, cancel = cancelFlag_] {
        return MailArchive::rebuildCatalogOf(
            utf8(target), [&](const MailArchive::RebuildProgress& report) { showRebuildProgress(progress, report); },
            cancel);
      },
      [this, target](const BackgroundOutcome<MailArchive::RebuildProgress>& outcome) {
        endJob(*this, outcome, rebuildSummary);
        if (!outcome.succeeded()) return;
        // What the rebuild could not restore comes first; the opening may add its own.
        QStringList remarks;
        for (const MailArchive::RebuildProgress::Note& remark : outcome.value->remarks)
          remarks << qtext(localised(remark.message));
        openNoting(target, std::move(remarks));
        if (!archive_ || archivePath_ != target) return;
        // The opening's list reload would replace the rebuild's result on the status line.
        const QString summary = rebuildSummary(*outcome.value);
        refreshAllThen([this, summary] { setStatusLine(summary); });
        setStatusLine(summary);
      });
}

void AppModel::reopenMostRecentArchive() {
  if (archive_) return;
  const std::vector<QString> recent = recentArchives(preferences_);
  if (recent.empty() || OpenArchives::shared().claimant(recent.front()) != nullptr) return;
  open(recent.front());
}

void AppModel::openChosen(const QString& path) {
  if (QFileInfo(path).suffix().compare(QStringLiteral("vellumbox"), Qt::CaseInsensitive) != 0) {
    setPendingImportSource(path);
    setSheet(AppSheet::importSource);
    return;
  }
  if (archive_ && openInNewWindow)
    openInNewWindow(path);
  else
    open(path);
}

void AppModel::letGoOfArchive() {
  if (!archive_) return;
  OpenArchives::shared().release(archivePath_, this);
  if (archiveFromRegistry_) OpenArchives::shared().relinquish(archivePath_);
  archiveFromRegistry_ = false;
}

void AppModel::close() {
  if (!archive_) return;
  letGoOfArchive();
  statsTask_.cancel();
  countTask_.cancel();
  detailTask_.cancel();
  setArchive(nullptr, QString(), nullptr);
  setArchiveName(filledText(VB_TRANSLATE("Vellumbox", "No archive")));
  setOpenedReadOnly(false);
  setLockNotice(std::nullopt);
}

void AppModel::setArchive(std::shared_ptr<MailArchive> archive, const QString& path,
                          std::shared_ptr<const ArchiveReader> reader) {
  if (archive_) {
    // Work still running holds the old archive, and with it its lock: reads and the
    // window's job (an import keeps what it has committed) are asked to stop, and waited
    // for a moment, so that the archive is usually closed once the window has let go of
    // it. A job that takes longer ends on its own; what it and the reads hand back
    // belongs to the archive let go of and is dropped.
    archiveWork_.cancel();
    cancelFlag_.cancel();
    statsTask_.cancel();
    countTask_.cancel();
    detailTask_.cancel();
    threadPool_.waitForDone(static_cast<int>(letGoPatience.count()));
    qDeleteAll(findChildren<QFutureWatcherBase*>(Qt::FindDirectChildrenOnly));
    archiveWork_ = CancellationToken();
    if (activity_) setActivity(std::nullopt);
  }
  // The reader reads through the archive: it goes first.
  reader_ = std::move(reader);
  archive_ = std::move(archive);
  archivePath_ = path;
  emit archiveChanged();
}

void AppModel::renewReader(std::shared_ptr<const ArchiveReader> reader) { reader_ = std::move(reader); }

QString AppModel::readOnlyExplanation() const {
  if (lockNotice_)
    return filledText(VB_TRANSLATE("Vellumbox", "Open for writing in %@. Syncing, importing and anything else that "
                                            "writes is unavailable until it is closed there."), {utf8(*lockNotice_)});
  if (archive_ && archive_->storage() != StorageAccess::writable)
    return qtext(translated(VB_TRANSLATE(
        "Vellumbox", "This archive is kept where nothing can be written — a locked disk, a disk image opened "
                     "read-only, or a folder without write permission. It can be read, searched, verified, "
                     "printed and exported; nothing done here is recorded in its journal.")));
  if (archive_ && archive_->newerFormatNotice())
    return qtext(translated(VB_TRANSLATE("Vellumbox", "A newer version of Vellumbox wrote this archive. This one "
                                                      "can read it, but writing to it could lose what the newer "
                                                      "version records.")));
  return qtext(translated(VB_TRANSLATE("Vellumbox", "Open for writing elsewhere.")));
}

}  // namespace vb

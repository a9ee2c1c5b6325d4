// Opening an archive in a window, handing it to the window that already has it, closing
// it, and the explanation of a read-only archive.
#include <QFileInfo>
#include <QFutureWatcher>
#include <chrono>
#include <filesystem>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/ArchiveError.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Schedule/JobScheduler.h"
#include "ArchiveStore/Schedule/ProgramRunner.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/ArchiveSession.h"
#include "VellumboxApp/Model/ArchiveSetupModel.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/ComplianceJob.h"
#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/ExportModel.h"
#include "VellumboxApp/Model/OpenArchives.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Model/SessionOrganisation.h"
#include "VellumboxApp/Support/BootTiming.h"
#include "VellumboxApp/Support/Localisation.h"
#include "VellumboxApp/Support/SearchIndexTexts.h"

namespace vb {

namespace {

// Failures of opening whose repair is a rebuild of the catalog from the pack files.
bool repairedByRebuild(const std::exception& error) {
  const auto* archiveError = dynamic_cast<const ArchiveError*>(&error);
  return archiveError && (archiveError->kind() == ArchiveError::Kind::catalogLost ||
                          archiveError->kind() == ArchiveError::Kind::catalogDamaged);
}

}  // namespace

void AppModel::open(const QString& path) { openNoting(path, {}); }

void AppModel::openNoting(const QString& path, QStringList notices, std::function<void()> afterOpening) {
  BootTiming::mark("open(" + utf8(QFileInfo(path).fileName()) + ") begins");
  const QString target = canonicalArchivePath(path);
  // Asked again for the archive it is opening (a double click): that opening goes on.
  if (opening_.running && opening_.target == target && notices.isEmpty() && !afterOpening) return;
  if (archive_ && canonicalArchivePath(archivePath_) == target) {
    dropOpening();
    if (onArchiveOpened) onArchiveOpened(target);
    return;
  }
  OpenArchives& registry = OpenArchives::shared();
  if (!wantsAdditionalView_ && !registry.claim(target, this)) {
    if (!registry.raiseWindow(target) && openInNewWindow) openInNewWindow(target);
    if (!archive_ && !opening_.running && requestClose) requestClose();
    return;
  }
  dropOpening(target);

  const unsigned long long generation =
      startOpening(target, filledText(VB_TRANSLATE("Vellumbox", "Opening %@"), {utf8(QFileInfo(target).completeBaseName())}),
                   filledText(VB_TRANSLATE("Vellumbox", "%@ could not be opened"), {utf8(QFileInfo(target).completeBaseName())}));
  runInBackground(
      *threadPool_, this,
      [target, shared = registry.archiveOf(target), cancel = opening_.cancel]() mutable {
        return openArchiveFolder(target, std::move(shared), cancel);
      },
      [this, generation, target, notices = std::move(notices),
       afterOpening = std::move(afterOpening)](BackgroundOutcome<OpenedArchive> outcome) mutable {
        if (!finishOpening(generation)) return;
        OpenedArchive& opened = *outcome.value;
        if (opened.failure) {
          try {
            std::rethrow_exception(opened.failure);
          } catch (const std::exception& error) {
            showOpenFailure(error, target, opened.lockedElsewhere);
          }
          return;
        }
        showOpened(std::move(opened), target, std::move(notices));
        if (afterOpening && archive_ && archivePath_ == target) afterOpening();
      });
}

unsigned long long AppModel::startOpening(const QString& target, const QString& title, const QString& failureTitle) {
  opening_.running = true;
  opening_.target = target;
  if (activity_) {
    // Another job's activity stays in view; the opening can still be dropped by a newer one.
    opening_.activityID.clear();
    opening_.cancel = CancellationToken();
  } else {
    beginActivity(title, true, failureTitle);
    opening_.activityID = activity_->id;
    opening_.cancel = cancelFlag_;
  }
  return opening_.requests.next();
}

bool AppModel::finishOpening(unsigned long long generation) {
  if (!opening_.requests.isCurrent(generation)) return false;
  if (opening_.cancel.wasCancelled()) {
    dropOpening();
    return false;
  }
  opening_.running = false;
  if (activity_ && activity_->id == opening_.activityID) setActivity(std::nullopt);
  return true;
}

void AppModel::dropOpening(const QString& keepClaim) {
  if (!opening_.running) return;
  opening_.requests.invalidate();
  opening_.running = false;
  opening_.cancel.cancel();
  if (activity_ && activity_->id == opening_.activityID) setActivity(std::nullopt);
  if (!opening_.target.isEmpty() && opening_.target != keepClaim && opening_.target != archivePath_)
    OpenArchives::shared().release(opening_.target, this);
}

void AppModel::showOpenFailure(const std::exception& error, const QString& target, bool lockedElsewhere) {
  // A failed switch keeps the archive shown, and its claim; only the new claim goes.
  OpenArchives::shared().release(target, this);
  std::error_code missing;
  if (!std::filesystem::exists(utf8(target), missing)) {
    const bool wasRecent = forgetRecent(preferences_, target);
    setErrorTitle(qtext(translated(VB_TRANSLATE("Vellumbox", "Archive not found"))));
    // A path typed or handed over that never was an archive here was never among the recent ones.
    setErrorMessage(wasRecent ? filledText(VB_TRANSLATE("Vellumbox", "The archive at %@ is no longer there. It has "
                                                                     "been removed from the recent archives."),
                                           {utf8(target)})
                              : filledText(VB_TRANSLATE("Vellumbox", "Nothing exists at %@. Check the path, or choose "
                                                                     "the archive with File ▸ Open Archive…"),
                                           {utf8(target)}));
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
}

void AppModel::showOpened(OpenedArchive opened, const QString& target, QStringList notices) {
  OpenArchives& registry = OpenArchives::shared();
  const bool lockedElsewhere = opened.lockedElsewhere;
  const auto ownSession = [&] {
    return std::make_shared<ArchiveSession>(opened.archive, std::move(opened.readers), std::move(opened.settings));
  };
  // Another window may have opened it meanwhile: its session is shared, and this opening's
  // copy, which then could only read, is closed. One opened read-only beside another
  // process is this window's own: shared, it would live on in this window's further views
  // after this window closed, and the next window to open the archive would get it and
  // stay read-only though the other process had let go.
  std::shared_ptr<ArchiveSession> session = lockedElsewhere ? ownSession() : registry.acquire(target, ownSession);
  // Switching archives closes the one shown before: its lock and registry entries go.
  close();
  setOpenedReadOnly(lockedElsewhere || session->archive()->isReadOnly());
  setLockNotice(opened.holder ? std::optional<QString>(qtext(*opened.holder)) : std::nullopt);
  archiveFromRegistry_ = !lockedElsewhere;
  setArchive(std::move(session), target);
  if (raiseHostWindow_) registry.setRaiseCallback(target, raiseHostWindow_);
  const QString name = qtext(session_->settings().manifest.name);
  setArchiveName(name);
  remember(preferences_, target);
  setSelection(SidebarSelection{});
  search_->setSearchText(QString());
  if (!openedReadOnly_)
    setStatusLine(filledText(VB_TRANSLATE("Vellumbox", "Opened %@"), {utf8(name)}));
  else if (archive_->storage() != StorageAccess::writable)
    setStatusLine(filledText(VB_TRANSLATE("Vellumbox", "Opened %@ read-only — it is kept where nothing can be written"), {utf8(name)}));
  else if (!lockNotice_ && archive_->newerFormatNotice())
    setStatusLine(filledText(VB_TRANSLATE("Vellumbox", "Opened %@ read-only — a newer version of Vellumbox wrote it"), {utf8(name)}));
  else
    setStatusLine(filledText(VB_TRANSLATE("Vellumbox", "Opened %@ read-only — it is open for writing elsewhere"), {utf8(name)}));
  for (const std::string& notice : archive_->interruptedOperationNotices()) notices << qtext(notice);
  rebuildSetsJournalEntriesAside_ = archive_->journalFoundCut().has_value() || !archive_->journalGround().whole();
  // Said in every open, read-only too: searches there run on the index as it is. Only a
  // window that can write is told to rebuild it here.
  if (const std::optional<std::string> notice = searchindextext::notice(opened.searchIndexGap))
    notices << qtext(*notice + " " +
                     translated(openedReadOnly_
                                    ? VB_TRANSLATE("Vellumbox", "Open the archive for writing and choose Archive ▸ "
                                                                "Rebuild Search Index to bring it up to date.")
                                    : VB_TRANSLATE("Vellumbox", "Choose Archive ▸ Rebuild Search Index to bring it up "
                                                                "to date; the messages themselves are not touched.")));
  if (!notices.isEmpty()) setOpeningNotices(std::move(notices));
  if (onArchiveOpened) onArchiveOpened(target);
  if (!archive_->isReadOnly()) {
    // A collection job installed for an archive that has since moved, or by an older
    // program, is brought up to date (it reads only the job's own files otherwise).
    runInBackground(
        *threadPool_, this,
        [archiveID = session_->settings().manifest.archiveID, folder = session_->settings().folder,
         schedule = session_->settings().schedule] {
          BootTiming::measure("LaunchAgent.repairIfStale", [&] {
            ProcessRunner runner;
            JobScheduler(runner, JobScheduler::Locations::ofCurrentUser(), JobScheduler::ProgramPaths::ofRunningProgram())
                .repairIfStale(archiveID, folder, schedule);
          });
        },
        [](const BackgroundOutcome<void>&) {});
  }
  refreshAll();
}

void AppModel::rebuildAndOpen(const QString& path) {
  const QString target = canonicalArchivePath(path);
  beginActivity(qtext(translated(VB_TRANSLATE("Vellumbox", "Rebuilding the catalog from the pack files"))), false,
                filledText(VB_TRANSLATE("Vellumbox", "The catalog could not be rebuilt from the pack files")));
  const ActivityProgress progress(*this, activity_->id);
  runInBackground(
      *threadPool_, this,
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
        // The opening's list reload would replace the rebuild's result on the status line.
        const QString summary = rebuildSummary(*outcome.value);
        openNoting(target, std::move(remarks), [this, summary] {
          refreshAllKeepingStatus(summary);
        });
      });
}

void AppModel::reopenMostRecentArchive() {
  if (archive_ || opening_.running) return;
  const std::vector<QString> recent = recentArchives(preferences_);
  if (recent.empty() || OpenArchives::shared().claimant(recent.front()) != nullptr) return;
  open(recent.front());
}

void AppModel::openChosen(const QString& path) {
  if (QFileInfo(path).suffix().compare(QStringLiteral("vellumbox"), Qt::CaseInsensitive) != 0) {
    setup_->setPendingImportSource(path);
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
  if (archiveFromRegistry_) OpenArchives::shared().relinquish(archivePath_);
  OpenArchives::shared().release(archivePath_, this);
  archiveFromRegistry_ = false;
}

void AppModel::close() {
  dropOpening();
  if (!archive_) return;
  letGoOfArchive();
  setArchive(nullptr, QString());
  // The rows and the selection were the closed archive's: the next one starts without them.
  search_->setMessages({});
  setSelectedMessageID(std::nullopt);
  setSelectedMessageIDs({});
  setArchiveName(filledText(VB_TRANSLATE("Vellumbox", "No archive")));
  setOpenedReadOnly(false);
  setLockNotice(std::nullopt);
}

void AppModel::setArchive(std::shared_ptr<ArchiveSession> session, const QString& path) {
  if (session_) {
    // Work still running holds the old archive, and with it its lock: reads and the
    // window's job (an import keeps what it has committed) are asked to stop, and waited
    // for a moment, so that the archive is usually closed once the window has let go of
    // it. A job that takes longer ends on its own; what the reads hand back belongs to the
    // archive let go of and is dropped, and the session announces the job once it ends.
    stopWork(letGoPatience);
    archiveWork_ = CancellationToken();
    // The job let go of may have written already: the other windows show that now.
    if (activity_) session_->announce(ArchiveChange::everything());
    if (activity_) setActivity(std::nullopt);
    disconnect(session_.get(), nullptr, this, nullptr);
  }
  pendingChange_ = ArchiveChange{};
  ownReader_.reset();
  ownReaderOpenings_.invalidate();
  archive_ = session ? session->archive() : nullptr;
  session_ = std::move(session);
  archivePath_ = path;
  if (session_) {
    // A rebuild in any view of the archive renews the readers of all: each shows the new catalog.
    connect(session_.get(), &ArchiveSession::readersRenewed, this, [this] {
      openOwnReader();
      refreshAll();
    });
    connect(session_.get(), &ArchiveSession::settingsChanged, this, &AppModel::imagePolicyChanged);
    connect(session_.get(), &ArchiveSession::changed, this, &AppModel::showChange);
    // A read of what the views share failed: what they show stays as it was, and says why.
    connect(session_.get(), &ArchiveSession::loadFailed, this, [this](const QString& message) { setErrorMessage(message); });
    connect(&session_->organisation(), &SessionOrganisation::totalsChanged, search_.get(),
            &SearchModel::applyLiveSearchDefault);
  }
  openOwnReader();
  emit archiveChanged();
}

void AppModel::openOwnReader() {
  ownReader_.reset();
  const unsigned long long generation = ownReaderOpenings_.next();
  if (!archive_) return;
  runInBackground(
      *threadPool_, this, [archive = archive_] { return std::make_shared<const ArchiveReader>(*archive); },
      [this, generation, shown = std::weak_ptr<MailArchive>(archive_)](
          BackgroundOutcome<std::shared_ptr<const ArchiveReader>> outcome) {
        if (!ownReaderOpenings_.isCurrent(generation) || !stillShows(*this, shown)) return;
        // Without a connection of its own the window goes on reading through the session's.
        if (outcome.succeeded()) ownReader_ = std::move(*outcome.value);
      });
}

void AppModel::stopWork(std::chrono::milliseconds patience) {
  archiveWork_.cancel();
  if (!activityOutlivesWindow_) cancelFlag_.cancel();
  reading_->cancelDetail();
  threadPool_->waitForDone(static_cast<int>(patience.count()));
  accounts_->dropScheduledCollection();
  for (QObject* receiver : std::initializer_list<QObject*>{this, compliance_.get(), exports_.get(), organisation_.get(),
                                                            accounts_.get(), reading_.get(), search_.get(),
                                                            setup_.get()})
    qDeleteAll(receiver->findChildren<QFutureWatcherBase*>(Qt::FindDirectChildrenOnly));
}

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

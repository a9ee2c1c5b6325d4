#pragma once
// The model of one archive window and the spine of the application. Each archive window
// makes exactly one AppModel and keeps it for the window's life. It is the window's
// WindowContext (WindowContext.h): the session of the archive it shows, the selection, the
// status line, the sheets and alerts and its one long-running activity, and it owns the
// models of the window's concerns, which the views of one concern are given instead of it.
// What is left here is the window's own work: opening, showing a new archive and
// rebuilding, and the hooks to the window that hosts it.
//
// Every property notifies its readers through its change signal on every write. The model
// lives on the main thread; engine work runs on the model's thread pool (BackgroundWork.h)
// and hands its result back to the main thread, where it is dropped when the model is gone
// or the request went stale. Nothing touches the model from a worker thread.
//
// One class over several files, each with the operations of one concern:
//   state, construction, registry of live models    AppModel.cpp, AppModelState.cpp
//   opening, closing and recent archives            AppModelOpening.cpp, AppModelRecents.cpp
//   reloading what the window shows                 AppModelRefresh.cpp
//   showing a newly created archive                 AppModelCreating.cpp
//   creating, importing and converting              ArchiveSetupModel.h (their own model)
//   the window's activity                           AppModelActivity.cpp
//   accounts and collection                         AccountsModel.h (their own model)
//   message list, live search and paging            SearchModel.h (the list's own model)
//   the shown message following the selection       AppModelMessageActions.cpp
//   the reading pane                                ReadingModel.h (the pane's own model)
//   rebuilding the catalog                          AppModelCompliance.cpp
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ArchiveStore/Storage/CompressionEffort.h"
#include "Compliance/RetentionPolicy.h"
#include "VellumboxApp/Model/ArchiveChange.h"
#include "VellumboxApp/Model/ArchiveOpening.h"
#include "VellumboxApp/Model/BackgroundWork.h"
#include "VellumboxApp/Model/WindowContext.h"

namespace vb {

class AccountsModel;
class ArchiveSetupModel;
class ComplianceModel;
class ExportModel;
class OrganisationModel;
class ReadingModel;
class SearchModel;

class AppModel final : public WindowContext {
  Q_OBJECT

 public:
  // Archive and identity
  Q_PROPERTY(QString archiveName READ archiveName WRITE setArchiveName NOTIFY archiveNameChanged)
  Q_PROPERTY(bool openedReadOnly READ openedReadOnly WRITE setOpenedReadOnly NOTIFY openedReadOnlyChanged)
  Q_PROPERTY(std::optional<QString> lockNotice READ lockNotice WRITE setLockNotice NOTIFY lockNoticeChanged)
  Q_PROPERTY(bool wantsAdditionalView READ wantsAdditionalView WRITE setWantsAdditionalView NOTIFY wantsAdditionalViewChanged)
  // Message list and search
  Q_PROPERTY(SidebarSelection selection READ selection WRITE setSelection NOTIFY selectionChanged)
  // Selection and reading
  Q_PROPERTY(std::set<std::int64_t> selectedMessageIDs READ selectedMessageIDs WRITE setSelectedMessageIDs NOTIFY selectedMessageIDsChanged)
  Q_PROPERTY(std::optional<std::int64_t> selectedMessageID READ selectedMessageID WRITE setSelectedMessageID NOTIFY selectedMessageIDChanged)
  // The catalog rebuild's confirmation
  Q_PROPERTY(bool confirmRebuildCatalog READ confirmRebuildCatalog WRITE setConfirmRebuildCatalog NOTIFY confirmRebuildCatalogChanged)
  // Window interface state
  Q_PROPERTY(std::optional<AppSheet> sheet READ sheet WRITE setSheet NOTIFY sheetChanged)
  Q_PROPERTY(std::optional<PolicySheetTab> policySheetTab READ policySheetTab WRITE setPolicySheetTab NOTIFY policySheetTabChanged)
  Q_PROPERTY(std::optional<ActivityState> activity READ activity WRITE setActivity NOTIFY activityChanged)
  Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage WRITE setErrorMessage NOTIFY errorMessageChanged)
  Q_PROPERTY(std::optional<QString> errorTitle READ errorTitle WRITE setErrorTitle NOTIFY errorTitleChanged)
  Q_PROPERTY(std::optional<QString> errorHelpArticle READ errorHelpArticle WRITE setErrorHelpArticle NOTIFY errorHelpArticleChanged)
  Q_PROPERTY(std::optional<QString> rebuildableArchive READ rebuildableArchive WRITE setRebuildableArchive NOTIFY rebuildableArchiveChanged)
  Q_PROPERTY(QStringList openingNotices READ openingNotices WRITE setOpeningNotices NOTIFY openingNoticesChanged)
  Q_PROPERTY(QString statusLine READ statusLine WRITE setStatusLine NOTIFY statusLineChanged)

 public:
  // A window model with no archive open, in the lowest free toolbar slot, registered among
  // the live models. `preferences` is the per-user store ("liveSearch", "recentArchives")
  // and must outlive the model.
  explicit AppModel(PreferenceStore& preferences, QObject* parent = nullptr);
  // Gives back the toolbar slot and the registration. Closing the archive is the window's
  // business (close()), which also lets go of its claim in the registry of open archives.
  ~AppModel() override;
  AppModel(const AppModel&) = delete;
  AppModel& operator=(const AppModel&) = delete;

  // The window models that still exist, in creation order.
  static std::vector<AppModel*> live();

  // The session of the archive open in this window, shared with every other view of it
  // (ArchiveSession.h); null while none is open.
  const std::shared_ptr<ArchiveSession>& session() const override { return session_; }
  // The open archive's folder as its session has it, for views that show it; empty while
  // none is open.
  QString archiveFolder() const;
  // The window's read connection to the open archive's catalog (never waits for the
  // writer): one of its own, so that a long search in another window of the archive never
  // holds up this one's pages; the session's until that is open, and again from a rebuild
  // until the window's own on the rebuilt catalog is; null while none is open. Background
  // reads capture it.
  std::shared_ptr<const ArchiveReader> reader() const override;
  // The folder of the open archive as the window was given it; empty while none is open.
  const QString& archivePath() const override { return archivePath_; }
  // Unique among live models, the smallest free number from 1.
  int toolbarSlot() const { return toolbarSlot_; }
  // Rows per page of the message list: the Reading settings' choice when the window opened.
  int pageSize() const override { return pageSize_; }
  // The window's cancel request for its current activity, polled by the background work.
  const CancellationToken& cancelFlag() const override { return cancelFlag_; }
  // The pool every engine call of this window runs on. It outlives the window while work
  // still runs on it, so that closing the window never waits for that work.
  QThreadPool& threadPool() override { return *threadPool_; }
  // Cancelled when the window lets go of its archive: reads still running on it stop.
  const CancellationToken& archiveWork() const override { return archiveWork_; }
  // Cancelled by the window's Cancel (cancelActivity): the writes waiting for the writer
  // lock at that moment give up; later ones get a fresh token.
  const CancellationToken& waitingWrites() const override { return waitingWrites_; }
  PreferenceStore& preferences() const override { return preferences_; }
  // The models of the window's concerns, each with its own state and change signals; the
  // window hands each view the ones it acts on.
  SearchModel& search() const { return *search_; }
  ComplianceModel& compliance() const { return *compliance_; }
  ExportModel& exports() const { return *exports_; }
  OrganisationModel& organisation() const { return *organisation_; }
  AccountsModel& accounts() const { return *accounts_; }
  ReadingModel& reading() const { return *reading_; }
  // Creating a new archive, importing into the open one and converting it.
  ArchiveSetupModel& setup() const { return *setup_; }

  // Window hooks, installed by the archive window; an absent hook is skipped.
  // Opens the archive at a path in a new archive window.
  std::function<void(const QString& path)> openInNewWindow;
  // Tells the window which archive it now shows.
  std::function<void(const QString& path)> onArchiveOpened;
  // Closes this window.
  std::function<void()> requestClose;
  // Opens another view, with the given view number, of the same archive.
  std::function<void(const QString& path, std::int64_t view)> openAnotherView;
  // The window that hosts this model, given as what raises it (makes it the active window
  // and brings it to the front); empty when the window is gone. While an archive is open,
  // the registry of open archives raises this window for it.
  void setHostWindow(std::function<void()> raise);
  bool hasHostWindow() const { return static_cast<bool>(raiseHostWindow_); }

  // Clears the error alert: its message, title, help article and offered rebuild.
  void dismissError();
  // Asks the window to open another view of the open archive, numbered 1, 2, 3 … per
  // archive for the life of the process; nothing without an archive.
  void openAdditionalView();

  // Opening archives (AppModelOpening.cpp). Opens the archive folder at `path` in this
  // window, or raises the window that already has it; nothing is thrown, failures show in
  // the error alert (with rebuildableArchive when a rebuild repairs it). A lock held by
  // another process opens it read-only (lockNotice). What a crash interrupted and the
  // opening settled goes to openingNotices. The engine's part runs on the pool as the
  // activity "Opening …"; a newer open or creation, close() and Cancel drop it.
  void open(const QString& path);
  // An archive is being opened or created for this window.
  bool isOpening() const { return opening_.running; }
  // Rebuilds the catalog of the archive at `path` from its pack files as the window's
  // activity (Cancel keeps the archive as it was), then opens it; the result goes to the
  // status line and openingNotices, a failure to the error alert. For an archive that
  // open() found with a lost catalog or a damaged key store (rebuildableArchive).
  void rebuildAndOpen(const QString& path);
  // Opens the most recent archive when this window has none and no other window claims it.
  void reopenMostRecentArchive();
  // What the open panel chose: an archive opens (here, or in a new window when this one
  // has an archive); anything else becomes the pending import source of the import sheet.
  void openChosen(const QString& path);
  // Closes the window's archive: lets go of its claim and of its share of the open archive.
  void close();
  // Why the open archive is read-only, in the interface language.
  QString readOnlyExplanation() const override;
  // Reloads what the window shows of the open archive (AppModelRefresh.cpp): its list, and
  // through the session what every view of the archive shares (ArchiveSession::reload);
  // nothing without an archive. `then` runs once the reloaded message list is shown (it
  // sets the status line); refreshAll() is this without it.
  void refreshAllThen(std::function<void()> then) override;
  // Sets the status line and reloads everything: the reloaded list writes its count
  // there, and `status` is then put back, unless a later command or job has said
  // something newer by then.
  void refreshAllKeepingStatus(QString status) override;

  // Recent archives, newest first, at most 10 (AppModelRecents.cpp). The stored paths at
  // which something exists now.
  static std::vector<QString> recentArchives(const PreferenceStore& preferences);
  // What menus call the archive at `path`: its folder's name without the extension ("Q3 Mail"
  // for "Q3 Mail.vellumbox"), the same for two archives of one name in different places.
  static QString recentArchiveTitle(const QString& path);
  // Removes the archive, by its canonical path and by the path given; whether it was there.
  static bool forgetRecent(PreferenceStore& preferences, const QString& path);
  static constexpr int recentArchivesLimit = 10;

  // Creating an archive (AppModelCreating.cpp), for the set-up model: the engine's part runs
  // on the pool, as open()'s does.
  void createAndShowArchive(const QString& path, const QString& name, const RetentionPolicy& policy,
                            CompressionEffort effort) override;

  // Window activity (AppModelActivity.cpp): every long job of the window runs between one
  // beginActivity and one endActivity, both on the main thread.
  // Starts a job: a fresh activity and cancel request (an earlier Cancel never reaches it).
  void beginActivity(const QString& title, bool indeterminate, const QString& failureTitle) override;
  void letActivityOutliveWindow() override;
  // Progress of the current job; ignored when `activityID` is no longer the current one.
  void updateActivity(const std::string& activityID, double fraction, const std::optional<QString>& detail = {}) override;
  // The activity banner's Cancel: asks the current job to stop early, and the writes
  // waiting behind an import to give up.
  void cancelActivity();
  // Ends the job: `summary` goes into the status line, `failure` into the error alert;
  // announced by a desktop notification when it failed, or when it took 20 seconds or
  // more while the window was not active; then everything the window shows is reloaded.
  void endActivity(const std::optional<QString>& summary, const std::optional<QString>& failure) override;
  void endActivityNoting(const QString& summary, const std::optional<QString>& notice) override;
  // Installed by the window: whether the user works in this application now (a job that
  // succeeds while it is active is not announced). Absent counts as not active.
  std::function<bool()> isApplicationActive;

  // Archive and identity
  const QString& archiveName() const override { return archiveName_; }
  void setArchiveName(QString value);
  bool openedReadOnly() const override { return openedReadOnly_; }
  void setOpenedReadOnly(bool value);
  const std::optional<QString>& lockNotice() const { return lockNotice_; }
  void setLockNotice(std::optional<QString> value);
  bool wantsAdditionalView() const { return wantsAdditionalView_; }
  void setWantsAdditionalView(bool value);
  // Message list and search
  const SidebarSelection& selection() const override { return selection_; }
  void setSelection(SidebarSelection value) override;
  // Selection and reading
  const std::set<std::int64_t>& selectedMessageIDs() const override { return selectedMessageIDs_; }
  void setSelectedMessageIDs(std::set<std::int64_t> value) override;
  const std::optional<std::int64_t>& selectedMessageID() const override { return selectedMessageID_; }
  void setSelectedMessageID(std::optional<std::int64_t> value) override;
  void loadShownMessage() override;
  // The catalog rebuild's confirmation
  bool confirmRebuildCatalog() const { return confirmRebuildCatalog_; }
  void setConfirmRebuildCatalog(bool value);
  // Whether the opening found the journal replaced, spliced, rolled back or broken: a
  // rebuild then sets entries aside, and its confirmation says what it keeps and gives up.
  bool rebuildSetsJournalEntriesAside() const { return rebuildSetsJournalEntriesAside_; }
  // Window interface state
  const std::optional<AppSheet>& sheet() const { return sheet_; }
  void setSheet(std::optional<AppSheet> value) override;
  const std::optional<PolicySheetTab>& policySheetTab() const override { return policySheetTab_; }
  void setPolicySheetTab(std::optional<PolicySheetTab> value) override;
  const std::optional<ActivityState>& activity() const override { return activity_; }
  void setActivity(std::optional<ActivityState> value) override;
  const std::optional<QString>& errorMessage() const { return errorMessage_; }
  void setErrorMessage(std::optional<QString> value) override;
  const std::optional<QString>& errorTitle() const { return errorTitle_; }
  void setErrorTitle(std::optional<QString> value) override;
  const std::optional<QString>& errorHelpArticle() const { return errorHelpArticle_; }
  void setErrorHelpArticle(std::optional<QString> value) override;
  const std::optional<QString>& errorDetails() const { return errorDetails_; }
  void setErrorDetails(std::optional<QString> value) override;
  // The archive whose failed open the error alert offers to repair by rebuilding its
  // catalog (rebuildAndOpen): its catalog is lost or its key store damaged.
  const std::optional<QString>& rebuildableArchive() const { return rebuildableArchive_; }
  void setRebuildableArchive(std::optional<QString> value);
  // What the person must learn once an archive has opened: what its rebuild could not
  // restore, and the work a crash interrupted that the opening finished or undid. The
  // window shows them and clears them.
  const QStringList& openingNotices() const { return openingNotices_; }
  void setOpeningNotices(QStringList value);
  const QString& statusLine() const override { return statusLine_; }
  void setStatusLine(QString value) override;
  // Grows with every status set: a list reloaded before a later status does not put its
  // count over it.
  std::uint64_t statusLineVersion() const override { return statusLineVersion_; }
  // The status a refresh keeps (refreshAllKeepingStatus) is showing: its own list's count
  // does not replace it either.
  bool statusLineKept() const override { return keptStatusLineVersion_ == statusLineVersion_; }

  // ---- The window's lists: search and paging, the shown message, smart folders, tags,
  // sidebar figures and contacts. Every engine call runs on the window's thread pool; its
  // result is dropped when the window shows another archive by then, or when a newer
  // request of the same kind replaced it.

  // Reloads the window's message list; `then` runs once it has arrived. It reads again as
  // many rows as the list holds, and on to the shown message, so that a reload the user did
  // not ask for leaves the rows scrolled to and the selection among them. What the
  // archive's views share is the session's to reload.
  void refreshLists(std::function<void()> then = {});

  // Copying (AppModel.cpp): puts the text on the system clipboard; "Copied <label>".
  void copyToPasteboard(const QString& text, const QString& label) override;


 signals:
  // The window's other signals are those of WindowContext.
  // Archive and identity
  void lockNoticeChanged();
  void wantsAdditionalViewChanged();
  // The catalog rebuild's confirmation
  void confirmRebuildCatalogChanged();
  // Window interface state
  void errorTitleChanged();
  void errorHelpArticleChanged();
  void rebuildableArchiveChanged();
  void openingNoticesChanged();

 public:
  // Repairing the catalog from the pack files (AppModelCompliance.cpp): as the window's
  // activity; the window reads from the rebuilt catalog once it has ended.
  void rebuildCatalog();
  // Merges a backup of the archive's key store (a copy of keys/content-keys.sqlite) into
  // it, as the window's activity, cancellable; when messages a rebuild kept without their
  // text got their keys back, the catalog is rebuilt too and the window reads from it.
  void mergeKeyStoreBackup(const QString& backup);

  // Reads the archive's own settings again, off the main thread, into the session, which
  // tells every view of the archive (ArchiveSession::settingsChanged).
  void reloadSettings() override;

 private:

  // What a write in this window or another changed in the archive (ArchiveSession::changed):
  // erased messages leave at once; what was written is reloaded once the events at hand are
  // handled, all changes announced until then in one go.
  void showChange(const ArchiveChange& change);
  void reloadChanged();
  ArchiveChange pendingChange_;
  bool changeReloadQueued_ = false;
  // Both endings of a job: `notice` is the body of the finished-job notice of a success.
  void finishActivity(const std::optional<QString>& summary, const std::optional<QString>& failure,
                      const std::optional<QString>& notice);

 private:
  // Puts the archive first in the recent archives.
  static void remember(PreferenceStore& preferences, const QString& path);
  // open(), with `notices` shown before the opening's own openingNotices and then
  // `afterOpening` called once it succeeded.
  void openNoting(const QString& path, QStringList notices, std::function<void()> afterOpening = {});
  // Opening and creating off the main thread (AppModelOpening.cpp): starts one, with the
  // activity `title` unless another job's is showing; its generation.
  unsigned long long startOpening(const QString& target, const QString& title, const QString& failureTitle);
  // The opening of `generation` has handed back: false when it is stale or was cancelled.
  bool finishOpening(unsigned long long generation);
  // Makes the opening under way stale and gives up its claim unless it is `keepClaim`.
  void dropOpening(const QString& keepClaim = {});
  void showOpened(OpenedArchive opened, const QString& target, QStringList notices);
  void showOpenFailure(const std::exception& error, const QString& target, bool lockedElsewhere);
  void showCreateFailure(const std::exception_ptr& failure, const QString& path);
  // Gives up the claim on the open archive and this window's share of it.
  void letGoOfArchive();
  // How long letting go of an archive, or of the window, waits for its cancelled work
  // before the window moves on; both together stay well under a second.
  static constexpr std::chrono::milliseconds letGoPatience{250};
  void setArchive(std::shared_ptr<ArchiveSession> session, const QString& path);
  // Opens the window's own read connection on a pool; reader() is the session's until then.
  void openOwnReader();
  // Stops the work of the window and of its concern models and drops what it would hand
  // back, waiting at most `patience` for it to end.
  void stopWork(std::chrono::milliseconds patience);

  PreferenceStore& preferences_;
  std::shared_ptr<ArchiveSession> session_;
  // The session's archive, kept beside it for the window's own work.
  std::shared_ptr<MailArchive> archive_;
  // The window's own read connection (reader()); declared after the archive, so that it goes first.
  std::shared_ptr<const ArchiveReader> ownReader_;
  RequestGeneration ownReaderOpenings_;
  QString archivePath_;
  // The archive was had through the registry of open archives (shared with other views),
  // not opened read-only beside it because another process holds it.
  bool archiveFromRegistry_ = false;
  const int toolbarSlot_;
  const int pageSize_;
  CancellationToken cancelFlag_;
  // The current job goes on when the window closes or lets go of its archive.
  bool activityOutlivesWindow_ = false;
  CancellationToken archiveWork_;
  CancellationToken waitingWrites_;
  std::function<void()> raiseHostWindow_;
  std::unique_ptr<QThreadPool> threadPool_;
  // Each after the ones it is given, so that it also goes before them.
  const std::unique_ptr<AccountsModel> accounts_;
  const std::unique_ptr<SearchModel> search_;
  const std::unique_ptr<OrganisationModel> organisation_;
  const std::unique_ptr<ReadingModel> reading_;
  const std::unique_ptr<ComplianceModel> compliance_;
  const std::unique_ptr<ExportModel> exports_;
  const std::unique_ptr<ArchiveSetupModel> setup_;

  // Background work of the window, one handle per kind.
  PendingOpening opening_;

  // Archive and identity
  QString archiveName_ = QStringLiteral("No archive");
  bool openedReadOnly_ = false;
  std::optional<QString> lockNotice_{};
  bool wantsAdditionalView_ = false;
  // Message list and search
  SidebarSelection selection_{};
  // Selection and reading
  std::set<std::int64_t> selectedMessageIDs_{};
  std::optional<std::int64_t> selectedMessageID_{};
  // The catalog rebuild's confirmation
  bool confirmRebuildCatalog_ = false;
  bool rebuildSetsJournalEntriesAside_ = false;
  // Window interface state
  std::optional<AppSheet> sheet_{};
  std::optional<PolicySheetTab> policySheetTab_{};
  std::optional<ActivityState> activity_{};
  // Counts the statuses kept over a reload and the jobs begun: a reload puts its status
  // back only while it is the newest of them.
  std::uint64_t keptStatuses_ = 0;
  std::optional<std::uint64_t> keptStatusLineVersion_{};  // the version of the status kept
  std::optional<QString> errorMessage_{};
  std::optional<QString> errorTitle_{};
  std::optional<QString> errorHelpArticle_{};
  std::optional<QString> errorDetails_{};
  std::optional<QString> rebuildableArchive_{};
  QStringList openingNotices_{};
  QString statusLine_ = QStringLiteral("Open or create an archive to begin.");
  std::uint64_t statusLineVersion_ = 0;

  // The window's lists (see the operations above).
  // Writing selectedMessageIDs moves the shown message after the row last added; several
  // rows added at once around a shown message that stays selected leave it shown.
  void followSelection(const std::set<std::int64_t>& previous);
};

}  // namespace vb

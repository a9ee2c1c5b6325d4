#pragma once
// What an archive window gives the models of its concerns and their views: the session of
// the archive it shows with the window's own pool and cancel requests, the window's
// selection, status line, error alert, sheet and activity. The window's AppModel
// implements it; a concern model and the views of one concern see the window only through
// it, never through AppModel. A concern model that needs another concern is given it when
// the window builds it, and so is a view.
//
// Lives on the main thread like the window model; the change signals below are the window
// model's.
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/ArchiveManifest.h"
#include "ArchiveStore/Storage/CompressionEffort.h"
#include "Compliance/ReportLanguage.h"
#include "Foundation/CancellationToken.h"
#include "VellumboxApp/Support/Preferences.h"
#include "VellumboxApp/Support/WindowModelHelpers.h"
#include "VellumboxApp/Support/WindowState.h"

namespace vb {

class ArchiveReader;
class ArchiveSession;
struct RetentionPolicy;
class MailArchive;

class WindowContext : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // The report language that matches the interface language (English when none does).
  static ReportLanguage interfaceReportLanguage();

  // The archive the window shows (ArchiveSession.h). The session, its archive and its
  // readers are null while none is open; only work on a pool touches the archive.
  virtual const std::shared_ptr<ArchiveSession>& session() const = 0;
  // What views ask instead of looking at the archive.
  bool hasArchive() const { return session() != nullptr; }
  // The session's archive.
  const std::shared_ptr<MailArchive>& archive() const;
  // The window's read connection to the catalog (AppModel.h says which).
  virtual std::shared_ptr<const ArchiveReader> reader() const = 0;
  // The session's read connection for counts and figures.
  std::shared_ptr<const ArchiveReader> figuresReader() const;
  // A copy of the session's manifest (name, policy, compression effort).
  std::optional<ArchiveManifest> manifest() const;
  // The folder of the open archive as the window was given it; empty while none is open.
  virtual const QString& archivePath() const = 0;
  virtual const QString& archiveName() const = 0;
  virtual bool openedReadOnly() const = 0;
  // Why the open archive is read-only, in the interface language.
  virtual QString readOnlyExplanation() const = 0;
  // True when the window may change its archive; otherwise false, and the error alert
  // says so ("Archive is open read-only" with readOnlyExplanation()).
  bool allowsWriting();
  // Whether the open archive's policy erases content by destroying its key.
  bool archiveShredsContent() const;

  // The window's pool, on which every engine call of the window runs; it outlives the
  // window while work still runs on it.
  virtual QThreadPool& threadPool() = 0;
  // Cancelled when the window lets go of its archive.
  virtual const CancellationToken& archiveWork() const = 0;
  // Cancelled by the window's Cancel: writes waiting for the writer lock give up.
  virtual const CancellationToken& waitingWrites() const = 0;
  // The cancel request of the window's current activity; cancelled by its Cancel, by Quit
  // (applicationQuits()) and, unless it outlives the window, when the window lets go of
  // its archive.
  virtual const CancellationToken& cancelFlag() const = 0;
  virtual PreferenceStore& preferences() const = 0;
  // Rows per page of the message list.
  virtual int pageSize() const = 0;


  // The sidebar's choice, the list's selected rows and the message the reading pane shows.
  virtual const SidebarSelection& selection() const = 0;
  virtual void setSelection(SidebarSelection value) = 0;
  virtual const std::set<std::int64_t>& selectedMessageIDs() const = 0;
  virtual void setSelectedMessageIDs(std::set<std::int64_t> value) = 0;
  virtual const std::optional<std::int64_t>& selectedMessageID() const = 0;
  virtual void setSelectedMessageID(std::optional<std::int64_t> value) = 0;
  // Reads the message the reading pane shows (selectedMessageID) again.
  virtual void loadShownMessage() = 0;

  // The status line. Its version grows with every status set; a status kept over a reload
  // is not replaced by that reload's count.
  virtual const QString& statusLine() const = 0;
  virtual void setStatusLine(QString value) = 0;
  virtual std::uint64_t statusLineVersion() const = 0;
  virtual bool statusLineKept() const = 0;
  // The error alert.
  virtual void setErrorMessage(std::optional<QString> value) = 0;
  virtual void setErrorTitle(std::optional<QString> value) = 0;
  virtual void setErrorHelpArticle(std::optional<QString> value) = 0;
  // The alert's full list behind its details button (every name an import report holds);
  // set before the message, which shows the alert.
  virtual void setErrorDetails(std::optional<QString> value) = 0;
  // The sheet the window presents, and the tab the policy sheet opens on.
  virtual void setSheet(std::optional<AppSheet> value) = 0;
  virtual const std::optional<PolicySheetTab>& policySheetTab() const = 0;
  virtual void setPolicySheetTab(std::optional<PolicySheetTab> value) = 0;
  // Puts the text on the clipboard; "Copied <label>".
  virtual void copyToPasteboard(const QString& text, const QString& label) = 0;
  // Installed by the window: offers to show a written file in the file manager.
  std::function<void(const QString& path)> revealWrittenFile;

  // The window's one long job at a time: begun, advanced and ended on the main thread.
  virtual const std::optional<ActivityState>& activity() const = 0;
  virtual void setActivity(std::optional<ActivityState> value) = 0;
  // `title` says what runs ("Rebuilding the search index"); `failureTitle` heads the alert
  // should it fail ("The search index could not be rebuilt").
  virtual void beginActivity(const QString& title, bool indeterminate, const QString& failureTitle) = 0;
  // The current job finishes in the background when the window closes or lets go of its
  // archive, for a result the person still gets without the window (a print); its Cancel
  // and Quit still stop it. Other jobs stop with their window.
  virtual void letActivityOutliveWindow() = 0;
  virtual void updateActivity(const std::string& activityID, double fraction,
                              const std::optional<QString>& detail = {}) = 0;
  virtual void endActivity(const std::optional<QString>& summary, const std::optional<QString>& failure) = 0;
  // Ends a job that succeeded with `summary` in the status line, while the finished-job
  // notice says `notice`, or "Finished" without one: a restore tells its first failure there.
  virtual void endActivityNoting(const QString& summary, const std::optional<QString>& notice) = 0;
  // Whether any window of the application runs its long job now (an import, an export…):
  // quitting would stop it.
  static bool anyWindowRunsAJob();

  // Reloads what the window shows from the open archive; `then` runs once the reloaded
  // list is shown; a kept status is put back over the reloaded list's count.
  void refreshAll() { refreshAllThen({}); }
  virtual void refreshAllThen(std::function<void()> then) = 0;
  virtual void refreshAllKeepingStatus(QString status) = 0;
  // Reads the archive's own settings again into the session.
  virtual void reloadSettings() = 0;
  // Creates a new archive folder at `path` with `policy` off the main thread and makes it
  // the window's archive in place of the one shown, claimed as an opened one is; a newer
  // opening drops it. Failures show in the error alert; the window keeps what it showed.
  virtual void createAndShowArchive(const QString& path, const QString& name, const RetentionPolicy& policy,
                                    CompressionEffort effort) = 0;

 signals:
  void archiveChanged();
  void archiveNameChanged();
  void openedReadOnlyChanged();
  void selectionChanged();
  void selectedMessageIDsChanged();
  void selectedMessageIDChanged();
  void statusLineChanged();
  void sheetChanged();
  void policySheetTabChanged();
  void activityChanged();
  void errorMessageChanged();
  // The archive's own choice on reaching the internet changed: a message on screen is drawn again.
  void imagePolicyChanged();
};

}  // namespace vb

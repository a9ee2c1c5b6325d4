#pragma once
// Setting up the archives of one archive window: creating a new archive, importing local
// mail into the open one, and how hard it compresses, in place or by writing a converted
// copy. The window's model owns it for the window's life; it reaches the open archive, the
// window's activity, the status line and the error alert through its WindowContext, and
// every long job runs as the window's activity.
//
//   state, creating an archive                       ArchiveSetupModel.cpp
//   importing local mail                             ArchiveSetupModelImport.cpp
//   compression effort and conversion                ArchiveSetupModelConversion.cpp
#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <set>

#include "ArchiveStore/Storage/CompressionEffort.h"
#include "Compliance/RetentionPolicy.h"
#include "MailFormats/Import/SourceDetector.h"
#include "VellumboxApp/Model/WindowContext.h"

namespace vb {

class ArchiveSetupModel final : public QObject {
  Q_OBJECT

  Q_PROPERTY(std::optional<QString> pendingImportSource READ pendingImportSource WRITE setPendingImportSource NOTIFY pendingImportSourceChanged)

 public:
  explicit ArchiveSetupModel(WindowContext& window);
  ArchiveSetupModel(const ArchiveSetupModel&) = delete;
  ArchiveSetupModel& operator=(const ArchiveSetupModel&) = delete;

  // The window that shows this concern: its status line, alert, sheets and activity.
  WindowContext& window() const { return window_; }

  // What the open panel chose that is not an archive: the import sheet takes it when shown.
  const std::optional<QString>& pendingImportSource() const { return pendingImportSource_; }
  void setPendingImportSource(std::optional<QString> value);

  // Creating an archive (ArchiveSetupModel.cpp): a new archive folder at `path` with a first
  // retention policy made from the chosen regimes and minimum years; it becomes the
  // window's archive, claimed as an opened one is. Failures show in the error alert; the
  // window keeps what it showed.
  void createArchive(const QString& path, const QString& name, const std::set<ComplianceRegime>& regimes,
                     CompressionEffort effort, std::int64_t minimumYears = 10);
  // The policy a new archive gets (what the new-archive sheet previews): the regimes, and
  // business correspondence as the default class, kept for `minimumYears` (the regimes may
  // ask for longer).
  static RetentionPolicy newArchivePolicy(const std::set<ComplianceRegime>& regimes, std::int64_t minimumYears = 10);

  // Importing local mail (ArchiveSetupModelImport.cpp). Imports the mailbox file or folder
  // at `path`, recognised as a source of `kind`, into the open archive as the window's
  // activity, filed under the account `accountName` (of that kind), the messages given
  // `retentionClass` (none: the policy classifies each). Nothing without an archive; an
  // archive open read-only gets the error alert instead. Cancel stops at the next message
  // and keeps what was stored.
  void importSource(const QString& path, MailSourceKind kind, const QString& accountName,
                    const std::optional<RetentionClass>& retentionClass);

  // Compression effort and conversion (ArchiveSetupModelConversion.cpp). The effort for
  // mail collected from now on; nothing when the archive already has it.
  void setCompressionEffort(CompressionEffort effort);
  // Writes a copy of the whole archive with another effort at `destination`, as the
  // window's activity (with progress; Cancel stops it and leaves nothing there). An empty
  // name keeps the archive's own.
  void convertArchive(const QString& destination, CompressionEffort effort, const QString& name);

 signals:
  void pendingImportSourceChanged();

 private:
  WindowContext& window_;
  std::optional<QString> pendingImportSource_{};
};

}  // namespace vb

#pragma once
// The one-line strip at the foot of an archive window: the open archive (click: show it in
// the file manager; context menu: copy its path), a read-only badge, how expired messages
// are disposed of, the window's status line (with "Show in File Manager" beside the line that
// announced a written file) and the archive's size, whose tooltip sums up the storage and
// whose click opens the dashboard.
#include <QCoreApplication>
#include <QWidget>
#include <functional>
#include <optional>

#include "VellumboxApp/Model/OrganisationModel.h"

class QLabel;
class QToolButton;

namespace vb {

class AppModel;

class ArchiveStatusBar final : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  ArchiveStatusBar(AppModel& model, std::function<void(const QString&)> reveal, std::function<void()> copyPath,
                   QWidget* parent);
  // The size figures' tooltip.
  static QString diskHelp(const Catalog::Stats& stats, const std::optional<DiskUsage>& usage);
  // Offers "Show in File Manager" for `path` for as long as the status line reads as it does now.
  void offerWrittenFile(const QString& path);

 private:
  void update();

  AppModel& model_;
  std::function<void(const QString&)> reveal_;
  QToolButton* archive_;
  QWidget* readOnly_;
  QLabel* disposal_;
  QWidget* divider_;
  QLabel* status_;
  QToolButton* showWritten_;
  QString writtenFile_;
  QString writtenFileStatus_;  // the status line the offer belongs to
  QToolButton* sizes_;
  QLabel* messageCount_;
  QLabel* onDisk_;
  QLabel* saved_;
};

}  // namespace vb

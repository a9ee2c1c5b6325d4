#pragma once
// The application's presence on the user's D-Bus session bus. One instance runs per user:
// the first start owns the bus name, a later start hands the archives it was asked to
// open to that one and ends. The running instance also receives the hand-off of a
// scheduled collection (HandoffSignal) and passes it to the window that has the archive.
#include <QObject>
#include <QString>
#include <QStringList>

namespace vb {

class RunningInstance final : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "ch.vellumbox.Vellumbox")

 public:
  static constexpr const char* serviceName = "ch.vellumbox.Vellumbox";

  explicit RunningInstance(QObject* parent = nullptr);
  ~RunningInstance() override;

  // True when this process is now the running instance (or there is no session bus to
  // share one on). Otherwise hands `archivePaths` (made absolute; a focus link as it is)
  // to the running instance and returns false; the caller then ends.
  bool becomeTheRunningInstance(const QStringList& archivePaths);

 public slots:
  // Called over the bus by a later start.
  Q_SCRIPTABLE void open(const QStringList& archivePaths);

 signals:
  // Archives a later start was asked to open, to be opened in windows here.
  void archivesHandedOver(const QStringList& archivePaths);

 private slots:
  void collect(const QString& archivePath);

 private:
  bool registered_ = false;
};

}  // namespace vb

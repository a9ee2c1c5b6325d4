#pragma once
// The accounts screen of an archive window's centre column. Its first section, headed
// "Automatic collection", is the archive's collection schedule (SyncScheduleView); the
// list of accounts follows below it once it is built.
#include <QCoreApplication>
#include <QScrollArea>

namespace vb {

class AppModel;
class SyncScheduleView;

class AccountsView final : public QScrollArea {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  AccountsView(AppModel& model, QWidget* parent);
  SyncScheduleView* scheduleView() const { return schedule_; }

 private:
  SyncScheduleView* schedule_;
};

}  // namespace vb

#pragma once
// The archive's automatic collection: on or off, every hour, every day at a time or every
// week on a weekday at a time, whether this computer's timer carries the saved schedule,
// how the last scheduled run went, and the buttons to apply, to run now and to let the
// keyring ask for the saved sign-ins while the user is present. The controls edit a draft;
// nothing is stored before "Apply", and every effect goes through the window model.
#include <QCoreApplication>
#include <QWidget>

#include "VellumboxApp/Model/AccountsModel.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QTimeEdit;
class QVBoxLayout;

namespace vb {


class SyncScheduleView final : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  SyncScheduleView(AccountsModel& model, QWidget* parent);

  // The schedule the controls describe; hidden controls still contribute.
  SyncSchedule draft() const;
  // The open archive's saved schedule as the model last read it, the default one without an
  // archive.
  SyncSchedule saved() const;
  // The draft differs from the saved schedule (never before the first load).
  bool changed() const;
  // "every hour", "every day at 07:30", "every Monday at 03:00" in the interface language.
  static QString summaryText(const SyncSchedule& schedule);
  // The weekday's name in the interface language; 1 is Sunday, clamped to 1…7.
  static QString weekdayName(int weekday);

 protected:
  // Return or Enter that no control took presses "Apply", the screen's default button.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Asks for the timer's state, the sign-ins' readability and the archive's schedule.
  void load();
  // Takes the saved schedule into the controls unless edits are pending.
  void showSaved();
  // Shows or hides the controls that depend on others, the notices and the buttons.
  void update();
  void updateStatusLines();

  AccountsModel& model_;
  bool loaded_ = false;
  // The schedule the controls were last filled with.
  SyncSchedule loadedSchedule_;
  QCheckBox* enabled_;
  QFormLayout* form_;
  QComboBox* interval_;
  QTimeEdit* time_;
  QComboBox* weekday_;
  // Each notice line is led by its symbol; the line's row is what shows or hides.
  QLabel* readOnly_;
  QLabel* jobLine_;
  QLabel* jobSymbol_;
  QLabel* runLine_;
  QLabel* runSymbol_;
  QLabel* failure_;
  QPushButton* grant_;
  QLabel* hasNotRun_;
  QLabel* notApplied_;
  QPushButton* help_;
  QPushButton* runNow_;
  QPushButton* apply_;
};

}  // namespace vb

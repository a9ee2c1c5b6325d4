#pragma once
// The floating card over the top of an archive window while the window's one long job
// runs: its title, an optional detail line, a progress bar and Cancel (also Escape and
// Ctrl+.), which only asks the job to stop. It shows the model's activity and nothing else.
#include <QCoreApplication>
#include <QFrame>

#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QShortcut;

namespace vb {

class AppModel;

class ActivityBanner final : public QFrame {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  ActivityBanner(AppModel& model, QWidget* parent);

  // The object name of a screen's own row of tools, which the card never covers.
  static constexpr const char* screenToolsName = "screenTools";

 private:
  // Follows the model's activity; hidden while there is none.
  void update();
  // Centred over the top edge of the parent, 10 pixels below it or below a visible row of
  // screen tools.
  void place();
  bool eventFilter(QObject* watched, QEvent* event) override;

  AppModel& model_;
  QLabel* title_;
  QLabel* detail_;
  QProgressBar* progress_;
  QPushButton* cancel_;
  // Escape and Ctrl+., bound only while there is a job to cancel: otherwise the keys stay
  // with the window's other controls.
  std::vector<QShortcut*> cancelKeys_;
};

}  // namespace vb

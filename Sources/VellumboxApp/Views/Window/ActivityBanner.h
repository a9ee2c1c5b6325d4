#pragma once
// The floating card over the top of an archive window while the window's one long job
// runs: its title, an optional detail line, a progress bar and Cancel (also Escape and
// Ctrl+.), which only asks the job to stop. It shows the model's activity and nothing else.
// The card moves in from the top edge while it fades in, and leaves the same way.
#include <QCoreApplication>
#include <QFrame>

#include <vector>

class QGraphicsOpacityEffect;
class QLabel;
class QParallelAnimationGroup;
class QProgressBar;
class QPropertyAnimation;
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

  // Whether the card is still moving in or out.
  bool isMoving() const;

 private:
  // Follows the model's activity; hidden, once it has moved out, while there is none.
  void update();
  // Moves the card in (`shown`) or out from where it is now.
  void transition(bool shown);
  void castShadow();
  // Where the card rests: centred over the top edge of the parent, 10 pixels below it or
  // below a visible row of screen tools.
  QPoint restingPlace();
  void place();
  bool eventFilter(QObject* watched, QEvent* event) override;

  AppModel& model_;
  // The card proper: the banner itself is a clear frame around it that leaves its shadow
  // room and fades it as a whole while it moves.
  QFrame* card_;
  QGraphicsOpacityEffect* fade_ = nullptr;
  QPropertyAnimation* moving_;
  QPropertyAnimation* fading_;
  QParallelAnimationGroup* transition_;
  bool leaving_ = false;
  QLabel* title_;
  QLabel* detail_;
  QProgressBar* progress_;
  QPushButton* cancel_;
  // Escape and Ctrl+., bound only while there is a job to cancel: otherwise the keys stay
  // with the window's other controls.
  std::vector<QShortcut*> cancelKeys_;
};

}  // namespace vb

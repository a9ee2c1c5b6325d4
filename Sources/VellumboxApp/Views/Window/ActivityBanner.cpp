/*
 * Lays a card over its parent for as long as the model reports an activity, sliding and fading it
 * in and out. update() runs on each activityChanged(), fills the card, and then calls transition()
 * for a card that has to come in or place() for one already there. leaving_ holds the direction of
 * the latest transition, and fade_ points to the opacity effect while one is in use. The handler
 * of finished() removes that effect, restores the shadow and hides a card that has left. The
 * parent is used unchecked, so it must not be null.
 */
#include "VellumboxApp/Views/Window/ActivityBanner.h"

#include <QEvent>
#include <QEasingCurve>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QParallelAnimationGroup>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QShortcut>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"

namespace vb {

namespace {

constexpr int detailLines = 4;
// Room around the card for its shadow (blur 6, 2 down), and the card's distance from the top.
constexpr QMargins shadowRoom(6, 4, 6, 8);
constexpr int topGap = 10;
constexpr int transitionMilliseconds = 220;

// The detail wrapped to `width` (inside a word where one is wider), at most detailLines lines,
// the last cut with "…" when more would follow; and whether anything was cut.
std::pair<QString, bool> wrappedDetail(const QString& detail, const QFont& font, int width) {
  QStringList lines;
  bool cut = false;
  const QFontMetrics metrics(font);
  for (const QString& paragraph : detail.split(QLatin1Char('\n'))) {
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      // The width decides where the line breaks, so it has to be set before the line's length is
      // read.
      line.setLineWidth(width);
      // Reached only when the layout has yielded a further line: a text of exactly four lines
      // stays uncut, and the fifth line sets the flag.
      if (lines.size() == detailLines) {
        cut = true;
        break;
      }
      // Trimming drops the space at which the line was wrapped.
      lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    if (cut) break;
  }
  // The mark is added first and the whole then fitted: a short last line "and more" becomes "and
  // more …", while a full one loses its end to make room.
  if (cut) lines.back() = metrics.elidedText(lines.back() + QStringLiteral(" …"), Qt::ElideRight, width);
  return {lines.join(QLatin1Char('\n')), cut};
}

}  // namespace

ActivityBanner::ActivityBanner(AppModel& model, QWidget* parent) : QFrame(parent), model_(model) {
  setObjectName(QStringLiteral("ActivityBanner"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(shadowRoom);
  card_ = new QFrame(this);
  card_->setObjectName(QStringLiteral("activityCard"));
  card_->setAutoFillBackground(true);
  frame->addWidget(card_);
  const QColor separator = palette().color(QPalette::Mid);
  card_->setStyleSheet(QStringLiteral("#activityCard { background: palette(window); border: 1px solid rgba(%1, %2, %3, "
                                      "0.6); border-radius: 10px; }")
                           .arg(separator.red())
                           .arg(separator.green())
                           .arg(separator.blue()));
  castShadow();
  moving_ = new QPropertyAnimation(this, "pos", this);
  // No target yet: the opacity effect exists only around a transition, which sets it.
  fading_ = new QPropertyAnimation(this);
  fading_->setPropertyName("opacity");
  transition_ = new QParallelAnimationGroup(this);
  for (QPropertyAnimation* part : {moving_, fading_}) {
    part->setDuration(transitionMilliseconds);
    part->setEasingCurve(QEasingCurve::OutCubic);
    transition_->addAnimation(part);
  }
  // setGraphicsEffect(nullptr) deletes the opacity effect, so fade_ must be cleared with it. Only
  // then does the shadow return, as the two are not to be used together.
  connect(transition_, &QAbstractAnimation::finished, this, [this] {
    setGraphicsEffect(nullptr);
    fade_ = nullptr;
    castShadow();
    if (leaving_) hide();
  });

  auto* row = new QHBoxLayout(card_);
  row->setContentsMargins(12, 12, 12, 12);
  row->setSpacing(12);
  auto* column = new QVBoxLayout();
  column->setSpacing(4);
  title_ = new QLabel(card_);
  title_->setObjectName(QStringLiteral("activityTitle"));
  title_->setWordWrap(true);
  title_->setFont(styledFont(title_->font(), TextStyle::callout, QFont::Medium));
  detail_ = new QLabel(card_);
  detail_->setObjectName(QStringLiteral("activityDetail"));
  detail_->setForegroundRole(QPalette::PlaceholderText);
  detail_->setFont(styledFont(detail_->font(), TextStyle::caption));
  progress_ = new QProgressBar(card_);
  progress_->setObjectName(QStringLiteral("activityProgress"));
  progress_->setFixedWidth(320);
  progress_->setTextVisible(false);
  column->addWidget(title_);
  column->addWidget(detail_);
  column->addWidget(progress_);
  row->addLayout(column);
  cancel_ = new QPushButton(tr("Cancel"), card_);
  cancel_->setObjectName(QStringLiteral("activityCancel"));
  setControlSize(cancel_, ControlSize::small);
  row->addWidget(cancel_, 0, Qt::AlignVCenter);
  connect(cancel_, &QPushButton::clicked, this, [this] { model_.cancelActivity(); });
  // The shortcuts belong to the parent and act in its whole window, so the card needs no focus.
  // They start disabled, and update() enables them only for an activity that can be cancelled,
  // which leaves Escape free otherwise.
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_Period)}) {
    auto* shortcut = new QShortcut(keys, parent, [this] { model_.cancelActivity(); });
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setEnabled(false);
    cancelKeys_.push_back(shortcut);
  }

  parent->installEventFilter(this);
  connect(&model_, &AppModel::activityChanged, this, &ActivityBanner::update);
  // Takes up an activity that is already running, and hides the card if there is none.
  update();
}

void ActivityBanner::update() {
  const std::optional<ActivityState>& activity = model_.activity();
  // Set before the early return below, so that the keys are also switched off when the activity
  // ends.
  for (QShortcut* keys : cancelKeys_) keys->setEnabled(activity && activity->canCancel);
  // A card that is not visible is hidden explicitly, because a child never hidden would appear
  // together with its parent. One already on its way out is left to finish.
  if (!activity) {
    if (!isVisible())
      hide();
    else if (!leaving_)
      transition(false);
    return;
  }
  title_->setText(qtext(activity->title));
  // Wrapped to the bar's width, not cut at its edge: a longer language keeps the end of its
  // lines, and a long detail never widens the card past the window.
  const QString detail = qtext(activity->detail);
  const auto [shown, cut] = wrappedDetail(detail, detail_->font(), progress_->width());
  detail_->setText(shown);
  detail_->setToolTip(cut ? detail : QString());
  detail_->setVisible(!activity->detail.empty());
  // A range of 0 to 0 makes the bar show a busy indicator. Otherwise the fraction is limited and
  // scaled: 0.25 gives 250, and 1.2 gives 1000.
  if (activity->isIndeterminate) {
    progress_->setRange(0, 0);
  } else {
    progress_->setRange(0, 1000);
    progress_->setValue(static_cast<int>(std::clamp(activity->fraction, 0.0, 1.0) * 1000));
  }
  cancel_->setVisible(activity->canCancel);
  // A card on its way out is turned round when a new activity arrives.
  if (!isVisible() || leaving_) {
    transition(true);
  } else {
    place();
  }
}

bool ActivityBanner::isMoving() const { return transition_->state() == QAbstractAnimation::Running; }

// The card takes ownership of the effect, and setting it deletes any effect the card had before.
void ActivityBanner::castShadow() {
  auto* shadow = new QGraphicsDropShadowEffect(card_);
  shadow->setBlurRadius(6);
  shadow->setOffset(0, 2);
  shadow->setColor(QColor(0, 0, 0, 26));
  card_->setGraphicsEffect(shadow);
}

// Starts from the card's present position and opacity, so a transition reversed halfway goes back
// without a jump. Stopping one midway does not emit finished(), so its effect is still there to be
// reused.
void ActivityBanner::transition(bool shown) {
  transition_->stop();
  leaving_ = !shown;
  // One effect at a time: Qt draws an effect inside another's badly. The card fades without
  // its faint shadow, which comes back once it rests.
  if (!fade_) {
    card_->setGraphicsEffect(nullptr);
    fade_ = new QGraphicsOpacityEffect(this);
    // Without an effect a visible card is at rest and fully opaque; a hidden one has to begin
    // transparent.
    fade_->setOpacity(isVisible() ? 1.0 : 0.0);
    setGraphicsEffect(fade_);
  }
  fading_->setTargetObject(fade_);
  // The size comes first: the resting place depends on the width and the starting place on the
  // height.
  adjustSize();
  const QPoint resting = restingPlace();
  // Just above the parent's top edge: the card slides out from under it.
  const QPoint outside(resting.x(), -height());
  // Moved before it is shown, so that it does not flash up at its old place.
  if (shown && !isVisible()) {
    move(outside);
    show();
    raise();
  }
  moving_->setStartValue(pos());
  moving_->setEndValue(shown ? resting : outside);
  fading_->setStartValue(fade_->opacity());
  fading_->setEndValue(shown ? 1.0 : 0.0);
  transition_->start();
}

// Centres the banner and subtracts the shadow's margin, so that the gap is measured to the card
// itself. In a parent 1000 wide, a banner of 400 without visible tools lands at x 300 and y 10 - 4
// = 6. If the lowest visible tools end at 40, y is 50 - 4 = 46.
QPoint ActivityBanner::restingPlace() {
  QWidget* over = parentWidget();
  // A screen's own row of tools stands for the window's toolbar: the card lies below it.
  int top = topGap;
  for (const QWidget* tools : over->findChildren<QWidget*>(QString::fromLatin1(screenToolsName)))
    if (tools->isVisible()) top = std::max(top, tools->mapTo(over, QPoint(0, tools->height())).y() + topGap);
  return {(over->width() - width()) / 2, top - shadowRoom.top()};
}

// New text can change the height, so the size is settled before the place. A leaving card keeps
// its goal above the edge and is only centred afresh.
void ActivityBanner::place() {
  adjustSize();
  const QPoint resting = restingPlace();
  // A card on its way in keeps moving, towards the new place.
  if (isMoving())
    moving_->setEndValue(leaving_ ? QPoint(resting.x(), -height()) : resting);
  else
    move(resting);
}

// A hidden card needs no placing, since transition() works out its place anew. The event is passed
// on, so the parent still handles its own resize.
bool ActivityBanner::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) place();
  return QFrame::eventFilter(watched, event);
}

}  // namespace vb

#include "VellumboxApp/Views/Window/ActivityBanner.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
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
      line.setLineWidth(width);
      if (lines.size() == detailLines) {
        cut = true;
        break;
      }
      lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    if (cut) break;
  }
  if (cut) lines.back() = metrics.elidedText(lines.back() + QStringLiteral(" …"), Qt::ElideRight, width);
  return {lines.join(QLatin1Char('\n')), cut};
}

}  // namespace

ActivityBanner::ActivityBanner(AppModel& model, QWidget* parent) : QFrame(parent), model_(model) {
  setObjectName(QStringLiteral("ActivityBanner"));
  setAutoFillBackground(true);
  const QColor separator = palette().color(QPalette::Mid);
  setStyleSheet(QStringLiteral("#ActivityBanner { background: palette(window); border: 1px solid rgba(%1, %2, %3, 0.6);"
                               " border-radius: 10px; }")
                    .arg(separator.red())
                    .arg(separator.green())
                    .arg(separator.blue()));
  auto* shadow = new QGraphicsDropShadowEffect(this);
  shadow->setBlurRadius(6);
  shadow->setOffset(0, 2);
  shadow->setColor(QColor(0, 0, 0, 26));
  setGraphicsEffect(shadow);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 12, 12, 12);
  row->setSpacing(12);
  auto* column = new QVBoxLayout();
  column->setSpacing(4);
  title_ = new QLabel(this);
  title_->setObjectName(QStringLiteral("activityTitle"));
  title_->setWordWrap(true);
  title_->setFont(styledFont(title_->font(), TextStyle::callout, QFont::Medium));
  detail_ = new QLabel(this);
  detail_->setObjectName(QStringLiteral("activityDetail"));
  detail_->setForegroundRole(QPalette::PlaceholderText);
  detail_->setFont(styledFont(detail_->font(), TextStyle::caption));
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("activityProgress"));
  progress_->setFixedWidth(320);
  progress_->setTextVisible(false);
  column->addWidget(title_);
  column->addWidget(detail_);
  column->addWidget(progress_);
  row->addLayout(column);
  cancel_ = new QPushButton(tr("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("activityCancel"));
  setControlSize(cancel_, ControlSize::small);
  row->addWidget(cancel_, 0, Qt::AlignVCenter);
  connect(cancel_, &QPushButton::clicked, this, [this] { model_.cancelActivity(); });
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_Period)}) {
    auto* shortcut = new QShortcut(keys, parent, [this] { model_.cancelActivity(); });
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setEnabled(false);
    cancelKeys_.push_back(shortcut);
  }

  parent->installEventFilter(this);
  connect(&model_, &AppModel::activityChanged, this, &ActivityBanner::update);
  update();
}

void ActivityBanner::update() {
  const std::optional<ActivityState>& activity = model_.activity();
  for (QShortcut* keys : cancelKeys_) keys->setEnabled(activity && activity->canCancel);
  if (!activity) {
    hide();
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
  if (activity->isIndeterminate) {
    progress_->setRange(0, 0);
  } else {
    progress_->setRange(0, 1000);
    progress_->setValue(static_cast<int>(std::clamp(activity->fraction, 0.0, 1.0) * 1000));
  }
  cancel_->setVisible(activity->canCancel);
  show();
  raise();
  place();
}

void ActivityBanner::place() {
  adjustSize();
  QWidget* over = parentWidget();
  // A screen's own row of tools stands for the window's toolbar: the card lies below it.
  int top = 10;
  for (const QWidget* tools : over->findChildren<QWidget*>(QString::fromLatin1(screenToolsName)))
    if (tools->isVisible()) top = std::max(top, tools->mapTo(over, QPoint(0, tools->height())).y() + 10);
  move((over->width() - width()) / 2, top);
}

bool ActivityBanner::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) place();
  return QFrame::eventFilter(watched, event);
}

}  // namespace vb

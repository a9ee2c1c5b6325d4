/*
 * Supplies the small widgets and font helpers that sheets are put together from. styledFont is the
 * base: labels, small buttons and path rows scale an existing font through it instead of fixing
 * sizes. Elided labels keep the whole text apart from the text on show, and work out the latter
 * again on each new text and each resize. Path rows pair such a label with buttons, and the
 * scroller helpers wrap a finished form.
 */
#include "VellumboxApp/Views/Sheets/SheetForms.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace vb {

// A font set in pixels reports a point size of -1, so 10 stands in for it. With a base of 10,
// title becomes 16, title3 13 and caption 8.8; headline leaves the size alone and changes the
// weight.
QFont styledFont(const QFont& base, TextStyle style, std::optional<QFont::Weight> weight) {
  QFont font = base;
  const double size = base.pointSizeF() > 0 ? base.pointSizeF() : 10;
  switch (style) {
    case TextStyle::title: font.setPointSizeF(size * 1.6); font.setWeight(QFont::DemiBold); break;
    case TextStyle::title3: font.setPointSizeF(size * 1.3); font.setWeight(QFont::Medium); break;
    case TextStyle::headline: font.setWeight(QFont::DemiBold); break;
    case TextStyle::callout: font.setPointSizeF(size * 0.95); break;
    case TextStyle::caption: font.setPointSizeF(size * 0.88); break;
    case TextStyle::caption2: font.setPointSizeF(size * 0.8); break;
  }
  if (weight) font.setWeight(*weight);
  return font;
}

QFont withMonospacedDigits(const QFont& base) {
  QFont font = base;
  font.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
  font.setStyleHint(QFont::Monospace);
  return font;
}

// Both sizes start from the control's present state. Small scales the current font, so a second
// call shrinks 8.8 to about 7.7; large adds 8 to the size hint of the moment, so text and font
// belong in place beforehand.
void setControlSize(QWidget* control, ControlSize size) {
  switch (size) {
    case ControlSize::small: control->setFont(styledFont(control->font(), TextStyle::caption)); break;
    case ControlSize::large: control->setMinimumHeight(control->sizeHint().height() + 8); break;
  }
}

QWidget* smallSpinner(QWidget* parent) {
  auto* spinner = new QProgressBar(parent);
  spinner->setRange(0, 0);
  spinner->setMaximumWidth(60);
  spinner->setMaximumHeight(10);
  spinner->setTextVisible(false);
  return spinner;
}

QLabel* styledLabel(const QString& text, TextStyle style, bool secondary, QWidget* parent, bool wraps) {
  auto* label = new QLabel(text, parent);
  label->setFont(styledFont(label->font(), style));
  // Keeps QLabel from guessing the format, so angle brackets in a text appear as typed instead of
  // being read as markup.
  label->setTextFormat(Qt::PlainText);
  if (secondary) label->setForegroundRole(QPalette::PlaceholderText);
  label->setWordWrap(wraps);
  return label;
}

void makeTertiary(QLabel* label) {
  QPalette faint = label->palette();
  QColor tertiary = faint.color(QPalette::WindowText);
  tertiary.setAlphaF(0.3);
  faint.setColor(QPalette::WindowText, tertiary);
  label->setPalette(faint);
  // A label dimmed by styledLabel draws in PlaceholderText; without switching the role back, the
  // faint WindowText colour would not be used.
  label->setForegroundRole(QPalette::WindowText);
}

namespace {

class AllLinesKeeper final : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) {
      auto* label = static_cast<QLabel*>(watched);
      // The event arrives with the new width already set, so the height matches it. The label
      // needs word wrap on, since heightForWidth gives -1 otherwise.
      label->setMinimumHeight(label->heightForWidth(label->width()));
    }
    return false;
  }
};

}  // namespace

void keepAllLines(QLabel* label) { label->installEventFilter(new AllLinesKeeper(label)); }

void makeProminent(QPushButton* button) {
  button->setAutoDefault(false);
  button->setDefault(false);
  QPalette accented = button->palette();
  accented.setColor(QPalette::Button, accented.color(QPalette::Highlight));
  accented.setColor(QPalette::ButtonText, accented.color(QPalette::HighlightedText));
  button->setPalette(accented);
}

ElidedLabel::ElidedLabel(QWidget* parent, int lines, Qt::TextElideMode cut)
    : QLabel(parent), lines_(std::max(1, lines)), cut_(cut) {
  setTextFormat(Qt::PlainText);
  // Ignored lets a layout make the label narrower than its hint, down to the minimum, which is
  // what gives refit something to shorten.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString& text) {
  full_ = text;
  setToolTip(text);
  refit();
}

// Measured from the full text, not the shortened one on show; otherwise a label once cut would ask
// for no more than its cut width.
QSize ElidedLabel::sizeHint() const {
  const QMargins margins = contentsMargins();
  return {fontMetrics().horizontalAdvance(full_) + margins.left() + margins.right(), QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const { return {20, QLabel::minimumSizeHint().height()}; }

void ElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  refit();
}

void ElidedLabel::refit() {
  // Whole wherever it fits: the shortening measures in fractions of a pixel and would cut a
  // text given exactly its own width.
  const int room = contentsRect().width();
  const QFontMetrics metrics = fontMetrics();
  if (metrics.horizontalAdvance(full_) <= room) {
    setText(full_);
    return;
  }
  // The first lines filled as far as they go; the last holds the rest, shortened.
  QStringList shown;
  QString rest = full_;
  QTextLayout layout(full_, font());
  QTextOption wrapping;
  wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(wrapping);
  layout.beginLayout();
  // One line is held back for the remainder: with lines_ of 3 at most two are filled here, and
  // with 1 the loop body never runs, so the whole text goes to the shortening below.
  for (QTextLine line = layout.createLine(); line.isValid() && shown.size() + 1 < lines_; line = layout.createLine()) {
    line.setLineWidth(qMax(20, room));
    // The remainder fits on one line, and rest already begins where this line does, so the last
    // step adds it uncut.
    if (metrics.horizontalAdvance(full_.mid(line.textStart())) <= room) break;
    shown << full_.mid(line.textStart(), line.textLength());
    rest = full_.mid(line.textStart() + line.textLength());
  }
  layout.endLayout();
  shown << (metrics.horizontalAdvance(rest) <= room ? rest : metrics.elidedText(rest, cut_, qMax(20, room)));
  setText(shown.join(QLatin1Char('\n')));
}

ChosenPathRow::ChosenPathRow(const QString& absentText, QWidget* parent)
    : QWidget(parent), absentText_(absentText) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  path_ = new ElidedLabel(this);
  path_->setObjectName(QStringLiteral("path"));
  path_->setFont(styledFont(path_->font(), TextStyle::caption));
  choose_ = new QPushButton(QCoreApplication::translate("Vellumbox", "Choose…"), this);
  choose_->setObjectName(QStringLiteral("choose"));
  choose_->setAutoDefault(false);
  row->addWidget(path_, 1);
  row->addWidget(choose_);
  setPath(std::nullopt);
}

QPushButton* ChosenPathRow::addButton(const QString& text) {
  auto* button = new QPushButton(text, this);
  button->setAutoDefault(false);
  layout()->addWidget(button);
  return button;
}

void ChosenPathRow::setPath(const std::optional<QString>& path) {
  path_->setFullText(path ? *path : absentText_);
  showAsChosen(path_, path.has_value());
}

QGroupBox* section(const QString& heading, QWidget* parent, QVBoxLayout** layout) {
  auto* group = new QGroupBox(heading, parent);
  auto* column = new QVBoxLayout(group);
  column->setSpacing(6);
  *layout = column;
  return group;
}

void showAsChosen(QWidget* label, bool chosen) {
  label->setForegroundRole(chosen ? QPalette::WindowText : QPalette::PlaceholderText);
}

QScrollArea* verticalScroller(QWidget* content, QWidget* parent) {
  auto* scroller = new QScrollArea(parent);
  scroller->setWidget(content);
  scroller->setWidgetResizable(true);
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return scroller;
}

// The minimum width is measured once, so the form must be filled before the call; rows added later
// do not widen the area.
QWidget* formScroller(QWidget* content, int height, QWidget* parent) {
  QScrollArea* scroller = verticalScroller(content, parent);
  scroller->setFixedHeight(height);
  // Room for the form beside the scroll bar, so that a long text or button is not cut by it.
  scroller->setMinimumWidth(content->minimumSizeHint().width() + scroller->verticalScrollBar()->sizeHint().width());
  return scroller;
}

}  // namespace vb

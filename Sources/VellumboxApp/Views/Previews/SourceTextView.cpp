/*
 * Draws read-only text that is already split into lines, on a grid of equal cells, without
 * wrapping. The vertical scroll bar counts lines and the horizontal one pixels, and painting and
 * hit testing both start from these values. The selection runs between anchor_, where it began,
 * and cursor_, which follows the mouse; either may come first in the text. Both hold a line and an
 * index into its string, not a cell, so they are converted through TextLines whenever they meet
 * the screen.
 */
#include "VellumboxApp/Views/Previews/SourceTextView.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <optional>

#include "VellumboxApp/Support/TextColumns.h"

namespace vb {

namespace {

constexpr int margin = 6;

}  // namespace

SourceTextView::SourceTextView(QWidget* parent) : QAbstractScrollArea(parent) {
  setObjectName(QStringLiteral("sourceText"));
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mono.setPointSize(10);
  setFont(mono);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  updateScrollBars();
}

// The selection is reset with the text because old positions could point past the end of the new
// lines, and selectedText() indexes them unchecked.
void SourceTextView::setLines(TextLines lines) {
  lines_ = std::move(lines);
  anchor_ = cursor_ = Position{};
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  updateScrollBars();
  viewport()->update();
}

// Kept fractional so that rounding does not add up along a long line, and at least 1 because other
// methods divide by it.
qreal SourceTextView::cellWidth() const { return std::max<qreal>(1, QFontMetricsF(font()).horizontalAdvance(QLatin1Char('x'))); }

int SourceTextView::lineHeight() const { return std::max(1, QFontMetrics(font()).lineSpacing()); }

void SourceTextView::updateScrollBars() {
  // With a viewport 206 pixels high and lines of 20, 10 rows fit; 35 lines then give a range of 0
  // to 25, which puts the last line at the bottom.
  const int rows = std::max(1, (viewport()->height() - margin) / lineHeight());
  const auto count = static_cast<int>(std::min<qsizetype>(lines_.lines.size(), INT_MAX));
  verticalScrollBar()->setRange(0, std::max(0, count - rows));
  verticalScrollBar()->setPageStep(rows);
  verticalScrollBar()->setSingleStep(1);
  const double width = static_cast<double>(lines_.widest) * cellWidth() + 2 * margin;
  // Limited while still a double, since casting a value beyond int would be undefined. A widest
  // line of 100 cells at 6 pixels needs 612 with both margins, so a viewport of 400 can scroll by
  // 212.
  horizontalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::min(std::ceil(width), double(INT_MAX))) -
                                                     viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
  horizontalScrollBar()->setSingleStep(static_cast<int>(std::ceil(cellWidth())));
}

SourceTextView::Position SourceTextView::positionAt(const QPoint& point) const {
  if (lines_.lines.isEmpty()) return {};
  // Points above the text count as the first row in sight, and points below the last line are
  // clamped to it.
  const qsizetype row = verticalScrollBar()->value() + std::max(0, point.y() - margin) / lineHeight();
  const qsizetype line = std::clamp<qsizetype>(row, 0, lines_.lines.size() - 1);
  // Rounds to the nearest cell edge, so the half of a character that was hit decides the side.
  // Unscrolled, with cells of 6, x = 20 gives 14 / 6 and edge 2, while x = 22 gives 16 / 6 and
  // edge 3.
  const double column = std::round((point.x() - margin + horizontalScrollBar()->value()) / cellWidth());
  return {line, TextLines::indexAt(lines_.lines[line], static_cast<qsizetype>(std::max(0.0, column)))};
}

void SourceTextView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.setFont(font());
  const QFontMetrics metrics(font());
  const qreal cell = cellWidth();
  const int height = lineHeight();
  const int scrolledX = horizontalScrollBar()->value();
  const qreal left = margin - scrolledX;
  // Puts the two ends in text order, which relies on Position comparing lines before columns.
  const auto [start, end] = std::minmax(anchor_, cursor_);
  const bool selected = start != end;
  paintedCharacters_ = 0;
  // Only the cells in sight are drawn: a line of half a megabyte costs a screenful. Each
  // character stands in its own cells (a tab reaches the next stop, a wide character takes
  // two), so that what is drawn lines up with what is measured and selected.
  const auto firstCell = static_cast<qsizetype>(std::max(0.0, std::floor((scrolledX - margin) / cell)));
  // The two extra cells cover those cut by either edge. Scrolled by 100 with cells of 8 in a
  // viewport of 400, the range is 11 to 63.
  const auto lastCell = firstCell + static_cast<qsizetype>(std::ceil(viewport()->width() / cell)) + 2;
  const auto drawLine = [&](const QString& line, qreal top, bool count) {
    QString run;
    qsizetype runColumn = 0;
    const auto flush = [&] {
      if (run.isEmpty()) return;
      painter.drawText(QPointF(left + static_cast<qreal>(runColumn) * cell, top + metrics.ascent()), run);
      if (count) paintedCharacters_ += run.size();
      run.clear();
    };
    qsizetype column = 0;
    // Cells left of the view are walked but not drawn, because a character's column is known only
    // by adding up those before it. The walk ends past the right edge.
    for (qsizetype at = 0; at < line.size() && column <= lastCell;) {
      const auto [character, units] = TextLines::characterAt(line, at);
      const qsizetype next = textcolumns::nextColumn(column, character);
      if (next > firstCell || (next == column && !run.isEmpty())) {
        // Tabs and wide characters end the run, since the font's own advance for them need not
        // match their cells. The next run starts at its computed column again.
        if (character == U'\t' || next - column == 2) {
          flush();
          if (character != U'\t') {
            painter.drawText(QPointF(left + static_cast<qreal>(column) * cell, top + metrics.ascent()), line.mid(at, units));
            if (count) paintedCharacters_ += units;
          }
        } else {
          if (run.isEmpty()) runColumn = column;
          run += QStringView(line).mid(at, units);
        }
      }
      column = next;
      at += units;
    }
    // Draws the run still open when the line or the view ends.
    flush();
  };
  for (int row = 0; margin + row * height < viewport()->height(); ++row) {
    const qsizetype index = verticalScrollBar()->value() + row;
    if (index >= lines_.lines.size()) break;
    const QString& line = lines_.lines[index];
    const int top = margin + row * height;
    std::optional<QRectF> selection;
    if (selected && index >= start.line && index <= end.line) {
      // The end of a selected line counts as one cell: the line break goes with it.
      const qsizetype from = TextLines::columnOf(line, index == start.line ? start.column : 0);
      const qsizetype to = index == end.line ? TextLines::columnOf(line, end.column) : TextLines::columnOf(line, line.size()) + 1;
      selection = QRectF(left + static_cast<qreal>(from) * cell, top, static_cast<qreal>(to - from) * cell, height);
      painter.fillRect(*selection, palette().highlight());
    }
    painter.setPen(palette().color(QPalette::Text));
    drawLine(line, top, true);
    // The line is drawn again in the highlight's text colour, clipped to the selection, so the
    // boundary need not split a run. This pass leaves paintedCharacters_ alone, or the selected
    // text would count twice.
    if (selection) {
      painter.save();
      painter.setClipRect(*selection);
      painter.setPen(palette().color(QPalette::HighlightedText));
      drawLine(line, top, false);
      painter.restore();
    }
  }
}

void SourceTextView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateScrollBars();
}

void SourceTextView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  // Cell size comes from the font, so both ranges go stale when it changes.
  if (event->type() == QEvent::FontChange) updateScrollBars();
}

void SourceTextView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  cursor_ = positionAt(event->position().toPoint());
  // With Shift held the anchor stays and the selection stretches to the click; otherwise it
  // collapses to an empty one there.
  if (!(event->modifiers() & Qt::ShiftModifier)) anchor_ = cursor_;
  viewport()->update();
}

void SourceTextView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  const QPoint at = event->position().toPoint();
  // Dragging past an edge scrolls that way.
  if (at.y() < 0) verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  if (at.y() > viewport()->height()) verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  if (at.x() < 0) horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  if (at.x() > viewport()->width()) horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  // Read after scrolling, so the selection reaches the lines that have just come into view.
  cursor_ = positionAt(at);
  viewport()->update();
}

void SourceTextView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || lines_.lines.isEmpty()) return;
  const Position at = positionAt(event->position().toPoint());
  // Selects the whole line, without its line break.
  anchor_ = {at.line, 0};
  cursor_ = {at.line, lines_.lines[at.line].size()};
  viewport()->update();
}

void SourceTextView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) return copy();
  if (event->matches(QKeySequence::SelectAll)) return selectAll();
  QAbstractScrollArea::keyPressEvent(event);
}

void SourceTextView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* copying = menu.addAction(tr("Copy"), this, &SourceTextView::copy);
  // Equal ends mean that nothing is selected.
  copying->setEnabled(anchor_ != cursor_);
  menu.addAction(tr("Select All"), this, &SourceTextView::selectAll);
  menu.exec(event->globalPos());
}

QString SourceTextView::selectedText() const {
  const auto [start, end] = std::minmax(anchor_, cursor_);
  if (start == end) return {};
  // A selection within one line is cut out once; the code below would take that line's tail and
  // head separately.
  if (start.line == end.line) return lines_.lines[start.line].mid(start.column, end.column - start.column);
  QString text = lines_.lines[start.line].mid(start.column);
  for (qsizetype line = start.line + 1; line < end.line; ++line) text += QLatin1Char('\n') + lines_.lines[line];
  return text + QLatin1Char('\n') + lines_.lines[end.line].left(end.column);
}

void SourceTextView::selectAll() {
  if (lines_.lines.isEmpty()) return;
  anchor_ = {};
  cursor_ = {lines_.lines.size() - 1, lines_.lines.back().size()};
  viewport()->update();
}

void SourceTextView::copy() const {
  const QString text = selectedText();
  // An empty selection leaves the clipboard as it was.
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

}  // namespace vb

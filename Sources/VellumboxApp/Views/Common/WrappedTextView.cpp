#include "VellumboxApp/Views/Common/WrappedTextView.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <optional>

#include "VellumboxApp/Model/BackgroundWork.h"

namespace vb {

namespace {

// A paragraph is wrapped in slices of this many characters: one line of megabytes costs no
// more to wrap than many short ones. Each slice but the last gives up its last line, which
// the slice's end may have cut short, and the next slice starts there.
constexpr qsizetype sliceLength = 16384;
// A text up to this long is wrapped at once; a longer one has its start wrapped at once
// (so that its first screens show) and the rest off the window's thread.
constexpr qsizetype wrappedAtOnce = 16384;
// Tab stops every eight spaces, as text written with tabs expects.
constexpr int tabColumns = 8;

QTextOption textOption(const QFont& font, QTextOption::WrapMode mode) {
  QTextOption option;
  option.setWrapMode(mode);
  option.setTabStopDistance(tabColumns * QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')));
  return option;
}

// The scroll area the widget is shown in, if any.
QAbstractScrollArea* enclosingScrollArea(QWidget* widget) {
  for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
    if (auto* area = qobject_cast<QAbstractScrollArea*>(parent)) return area;
  return nullptr;
}

}  // namespace

WrappedLines wrapLines(const QString& text, const QFont& font, qreal width, qsizetype until,
                       const std::atomic<bool>* cancelled) {
  WrappedLines wrapped;
  const qsizetype size = text.size();
  if (until < 0) until = size;
  const QTextOption option = textOption(font, QTextOption::WrapAtWordBoundaryOrAnywhere);
  const qreal lineWidth = std::max<qreal>(1, width);
  qsizetype position = 0;
  while (position < size && position < until) {
    if (cancelled && cancelled->load(std::memory_order_relaxed)) break;
    qsizetype end = text.indexOf(QLatin1Char('\n'), position);
    if (end < 0) end = size;
    if (end == position) wrapped.starts.push_back(position);
    qsizetype at = position;
    while (at < end) {
      if (cancelled && cancelled->load(std::memory_order_relaxed)) return wrapped;
      qsizetype sliceEnd = std::min(end, at + sliceLength);
      if (sliceEnd < end && text[sliceEnd].isLowSurrogate()) ++sliceEnd;
      QTextLayout layout(text.mid(at, sliceEnd - at), font);
      layout.setTextOption(option);
      layout.setCacheEnabled(false);
      std::vector<int> lines;
      layout.beginLayout();
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        lines.push_back(line.textStart());
      }
      layout.endLayout();
      const bool lastSlice = sliceEnd == end || lines.size() < 2;
      const std::size_t kept = lastSlice ? lines.size() : lines.size() - 1;
      for (std::size_t line = 0; line < kept; ++line) wrapped.starts.push_back(at + lines[line]);
      at = lastSlice ? sliceEnd : at + lines.back();
      // Far enough into one long paragraph: the rest of it is for later.
      if (at < end && at >= until) {
        wrapped.covered = at;
        return wrapped;
      }
    }
    position = end + 1;
    wrapped.covered = std::min(position, size);
  }
  return wrapped;
}

WrappedTextView::WrappedTextView(QWidget* parent) : QWidget(parent), layouts_(2000) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setFocusPolicy(Qt::ClickFocus);
  setCursor(Qt::IBeamCursor);
}

WrappedTextView::~WrappedTextView() { cancelJob(); }

void WrappedTextView::setText(QString text) {
  text_ = std::move(text);
  anchor_ = cursor_ = 0;
  // Lines of the text before have nothing to hold in place.
  starts_.clear();
  rewrap(false);
}

void WrappedTextView::setPadding(QMargins padding) {
  padding_ = padding;
  rewrap(true);
}

void WrappedTextView::setExtraLineSpacing(int pixels) {
  extraSpacing_ = pixels;
  updateGeometry();
  update();
}

int WrappedTextView::lineHeight() const {
  return static_cast<int>(std::ceil(QFontMetricsF(font()).lineSpacing())) + extraSpacing_;
}

qreal WrappedTextView::contentWidth() const { return width() - padding_.left() - padding_.right(); }

std::size_t WrappedTextView::lineRoom() const {
  // The tallest a widget may be bounds what a text of millions of lines can show; the rest of
  // the height is left to what stands around the text.
  return static_cast<std::size_t>((QWIDGETSIZE_MAX - 4096) / lineHeight());
}

bool WrappedTextView::stopsShort() const { return starts_.size() + estimatedLines_ > lineRoom(); }

std::size_t WrappedTextView::reachableLineCount() const {
  if (!stopsShort()) return starts_.size();
  // Three lines of the room go to a blank line and the notice, over two lines, that says
  // where the text stops.
  const std::size_t room = stopNotice ? lineRoom() - 3 : lineRoom();
  return std::min(starts_.size(), room);
}

int WrappedTextView::contentHeight() const {
  const std::size_t lines = std::min(starts_.size() + estimatedLines_, lineRoom());
  return static_cast<int>(lines) * lineHeight();
}

QSize WrappedTextView::sizeHint() const {
  return QSize(padding_.left() + padding_.right(), padding_.top() + contentHeight() + padding_.bottom());
}

void WrappedTextView::cancelJob() {
  if (job_) job_->store(true);
  job_.reset();
}

void WrappedTextView::rewrap(bool keepLines) {
  cancelJob();
  const qreal width = contentWidth();
  // Hidden, or before its first layout, the widget has no width of its own to wrap to: it
  // wraps when it shows.
  if (width <= 0 || !isVisible()) {
    if (!keepLines) adopt({}, -1);
    return;
  }
  if (text_.size() <= wrappedAtOnce) return adopt(wrapLines(text_, font(), width), width);
  if (!keepLines || starts_.empty()) {
    // The start at once, the rest counted from it until its lines are known.
    WrappedLines start = wrapLines(text_, font(), width, wrappedAtOnce);
    const double perCharacter =
        static_cast<double>(start.starts.size()) / static_cast<double>(std::max<qsizetype>(1, start.covered));
    const qsizetype rest = text_.size() - start.covered;
    adopt(std::move(start), width, static_cast<std::size_t>(std::ceil(perCharacter * static_cast<double>(rest))));
  }
  auto cancelled = std::make_shared<std::atomic<bool>>(false);
  job_ = cancelled;
  runInBackground(
      *QThreadPool::globalInstance(), this,
      [text = text_, font = font(), width, cancelled] { return wrapLines(text, font, width, -1, cancelled.get()); },
      [this, cancelled, width](BackgroundOutcome<WrappedLines> outcome) {
        if (cancelled->load() || job_ != cancelled || !outcome.succeeded()) return;
        job_.reset();
        adopt(std::move(*outcome.value), width);
      });
}

void WrappedTextView::adopt(WrappedLines lines, qreal width, std::size_t estimatedLines) {
  // The text at the top of the view stays there when the lines change under it.
  QAbstractScrollArea* area = enclosingScrollArea(this);
  std::optional<std::pair<qsizetype, int>> held;
  if (area && !starts_.empty()) {
    const int top = mapFrom(area->viewport(), QPoint(0, 0)).y() - padding_.top();
    if (top > 0) {
      const auto line = std::min<std::size_t>(static_cast<std::size_t>(top / lineHeight()), starts_.size() - 1);
      held.emplace(starts_[line], top - static_cast<int>(line) * lineHeight());
    }
  }
  starts_ = std::move(lines.starts);
  covered_ = lines.covered;
  estimatedLines_ = estimatedLines;
  wrapWidth_ = width;
  layouts_.clear();
  updateGeometry();
  if (held && !starts_.empty()) {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), held->first) - starts_.begin();
    const int wanted =
        padding_.top() + static_cast<int>(std::max<std::ptrdiff_t>(0, after - 1)) * lineHeight() + held->second;
    // Once the new height has reached the scroll area, after the layout requests queued now.
    QMetaObject::invokeMethod(
        this,
        [this, area = QPointer<QAbstractScrollArea>(area), wanted] {
          if (!area) return;
          const int shown = mapFrom(area->viewport(), QPoint(0, 0)).y();
          area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + wanted - shown);
        },
        Qt::QueuedConnection);
  }
  update();
  const int height = sizeHint().height();
  if (height != shownHeight_) {
    shownHeight_ = height;
    if (onHeightChanged) onHeightChanged(height);
  }
}

qsizetype WrappedTextView::lineEnd(std::size_t index) const {
  const qsizetype start = starts_[index];
  qsizetype end = index + 1 < starts_.size() ? starts_[index + 1] : std::max(covered_, start);
  // The LF (and a CR before it) that ends a paragraph is not drawn.
  if (end > start && text_[end - 1] == QLatin1Char('\n')) --end;
  if (end > start && text_[end - 1] == QLatin1Char('\r')) --end;
  return end;
}

QTextLayout* WrappedTextView::lineLayout(std::size_t index) {
  if (QTextLayout* cached = layouts_.object(index)) return cached;
  const qsizetype start = starts_[index];
  auto* layout = new QTextLayout(text_.mid(start, lineEnd(index) - start), font());
  layout->setTextOption(textOption(font(), QTextOption::NoWrap));
  layout->beginLayout();
  QTextLine line = layout->createLine();
  if (line.isValid()) line.setLineWidth(std::max<qreal>(1, wrapWidth_));
  layout->endLayout();
  layouts_.insert(index, layout);
  return layout;
}

void WrappedTextView::paintEvent(QPaintEvent* event) {
  painted_ = 0;
  if (starts_.empty()) return;
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  const int step = lineHeight();
  const QRect exposed = event->rect();
  const auto first = static_cast<std::size_t>(std::max(0, (exposed.top() - padding_.top()) / step));
  const auto last = static_cast<std::size_t>(std::max(0, (exposed.bottom() - padding_.top()) / step));
  const auto [selectionStart, selectionEnd] = std::minmax(anchor_, cursor_);
  const std::size_t reachable = reachableLineCount();
  for (std::size_t index = first; index <= last && index < reachable; ++index) {
    QTextLayout* layout = lineLayout(index);
    painted_ += layout->text().size();
    QList<QTextLayout::FormatRange> selections;
    const qsizetype start = starts_[index];
    const qsizetype end = start + layout->text().size();
    if (selectionStart < selectionEnd && selectionStart <= end && selectionEnd > start) {
      QTextLayout::FormatRange range;
      range.start = static_cast<int>(std::max(selectionStart, start) - start);
      range.length = static_cast<int>(std::min(selectionEnd, end) - start) - range.start;
      range.format.setBackground(palette().brush(QPalette::Highlight));
      range.format.setForeground(palette().brush(QPalette::HighlightedText));
      selections.append(range);
    }
    // The extra spacing shared above and below the line.
    layout->draw(&painter,
                 QPointF(padding_.left(), padding_.top() + static_cast<qreal>(index) * step + extraSpacing_ / 2.0),
                 selections);
  }
  if (stopNotice && stopsShort() && last >= reachable) {
    QFont font = painter.font();
    font.setItalic(true);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const QRectF rows(padding_.left(), padding_.top() + static_cast<qreal>(reachable + 1) * step, contentWidth(),
                      2 * step);
    painter.drawText(rows, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     stopNotice(reachable, starts_.size() + estimatedLines_, !job_));
  }
}

void WrappedTextView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (contentWidth() != wrapWidth_) rewrap(true);
}

void WrappedTextView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (contentWidth() != wrapWidth_) rewrap(true);
}

void WrappedTextView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    layouts_.clear();
    rewrap(true);
  }
}

qsizetype WrappedTextView::positionAt(const QPoint& point) {
  if (starts_.empty() || point.y() < padding_.top()) return 0;
  const int row = (point.y() - padding_.top()) / lineHeight();
  const std::size_t reachable = std::max<std::size_t>(1, reachableLineCount());
  if (row >= static_cast<int>(reachable)) return lineEnd(reachable - 1);
  const auto index = static_cast<std::size_t>(row);
  QTextLayout* layout = lineLayout(index);
  const int offset = layout->lineCount() > 0 ? layout->lineAt(0).xToCursor(point.x() - padding_.left()) : 0;
  return starts_[index] + std::clamp<qsizetype>(offset, 0, layout->text().size());
}

void WrappedTextView::selectionChanged() {
  update();
  if (QApplication::clipboard()->supportsSelection() && anchor_ != cursor_)
    QApplication::clipboard()->setText(selectedText(), QClipboard::Selection);
}

void WrappedTextView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  cursor_ = positionAt(event->position().toPoint());
  if (!(event->modifiers() & Qt::ShiftModifier)) anchor_ = cursor_;
  selecting_ = true;
  update();
}

void WrappedTextView::mouseMoveEvent(QMouseEvent* event) {
  if (!selecting_ || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
  const QPoint at = event->position().toPoint();
  // Dragging past the edge of the view the text is scrolled in scrolls it that way.
  if (QAbstractScrollArea* area = enclosingScrollArea(this)) {
    const int y = mapTo(area->viewport(), at).y();
    QScrollBar* bar = area->verticalScrollBar();
    if (y < 0) bar->setValue(bar->value() + y);
    if (y > area->viewport()->height()) bar->setValue(bar->value() + y - area->viewport()->height());
  }
  cursor_ = positionAt(at);
  update();
}

void WrappedTextView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !selecting_) return QWidget::mouseReleaseEvent(event);
  selecting_ = false;
  selectionChanged();
}

void WrappedTextView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || starts_.empty()) return;
  // The word under the pointer, found within its line.
  const qsizetype at = positionAt(event->position().toPoint());
  const auto index =
      static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), at) - starts_.begin()) - 1;
  const QString line = lineLayout(index)->text();
  const qsizetype within = std::clamp<qsizetype>(at - starts_[index], 0, line.size());
  QTextBoundaryFinder words(QTextBoundaryFinder::Word, line);
  words.setPosition(within);
  const qsizetype start = words.isAtBoundary() ? within : words.toPreviousBoundary();
  words.setPosition(within);
  const qsizetype end = within < line.size() ? words.toNextBoundary() : within;
  anchor_ = starts_[index] + std::max<qsizetype>(0, start);
  cursor_ = starts_[index] + std::max(within, end);
  selecting_ = false;
  selectionChanged();
}

void WrappedTextView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) return copy();
  if (event->matches(QKeySequence::SelectAll)) return selectAll();
  QWidget::keyPressEvent(event);
}

QString WrappedTextView::selectedText() const {
  const auto [start, end] = std::minmax(anchor_, cursor_);
  return text_.mid(start, end - start);
}

void WrappedTextView::selectAll() {
  anchor_ = 0;
  cursor_ = text_.size();
  selectionChanged();
}

void WrappedTextView::copy() const {
  if (anchor_ != cursor_) QApplication::clipboard()->setText(selectedText());
}

QScrollArea* boundedTextBox(WrappedTextView* view, int lines, QWidget* parent) {
  auto* area = new QScrollArea(parent);
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->viewport()->setAutoFillBackground(false);
  area->setWidget(view);
  view->onHeightChanged = [area, view, lines](int height) {
    const QMargins padding = view->padding();
    area->setFixedHeight(std::min(height, padding.top() + padding.bottom() + view->lineHeight() * lines));
  };
  view->onHeightChanged(view->sizeHint().height());
  return area;
}

}  // namespace vb

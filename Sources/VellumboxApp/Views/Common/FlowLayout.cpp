/*
 * Leaves the line breaking to WrappingRow and converts between its doubles and Qt's integer
 * geometry. heightForWidth, sizeHint and setGeometry all measure the same shown items at their
 * size hints, so the height reported for a width rests on the same input as the final placement.
 * Nothing computed is cached between calls.
 */
#include "VellumboxApp/Views/Common/FlowLayout.h"

#include <algorithm>
#include <cmath>

namespace vb {

FlowLayout::FlowLayout(int spacing, QWidget* parent, WrappingRow::Measure measure)
    : QLayout(parent), row_{static_cast<double>(spacing), measure} {
  setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* FlowLayout::takeAt(int index) {
  // Callers empty a layout by taking items until they get null, as the destructor does, so an
  // index out of range must give null. The caller owns the item it takes.
  if (index < 0 || index >= items_.size()) return nullptr;
  return items_.takeAt(index);
}

// A hidden widget takes no place on a line, and no spacing beside it.
QList<QLayoutItem*> FlowLayout::shownItems() const {
  QList<QLayoutItem*> shown;
  for (QLayoutItem* item : items_)
    if (!item->isEmpty()) shown.append(item);
  return shown;
}

std::vector<WrappingRow::Size> FlowLayout::itemSizes(const QList<QLayoutItem*>& items) {
  std::vector<WrappingRow::Size> sizes;
  sizes.reserve(static_cast<std::size_t>(items.size()));
  for (QLayoutItem* item : items) {
    const QSize hint = item->sizeHint();
    sizes.push_back({static_cast<double>(hint.width()), static_cast<double>(hint.height())});
  }
  return sizes;
}

int FlowLayout::heightForWidth(int width) const {
  const QMargins margins = contentsMargins();
  const double inner = width - margins.left() - margins.right();
  const WrappingRow::Size size = row_.sizeThatFits(inner, itemSizes(shownItems()));
  // Rounded up, so a fractional height of 40.2 reserves 41 pixels instead of cutting off the last
  // line.
  return static_cast<int>(std::ceil(size.height)) + margins.top() + margins.bottom();
}

QSize FlowLayout::sizeHint() const {
  const QMargins margins = contentsMargins();
  const WrappingRow::Size one = row_.sizeThatFits(std::nullopt, itemSizes(shownItems()));
  return {static_cast<int>(std::ceil(one.width)) + margins.left() + margins.right(),
          static_cast<int>(std::ceil(one.height)) + margins.top() + margins.bottom()};
}

QSize FlowLayout::minimumSize() const {
  // As narrow as the widest widget; the height comes from heightForWidth.
  QSize minimum;
  for (QLayoutItem* item : items_) minimum = minimum.expandedTo(item->minimumSize());
  const QMargins margins = contentsMargins();
  return minimum + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const QRect inner = rect.marginsRemoved(contentsMargins());
  const QList<QLayoutItem*> shown = shownItems();
  const std::vector<WrappingRow::Size> sizes = itemSizes(shown);
  // The right edge is left plus width because QRect::right() lies one pixel short of it. Sizes and
  // places share the indexes of the shown list.
  std::vector<WrappingRow::Point> places = row_.place(inner.left(), inner.left() + inner.width(), inner.top(), sizes);
  // In a line from 0 to 300, a last item 80 wide at x 100 moves to 220. The maximum keeps an item
  // wider than the line from being pushed out past the left edge.
  if (lastAtTrailingEdge_ && !places.empty())
    places.back().x = std::max(places.back().x, inner.left() + inner.width() - sizes.back().width);
  for (int index = 0; index < shown.size(); ++index) {
    const auto& size = sizes[static_cast<std::size_t>(index)];
    const auto& at = places[static_cast<std::size_t>(index)];
    shown[index]->setGeometry(QRect(static_cast<int>(at.x), static_cast<int>(at.y), static_cast<int>(size.width),
                                    static_cast<int>(size.height)));
  }
}

}  // namespace vb

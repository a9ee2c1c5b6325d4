#include "VellumboxApp/Support/WrappingRow.h"

#include <algorithm>
#include <limits>

namespace vb {

WrappingRow::Size WrappingRow::sizeThatFits(std::optional<double> proposedWidth, const std::vector<Size>& items) const {
  const double limit = proposedWidth.value_or(std::numeric_limits<double>::infinity());
  double x = 0, y = 0, lineHeight = 0;
  for (const Size& item : items) {
    if (x > 0 && x + item.width > limit) {
      y += lineHeight + spacing;
      x = 0;
      lineHeight = 0;
    }
    x += item.width + spacing;
    lineHeight = std::max(lineHeight, item.height);
  }
  return {proposedWidth.value_or(x), y + lineHeight};
}

std::vector<WrappingRow::Point> WrappingRow::place(double minX, double maxX, double minY,
                                                   const std::vector<Size>& items) const {
  std::vector<Point> placed;
  placed.reserve(items.size());
  double x = minX, y = minY, lineHeight = 0;
  for (const Size& item : items) {
    if (x > minX && x + item.width > maxX) {
      x = minX;
      y += lineHeight + spacing;
      lineHeight = 0;
    }
    placed.push_back({x, y});
    x += item.width + spacing;
    lineHeight = std::max(lineHeight, item.height);
  }
  return placed;
}

}  // namespace vb

/*
 * Breaks a sequence of sizes greedily into lines, then measures those lines or turns them into
 * positions. `sizeThatFits` and `place` both go through `arrange`, so equal widths give equal
 * breaks.
 */
#include "VellumboxApp/Support/WrappingRow.h"

#include <algorithm>
#include <limits>

namespace vb {

// With spacing 8 and width 100, widths 40, 50 and 30 give two lines: 40 + 8 + 50 = 98 fits, 98 + 8
// + 30 = 136 does not.
std::vector<WrappingRow::Line> WrappingRow::arrange(const std::vector<Size>& items, double maxWidth) const {
  std::vector<Line> lines;
  Line open;
  for (std::size_t index = 0; index < items.size(); ++index) {
    const Size& item = items[index];
    // The first item of a line is always taken, however wide; a line may be exactly as wide
    // as the bounds.
    if (!open.indices.empty() && open.width + spacing + item.width > maxWidth) {
      lines.push_back(std::move(open));
      // Moving leaves the numbers in `open` as they were; without the reset the old height would
      // carry into the next line.
      open = Line{};
    }
    open.width = open.indices.empty() ? item.width : open.width + spacing + item.width;
    open.height = std::max(open.height, item.height);
    open.indices.push_back(index);
  }
  if (!open.indices.empty()) lines.push_back(std::move(open));
  return lines;
}

WrappingRow::Size WrappingRow::sizeThatFits(std::optional<double> proposedWidth, const std::vector<Size>& items) const {
  // Nothing exceeds infinity, so an open proposal never breaks a line.
  const double limit = proposedWidth.value_or(std::numeric_limits<double>::infinity());
  const std::vector<Line> lines = arrange(items, limit);
  double widest = 0, height = 0;
  for (const Line& line : lines) {
    widest = std::max(widest, line.width);
    height += line.height;
  }
  // The guard also keeps the unsigned `size() - 1` from wrapping when there are no lines.
  if (lines.size() > 1) height += spacing * static_cast<double>(lines.size() - 1);
  if (measure == Measure::content) return {std::min(widest, limit), height};
  // An open proposal keeps every item on one line.
  return {proposedWidth.value_or(lines.empty() ? 0 : widest + spacing), height};
}

std::vector<WrappingRow::Point> WrappingRow::place(double minX, double maxX, double minY,
                                                   const std::vector<Size>& items) const {
  // Indexed like `items`, whatever the line.
  std::vector<Point> placed(items.size());
  double y = minY;
  for (const Line& line : arrange(items, maxX - minX)) {
    double x = minX;
    for (std::size_t index : line.indices) {
      placed[index] = {x, y};
      x += items[index].width + spacing;
    }
    y += line.height + spacing;
  }
  return placed;
}

}  // namespace vb

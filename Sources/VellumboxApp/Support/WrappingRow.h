#pragma once
// Lines up items from left to right like words in a paragraph, carrying them over onto a
// further line when the width runs out. Every item keeps its own (ideal) size: the layout
// never narrows one, and an item wider than the line stands alone on it. Lines are
// left-aligned, their items share the line's top edge, and a line is as tall as its
// tallest item; `spacing` separates neighbours on a line and consecutive lines. Where the
// lines break and where the items go is the same for every user; only the width the row
// reports for itself differs (`Measure`).
#include <cstddef>
#include <optional>
#include <vector>

namespace vb {

struct WrappingRow {
  struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
  };
  struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
  };

  // The width the row reports. `content`: the widest line, but no wider than a proposal.
  // `proposal`: a proposed width as it stands, whatever the items need, so a row that is
  // offered the line's width takes all of it; with an open proposal, the one line including a
  // spacing after its last item.
  enum class Measure { content, proposal };

  double spacing = 0;
  Measure measure = Measure::content;

  // The size for a proposed width, or for an open one (the width as `measure` says), as tall as
  // the lines with a spacing between each two.
  Size sizeThatFits(std::optional<double> proposedWidth, const std::vector<Size>& items) const;
  // The top-left corner of every item inside bounds from minX to maxX starting at minY;
  // lines below the bounds' height are placed all the same.
  std::vector<Point> place(double minX, double maxX, double minY, const std::vector<Size>& items) const;

 private:
  struct Line {
    std::vector<std::size_t> indices;
    double width = 0;   // the items' widths and the spacings between them
    double height = 0;  // the tallest item's
  };
  std::vector<Line> arrange(const std::vector<Size>& items, double maxWidth) const;
};

}  // namespace vb

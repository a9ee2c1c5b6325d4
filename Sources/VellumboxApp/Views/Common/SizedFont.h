#pragma once
// The small fonts of the annotation views: the widget's own family at a point size and weight.
#include <QFont>
#include <QWidget>

namespace vb {

// A size given against a 13-point body text, scaled to the widget's own body font: the
// screens keep their proportions whatever size the desktop's font is.
inline qreal bodyRelative(const QFont& body, qreal points) { return points * body.pointSizeF() / 13.0; }

inline QFont sizedFont(const QWidget* widget, qreal points, QFont::Weight weight = QFont::Normal) {
  QFont font = widget->font();
  font.setPointSizeF(points);
  font.setWeight(weight);
  return font;
}

}  // namespace vb

#pragma once
// The small fonts of the annotation views: the widget's own family at a point size and weight.
#include <QFont>
#include <QWidget>

namespace vb {

inline QFont sizedFont(const QWidget* widget, qreal points, QFont::Weight weight = QFont::Normal) {
  QFont font = widget->font();
  font.setPointSizeF(points);
  font.setWeight(weight);
  return font;
}

}  // namespace vb

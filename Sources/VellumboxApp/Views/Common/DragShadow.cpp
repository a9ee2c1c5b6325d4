/*
 * Stacks translucent rounded rectangles from the widest to the narrowest, so the darkness builds
 * up towards the card.
 */
#include "VellumboxApp/Views/Common/DragShadow.h"

#include <QPainter>

namespace vb {

void paintDragShadow(QPainter& painter, const QRectF& card, qreal corner, int radius, qreal opacity, qreal down) {
  painter.save();
  painter.setPen(Qt::NoPen);
  for (int ring = radius; ring >= 1; --ring) {
    // With opacity 0.3, ring 2 gets alpha 0.1 and ring 1 gets 0.15.
    painter.setBrush(QColor::fromRgbF(0, 0, 0, static_cast<float>(opacity / (ring + 1))));
    painter.drawRoundedRect(card.adjusted(-ring, -ring + down, ring, ring + down), corner + ring, corner + ring);
  }
  painter.restore();
}

}  // namespace vb

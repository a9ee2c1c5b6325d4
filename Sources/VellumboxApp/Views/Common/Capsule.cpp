/*
 * Paints the whole widget as one antialiased bar in the given colour, with half the current height
 * as its corner radius.
 */
#include "VellumboxApp/Views/Common/Capsule.h"

#include <QPainter>

namespace vb {

Capsule::Capsule(const QColor& fill, QWidget* parent) : QFrame(parent), fill_(fill) {}

void Capsule::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill_);
  painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
}

}  // namespace vb

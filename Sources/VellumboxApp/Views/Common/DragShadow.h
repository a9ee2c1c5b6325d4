#pragma once
// The soft shadow under a card in a drag picture. Drag pictures are plain pixmaps, so the
// blur is drawn as a few widening, fading outlines rather than by a graphics effect.
#include <QRectF>

class QPainter;

namespace vb {

// Paints the shadow of a rounded `card` (corner radius `corner`) in the painter's current
// coordinates: black at `opacity` nearest the card, spread over `radius` points and moved
// `down` points below it.
void paintDragShadow(QPainter& painter, const QRectF& card, qreal corner, int radius, qreal opacity, qreal down);

}  // namespace vb

#pragma once
// The product's mark: four mosaic tiles, one of them split off from the rest.

#include <QRectF>

class QPainter;

// Paints the mark into `box` (a square works best).
void PaintLogoMark(QPainter& painter, const QRectF& box);

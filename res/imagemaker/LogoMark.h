#pragma once
// The product's mark: four mosaic tiles, one of them split off from the rest.

#include <QColor>
#include <QRectF>
#include <array>

class QPainter;

struct LogoTile {
  QRectF rect;
  qreal radius;
  QColor colour;
};

// The four tiles of the mark laid into `box` (a square works best).
std::array<LogoTile, 4> LogoTiles(const QRectF& box);
// Paints the mark into `box`.
void PaintLogoMark(QPainter& painter, const QRectF& box);

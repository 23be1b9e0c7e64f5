/*
 * Computes the tiles of the mark from the width of a box and paints them; LogoTiles does the
 * geometry, so its result can also be used without a painter.
 */
#include "LogoMark.h"

#include <QPainter>

#include "Palette.h"

std::array<LogoTile, 4> LogoTiles(const QRectF& box) {
  const qreal gap = box.width() * 0.08;
  // For a width of 100 the gap is 8 and a tile 38. The tiles start at 4 and 50; the last moves by
  // 12 to 62 and ends exactly at 100.
  const qreal tile = (box.width() - 3 * gap) / 2;
  const qreal radius = tile * 0.18;
  const QColor colours[4] = {Palette::kLightTeal, Palette::kAmber, Palette::kBlue, Palette::kLightTeal};
  std::array<LogoTile, 4> tiles;
  for (int n = 0; n < 4; ++n) {
    QPointF origin(box.left() + gap * 0.5 + (n % 2) * (tile + gap),
                   box.top() + gap * 0.5 + (n / 2) * (tile + gap));
    QColor colour = colours[n];
    if (n == 3) {
      // The tile that leaves the others: the split.
      origin += QPointF(gap * 1.5, gap * 1.5);
      colour = Palette::kPaper;
    }
    tiles[n] = {QRectF(origin, QSizeF(tile, tile)), radius, colour};
  }
  return tiles;
}

void PaintLogoMark(QPainter& painter, const QRectF& box) {
  painter.save();
  painter.setPen(Qt::NoPen);
  for (const LogoTile& tile : LogoTiles(box)) {
    painter.setBrush(tile.colour);
    painter.drawRoundedRect(tile.rect, tile.radius, tile.radius);
  }
  painter.restore();
}

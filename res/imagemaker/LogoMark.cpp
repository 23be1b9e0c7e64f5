#include "LogoMark.h"

#include <QPainter>

#include "Palette.h"

void PaintLogoMark(QPainter& painter, const QRectF& box) {
  const qreal gap = box.width() * 0.08;
  const qreal tile = (box.width() - 3 * gap) / 2;
  const qreal radius = tile * 0.18;
  const QColor colours[4] = {Palette::kLightTeal, Palette::kAmber, Palette::kBlue, Palette::kLightTeal};
  painter.save();
  painter.setPen(Qt::NoPen);
  for (int n = 0; n < 4; ++n) {
    QPointF origin(box.left() + gap * 0.5 + (n % 2) * (tile + gap),
                   box.top() + gap * 0.5 + (n / 2) * (tile + gap));
    QColor colour = colours[n];
    if (n == 3) {
      // The tile that leaves the others: the split.
      origin += QPointF(gap * 1.5, gap * 1.5);
      colour = Palette::kPaper;
    }
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(origin, QSizeF(tile, tile)), radius, radius);
  }
  painter.restore();
}

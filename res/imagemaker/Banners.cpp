/*
 * Paints a banner in layers from back to front: gradient, mosaic, mark, two lines of text and a
 * strip along the bottom. The mark, the fonts and the text positions are fractions of the height
 * alone, while the mosaic starts at a fraction of the width, so a banner too narrow for its height
 * cuts the text off.
 */
#include "Banners.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

#include "LogoMark.h"
#include "Palette.h"

namespace {

QFont BannerFont(qreal pixelSize, bool bold) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(qRound(pixelSize));
  font.setBold(bold);
  return font;
}

void PaintBackground(QPainter& painter, const QSize& size) {
  QLinearGradient gradient(0, 0, size.width(), size.height());
  gradient.setColorAt(0, Palette::kNavy);
  gradient.setColorAt(1, Palette::kTeal);
  painter.fillRect(QRect(QPoint(0, 0), size), gradient);
}

// A field of faint tiles on the right half, growing stronger to the right.
void PaintMosaic(QPainter& painter, const QSize& size) {
  const QColor colours[3] = {Palette::kLightTeal, Palette::kAmber, Palette::kBlue};
  // At height 100 a tile is 20 and the step 23.6, so rows start at 8, 31.6 and 55.2; a fourth at
  // 78.8 would end past the limit of 92.
  const qreal tile = size.height() / 5.0;
  const qreal step = tile * 1.18;
  painter.setPen(Qt::NoPen);
  int n = 0;
  for (qreal x = size.width() * 0.52; x < size.width(); x += step) {
    const qreal strength = (x - size.width() * 0.52) / (size.width() * 0.48);
    for (qreal y = tile * 0.4; y + tile < size.height() * 0.92; y += step, ++n) {
      // A fixed pattern rather than a random one, so the picture never changes.
      const int pick = (n * 7 + static_cast<int>(x / step) * 3) % 5;
      // Value 4 leaves a hole, yet n still advances in the loop header; value 3 wraps round to the
      // first colour.
      if (pick == 4) continue;
      QColor colour = colours[pick % 3];
      colour.setAlphaF(0.08 + 0.22 * strength);
      painter.setBrush(colour);
      painter.drawRoundedRect(QRectF(x, y, tile, tile), tile * 0.18, tile * 0.18);
    }
  }
}

}  // namespace

QImage PaintBanner(const QSize& size, const QString& subtitle) {
  // Needs no clearing, since the background covers the whole image.
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  PaintBackground(painter, size);
  PaintMosaic(painter, size);

  const qreal h = size.height();
  PaintLogoMark(painter, QRectF(h * 0.2, h * 0.16, h * 0.62, h * 0.62));

  painter.setPen(Palette::kPaper);
  painter.setFont(BannerFont(h * 0.30, true));
  // The point sets the text's baseline, not its top.
  painter.drawText(QPointF(h * 1.08, h * 0.50), QStringLiteral("Orbelworks Tessaro"));
  painter.setPen(Palette::kLightTeal);
  painter.setFont(BannerFont(h * 0.16, false));
  painter.drawText(QPointF(h * 1.10, h * 0.76), subtitle);

  painter.fillRect(QRectF(0, h - h * 0.05, size.width(), h * 0.05), Palette::kAmber);
  return image;
}

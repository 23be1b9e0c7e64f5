/*
 * Derives the plate, its corner radius and the mark box as fractions of one side length. The pixel
 * painter and the SVG writer take them from the same helpers, so changing a fraction moves both
 * outputs together. In both, the plate comes first and the mark after it, because later shapes
 * cover earlier ones.
 */
#include "AppIcon.h"

#include <QLinearGradient>
#include <QPainter>

#include "LogoMark.h"
#include "Palette.h"

namespace {

QRectF Plate(qreal side) {
  const qreal inset = side / 32.0;
  return QRectF(inset, inset, side - 2 * inset, side - 2 * inset);
}

qreal PlateRadius(qreal side) { return side * 0.2; }

// Sits slightly up and left of centre: at side 100 it spans 17 to 79, leaving 21 at the right and
// bottom.
QRectF MarkBox(qreal side) { return QRectF(side * 0.17, side * 0.17, side * 0.62, side * 0.62); }

QString SvgRect(const QRectF& rect, qreal radius, const QString& fill) {
  return QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" fill=\"%6\"/>\n")
      .arg(rect.x(), 0, 'f', 2)
      .arg(rect.y(), 0, 'f', 2)
      .arg(rect.width(), 0, 'f', 2)
      .arg(rect.height(), 0, 'f', 2)
      .arg(radius, 0, 'f', 2)
      .arg(fill);
}

}  // namespace

QImage PaintAppIcon(int side) {
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels; clearing them keeps the area outside the rounded plate
  // see-through.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient gradient(0, 0, side, side);
  gradient.setColorAt(0, Palette::kNavy);
  gradient.setColorAt(1, Palette::kTeal);
  painter.setPen(Qt::NoPen);
  painter.setBrush(gradient);
  painter.drawRoundedRect(Plate(side), PlateRadius(side), PlateRadius(side));
  PaintLogoMark(painter, MarkBox(side));
  return image;
}

QString AppIconSvg(int side) {
  QString svg =
      QStringLiteral(
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" viewBox=\"0 0 %1 %1\">\n"
          "  <defs>\n"
          "    <linearGradient id=\"plate\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" "
          "x2=\"%1\" y2=\"%1\">\n"
          "      <stop offset=\"0\" stop-color=\"%2\"/>\n"
          "      <stop offset=\"1\" stop-color=\"%3\"/>\n"
          "    </linearGradient>\n"
          "  </defs>\n")
          .arg(side)
          .arg(Palette::kNavy.name(), Palette::kTeal.name());
  // The fill must name the gradient's id from the defs above, or the plate loses its colours.
  svg += SvgRect(Plate(side), PlateRadius(side), QStringLiteral("url(#plate)"));
  for (const LogoTile& tile : LogoTiles(MarkBox(side)))
    svg += SvgRect(tile.rect, tile.radius, tile.colour.name());
  svg += QStringLiteral("</svg>\n");
  return svg;
}

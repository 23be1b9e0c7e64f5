/*
 * Draws the button images with vector strokes on a transparent canvas. PaintButtonImage picks a
 * ground and a glyph by number, and both paint through one QPainter, so the ground has to come
 * first or it would cover the glyph. PaintStop is the exception: it lays down its own octagon in
 * place of the round badge.
 */
#include "ButtonImages.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "Palette.h"

namespace {

constexpr int kSide = 16;

// A round badge with a light top, the ground of every button image.
void PaintBadge(QPainter& painter, const QColor& colour) {
  QLinearGradient gradient(0, 0, 0, kSide);
  gradient.setColorAt(0, colour.lighter(135));
  gradient.setColorAt(1, colour);
  painter.setPen(QPen(colour.darker(135), 1));
  painter.setBrush(gradient);
  // Inset by half the 1-pixel pen: the outline's centre runs from 0.5 to 15.5, so the stroke
  // reaches from 0 to 16 and the image edge cuts nothing off.
  painter.drawEllipse(QRectF(0.5, 0.5, kSide - 1, kSide - 1));
}

QPen GlyphPen() { return QPen(Palette::kPaper, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

void PaintArrow(QPainter& painter, bool pointsRight) {
  painter.setPen(GlyphPen());
  painter.setBrush(Qt::NoBrush);
  // The two directions mirror each other about x = 8: a tip at 11.5 becomes 16 - 11.5 = 4.5, and
  // the back of the head moves from 8.5 to 7.5.
  const qreal tip = pointsRight ? 11.5 : 4.5;
  const qreal tail = pointsRight ? 4.5 : 11.5;
  const qreal head = pointsRight ? 8.5 : 7.5;
  painter.drawLine(QPointF(tail, 8), QPointF(tip, 8));
  painter.drawPolyline(QVector<QPointF>{{head, 5}, {tip, 8}, {head, 11}});
}

void PaintCross(QPainter& painter) {
  painter.setPen(GlyphPen());
  painter.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
  painter.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
}

// With `vertical` false only the horizontal bar is left, which gives the minus sign of number 149.
void PaintPlus(QPainter& painter, bool vertical) {
  painter.setPen(GlyphPen());
  painter.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
  if (vertical) painter.drawLine(QPointF(8, 4.5), QPointF(8, 11.5));
}

void PaintQuestionMark(QPainter& painter) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(12);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Palette::kPaper);
  painter.drawText(QRectF(0, 0.5, kSide, kSide), Qt::AlignCenter, QStringLiteral("?"));
}

void PaintStop(QPainter& painter) {
  // An octagon, the shape people read as "stop".
  QPainterPath octagon;
  // a + b = 16 keeps the octagon symmetric. The straight sides are 6 long; the slanted ones go 4.5
  // across and 4.5 down, about 6.4.
  const qreal a = 5.0, b = 11.0, lo = 0.5, hi = 15.5;
  octagon.moveTo(a, lo);
  for (const QPointF& corner : {QPointF(b, lo), QPointF(hi, a), QPointF(hi, b), QPointF(b, hi),
                                QPointF(a, hi), QPointF(lo, b), QPointF(lo, a)}) {
    octagon.lineTo(corner);
  }
  // Draws the eighth side; the loop adds only seven.
  octagon.closeSubpath();
  QLinearGradient gradient(0, 0, 0, kSide);
  gradient.setColorAt(0, Palette::kRed.lighter(135));
  gradient.setColorAt(1, Palette::kRed);
  painter.setPen(QPen(Palette::kRed.darker(135), 1));
  painter.setBrush(gradient);
  painter.drawPath(octagon);
  // Without a pen the square covers exactly 5 to 11; a 1-pixel outline would widen it to 7.
  painter.setPen(Qt::NoPen);
  painter.setBrush(Palette::kPaper);
  painter.drawRect(QRectF(5, 5, 6, 6));
}

// One line that forks into two arrows: a database split in two.
void PaintFork(QPainter& painter) {
  painter.setPen(QPen(Palette::kPaper, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawLine(QPointF(3.5, 8), QPointF(7, 8));
  painter.drawPolyline(QVector<QPointF>{{11.5, 4.5}, {7, 8}, {11.5, 11.5}});
  painter.drawPolyline(QVector<QPointF>{{9, 4.2}, {11.8, 4.3}, {11.5, 7}});
  painter.drawPolyline(QVector<QPointF>{{9, 11.8}, {11.8, 11.7}, {11.5, 9}});
}

}  // namespace

QImage PaintButtonImage(int resourceId) {
  QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels, so it must be cleared before anything is blended onto it.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  switch (resourceId) {
    case 137:
      PaintBadge(painter, Palette::kGreen);
      PaintPlus(painter, true);
      break;
    case 140:
      PaintBadge(painter, Palette::kBlue);
      PaintArrow(painter, false);
      break;
    case 144:
      PaintBadge(painter, Palette::kRed);
      PaintCross(painter);
      break;
    case 145:
      PaintBadge(painter, Palette::kHelpTeal);
      PaintQuestionMark(painter);
      break;
    case 147:
      PaintBadge(painter, Palette::kBlue);
      PaintArrow(painter, true);
      break;
    case 149:
      PaintBadge(painter, Palette::kRed);
      PaintPlus(painter, false);
      break;
    case 151:
      PaintStop(painter);
      break;
    case 164:
      PaintBadge(painter, Palette::kAmber.darker(110));
      PaintFork(painter);
      break;
    default:
      // The caller in ImageMaker.cpp reports a null image as a failed save.
      return QImage();
  }
  return image;
}

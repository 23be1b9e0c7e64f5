/*
 * Draws the folder pictures and the check box states, and joins them into strips. Each picture
 * function paints in its own 16 x 16 coordinates with the origin at the top left and knows nothing
 * of its place in a strip. PaintStrip moves the origin from cell to cell, calls the functions in
 * list order and hands the finished strip to KeyOnMagenta, which replaces the transparency. Within
 * a picture later shapes cover earlier ones, so the order of the drawing calls matters. Pen and
 * brush carry over from one call to the next until they are set again.
 */
#include "FolderPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <vector>

#include "MagentaKey.h"
#include "Palette.h"

namespace {

constexpr int kSide = 16;

void PaintPaper(QPainter& p, const QRectF& sheet) {
  p.setPen(QPen(Palette::kPaperEdge, 1));
  p.setBrush(Palette::kPaper);
  p.drawRect(sheet);
}

void PaintTextLines(QPainter& p, qreal left, qreal right, qreal top, int count) {
  p.setPen(QPen(Palette::kInk.lighter(160), 1));
  // On half pixels, so a one-pixel line covers one row of pixels, not two.
  for (int n = 0; n < count; ++n)
    p.drawLine(QPointF(left, top + 2 * n + 0.5), QPointF(right, top + 2 * n + 0.5));
}

// The back with its tab is painted first, then the front panel over its lower part. Both share the
// edges at x = 1.5 and 14.5 and y = 13.5, so the outlines fall on each other.
void PaintFolder(QPainter& p) {
  QPainterPath back;
  back.moveTo(1.5, 13.5);
  back.lineTo(1.5, 3.5);
  back.lineTo(6, 3.5);
  back.lineTo(7.5, 5);
  back.lineTo(14.5, 5);
  back.lineTo(14.5, 13.5);
  back.closeSubpath();
  p.setPen(QPen(Palette::kFolderEdge, 1));
  p.setBrush(Palette::kFolderBack);
  p.drawPath(back);
  QLinearGradient front(0, 6, 0, 14);
  front.setColorAt(0, Palette::kFolderFront.lighter(112));
  front.setColorAt(1, Palette::kFolderFront);
  p.setBrush(front);
  p.drawRect(QRectF(1.5, 6.5, 13, 7));
}

void PaintOpenFolder(QPainter& p) {
  QPainterPath back;
  back.moveTo(1.5, 13.5);
  back.lineTo(1.5, 3.5);
  back.lineTo(6, 3.5);
  back.lineTo(7.5, 5);
  back.lineTo(13.5, 5);
  // The path stays open here. The fill still joins its two ends with a straight line, but no
  // outline is drawn along it, and the front flap painted next covers that diagonal.
  back.lineTo(13.5, 7.5);
  p.setPen(QPen(Palette::kFolderEdge, 1));
  p.setBrush(Palette::kFolderBack);
  p.drawPath(back);
  QPainterPath front;
  front.moveTo(1.5, 13.5);
  front.lineTo(4, 7.5);
  front.lineTo(15.5, 7.5);
  front.lineTo(13, 13.5);
  front.closeSubpath();
  p.setBrush(Palette::kFolderFront);
  p.drawPath(front);
}

void PaintDatabase(QPainter& p) {
  QLinearGradient body(2, 0, 14, 0);
  body.setColorAt(0, Palette::kTeal.lighter(130));
  body.setColorAt(1, Palette::kTeal);
  QPainterPath can;
  can.moveTo(2.5, 3.5);
  can.lineTo(2.5, 12.5);
  // Starts at 180 degrees, the left end of the ellipse at (2.5, 12.5) where the side line stopped,
  // and sweeps through the bottom to (13.5, 12.5).
  can.arcTo(QRectF(2.5, 10.5, 11, 4), 180, 180);
  can.lineTo(13.5, 3.5);
  p.setPen(QPen(Palette::kNavy, 1));
  p.setBrush(body);
  p.drawPath(can);
  p.setBrush(Palette::kLightTeal);
  // The lid is centred on y = 3.5, where the sides of the can end, so it hides the open top of the
  // path.
  p.drawEllipse(QRectF(2.5, 1.5, 11, 4));
  p.setPen(QPen(Palette::kLightTeal, 1));
  p.setBrush(Qt::NoBrush);
  // drawArc counts in sixteenths of a degree, unlike arcTo above, hence the factor 16. Both arcs
  // are the lower halves of ellipses and follow the curve of the bottom.
  p.drawArc(QRectF(2.5, 5.5, 11, 4), 180 * 16, 180 * 16);
  p.drawArc(QRectF(2.5, 8.5, 11, 4), 180 * 16, 180 * 16);
}

void PaintCalendar(QPainter& p) {
  PaintPaper(p, QRectF(1.5, 2.5, 13, 12));
  p.setPen(Qt::NoPen);
  p.setBrush(Palette::kRed);
  p.drawRect(QRectF(2, 3, 12, 3));
  p.setBrush(Palette::kInk.lighter(140));
  // Twelve day cells: columns start at x = 3, 6, 9 and 12, rows at y = 7.5, 9.7 and 11.9. The last
  // cell ends at (13.6, 13.3), inside the frame.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col) p.drawRect(QRectF(3 + col * 3, 7.5 + row * 2.2, 1.6, 1.4));
  p.setPen(QPen(Palette::kInk, 1.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(5, 1), QPointF(5, 4));
  p.drawLine(QPointF(11, 1), QPointF(11, 4));
}

void PaintPencil(QPainter& p) {
  p.save();
  p.translate(10.5, 10.5);
  // A negative angle turns counterclockwise, so the pencil, drawn lying along the x axis, points
  // down to the left: its tip at (-5, 0) lands near (7, 14).
  p.rotate(-45);
  p.setPen(QPen(Palette::kInk, 0.8));
  p.setBrush(Palette::kAmber);
  p.drawRect(QRectF(-2, -1.6, 6, 3.2));
  p.setBrush(Palette::kRed.lighter(150));
  p.drawRect(QRectF(4, -1.6, 1.6, 3.2));
  p.setBrush(QColor(0xF5, 0xDE, 0xB3));
  p.drawPolygon(QPolygonF({{-2, -1.6}, {-5, 0}, {-2, 1.6}}));
  // Undoes the shift and the turn, which would otherwise apply to whatever is painted next in the
  // cell.
  p.restore();
}

void PaintDrafts(QPainter& p) {
  PaintPaper(p, QRectF(2.5, 1.5, 9, 13));
  PaintTextLines(p, 4, 10, 4, 3);
  PaintPencil(p);
}

void PaintTray(QPainter& p) {
  QPainterPath tray;
  tray.moveTo(1.5, 9.5);
  tray.lineTo(5, 9.5);
  tray.lineTo(6, 11);
  tray.lineTo(10, 11);
  tray.lineTo(11, 9.5);
  tray.lineTo(14.5, 9.5);
  tray.lineTo(14.5, 14.5);
  tray.lineTo(1.5, 14.5);
  tray.closeSubpath();
  p.setPen(QPen(Palette::kInk, 1));
  p.setBrush(QColor(0xB8, 0xC7, 0xD6));
  p.drawPath(tray);
}

// The upward arrow is the downward one mirrored about y = 5: the tip moves from 9 to 1 and the
// base of the head from 4.5 to 5.5. Both stay above the dip of the tray at y = 11.
void PaintVerticalArrow(QPainter& p, const QColor& colour, bool down) {
  const qreal tipY = down ? 9 : 1;
  const qreal baseY = down ? 4.5 : 5.5;
  const qreal tailY = down ? 1 : 9;
  p.setPen(QPen(colour.darker(130), 0.8));
  p.setBrush(colour);
  QPainterPath arrow;
  arrow.moveTo(6.5, tailY);
  arrow.lineTo(9.5, tailY);
  arrow.lineTo(9.5, baseY);
  arrow.lineTo(12, baseY);
  arrow.lineTo(8, tipY);
  arrow.lineTo(4, baseY);
  arrow.lineTo(6.5, baseY);
  arrow.closeSubpath();
  p.drawPath(arrow);
}

void PaintInbox(QPainter& p) {
  PaintTray(p);
  PaintVerticalArrow(p, Palette::kBlue, true);
}

void PaintOutbox(QPainter& p) {
  PaintTray(p);
  PaintVerticalArrow(p, Palette::kGreen, false);
}

void PaintJournal(QPainter& p) {
  p.setPen(QPen(Palette::kInk, 1));
  p.setBrush(Palette::kPaper);
  p.drawRect(QRectF(4.5, 2.5, 9, 12));
  const QColor cover(0x3C, 0x8C, 0x6E);
  p.setBrush(cover);
  // The cover sits one pixel up and to the left of the pages, so a strip of paper shows at the
  // right and bottom.
  p.drawRect(QRectF(2.5, 1.5, 10, 12));
  p.setPen(Qt::NoPen);
  p.setBrush(cover.darker(130));
  p.drawRect(QRectF(3, 2, 2, 11));
  p.setBrush(Palette::kPaper);
  p.drawRect(QRectF(6.5, 4, 4.5, 2.5));
}

void PaintNotes(QPainter& p) {
  QPainterPath note;
  note.moveTo(1.5, 1.5);
  note.lineTo(14.5, 1.5);
  note.lineTo(14.5, 10.5);
  note.lineTo(10.5, 14.5);
  note.lineTo(1.5, 14.5);
  note.closeSubpath();
  p.setPen(QPen(QColor(0xC9, 0xA2, 0x1B), 1));
  p.setBrush(QColor(0xFF, 0xE0, 0x6B));
  p.drawPath(note);
  p.setBrush(QColor(0xF2, 0xC9, 0x3A));
  // The fold fills the inner side of the cut corner; its long edge is the slanted edge of the
  // note.
  p.drawPolygon(QPolygonF({{14.5, 10.5}, {10.5, 10.5}, {10.5, 14.5}}));
  p.setPen(QPen(QColor(0xB0, 0x8A, 0x10), 1));
  p.drawLine(QPointF(4, 5.5), QPointF(12, 5.5));
  p.drawLine(QPointF(4, 8.5), QPointF(10, 8.5));
}

void PaintSent(QPainter& p) {
  p.setPen(QPen(Palette::kBlue.darker(120), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Palette::kPaper);
  p.drawPolygon(QPolygonF({{1.5, 7.5}, {14.5, 1.5}, {10.5, 14}, {7, 9.5}}));
  p.setBrush(QColor(0xC5, 0xD8, 0xEE));
  // The shaded wing shares the edge from (14.5, 1.5) to (7, 9.5) with the white shape, and that
  // edge reads as the crease.
  p.drawPolygon(QPolygonF({{14.5, 1.5}, {7, 9.5}, {6.5, 13.5}}));
}

void PaintTasks(QPainter& p) {
  p.setPen(QPen(QColor(0x8A, 0x5A, 0x2B), 1));
  p.setBrush(QColor(0xB9, 0x84, 0x4D));
  p.drawRoundedRect(QRectF(2.5, 2.5, 11, 12.5), 1.5, 1.5);
  PaintPaper(p, QRectF(4, 4, 8, 9.5));
  // PaintPaper leaves its own pen and brush behind, so both are set again for the clip. The clip
  // comes after the sheet because it overlaps the sheet's top edge.
  p.setPen(QPen(Palette::kInk, 1));
  p.setBrush(QColor(0xC8, 0xCE, 0xD4));
  p.drawRoundedRect(QRectF(5.5, 1, 5, 3), 1, 1);
  p.setPen(QPen(Palette::kGreen, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QVector<QPointF>{{5.5, 8.5}, {7.5, 10.5}, {10.8, 6}});
}

void PaintView(QPainter& p) {
  PaintPaper(p, QRectF(1.5, 2.5, 13, 11));
  p.setPen(Qt::NoPen);
  p.setBrush(Palette::kBlue.lighter(150));
  p.drawRect(QRectF(2, 3, 12, 2.5));
  p.setPen(QPen(Palette::kInk.lighter(170), 1));
  // Gives lines at y = 7.5, 9.5 and 11.5; the next, 13.5, would fall on the frame.
  for (qreal y = 7.5; y < 13; y += 2) p.drawLine(QPointF(2, y), QPointF(14, y));
  p.drawLine(QPointF(6.5, 5.5), QPointF(6.5, 13));
}

void PaintContacts(QPainter& p) {
  PaintPaper(p, QRectF(1.5, 2.5, 13, 11));
  p.setPen(Qt::NoPen);
  p.setBrush(Palette::kBlue);
  p.drawEllipse(QRectF(3.5, 4.5, 3.5, 3.5));
  QPainterPath shoulders;
  shoulders.moveTo(2.5, 12.5);
  // The curve peaks at y = 9.5, three quarters of the way to its control points, which leaves a
  // gap below the head ending at y = 8.
  shoulders.cubicTo(2.5, 8.5, 8, 8.5, 8, 12.5);
  shoulders.closeSubpath();
  p.drawPath(shoulders);
  p.setPen(QPen(Palette::kInk.lighter(160), 1));
  p.drawLine(QPointF(9.5, 6.5), QPointF(13, 6.5));
  p.drawLine(QPointF(9.5, 8.5), QPointF(13, 8.5));
  p.drawLine(QPointF(9.5, 10.5), QPointF(12, 10.5));
}

void PaintArchive(QPainter& p) {
  const QColor box(0xC8, 0x9B, 0x62);
  p.setPen(QPen(box.darker(150), 1));
  p.setBrush(box);
  p.drawRect(QRectF(2.5, 6.5, 11, 8));
  p.setBrush(box.lighter(115));
  // The lid overhangs the box by one pixel on each side and shares the line at y = 6.5 with it.
  p.drawRect(QRectF(1.5, 3.5, 13, 3));
  p.setBrush(Palette::kPaper);
  p.drawRect(QRectF(6, 8.5, 4, 2));
}

// A small round badge in the lower right corner, over a folder.
void PaintCornerBadge(QPainter& p, const QColor& colour) {
  p.setPen(QPen(colour.darker(140), 1));
  p.setBrush(colour);
  // With its outline the badge fills the quarter from 8 to 16, centred on (12, 12); the stroke in
  // PaintJunk runs through that centre.
  p.drawEllipse(QRectF(8.5, 8.5, 7, 7));
}

void PaintJunk(QPainter& p) {
  PaintFolder(p);
  PaintCornerBadge(p, Palette::kRed);
  p.setPen(QPen(Palette::kPaper, 1.4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(10.5, 10.5), QPointF(13.5, 13.5));
}

void PaintSearchFolder(QPainter& p) {
  PaintFolder(p);
  p.setPen(QPen(Palette::kNavy, 1.8, Qt::SolidLine, Qt::RoundCap));
  // The handle goes first so that the rim of the lens covers its rounded inner end.
  p.drawLine(QPointF(12.5, 12.5), QPointF(15, 15));
  p.setPen(QPen(Palette::kNavy, 1.2));
  p.setBrush(QColor(0xDD, 0xEE, 0xF8));
  p.drawEllipse(QRectF(7.5, 7.5, 5.5, 5.5));
}

void PaintDeleted(QPainter& p) {
  const QColor metal(0x8E, 0x9B, 0xA8);
  p.setPen(QPen(Palette::kInk, 1));
  p.setBrush(metal.lighter(125));
  p.drawPolygon(QPolygonF({{3.5, 4.5}, {12.5, 4.5}, {11.5, 14.5}, {4.5, 14.5}}));
  p.setBrush(metal);
  p.drawRect(QRectF(2.5, 2.5, 11, 2));
  p.drawRect(QRectF(6.5, 1, 3, 1.5));
  p.setPen(QPen(Palette::kInk.lighter(130), 1));
  p.drawLine(QPointF(6.5, 6.5), QPointF(6.5, 12.5));
  p.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 12.5));
}

void PaintRss(QPainter& p) {
  const QColor orange(0xF2, 0x8C, 0x28);
  p.setPen(QPen(orange.darker(130), 1));
  p.setBrush(orange);
  p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2.5, 2.5);
  p.setPen(Qt::NoPen);
  p.setBrush(Palette::kPaper);
  p.drawEllipse(QRectF(3.5, 10, 2.6, 2.6));
  p.setPen(QPen(Palette::kPaper, 1.7, Qt::SolidLine, Qt::FlatCap));
  p.setBrush(Qt::NoBrush);
  // Both arcs are centred on (4.5, 11.5), with radii 6 and 9, and cover the upper right quarter.
  // The boxes reach left of the cell, but the drawn parts do not.
  p.drawArc(QRectF(-1.5, 5.5, 12, 12), 0, 90 * 16);
  p.drawArc(QRectF(-4.5, 2.5, 18, 18), 0, 90 * 16);
}

// Lays the pictures side by side, one 16-pixel cell for each entry, so 18 entries give a strip of
// 288 x 16.
QImage PaintStrip(const std::vector<std::function<void(QPainter&)>>& pictures) {
  QImage strip(kSide * static_cast<int>(pictures.size()), kSide, QImage::Format_ARGB32_Premultiplied);
  strip.fill(Qt::transparent);
  QPainter painter(&strip);
  painter.setRenderHint(QPainter::Antialiasing);
  for (std::size_t n = 0; n < pictures.size(); ++n) {
    painter.save();
    // The clip is set before the origin moves, so it is in strip coordinates: cell 3 covers x = 48
    // to 63. It keeps strokes from spilling into a neighbouring picture.
    painter.setClipRect(QRect(kSide * static_cast<int>(n), 0, kSide, kSide));
    painter.translate(kSide * static_cast<int>(n), 0);
    // An empty entry leaves its cell transparent, and so magenta after keying. Calling an empty
    // std::function would throw.
    if (pictures[n]) pictures[n](painter);
    // Without this the shifts would add up: cell 2 would start at 16 + 32 = 48 instead of 32.
    painter.restore();
  }
  // Painting has to be finished before the strip's pixels are read.
  painter.end();
  return KeyOnMagenta(strip);
}

void PaintCheckBox(QPainter& p, bool ticked) {
  p.setPen(QPen(QColor(0x7A, 0x87, 0x93), 1));
  p.setBrush(Palette::kPaper);
  p.drawRect(QRectF(2.5, 2.5, 11, 11));
  if (!ticked) return;
  p.setPen(QPen(QColor(0x2E, 0x9E, 0x46), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QVector<QPointF>{{4.5, 8}, {7, 10.5}, {11.5, 5}});
}

}  // namespace

// The position in the list is the picture's number: picture n starts at x = 16 * n, so 14 starts
// at 224. Moving or inserting an entry renumbers those after it.
QImage PaintFolderStrip() {
  // Numbers 9, 12 and 13 are not chosen by folder names; they hold an open
  // folder, an archive box and a view, for pictures of what is not a folder.
  return PaintStrip({
      PaintDatabase,      // 0
      PaintCalendar,      // 1
      PaintDrafts,        // 2
      PaintInbox,         // 3
      PaintJournal,       // 4
      PaintNotes,         // 5
      PaintOutbox,        // 6
      PaintSent,          // 7
      PaintTasks,         // 8
      PaintOpenFolder,    // 9
      PaintFolder,        // 10
      PaintContacts,      // 11
      PaintArchive,       // 12
      PaintView,          // 13
      PaintJunk,          // 14
      PaintSearchFolder,  // 15
      PaintDeleted,       // 16
      PaintRss,           // 17
  });
}

QImage PaintCheckStrip() {
  return PaintStrip({
      nullptr,
      [](QPainter& p) { PaintCheckBox(p, false); },
      [](QPainter& p) { PaintCheckBox(p, true); },
  });
}

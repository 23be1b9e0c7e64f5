/*
 * Paints the cell normally, then strokes two edges over it.
 */
#include "ui/GridLineDelegate.h"

#include <QPainter>

void GridLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  // The caller's pen must survive this call.
  painter->save();
  painter->setPen(option.palette.color(QPalette::Midlight));
  const QRect& cell = option.rect;
  // QRect's right edge is inside the cell: left 0, width 10 gives 9.
  painter->drawLine(cell.topRight(), cell.bottomRight());
  painter->drawLine(cell.bottomLeft(), cell.bottomRight());
  painter->restore();
}

#pragma once
// Draws the grid lines of a report list: a line right of and below each cell.

#include <QStyledItemDelegate>

class GridLineDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

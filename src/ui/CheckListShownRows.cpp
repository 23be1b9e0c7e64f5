/*
 * Orders and filters a CheckListModel's rows for display. lessThan reads texts and counts straight
 * from the source, so the source model must be a CheckListModel.
 */
#include "ui/CheckListShownRows.h"

#include "ui/CheckListModel.h"

CheckListShownRows::CheckListShownRows(QObject* parent) : QSortFilterProxyModel(parent) {
  setFilterKeyColumn(CheckListModel::kTextColumn);
  setFilterCaseSensitivity(Qt::CaseInsensitive);
}

bool CheckListShownRows::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const auto* rows = static_cast<const CheckListModel*>(sourceModel());
  const int leftRow = left.row();
  const int rightRow = right.row();
  if (left.column() == CheckListModel::kCountColumn && rows->Count(leftRow) != rows->Count(rightRow)) {
    return rows->Count(leftRow) < rows->Count(rightRow);
  }
  const int byText = QString::compare(rows->Text(leftRow), rows->Text(rightRow), Qt::CaseInsensitive);
  if (left.column() == CheckListModel::kTextColumn && byText != 0) return byText < 0;
  // A tie. A descending sort asks with the two rows swapped; the tie-breaks stay ascending all the same.
  const bool descending = sortOrder() == Qt::DescendingOrder;
  if (byText != 0) return descending ? byText > 0 : byText < 0;
  // Take rows 2 and 5 with equal text and count: a descending sort asks whether 5 is less than 2,
  // gets true, and so still puts 2 first.
  return descending ? leftRow > rightRow : leftRow < rightRow;
}

#pragma once
// The rows of a CheckListModel as a CCheckListCtrl shows them: narrowed by a
// filter text (any case) and sorted by a column. Texts sort without regard to
// case, so rows that differ in case only stand together; rows equal in the
// sorted column follow by text and then in the order added, whichever way
// the column is sorted, so that the order shown never depends on the sorts
// before it.

#include <QSortFilterProxyModel>

class CheckListShownRows : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  explicit CheckListShownRows(QObject* parent = nullptr);

  bool IsFiltered() const { return !filterRegularExpression().pattern().isEmpty(); }

 protected:
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

/*
 * Keeps the log rows in a vector and announces each batch to the views as one insertion, with the
 * title as the header of column 0.
 */
#include "ui/LogListModel.h"

void LogListModel::SetTitle(const QString& title) {
  title_ = title;
  emit headerDataChanged(Qt::Horizontal, 0, 0);
}

void LogListModel::AppendRows(const QStringList& rows) {
  // An empty batch would announce a last row before the first.
  if (rows.isEmpty()) return;
  const int first = static_cast<int>(rows_.size());
  // Qt takes the last row inclusively: 3 rows added to 5 are announced as 5 to 7.
  beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
  rows_.insert(rows_.end(), rows.begin(), rows.end());
  endInsertRows();
}

int LogListModel::rowCount(const QModelIndex& parent) const {
  // A row has no children; the list is flat.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant LogListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) {
    return QVariant();
  }
  return Row(index.row());
}

QVariant LogListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (section != 0 || orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
  return title_;
}

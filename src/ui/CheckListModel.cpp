#include "ui/CheckListModel.h"

#include <algorithm>

void CheckListModel::SetTitles(const QStringList& titles) {
  beginResetModel();
  titles_ = titles;
  endResetModel();
}

void CheckListModel::AppendRows(const QStringList& texts, bool checked) {
  if (texts.isEmpty()) return;
  const int first = rowCount();
  beginInsertRows(QModelIndex(), first, first + static_cast<int>(texts.size()) - 1);
  for (const QString& text : texts) rows_.push_back({text, checked});
  if (!checked) unchecked_ += static_cast<std::size_t>(texts.size());
  endInsertRows();
  emit RowsChanged();
}

void CheckListModel::SetChecked(int row, bool checked) {
  if (row < 0 || row >= rowCount()) return;
  Row& changed = rows_[static_cast<std::size_t>(row)];
  if (changed.checked == checked) return;
  changed.checked = checked;
  checked ? --unchecked_ : ++unchecked_;
  const QModelIndex cell = index(row, 0);
  emit dataChanged(cell, cell, {Qt::CheckStateRole});
  emit RowsChanged();
}

void CheckListModel::SetAllChecked(bool checked) {
  if (rows_.empty()) return;
  for (Row& row : rows_) row.checked = checked;
  unchecked_ = checked ? 0 : rows_.size();
  // One notice for all rows: the view repaints what it shows, once.
  emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
  emit RowsChanged();
}

int CheckListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CheckListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : std::max<int>(1, static_cast<int>(titles_.size()));
}

QVariant CheckListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.column() != 0 || index.row() >= rowCount()) return QVariant();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      return Text(index.row());
    case Qt::CheckStateRole:
      return IsChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
    default:
      return QVariant();
  }
}

bool CheckListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole) return false;
  SetChecked(index.row(), value.toInt() == Qt::Checked);
  return true;
}

Qt::ItemFlags CheckListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  return index.column() == 0 ? flags | Qt::ItemIsUserCheckable : flags;
}

QVariant CheckListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return QVariant();
  if (role == Qt::DisplayRole) return section < titles_.size() ? titles_[section] : QString();
  if (role == Qt::DecorationRole && section == 0 && !headerImage_.isNull()) return headerImage_;
  return QVariant();
}

bool CheckListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
  if (orientation != Qt::Horizontal || section != 0 || role != Qt::DecorationRole) return false;
  headerImage_ = value.value<QIcon>();
  emit headerDataChanged(Qt::Horizontal, 0, 0);
  return true;
}

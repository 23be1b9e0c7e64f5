/*
 * Stores a flat list of checkable, counted texts and serves it to Qt views. New rows go through
 * Append, which keeps the text lookup and the unchecked total in step with rows_; no method here
 * removes or reorders rows, so a row number kept in rowOfText_ stays right. The methods that
 * change boxes adjust the same total and announce the cells first, then RowsChanged.
 */
#include "ui/CheckListModel.h"

#include <algorithm>

// The column count follows from the titles, so a full reset makes views ask for it again.
void CheckListModel::SetTitles(const QStringList& titles) {
  beginResetModel();
  titles_ = titles;
  endResetModel();
}

// Callers bracket this with beginInsertRows and endInsertRows, since it sends no notice itself. A
// repeated text leaves the lookup at its first row, so CountTexts adds to that one.
void CheckListModel::Append(const QString& text, bool checked) {
  if (!rowOfText_.contains(text)) rowOfText_.insert(text, static_cast<int>(rows_.size()));
  rows_.push_back({text, checked, 1});
  if (!checked) ++unchecked_;
}

void CheckListModel::AppendRows(const QStringList& texts, bool checked) {
  // The announced range is inclusive: three texts after 5 rows give 5 to 7. An empty batch would
  // end before it starts, hence the early return.
  if (texts.isEmpty()) return;
  const int first = rowCount();
  beginInsertRows(QModelIndex(), first, first + static_cast<int>(texts.size()) - 1);
  for (const QString& text : texts) Append(text, checked);
  endInsertRows();
  emit RowsChanged();
}

// Known texts are counted at once and new ones gathered first, because the insert notice needs the
// number of rows before they are added. With "a" listed, the batch a, b, c, b adds one to a, then
// inserts b with 2 and c with 1.
void CheckListModel::CountTexts(const QStringList& texts, bool checked) {
  QStringList newTexts;
  bool counted = false;
  for (const QString& text : texts) {
    const auto known = rowOfText_.constFind(text);
    if (known != rowOfText_.cend()) {
      ++rows_[static_cast<std::size_t>(*known)].count;
      counted = true;
    } else {
      newTexts.append(text);
    }
  }
  if (counted) emit CountsChanged();
  if (newTexts.isEmpty()) return;
  // A text met more than once in this batch gets one row with all its mails.
  QHash<QString, int> batchCounts;
  QStringList distinct;
  for (const QString& text : newTexts) {
    if (batchCounts[text]++ == 0) distinct.append(text);
  }
  const int first = rowCount();
  beginInsertRows(QModelIndex(), first, first + static_cast<int>(distinct.size()) - 1);
  for (const QString& text : distinct) {
    Append(text, checked);
    rows_.back().count = batchCounts.value(text);
  }
  endInsertRows();
  emit RowsChanged();
}

void CheckListModel::SetChecked(int row, bool checked) {
  if (row < 0 || row >= rowCount()) return;
  Row& changed = rows_[static_cast<std::size_t>(row)];
  // An unchanged box must stop here, or unchecked_ would be moved twice for one row.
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

// Bad row numbers and boxes already in the wanted state are skipped, so a row given twice counts
// once. If rows 7, 2, 2 change, one notice covers 2 to 7, including rows between them that stay as
// they were.
void CheckListModel::SetRowsChecked(const std::vector<int>& rows, bool checked) {
  int first = rowCount();
  int last = -1;
  for (int row : rows) {
    if (row < 0 || row >= rowCount()) continue;
    Row& changed = rows_[static_cast<std::size_t>(row)];
    if (changed.checked == checked) continue;
    changed.checked = checked;
    checked ? --unchecked_ : ++unchecked_;
    first = std::min(first, row);
    last = std::max(last, row);
  }
  if (last < 0) return;
  emit dataChanged(index(first, 0), index(last, 0), {Qt::CheckStateRole});
  emit RowsChanged();
}

int CheckListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

// One column remains even without titles, so index(row, 0) stays valid for the change notices.
int CheckListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : std::max<int>(1, static_cast<int>(titles_.size()));
}

QVariant CheckListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return QVariant();
  if (index.column() == kCountColumn) {
    if (role == Qt::DisplayRole) return Count(index.row());
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return QVariant();
  }
  if (index.column() != kTextColumn) return QVariant();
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

// Any value but Qt::Checked, a partial check included, unchecks the row.
bool CheckListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole) return false;
  SetChecked(index.row(), value.toInt() == Qt::Checked);
  return true;
}

Qt::ItemFlags CheckListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // A flat list: saying so spares a tree view asking every row for children.
  const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  return index.column() == 0 ? flags | Qt::ItemIsUserCheckable : flags;
}

QVariant CheckListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return QVariant();
  if (role == Qt::DisplayRole) return section < titles_.size() ? titles_[section] : QString();
  if (role == Qt::DecorationRole && section == 0 && !headerImage_.isNull()) return headerImage_;
  if (role == Qt::ToolTipRole && !headerToolTip_.isEmpty()) return headerToolTip_;
  return QVariant();
}

// A tool tip set for one section serves them all; a picture is taken for column 0 alone, and an
// empty icon removes it.
bool CheckListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
  if (orientation == Qt::Horizontal && role == Qt::ToolTipRole) {
    headerToolTip_ = value.toString();
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
    return true;
  }
  if (orientation != Qt::Horizontal || section != 0 || role != Qt::DecorationRole) return false;
  headerImage_ = value.value<QIcon>();
  emit headerDataChanged(Qt::Horizontal, 0, 0);
  return true;
}

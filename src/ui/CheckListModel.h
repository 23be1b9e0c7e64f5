#pragma once
// The rows of a CCheckListCtrl: a text and a check box each, under column
// titles, with a running count of the unchecked rows so that "is every row
// checked?" costs nothing however many rows there are. Column 0 carries the
// text and the box; further columns are titles only. The header's picture of
// column 0 is kept here as its decoration.

#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>
#include <vector>

class CheckListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  void SetTitles(const QStringList& titles);
  void AppendRows(const QStringList& texts, bool checked);
  const QString& Text(int row) const { return rows_[static_cast<std::size_t>(row)].text; }
  bool IsChecked(int row) const { return rows_[static_cast<std::size_t>(row)].checked; }
  void SetChecked(int row, bool checked);
  void SetAllChecked(bool checked);
  std::size_t UncheckedCount() const { return unchecked_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                     int role = Qt::EditRole) override;

 signals:
  // Rows were added or their check boxes changed.
  void RowsChanged();

 private:
  struct Row {
    QString text;
    bool checked = false;
  };
  std::vector<Row> rows_;
  std::size_t unchecked_ = 0;
  QStringList titles_;
  QIcon headerImage_;
};

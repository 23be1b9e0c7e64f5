#pragma once
// The rows of a CCheckListCtrl: a text, a check box and a count of mails
// each, under column titles, with a running count of the unchecked rows so
// that "is every row checked?" costs nothing however many rows there are.
// Column 0 carries the text and the box, column 1 (when titled) the count.
// Texts are told apart exactly, case included. The header's picture of
// column 0 is kept here as its decoration.

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QStringList>
#include <vector>

class CheckListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kTextColumn = 0;
  static constexpr int kCountColumn = 1;

  using QAbstractTableModel::QAbstractTableModel;

  void SetTitles(const QStringList& titles);
  // Appends one row per text, counted once, whether or not it was listed before.
  void AppendRows(const QStringList& texts, bool checked);
  // Counts one mail for each text: a text not listed yet gets a row of its own
  // (in the order met), one listed before counts one more. Counts of rows
  // listed before are announced by CountsChanged alone, not dataChanged: a
  // scan counts rows scattered over the whole list many times a second, and a
  // change notice spanning them costs every view and proxy a pass over all
  // rows each time. The list that owns this model repaints or sorts again.
  void CountTexts(const QStringList& texts, bool checked);
  const QString& Text(int row) const { return rows_[static_cast<std::size_t>(row)].text; }
  int Count(int row) const { return rows_[static_cast<std::size_t>(row)].count; }
  bool IsChecked(int row) const { return rows_[static_cast<std::size_t>(row)].checked; }
  void SetChecked(int row, bool checked);
  void SetAllChecked(bool checked);
  // The given rows, with one notice for all of them.
  void SetRowsChecked(const std::vector<int>& rows, bool checked);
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
  // The counts of rows listed before changed.
  void CountsChanged();

 private:
  struct Row {
    QString text;
    bool checked = false;
    int count = 1;
  };
  void Append(const QString& text, bool checked);

  std::vector<Row> rows_;
  QHash<QString, int> rowOfText_;  // the first row of each text
  std::size_t unchecked_ = 0;
  QStringList titles_;
  QIcon headerImage_;
  QString headerToolTip_;  // the same over every column title
};

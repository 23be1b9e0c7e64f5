#pragma once
// The rows of a split page's log list, under one column title. Rows are only
// ever appended, in batches, so a long run costs one insertion per batch.

#include <QAbstractListModel>
#include <QStringList>
#include <vector>

class LogListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  void SetTitle(const QString& title);
  void AppendRows(const QStringList& rows);
  const QString& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  QString title_;
  std::vector<QString> rows_;
};

#pragma once
// The log list of the split pages: one titled column of rows that runs append
// to and that scrolls to its newest row.

#include "ui/LogListModel.h"
#include "ui/ReportListView.h"

class LogListView : public ReportListView {
  Q_OBJECT

 public:
  explicit LogListView(QWidget* parent = nullptr);

  void SetTitle(const QString& title) { model_->SetTitle(title); }
  // Appends the rows and shows the last of them.
  void AppendRows(const QStringList& rows);
  int RowCount() const { return model_->rowCount(); }
  QString RowText(int row) const { return model_->Row(row); }

 private:
  LogListModel* model_;
};

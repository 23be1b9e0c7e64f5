#pragma once
// The log list of the split pages: one titled column of rows that runs append
// to. It follows the newest row while it is scrolled to the end, and stays
// where it is when the user scrolled up to read. Rows show in full on hover;
// selected rows are copied with the copy key or from the context menu.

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
  // The selected rows, one a line, onto the clipboard.
  void CopySelectedRows();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  LogListModel* model_;
};

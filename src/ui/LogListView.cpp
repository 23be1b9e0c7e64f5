#include "ui/LogListView.h"

LogListView::LogListView(QWidget* parent) : ReportListView(parent), model_(new LogListModel(this)) {
  setModel(model_);
}

void LogListView::AppendRows(const QStringList& rows) {
  if (rows.isEmpty()) return;
  model_->AppendRows(rows);
  scrollToBottom();
}

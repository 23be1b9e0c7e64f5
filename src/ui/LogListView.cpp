/*
 * Joins a LogListModel to a report list and adds following and copying. Rows enter through
 * AppendRows(); the context menu and the copy key both end in CopySelectedRows().
 */
#include "ui/LogListView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

// The model is a child of the view, which therefore deletes it.
LogListView::LogListView(QWidget* parent) : ReportListView(parent), model_(new LogListModel(this)) {
  setModel(model_);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* copy = new QAction(QStringLiteral("Copy"), this);
  connect(copy, &QAction::triggered, this, &LogListView::CopySelectedRows);
  addAction(copy);
}

void LogListView::AppendRows(const QStringList& rows) {
  if (rows.isEmpty()) return;
  const QScrollBar* bar = verticalScrollBar();
  // Taken before the rows go in, because they can raise the maximum and make a view at the end
  // look scrolled up.
  const bool atEnd = bar->value() >= bar->maximum();
  model_->AppendRows(rows);
  if (atEnd) scrollToBottom();
}

void LogListView::CopySelectedRows() {
  QModelIndexList selected = selectionModel()->selectedRows();
  // Leaves the clipboard's content alone when nothing is selected.
  if (selected.isEmpty()) return;
  // The selection can come in the order of the clicks; the copy follows the list.
  std::sort(selected.begin(), selected.end(),
            [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  QStringList lines;
  for (const QModelIndex& index : selected) lines << model_->Row(index.row());
  QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void LogListView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    CopySelectedRows();
    return;
  }
  ReportListView::keyPressEvent(event);
}

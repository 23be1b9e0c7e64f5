/*
 * Sets up a flat, read-only QTreeView and fits its last column by hand: setting the least width
 * and each viewport resize both end in FitLastColumn, which reads the other columns' current
 * widths.
 */
#include "ui/ReportListView.h"

#include <QEvent>
#include <QHeaderView>
#include <algorithm>

#include "ui/GridLineDelegate.h"

ReportListView::ReportListView(QWidget* parent) : QTreeView(parent) {
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setItemsExpandable(false);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Qt's own stretching would set the last section's width itself, against FitLastColumn.
  header()->setStretchLastSection(false);
  header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void ReportListView::SetLastColumnWidth(int width) {
  lastColumnWidth_ = width;
  FitLastColumn();
}

void ReportListView::SetGridLines(bool shown) {
  setItemDelegate(shown ? new GridLineDelegate(this) : new QStyledItemDelegate(this));
}

bool ReportListView::viewportEvent(QEvent* event) {
  // The viewport changes width with the list and when a scroll bar comes or goes.
  if (event->type() == QEvent::Resize) FitLastColumn();
  return QTreeView::viewportEvent(event);
}

void ReportListView::FitLastColumn() {
  const int last = header()->count() - 1;
  if (last < 0 || lastColumnWidth_ <= 0) return;
  int others = 0;
  for (int column = 0; column < last; ++column) others += header()->sectionSize(column);
  // With a least width of 500 and other columns of 120, a viewport of 800 gives 680 and one of 400
  // keeps 500.
  header()->resizeSection(last, std::max(lastColumnWidth_, viewport()->width() - others));
}

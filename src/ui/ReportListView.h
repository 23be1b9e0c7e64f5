#pragma once
// A report list over a model: rows of text under a header, no tree lines,
// whole rows selected, rows of one height (so that tens of thousands of rows
// cost nothing until they are scrolled into view). Its last column is as wide
// as asked and, while the list is wider than that, reaches the list's right
// edge, so long rows are not cut while there is room for them.

#include <QTreeView>

class ReportListView : public QTreeView {
  Q_OBJECT

 public:
  explicit ReportListView(QWidget* parent = nullptr);

  // The least width of the last column, in pixels.
  void SetLastColumnWidth(int width);
  void SetGridLines(bool shown);

 protected:
  bool viewportEvent(QEvent* event) override;

 private:
  void FitLastColumn();

  int lastColumnWidth_ = 0;
};

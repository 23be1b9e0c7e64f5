#pragma once
// A report list whose rows carry check boxes and whose first column header
// carries a check box of its own (CCheckHeadCtrl). The rows can be sorted by
// any column (a click on its title; texts ignore case, so rows that differ in
// case only stand together) and narrowed by a filter text. The header box
// speaks for the rows shown: checked when all of them are, unchecked when
// none is, partly otherwise; a click on it checks them all (or clears them
// all when all were checked) and leaves the rows the filter hides as they
// are. Rows are addressed in the order they were added, whatever is shown.
// The rows keep a running count of the unchecked ones, so that with no
// filter each change costs the same with ten rows or 20,000. Counts that grow
// are shown (and sorted by) at most five times a second.

#include "ui/ReportListView.h"

class CCheckHeadCtrl;
class CheckListModel;
class CheckListShownRows;
class QTimer;

class CCheckListCtrl : public ReportListView {
  Q_OBJECT

 public:
  explicit CCheckListCtrl(QWidget* parent = nullptr);

  // After the page has inserted the columns: puts the unchecked box into the
  // header. Until then row changes leave the header alone. Runs once.
  void SetUp();

  CCheckHeadCtrl& Header() const { return *header_; }
  void SetHeaderLabels(const QStringList& titles);
  // Appends rows with their check boxes in the given state.
  void AddCheckRow(const QString& text, bool checked) { AddCheckRows({text}, checked); }
  void AddCheckRows(const QStringList& texts, bool checked);
  // One more for each text's count; a text not listed yet is appended with
  // its box in the given state.
  void CountCheckRows(const QStringList& texts, bool checked);
  int RowCount() const;
  QString RowText(int row) const;
  int RowCountOfMails(int row) const;
  bool IsRowChecked(int row) const;
  void SetRowChecked(int row, bool checked);
  int CheckedCount() const;

  // Shows only the rows whose text holds `text`, in any case; empty shows all.
  void SetFilterText(const QString& text);
  int ShownCount() const;
  int ShownCheckedCount() const;
  // The row shown at `shown` (0 at the top), in the order rows were added.
  int RowShownAt(int shown) const;

 signals:
  // Rows were added, checked or cleared, or the filter changed.
  void ShownRowsChanged();

 private:
  void OnHeaderBoxClicked();
  void OnCountsChanged();
  void ShowCounts();
  void UpdateHeaderBox();

  CCheckHeadCtrl* header_;
  CheckListModel* rows_;
  static constexpr int kCountsShownEveryMs = 200;

  CheckListShownRows* shown_;
  QTimer* countsShown_;
  bool initialised_ = false;
};

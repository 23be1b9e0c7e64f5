#pragma once
// A report list whose rows carry check boxes and whose first column header
// carries a check box of its own (CCheckHeadCtrl). Clicking the header box
// checks or clears every row; checking or clearing rows keeps the header box
// showing whether every row is checked. The rows keep a running count of the
// unchecked ones, so each change costs the same with ten rows or 20,000.

#include "ui/ReportListView.h"

class CCheckHeadCtrl;
class CheckListModel;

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
  int RowCount() const;
  QString RowText(int row) const;
  bool IsRowChecked(int row) const;
  void SetRowChecked(int row, bool checked);

 private:
  void OnHeaderClicked(int section);
  void OnRowsChanged();

  CCheckHeadCtrl* header_;
  CheckListModel* rows_;
  bool initialised_ = false;
};

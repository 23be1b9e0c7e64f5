#pragma once
// A report list whose rows carry check boxes and whose first column header
// carries a check box of its own (CCheckHeadCtrl). Clicking the header box
// checks or clears every row; checking or clearing rows keeps the header box
// showing whether every row is checked. Rows without a check box do not count.

#include <QTreeWidget>

class CCheckHeadCtrl;

class CCheckListCtrl : public QTreeWidget {
  Q_OBJECT

 public:
  explicit CCheckListCtrl(QWidget* parent = nullptr);

  // After the page has inserted the columns: puts the unchecked box into the
  // header. Until then row changes leave the header alone. Runs once.
  void SetUp();

  CCheckHeadCtrl& Header() const { return *header_; }
  // Appends a row with its check box in the given state.
  void AddCheckRow(const QString& text, bool checked);
  bool IsRowChecked(int row) const;
  void SetRowChecked(int row, bool checked);

 private:
  void OnHeaderClicked(int section);
  void OnItemChanged(QTreeWidgetItem* item, int column);

  CCheckHeadCtrl* header_;
  bool initialised_ = false;
};

#include "ui/CCheckListCtrl.h"

#include "ui/CCheckHeadCtrl.h"
#include "ui/CheckListModel.h"

CCheckListCtrl::CCheckListCtrl(QWidget* parent)
    : ReportListView(parent), header_(new CCheckHeadCtrl(this)), rows_(new CheckListModel(this)) {
  setHeader(header_);
  setModel(rows_);
  // A tree view makes its header unclickable; this one's box must answer clicks.
  header_->setSectionsClickable(true);
  header_->setStretchLastSection(false);
  connect(header_, &QHeaderView::sectionClicked, this, &CCheckListCtrl::OnHeaderClicked);
  connect(rows_, &CheckListModel::RowsChanged, this, &CCheckListCtrl::OnRowsChanged);
}

void CCheckListCtrl::SetUp() {
  if (initialised_) return;
  header_->SetUpImages();
  initialised_ = true;
}

void CCheckListCtrl::SetHeaderLabels(const QStringList& titles) { rows_->SetTitles(titles); }

void CCheckListCtrl::AddCheckRows(const QStringList& texts, bool checked) { rows_->AppendRows(texts, checked); }

int CCheckListCtrl::RowCount() const { return rows_->rowCount(); }

QString CCheckListCtrl::RowText(int row) const {
  return row >= 0 && row < RowCount() ? rows_->Text(row) : QString();
}

bool CCheckListCtrl::IsRowChecked(int row) const { return row >= 0 && row < RowCount() && rows_->IsChecked(row); }

void CCheckListCtrl::SetRowChecked(int row, bool checked) { rows_->SetChecked(row, checked); }

void CCheckListCtrl::OnHeaderClicked(int section) {
  if (section != 0 || !initialised_) return;
  const bool checked = header_->Image() == CCheckHeadCtrl::kUncheckedImage;
  header_->SetImage(checked ? CCheckHeadCtrl::kCheckedImage : CCheckHeadCtrl::kUncheckedImage);
  rows_->SetAllChecked(checked);
}

void CCheckListCtrl::OnRowsChanged() {
  if (!initialised_) return;
  header_->SetImage(rows_->UncheckedCount() > 0 ? CCheckHeadCtrl::kUncheckedImage : CCheckHeadCtrl::kCheckedImage);
}

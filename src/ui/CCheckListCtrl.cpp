#include "ui/CCheckListCtrl.h"

#include "ui/CCheckHeadCtrl.h"

CCheckListCtrl::CCheckListCtrl(QWidget* parent) : QTreeWidget(parent), header_(new CCheckHeadCtrl(this)) {
  setHeader(header_);
  // The tree widget makes its header unclickable; this one's box must answer clicks.
  header_->setSectionsClickable(true);
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  header_->setStretchLastSection(false);
  connect(header_, &QHeaderView::sectionClicked, this, &CCheckListCtrl::OnHeaderClicked);
  connect(this, &QTreeWidget::itemChanged, this, &CCheckListCtrl::OnItemChanged);
}

void CCheckListCtrl::SetUp() {
  if (initialised_) return;
  header_->SetUpImages();
  initialised_ = true;
}

void CCheckListCtrl::AddCheckRow(const QString& text, bool checked) {
  auto* row = new QTreeWidgetItem(QStringList{text});
  row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
  // Added first and then checked, so that the header hears of the new row.
  addTopLevelItem(row);
  row->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

bool CCheckListCtrl::IsRowChecked(int row) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item && item->data(0, Qt::CheckStateRole).toInt() == Qt::Checked;
}

void CCheckListCtrl::SetRowChecked(int row, bool checked) {
  if (QTreeWidgetItem* item = topLevelItem(row))
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void CCheckListCtrl::OnHeaderClicked(int section) {
  if (section != 0 || !initialised_) return;
  const bool checked = header_->Image() == CCheckHeadCtrl::kUncheckedImage;
  header_->SetImage(checked ? CCheckHeadCtrl::kCheckedImage : CCheckHeadCtrl::kUncheckedImage);
  for (int row = 0; row < topLevelItemCount(); ++row) SetRowChecked(row, checked);
}

void CCheckListCtrl::OnItemChanged(QTreeWidgetItem*, int column) {
  if (!initialised_ || column != 0) return;
  bool anyUnchecked = false;
  for (int row = 0; row < topLevelItemCount() && !anyUnchecked; ++row) {
    const QVariant state = topLevelItem(row)->data(0, Qt::CheckStateRole);
    anyUnchecked = state.isValid() && state.toInt() == Qt::Unchecked;
  }
  header_->SetImage(anyUnchecked ? CCheckHeadCtrl::kUncheckedImage : CCheckHeadCtrl::kCheckedImage);
}

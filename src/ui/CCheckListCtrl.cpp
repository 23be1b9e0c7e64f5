/*
 * Connects a model of all rows, a proxy that filters and sorts them, and a header with its own
 * box. Changes go to rows_, whose RowsChanged signal comes back to UpdateHeaderBox, which sets the
 * header's picture and emits ShownRowsChanged. Changed counts take a slower path through a timer
 * to ShowCounts. Public row numbers are those of rows_; RowShownAt translates from the position on
 * screen.
 */
#include "ui/CCheckListCtrl.h"

#include <QTimer>

#include "ui/CCheckHeadCtrl.h"
#include "ui/CheckListModel.h"
#include "ui/CheckListShownRows.h"

CCheckListCtrl::CCheckListCtrl(QWidget* parent)
    : ReportListView(parent),
      header_(new CCheckHeadCtrl(this)),
      rows_(new CheckListModel(this)),
      shown_(new CheckListShownRows(this)),
      countsShown_(new QTimer(this)) {
  shown_->setSourceModel(rows_);
  // A scan counts many times a second; the counts are shown a few times a second.
  countsShown_->setSingleShot(true);
  countsShown_->setInterval(kCountsShownEveryMs);
  connect(countsShown_, &QTimer::timeout, this, &CCheckListCtrl::ShowCounts);
  setHeader(header_);
  setModel(shown_);
  // A tree view makes its header unclickable; this one's box and titles must answer clicks.
  header_->setSectionsClickable(true);
  header_->setStretchLastSection(false);
  // Rows stay in the order added until a title is clicked.
  header_->setSortIndicator(-1, Qt::AscendingOrder);
  // Enabling sorting sorts at once by the current indicator, so the indicator must already be
  // cleared.
  setSortingEnabled(true);
  connect(header_, &CCheckHeadCtrl::BoxClicked, this, &CCheckListCtrl::OnHeaderBoxClicked);
  connect(rows_, &CheckListModel::RowsChanged, this, &CCheckListCtrl::UpdateHeaderBox);
  connect(rows_, &CheckListModel::CountsChanged, this, &CCheckListCtrl::OnCountsChanged);
}

void CCheckListCtrl::SetUp() {
  if (initialised_) return;
  header_->SetUpImages();
  initialised_ = true;
}

void CCheckListCtrl::SetHeaderLabels(const QStringList& titles) { rows_->SetTitles(titles); }

void CCheckListCtrl::AddCheckRows(const QStringList& texts, bool checked) { rows_->AppendRows(texts, checked); }

void CCheckListCtrl::CountCheckRows(const QStringList& texts, bool checked) { rows_->CountTexts(texts, checked); }

int CCheckListCtrl::RowCount() const { return rows_->rowCount(); }

QString CCheckListCtrl::RowText(int row) const {
  // A row out of range gives an empty text here, and 0 or false in the two methods that follow.
  return row >= 0 && row < RowCount() ? rows_->Text(row) : QString();
}

int CCheckListCtrl::RowCountOfMails(int row) const { return row >= 0 && row < RowCount() ? rows_->Count(row) : 0; }

bool CCheckListCtrl::IsRowChecked(int row) const { return row >= 0 && row < RowCount() && rows_->IsChecked(row); }

void CCheckListCtrl::SetRowChecked(int row, bool checked) { rows_->SetChecked(row, checked); }

// Uses the running count, so no rows are walked: 10 rows with 3 unchecked give 7.
int CCheckListCtrl::CheckedCount() const { return RowCount() - static_cast<int>(rows_->UncheckedCount()); }

void CCheckListCtrl::SetFilterText(const QString& text) {
  shown_->setFilterFixedString(text);
  // A new filter changes no row in rows_, so no RowsChanged arrives and the header must be updated
  // here.
  UpdateHeaderBox();
}

int CCheckListCtrl::ShownCount() const { return shown_->rowCount(); }

int CCheckListCtrl::ShownCheckedCount() const {
  // Only a filter forces the walk over the shown rows.
  if (!shown_->IsFiltered()) return CheckedCount();
  int checked = 0;
  for (int shown = 0; shown < ShownCount(); ++shown) checked += rows_->IsChecked(RowShownAt(shown)) ? 1 : 0;
  return checked;
}

int CCheckListCtrl::RowShownAt(int shown) const {
  return shown_->mapToSource(shown_->index(shown, CheckListModel::kTextColumn)).row();
}

void CCheckListCtrl::OnHeaderBoxClicked() {
  if (!initialised_) return;
  const int shown = ShownCount();
  if (shown == 0) {
    // Nothing to set: the box only answers the click.
    const bool checked = header_->Image() != CCheckHeadCtrl::kCheckedImage;
    header_->SetImage(checked ? CCheckHeadCtrl::kCheckedImage : CCheckHeadCtrl::kUncheckedImage);
    return;
  }
  // With 3 of 5 shown rows checked, a click checks all five; with 5 of 5 it clears them.
  const bool checked = ShownCheckedCount() < shown;
  if (shown == RowCount()) {
    rows_->SetAllChecked(checked);
    return;
  }
  std::vector<int> rows;
  rows.reserve(static_cast<std::size_t>(shown));
  // All positions are translated before any box changes, since a change could re-sort the proxy
  // and shift them.
  for (int row = 0; row < shown; ++row) rows.push_back(RowShownAt(row));
  rows_->SetRowsChecked(rows, checked);
}

void CCheckListCtrl::OnCountsChanged() {
  // A running timer is not restarted; otherwise steady counting would keep pushing the update
  // back.
  if (!countsShown_->isActive()) countsShown_->start();
}

void CCheckListCtrl::ShowCounts() {
  // Only a list sorted by the counts moves; otherwise repainting the rows in view is enough.
  if (shown_->sortColumn() == CheckListModel::kCountColumn) {
    shown_->invalidate();
  } else {
    viewport()->update();
  }
}

void CCheckListCtrl::UpdateHeaderBox() {
  // With no row shown the picture stays as it is, but the signal still goes out.
  if (initialised_ && ShownCount() > 0) {
    const int checked = ShownCheckedCount();
    header_->SetImage(checked == 0                ? CCheckHeadCtrl::kUncheckedImage
                      : checked == ShownCount()   ? CCheckHeadCtrl::kCheckedImage
                                                  : CCheckHeadCtrl::kPartlyImage);
  }
  emit ShownRowsChanged();
}

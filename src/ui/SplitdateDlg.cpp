/*
 * Offers two ways to choose the dates of a split, each enabling the controls the other disables.
 * The constructor starts in manual mode and then connects the buttons. Adding and removing go to
 * ranges_ first and touch the visible rows only when it agrees, so a row number means the same
 * range in both. Next applies a predefined period if that mode is on, stores the output choice and
 * opens the next page; Back empties the stored ranges.
 */
#include "ui/SplitdateDlg.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include "app/TessaroApp.h"
#include "engine/Clock.h"
#include "engine/DatePeriods.h"
#include "ui/DialogTemplates.h"

namespace {

// These numbers hold for this page only: 1018 is Next here, but Stop on the sender page and Back
// on the size page.
enum Id {
  kAdd = 1000,
  kRemove = 1001,
  kPredefined = 1008,
  kManual = 1009,
  kSingle = 1010,
  kSeparate = 1011,
  kPeriods = 1013,
  kRangeList = 1015,
  kStartPicker = 1016,
  kEndPicker = 1017,
  kNext = 1018,
  kBack = 1019,
};

constexpr int kRangeColumnWidth = 200;

}  // namespace

SplitdateDlg::SplitdateDlg(QWidget* parent)
    : WizardPage(DialogTemplates::SplitByDate(), parent), ranges_(TessaroApp().m_dateRanges) {
  auto* list = Control<QTreeWidget>(kRangeList);
  list->setColumnCount(2);
  list->setHeaderLabels({QStringLiteral("Start Date"), QStringLiteral("End Date")});
  for (int column : {0, 1}) {
    list->headerItem()->setTextAlignment(column, Qt::AlignLeft | Qt::AlignVCenter);
    list->setColumnWidth(column, kRangeColumnWidth);
  }
  Control<QComboBox>(kPeriods)->addItems(PredefinedPeriodTexts());
  Control<QComboBox>(kPeriods)->setCurrentIndex(0);
  Control<QRadioButton>(kManual)->setChecked(true);
  Control<QRadioButton>(kSingle)->setChecked(true);
  UseManualRanges();

  ConnectButton(kPredefined, &SplitdateDlg::UsePredefinedPeriod);
  ConnectButton(kManual, &SplitdateDlg::UseManualRanges);
  ConnectButton(kAdd, &SplitdateDlg::OnAdd);
  ConnectButton(kRemove, &SplitdateDlg::OnRemove);
  ConnectButton(kNext, &SplitdateDlg::OnNext);
  ConnectButton(kBack, &SplitdateDlg::OnBack);
}

void SplitdateDlg::UsePredefinedPeriod() {
  Control(kPeriods)->setEnabled(true);
  // The manual controls are disabled, not emptied, so rows entered earlier are still there when
  // the user returns to manual mode.
  for (int id : {kStartPicker, kEndPicker, kRangeList, kAdd, kRemove, kSingle, kSeparate}) {
    Control(id)->setEnabled(false);
  }
  // One period makes one database.
  Control<QRadioButton>(kSingle)->setChecked(true);
}

void SplitdateDlg::UseManualRanges() {
  Control(kPeriods)->setEnabled(false);
  for (int id : {kStartPicker, kEndPicker, kRangeList, kAdd, kRemove, kSingle, kSeparate}) {
    Control(id)->setEnabled(true);
  }
  // A period applied by an earlier Next replaced the run state's ranges; the rows' ranges count again.
  ranges_.UseManual();
}

void SplitdateDlg::OnAdd() {
  const OleDateTime start = OleDateTime::FromDateTime(Control<QDateTimeEdit>(kStartPicker)->dateTime());
  const OleDateTime end = OleDateTime::FromDateTime(Control<QDateTimeEdit>(kEndPicker)->dateTime());
  switch (ranges_.Add(start, end)) {
    case DateRangeList::AddResult::EndBeforeStart:
      ShowInfo(QString::fromLatin1(DateRangeList::kEndBeforeStartMessage));
      return;
    case DateRangeList::AddResult::Duplicate:
      return;
    case DateRangeList::AddResult::Added: {
      // The accepted range is the last one: with three ranges it is row 2, which is also where the
      // tree appends its item.
      const int row = ranges_.RowCount() - 1;
      Control<QTreeWidget>(kRangeList)
          ->addTopLevelItem(
              new QTreeWidgetItem(QStringList{ranges_.RowText(row, 0), ranges_.RowText(row, 1)}));
      return;
    }
  }
}

void SplitdateDlg::OnRemove() {
  auto* list = Control<QTreeWidget>(kRangeList);
  const QList<QTreeWidgetItem*> selected = list->selectedItems();
  if (selected.isEmpty()) return;
  // The tree's index doubles as the index in ranges_, so sorting the tree would remove the wrong
  // range.
  const int row = list->indexOfTopLevelItem(selected.front());
  // takeTopLevelItem gives up ownership of the item, so it has to be deleted here.
  if (ranges_.Remove(row)) delete list->takeTopLevelItem(row);
}

void SplitdateDlg::OnNext() {
  CTessaroApp& app = TessaroApp();
  // A predefined period reaches the ranges only at this point, reckoned from the time of the
  // press.
  if (Control<QRadioButton>(kPredefined)->isChecked()) {
    ranges_.ApplyPredefined(Control<QComboBox>(kPeriods)->currentIndex(),
                            OleDateTime::FromDateTime(Clock::Now()));
  }
  app.m_singleOutput = Control<QRadioButton>(kSingle)->isChecked() ? 1 : 0;
  if (OpenNextPage(134, QStringLiteral("Save dialog cannot be created"))) app.m_savePageFrom = 132;
}

void SplitdateDlg::OnBack() {
  TessaroApp().m_dateRanges.clear();
  GoBack();
}

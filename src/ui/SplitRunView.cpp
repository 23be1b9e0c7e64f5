#include "ui/SplitRunView.h"

#include <QProgressBar>
#include <QTreeWidget>

#include "ui/DialogPage.h"
#include "ui/UiBridge.h"

namespace {

constexpr int kLogColumnWidth = 500;

}  // namespace

void SplitRunView::Open() {
  auto* list = page_.Control<QTreeWidget>(kLogList);
  list->setColumnCount(1);
  list->setHeaderLabels({QStringLiteral("Log Details")});
  list->headerItem()->setTextAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
  list->setColumnWidth(0, kLogColumnWidth);
  list->addTopLevelItem(new QTreeWidgetItem(
      QStringList{QStringLiteral("Click Split NSF File to continue the splitting process.")}));
  page_.Control(kProgressBar)->hide();
  page_.Control(kStop)->hide();
}

void SplitRunView::AddLogRow(const QString& text) {
  DialogPage* page = &page_;
  bridge_.Call([page, text] {
    auto* list = page->Control<QTreeWidget>(kLogList);
    auto* row = new QTreeWidgetItem(QStringList{text});
    list->addTopLevelItem(row);
    list->scrollToItem(row);
  });
}

void SplitRunView::SetProgressRange(int upper) {
  DialogPage* page = &page_;
  bridge_.Call([page, upper] { page->Control<QProgressBar>(kProgressBar)->setRange(0, upper); });
}

void SplitRunView::SetProgressPosition(int position) {
  DialogPage* page = &page_;
  bridge_.Call([page, position] { page->Control<QProgressBar>(kProgressBar)->setValue(position); });
}

void SplitRunView::SetRunControlsVisible(bool visible) {
  DialogPage* page = &page_;
  bridge_.Call([page, visible] {
    page->Control(kProgressBar)->setVisible(visible);
    page->Control(kStop)->setVisible(visible);
  });
}

void SplitRunView::SetBackEnabled(bool enabled) {
  DialogPage* page = &page_;
  bridge_.Call([page, enabled] { page->Control(kBack)->setEnabled(enabled); });
}

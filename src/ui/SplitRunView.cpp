#include "ui/SplitRunView.h"

#include <QProgressBar>

#include "ui/DialogPage.h"
#include "ui/LogListView.h"
#include "ui/ProgressBars.h"
#include "ui/UiBridge.h"

namespace {

constexpr int kLogColumnWidth = 500;

}  // namespace

SplitRunView::SplitRunView(DialogPage& page, UiBridge& bridge)
    : page_(page), bridge_(bridge), feed_(bridge, [&page](const QStringList& rows, std::optional<int> position) {
        page.Control<LogListView>(kLogList)->AppendRows(rows);
        if (position) page.Control<QProgressBar>(kProgressBar)->setValue(*position);
      }) {}

void SplitRunView::Open() {
  auto* list = page_.Control<LogListView>(kLogList);
  list->SetTitle(QStringLiteral("Log Details"));
  list->SetLastColumnWidth(kLogColumnWidth);
  list->AppendRows({QStringLiteral("Click Split NSF File to continue the splitting process.")});
  page_.Control(kProgressBar)->hide();
  page_.Control(kStop)->hide();
}

void SplitRunView::SetProgressRange(int upper) {
  DialogPage* page = &page_;
  bridge_.Call([page, upper] { ProgressBars::SetRange(*page->Control<QProgressBar>(kProgressBar), upper); });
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

/*
 * Drives the log list, progress bar, Stop button and status line of a page that runs a split. Open
 * prepares the idle look and ShowStatusOf adds the status line; during a run, log rows and bar
 * positions arrive through feed_, while range, visibility and Back changes go through the bridge
 * to the page's controls. A timer refreshes the status text from the RunProgress as long as the
 * run controls are visible.
 */
#include "ui/SplitRunView.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include "engine/RunProgress.h"
#include "ui/DialogPage.h"
#include "ui/DialogUnits.h"
#include "ui/LogListView.h"
#include "ui/ProgressBars.h"
#include "ui/UiBridge.h"

namespace {

constexpr int kLogColumnWidth = 500;
// In dialog units: the free room of the button row, between Help and Back.
const QRect kStatusRect(58, 267, 162, 18);
constexpr int kStatusEveryMs = 500;

}  // namespace

SplitRunView::SplitRunView(DialogPage& page, UiBridge& bridge)
    : page_(page), bridge_(bridge), feed_(bridge, [&page](const QStringList& rows, std::optional<int> position) {
        page.Control<LogListView>(kLogList)->AppendRows(rows);
        // No position means that the batch holds rows only, and the bar stays as it was.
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

// Keeps the address of `progress`, which must outlive the label's timer. Call it before a run:
// SetRunControlsVisible hands on the label and timer as they are at that moment.
void SplitRunView::ShowStatusOf(const RunProgress& progress) {
  progress_ = &progress;
  status_ = new QLabel(&page_);
  status_->setObjectName(QString::fromLatin1(kStatusLine));
  status_->setWordWrap(true);
  status_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The page's frame is one pixel wide, outside the template's area.
  status_->setGeometry(DialogUnits(DialogFont()).ToPixels(kStatusRect).translated(1, 1));
  status_->hide();
  // The label owns the timer, so both go together with the page.
  statusTimer_ = new QTimer(status_);
  statusTimer_->setInterval(kStatusEveryMs);
  QObject::connect(statusTimer_, &QTimer::timeout, status_, [this] { status_->setText(progress_->StatusText()); });
}

void SplitRunView::SetRunControlsVisible(bool visible) {
  DialogPage* page = &page_;
  QLabel* status = status_;
  QTimer* timer = statusTimer_;
  const RunProgress* progress = progress_;
  bridge_.Call([page, visible, status, timer, progress] {
    page->Control(kProgressBar)->setVisible(visible);
    page->Control(kStop)->setVisible(visible);
    // Pages without a status line end here, with only the bar and Stop switched.
    if (!status) return;
    // The last figures stay after the run.
    status->setText(progress->StatusText());
    status->show();
    if (visible) {
      timer->start();
    } else {
      timer->stop();
    }
  });
}

void SplitRunView::SetBackEnabled(bool enabled) {
  DialogPage* page = &page_;
  bridge_.Call([page, enabled] { page->Control(kBack)->setEnabled(enabled); });
}

/*
 * Lists sender addresses while a background scan finds them, then passes on the ticked ones. The
 * constructor prepares the controls, locks the navigation buttons and starts the worker last, once
 * everything it calls back is in place. Rows and positions from the worker go through the feed,
 * while visibility, range, button and message calls go through the bridge. Next and Back refuse
 * while a run is on, and the destructor ends the worker before the members it uses are destroyed.
 */
#include "ui/SplitmailidDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>

#include "app/TessaroApp.h"
#include "engine/SenderScan.h"
#include "ui/CCheckHeadCtrl.h"
#include "ui/CCheckListCtrl.h"
#include "ui/DialogTemplates.h"
#include "ui/OptionDlg.h"
#include "ui/ProgressBars.h"

namespace {

enum Id {
  kNext = 1000,
  kBack = 1001,
  kAddressList = 1015,
  kFilter = 1016,
  kShownCount = 1017,
  kStop = 1018,
  kProgressBar = 1020,
  kClose = 1
};

constexpr int kAddressColumnWidth = 400;
constexpr int kMailsColumnWidth = 60;

}  // namespace

SplitmailidDlg::SplitmailidDlg(QWidget* parent)
    : WizardPage(DialogTemplates::SplitBySender(), parent),
      feed_(bridge_, [this](const QStringList& rows, std::optional<int> position) {
        AddressList().CountCheckRows(rows, true);
        // A batch can hold rows alone; the bar then stays where it is.
        if (position) Control<QProgressBar>(kProgressBar)->setValue(*position);
      }) {
  SetUpAddressList();
  SetUpFilter();
  // On this page only SetButtonsEnabled, which the worker calls, turns these three on again.
  for (int id : {kBack, kNext, kClose}) Control(id)->setEnabled(false);
  Control(kStop)->hide();
  Control(kProgressBar)->hide();
  SetCloseGuarded(true);
  ConnectButton(kStop, &SplitmailidDlg::OnStop);
  ConnectButton(kNext, &SplitmailidDlg::OnNext);
  ConnectButton(kBack, &SplitmailidDlg::OnBack);

  const OptionDlg* options = OptionDlg::Above(this);
  // Without the options page there is no folder tree to scan, so no worker starts.
  if (!options) return;
  m_folderTree = &options->Tree();
  // Set before the worker starts, so that no handler slips in before the scan
  // says it runs; a stop asked of an earlier run must not end this scan.
  TessaroApp().m_continue = 1;
  TessaroApp().m_running = 1;
  worker_.Start([this] { RunSenderScan(*this); });
}

SplitmailidDlg::~SplitmailidDlg() {
  // Release a worker that waits on this page before waiting for it to end.
  bridge_.Shutdown();
  // The worker's lambda uses this page, so the thread must have ended before the members go.
  worker_.Join();
}

CCheckListCtrl& SplitmailidDlg::AddressList() const { return *Control<CCheckListCtrl>(kAddressList); }

void SplitmailidDlg::SetUpAddressList() {
  CCheckListCtrl& list = AddressList();
  list.SetHeaderLabels({QStringLiteral("Sender Email Address"), QStringLiteral("Mails")});
  list.setColumnWidth(0, kAddressColumnWidth);
  list.SetLastColumnWidth(kMailsColumnWidth);
  list.SetUp();
  list.model()->setHeaderData(
      0, Qt::Horizontal,
      QStringLiteral("The box ticks or clears the senders shown. Senders the filter hides keep their ticks and "
                     "are split as ticked.\nClick a column title to sort by it."),
      Qt::ToolTipRole);
}

void SplitmailidDlg::SetUpFilter() {
  auto* filter = Control<QLineEdit>(kFilter);
  filter->setPlaceholderText(QStringLiteral("Filter senders"));
  filter->setClearButtonEnabled(true);
  filter->setToolTip(QStringLiteral("Shows only the senders whose address holds this text, in any case"));
  Control<QLabel>(kShownCount)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  connect(filter, &QLineEdit::textChanged, this, [this](const QString& text) { AddressList().SetFilterText(text); });
  connect(&AddressList(), &CCheckListCtrl::ShownRowsChanged, this, &SplitmailidDlg::ShowShownCount);
  // Fills the label once by hand, since no signal has come yet.
  ShowShownCount();
}

void SplitmailidDlg::ShowShownCount() {
  const CCheckListCtrl& list = AddressList();
  const QLocale locale;
  // One arg() call with three strings fills the markers in a single pass. With 1200 rows, 30 of
  // them shown and 5 ticked, an English locale gives "30 of 1,200 senders shown, 5 ticked".
  Control<QLabel>(kShownCount)
      ->setText(QStringLiteral("%1 of %2 senders shown, %3 ticked")
                    .arg(locale.toString(list.ShownCount()), locale.toString(list.RowCount()),
                         locale.toString(list.CheckedCount())));
}

void SplitmailidDlg::SetProgressVisible(bool visible) {
  bridge_.Call([this, visible] { Control(kProgressBar)->setVisible(visible); });
}

void SplitmailidDlg::SetStopVisible(bool visible) {
  bridge_.Call([this, visible] { Control(kStop)->setVisible(visible); });
}

void SplitmailidDlg::SetProgressRange(int upper) {
  bridge_.Call([this, upper] { ProgressBars::SetRange(*Control<QProgressBar>(kProgressBar), upper); });
}

void SplitmailidDlg::SetProgressPosition(int position) { feed_.SetPosition(position); }

void SplitmailidDlg::AddAddressRow(const QString& address) { feed_.AddRow(address); }

// The list tells a new address from one listed before; both go through the feed in the order met.
void SplitmailidDlg::CountAddressMail(const QString& address) { feed_.AddRow(address); }

void SplitmailidDlg::SetButtonsEnabled(bool enabled) {
  bridge_.Call([this, enabled] {
    for (int id : {kBack, kNext, kClose}) Control(id)->setEnabled(enabled);
  });
}

void SplitmailidDlg::ShowMessage(const QString& text, MessageStyle style) {
  bridge_.Call([this, text, style] { ShowWorkerMessage(text, style); });
}

void SplitmailidDlg::OnStop() { ConfirmStop(); }

void SplitmailidDlg::OnNext() {
  if (RefuseWhileRunning()) return;
  CTessaroApp& app = TessaroApp();
  // Emptied before either refusal below, so the choice of an earlier Next cannot linger or mix
  // with this one.
  app.m_selectedSenders.clear();
  const CCheckListCtrl& list = AddressList();
  if (list.RowCount() == 0) {
    ShowInfo(QStringLiteral("No sender email address is found.please select another split option"));
    return;
  }
  // RowCount takes in the rows the filter hides: with 50 distinct senders, 3 shown and 10 ticked,
  // the loop visits 50 rows and inserts 10 addresses.
  for (int row = 0; row < list.RowCount(); ++row) {
    if (list.IsRowChecked(row)) app.m_selectedSenders.insert(list.RowText(row));
  }
  if (app.m_selectedSenders.empty()) {
    ShowInfo(QStringLiteral("Please select at least one sender email address"));
    return;
  }
  // The origin is recorded only if the save page opened; after a failure the old value stays.
  if (OpenNextPage(134, QStringLiteral("Save dialog cannot be created"))) app.m_savePageFrom = 133;
}

void SplitmailidDlg::OnBack() {
  if (RefuseWhileRunning()) return;
  CTessaroApp& app = TessaroApp();
  // Drops the results collected for this choice. The running check above must come first, because
  // the worker shares this run state.
  app.m_copiedNoteIds.clear();
  app.m_senders.clear();
  app.m_selectedSenders.clear();
  GoBack();
}

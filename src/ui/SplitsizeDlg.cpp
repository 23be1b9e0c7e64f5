/*
 * Takes a size, a unit and an output directory, and runs the size split on a worker thread. Split
 * first passes a chain of checks and questions, each of which can end it without a run; only then
 * are the run flags set and the worker started. The worker reports back through the view and the
 * bridge, and RunEnded closes the run with a message and a summary.
 */
#include "ui/SplitsizeDlg.h"

#include <QComboBox>
#include <QLineEdit>

#include "app/TessaroApp.h"
#include "engine/SelectionRules.h"
#include "engine/SizeSplit.h"
#include "engine/SizeSplitCheck.h"
#include "ui/DialogTemplates.h"
#include "ui/OptionDlg.h"
#include "ui/ResumeOffer.h"
#include "ui/RunPlanDlg.h"
#include "ui/RunSummaryDlg.h"

namespace {

constexpr int kSizeBox = 1005;
constexpr int kUnitBox = 1013;
constexpr int kPathBox = 1014;

}  // namespace

SplitsizeDlg::SplitsizeDlg(QWidget* parent)
    : WizardPage(DialogTemplates::SplitBySize(), parent), view_(*this, bridge_) {
  m_takenItemCount = 0;
  m_splitSize = 0;
  m_databaseNumber = 0;
  m_outputDir.clear();
  view_.Open();
  view_.ShowStatusOf(m_runProgress);
  // The order matters: OnSplit reads index 1 as gigabytes and anything else as megabytes.
  Control<QComboBox>(kUnitBox)->addItems({QStringLiteral("MB"), QStringLiteral("GB")});
  Control<QComboBox>(kUnitBox)->setCurrentIndex(0);
  SetCloseGuarded(true);
  ConnectButton(1000, &SplitsizeDlg::OnBrowse);
  ConnectButton(1001, &SplitsizeDlg::OnSplit);
  ConnectButton(1018, &SplitsizeDlg::OnBack);
  ConnectButton(1019, &SplitsizeDlg::OnStop);
}

SplitsizeDlg::~SplitsizeDlg() {
  // Release a worker that waits on this page before waiting for it to end.
  bridge_.Shutdown();
  worker_.Join();
}

void SplitsizeDlg::SetSizeBoxEnabled(bool enabled) {
  bridge_.Call([this, enabled] { Control(kSizeBox)->setEnabled(enabled); });
}

void SplitsizeDlg::ShowMessage(const QString& text, MessageStyle style) {
  bridge_.Call([this, text, style] { ShowWorkerMessage(text, style); });
}

void SplitsizeDlg::RunEnded(const RunAccount& account) {
  // The manifest path is read here, on the caller's thread, and the account is copied; the UI
  // thread works from those copies.
  bridge_.Call([this, account, manifest = m_manifest.Path()] {
    ShowWorkerMessage(account.EndMessage(), account.EndStyle());
    RunSummaryDlg::ShowOver(this, account, m_outputDir, manifest);
  });
}

void SplitsizeDlg::OnBrowse() {
  if (TessaroApp().m_running.load() == 1) {
    ShowInfo(QStringLiteral("Please wait while current process is running."));
    return;
  }
  const QString directory = BrowseExistingDirectory();
  if (!directory.isEmpty()) Control<QLineEdit>(kPathBox)->setText(directory);
}

void SplitsizeDlg::OnSplit() {
  CTessaroApp& app = TessaroApp();
  // Either sign counts, as the worker can still be busy after m_running has left 1.
  const bool running = app.m_running.load() == 1 || worker_.Busy();
  const SizeUnit unit =
      Control<QComboBox>(kUnitBox)->currentIndex() == 1 ? SizeUnit::Gigabytes : SizeUnit::Megabytes;
  const QString outputDir = Control<QLineEdit>(kPathBox)->text();
  const SizeSplitCheck check =
      CheckSizeSplit(running, Control<QLineEdit>(kSizeBox)->text(), unit, outputDir, app.m_sourceSize);
  // A live run keeps the directory it started with; RunEnded passes m_outputDir to the summary.
  if (!running) m_outputDir = outputDir;
  if (!check.Passed()) {
    ShowInfo(check.message);
    return;
  }
  const OptionDlg* options = OptionDlg::Above(this);
  if (!options) return;
  if (RefuseWithoutFolder(options->Tree())) return;
  if (!ConfirmFreeSpace(options->Tree(), SelectAll, m_outputDir)) return;
  // Size and tree are stored before the resume offer and the plan, because both are handed this
  // page.
  m_splitSize = check.splitSize;
  m_folderTree = &options->Tree();
  OfferResume(*this, *this);
  // Declining the plan returns before Back is disabled or a run flag changes.
  if (!RunPlanDlg::Confirm(this, [this] { return PlanSizeRun(*this); })) return;
  app.m_continue = 1;
  Control(SplitRunView::kBack)->setEnabled(false);
  m_currentSize = 0;
  m_startNewDatabase = true;
  // Set before the start, so that a handler called before the worker's first step already sees a
  // run.
  app.m_running = 1;
  worker_.Start([this] { RunSizeSplit(*this); });
}

void SplitsizeDlg::OnStop() { ConfirmStop(); }

void SplitsizeDlg::OnBack() {
  if (RefuseWhileRunning()) return;
  TessaroApp().m_copiedNoteIds.clear();
  GoBack();
}

/*
 * Collects the output folder, runs the checks and questions that come before a split, and then
 * hands the split to a worker thread. Worker calls come back through bridge_ to the UI thread,
 * directly or by way of view_. The members' order counts: bridge_ is built before view_, which
 * takes a reference to it.
 */
#include "ui/SaveDlg.h"

#include <QLineEdit>

#include "app/TessaroApp.h"
#include "engine/FolderSplit.h"
#include "engine/FreeSpace.h"
#include "ui/DialogTemplates.h"
#include "ui/OptionDlg.h"
#include "ui/ResumeOffer.h"
#include "ui/RunPlanDlg.h"
#include "ui/RunSummaryDlg.h"

namespace {

constexpr int kPathBox = 1005;

}  // namespace

SaveDlg::SaveDlg(QWidget* parent)
    : WizardPage(DialogTemplates::OutputAndProgress(), parent), view_(*this, bridge_) {
  ShowInTaskBar();
  view_.Open();
  view_.ShowStatusOf(m_runProgress);
  m_selectedFolders = false;
  m_perRange = false;
  SetCloseGuarded(true);
  ConnectButton(1000, &SaveDlg::OnBrowse);
  ConnectButton(1001, &SaveDlg::OnSplit);
  ConnectButton(1018, &SaveDlg::OnBack);
  ConnectButton(1019, &SaveDlg::OnStop);
}

SaveDlg::~SaveDlg() {
  // Release a worker that waits on this page before waiting for it to end.
  bridge_.Shutdown();
  worker_.Join();
}

void SaveDlg::ShowMessage(const QString& text, MessageStyle style) {
  bridge_.Call([this, text, style] { ShowWorkerMessage(text, style); });
}

void SaveDlg::RunEnded(const RunAccount& account) {
  // The manifest path is read here, on the calling thread, and travels in the capture.
  bridge_.Call([this, account, manifest = m_manifest.Path()] {
    ShowWorkerMessage(account.EndMessage(), account.EndStyle());
    RunSummaryDlg::ShowOver(this, account, m_outputDir, manifest);
  });
}

void SaveDlg::OnBrowse() {
  if (RefuseWhileRunning()) return;
  const QString directory = BrowseExistingDirectory();
  if (!directory.isEmpty()) Control<QLineEdit>(kPathBox)->setText(directory);
}

// Each refusal returns before the run flags are set, so the page stays ready for another Split.
// m_folderTree has to be set before OfferResume, which needs it to match the selection.
void SaveDlg::OnSplit() {
  if (RefuseWhileBusy(worker_)) return;
  m_outputDir = Control<QLineEdit>(kPathBox)->text();
  if (m_outputDir.isEmpty()) {
    ShowWorkerMessage(QStringLiteral("Please browse valid destination path"), MessageStyle::Plain);
    return;
  }
  const OptionDlg* options = OptionDlg::Above(this);
  if (!options) return;
  if (RefuseWithoutFolder(options->Tree())) return;
  if (!ConfirmFreeSpace(options->Tree(), OutputPageSpaceRule(), m_outputDir)) return;
  m_folderTree = &options->Tree();
  OfferResume(*this, *this);
  if (!RunPlanDlg::Confirm(this, [this] { return PlanOutputPageRun(*this); })) return;
  CTessaroApp& app = TessaroApp();
  // Back is shut and both flags are set before the thread starts, so the worker finds them in
  // place.
  Control(SplitRunView::kBack)->setEnabled(false);
  app.m_continue = 1;
  app.m_running = 1;
  worker_.Start([this] { RunChosenSplit(*this); });
}

void SaveDlg::OnStop() { ConfirmStop(); }

void SaveDlg::OnBack() {
  if (RefuseWhileRunning()) return;
  TessaroApp().m_copiedNoteIds.clear();
  GoBack();
}

#pragma once
// Page 134, output folder and progress: the user picks the output directory
// and starts the folder, date or sender split that the earlier pages chose;
// the worker shows its progress and log rows here. Reached from page 130, 132
// or 133; the folder selection is read from page 130 up the parent chain.

#include "engine/SplitPage.h"
#include "ui/SplitRunView.h"
#include "ui/UiBridge.h"
#include "ui/WizardPage.h"
#include "ui/WorkerThread.h"

class SaveDlg : public WizardPage, public OutputSplitPage {
  Q_OBJECT

 public:
  explicit SaveDlg(QWidget* parent);
  ~SaveDlg() override;

  // OutputSplitPage, called by the worker; each returns once the page shows it.
  void AddLogRow(const QString& text) override { view_.AddLogRow(text); }
  void SetProgressRange(int upper) override { view_.SetProgressRange(upper); }
  void SetProgressPosition(int position) override { view_.SetProgressPosition(position); }
  void SetRunControlsVisible(bool visible) override { view_.SetRunControlsVisible(visible); }
  void SetBackEnabled(bool enabled) override { view_.SetBackEnabled(enabled); }
  void ShowMessage(const QString& text, MessageStyle style) override;
  void RunEnded(const RunAccount& account) override;

 private:
  void OnBrowse();
  void OnSplit();
  void OnStop();
  void OnBack();

  UiBridge bridge_;
  SplitRunView view_;
  WorkerThread worker_;
};

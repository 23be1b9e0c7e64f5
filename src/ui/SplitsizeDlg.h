#pragma once
// Page 131, split by size: the user enters the split size with its unit and
// the output directory, and starts the size split here; the worker shows its
// progress and log rows on this page. The folder selection is read from page
// 130, this page's parent.

#include "engine/SplitPage.h"
#include "ui/SplitRunView.h"
#include "ui/UiBridge.h"
#include "ui/WizardPage.h"
#include "ui/WorkerThread.h"

class SplitsizeDlg : public WizardPage, public SizeSplitPage {
  Q_OBJECT

 public:
  explicit SplitsizeDlg(QWidget* parent);
  ~SplitsizeDlg() override;

  // SizeSplitPage, called by the worker; each returns once the page shows it.
  void AddLogRow(const QString& text) override { view_.AddLogRow(text); }
  void SetProgressRange(int upper) override { view_.SetProgressRange(upper); }
  void SetProgressPosition(int position) override { view_.SetProgressPosition(position); }
  void SetRunControlsVisible(bool visible) override { view_.SetRunControlsVisible(visible); }
  void SetBackEnabled(bool enabled) override { view_.SetBackEnabled(enabled); }
  void SetSizeBoxEnabled(bool enabled) override;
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

#pragma once
// The controls that a split run drives on the size page and the output page,
// which give them the same identifiers: the log list, the progress bar, Stop
// and Back. Log rows and progress positions are gathered and shown in
// batches, without the worker waiting; the other calls go through the page's
// bridge and return once the page shows them (and every row added before).

#include <QString>

#include "ui/WorkerFeed.h"

class DialogPage;
class QLabel;
class QTimer;
class RunProgress;
class UiBridge;

class SplitRunView {
 public:
  SplitRunView(DialogPage& page, UiBridge& bridge);

  // The idle page: the "Log Details" column with its hint row, the progress
  // bar and Stop hidden. UI thread.
  void Open();
  // The status line under the bar (between Help and Back), kept up to date
  // from `progress` while a run shows its controls. UI thread.
  void ShowStatusOf(const RunProgress& progress);

  // Any thread.
  void AddLogRow(const QString& text) { feed_.AddRow(text); }
  void SetProgressRange(int upper);
  void SetProgressPosition(int position) { feed_.SetPosition(position); }
  void SetRunControlsVisible(bool visible);
  void SetBackEnabled(bool enabled);

  static constexpr int kLogList = 1015;
  static constexpr int kProgressBar = 1020;
  static constexpr int kStop = 1019;
  static constexpr int kBack = 1018;
  static constexpr const char* kStatusLine = "RunStatus";

 private:
  DialogPage& page_;
  UiBridge& bridge_;
  WorkerFeed feed_;
  const RunProgress* progress_ = nullptr;
  QLabel* status_ = nullptr;
  QTimer* statusTimer_ = nullptr;
};

#pragma once
// The controls that a split run drives on the size page and the output page,
// which give them the same identifiers: the log list, the progress bar, Stop
// and Back. The calls from the worker go through the page's bridge and return
// once the page shows them.

#include <QString>

class DialogPage;
class UiBridge;

class SplitRunView {
 public:
  SplitRunView(DialogPage& page, UiBridge& bridge) : page_(page), bridge_(bridge) {}

  // The idle page: the "Log Details" column with its hint row, the progress
  // bar and Stop hidden. UI thread.
  void Open();

  // Any thread.
  void AddLogRow(const QString& text);
  void SetProgressRange(int upper);
  void SetProgressPosition(int position);
  void SetRunControlsVisible(bool visible);
  void SetBackEnabled(bool enabled);

  static constexpr int kLogList = 1015;
  static constexpr int kProgressBar = 1020;
  static constexpr int kStop = 1019;
  static constexpr int kBack = 1018;

 private:
  DialogPage& page_;
  UiBridge& bridge_;
};

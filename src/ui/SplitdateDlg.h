#pragma once
// Page 132, split by date: one predefined period, or date ranges entered by
// hand, and one output database or one per range. Next hands the ranges and
// the output choice to the run state and opens page 134. No store access, no
// worker.

#include "engine/DateRangeList.h"
#include "ui/WizardPage.h"

class SplitdateDlg : public WizardPage {
  Q_OBJECT

 public:
  explicit SplitdateDlg(QWidget* parent);

 private:
  void UsePredefinedPeriod();
  void UseManualRanges();
  void OnAdd();
  void OnRemove();
  void OnNext();
  void OnBack();

  DateRangeList ranges_;
};

#pragma once
// The plan of a split, shown over its page after Split and before anything is
// written: each database to be made with its folders, documents, bytes and
// duplicates passed over, the unticked folders a ticked view still brings
// in, the free space needed and available, and the documents the plan could
// not check. Start runs the split; Back writes nothing.

#include <QDialog>
#include <functional>

#include "engine/RunPlan.h"

class QLabel;
class QPushButton;
class QTreeWidget;

class RunPlanDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kObjectName = "RunPlan";
  // Object names of the controls, for tests.
  static constexpr const char* kDatabaseList = "PlannedDatabases";
  static constexpr const char* kHeadline = "PlanHeadline";
  static constexpr const char* kReachedThroughViews = "ReachedThroughViews";
  static constexpr const char* kFreeSpace = "PlanFreeSpace";
  static constexpr const char* kUnchecked = "PlanUnchecked";
  static constexpr const char* kStart = "StartRun";
  static constexpr const char* kBack = "BackFromPlan";
  // Columns of the database list.
  enum Column { kName, kFolders, kDocuments, kBytes, kDuplicates };

  explicit RunPlanDlg(QWidget* owner);

  // Works `planOf` out on a thread of its own (a big mailbox takes seconds)
  // while the summary waits over `page`: true when the user chose Start.
  // `planOf` only reads the page and the source; the page stays blocked
  // until the summary is answered.
  static bool Confirm(QWidget* page, std::function<RunPlan()> planOf);

  bool HasPlan() const { return hasPlan_; }
  void ShowPlan(const RunPlan& plan);

  // Back while the plan is still being worked out closes the summary once it is done.
  void reject() override;

 private:
  QLabel* headline_;
  QTreeWidget* databases_;
  QLabel* reached_;
  QLabel* freeSpace_;
  QLabel* unchecked_;
  QPushButton* start_;
  QPushButton* back_;
  bool hasPlan_ = false;
  bool backPending_ = false;
};

#pragma once
// The manual date ranges of the split-by-date page: the rows of its range
// list, kept in step with the run state's range list.
//
// In manual mode the run state's list holds exactly the rows, index for
// index. A predefined period replaces the run state's list but leaves the
// rows; going back to manual mode puts the rows' ranges back, so Add appends
// after the rows and Remove erases the record of the row it removes.

#include <QString>
#include <vector>

#include "app/DateRange.h"

class DateRangeList {
 public:
  enum class AddResult { Added, EndBeforeStart, Duplicate };
  static constexpr const char* kEndBeforeStartMessage = "End date should be greater than Start date";
  static constexpr const char* kRowDatePattern = "%A, %B %d, %Y";

  // `ranges` is the run state's list (m_dateRanges); it must outlive this
  // object. The list starts in manual mode with no rows, so `ranges` is emptied.
  explicit DateRangeList(std::vector<DateRange>& ranges);

  // Appends a row and a record of whole days, from 00:00:00 of the start's
  // day to 23:59:59 of the end's day, unless the end's day is earlier than the
  // start's (both valid) or a row shows the same dates already (the row texts
  // compared without regard to case).
  AddResult Add(const OleDateTime& start, const OleDateTime& end);
  // Removes the row and its record; false when there is no such row.
  bool Remove(int row);

  int RowCount() const { return static_cast<int>(rows_.size()); }
  // Column 0 is the start, column 1 the end, as "%A, %B %d, %Y"; empty for
  // a row or column that does not exist.
  QString RowText(int row, int column) const;

  // Replaces the run state's list by the predefined period `index` at `now`
  // (empty for "All Time"); the rows stay.
  void ApplyPredefined(int index, const OleDateTime& now);
  // Manual mode again: the run state's list becomes the rows' ranges.
  void UseManual();
  bool IsManual() const { return manual_; }

 private:
  struct Row {
    DateRange range;
    QString startText;
    QString endText;
  };

  void SyncRanges();

  std::vector<DateRange>& ranges_;
  std::vector<Row> rows_;
  bool manual_ = true;
};

/*
 * Keeps the rows of the list and the vector of ranges handed in by the caller in step. Picked
 * dates are widened to whole days, checked against each other and against the existing rows, then
 * stored with their display texts. Each change to the rows ends in SyncRanges, which rebuilds the
 * caller's vector from nothing in manual mode and leaves it alone otherwise.
 */
#include "engine/DateRangeList.h"

#include <algorithm>

#include "engine/DatePeriods.h"
#include "engine/WholeDays.h"

DateRangeList::DateRangeList(std::vector<DateRange>& ranges) : ranges_(ranges) { SyncRanges(); }

DateRangeList::AddResult DateRangeList::Add(const OleDateTime& pickedStart, const OleDateTime& pickedEnd) {
  const OleDateTime start = DayStart(pickedStart);
  const OleDateTime end = DayEnd(pickedEnd);
  // Picking 5 March twice gives 00:00:00 to 23:59:59 of that day, so a one-day range passes.
  if (start.IsValid() && end.IsValid() && end < start) return AddResult::EndBeforeStart;
  Row row{{start, end}, start.Format(kRowDatePattern), end.Format(kRowDatePattern)};
  const bool duplicate = std::any_of(rows_.begin(), rows_.end(), [&row](const Row& existing) {
    return existing.startText.compare(row.startText, Qt::CaseInsensitive) == 0 &&
           existing.endText.compare(row.endText, Qt::CaseInsensitive) == 0;
  });
  if (duplicate) return AddResult::Duplicate;
  rows_.push_back(std::move(row));
  SyncRanges();
  return AddResult::Added;
}

bool DateRangeList::Remove(int row) {
  if (row < 0 || row >= RowCount()) return false;
  rows_.erase(rows_.begin() + row);
  SyncRanges();
  return true;
}

QString DateRangeList::RowText(int row, int column) const {
  if (row < 0 || row >= RowCount()) return {};
  if (column == 0) return rows_[row].startText;
  return column == 1 ? rows_[row].endText : QString();
}

void DateRangeList::ApplyPredefined(int index, const OleDateTime& now) {
  manual_ = false;
  ranges_.clear();
  if (const auto period = PredefinedPeriod(index, now)) ranges_.push_back(*period);
}

void DateRangeList::UseManual() {
  // Set first, because SyncRanges returns at once while manual_ is false.
  manual_ = true;
  SyncRanges();
}

// Only manual mode mirrors the rows; a predefined period keeps its range.
void DateRangeList::SyncRanges() {
  if (!manual_) return;
  ranges_.clear();
  for (const Row& row : rows_) ranges_.push_back(row.range);
}

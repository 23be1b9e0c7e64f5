#pragma once
// The predefined periods of the split-by-date page.

#include <QStringList>
#include <optional>

#include "app/DateRange.h"

// The drop-down entries, in order: index 0 is "All Time".
QStringList PredefinedPeriodTexts();

// The range of entry `index` at the moment `now` (a valid local date-time),
// in whole days: from 00:00:00 of its first day to 23:59:59 of its last.
// Week entries end on the most recent Sunday (today on a Sunday) and start on
// the Monday 6, 13 or 20 days before it. Month entries run from day 1 of the
// month 3, 6 or 9 months back to the last day of the previous month. Year
// entries run from 1 January 1, 2 or 3 years back to 31 December of the
// previous year. No range for "All Time" (index 0) nor for an index out of
// range.
std::optional<DateRange> PredefinedPeriod(int index, const OleDateTime& now);

#pragma once
// The predefined periods of the split-by-date page.

#include <QStringList>
#include <optional>

#include "app/DateRange.h"

// The drop-down entries, in order: index 0 is "All Time".
QStringList PredefinedPeriodTexts();

// The range of entry `index` at the moment `now` (a valid local date-time).
// Week entries end on the most recent Sunday (today on a Sunday) at the time
// of day of `now` and start on the Monday 6, 13 or 20 days before it, at the
// same time of day. Month entries run from 00:00:00 on day 1 of the month 3,
// 6 or 9 months back to 00:00:00 on the last day of the previous month. Year
// entries run from 00:00:00 on 1 January 1, 2 or 3 years back to 00:00:00 on
// 31 December of the previous year. No range for "All Time" (index 0) nor
// for an index out of range.
std::optional<DateRange> PredefinedPeriod(int index, const OleDateTime& now);

#pragma once
// Date ranges cover whole days: a range runs from the first instant of its
// first day to the last second of its last day, so that no mail of an end day
// falls outside it, whatever time of day a picker or a clock held.

#include "app/OleDateTime.h"

// 00:00:00 of the value's day; an invalid or null value is returned as it is.
OleDateTime DayStart(const OleDateTime& value);
// 23:59:59 of the value's day; an invalid or null value is returned as it is.
OleDateTime DayEnd(const OleDateTime& value);

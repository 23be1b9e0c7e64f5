/*
 * Moves a valid date to the first or last second of its day by rebuilding it from year, month and
 * day.
 */
#include "engine/WholeDays.h"

namespace {
OleDateTime AtTime(const OleDateTime& value, int hour, int minute, int second) {
  if (!value.IsValid()) return value;
  return OleDateTime(value.GetYear(), value.GetMonth(), value.GetDay(), hour, minute, second);
}
}  // namespace

OleDateTime DayStart(const OleDateTime& value) { return AtTime(value, 0, 0, 0); }

OleDateTime DayEnd(const OleDateTime& value) { return AtTime(value, 23, 59, 59); }

#pragma once
// One date range chosen for a date split; both ends included.

#include "app/OleDateTime.h"

struct DateRange {
  OleDateTime start;
  OleDateTime end;
};

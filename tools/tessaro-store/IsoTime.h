#pragma once
// A stored date-time as "YYYY-MM-DDTHH:MM:SS" (no zone: the store keeps the
// writer's local time); empty for a null one.

#include <cstdio>
#include <string>

#include "store/LNDatetime.h"

inline std::string IsoTime(const LNDatetime& time) {
  if (time.IsNull()) return std::string();
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  time.GetDate(&month, &day, &year);
  time.GetTime(&hour, &minute, &second);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
  return text;
}
